/*
 * Checks the sketch page: how its rows fit chords into eight slots, fill themselves with
 * suggestions, draw empty slots, and keep labels, and how the motion combos react. The tests place
 * chords on a row's track directly, drop them through the row's drag target or click the
 * suggestion area, then read clip starts, chord names and the undo history. A change and the slot
 * rules it sets off have to form one undo step, so history is cleared after the setup wherever
 * steps are counted.
 */
#include "MusicTheory/Note.h"
#include "Support/ComponentRender.h"
#include "Support/CreateRowsFixture.h"
#include "Support/MouseEvents.h"
#include "Support/RecordingPopUpOpener.h"
#include "UI/Layout/SketchComponent.h"
#include "UI/Utility/DraggedItemInfo.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Tonvia::UI::Layout
{
namespace
{
using Components::SketchTrackViewComponent;

// The length of one slot on the track: 4 quarters of 960 each. The eight slots start at 0, 3840
// and so on up to 26880.
constexpr double slot = 3840.0;

// The sketch page on a processor with rows of chords, with helpers that act on a row as a user
// would. Row indices count from 0.
struct SketchView : Tonvia::Test::CreateRowsFixture
{
    explicit SketchView (int offset = 0)
    {
        page = std::make_unique<SketchComponent> (processor(), &selection);
        page->setSize (1194, 509);
        page->setOffset (offset);
    }

    SketchTrackViewComponent& row (int index = 0) { return *page->getRowView (index); }
    std::shared_ptr<Sequencer::Track> track (int index = 0) { return masterOf (manager().getSketchArrangement (index)); }

    // The starts follow the order of the track's clip list, which lets a test compare them with
    // the expected slots one by one.
    std::vector<double> starts (int index = 0)
    {
        std::vector<double> result;
        for (const auto uid : track (index)->getClips())
            result.push_back (track (index)->getClipStart (uid));
        return result;
    }

    // A row of chords C, D, E … one slot each, as a user places them.
    void fillRow (int chords, int index = 0)
    {
        for (int chord = 0; chord < chords; ++chord)
        {
            // Major triads a whole tone apart, so neighbouring chords have different names and a
            // shift by one slot can be seen. Chord 0 has the keys 48, 52 and 55 and starts at 0;
            // chord 7 has the root 62 and starts at 26880.
            const auto root = static_cast<unsigned char> (48 + 2 * chord);
            placeKeys (*track (index), { root, static_cast<unsigned char> (root + 4), static_cast<unsigned char> (root + 7) }, chord * slot, slot);
        }
    }

    // A Main Track chord dragged onto the row at x in the row's lane.
    void dropMainChord (size_t mainChord, int x)
    {
        const auto clip = main().getClip (mainMaster()->getClips()[mainChord]);
        const juce::DragAndDropTarget::SourceDetails details (Utility::DraggedItemInfo (clip, {}, 0.0f, false).toVar(), nullptr, { x, 20 });
        // Enter, move and drop come in the order in which a drag container sends them to its
        // target.
        row().getTrackComponent().itemDragEnter (details);
        row().getTrackComponent().itemDragMove (details);
        row().getTrackComponent().itemDropped (details);
    }

    void clickSuggestion (int index = 0)
    {
        auto& view = row (index);
        // Asked for at each click, because the area moves on as the row fills up.
        const auto area = view.getSuggestionArea();
        view.mouseDown (Tonvia::Test::mouseEventAt (view, area.getCentre()));
    }

    // Declared in the derived struct, so the page is destroyed before the processor that the base
    // holds.
    std::unique_ptr<SketchComponent> page;
};

TEST (SketchComponentTest, AnAttachedChordTakesOneSlotOrIsRemovedBeyondTheEighth)
{
    struct Case
    {
        double at;
        bool kept;
        double start;
    };

    // A chord goes to the nearest slot: 5000 / 3840 is about 1.3 and gives slot 1 at 3840, 5800 /
    // 3840 is about 1.5 and just rounds up to slot 2 at 7680. 32000 / 3840 is about 8.3, which is
    // slot 8, one past the last index 7, so that chord is removed.
    for (const auto& [at, kept, start] : { Case { 5000.0, true, 3840.0 }, Case { 5800.0, true, 7680.0 }, Case { 32000.0, false, 0.0 } })
    {
        SketchView fixture;
        ASSERT_EQ (fixture.row().getBarLength(), slot) << "one slot is one chord duration of 4 quarters";

        {
            const Sequencer::UndoManager::ScopedTransaction drop (fixture.undoManager(), "TrackComponent::clipDropped");
            // Placed with a length of 1000, so the later check for a full slot shows that the
            // length is fitted too and not just the start.
            fixture.placeKeys (*fixture.track(), fixture.cMajor, at, 1000.0);
        }

        const auto clips = fixture.track()->getClips();
        ASSERT_EQ (clips.size(), kept ? 1u : 0u) << at;

        if (kept)
        {
            EXPECT_EQ (fixture.track()->getClipStart (clips[0]), start) << at;
            EXPECT_EQ (fixture.track()->getClipLength (clips[0]), slot) << at;
        }

        // The fitting is part of the placing's step: undo takes both back at once.
        fixture.undoManager().undo();
        EXPECT_EQ (fixture.track()->getNumClips(), 0u) << at;
    }
}

TEST (SketchComponentTest, AChordDroppedInFrontOfAFullRowPushesTheOthersAndUndoBringsTheEighthBack)
{
    SketchView fixture;
    fixture.fillRow (8);
    const auto before = fixture.chordNames (fixture.manager().getSketchArrangement (0));
    // The eight placings must not count, as the number of undo steps is checked after the drop.
    fixture.undoManager().clearUndoHistory();

    // x = 5 lies near the left edge of the first slot, which is 80 pixels wide, so the chord lands
    // in front of all the others.
    fixture.dropMainChord (1, 5);

    const auto after = fixture.chordNames (fixture.manager().getSketchArrangement (0));
    ASSERT_EQ (after.size(), 8);
    EXPECT_EQ (after[0], "A min") << "the dropped chord leads";
    // Each old chord has moved one place on: the first seven now fill places 1 to 7, and the
    // former eighth has dropped out.
    for (int index = 1; index < 8; ++index)
        EXPECT_EQ (after[index], before[index - 1]);
    EXPECT_EQ (fixture.starts(), (std::vector { 0.0, 3840.0, 7680.0, 11520.0, 15360.0, 19200.0, 23040.0, 26880.0 }));
    EXPECT_EQ (fixture.undoManager().getUndoDescriptions().size(), 1) << "one step for the drop and its slot rules";

    fixture.undoManager().undo();
    EXPECT_EQ (fixture.chordNames (fixture.manager().getSketchArrangement (0)), before) << "all eight are back";
    EXPECT_EQ (fixture.starts(), (std::vector { 0.0, 3840.0, 7680.0, 11520.0, 15360.0, 19200.0, 23040.0, 26880.0 }));

    // Redo has to bring back the whole result, including the removal of the eighth chord.
    fixture.undoManager().redo();
    EXPECT_EQ (fixture.chordNames (fixture.manager().getSketchArrangement (0)), after);
    EXPECT_EQ (fixture.track()->getNumClips(), 8u);
}

TEST (SketchComponentTest, AnEmptyRowIsFilledFromAnExploreSetInOneStepOnTheBrowseRoot)
{
    SketchView fixture;
    fixture.undoManager().clearUndoHistory();

    fixture.clickSuggestion();

    const auto clips = fixture.clipsOf (fixture.manager().getSketchArrangement (0));
    ASSERT_FALSE (clips.empty());
    // A set may hold more chords than the row has slots; the row then takes the first eight.
    EXPECT_LE (clips.size(), 8u);
    for (size_t index = 0; index < clips.size(); ++index)
    {
        EXPECT_EQ (fixture.starts()[index], static_cast<double> (index) * slot);
        EXPECT_EQ (fixture.track()->getClipLength (clips[index]->getUid()), slot);
    }

    // The list is compared as a whole, so filling the row must leave exactly one step however many
    // chords it adds.
    EXPECT_EQ (fixture.undoManager().getUndoDescriptions(), juce::StringArray { "SketchTrackViewComponent::fillWithSuggestions" });
    // Some Explore set begins with these chords, all moved by one shift of −5 to +6 semitones.
    std::vector<int> roots;
    for (const auto& clip : clips)
        roots.push_back (clip->getNoteSequence()->getChord()->getInternalChord (false)->getRoot()->getPitch());

    const auto& sets = fixture.processor().getTonviaData().chordSets.getCatalogue().exploreChordSets;
    const auto matches = std::any_of (sets.begin(), sets.end(), [&] (const auto& set) {
        const auto chords = set->getChords (3);
        // A set with fewer chords than the row cannot be its source, and a longer one can only be
        // when the row was cut at eight. For a row of five chords only sets of exactly five
        // remain; for a full row, sets of eight or more.
        if (chords.size() < roots.size() || (chords.size() > roots.size() && roots.size() < 8))
            return false;
        // Brings the distance between the first roots into the range -5 to +6. A distance of -7
        // gives (-7 + 17) % 12 - 5 = 5, and one of +7 gives 24 % 12 - 5 = -5.
        const auto shift = (roots[0] - chords[0]->getRoot()->getPitch() + 12 + 5) % 12 - 5;
        // Compares the roots without their octave. Adding 12 keeps the sum from going negative
        // when the shift does.
        for (size_t index = 0; index < roots.size(); ++index)
            if ((chords[index]->getRoot()->getPitch() + shift + 12) % 12 != roots[index] % 12)
                return false;
        return true;
    });
    EXPECT_TRUE (matches);

    fixture.undoManager().undo();
    EXPECT_EQ (fixture.track()->getNumClips(), 0u);
}

TEST (SketchComponentTest, SuggestionsFollowTheLastChordUntilTheRowIsFull)
{
    SketchView fixture;
    fixture.fillRow (3);
    // Lays the page out again so that the suggestion area takes account of the chords just placed:
    // three chords of 80 pixels put it at x = 240.
    fixture.page->resized();
    EXPECT_EQ (fixture.row().getSuggestionArea(), juce::Rectangle<float> (240.0f, 0.0f, 80.0f, 52.0f));

    fixture.clickSuggestion();
    const auto filled = fixture.track()->getNumClips();
    EXPECT_GT (filled, 3u);
    EXPECT_LE (filled, 8u);
    // The last chord starts at its own index times the slot length, so the new chords left no gap.
    // With six chords that is 5 * 3840 = 19200.
    EXPECT_EQ (fixture.starts().back(), static_cast<double> (filled - 1) * slot);

    // A full row adds nothing behind its last chord and shows no icon.
    SketchView full;
    full.fillRow (8);
    full.page->resized();
    full.clickSuggestion();
    EXPECT_EQ (full.track()->getNumClips(), 8u);
}

TEST (SketchComponentTest, EmptySlotsAreDrawnAsEightWellsAndTheIconBehindTheLastChord)
{
    SketchView fixture;
    auto& view = fixture.row();
    view.setSize (800, 60);
    const auto image = Tonvia::Test::renderComponent (view, "sketch_row_empty");
    const auto isWell = [&] (int x) { return image.getPixelAt (x, 25).getBrightness() > 0.0f; };

    for (int slotIndex = 0; slotIndex < 8; ++slotIndex)
    {
        // Wells repeat every 80 pixels, starting at x = 1. For slot 0 the pixels 2 and 77 must be
        // lit and 80 dark; for slot 7 they are 562, 637 and 640.
        const auto x = 1 + 80 * slotIndex;
        EXPECT_TRUE (isWell (x + 1)) << slotIndex;
        EXPECT_TRUE (isWell (x + 76)) << slotIndex;
        EXPECT_FALSE (isWell (x + 79)) << "the gap after slot " << slotIndex;
        EXPECT_FALSE (image.getPixelAt (x + 38, 0).getAlpha() > 0) << "wells start one pixel down";
    }
    // A ninth well would start at 641 and cover this pixel.
    EXPECT_FALSE (isWell (650)) << "at most eight";

    // The icon, opaque over the faint wells, sits centred in the first slot, 18 pixels down.
    const auto iconIn = [] (const juce::Image& picture, juce::Rectangle<int> area) {
        // Looks for a single pixel that is more than half opaque. The faint wells stay below that,
        // so only the icon is found.
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (picture.getPixelAt (x, y).getAlpha() > 128)
                    return true;
        return false;
    };
    EXPECT_TRUE (iconIn (image, { 29, 18, 20, 16 }));
    // Nothing opaque may lie left of x = 29 at any height, which together with the check above
    // fixes the icon's left side.
    EXPECT_FALSE (iconIn (image, { 0, 0, 29, 60 }));

    fixture.fillRow (8);
    view.resized();
    const auto full = Tonvia::Test::renderComponent (view, "sketch_row_full");
    // Behind eight chords the icon would sit at 8 * 80 + 29 = 669, so this is the place that has
    // to be empty.
    EXPECT_FALSE (iconIn (full, { 669, 18, 20, 16 }));
}

TEST (SketchComponentTest, LabelsAreStoredAtOnceAndKeepTheirCommasThroughAReload)
{
    SketchView fixture;
    // The comma is the point of this text: it would break the label apart if the labels were
    // stored as one list split at commas.
    fixture.page->getLabel (2).setText ("Verse, then chorus", true);
    Tonvia::Test::drainPostedMessages(); // the editor tells of its change as a posted message
    EXPECT_EQ (fixture.processor().getCreateState().getSketchLabels()[2], "Verse, then chorus");

    const auto saved = Tonvia::Test::ProcessorFixture::save (fixture.processor());
    // A second processor knows the label only through the saved block, so finding it there proves
    // that it was part of the state.
    Tonvia::Test::ProcessorFixture other;
    Tonvia::Test::ProcessorFixture::restore (*other.processor, saved);

    SketchComponent reloaded (*other.processor, nullptr);
    EXPECT_EQ (reloaded.getLabel (2).getText(), "Verse, then chorus");
    // A label that was not edited shows its default, numbered from 1, so index 3 reads 4.
    EXPECT_EQ (reloaded.getLabel (3).getText(), "Progression 4");
}

TEST (SketchComponentTest, RowsSitWhereTheOffsetPutsThem)
{
    for (const auto offset : { 0, 52 })
    {
        SketchView fixture (offset);
        fixture.fillRow (3, 1);
        EXPECT_EQ (fixture.page->getRowView (0)->getBounds(), juce::Rectangle<int> (394, 37 + offset, 647, 60));
        EXPECT_EQ (fixture.page->getLinkToggle (6)->getBounds(), juce::Rectangle<int> (1048, 425 + offset, 44, 44));
        // Toggle and label of the seventh row share a centre line near y = 447, and the offset
        // moves both down by the same amount without changing x or size.
        EXPECT_EQ (fixture.page->getLabel (6).getBounds(), juce::Rectangle<int> (40, 432 + offset, 98, 29));
        Tonvia::Test::renderComponent (*fixture.page, "sketch_offset_" + juce::String (offset));
    }
}

TEST (SketchComponentTest, TheMotionComboBeepsOnAnEmptyRowAndOpensTheMotionsOtherwise)
{
    // Counts the alert sounds instead of playing them, so the beep can be checked.
    struct CountingLookAndFeel : juce::LookAndFeel_V4
    {
        void playAlertSound() override { ++alerts; }
        int alerts = 0;
    };

    SketchView fixture;
    CountingLookAndFeel lookAndFeel;
    // Components without a look and feel of their own use their parent's, so setting it on the
    // page covers the combos inside it.
    fixture.page->setLookAndFeel (&lookAndFeel);
    Tonvia::Test::RecordingPopUpOpener opener (fixture.processor());
    fixture.fillRow (2, 1);

    // Calls the handler directly, without a mouse event. Row 0 has no chords, as only row 1 was
    // filled.
    fixture.page->getMotionCombo (0)->onClick();
    EXPECT_EQ (lookAndFeel.alerts, 1);
    EXPECT_TRUE (opener.openings.empty());

    fixture.page->getMotionCombo (1)->onClick();
    EXPECT_EQ (lookAndFeel.alerts, 1);
    ASSERT_EQ (opener.openings.size(), 1u);
    EXPECT_EQ (opener.openings[0].type, Components::PopUpOpener::motions);
    ASSERT_TRUE (opener.openings[0].settings.has_value());
    const auto& settings = *opener.openings[0].settings;
    const auto arrangement = fixture.manager().getSketchArrangement (1).lock();
    EXPECT_EQ (settings.trackUid, arrangement->getMasterTrack()->getUid());
    EXPECT_EQ (settings.arrangementUid, arrangement->getUid());
    // No clips are named, so the request is for the row's whole track, which the two ids above
    // identify.
    EXPECT_TRUE (settings.clipUids.empty());
    EXPECT_EQ (settings.transformCombo.getComponent(), fixture.page->getMotionCombo (1));
    EXPECT_FALSE (settings.showChordFollowMotion);
    EXPECT_TRUE (settings.fromTransformCombo);

    // The look and feel is declared after the fixture and is destroyed before it, so the page has
    // to let go of it first.
    fixture.page->setLookAndFeel (nullptr);
}
} // namespace
} // namespace Tonvia::UI::Layout
