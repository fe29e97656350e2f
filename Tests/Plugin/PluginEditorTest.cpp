/*
 * Opens real editors on one shared processor and checks what they store, show and paint. A scale
 * comes from the state tree, the preferences or the display area, becomes the editor's size and is
 * written back to the state tree, where the tests read it. Keys and pop-ups are driven by calls on
 * the editor or its manager and judged by the track's clips or the visible components. Since the
 * processor outlives the single test, each one starts without a stored scale and builds its own
 * editor.
 */
#include "Plugin/PluginEditor.h"
#include "Plugin/PopUpManager.h"
#include "UI/Layout/MainEditorComponent.h"
#include "UI/Style/Colours.h"
#include "UI/Style/TonviaLnf.h"
#include "Utilities/Constants.h"

#include "Support/ComponentRender.h"
#include "Support/OpenEditor.h"
#include "Support/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace
{
using Tonvia::Plugin::PluginEditor;
using Tonvia::Plugin::PopUpManager;
using Tonvia::Test::OpenEditor;

const juce::Identifier scaleId { Tonvia::Plugin::Constants::LOCAL_GUI_SCALE_ID };

// One processor for the suite: building one takes seconds.
class PluginEditorTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { fixture = std::make_unique<Tonvia::Test::ProcessorFixture>(); }
    static void TearDownTestSuite() { fixture.reset(); }

    // Opening an editor writes a scale into the shared state, so without this reset a test would
    // open at the size its predecessor left.
    void SetUp() override
    {
        stateTree().removeProperty (scaleId, nullptr);
        setPreferenceScale ({});
    }

    static Tonvia::Plugin::PluginAudioProcessor& processor() { return *fixture->processor; }
    // A juce::ValueTree is a handle to shared data, so the copy returned here still reads and
    // writes the processor's own state.
    static juce::ValueTree stateTree() { return processor().getParameterManager().getAPVTS()->state; }

    static void setPreferenceScale (const juce::var& scale)
    {
        auto& preferences = processor().getPreferences();
        const juce::ScopedWriteLock scope (preferences.lock);
        if (scale.isVoid())
            preferences.tree.removeProperty (scaleId, nullptr);
        else
            preferences.tree.setProperty (scaleId, scale, nullptr);
    }

    static double storedScale() { return static_cast<double> (stateTree()[scaleId]); }

    static inline std::unique_ptr<Tonvia::Test::ProcessorFixture> fixture;
};

// The rows pin the precedence: a finite scale in the state wins, then the preferences, then a fit
// to the display, and 1.0 when there is no display.
TEST_F (PluginEditorTest, OpensAtTheStoredScaleOrFitsTheDisplay)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto laptop = juce::Rectangle<int> (0, 0, 1440, 900);
    const auto large = juce::Rectangle<int> (0, 0, 3840, 2160);

    struct Case
    {
        const char* what;
        std::optional<juce::Rectangle<int>> userArea;
        juce::var stateScale, preferenceScale;
        int width, height;
    };
    // The size is 1292 x 855 times the scale. 80 % of the laptop is 1152 x 720; the height is the
    // tighter limit, 720 / 855 = 0.842, and 1292 times that is 1088. The clamps show as 0.25 (323
    // x 213, from 213.75) and 2.0 (2584 x 1710).
    const Case cases[] {
        { "a first editor fits 80 % of the display", laptop, {}, {}, 1088, 720 },
        { "no display", std::nullopt, {}, {}, 1292, 855 },
        { "the state's scale", large, 1.5, 0.5, 1938, 1282 },
        { "the preferences' scale", laptop, {}, 0.75, 969, 641 },
        { "NaN counts as no scale", laptop, nan, {}, 1088, 720 },
        { "infinity counts as no scale", laptop, std::numeric_limits<double>::infinity(), {}, 1088, 720 },
        { "0 is clamped", laptop, 0.0, {}, 323, 213 },
        { "a huge scale is clamped", large, 1.0e30, {}, 2584, 1710 },
    };

    for (const auto& entry : cases)
    {
        SCOPED_TRACE (entry.what);
        // SetUp runs once per test, not per row, and the previous row's editor has stored its
        // scale, so it is cleared again here.
        stateTree().removeProperty (scaleId, nullptr);
        if (! entry.stateScale.isVoid())
            stateTree().setProperty (scaleId, entry.stateScale, nullptr);
        setPreferenceScale (entry.preferenceScale);

        PluginEditor editor (processor(), entry.userArea);
        EXPECT_EQ (editor.getWidth(), entry.width);
        EXPECT_EQ (editor.getHeight(), entry.height);
        EXPECT_FLOAT_EQ (static_cast<float> (storedScale()), static_cast<float> (entry.width) / 1292.0f) << "opening stores the scale";
    }
}

