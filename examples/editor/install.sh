#!/bin/sh
# Installs the stage editor's packs the way the editor gets them: draws the editor's pictures,
# builds the packs onto a content tree (app version 1.0, user group 0, the default platform) and
# installs them from there through file:// URLs with `velhost update` into the data folder. The
# editor's start-up checks the same content tree again (give it the same address). With ART_DIR
# the pictures drawn there before (tools/make_art.py ART_DIR) are copied in instead.
# Usage: install.sh VELHOST CONTENT_DIR DATA_DIR [ART_DIR]
set -eu
velhost=$1
content=$(mkdir -p "$2" && cd "$2" && pwd)
data=$3
project=$(cd "$(dirname "$0")" && pwd)
textures="$project/client/Assets/Arts/models/map/Textures"
if [ $# -ge 4 ]; then
  mkdir -p "$textures"
  cp "$4"/*.png "$textures/"
else
  python3 "$project/tools/make_art.py" "$textures"
fi
"$velhost" pack build "$project" "$content/version1.0/0/Android"
echo '{"maintenance": {"status": "false"}}' > "$content/version1.0/0/Android/update.json"
"$velhost" update "$project" --data-dir "$data" --set "m_baseDownloadResourceURL=file://$content/"
