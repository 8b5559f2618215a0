# A jail for a run whose failure would delete or overwrite outside its test's folder, sourced by
# the test script. `jailed ROOT WRITABLE CMD...` runs CMD in a private mount namespace with ROOT
# (an empty folder) as its filesystem root, where the system folders, /proc and the checkout
# (the folder holding this script's tests/) are bound read-only at their own paths and only
# WRITABLE (the test's folder) is writable: "/" seen from CMD is that tree. Exit code 125 when
# no such namespace can be made (not root, no CAP_SYS_ADMIN).
jailed() {
  checkout=$(cd "$(dirname "$0")/../.." && pwd)
  [ "$checkout" != / ] && unshare --mount true 2>/dev/null || return 125
  root=$1 writable=$2
  shift 2
  mkdir -p "$root"
  unshare --mount --propagation private sh -c '
    root=$1 writable=$2 checkout=$3
    shift 3
    for dir in /bin /sbin /lib /lib32 /lib64 /libx32 /usr /etc /var /proc "$checkout"; do
      if [ -L "$dir" ]; then
        ln -sfn "$(readlink "$dir")" "$root$dir" || exit 125
      elif [ -d "$dir" ]; then
        mkdir -p "$root$dir" && mount --bind "$dir" "$root$dir" &&
          mount -o remount,bind,ro "$root$dir" || exit 125
      fi
    done
    mkdir -p "$root$writable" && mount --bind "$writable" "$root$writable" || exit 125
    exec chroot "$root" "$@"' jail "$root" "$writable" "$checkout" "$@"
}
