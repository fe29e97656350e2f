/*
 * Checks two guitar pop-ups: the row of chord charts made from the clips on the master track, and
 * the settings menus that choose a fretboard tuning. Tests build a fresh ProcessorFixture, place
 * clips where they need them and open the pop-up through showPopUp. Chart tests then change the
 * arrangement or the scale while the pop-up is open, or compare it with the processor's own chord
 * data. The settings test clicks its way from menu to column to row and reads the tuning back from
 * the fretboard model.
 */
#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Note.h"
#include "Sequencer/Chord.h"
#include "Sequencer/Clip.h"
#include "Sequencer/NoteSequence.h"
#include "MusicTheory/ScalesData.h"
#include "MusicTheory/Scale.h"
#include "Sequencer/Arrangement.h"
#include "Support/ComponentRender.h"
#include "Support/MouseEvents.h"
#include "Support/ProcessorFixture.h"
#include "Support/ShownPopUp.h"
#include "UI/Layout/GuitarChordsPopUpComponent.h"
#include "UI/Layout/GuitarSettingsPopUpComponent.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Layout
{
namespace
{
using Tonvia::Test::ProcessorFixture;

using Tonvia::Test::showPopUp;

// Serves as both clip length and spacing, so clips started at whole multiples of it lie end to end
// without overlapping.
constexpr double bar = 3840.0;
// Four triads as MIDI keys: C E G, A C E, F A C and G B D, so the roots run C, A, F, G.
const std::vector<std::vector<unsigned char>> progression { { 60, 64, 67 }, { 57, 60, 64 }, { 65, 69, 72 }, { 67, 71, 74 } };

// A clip of plain notes on the main master track.
void addNotes (ProcessorFixture& host, double start)
{
    auto& arrangement = *host.processor->getArrangement();
    // Creating the clip yields just its uid; attachClip below is what puts it on the track.
    const auto uid = arrangement.createNoteSequenceClip ("notes", false, ProcessorFixture::userEdit);
    arrangement.getMasterTrack()->attachClip (uid, start, bar, ProcessorFixture::userEdit);
}

TEST (GuitarChordsPopUpComponentTest, OnlyChordClipsGetChartsInClipOrder)
{
    ProcessorFixture host;
    std::vector<unsigned int> chords;
    for (size_t index = 0; index < progression.size(); ++index)
    {
        // Chords take the even bars and plain notes the odd ones: index 1 puts its chord at 7680
        // and its notes at 11520.
        chords.push_back (host.addChord (progression[index], bar * 2.0 * static_cast<double> (index), bar)->getUid());
        addNotes (host, bar * (2.0 * static_cast<double> (index) + 1.0));
    }
    auto popUp = showPopUp<GuitarChordsPopUpComponent> (*host.processor);

    // Eight clips lie on the track, so a count of four shows the note clips were left out. It is
    // an assertion because the loop below indexes up to 3.
    ASSERT_EQ (popUp->getCharts().size(), 4u);
    const juce::StringArray names { "C", "A", "F", "G" };
    for (size_t index = 0; index < 4; ++index)
    {
        EXPECT_EQ (popUp->getCharts()[index]->getClipUid(), chords[index]);
        // Comparing just the start pins the root and leaves the rest of the name open, as for the
        // A minor chord.
        EXPECT_TRUE (popUp->getCharts()[index]->getChordName().startsWith (names[static_cast<int> (index)]))
            << popUp->getCharts()[index]->getChordName();
        EXPECT_GT (popUp->getCharts()[index]->getNumPositions(), 0);
        // A chart is 82 wide with a gap of 8, hence the step of 90: the last one starts at 270 and
        // ends at 352.
        EXPECT_EQ (popUp->getCharts()[index]->getBounds(), juce::Rectangle<int> (90 * static_cast<int> (index), 0, 82, 151));
    }
    Tonvia::Test::renderComponent (*popUp, "chord_charts_popup");
}

TEST (GuitarChordsPopUpComponentTest, TheHolderGrowsWithTheChartsAndScrollsPastTheWindow)
{
    // Ten charts fit the 1114-pixel window; fourteen are wider than its viewport.
    for (const auto& [charts, width] : { std::pair { 10, 892 }, { 14, 1252 } })
    {
        ProcessorFixture host;
        for (int index = 0; index < charts; ++index)
            host.addChord (progression[static_cast<size_t> (index % 4)], bar * index, bar);
        auto popUp = showPopUp<GuitarChordsPopUpComponent> (*host.processor);

        // Charts step by 90 with no gap after the last, so the width is 90 times the count less 8:
        // 10 gives 892 and 14 gives 1252.
        EXPECT_EQ (popUp->getHolder().getWidth(), width) << charts;
        auto& viewport = popUp->getViewport();
        // Far past either width, so the viewport has to clamp to the last reachable position,
        // which is 0 when the holder fits.
        viewport.setViewPosition (10000, 0);
        EXPECT_EQ (viewport.getViewPositionX(), juce::jmax (0, width - viewport.getWidth())) << charts;
        EXPECT_EQ (viewport.getViewPositionX() > 0, width > viewport.getWidth()) << charts;
    }
}

TEST (GuitarChordsPopUpComponentTest, AChosenPositionSurvivesAClipAddAndResetsOnAScaleChange)
{
    ProcessorFixture host;
    host.addChord (progression[0], 0.0, bar);
    auto popUp = showPopUp<GuitarChordsPopUpComponent> (*host.processor);
    // Used until the next clip is added; afterwards the test asks for the front chart again,
    // because the list may have been rebuilt.
    auto* chart = popUp->getCharts().front().get();
    // Three steps from index 0 must land on 3, which takes at least four positions.
    ASSERT_GE (chart->getNumPositions(), 4);

    for (int step = 0; step < 3; ++step)
        chart->getSelector().mouseDown (Tonvia::Test::mouseEventAt (chart->getSelector(), { 5.0f, 5.0f }));
    EXPECT_EQ (chart->getPositionIndex(), 3);

    host.addChord (progression[1], bar, bar);
    ASSERT_EQ (popUp->getCharts().size(), 2u);
    EXPECT_EQ (popUp->getCharts().front()->getPositionIndex(), 3);

    const auto& scales = MusicTheory::ScalesData::get().getScales();
    host.processor->getBrowseState().setSelectedScale (scales.at (1)->getScaleId());
    ASSERT_EQ (popUp->getCharts().size(), 2u);
    EXPECT_EQ (popUp->getCharts().front()->getPositionIndex(), 0);
}

TEST (GuitarChordsPopUpComponentTest, AChordWithoutChartsShowsThePlainTriadOnItsRoot)
{
    ProcessorFixture host;
    const auto& data = host.processor->getTonviaData().chordsUIData;
    // Stacks on C until one has no chart of its own.
    for (const auto& keys : std::vector<std::vector<unsigned char>> { { 60, 61, 62 }, { 60, 62, 66, 70 }, { 60, 63, 66, 70, 73 }, { 60, 61, 66 } })
    {
        const auto clip = host.addChord (keys, 0.0, bar);
        const auto chord = clip->getNoteSequence()->getChord();
        // The null checks come first because the last operand dereferences root and type. A stack
        // that is not recognised, or that has charts of its own, cannot show the fallback.
        if (chord->getRoot() == nullptr || chord->getType() == nullptr || ! data.getPositions (chord->getRoot()->getUuid(), chord->getType()->uuid).empty())
        {
            // The next candidate also starts at 0 and the test expects a single chart, so the
            // rejected clip has to leave the track.
            host.processor->getArrangement()->getMasterTrack()->detachClip (clip->getUid(), ProcessorFixture::userEdit);
            continue;
        }

        auto popUp = showPopUp<GuitarChordsPopUpComponent> (*host.processor);
        ASSERT_EQ (popUp->getCharts().size(), 1u);
        // Cuts a slash bass off the root before the lookup, so "C/E" would give "C"; a name
        // without a slash passes whole.
        const auto triad = MusicTheory::ChordsData::get().getChordFromName (chord->getRoot()->getName().upToFirstOccurrenceOf ("/", false, false),
                                                                             chord->getType()->isMinor ? "min" : "maj");
        ASSERT_NE (triad, nullptr);
        EXPECT_EQ (popUp->getCharts().front()->getNumPositions(),
                   static_cast<int> (data.getPositions (triad->getRoot()->getUuid(), triad->getChordType()->uuid).size()));
        EXPECT_GT (popUp->getCharts().front()->getNumPositions(), 0);
        return;
    }
    // Reached when no candidate got as far as the return above, so the run reports a skip and not
    // a pass that checked nothing.
    GTEST_SKIP() << "every candidate has charts of its own";
}

TEST (GuitarChordsPopUpComponentTest, ASeventhShowsShapesOfItsOwn)
{
    ProcessorFixture host;
    // D F# A C#: 0, 4, 7 and 11 semitones above D, a major seventh.
    const auto clip = host.addChord ({ 62, 66, 69, 73 }, 0.0, bar);
    const auto chord = clip->getNoteSequence()->getChord();
    ASSERT_EQ (chord->getType()->name, "maj7");
    auto popUp = showPopUp<GuitarChordsPopUpComponent> (*host.processor);

    ASSERT_EQ (popUp->getCharts().size(), 1u);
    const auto own = host.processor->getTonviaData().chordsUIData.getPositions (chord->getRoot()->getUuid(), chord->getType()->uuid);
    EXPECT_FALSE (own.empty()) << "D maj7 falls back to the D major shapes";
    EXPECT_EQ (popUp->getCharts().front()->getNumPositions(), static_cast<int> (own.size()));
    Tonvia::Test::renderComponent (*popUp, "chord_charts_d_maj7");
}

TEST (GuitarSettingsPopUpComponentTest, CategoriesHoldTheDataTuningsAndAChoiceSetsTheFretboardTuning)
{
    ProcessorFixture host;
    auto popUp = showPopUp<GuitarSettingsPopUpComponent> (*host.processor);

    // Fixed counts, so adding or removing a tuning in the data means changing the number here too.
    const std::pair<const char*, size_t> sizes[] { { "Standard", 1 }, { "Custom", 10 }, { "Regular", 7 }, { "Bass", 5 }, { "Baritone", 9 }, { "Other", 2 } };
    for (const auto& [category, size] : sizes)
        EXPECT_EQ (popUp->getTunings (category).size(), size) << category;

    // Two baritone tunings share one name, so a tuning has to be identified by its uuid.
    const auto& baritone = popUp->getTunings ("Baritone");
    std::vector<juce::Uuid> celtic;
    for (const auto& tuning : baritone)
        if (tuning.name == "Celtic")
            celtic.push_back (tuning.uuid);
    ASSERT_EQ (celtic.size(), 2u);
    EXPECT_NE (celtic[0], celtic[1]);

    EXPECT_FALSE (popUp->getCategoryColumn().isVisible());
    auto& settings = popUp->getSettingsMenu();
    settings.mouseDown (Tonvia::Test::mouseEventAt (settings, { 100.0f, 22.0f }));
    EXPECT_TRUE (popUp->getCategoryColumn().isVisible());

    auto& categories = popUp->getCategoryMenu();
    // Rows are 44 high and 22 is the middle of the first, so this y is 154, the middle of row 3.
    categories.mouseDown (Tonvia::Test::mouseEventAt (categories, { 100.0f, 22.0f + 44.0f * 3.0f }));
    auto& tunings = popUp->getTuningMenu();
    // Of the counts above just Bass has five, so this also confirms which category the click
    // chose.
    ASSERT_EQ (tunings.getNumMenuEntries(), 5);
    tunings.mouseDown (Tonvia::Test::mouseEventAt (tunings, { 100.0f, 22.0f + 44.0f * 3.0f }));

    const auto& bass = popUp->getTunings ("Bass");
    EXPECT_EQ (bass[3].name, "Tenor 5 strings");
    // The click fell on row 3 of the tuning menu, so this holds as long as the menu keeps the
    // order of getTunings.
    EXPECT_EQ (host.processor->getFretboardModel().getFretboardTuningUuid(), bass[3].uuid);
    EXPECT_TRUE (popUp->isVisible()) << "a tuning choice leaves the pop-up open";

    // Reopening keeps the columns.
    popUp->setVisible (false);
    popUp->setVisible (true);
    EXPECT_TRUE (popUp->getCategoryColumn().isVisible());
    Tonvia::Test::renderComponent (*popUp, "guitar_settings_popup");
}
} // namespace
} // namespace Tonvia::UI::Layout
