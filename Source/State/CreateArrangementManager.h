#pragma once

#include "Sequencer/ActionContext.h"
#include "Sequencer/ISubject.h"
#include "Sequencer/ScopedObserver.h"
#include "State/Browse.h"
#include "State/Create.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Tonvia::MusicTheory
{
class Chord;
}

namespace Tonvia::Sequencer
{
class Arrangement;
class NoteSequence;
} // namespace Tonvia::Sequencer

namespace Tonvia::State
{
class StateHost;

/** Creates the Create page's rows of chords (each an arrangement of the project with one master track),
    keeps weak references to them by role and refills them when the Create or Browse model changes.

    Rows are written without undo: a generated row is never an undo step. Message thread only.
*/
class CreateArrangementManager : public Create::Observer,
                                 public Browse::Listener,
                                 public Sequencer::ISubject
{
public:
    using ArrangementRef = std::weak_ptr<Sequencer::Arrangement>;
    using ArrangementPtr = std::shared_ptr<Sequencer::Arrangement>;
    using ArrangementTable = std::unordered_map<unsigned int, ArrangementPtr>;
    using ChordPtr = std::shared_ptr<MusicTheory::Chord>;
    using ScalePtr = std::shared_ptr<MusicTheory::Scale>;

    enum CO5ArrangementType { ChordSuggestions, CircleOfFifths, SearchChords };
    enum ProgressionArrangementType { MainProgression, ProgressionModulationPathway, ProgressionScaleChords };
    enum SecondaryScaleArrangementType { SecondaryModulationPathway, SecondaryDominantChords, SecondaryPreDominantChords, SecondaryDestinationChords };
    enum MediantArrangementType { Mediant1, Mediant2, Mediant3, Mediant4, LastPlayedChords };

    static constexpr int numModalInterchangeRows = 7;
    static constexpr int numNeoRiemannianRows = 4;

    /** Every action flag: arrangement creation and the rest-chord note. */
    static constexpr Sequencer::ActionContext all { true, true, true, true };
    /** The last clip of a batch: observers hear once per row. */
    static constexpr Sequencer::ActionContext batchEnd { false, true, true, false };
    /** The note shift of a transposition. */
    static constexpr Sequencer::ActionContext notifyOnly { false, true, false, false };

    /** Told after a circle-of-fifths row was refilled. */
    class Observer : public Sequencer::IObserver
    {
    public:
        virtual ~Observer() = default;

        /** Every clip of the arrangement is in place. */
        virtual void allClipsAttached (unsigned int arrangementUid) = 0;
    };

    /** The rows by role; the project owns them. */
    struct Arrangements
    {
        std::array<ArrangementRef, 3> circleOfFifths;
        std::array<ArrangementRef, 3> progression;
        std::array<ArrangementRef, 4> secondaryScale;
        std::array<ArrangementRef, numModalInterchangeRows> modalInterchange;
        std::array<ArrangementRef, 5> mediants;
        std::array<ArrangementRef, numNeoRiemannianRows> neoRiemannian;
        ArrangementRef explore;
        std::array<ArrangementRef, Create::numColorsRows> colors;
        std::array<ArrangementRef, Create::numSketchRows> sketch;
    };

    /** Observes the Create model and the Browse model; with the circle-of-fifths lock set, a
        circle-of-fifths scale fills nothing. */
    CreateArrangementManager (StateHost& host, Create& create, bool circleOfFifthsLock);
    ~CreateArrangementManager() override;

    /** Creates every row anew and re-adopts the saved Sketch, Colors and Explore rows of the table. The
        main arrangement becomes progression row 0; the second arrangement is not used. */
    void initArrangements (const ArrangementPtr& mainArrangement, const ArrangementPtr& secondArrangement,
                           const ArrangementTable& arrangements, const std::string& instrumentId);

    //==============================================================================
    /** Writes a chord clip at slot index (index × chord duration) of the row's master track and returns
        its uid; without a chord or a live row it creates nothing and returns 0. Without a scale the
        chord is judged in C major without storing that scale. */
    unsigned int createAndAttachClip (const ArrangementRef& row, const ChordPtr& chord, const ScalePtr& scale, int index,
                                      const Sequencer::ActionContext& context) const;

    /** Deletes every clip of the row's master track, observers told once. */
    void clearClips (const ArrangementRef& row) const;

    /** Places a one-note clip, one bar long, at the start of the arrangement. */
    void makeRestChordForArrangement (const ArrangementPtr& arrangement, int pitch, const Sequencer::ActionContext& context) const;

    /** Sets the octave of a clip's octave transform; clips without one are left alone. */
    static void setOctaveTransform (const ArrangementPtr& arrangement, unsigned int clipUid, int octave,
                                    const Sequencer::ActionContext& context = all);

    /** Lays every Create row out again at the current chord duration, closing gaps. */
    void chordDurationChanged();

    /** Transposes the row so that its first chord fits the Browse scale, by the nearer direction. */
    void transposeArrangement (const ArrangementRef& arrangement) const;

    /** Shifts the notes of every chord clip; a shift that would take a note outside 0 to 127 leaves the
        arrangement unchanged. */
    static void transposeArrangement (const ArrangementPtr& arrangement, int semitones);

    /** Runs the Browse-scale rebuild that was put off while the Create page was hidden. */
    void update();

    /** Reads the Create page's saved state into the model (`Create::deserialize`) as a state restore
        does. An Explore row adopted from the restored project already shows the saved chord set, so the
        model's chord-set notification rewrites nothing: refilled, its clips would take new uids and
        every restore would save another state. */
    void readSavedCreateState (juce::ValueTree& state);

    /** Reads the Browse page's saved state into its model (`Browse::deserialize`) as a state restore
        does. The Colors and Explore rows adopted from the restored project were built for the saved
        scale, so its re-selection leaves them as read; the rows no project holds are filled as usual. */
    void readSavedBrowseState (juce::ValueTree& state);

    //==============================================================================
    ArrangementRef getCircleOfFifthsArrangement (int type) const;
    ArrangementRef getProgressionArrangement (int type) const;
    ArrangementRef getSecondaryScaleArrangement (int type) const;
    ArrangementRef getModalInterchangeArrangement (int index) const;
    ArrangementRef getMediantArrangement (int type) const;
    ArrangementRef getNeoRiemannianArrangement (int index) const;
    ArrangementRef getExploreArrangement() const { return arrangements.explore; }
    ArrangementRef getColorsArrangement (int index) const;
    ArrangementRef getSketchArrangement (int index) const;

    //==============================================================================
    // Circle of fifths, modulation and modal rows

    void selectedCO5ScaleChanged (ScalePtr selected, ScalePtr browse) override;
    void selectedCO5DestinationScaleChanged (ScalePtr destination, ScalePtr browse) override;
    void modealInterchangeVoicingChanged (int voicing) override;
    void selectedSecScaleIndexChanged (ScalePtr destination, ScalePtr origin, int index) override;
    void selectedModPathwayPageChanged (int page) override;
    void exploreChordSetChange (juce::Uuid uuid) override;
    void selectedScaleChanged (ScalePtr scale) override;
    void chordSetChanged (Browse::ChordSetPtr) override {}

    /** Fills both pathway rows with one page of the pathways from origin to destination. */
    void updateModPathways (const ScalePtr& destination, const ScalePtr& origin, bool reset);

    /** Fills the Modal Interchange rows with the chords of each mode of the scale's family; rows
        beyond the family's modes are cleared. */
    void updateModalInterchange (const ScalePtr& scale);

    /** Fills "Chord Suggestions" with chords related to the chord. */
    void setSuggestionsForChord (const ChordPtr& chord);

    /** Fills "Search Chords" with the search results. */
    void updateSearchResultsCO5 (const std::vector<ChordPtr>& chords);

    //==============================================================================
    // Mediant, neo-Riemannian and Explore rows

    /** Fills a mediant row with the eight chromatic mediants of the chord; rows after it are emptied. */
    void updateMediantsArrangement (MediantArrangementType row, const ChordPtr& chord);

    /** Appends the chord to "Last Played Chords", unless it is the chord object written last. */
    void updateMediantsLastPlayedChords (const ChordPtr& chord);

    /** Empties mediant rows 1 to 4. */
    void clearMediantsArrangements() const;

    /** Fills a neo-Riemannian row: the chord, a gap, then P, L, R, N and S of it. */
    void updateNeoRiemannianArrangement (int row, const ChordPtr& chord) const;

    /** A chord picked in a row fills the next row. */
    void neoRiemannianSelected (const ChordPtr& chord, int row) const;

    /** Rebuilds the filled neo-Riemannian rows after the minimise option changed. */
    void neoRiemannianMinimizeMovement() const;

    /** Empties the four neo-Riemannian rows. */
    void clearNeoRiemannianArrangements() const;

    /** Stores the Explore scale lock and transposes or reloads the Explore row. */
    void exploreLockToggle (bool lock);

    /** Shifts every chord of the Explore row. */
    void transposeExploreArrangement (int semitones) const;

    /** Gives every Explore clip the scale. */
    void exploreUpdateDynamicScale (const ScalePtr& scale) const;

    /** Gives every Explore clip the Browse scale again. */
    void exploreResetChordScales() const;

    /** Stores the dynamic scale lock in the Create model. */
    void setDynamicScaleLock (bool lock);

    //==============================================================================
    // Colors rows

    /** Stores the setting for the row (a Colors row or the scale-chords arrangement) and regenerates the
        row; a setting whose subcategory is not its category's regenerates nothing. */
    void applyColourSettings (unsigned int arrangementUid, const ColourSettings& settings);

    /** 0 to 4 for the uid of a live Colors row, else -1. */
    int getColorsIndexFromArrangementUid (unsigned int arrangementUid) const;

    void setColorsExtension (unsigned int arrangementUid, ExtensionSubcategory subcategory);
    void setColorsVoicing (unsigned int arrangementUid, VoicingSubcategory subcategory);
    void setColorsVariation (unsigned int arrangementUid, VariationSubcategory subcategory);
    void setColorsSubstitution (unsigned int arrangementUid, SubstitutionSubcategory subcategory);
    void setColorsInversion (unsigned int arrangementUid, InversionSubcategory subcategory);

    /** Moves a row's chords to the octave and stores it for the row. */
    void setColorsOctaveForUid (unsigned int arrangementUid, int octave);

private:
    /** Visits the note sequence of every clip on a track of the arrangement, track by track, by start. */
    static void forEachNoteSequence (Sequencer::Arrangement& arrangement, const std::function<void (Sequencer::NoteSequence&)>& visit);

    ArrangementRef createRow (const std::string& identifier, bool persisted, const std::string& instrumentId) const;
    void adoptPersistedRows (const ArrangementTable& table);
    // With a scale, the chords are the scale's and are named in it.
    void writeList (const ArrangementRef& row, const std::vector<ChordPtr>& chords, bool eachNotifying, const ScalePtr& scale = nullptr) const;
    void writeExploreSet (const Browse::ChordSetPtr& set) const;
    void relayRow (const ArrangementRef& row, double duration) const;
    void notifyAllClipsAttached (const ArrangementRef& row);
    // Clears a circle-of-fifths row, writes the chords and tells the observers.
    void refillCircleOfFifthsRow (CO5ArrangementType type, const std::vector<ChordPtr>& chords, bool eachNotifying);
    int getSecondaryVoicing() const;
    double getChordDurationInTicks() const;
    ScalePtr getBrowseScale() const;
    bool isScaleChordsArrangement (unsigned int arrangementUid) const;
    int getRowOctave (unsigned int arrangementUid) const;
    void writeColourRow (unsigned int arrangementUid, const std::vector<ChordPtr>& chords, const ScalePtr& scale = nullptr) const;
    std::vector<ChordPtr> getVoicingSetChords (const ColourSettings::Subcategory& subcategory, int octave, bool& found) const;

    StateHost& host;
    Sequencer::ScopedObserver<CreateArrangementManager, Create> createObservation;
    const Create& create;
    Create& createModel;
    bool circleOfFifthsLock;
    Arrangements arrangements;
    ScalePtr pendingScale;
    std::weak_ptr<const MusicTheory::Chord> lastPlayedChord;
    bool updatingPathways = false;
    bool exploreAdopted = false;
    bool keepingAdoptedExplore = false;
    std::array<bool, Create::numColorsRows> colorsAdopted {};
    bool keepingAdoptedRows = false;
    // Counts the rows a colour generator rewrote, so that the Browse-scale rebuild writes each row once.
    mutable int colourRowWrites = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CreateArrangementManager)
};
} // namespace Tonvia::State