TEST_F (PluginEditorTest, TheWidthSetsTheStoredScaleWithinItsLimits)
{
    PluginEditor editor (processor(), juce::Rectangle<int> (0, 0, 1920, 1200));
    auto& main = editor.getMainComponent();

    struct Case
    {
        int width;
        double scale;
    };
    // 969 / 1292 is exactly 0.75; 200 would give 0.155 and 4000 would give 3.1, so they show the
    // lower and the upper clamp.
    for (const auto& [width, scale] : { Case { 969, 0.75 }, Case { 200, 0.25 }, Case { 2584, 2.0 }, Case { 4000, 2.0 }, Case { 1292, 1.0 } })
    {
        SCOPED_TRACE (width);
        // The height is off the design ratio, 646 instead of 641 at width 969, so the scale
        // matches only if it is taken from the width. setSize bypasses the constrainer, which lets
        // 200 through.
        editor.setSize (width, width * 2 / 3);
        EXPECT_DOUBLE_EQ (storedScale(), scale);
        EXPECT_EQ (main.getBounds(), juce::Rectangle<int> (0, 0, 1292, 855)) << "the main component keeps the design size";
        EXPECT_TRUE (main.getTransform() == juce::AffineTransform::scale (static_cast<float> (scale)));
    }

    EXPECT_EQ (main.getComponentID(), "EditorComponent");
}

TEST_F (PluginEditorTest, TheConstrainerKeepsTheAspectRatioAndTheLimits)
{
    PluginEditor editor (processor(), juce::Rectangle<int> (0, 0, 1440, 900));
    auto& constrainer = *editor.getConstrainer();

    // The minimum height follows from the width: 600 / 1.5111 = 397. The maximum is the whole
    // display area, not the 80 % used for the first fit.
    EXPECT_EQ (constrainer.getMinimumWidth(), 600);
    EXPECT_EQ (constrainer.getMinimumHeight(), 397);
    EXPECT_EQ (constrainer.getMaximumWidth(), 1440);
    EXPECT_EQ (constrainer.getMaximumHeight(), 900);
    // This is 1292 / 855 as a float widened to double, so it departs from 1.5111111111 in the
    // eighth decimal, and the exact comparison depends on that rounding.
    EXPECT_EQ (constrainer.getFixedAspectRatio(), 1.5111111402511597);
    EXPECT_TRUE (editor.isResizable());
}

TEST_F (PluginEditorTest, CommandZUndoesAndCommandShiftZRedoes)
{
    PluginEditor editor (processor(), std::nullopt);
    auto& track = *processor().getArrangement()->getMasterTrack();
    const auto clipsBefore = track.getNumClips();
    {
        // The transaction closes at the end of this block, so the added clip is one finished undo
        // step before a key arrives.
        const Tonvia::Sequencer::UndoManager::ScopedTransaction transaction (processor().getUndoManager(), "PluginEditorTest::addChord");
        fixture->addChord ({ 60, 64, 67 }, 0.0, 3840.0);
    }

    const auto command = juce::ModifierKeys::commandModifier;
    const auto shift = juce::ModifierKeys::shiftModifier;
    struct Case
    {
        const char* what;
        juce::KeyPress key;
        bool consumed;
        size_t clips;
    };
    // The rows run in order on one undo history, each starting from the clip count the last one
    // left. The first three are refused and change nothing; the undo, redo and undo that follow
    // leave the shared processor with its original number of clips.
    const Case cases[] {
        { "Z alone", juce::KeyPress ('z', juce::ModifierKeys(), 'z'), false, clipsBefore + 1 },
        { "Command with another key", juce::KeyPress ('y', command, 'y'), false, clipsBefore + 1 },
        { "Shift-Z", juce::KeyPress ('Z', shift, 'Z'), false, clipsBefore + 1 },
        { "Command-Z undoes", juce::KeyPress ('z', command, 0), true, clipsBefore },
        { "Command-Shift-Z redoes", juce::KeyPress ('Z', command | shift, 0), true, clipsBefore + 1 },
        { "upper-case Command-Z undoes too", juce::KeyPress ('Z', command, 0), true, clipsBefore },
    };

    for (const auto& entry : cases)
    {
        SCOPED_TRACE (entry.what);
        EXPECT_EQ (editor.keyPressed (entry.key, &editor), entry.consumed);
        EXPECT_EQ (track.getNumClips(), entry.clips);
    }
}

