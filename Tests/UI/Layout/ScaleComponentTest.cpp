/*
 * Checks the Browse page's scale panel from three sides: its analysis table, its searchable list
 * of all scales and the rows that play a preview. Most tests push results or a selection into the
 * Browse model and read the panel's rows back, and others work on a row or the panel directly. One
 * processor serves the whole suite, so the model's state carries over from test to test. The first
 * test depends on running before any analysis exists, and those that need results set their own.
 */
#include "UI/Layout/ScaleComponent.h"

#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Plugin/PluginProcessor.h"
#include "UI/Style/Colours.h"

#include "Support/ComponentRender.h"
#include "Support/MouseEvents.h"
#include "Support/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace
{
using Tonvia::Test::ProcessorFixture;
using Panel = Tonvia::UI::Layout::BrowseComponent::ScaleComponent;
using Tonvia::MusicTheory::AnalyseResult;
using Tonvia::MusicTheory::ScalesData;

std::shared_ptr<Tonvia::MusicTheory::Scale> scaleNamed (const juce::String& name)
{
    return ScalesData::get().getScaleFromName (name);
}

/** A row's entry for the scale, texts beyond the name left empty. */
Panel::ScaleListEntry entryOf (const std::shared_ptr<Tonvia::MusicTheory::Scale>& scale)
{
    // Gives just the scale and its name, which is enough for tests that use a row without a table
    // around it.
    return { scale, scale->getName(), {}, {}, {}, {} };
}

/** Results for the scales, in order, each matching `matched` of three notes. */
Tonvia::State::Browse::AnalysisPtr resultsFor (const std::vector<juce::String>& names, int matched = 2)
{
    // The notes only have to be counted, so one note of C major stands in for all of them. With
    // matched at 2 and three recorded notes, the table shows "2/3".
    const auto c = scaleNamed ("C Major scale");
    auto recorded = std::make_shared<const AnalyseResult::RecordedData> (std::vector<std::shared_ptr<Tonvia::MusicTheory::Note>> (3, c->getNotes()[0]),
                                                                          std::vector<std::shared_ptr<Tonvia::MusicTheory::Chord>> {});
    auto results = std::make_shared<std::vector<AnalyseResult>>();

    for (const auto& name : names)
        results->emplace_back (scaleNamed (name),
                               std::vector<std::shared_ptr<Tonvia::MusicTheory::Note>> (static_cast<size_t> (matched), c->getNotes()[0]), recorded);

    return results;
}

/** Counts the selection notices of the Browse model. */
struct SelectionCounter : Tonvia::State::Browse::Listener
{
    void selectedScaleChanged (Tonvia::State::Browse::ScalePtr) override { ++count; }
    int count = 0;
};

/** The (pitch, tick) of every note-on of a track. */
std::vector<std::pair<int, double>> notesOf (const Tonvia::Sequencer::Track& track)
{
    // Reads the track through its MIDI export, so the notes compared are those that would be
    // played. The sequence holds note-offs too, and these are skipped.
    juce::MidiMessageSequence sequence;
    track.exportMidiMessages (sequence);
    std::vector<std::pair<int, double>> notes;

    for (const auto* event : sequence)
        if (event->message.isNoteOn())
            notes.emplace_back (event->message.getNoteNumber(), event->message.getTimeStamp());

    return notes;
}

size_t countPreviewArrangements (Tonvia::Plugin::PluginAudioProcessor& processor)
{
    // Goes through the whole project and counts by identifier, so previews made by other rows or
    // panels are included. Tests therefore compare with a count taken beforehand.
    size_t count = 0;

    for (const auto& [uid, arrangement] : processor.getProject().getArrangements())
        count += arrangement->getIdentifier() == "scale_preview" ? 1u : 0u;

    return count;
}

// Shares one processor between the tests and gives each its own panel. Tests must not expect a
// fresh Browse model, because the last analysis and selection stay in it.
class ScaleTableTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { fixture = std::make_unique<ProcessorFixture>(); }
    // Destroys the processor when the suite ends and not during the program's static clean-up.
    static void TearDownTestSuite() { fixture.reset(); }

    static Tonvia::Plugin::PluginAudioProcessor& processor() { return *fixture->processor; }
    static Tonvia::State::Browse& browse() { return processor().getBrowseState(); }

    /** The panel at its size on the page. */
    std::unique_ptr<Panel> makePanel()
    {
        // The bounds are set by hand because the panel has no parent here to lay it out.
        auto panel = std::make_unique<Panel> (processor(), nullptr);
        panel->setBounds (0, 0, 1290, 291);
        return panel;
    }

    static inline std::unique_ptr<ProcessorFixture> fixture;
};

