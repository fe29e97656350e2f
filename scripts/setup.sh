#!/usr/bin/env bash
# Installs every Debian 12 package the project needs. Safe to run again: it installs
# only what is missing and refreshes the package lists only when it has to install.
set -euo pipefail

packages=(
    build-essential g++ cmake ninja-build ccache pkg-config python3 git
    juce-modules-source juce-tools
    libcereal-dev rapidjson-dev libdawgdic-dev libtsl-ordered-map-dev
    libfftw3-dev libsamplerate0-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libflac-dev libogg-dev libvorbis-dev
    libasound2-dev libjack-jackd2-dev libfreetype-dev libfontconfig1-dev
    libx11-dev libxcomposite-dev libxcursor-dev libxext-dev libxinerama-dev libxrandr-dev libxrender-dev libxtst-dev
    libgl1-mesa-dev lv2-dev
    fonts-inter fonts-noto-core
    xvfb xauth lilv-utils librsvg2-bin
    fluid-soundfont-gm fluidsynth sox flac abcmidi lame python3-mido
    lv2-examples synthv1-lv2
    xdotool imagemagick
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
