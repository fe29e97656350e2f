#pragma once

#include "Analysis/Analyse.h"
#include "MusicTheory/Scale.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace Tonvia::State
{
/** The Browse page's model. So far it holds the selected scale and the latest scale analysis;
    listeners hear of a new scale. Message thread only; listeners are told synchronously, in
    the order they registered. */
class Browse
{
public:
    /** Hears of the Browse page's changes; every operation does nothing unless overridden. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** A scale was selected (null for none). */
        virtual void selectedScaleChanged (std::shared_ptr<MusicTheory::Scale> scale) { juce::ignoreUnused (scale); }
    };

    Browse() = default;

    /** Registers a listener (once). */
    void addListener (Listener* listener) { listeners.add (listener); }

    /** Unregisters a listener. */
    void removeListener (Listener* listener) { listeners.remove (listener); }

    /** The selected scale; null when none. */
    std::shared_ptr<MusicTheory::Scale> getScale() const { return scale; }

    /** Selects the catalogue's scale of the identity (none when it has no such scale) and
        tells every listener. */
    void setSelectedScale (const MusicTheory::ScaleId& scaleId);

    /** Ignores an empty list; otherwise stores the results and, when asked, selects the scale of
        the first result. */
    void setNewAnalysis (std::shared_ptr<const MusicTheory::Analyse::Results> results, bool selectFirstScale);

    /** The latest analysis; null before the first. */
    std::shared_ptr<const MusicTheory::Analyse::Results> getAnalysis() const { return analysis; }

    /** Writes the page's own state into the state tree; the selected scale is saved with the
        project, so there is nothing yet. */
    void serialize (juce::ValueTree& tree) const { juce::ignoreUnused (tree); }

    /** Reads the page's own state from the state tree; nothing yet, see `serialize`. */
    void deserialize (const juce::ValueTree& tree) { juce::ignoreUnused (tree); }

private:
    juce::ListenerList<Listener> listeners;
    std::shared_ptr<MusicTheory::Scale> scale;
    std::shared_ptr<const MusicTheory::Analyse::Results> analysis;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Browse)
};
} // namespace Tonvia::State