// Runs first: the suite's processor has made no analysis yet.
TEST_F (ScaleTableTest, BeforeAnyAnalysisEveryCatalogueScaleMatchesNothing)
{
    // Guards the assumption behind this test. GoogleTest runs a suite's tests in the order they
    // are written unless shuffled, so a test placed above that sets an analysis would fail here.
    ASSERT_EQ (browse().getAnalysis(), nullptr);
    const auto panel = makePanel();
    const auto& entries = panel->getAnalysisList().getEntries();

    ASSERT_EQ (entries.size(), ScalesData::get().getScales().size());

    for (const auto& entry : entries)
    {
        // With no recorded notes or chords, both the matches and the totals are 0.
        EXPECT_EQ (entry.noteMatch, "0/0") << entry.text;
        EXPECT_EQ (entry.chordMatch, "0/0") << entry.text;
    }

    EXPECT_EQ (entries.front().text, "C Major scale");
    EXPECT_EQ (entries.front().mode, "MAJOR  1ST");
    // The bytes c2 b7 are the UTF-8 form of the middle dot. The explicit CharPointer_UTF8 matters
    // because a juce::String made from a plain literal expects ASCII.
    EXPECT_EQ (entries.front().mood, juce::String (juce::CharPointer_UTF8 ("HAPPY  \xc2\xb7  LIGHT  \xc2\xb7  BRIGHT  \xc2\xb7  POSITIVE")));
    EXPECT_EQ (panel->getAllScalesManager().isTimerRunning(), true);
}

TEST_F (ScaleTableTest, ANewAnalysisKeepsTheSelectedScaleOnlyWhileItIsAmongTheResults)
{
    const auto panel = makePanel();
    auto& list = panel->getAnalysisList();
    browse().setNewAnalysis (resultsFor ({ "C Major scale", "A Minor scale", "D Dorian mode" }), false);
    ASSERT_EQ (list.getEntries().size(), 3u);
    EXPECT_EQ (list.getEntries()[1].noteMatch, "2/3");
    // Selecting in the list box stands for the user's click, and the model is then read to show
    // that the choice travelled from the row to it.
    list.getListBox().selectRow (1);
    ASSERT_EQ (browse().getScale()->getName(), "A Minor scale") << "a click selects the row's scale in the model";

    // The cases run in turn on one panel. "A Minor scale" is selected first, so it is found at row
    // 1 of the new order in the first case, and it is missing from the second, which gives -1.
    const std::pair<std::vector<juce::String>, int> cases[] { { { "D Dorian mode", "A Minor scale" }, 1 },
                                                              { { "C Major scale", "D Dorian mode" }, -1 } };

    for (const auto& [names, expected] : cases)
    {
        browse().setNewAnalysis (resultsFor (names), false);
        EXPECT_EQ (list.getListBox().getSelectedRow(), expected) << names.front();
        EXPECT_EQ (list.getEntries().size(), names.size());
    }
}

TEST_F (ScaleTableTest, AScaleSelectedElsewhereSelectsTheFirstRowOfThatNameWithoutASecondNotice)
{
    const auto panel = makePanel();
    // The same name sits at rows 1 and 2, so the check can tell that the first of them is taken.
    browse().setNewAnalysis (resultsFor ({ "C Major scale", "E Phrygian mode", "E Phrygian mode" }), false);
    SelectionCounter counter;
    browse().addListener (&counter);

    // The change starts in the model, and the panel follows by selecting a row. If that row
    // selection were sent back as a new choice, the counter would reach 2.
    browse().setSelectedScale (scaleNamed ("E Phrygian mode")->getScaleId());

    EXPECT_EQ (panel->getAnalysisList().getListBox().getSelectedRow(), 1);
    EXPECT_EQ (panel->getSelectedScaleName(), "E Phrygian mode");
    EXPECT_EQ (counter.count, 1);
    // The counter is a local object, so the model must drop its pointer before the test returns.
    browse().removeListener (&counter);
}

