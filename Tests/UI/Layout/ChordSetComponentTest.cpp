/*
 * Checks the chord-set header and the current-scale header, each built directly on a processor
 * with no editor window. The tests change a parameter or a model value and read the header's
 * controls, or work a control and read the value back. The processor is shared by the suite, so a
 * change lasts beyond its test unless TearDown or the test itself puts it back.
 */
#include "UI/Layout/ChordSetComponent.h"
#include "UI/Layout/CurrentScaleComponent.h"

#include "Plugin/PluginProcessor.h"
#include "State/ColourSettings.h"

#include "Support/MouseEvents.h"
#include "Support/ProcessorFixture.h"
#include "Support/RecordingPopUpOpener.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using Tonvia::Test::ProcessorFixture;

/** Counts the notices of one parameter. */
struct NoticeCounter : ParameterManager::Listener
{
    // The count rises with each notice, even if the value is the same, so a second write of an
    // equal value that is announced shows up as well.
    void parameterChanged (const juce::String&, float) override { ++count; }
    int count = 0;
};

// One processor for the suite: building one takes seconds.
class HeadersTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { fixture = std::make_unique<ProcessorFixture>(); }
    static void TearDownTestSuite() { fixture.reset(); }

    // Resets the three parameters the tests change, because the processor outlives each test. The
    // colouring in the Browse model is not among them; the test that changes it restores it.
    void TearDown() override
    {
        parameters().setValueFloat ("section_A_track_type_chordset_or_analyse", 0.0f, true);
        parameters().setValueFloat ("chord_set_lock", 0.0f, true);
        parameters().setValueFloat ("chord_set_semis", 0.0f, true);
    }

    static Tonvia::Plugin::PluginAudioProcessor& processor() { return *fixture->processor; }
    static ParameterManager& parameters() { return processor().getParameterManager(); }

    static inline std::unique_ptr<ProcessorFixture> fixture;
};

TEST_F (HeadersTest, TheTransposeControlReportsWholeSemitonesAndZeroOnADoubleClick)
{
    // Set before the header exists, so the 3 it shows can only have been read from the parameter
    // when it was built.
    parameters().setValueFloat ("chord_set_semis", 3.0f, true);
    Tonvia::UI::Layout::ChordSetComponent header (processor());
    std::vector<int> reported;
    header.setSemisChangedFunction ([&reported] (int semitones) { reported.push_back (semitones); });
    ASSERT_TRUE (reported.empty()) << "the owner reads the current value itself";
    EXPECT_EQ (header.getTransposeControl().getValue(), 3.0);

    auto& transpose = header.getTransposeControl();
    // The synchronous notification delivers each report before the next value is set, which fixes
    // the order in the expected list.
    for (const auto value : { -7.0, 12.0 })
        transpose.setValue (value, juce::sendNotificationSync);
    // The handler is called directly; its 0 must reach both the callback and the parameter.
    transpose.onDoubleClick();

    EXPECT_EQ (reported, (std::vector { -7, 12, 0 }));
    EXPECT_EQ (parameters().getValue ("chord_set_semis"), 0.0f);
}

TEST_F (HeadersTest, ThePlayToggleFollowsTheChordSetOrTheAnalyseTrack)
{
    Tonvia::UI::Layout::ChordSetComponent header (processor());
    const auto chordSet = processor().getChordSetArrangement();
    const auto analyse = processor().getAnalyseArrangement().lock();
    ASSERT_NE (analyse, nullptr);
    auto& play = header.getPlayToggle();

    // The third case repeats the first, so the way back to the chord set is tested as well as the
    // way to the analyse track.
    const std::pair<float, std::shared_ptr<Tonvia::Sequencer::Arrangement>> cases[] { { 0.0f, chordSet }, { 1.0f, analyse }, { 0.0f, chordSet } };

    for (const auto& [section, arrangement] : cases)
    {
        parameters().setValueFloat ("section_A_track_type_chordset_or_analyse", section, true);
        EXPECT_EQ (play.getArrangementUid(), arrangement->getUid()) << "section " << section;
        EXPECT_EQ (play.getTrackUid(), arrangement->getMasterTrack()->getUid());
    }
}

