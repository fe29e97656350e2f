#!/usr/bin/env bash
# Installs what is missing, renders the sample library when it is not up to date, builds
# the plug-ins in Release, installs the VST3 and LV2 bundles of the instrument, the control
# and the audio-input plug-in into the user's plug-in folders, the probe Vintor and the scanner Quenbar into the data folder, the README
# into the shared data folder, and starts the
# Tonvia 3 Standalone application.
source "$(dirname "$0")/common.sh"

python3 "$root/tools/sounds/render.py" --jobs "$jobs"

build="$root/build/release"
configure "$build" Release -DTONVIA_BUILD_TESTS=OFF
cmake --build "$build" -j "$jobs" --target Tonvia3_All Tonvia3Control_All Tonvia3Audio_All Vintor Quenbar

mkdir -p ~/.vst3 ~/.lv2
for bundle in "Tonvia3:Tonvia 3" "Tonvia3Control:Tonvia 3 Control" "Tonvia3Audio:Tonvia 3 Audio"; do
    target=${bundle%%:*} name=${bundle#*:}
    artefacts="$build/Source/Plugin/${target}_artefacts/Release"
    rm -rf ~/.vst3/"$name.vst3" ~/.lv2/"$name.lv2"
    cp -R "$artefacts/VST3/$name.vst3" ~/.vst3/
    cp -R "$artefacts/LV2/$name.lv2" ~/.lv2/
    echo "Installed $name into ~/.vst3 and ~/.lv2"
done
artefacts="$build/Source/Plugin/Tonvia3_artefacts/Release"

data="${XDG_CONFIG_HOME:-$HOME/.config}/Tonvia Music/Tonvia 3"
mkdir -p "$data"
cp "$build/3rd/PluginManager.Framework/module/Vintor/Vintor" "$build/tools/Quenbar/Quenbar" "$data/"
echo "Installed Vintor and Quenbar into $data"

# The About page's help opens the README and the guide from the shared data folder.
share="${XDG_DATA_HOME:-$HOME/.local/share}/Tonvia Music/Tonvia 3"
mkdir -p "$share"
cp "$root/README.md" "$share/"
echo "Installed the README into $share"

exec "$artefacts/Standalone/Tonvia 3" "$@"