TEST_F (ScaleTableTest, ANullScaleClearsTheNameAndSelectsNothing)
{
    const auto panel = makePanel();
    browse().setNewAnalysis (resultsFor ({ "C Major scale", "G Mixolydian mode" }), false);
    auto& list = panel->getAnalysisList();

    // Calls the listener method directly, so the panel's reaction is tested apart from the model's
    // own selection.
    panel->selectedScaleChanged (scaleNamed ("G Mixolydian mode"));
    EXPECT_EQ (list.getListBox().getSelectedRow(), 1);

    // A null scale must clear both the row and the name, even though "G Mixolydian mode" is still
    // in the table.
    panel->selectedScaleChanged (nullptr);
    EXPECT_EQ (list.getListBox().getSelectedRow(), -1);
    EXPECT_TRUE (panel->getSelectedScaleName().isEmpty());
}

TEST_F (ScaleTableTest, TheSearchKeepsTheScalesWhoseNameHoldsItInAnyCaseAndSpelling)
{
    const auto panel = makePanel();
    auto& list = panel->getAllScalesList();
    // The filters publish their first list on a timer; the manager then refills.
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&list] { return ! list.getEntries().empty(); }));
    // Called by hand so that the refill happens now and the count below is taken from a full list.
    panel->getAllScalesManager().timerCallback();
    const auto all = list.getFilteredEntries().size();

    const auto search = [&list] (const char* text)
    {
        // Does what typing does: it sets the text and starts the timer, then pumps messages until
        // the list reports an update. The counter starts at 0 for each search, so an update from
        // an earlier one doesn't end the wait.
        auto updates = 0;
        list.onListUpdated = [&updates] { ++updates; };
        list.filterText = text;
        list.startTimer (100);
        EXPECT_TRUE (Tonvia::Test::pumpMessagesUntil ([&updates] { return updates > 0; })) << text;

        juce::StringArray names;
        for (const auto& entry : list.getFilteredEntries())
            names.add (entry.text);
        return names;
    };

    const auto dorian = search ("dor");
    ASSERT_FALSE (dorian.isEmpty());
    // Fewer rows than before shows that the filter removed something, and the loop below shows
    // that the rows left really match.
    EXPECT_LT (static_cast<size_t> (dorian.size()), all);

    for (const auto& name : dorian)
        EXPECT_TRUE (name.containsIgnoreCase ("dor")) << name;

    // The list box is as tall as all of its rows together, so its height has to follow the number
    // of filtered rows.
    EXPECT_EQ (list.getListBox().getHeight(), dorian.size() * Panel::rowHeight);

    // A sharp key is found as its flat one is; a chord's short name finds its minor scale.
    for (const auto* text : { "F# minor", "Gb minor", "f#m" })
        EXPECT_TRUE (search (text).contains ("F#/Gb Minor scale")) << text;

    // The whole result is compared here, so the short name must find this one scale and nothing
    // else.
    EXPECT_EQ (search ("C#m"), juce::StringArray { "C#/Db Minor scale" });
}

TEST_F (ScaleTableTest, APlayedScaleRisesFromTheOctaveOfMidiNote48OneQuarterNoteEach)
{
    Panel::ScaleListRow row (processor());
    row.setEntry (entryOf (scaleNamed ("A Minor scale")));
    EXPECT_TRUE (row.getTooltip().startsWith ("Scale Notes : A B C D E F G"));

    // Builds the preview without starting playback, which lets the test read the notes straight
    // from the track.
    row.createPreviewTrack();
    const auto arrangement = processor().getProject().getArrangement (row.getPreviewArrangementUid());
    ASSERT_NE (arrangement, nullptr);
    const auto track = arrangement->getTrack (row.getPreviewTrackUid());
    ASSERT_NE (track, nullptr);

    // The octave from note 48 puts A at 48 + 9 = 57 and B at 59. C then goes on up to 60 and
    // doesn't drop back to 48. Each note starts 960 ticks after the last, so the seventh begins at
    // 6 * 960 = 5760.
    const std::vector<std::pair<int, double>> expected { { 57, 0.0 },    { 59, 960.0 },  { 60, 1920.0 }, { 62, 2880.0 },
                                                         { 64, 3840.0 }, { 65, 4800.0 }, { 67, 5760.0 } };
    EXPECT_EQ (notesOf (*track), expected);
    EXPECT_EQ (row.getPlayToggle().getTrackUid(), track->getUid());
    // The preview belongs to the row and not to the user's work, so it must stay out of the saved
    // project.
    EXPECT_FALSE (arrangement->shouldSerialize());
}