TEST_F (PluginEditorTest, OpeningAPopUpShowsItAloneWithItsSettings)
{
    OpenEditor editor (processor());
    ASSERT_NE (editor.get(), nullptr);
    auto* manager = processor().getPopUpManager();
    ASSERT_EQ (manager, &editor->getPopUpManager());
    EXPECT_EQ (Tonvia::UI::Components::PopUpOpener::find (processor()), manager) << "the widgets' opener";

    const auto popUps = manager->getPopUpComponents();
    ASSERT_EQ (popUps.size(), 12);
    for (auto* popUp : popUps)
        EXPECT_EQ (popUp->getParentComponent(), &editor->getMainComponent());

    // Gives the index of the one visible pop-up, -1 for none and -2 for several. Once -2 is
    // reached it stays, since only -1 can be replaced by an index.
    const auto visible = [&popUps]
    {
        int shown = -1;
        for (int i = 0; i < popUps.size(); ++i)
            if (popUps[i]->isVisible())
                shown = shown == -1 ? i : -2;
        return shown;
    };

    const auto masterUid = processor().getArrangement()->getMasterTrack()->getUid();
    Tonvia::UI::Components::PopupSettings motionSettings;
    motionSettings.trackUid = 7;
    motionSettings.showChordFollowMotion = true;
    Tonvia::UI::Components::PopupSettings masterTrack;
    masterTrack.trackUid = masterUid;
    Tonvia::UI::Components::PopupSettings noTrack;
    noTrack.trackUid = 999999;

    struct Case
    {
        const char* what;
        int type;
        std::optional<Tonvia::UI::Components::PopupSettings> settings;
        int shown;
    };
    const Case cases[] {
        { "About", PopUpManager::about, std::nullopt, PopUpManager::about },
        { "Motion needs settings", PopUpManager::motions, std::nullopt, -1 },
        { "Motion", PopUpManager::motions, motionSettings, PopUpManager::motions },
        { "Plug-ins need settings", PopUpManager::plugins, std::nullopt, -1 },
        { "Plug-ins", PopUpManager::plugins, masterTrack, PopUpManager::plugins },
        { "sound settings without settings", PopUpManager::pianoSettings, std::nullopt, PopUpManager::pianoSettings },
        { "sound settings of a track without engine", PopUpManager::pianoSettings, noTrack, PopUpManager::pianoSettings },
        { "Colours need settings", PopUpManager::colours, std::nullopt, -1 },
        { "a type outside the table", 12, std::nullopt, -1 },
    };

    auto& piano = *dynamic_cast<Tonvia::UI::Layout::PianoSettingsPopUpComponent*> (popUps[PopUpManager::pianoSettings]);
    for (const auto& entry : cases)
    {
        SCOPED_TRACE (entry.what);
        // Asking for another pop-up first means that an expected -1 also shows that a refused
        // request leaves the earlier one hidden.
        manager->openPopUp (PopUpManager::settingsPopUp, std::nullopt);
        manager->openPopUp (static_cast<PopUpManager::Type> (entry.type), entry.settings);
        EXPECT_EQ (visible(), entry.shown);
        EXPECT_EQ (piano.getAttachedEngine(), nullptr);
    }

    // These pop-ups are hidden by now, yet they still hold the settings from their own rows.
    auto& motion = *dynamic_cast<Tonvia::UI::Layout::MotionPopUpComponent*> (popUps[PopUpManager::motions]);
    EXPECT_EQ (manager->getMotionPopUp(), &motion);
    EXPECT_TRUE (motion.isShowingChordFollowMotion());
    EXPECT_EQ (motion.getSettings().trackUid, 7u);
    auto& plugins = *dynamic_cast<Tonvia::UI::Components::PopUpComponent*> (popUps[PopUpManager::plugins]);
    EXPECT_EQ (plugins.getSettings().trackUid, masterUid);

    manager->openPopUp (PopUpManager::pianoSettings, masterTrack);
    const auto engineManager = processor().getPlaybackEngine().lock();
    ASSERT_NE (engineManager, nullptr);
    EXPECT_NE (piano.getAttachedEngine(), nullptr);
    EXPECT_EQ (piano.getAttachedEngine(), engineManager->getEngineForTrack (masterUid));

    // The manager and the pop-ups go with the editor, so pointers to them must not be followed
    // after this; the last two checks ask the processor afresh.
    editor.close();
    EXPECT_EQ (processor().getPopUpManager(), nullptr);
    EXPECT_EQ (Tonvia::UI::Components::PopUpOpener::find (processor()), nullptr);
}

TEST_F (PluginEditorTest, ClosingOneOfTwoEditorsKeepsTheEditorLook)
{
    auto first = std::make_unique<PluginEditor> (processor(), std::nullopt);
    PluginEditor second (processor(), std::nullopt);
    // The default look and feel is process-wide, so destroying one editor must not take it away
    // from the one still open.
    first.reset();

    EXPECT_NE (dynamic_cast<Tonvia::UI::Style::TonviaLnf*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    EXPECT_EQ (&second.getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());
}

TEST_F (PluginEditorTest, PaintsTheEditorAtItsDesignSize)
{
    PluginEditor editor (processor(), std::nullopt);
    // With neither a stored scale nor a display the scale is 1.0, so the pixel positions below are
    // design coordinates; (646, 427) is the centre.
    ASSERT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 1292, 855));

    const auto closed = Tonvia::Test::renderComponent (editor, "PluginEditor");
    EXPECT_EQ (closed.getPixelAt (400, 30), Tonvia::UI::Stylesheet::Colours::HeaderFill);
    // Beside the chord-set browser's categories, where the Browse page paints nothing.
    EXPECT_EQ (closed.getPixelAt (1000, 160), Tonvia::UI::Stylesheet::Colours::EditorFill);

    editor.getPopUpManager().openPopUp (PopUpManager::about, std::nullopt);
    const auto open = Tonvia::Test::renderComponent (editor, "PluginEditorWithAbout");
    EXPECT_NE (open.getPixelAt (646, 427), closed.getPixelAt (646, 427)) << "the window covers the middle";
}
} // namespace
