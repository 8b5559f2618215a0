#!/bin/sh
# Draws the stage editor's pictures once for the tests that show them: its art script is run
# into a fresh folder, which is then moved into place, so OUT_DIR is either whole or absent.
# Pictures drawn after the last change of the art script are kept.
# Usage: editor_art.sh PROJECT_DIR OUT_DIR
set -eu
script="$1/tools/make_art.py"
[ -d "$2" ] && [ "$2" -nt "$script" ] && exit 0
rm -rf "$2" "$2.new"
python3 "$script" "$2.new" > /dev/null
mv "$2.new" "$2"
