#pragma once

#include "MusicTheory/ScaleId.h"
#include "Sequencer/ISubject.h"
#include "State/ColourSettings.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <map>
#include <memory>

namespace Tonvia::MusicTheory
{
class Note;
class Scale;
} // namespace Tonvia::MusicTheory

namespace Tonvia::State
{
class StateHost;

/** The Create page's model: the scales chosen on the circle of fifths and for modulation, the pathway
    page, the secondary degree, the modal voicing, the mediant selections, the octave and colour of each
    Colors row, the Sketch labels and the Explore chord set with its locks. It holds selections only.

    Message thread only; observers are told synchronously inside the setters, so an observer that calls a
    setter causes a nested notification.
*/
class Create : public Sequencer::ISubject
{
public:
    using ScalePtr = std::shared_ptr<MusicTheory::Scale>;

    static constexpr int numColorsRows = 5;
    static constexpr int numSketchRows = 7;

    /** Hears of changes; every operation does nothing unless overridden. Scales are looked up anew for
        each observer; the Browse scale is null when Browse has none. */
    class Observer : public Sequencer::IObserver
    {
    public:
        virtual ~Observer() = default;

        /** A scale was chosen on the circle of fifths. */
        virtual void selectedCO5ScaleChanged (ScalePtr selected, ScalePtr browse) { juce::ignoreUnused (selected, browse); }

        /** The modulation destination was chosen. */
        virtual void selectedCO5DestinationScaleChanged (ScalePtr destination, ScalePtr browse) { juce::ignoreUnused (destination, browse); }

        /** The notes per chord of the Modal Interchange rows changed. */
        virtual void modealInterchangeVoicingChanged (int voicing) { juce::ignoreUnused (voicing); }

        /** A mediant row's selected clip changed (-1: none); also sent for rows outside 0 to 2. */
        virtual void mediantsSelectedRowChanged (int row, int value) { juce::ignoreUnused (row, value); }

        /** The degree of the secondary-scale rows changed. */
        virtual void selectedSecScaleIndexChanged (ScalePtr destination, ScalePtr browse, int index) { juce::ignoreUnused (destination, browse, index); }

        /** The number of modulation-pathway pages changed. */
        virtual void numModPathwayPagesChanged (int count) { juce::ignoreUnused (count); }

        /** The modulation-pathway page shown changed (counted from 0). */
        virtual void selectedModPathwayPageChanged (int page) { juce::ignoreUnused (page); }

        /** A Colors row's display text changed. */
        virtual void colorsVoicingStringChanged (int row, juce::String text) { juce::ignoreUnused (row, text); }

        /** The Explore chord set was set (also to the same one again). */
        virtual void exploreChordSetChange (juce::Uuid uuid) { juce::ignoreUnused (uuid); }
    };

    /** The state child and its keys; the row keys are followed by the row index. */
    static const juce::Identifier CreateParametersIdentifier;
    static const juce::Identifier SelectedScaleIdentifier;
    static const juce::Identifier SelectedDestinationScaleIdentifier;
    static const juce::Identifier SketchLabelsIdentifier;
    static const juce::Identifier ExploreScaleLockIdentifier;
    static const juce::Identifier ExploreChordSetIdentifier;
    static const juce::Identifier ColorsOctavesIdentifier;
    static const juce::Identifier ColorsVoicingsIdentifier;
    static const juce::Identifier ColourSettingsIdentifier;

    /** The colour settings each Colors row starts with. */
    static const std::map<int, ColourSettings> k_defaultColourSettings;

    /** The defaults; the default Explore chord set is set as setExploreChordSetUuid does. */
    explicit Create (StateHost& host);
    ~Create() override = default;

    /** Chooses a circle-of-fifths scale; an id with a null UUID is ignored. */
    void setSelectedScale (const MusicTheory::ScaleId& scaleId);

    /** The catalogue's major or minor scale on a circle-of-fifths key, its tonic spelled flat when
        asked; null for a null tonic, a name the catalogue lacks or an id with a null UUID. */
    static ScalePtr getKeyScale (const std::shared_ptr<MusicTheory::Note>& tonic, bool minor, bool flat);

    /** Chooses the catalogue's major or minor scale on the tonic, spelled flat when asked; a name the
        catalogue lacks changes nothing. The Browse scale passed on is "C Major scale" when Browse has none. */
    void setSelectedCO5Scale (const std::shared_ptr<MusicTheory::Note>& tonic, bool minor, bool flat);

    /** Chooses the modulation destination; an id with a null UUID is ignored. */
    void setSelectedDestinationScale (const MusicTheory::ScaleId& scaleId);