TEST_F (HeadersTest, TheLockFollowsItsParameterWithoutWritingItBack)
{
    Tonvia::UI::Layout::ChordSetComponent header (processor());
    NoticeCounter notices;
    parameters().addParameterListener ("chord_set_lock", &notices);

    parameters().setValueFloat ("chord_set_lock", 1.0f, true);
    EXPECT_TRUE (header.getLockToggle().getToggleState());
    EXPECT_EQ (notices.count, 1) << "the header does not write the lock back";

    ASSERT_TRUE (Tonvia::Test::clickButton (header.getLockToggle()));
    EXPECT_EQ (parameters().getValue ("chord_set_lock"), 0.0f) << "a click writes it";
    // The counter is a local and the parameters belong to the shared processor, so it must be
    // unregistered before it goes out of scope.
    parameters().removeParameterListener ("chord_set_lock", &notices);
}

TEST_F (HeadersTest, TheColoursButtonIsDimmedForPlainTriadsOnly)
{
    using namespace Tonvia::State;
    Tonvia::UI::Layout::CurrentScaleComponent header (processor());
    auto& button = header.getColoursButton();

    struct Case
    {
        ColourSettings settings;
        bool lit;
    };
    // Only the triads are expected unlit. Voicing and Inversion stand with a default subcategory,
    // since the category alone is enough to light the button.
    const Case cases[] {
        { { ColourCategory::Extension, ExtensionSubcategory::Triads }, false },
        { { ColourCategory::Extension, ExtensionSubcategory::Sevenths }, true },
        { { ColourCategory::Voicing, VoicingSubcategory {} }, true },
        { { ColourCategory::Inversion, InversionSubcategory {} }, true },
    };

    for (const auto& entry : cases)
    {
        // Calls the header's notice method itself, so the Browse model keeps its colouring; the
        // model is used only for the second header below.
        header.mainScaleColourSettingsChanged (entry.settings);
        EXPECT_EQ (button.getToggleState(), entry.lit) << entry.settings.getName();
        // For 0.75 the stored step is 191 of 255, which reads back as about 0.749, within the
        // tolerance of 0.005.
        EXPECT_NEAR (button.getAlpha(), entry.lit ? 1.0f : 0.75f, 0.005f) << "alpha is kept in 8 bits";
    }

    processor().getBrowse().setMainScaleColourSettings ({ ColourCategory::Extension, ExtensionSubcategory::Ninths });
    Tonvia::UI::Layout::CurrentScaleComponent opened (processor());
    EXPECT_TRUE (opened.getColoursButton().getToggleState()) << "a new header shows the current colouring";
    // Back to triads, because the model is shared with the tests that follow.
    processor().getBrowse().setMainScaleColourSettings ({ ColourCategory::Extension, ExtensionSubcategory::Triads });
}

TEST_F (HeadersTest, TheColoursButtonOpensTheColoursPopUpForTheScaleChords)
{
    // Stands ready before the click and keeps each request to open a pop-up, so the test can read
    // its type and settings.
    Tonvia::Test::RecordingPopUpOpener opener (processor());
    Tonvia::UI::Layout::CurrentScaleComponent header (processor());

    ASSERT_TRUE (Tonvia::Test::clickButton (header.getColoursButton()));
    ASSERT_EQ (opener.openings.size(), 1u);
    EXPECT_EQ (opener.openings[0].type, Tonvia::UI::Components::PopUpOpener::colours);
    ASSERT_TRUE (opener.openings[0].settings.has_value());
    EXPECT_EQ (opener.openings[0].settings->arrangementUid, processor().getScaleChordSetArrangement()->getUid());
    EXPECT_TRUE (opener.openings[0].settings->fromScalePanel);
}

TEST_F (HeadersTest, ADoubleClickPutsTheScaleChordsInOctaveTwo)
{
    Tonvia::UI::Layout::CurrentScaleComponent header (processor());
    auto& octave = header.getOctaveControl();

    // Any octave other than 2 would do: it makes the return to 2 visible.
    octave.setValue (5.0, juce::sendNotificationSync);
    EXPECT_EQ (processor().getBrowse().getMainScaleOctave(), 5);

    octave.onDoubleClick();
    EXPECT_EQ (octave.getValue(), 2.0);
    EXPECT_EQ (processor().getBrowse().getMainScaleOctave(), 2);
}
} // namespace
