#pragma once

#include "UI/Components/PopUpComponent.h"

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Layout
{
/** The guitar chord charts of the main track's chords; so far its empty frame. Clicks outside the
    window reach the editor. Pop-up type 9 of the pop-up manager, titled "Chord Charts". */
class GuitarChordsPopUpComponent : public Components::PopUpComponent
{
public:
    /** The frame with its 1114 × 281 window. */
    explicit GuitarChordsPopUpComponent (Plugin::PluginAudioProcessor& processor);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuitarChordsPopUpComponent)
};
} // namespace Tonvia::UI::Layout
