#pragma once

#include "MusicTheory/Scale.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace Tonvia::State
{
/** The Browse page's model, kept minimal until the page's own state arrives: the listener list
    the processor registers on and the page-state hooks of the plug-in state. Message thread. */
class Browse
{
public:
    /** Hears of the page's selections; every operation does nothing unless overridden. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The selected chord set changed. */
        virtual void chordSetChanged() {}
        /** The selected scale changed. */
        virtual void selectedScaleChanged (std::shared_ptr<MusicTheory::Scale>) {}
        /** The scale analysis changed. */
        virtual void scalesAnalysisChanged() {}
        /** The main scale's colour settings changed. */
        virtual void mainScaleColourSettingsChanged() {}
    };

    /** Adds a listener once; adding it again changes nothing. */
    void addListener (Listener* listener) { listeners.add (listener); }

    /** Removes a listener. */
    void removeListener (Listener* listener) { listeners.remove (listener); }

    /** Writes the page state as a child of the state tree; nothing yet. */
    void serialize (juce::ValueTree&) {}

    /** Reads the page state from the state tree; nothing yet. */
    void deserialize (juce::ValueTree&) {}

private:
    juce::ListenerList<Listener> listeners;
};
} // namespace Tonvia::State