TEST_F (ScaleTableTest, RowsTakeTheirPreviewArrangementsWithThem)
{
    // The processor is shared with the other tests, so the count is compared with this starting
    // value and not with 0.
    const auto before = countPreviewArrangements (processor());
    {
        std::vector<std::unique_ptr<Panel::ScaleListRow>> rows;
        const auto& scales = ScalesData::get().getScales();

        // Each row makes an arrangement of its own. The catalogue must hold at least 200 scales,
        // since scales is indexed up to 199.
        for (size_t i = 0; i < 200; ++i)
        {
            rows.push_back (std::make_unique<Panel::ScaleListRow> (processor()));
            rows.back()->setEntry (entryOf (scales[i]));
            rows.back()->createPreviewTrack();
        }

        EXPECT_EQ (countPreviewArrangements (processor()), before + 200);
    }
    // The rows were destroyed at the end of the block above, and each has to have removed its
    // arrangement from the project by then.
    EXPECT_EQ (countPreviewArrangements (processor()), before);
}

TEST_F (ScaleTableTest, ARefreshedPlayingRowKeepsPlayingAndANewScaleStopsIt)
{
    Panel::ScaleListRow row (processor());
    const auto entry = entryOf (scaleNamed ("C Major scale"));
    row.setEntry (entry);
    // triggerClick posts the click for later, so the toggle's state changes only once messages are
    // pumped.
    row.getPlayToggle().triggerClick();
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&row] { return row.getPlayToggle().getToggleState(); }));
    const auto track = row.getPreviewTrackUid();
    ASSERT_NE (track, 0u);

    // The same scale again is a mere refresh, as happens when a table refills, so the row must
    // keep its track and go on playing.
    row.setEntry (entry);
    EXPECT_EQ (row.getPreviewTrackUid(), track);
    EXPECT_TRUE (row.getPlayToggle().getToggleState());

    row.setEntry (entryOf (scaleNamed ("D Dorian mode")));
    // A uid of 0 means the row has no preview track. The old uid was kept in a local so that the
    // last check can show the track has left the arrangement, which itself remains.
    EXPECT_EQ (row.getPreviewTrackUid(), 0u);
    EXPECT_FALSE (row.getPlayToggle().getToggleState());
    EXPECT_EQ (processor().getProject().getArrangement (row.getPreviewArrangementUid())->getTrack (track), nullptr);
}

TEST_F (ScaleTableTest, TheGripsDoubleClickResetsTheLayout)
{
    const auto panel = makePanel();
    auto resets = 0;
    panel->onResetLayout = [&resets] { ++resets; };
    auto& grip = panel->getGrip();
    const auto inGrip = Tonvia::Test::mouseEventAt (grip, { 20.0f, 5.0f }, {}, { 20.0f, 5.0f }, 2);
    // The event is made on the grip but handed to the panel's own handler, which has to recognise
    // where it came from.
    panel->mouseDoubleClick (inGrip);
    EXPECT_EQ (resets, 1);

    // The same gesture made on the panel itself must leave the count at 1.
    panel->mouseDoubleClick (Tonvia::Test::mouseEventAt (*panel, { 200.0f, 200.0f }, {}, { 200.0f, 200.0f }, 2));
    EXPECT_EQ (resets, 1) << "only the grip resets";
}

TEST_F (ScaleTableTest, RendersAtDesignSize)
{
    const auto panel = makePanel();
    // The list of all scales is hidden so that the analysis table is what gets drawn and examined.
    panel->getAllScalesList().setVisible (false);
    browse().setNewAnalysis (resultsFor ({ "C Major scale", "A Minor scale", "D Dorian mode", "F Lydian mode" }, 3), false);
    browse().setSelectedScale (scaleNamed ("A Minor scale")->getScaleId());
    const auto image = Tonvia::Test::renderComponent (*panel, "BrowseScalePanel");
    // "A Minor scale" is the second result, so its row starts one rowHeight below listTop. The
    // check searches the row's full width of 1290 for the selection colour, within a tolerance of
    // 20.
    EXPECT_TRUE (Tonvia::Test::anyPixelNear (image, { 0, Panel::listTop + Panel::rowHeight, 1290, Panel::rowHeight },
                                             Tonvia::UI::Stylesheet::Colours::ScalesSelectedBackground, 20));
}
} // namespace
