# A private X server for a window test, sourced by its script (which defines `fail` and `$tmp`).
# start_xvfb SCREEN starts Xvfb on a free display, exports DISPLAY and sets `xvfb` to its process;
# it returns once a client has connected, so the test's first window or query never races the
# server. A server that names its display but takes no client within 10 s is replaced, twice
# at most. It never resets: by default Xvfb resets whenever its last client leaves (the probe
# below, one tool's window before the next), and a client that connects meanwhile is refused.
start_xvfb() {
  for attempt in 1 2 3; do
    rm -f "$tmp/display"
    mkfifo "$tmp/display"
    # Xvfb names its display on the pipe once it takes clients.
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset 3>"$tmp/display" 2>"$tmp/xvfb.log" &
    xvfb=$!
    if read -r number < "$tmp/display"; then
      export DISPLAY=":$number"
      if timeout 10 sh -c 'until xdotool getdisplaygeometry >/dev/null 2>&1; do sleep 0.05; done'
      then
        return 0
      fi
      echo "Xvfb on $DISPLAY (attempt $attempt) took no client: $(cat "$tmp/xvfb.log")" >&2
    fi
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
  done
  xvfb=""
  fail "no private X server: $(cat "$tmp/xvfb.log")"
}