    /** The same, from the circle of fifths. */
    void setSelectedCO5DestinationScale (const MusicTheory::ScaleId& scaleId);

    /** Shows a page (0 or more; others are ignored). */
    void setSelectedModPathwayPage (int page);

    /** Sets the number of pages (0 or more; others are ignored). */
    void setNumModPathwayPages (int count);

    /** Chooses the secondary degree, 0 to 6; others are ignored. */
    void setSelectedSecScaleIndex (int index);

    /** Sets the Modal Interchange notes per chord; the current value is ignored. */
    void setSelectedModalVoicing (int voicing);

    /** Stores a mediant row's selection (rows 0 to 2) and tells the observers for any row. */
    void setMediantsSelectedRow (int row, int value);

    /** Stores a Colors row's display text (rows 0 to 4; others are ignored) and tells the observers. */
    void setColorsVoicingString (int row, const juce::String& text);

    /** Stores a Colors row's colour setting (rows 0 to 4) and tells the observers its name. */
    void setColourSettings (int row, ColourSettings settings);

    /** Sets the Explore chord set; a null UUID is ignored, the same one is accepted again. */
    void setExploreChordSetUuid (const juce::Uuid& uuid);

    /** Stores a Colors row's octave (rows 0 to 4), kept within 0 to 6; tells nobody. */
    void setColorsOctave (int row, int octave);

    /** Renames a Sketch row; a row without a label is ignored. */
    void setSketchLabel (int row, const juce::String& label);

    /** The two Explore locks; tell nobody. */
    void setExploreScaleLock (bool lock) noexcept { exploreScaleLock = lock; }
    void setDynamicScaleLock (bool lock) noexcept { dynamicScaleLock = lock; }

    /** The circle-of-fifths scale and the destination; null when unset or unknown to the catalogue. */
    ScalePtr getScale() const;
    ScalePtr getDestinationScale() const;

    int getSecScaleIndex() const noexcept { return secScaleIndex; }
    int getModalVoicing() const noexcept { return modalVoicing; }
    int getModPathwayPage() const noexcept { return modPathwayPage; }
    int getNumModPathwayPages() const noexcept { return numModPathwayPages; }

    /** A mediant row's selection; -1 for a row outside 0 to 2. */
    int getMediantsSelectedRow (int row) const noexcept;

    /** A Colors row's octave; 2 outside rows 0 to 4. */
    int getColorsOctave (int row) const noexcept;

    /** A Colors row's setting; no colour outside rows 0 to 4. */
    ColourSettings getColourSettings (int row) const;

    /** The name of a Colors row's setting (not the stored text); empty outside rows 0 to 4. */
    juce::String getColorsVoicingString (int row) const;

    const juce::StringArray& getSketchLabels() const noexcept { return sketchLabels; }
    juce::Uuid getExploreChordSetUuid() const { return exploreChordSet; }
    bool getExploreScaleLock() const noexcept { return exploreScaleLock; }
    bool getDynamicScaleLock() const noexcept { return dynamicScaleLock; }

    /** Writes the page state into the child "AdditionalCreateParameters" of the state tree. */
    void serialize (juce::ValueTree& state) const;

    /** Reads it back, telling the observers as the setters do; a tree without the child changes nothing. */
    void deserialize (juce::ValueTree& state);

private:
    static bool isColorsRow (int row) noexcept { return row >= 0 && row < numColorsRows; }
    ScalePtr getBrowseScale() const;
    void notifySelectedScale (const ScalePtr& fallbackBrowseScale);
    void notifyDestination();
    void readSketchLabels (const juce::String& text);

    std::array<int, 3> mediantsSelectedRow { 0, -1, -1 };
    StateHost& host;
    MusicTheory::ScaleId selectedScale, destinationScale;
    static constexpr int defaultColorsOctave = 2;

    std::array<int, numColorsRows> colorsOctaves { defaultColorsOctave, defaultColorsOctave, defaultColorsOctave, defaultColorsOctave,
                                                   defaultColorsOctave };
    std::array<juce::String, numColorsRows> colorsVoicingStrings;
    std::array<ColourSettings, numColorsRows> colourSettings;
    int secScaleIndex = 0;
    int modalVoicing = 3;
    int modPathwayPage = 0;
    int numModPathwayPages = 0;
    juce::Uuid exploreChordSet = juce::Uuid::null();
    juce::StringArray sketchLabels;
    bool exploreScaleLock = false;
    bool dynamicScaleLock = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Create)
};
} // namespace Tonvia::State
