#!/usr/bin/env bash
# Installs what is missing, renders the sample library when it is not up to date, builds
# the plug-ins in Release, installs the VST3 and LV2 bundles into the user's plug-in
# folders, the probe Vintor and the scanner Quenbar into the data folder, and starts the
# Tonvia 3 Standalone application.
source "$(dirname "$0")/common.sh"

python3 "$root/tools/sounds/render.py" --jobs "$jobs"

build="$root/build/release"
configure "$build" Release -DTONVIA_BUILD_TESTS=OFF
cmake --build "$build" -j "$jobs" --target Tonvia3_All Vintor Quenbar

artefacts="$build/Source/Plugin/Tonvia3_artefacts/Release"
mkdir -p ~/.vst3 ~/.lv2
rm -rf ~/.vst3/"Tonvia 3.vst3" ~/.lv2/"Tonvia 3.lv2"
cp -R "$artefacts/VST3/Tonvia 3.vst3" ~/.vst3/
cp -R "$artefacts/LV2/Tonvia 3.lv2" ~/.lv2/
echo "Installed Tonvia 3 into ~/.vst3 and ~/.lv2"

data="${XDG_CONFIG_HOME:-$HOME/.config}/Tonvia Music/Tonvia 3"
mkdir -p "$data"
cp "$build/3rd/PluginManager.Framework/module/Vintor/Vintor" "$build/tools/Quenbar/Quenbar" "$data/"
echo "Installed Vintor and Quenbar into $data"

exec "$artefacts/Standalone/Tonvia 3" "$@"
