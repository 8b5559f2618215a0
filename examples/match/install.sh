#!/bin/sh
# Installs the sample game the way a released game gets it: draws its art and makes its sounds,
# builds its packs onto a content tree (app version 1.0, user group 0, the default platform) and
# installs them from there through file:// URLs with `velhost update` into the data folder.
# Usage: install.sh VELHOST CONTENT_DIR DATA_DIR
set -eu
velhost=$1
content=$(mkdir -p "$2" && cd "$2" && pwd)
data=$3
game=$(cd "$(dirname "$0")" && pwd)
python3 "$game/tools/make_art.py" "$game/client/Sprites/match" "$game/client/Sounds/match"
"$velhost" pack build "$game" "$content/version1.0/0/Android"
echo '{"maintenance": {"status": "false"}}' > "$content/version1.0/0/Android/update.json"
"$velhost" update "$game" --data-dir "$data" --set "m_baseDownloadResourceURL=file://$content/"
