#!/bin/sh
# End-to-end checks of `velhost run` and `velhost update` on the demo project: exit codes,
# scripted input, signals, the demo installed from its packs and run from them; usage errors,
# bad projects and inputs, and fixture games (endless frame, memory bomb, deleting their own
# folders, a flooding peer).
# Usage: velhost_run.sh VELHOST DEMO_DIR
set -u
velhost=$(realpath "$1")
demo=$2
fixtures=$(cd "$(dirname "$0")/fixtures" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/jail.sh"
run() { "$velhost" run "$demo" --data-dir "$tmp/data" "$@"; }

# A full run: lifecycle entries and the scripted key press reach the scripts.
out=$(run --fixed-dt 0.016666 --frames 120 --input "$demo/input.jsonl" --fail-on-error 2>&1) \
  || fail "demo run exited with $?: $out"
for line in "StartGame: the game is running" "OnKeyUp(27) escape" "OnMultiTouchEnd()" \
            "timer: 1 s" "ReleaseGame: released" "stopped after 120 frames"; do
  echo "$out" | grep -qF "$line" || fail "missing '$line' in: $out"
done

# Without a frame budget the demo's own timer quits the app after 3 s of (simulated) time.
out=$(run --fixed-dt 0.016666 --timeout 20 --fail-on-error 2>&1) || fail "self quit exited with $?: $out"
echo "$out" | grep -qF "timer: 3 s are up, quitting" || fail "no timed quit in: $out"

# The demo from its packs: built onto a content tree served through file:// URLs, installed by
# `velhost update`, and run in Internet mode from a copy of the project without its Lua folder,
# so every script comes out of the script pack.
content="$tmp/content/version1.0/0/Android"
"$velhost" pack build "$demo" "$content" >/dev/null || fail "pack build of the demo failed"
update() {
  "$velhost" update "$demo" --data-dir "$tmp/packdata" --timeout 20 \
    --set "m_baseDownloadResourceURL=file://$tmp/content/" 2>&1
}
echo '{"maintenance": {"status": "true", "message": "closed for maintenance"}}' \
  > "$content/update.json"
out=$(update)
[ $? -eq 1 ] || fail "update under maintenance: expected exit code 1: $out"
echo "$out" | grep -qF 'stopped at the notice "closed for maintenance"' \
  || fail "update under maintenance: no notice: $out"
echo '{"maintenance": {"status": "false"}}' > "$content/update.json"
out=$(update) || fail "update exited with $?: $out"
echo "$out" | grep -qF "开始下载资源  4" || fail "update: not every pack fetched: $out"
echo "$out" | grep -qF "are up to date" || fail "update: no success line: $out"
printf '%s' "$out" | tr '\r\033' '##' | grep -q '#' && fail "update: piped output redraws: $out"
# On a terminal a progress line is drawn in place and cleared before each log line.
out=$(script -qfec "\"$velhost\" update \"$demo\" --data-dir \"$tmp/ttydata\" --timeout 20 \
  --set \"m_baseDownloadResourceURL=file://$tmp/content/\"" /dev/null) \
  || fail "update on a terminal exited with $?: $out"
printf '%s' "$out" | grep -q "$(printf '\r')update: [0-9] of 4 files, " \
  || fail "update on a terminal: no progress line: $out"
printf '%s' "$out" | grep -qF "$(printf '\r\033[K')[info] 全部更新资源下载完成" \
  || fail "update on a terminal: the line is not cleared before a log line: $out"
out=$(update) || fail "second update exited with $?: $out"
echo "$out" | grep -qF "开始下载资源  0" || fail "second update fetched again: $out"

# A damaged installed pack is no longer installed: the update fetches it again; where the content
# tree lacks it, the update fails and names it.
installed="$tmp/packdata/abdoc/version1.0/Android"
size=$(stat -c %s "$installed/ab_lua")
head -c $((size - 100)) "$installed/ab_lua" > "$tmp/cut" && mv "$tmp/cut" "$installed/ab_lua"
head -c 4096 /dev/urandom > "$installed/Android"
out=$(update) || fail "update of damaged packs exited with $?: $out"
for pack in ab_lua Android; do
  echo "$out" | grep -qF "Installed pack $pack does not open" || fail "damaged $pack not seen: $out"
  cmp -s "$installed/$pack" "$content/$pack" || fail "damaged $pack not fetched again: $out"
done
echo "$out" | grep -qF "are up to date" || fail "update of damaged packs: no success line: $out"
head -c 100 "$content/ab_lua" > "$installed/ab_lua"
mv "$content/ab_lua" "$tmp/ab_lua.published"
out=$(update)
[ $? -eq 1 ] || fail "damaged pack not on the tree: expected exit code 1: $out"
echo "$out" | grep -qF "Packs not installed: ab_lua" || fail "damaged pack not named: $out"
echo "$out" | grep -qF 'stopped at the message "资源下载失败"' || fail "no retry box: $out"
mv "$tmp/ab_lua.published" "$content/ab_lua"
out=$(update) || fail "update after the tree came back exited with $?: $out"
cmp -s "$installed/ab_lua" "$content/ab_lua" || fail "ab_lua not installed again: $out"
# Bytes that do not match their MD5 tag (here another pack, which opens as a pack) are not
# installed: the update names both digests and fails.
head -c 100 "$content/ab_lua" > "$installed/ab_lua"
mv "$content/ab_lua" "$tmp/ab_lua.published"
cp "$content/Android" "$content/ab_lua"
out=$(update)
[ $? -eq 1 ] || fail "a pack that is not its tag's: expected exit code 1: $out"
echo "$out" | grep -qF "Pack ab_lua refused: its bytes have the MD5 $(md5sum < "$content/Android" | cut -c1-32)" \
  || fail "a pack that is not its tag's: no digests: $out"
cmp -s "$installed/ab_lua" "$content/ab_lua" && fail "a pack that is not its tag's was installed"
mv "$tmp/ab_lua.published" "$content/ab_lua"
out=$(update) || fail "update after the right pack came back exited with $?: $out"
cmp -s "$installed/ab_lua" "$content/ab_lua" || fail "ab_lua not installed the third time: $out"

# A signed content tree: with the public key in the settings, the update takes only the list the
# key signed. A bad key is refused before anything is built.
openssl genpkey -algorithm ed25519 -out "$tmp/sign.pem" 2>/dev/null || fail "openssl genpkey failed"
signed="$tmp/signed/version1.0/0/Android"
out=$("$velhost" pack build "$demo" "$signed" --sign-key "$tmp/missing.pem" 2>&1)
[ $? -eq 2 ] || fail "missing signing key: expected exit code 2: $out"
echo "$out" | grep -qF "missing.pem: No such file or directory" || fail "missing key: no reason: $out"
[ ! -e "$signed/version.txt" ] || fail "missing signing key: something was built"
out=$("$velhost" pack build "$demo" "$signed" --sign-key "$tmp/sign.pem" 2>&1) \
  || fail "signed pack build exited with $?: $out"
key=$(echo "$out" | sed -n 's/^version.txt.sig  public key //p')
[ ${#key} -eq 64 ] || fail "signed pack build: no public key printed: $out"
cp "$content/update.json" "$signed/update.json"
signed_update() {
  "$velhost" update "$demo" --data-dir "$tmp/signeddata" --timeout 20 \
    --set "m_baseDownloadResourceURL=file://$tmp/signed/" --set "m_versionListPublicKey=$key" 2>&1
}
cp "$signed/version.txt" "$tmp/version.txt.built"
echo "ab_extra = 0123" >> "$signed/version.txt"
out=$(signed_update)
[ $? -eq 1 ] || fail "forged list: expected exit code 1: $out"
echo "$out" | grep -qF "Version list refused: the signature does not verify" \
  || fail "forged list: not refused: $out"
cp "$tmp/version.txt.built" "$signed/version.txt"
out=$(signed_update) || fail "signed update exited with $?: $out"
echo "$out" | grep -qF "are up to date" || fail "signed update: no success line: $out"

cp -r "$demo" "$tmp/packed"
rm -rf "$tmp/packed/Lua"
out=$("$velhost" run "$tmp/packed" --data-dir "$tmp/packdata" --resources internet \
  --fixed-dt 0.016666 --timeout 20 --input "$demo/input.jsonl" --fail-on-error 2>&1) \
  || fail "demo from packs exited with $?: $out"
for line in "资源模式=Internet" "StartGame: the game is running" "OnKeyUp(27) escape" \
            "timer: 3 s are up, quitting" "ReleaseGame: released"; do
  echo "$out" | grep -qF "$line" || fail "from packs: missing '$line' in: $out"
done
out=$("$velhost" run "$tmp/packed" --data-dir "$tmp/nopacks" --resources internet --frames 5 2>&1)
[ $? -eq 2 ] || fail "no packs: expected exit code 2: $out"
echo "$out" | grep -qF "no script pack installed in" || fail "no packs: no reason given: $out"
echo "$out" | grep -qF "no packs are installed there; \`velhost update $tmp/packed --data-dir $tmp/nopacks\` installs them" \
  || fail "no packs: no hint: $out"
[ "$(echo "$out" | grep -c '^\[error\]')" -eq 1 ] || fail "no packs: more than the one error: $out"

# A malformed input line is refused before the first frame, naming the line.
printf '{"frame": 1, "type": "key_down", "key": "Escape"}\n{"frame": 2, "type": "jump"}\n' \
  > "$tmp/bad.jsonl"
out=$(run --fixed-dt 0.01 --frames 5 --input "$tmp/bad.jsonl" 2>&1)
[ $? -eq 2 ] || fail "bad input: expected exit code 2: $out"
echo "$out" | grep -q "line 2" || fail "bad input: no line number: $out"
echo "$out" | grep -q "StartGame" && fail "bad input: frames ran: $out"

# An unknown setting is refused.
out=$(run --fixed-dt 0.01 --frames 5 --set NoSuchField=1 2>&1)
[ $? -eq 2 ] || fail "bad --set: expected exit code 2: $out"

# The sign-in path is a setting: the command line (or velhost.json) chooses the silent SDK
# sign-in over the update scene's own switch; left alone, the login screen waits for the player.
for on in true 1; do
  out=$(run --scene Start --fixed-dt 0.016666 --frames 20 --set IsUseSDK=$on 2>&1)
  echo "$out" | grep -qF "LM_ISBIND = 0" || fail "--set IsUseSDK=$on: no SDK sign-in: $out"
done
mkdir -p "$tmp/sdkproject" && cp -r "$demo/Lua" "$tmp/sdkproject/"
echo '{"IsUseSDK": true}' > "$tmp/sdkproject/velhost.json"
out=$("$velhost" run "$tmp/sdkproject" --data-dir "$tmp/data" --scene Start --fixed-dt 0.016666 \
  --frames 20 2>&1)
echo "$out" | grep -qF "LM_ISBIND = 0" || fail "velhost.json IsUseSDK: no SDK sign-in: $out"
out=$("$velhost" run "$tmp/sdkproject" --data-dir "$tmp/data" --scene Start --fixed-dt 0.016666 \
  --frames 20 --set IsUseSDK=0 2>&1)
echo "$out" | grep -qF "LM_ISBIND" && fail "--set IsUseSDK=0 over velhost.json: SDK sign-in: $out"
out=$(run --scene Start --fixed-dt 0.016666 --frames 20 2>&1)
echo "$out" | grep -qF "LM_ISBIND" && fail "without the setting: SDK sign-in: $out"

# The wall-clock limit ends an endless run with exit code 3.
run --timeout 0.5 >/dev/null 2>&1
[ $? -eq 3 ] || fail "timeout: expected exit code 3"

# SIGTERM ends the loop cleanly, running the quit entries.
"$velhost" run "$demo" --data-dir "$tmp/data" > "$tmp/term.log" 2>&1 &
pid=$!
for _ in $(seq 300); do grep -qF "StartGame: the game is running" "$tmp/term.log" && break; sleep 0.1; done
grep -qF "StartGame: the game is running" "$tmp/term.log" || fail "SIGTERM: the game never started"
kill -TERM $pid
wait $pid
code=$?
[ $code -eq 0 ] || fail "SIGTERM: expected exit code 0, got $code"
grep -qF "ReleaseGame: released" "$tmp/term.log" || fail "SIGTERM: no release: $(cat "$tmp/term.log")"
# A project of the demo's script types and one fixture as its preload module.
project() {
  mkdir -p "$tmp/$1/Lua"
  cp -r "$demo/Lua/Types" "$tmp/$1/Lua/"
  cp "$fixtures/$1.lua" "$tmp/$1/Lua/preload.lua"
  echo '{"IsDebug": true}' > "$tmp/$1/velhost.json"
}
# A fingerprint of a folder's names and contents.
fingerprint() { (cd "$1" && find . | sort && find . -type f | sort | xargs md5sum) | md5sum; }

# Command-line usage: errors exit 2 with the usage line; bare velhost prints the help.
out=$("$velhost" run "$demo" --data-dir "$tmp/data" --frames 2 --fixed-dt 0.01 2>&1) \
  || fail "seeding the data folder failed: $out"
data_before=$(fingerprint "$tmp/data")
demo_before=$(fingerprint "$demo")
while IFS='|' read -r code text args; do
  out=$(eval "\"\$velhost\" $args" 2>&1)
  got=$?
  [ $got -eq "$code" ] || fail "velhost $args: expected exit code $code, got $got: $out"
  echo "$out" | grep -qF -- "$text" || fail "velhost $args: no '$text' in: $out"
  echo "$out" | grep -q "StartGame" && fail "velhost $args: frames ran: $out"
done <<CASES
2|Subcommands:|
2|run                         Run a project|
0|velhost 0.|--version
2|Usage: velhost run [OPTIONS] [project]|run --no-such-option
2|The following argument was not expected: --no-such-option|run --no-such-option
2|Usage: velhost [OPTIONS] SUBCOMMAND|--no-such-option
2|velhost: unknown option '--no-such-option'|--no-such-option
2|velhost: unknown option '--bogus'|--bogus
2|velhost: unknown command 'rnu'|rnu "\$demo"
2|Usage: velhost [OPTIONS] SUBCOMMAND|rnu "\$demo"
2|Usage: velhost pack [OPTIONS] SUBCOMMAND|pack
2|velhost: A subcommand is required|tools
2|velhost: unknown command 'biuld'|pack biuld "\$demo" "\$tmp/out"
2|velhost: unknown command 'languge-export'|tools languge-export "\$demo"
2|Usage: velhost tools [OPTIONS] SUBCOMMAND|tools languge-export "\$demo"
2|--fps: must be a finite number above 0, got nan|run "\$demo" --data-dir "\$tmp/data" --fps nan
2|--fixed-dt: must be a finite number above 0, got NaN|run "\$demo" --data-dir "\$tmp/data" --fixed-dt NaN
2|--frames: must be a whole number from 1 to 9223372036854775807, got 0|run "\$demo" --data-dir "\$tmp/data" --frames 0
2|--frames: must be a whole number from 1 to 9223372036854775807, got -5|run "\$demo" --data-dir "\$tmp/data" --frames -5
2|--frames: must be a whole number from 1 to 9223372036854775807, got 2.5|run "\$demo" --data-dir "\$tmp/data" --frames 2.5
2|--frames: must be a whole number from 1 to 9223372036854775807, got ten|run "\$demo" --data-dir "\$tmp/data" --frames ten
2|--frames: must be a whole number from 1 to 9223372036854775807, got 99999999999999999999|run "\$demo" --data-dir "\$tmp/data" --frames 99999999999999999999
2|--timeout: must be a finite number above 0, got inf|run "\$demo" --data-dir "\$tmp/data" --timeout inf
2|--timeout: at most 1000000000 seconds (about 31 years), got 1e300|run "\$demo" --data-dir "\$tmp/data" --timeout 1e300
2|--timeout: at most 1000000000 seconds (about 31 years), got 99999999999999|update "\$demo" --data-dir "\$tmp/data" --timeout 99999999999999
2|--timeout: must be a finite number above 0, got nan|update "\$demo" --data-dir "\$tmp/data" --timeout nan
2|--data-dir: must not be empty|run "\$demo" --data-dir ""
2|--data-dir: must not be empty|update "\$demo" --data-dir ""
2|--input /dev/zero: not a regular file|run "\$demo" --data-dir "\$tmp/data" --input /dev/zero
2|--input $tmp: not a regular file|run "\$demo" --data-dir "\$tmp/data" --input "\$tmp"
2|--input $tmp/none.jsonl: no such file|run "\$demo" --data-dir "\$tmp/data" --input "\$tmp/none.jsonl"
CASES
[ "$(fingerprint "$tmp/data")" = "$data_before" ] || fail "usage errors changed the data folder"
[ "$(fingerprint "$demo")" = "$demo_before" ] || fail "usage errors changed the project"

# Folders that are not projects, and settings that cannot be read, end before the first frame
# and create nothing.
mkdir -p "$tmp/notaproject/sub" "$tmp/dirjson/Lua" "$tmp/dirjson/velhost.json"
out=$("$velhost" run "$tmp/notaproject" --data-dir "$tmp/data" --frames 2 2>&1)
[ $? -eq 2 ] || fail "not a project: expected exit code 2: $out"
echo "$out" | grep -qF "not a project folder (it holds neither Lua/ nor velhost.json)" \
  || fail "not a project: no reason: $out"
[ -e "$tmp/notaproject/client" ] && fail "not a project: client/ was created in it"
out=$("$velhost" run "$tmp/dirjson" --data-dir "$tmp/data" --frames 2 2>&1)
[ $? -eq 2 ] || fail "velhost.json directory: expected exit code 2: $out"
echo "$out" | grep -qF "velhost.json: not a regular file" || fail "velhost.json directory: $out"
mkdir -p "$tmp/badjson/Lua"
printf '{"IsDebug": true,\n' > "$tmp/badjson/velhost.json"
out=$("$velhost" run "$tmp/badjson" --data-dir "$tmp/data" --frames 2 2>&1)
[ $? -eq 2 ] || fail "broken velhost.json: expected exit code 2: $out"
echo "$out" | grep -qF "velhost.json: not valid JSON: parse error at line 2, column 1" \
  || fail "broken velhost.json: no place given: $out"
# Documents nested 100,000 deep (a wrongly typed setting, whose error would show the value; a
# phone file whose native reply holds it) are refused with the place, before anything recurses.
deep=$(printf '%100000s' '' | tr ' ' '['; printf '%100000s' '' | tr ' ' ']')
mkdir -p "$tmp/deepjson/Lua"
printf '{"IsDebug": %s}\n' "$deep" > "$tmp/deepjson/velhost.json"
out=$("$velhost" run "$tmp/deepjson" --data-dir "$tmp/data" --frames 2 2>&1)
[ $? -eq 2 ] || fail "deep velhost.json: expected exit code 2: $(echo "$out" | cut -c1-300)"
echo "$out" | grep -qF "velhost.json: not valid JSON: nested deeper than 256 levels at byte 267" \
  || fail "deep velhost.json: no place given: $(echo "$out" | cut -c1-300)"
printf '{"native": {"replies": {"NativeCommand.ChannelLogin": [{"content": %s}]}}}\n' "$deep" \
  > "$tmp/deep-platform.json"
out=$(run --frames 2 --platform "$tmp/deep-platform.json" 2>&1)
[ $? -eq 2 ] || fail "deep phone file: expected exit code 2: $(echo "$out" | cut -c1-300)"
echo "$out" | grep -qF "deep-platform.json: not valid JSON: nested deeper than 256 levels" \
  || fail "deep phone file: no place given: $(echo "$out" | cut -c1-300)"
# Within the bound, a wrongly typed value is named in short.
printf '{"IsDebug": %s1%s}\n' "$(printf '%200s' '' | tr ' ' '[')" "$(printf '%200s' '' | tr ' ' ']')" \
  > "$tmp/deepjson/velhost.json"
out=$("$velhost" run "$tmp/deepjson" --data-dir "$tmp/data" --frames 2 2>&1)
[ $? -eq 2 ] || fail "typed velhost.json: expected exit code 2: $(echo "$out" | cut -c1-300)"
echo "$out" | grep -qF "setting 'IsDebug' expects a boolean" \
  || fail "typed velhost.json: $(echo "$out" | cut -c1-300)"
[ "$(echo "$out" | wc -c)" -lt 2000 ] || fail "typed velhost.json: the value written out whole"
if [ "$(id -u)" -ne 0 ]; then  # root reads anything
  mkdir -p "$tmp/locked/Lua"
  echo '{}' > "$tmp/locked/velhost.json"
  chmod 000 "$tmp/locked/velhost.json"
  out=$("$velhost" run "$tmp/locked" --data-dir "$tmp/data" --frames 2 2>&1)
  [ $? -eq 2 ] || fail "unreadable velhost.json: expected exit code 2: $out"
  echo "$out" | grep -qF "velhost.json: cannot read: Permission denied" \
    || fail "unreadable velhost.json: $out"
  echo '{"frame": 1, "type": "key_down", "key": "Escape"}' > "$tmp/locked.jsonl"
  chmod 000 "$tmp/locked.jsonl"
  out=$(run --frames 2 --input "$tmp/locked.jsonl" 2>&1)
  [ $? -eq 2 ] || fail "unreadable --input: expected exit code 2: $out"
  echo "$out" | grep -qF "cannot read: Permission denied" || fail "unreadable --input: $out"
fi
[ "$(fingerprint "$tmp/data")" = "$data_before" ] || fail "bad projects changed the data folder"

# A frame that never returns: the wall-clock limit and SIGTERM both end the running script call,
# and the run releases the game and exits with its own code.
project endless
start=$(date +%s)
out=$("$velhost" run "$tmp/endless" --data-dir "$tmp/endless-data" --timeout 1 2>&1)
[ $? -eq 3 ] || fail "endless frame with --timeout: expected exit code 3: $out"
[ $(( $(date +%s) - start )) -lt 10 ] || fail "endless frame: the limit was overrun"
for line in "script stopped: the wall-clock limit" "endless: released"; do
  echo "$out" | grep -qF "$line" || fail "endless frame with --timeout: no '$line' in: $out"
done
"$velhost" run "$tmp/endless" --data-dir "$tmp/endless-data" > "$tmp/endless.log" 2>&1 &
pid=$!
for _ in $(seq 100); do grep -qF "endless: started" "$tmp/endless.log" && break; sleep 0.1; done
kill -TERM $pid
wait $pid
code=$?
[ $code -eq 0 ] || fail "endless frame, SIGTERM: expected exit code 0, got $code: $(cat "$tmp/endless.log")"
grep -qF "endless: released" "$tmp/endless.log" || fail "endless frame, SIGTERM: no release"

# A script past its memory limit gets Lua's memory error; the run goes on. Under an address-space
# cap of 2 GiB (not under AddressSanitizer, which reserves terabytes): a limit no longer enforced
# fails there, with the system's refusal in the log, instead of taking the machine's memory.
capped() {
  if ldd "$velhost" | grep -q libasan; then "$@"; else (ulimit -v 2097152 && "$@"); fi
}
project membomb
out=$(capped "$velhost" run "$tmp/membomb" --data-dir "$tmp/membomb-data" --frames 8 \
  --fixed-dt 0.01 --set LuaMemoryLimitMB=64 2>&1)
[ $? -eq 0 ] || fail "memory bomb: expected exit code 0: $out"
for line in "script ran out of memory: its limit is 64 MiB" "membomb: still ticking"; do
  echo "$out" | grep -qF "$line" || fail "memory bomb: no '$line' in: $out"
done
capped "$velhost" run "$tmp/membomb" --data-dir "$tmp/membomb-data" --frames 8 --fixed-dt 0.01 \
  --set LuaMemoryLimitMB=64 --fail-on-error >/dev/null 2>&1
[ $? -eq 1 ] || fail "memory bomb with --fail-on-error: expected exit code 1"

# Deleting the working directory, what holds it or the data folder is refused; the preferences
# and the project's files survive for the next run. In a jail: were a refusal broken, "/" would
# be the jail and this test's folder all it could delete.
project delete
for n in 1 2; do
  out=$(jailed "$tmp/jail" "$tmp" "$velhost" run "$tmp/delete" --data-dir "$tmp/delete-data" \
        --frames 3 --fixed-dt 0.01 2>&1)
  code=$?
  if [ $code -eq 125 ]; then
    echo "deletions not run: no jail ($out)"
    break
  fi
  [ $code -eq 0 ] || fail "delete: exited with $code: $out"
  echo "$out" | grep -qF "delete: run $n" || fail "delete: preferences lost: $out"
  for line in "delete .: false DeleteDirectoryOrFile: refusing to delete .: it is the working directory" \
              "delete ..: false DeleteDirectoryOrFile: refusing to delete ..: it holds the working directory" \
              "delete /: false DeleteDirectoryOrFile: refusing to delete /: it is the filesystem root" \
              "it is the persistent data folder"; do
    echo "$out" | grep -qF "$line" || fail "delete: no '$line' in: $out"
  done
  [ -d "$tmp/delete/client/Assets" ] && [ -f "$tmp/delete/Lua/preload.lua" ] \
    || fail "delete: the project lost files"
done

# A fixed step with a frame rate: the simulated clock advances by the step while frames keep
# pace with real time (19 paced frames of 50 ms).
start=$(date +%s%N)
out=$(run --fixed-dt 0.1 --fps 20 --frames 20 --fail-on-error 2>&1) || fail "paced run exited with $?: $out"
elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
[ $elapsed -ge 900 ] || fail "--fixed-dt with --fps: 20 frames took only $elapsed ms"
echo "$out" | grep -qF "timer: 1 s" || fail "--fixed-dt with --fps: simulated clock off: $out"

# A peer flooding 4-byte frames: every frame delivers at most one backlog (4096 messages), memory
# stays bounded and the wall-clock limit still ends the run.
project flood
python3 "$(dirname "$0")/flood_peer.py" > "$tmp/flood.port" &
peer=$!
for _ in $(seq 100); do [ -s "$tmp/flood.port" ] && break; sleep 0.1; done
port=$(cat "$tmp/flood.port")
start=$(date +%s)
out=$("$velhost" run "$tmp/flood" --data-dir "$tmp/flood-data" --timeout 3 \
  --set mLoginIP=127.0.0.1 --set "mLoginPort=$port" 2>&1)
code=$?
kill $peer 2>/dev/null
wait $peer 2>/dev/null
[ $code -eq 3 ] || fail "flood: expected exit code 3: $out"
[ $(( $(date +%s) - start )) -lt 10 ] || fail "flood: the limit was overrun"
counts=$(echo "$out" | sed -n 's/.*flood: \([0-9]*\) messages, at most \([0-9]*\) in one frame.*/\1 \2/p')
[ -n "$counts" ] || fail "flood: no counts in: $out"
set -- $counts
[ "$1" -gt 4096 ] || fail "flood: only $1 messages arrived"
[ "$2" -le 4096 ] || fail "flood: $2 messages in one frame"
peak=$(echo "$out" | sed -n 's/.*flood: peak memory \([0-9]*\) kB.*/\1/p')
[ -n "$peak" ] && [ "$peak" -lt 400000 ] || fail "flood: peak memory ${peak} kB"
# The phone simulator: every service answers as platform.json says, in later frames; the
# journal lists the calls in order and keeps no token. A bad simulator section is refused.
project platform
out=$("$velhost" run "$tmp/platform" --data-dir "$tmp/platform-data" --fixed-dt 0.016 \
  --frames 30 --set IsEnabledTalkingdata=true --platform "$fixtures/platform.json" \
  --platform-journal "$tmp/journal.jsonl" --fail-on-error 2>&1) || fail "platform run exited with $?: $out"
for line in "platform: ad 5 video" 'platform: pay 0 gem order-1 {\"token\":\"st-token\"}' \
            "platform: facebook 0 77 []" \
            'platform: native {"cmd":"NativeCommand.ChannelLogin","content":{"status":"1","tick":"654321"}}'; do
  echo "$out" | grep -qF -- "$line" || fail "platform: missing '$line' in: $out"
done
calls=$(sed -n 's/^{"frame":[0-9]*,"sdk":"\([A-Za-z]*\)","call":"\([A-Za-z]*\)".*/\1.\2/p' "$tmp/journal.jsonl" | tr '\n' ' ')
case "$calls" in
  *analytics.SessionStarted*ads.Init*ads.ShowRewardedVideo*store.Initialize*facebook.LogInWithReadPermissions*activity.HostCallSystem*store.InitiatePurchase*store.purchaseCompleted*analytics.SessionEnded*) ;;
  *) fail "platform: journal calls out of order: $calls" ;;
esac
for secret in EAAfixture st-token 654321; do
  grep -qF "$secret" "$tmp/journal.jsonl" && fail "platform: the journal holds $secret"
done
echo '{"IsDebug": true, "platform": {"store": {"init": "never"}}}' > "$tmp/platform/velhost.json"
out=$("$velhost" run "$tmp/platform" --data-dir "$tmp/platform-data" --frames 2 2>&1)
[ $? -eq 2 ] || fail "bad simulator section: expected exit code 2: $out"
echo "$out" | grep -qF "velhost.json: platform.store.init: must be" || fail "bad simulator section: $out"

# Paths that are not regular files: a journal on a device or a FIFO is refused before the first
# frame; a FIFO as the font is passed over (with an error) instead of holding the run.
mkfifo "$tmp/journal.fifo" "$tmp/font.fifo"
for journal in /dev/full "$tmp/journal.fifo"; do
  out=$(timeout -k 1 20 "$velhost" run "$demo" --data-dir "$tmp/data" --frames 2 \
    --platform-journal "$journal" 2>&1)
  [ $? -eq 2 ] || fail "journal $journal: expected exit code 2: $out"
  echo "$out" | grep -qF -- "--platform-journal: $journal: not a regular file" \
    || fail "journal $journal: no reason: $out"
done
out=$(VELHOST_FONT="$tmp/font.fifo" timeout -k 1 20 "$velhost" run "$demo" --data-dir "$tmp/data" \
  --fixed-dt 0.016 --frames 5 --screenshot "$tmp/font.png" --timeout 10 2>&1)
[ $? -eq 0 ] || fail "FIFO font: expected exit code 0: $out"
echo "$out" | grep -qF "VELHOST_FONT=$tmp/font.fifo: not a regular file; a font is looked up instead" \
  || fail "FIFO font: no reason: $out"
[ -f "$tmp/font.png" ] || fail "FIFO font: no screenshot"

echo "velhost run: all checks passed"
