#pragma once

#include "Analysis/Analyse.h"
#include "MusicTheory/ScaleId.h"
#include "State/ColourSettings.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>
#include <vector>

namespace Tonvia::MusicTheory
{
class Scale;
}

namespace Tonvia::Data
{
class ChordSet;
}

namespace Tonvia::State
{
class StateHost;

/** Whether both UUIDs of a scale id are set. */
bool isSelected (const MusicTheory::ScaleId& scaleId) noexcept;

/** A chord octave within the range the page steppers offer, 0 to 6. */
int clampOctave (int octave) noexcept;

/** The Browse page's model and the plug-in-wide harmonic context: the selected chord set and scale,
    the latest scale analysis, and the octave and colour of the selected scale's chords.

    Message thread only. Listeners are told synchronously, in the order they were added; the model must
    outlive every listener.
*/
class Browse
{
public:
    using AnalysisPtr = std::shared_ptr<const std::vector<MusicTheory::AnalyseResult>>;
    using ChordSetPtr = std::shared_ptr<const Data::ChordSet>;
    using ScalePtr = std::shared_ptr<MusicTheory::Scale>;

    /** Hears of the selections; every operation does nothing unless overridden. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** A chord set was selected; null when the library has none with that UUID. */
        virtual void chordSetChanged (ChordSetPtr chordSet) { juce::ignoreUnused (chordSet); }

        /** A scale was selected (also the same one again); null when the catalogue has no such scale. */
        virtual void selectedScaleChanged (ScalePtr scale) { juce::ignoreUnused (scale); }

        /** A new analysis replaced the previous one. */
        virtual void scalesAnalysisChanged (AnalysisPtr analysis) { juce::ignoreUnused (analysis); }

        /** The colour settings of the selected scale's chords were set. */
        virtual void mainScaleColourSettingsChanged (ColourSettings settings) { juce::ignoreUnused (settings); }
    };

    /** The state child and its keys. */
    static const juce::Identifier BrowseParametersIdentifier;
    static const juce::Identifier SelectedChordSetIdentifier;
    static const juce::Identifier SelectedScaleIdentifier;
    static const juce::Identifier MainScaleOctaveIdentifier;

    /** Nothing selected, no analysis, octave 2, Extension triads. */
    explicit Browse (StateHost& host);

    /** A listener still registered here would later remove itself from a dead model: in a debug
        build that is an assertion. */
    ~Browse();

    /** Adds a listener once. */
    void addListener (Listener* listener) { listeners.add (listener); }

    /** Removes a listener; safe during a notification. */
    void removeListener (Listener* listener) { listeners.remove (listener); }

    /** Selects a chord set (a null UUID is ignored). With "chord_set_lock" on, the set is analysed
        first, so listeners hear the analysis before the chord set. */
    void setChordSet (const juce::Uuid& uuid);

    /** Analyses the chord set's chords and installs the result without changing the scale. */
    void runChordSetAnalysis (const ChordSetPtr& chordSet);

    /** Selects a scale; an id with a null UUID is ignored. Selecting the same scale notifies again. */
    void setSelectedScale (const MusicTheory::ScaleId& scaleId);

    /** Installs a non-empty analysis (an empty one is ignored) and, when asked, selects its first scale. */
    void setNewAnalysis (AnalysisPtr results, bool selectFirstScale);

    /** The selected scale, null when none is selected or the catalogue lacks it. */
    ScalePtr getScale() const;

    /** The selected scale's id; both UUIDs null when none. */
    const MusicTheory::ScaleId& getScaleId() const noexcept { return scaleId; }

    /** The selected chord set, null when none is selected or the library lacks it. */
    ChordSetPtr getChordSet() const;

    /** The latest analysis; null before the first. */
    AnalysisPtr getAnalysis() const { return analysis; }

    /** The octave of the selected scale's chords, kept within 0 to 6 (the steppers' range); setting it
        tells nobody. */
    void setMainScaleOctave (int octave) noexcept { mainScaleOctave = clampOctave (octave); }
    int getMainScaleOctave() const noexcept { return mainScaleOctave; }

    /** Stores the colour settings and tells the listeners. */
    void setMainScaleColourSettings (ColourSettings settings);
    ColourSettings getMainScaleColourSettings() const noexcept { return mainScaleColourSettings; }

    /** Writes the selections into the child "AdditionalBrowseParameters" of the state tree. */
    void serialize (juce::ValueTree& state) const;

    /** Reads them back, selecting the saved chord set and scale as a user would; the analysis is dropped. */
    void deserialize (juce::ValueTree& state);

private:
    bool isChordSetLocked() const;
    template <class Call>
    void callListeners (Call&& call);

    StateHost& host;
    AnalysisPtr analysis;
    MusicTheory::Analyse analyser;
    juce::ListenerList<Listener> listeners;
    juce::Uuid chordSet = juce::Uuid::null();
    MusicTheory::ScaleId scaleId;
    int mainScaleOctave = 2;
    ColourSettings mainScaleColourSettings { ColourCategory::Extension, ExtensionSubcategory::Triads };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Browse)
};

} // namespace Tonvia::State
