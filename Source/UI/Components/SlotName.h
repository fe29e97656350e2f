#pragma once

#include <juce_core/juce_core.h>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::Playback
{
class PlaybackEngine;
}

namespace Tonvia::UI::Components
{
/** What an instrument or insert identifier names, as the slot combos show it. */
struct SlotName
{
    enum Kind
    {
        empty,       /**< no instrument: "None" */
        hosted,      /**< an available hosted plug-in */
        builtIn,     /**< a built-in sound */
        unavailable  /**< neither: a plug-in that is not available (any more) */
    };

    Kind kind = empty;
    /** The plug-in's or the sound's name; empty for the other kinds. */
    juce::String name;

    /** Looks the identifier up among the available plug-ins, then the built-in sounds. */
    static SlotName of (Tonvia::Plugin::PluginAudioProcessor& processor, const juce::String& id);

    /** The dial of an instrument slot: a built-in sound opens its settings pop-up for the track,
        anything else the hosted instrument's own window. */
    static void openInstrumentEditor (Tonvia::Plugin::PluginAudioProcessor& processor, Tonvia::Playback::PlaybackEngine& engine,
                                      unsigned int trackUid);
};
} // namespace Tonvia::UI::Components
