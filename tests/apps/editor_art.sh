#!/bin/sh
# Draws the stage editor's pictures once for the tests that show them: its art script is run
# into a fresh folder, which is then moved into place, so OUT_DIR is either whole or absent.
# Usage: editor_art.sh PROJECT_DIR OUT_DIR
set -eu
rm -rf "$2" "$2.new"
python3 "$1/tools/make_art.py" "$2.new" > /dev/null
mv "$2.new" "$2"
