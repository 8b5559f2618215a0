#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need. Idempotent: only
# missing packages are installed. Works as root or through sudo.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build pkg-config git
  libluajit-5.1-dev liblua5.1-0-dev luajit lua5.1 libcurl4-openssl-dev libssl-dev libbrotli-dev nlohmann-json3-dev
  libsqlite3-dev zlib1g-dev libzip-dev libzstd-dev zstd libxlsxwriter-dev libpugixml-dev python3-openpyxl libstb-dev libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  libfreetype-dev libfontconfig-dev fonts-wqy-microhei fonts-dejavu-core
  libsdl2-dev libx11-dev libvorbis-dev sox libsox-fmt-base xvfb x11-apps xdotool imagemagick
  nginx curl python3 tzdata locales zip openssl
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
