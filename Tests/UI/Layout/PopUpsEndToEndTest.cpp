/*
 * Drives the real editor through one long session and checks the model after each user step. The
 * fixture builds a processor, puts it on the Arrange page and opens an editor over it. The single
 * test then adds an arpeggio track from a pop-up, steps, undoes and redoes it, gives its engine a
 * plug-in, listens to the output and exports a WAV file. Each stage works on what the one before
 * left behind, so the steps can't be reordered. Clicks often take effect through posted messages,
 * which is why the queue is drained before the next look at the components.
 */
#include "Playback/PlaybackEngine.h"
#include "Playback/PlaybackEngineManager.h"
#include "Plugin/PopUpManager.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/Track.h"
#include "Sequencer/Transforms/Arpeggio.h"
#include "Support/ComponentRender.h"
#include "Support/MouseEvents.h"
#include "Support/OpenEditor.h"
#include "Support/Lv2CacheFixture.h"
#include "Support/ProcessorFixture.h"
#include "UI/Components/PluginCombo.h"
#include "UI/Components/SidebarCombo.h"
#include "UI/Layout/ArrangeComponent.h"
#include "UI/Layout/ExportPopUpComponent.h"
#include "UI/Layout/MainEditorComponent.h"
#include "UI/Layout/MotionPopUpComponent.h"
#include "UI/Layout/PianoSettingsPopUpComponent.h"
#include "UI/Layout/PluginsPopUpComponent.h"
#include "pluginmanager/PluginInstance.h"
#include "pluginmanager/PluginManager.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Layout
{
namespace
{
using Plugin::PopUpManager;
using Tonvia::Test::clickListRow;

constexpr auto synthv1Uri = "http://synthv1.sourceforge.net/lv2";
constexpr auto samplerUri = "http://lv2plug.in/plugins/eg-sampler";

// The shown rows' texts of a list, as the user reads them.
template <typename ListType>
int rowWithText (ListType& list, const juce::String& text)
{
    // Either text may match and the first such row wins. Rows count from 0 within the shown
    // entries, so the result fits clickListRow as long as the list isn't refilled in between.
    const auto& rows = list.getShownEntries();
    for (size_t row = 0; row < rows.size(); ++row)
        if (rows[row].text == text || rows[row].secondaryText == text)
            return static_cast<int> (row);
    // Callers that go on to click assert against -1 or rely on clickListRow's result, while others
    // use -1 to prove that a row is absent.
    return -1;
}

// Every descendant of the component of type T, in tree order.
template <typename T>
std::vector<T*> findAll (juce::Component& root)
{
    std::vector<T*> found;
    for (auto* child : root.getChildren())
    {
        if (auto* match = dynamic_cast<T*> (child))
            found.push_back (match);
        // A match is stored before its own descendants are searched, so a parent comes ahead of
        // its children. The root itself is not tested.
        const auto below = findAll<T> (*child);
        found.insert (found.end(), below.begin(), below.end());
    }
    return found;
}

// Joins only the secondary texts, which is where the plug-in names being compared are expected. It
// serves as the failure message, so a failed lookup prints what the list held instead.
template <typename ListType>
juce::String shownTexts (ListType& list)
{
    juce::StringArray texts;
    for (const auto& row : list.getShownEntries())
        texts.add (row.secondaryText);
    return texts.joinIntoString ("; ");
}

// Holds the processor, the open editor and a record of plug-in window requests for one test. The
// processor outlives the editor because it is declared first.
class PopUpsEndToEndTest : public testing::Test
{
protected:
    // The LV2 cache is written once for the suite, before any fixture object and so before any
    // processor exists. The ASSERT stops the suite's set-up here when the scan fails.
    static void SetUpTestSuite() { ASSERT_TRUE (Tonvia::Test::writeLv2CacheWithScanner (juce::File ("/usr/lib/lv2"))); }

    PopUpsEndToEndTest()
    {
        // The Arrange page with its note editor below; the editor shows on the test display.
        pluginmanager::PluginInstance::setWindowFactory (
            [this] (juce::AudioProcessor*, const juce::String& title)
            {
                // Records the title and returns a null window, so a request for a plug-in's window
                // can be counted without one being opened.
                windowRequests.add (title);
                return std::unique_ptr<juce::DocumentWindow>();
            });
        // Shown only after the factory is in place, so a window request made from here on reaches
        // the recorder.
        editor.showAtDesignSize();
    }

    // The factory is static and its lambda holds this object's address, so it has to be cleared
    // before windowRequests goes away.
    ~PopUpsEndToEndTest() override { pluginmanager::PluginInstance::setWindowFactory ({}); }

    Plugin::PluginAudioProcessor& processor() { return *host.processor; }
    PopUpManager& manager() { return *processor().getPopUpManager(); }

    template <typename PopUp>
    PopUp& popUp (PopUpManager::Type type)
    {
        // The pop-up type doubles as the index into the component list. The template argument must
        // be the class stored at that index, since the cast result is dereferenced without a
        // check.
        return *dynamic_cast<PopUp*> (manager().getPopUpComponents()[type]);
    }

    // The cached description of the LV2 plug-in of the URI.
    juce::PluginDescription cached (const juce::String& uri)
    {
        for (const auto& description : processor().getPluginManager().getAvailablePlugins())
            if (description.fileOrIdentifier == uri)
                return description;
        // ADD_FAILURE marks the test as failed but doesn't leave the function, so an empty
        // description is returned and the test runs on.
        ADD_FAILURE() << uri << " is not in the cache";
        return {};
    }

    // How the Plug-ins pop-up shows it.
    juce::String shownName (const juce::String& uri) { return cached (uri).descriptiveName + " (LV2)"; }

    void snapshot (const juce::String& name) { Tonvia::Test::renderComponent (*editor.get(), name); }

    // Returns its argument so that it can be called inside the initialiser of the editor member.
    // The two parameters are therefore set before the editor is built and it opens on the right
    // page.
    static Tonvia::Test::ProcessorFixture& onArrangePage (Tonvia::Test::ProcessorFixture& fixture)
    {
        auto& parameters = fixture.processor->getParameterManager();
        parameters.setValue ("main_tabs", 2, true);
        parameters.setValue ("arrange_edit_mode", 0, true);
        return fixture;
    }

    // Members are built in the order of declaration, and the editor's initialiser uses host.
    // Moving host below editor would hand it a fixture that doesn't exist yet.
    Tonvia::Test::ProcessorFixture host;
    Tonvia::Test::OpenEditor editor { onArrangePage (host).processor.operator*() };
    juce::StringArray windowRequests;
};

TEST_F (PopUpsEndToEndTest, AMotionTrackGetsSynthv1AndExportsAudio)
{
    auto& arrangement = *processor().getArrangement();
    // Two chords back to back, the first over ticks 0 to 3840 and the second over 3840 to 7680,
    // give the arpeggio something to play.
    host.addChord ({ 60, 64, 67 }, 0.0, 3840.0);
    host.addChord ({ 65, 69, 72 }, 3840.0, 3840.0);

    // The Arrange page's add-track button opens the browser: Articulations, Arpeggio, then the third pattern.
    auto* page = editor->getMainComponent().getArrange();
    ASSERT_NE (page, nullptr);
    ASSERT_TRUE (Tonvia::Test::clickButton (*page->getAddTrackButton()));
    auto& motions = popUp<MotionPopUpComponent> (PopUpManager::motions);
    ASSERT_TRUE (motions.isVisible());
    ASSERT_TRUE (clickListRow (motions.getBaseMenuList().getListBox(), rowWithText (motions.getBaseMenuList(), "Articulations")));
    ASSERT_TRUE (clickListRow (motions.getLevelOneList().getListBox(), rowWithText (motions.getLevelOneList(), "Arpeggio")));
    snapshot ("end_to_end_motion_browser");
    const auto tracksBefore = arrangement.getTracks().size();
    // Rows count from 0, so row 2 is the third pattern, and the transform's "pattern" property is
    // expected to be 2 as well.
    ASSERT_TRUE (clickListRow (motions.getPreviewList().getListBox(), 2));
    EXPECT_FALSE (motions.isVisible());

    ASSERT_EQ (arrangement.getTracks().size(), tracksBefore + 1);
    const auto track = arrangement.getTracks().back();
    EXPECT_EQ (track->properties.getOrDefault ("name", std::string()), "Arpeggio");
    ASSERT_EQ (track->getClips().size(), 1u);
    const auto clip = track->getClips().front();
    // Looks the transform up again on each call. The sidebar step and the undo may put another
    // object in its place, so a pointer kept from before could show an old pattern.
    const auto arpeggio = [&]
    { return arrangement.getClip (clip)->getNoteSequence()->getTransformOfType (typeid (Sequencer::Arpeggio::Transform), true).lock(); };
    ASSERT_NE (arpeggio(), nullptr);
    EXPECT_EQ (arpeggio()->properties.getOrDefault ("pattern", -1), 2);

    // With the clip selected, the sidebar's next arrow applies the next pattern.
    Tonvia::Test::drainPostedMessages();
    // The selection is made on the page's own set of selected clips, and the drain after it lets
    // the sidebar react before it is searched.
    page->getSelectedClips().addItem (arrangement.getClip (clip), true);
    Tonvia::Test::drainPostedMessages();
    Components::IconButton* next = nullptr;
    // The last showing combo with a next arrow wins. The check on isShowing leaves out combos that
    // sit in the tree on hidden pages.
    for (auto* combo : findAll<Components::SidebarCombo> (*page))
        if (combo->getNextArrow() != nullptr && combo->isShowing())
            next = combo->getNextArrow();
    ASSERT_NE (next, nullptr) << "the sidebar shows the clip's pattern selector";
    snapshot ("end_to_end_arrange_sidebar");
    // The sidebar rebuilds itself, arrow included, in the arrow's own click: no helper may touch it after.
    next->triggerClick();
    Tonvia::Test::drainPostedMessages();
    EXPECT_EQ (arpeggio()->properties.getOrDefault ("pattern", -1), 3);

    // Ctrl-Z twice takes back the step and the new track.
    const juce::KeyPress undo ('z', juce::ModifierKeys::commandModifier, 0);
    // Undo works backwards: the first press returns the pattern from 3 to 2 with the track still
    // there, and the second removes the track.
    EXPECT_TRUE (editor->keyPressed (undo, nullptr));
    EXPECT_EQ (arpeggio()->properties.getOrDefault ("pattern", -1), 2);
    EXPECT_TRUE (editor->keyPressed (undo, nullptr));
    EXPECT_EQ (arrangement.getTracks().size(), tracksBefore);

    // Redo the track and give its engine synthv1 through the instrument slot's Plug-ins pop-up.
    processor().getUndoManager().redo();
    ASSERT_EQ (arrangement.getTracks().size(), tracksBefore + 1);
    Tonvia::Test::drainPostedMessages();
    // Keeping the locked pointer in a local holds the playback engine alive while the raw engine
    // pointer below is in use.
    const auto engines = processor().getPlaybackEngine().lock();
    auto* engine = engines->getEngineForTrack (arrangement.getTracks().back()->getUid());
    ASSERT_NE (engine, nullptr);

    // The mixer's instrument slot of the track opens the Plug-ins pop-up.
    processor().getParameterManager().setValue ("arrange_edit_mode", 1, true);
    Tonvia::Test::drainPostedMessages();
    Components::PluginCombo* instrumentSlot = nullptr;
    // Matching the engine's uid as well as the kind picks this track's strip, since other strips
    // can have instrument slots too.
    for (auto* combo : findAll<Components::PluginCombo> (*page))
        if (combo->isInstrumentCombo() && combo->getEngineUid() == engine->getUid())
            instrumentSlot = combo;
    ASSERT_NE (instrumentSlot, nullptr) << "the mixer has the track's strip";
    snapshot ("end_to_end_mixer");
    // Press and release happen at the same point, so the slot sees a plain click and no drag.
    const juce::Point<float> centre { 20.0f, 10.0f };
    instrumentSlot->mouseDown (Tonvia::Test::mouseEventAt (*instrumentSlot, centre, {}, centre));
    instrumentSlot->mouseUp (Tonvia::Test::mouseEventAt (*instrumentSlot, centre, {}, centre));
    auto& plugins = popUp<PluginsPopUpComponent> (PopUpManager::plugins);
    ASSERT_TRUE (plugins.isVisible());
    // A copy of the settings the slot passed. Its engine uid is needed again below for the effect
    // list, after this pop-up has closed.
    const auto slot = plugins.getSettings();
    ASSERT_TRUE (clickListRow (plugins.getBaseMenuList().getListBox(), rowWithText (plugins.getBaseMenuList(), "Instruments")));
    plugins.getFinalList().update();
    // The example sampler lists under the kind its cache entry gives (the framework's LV2 host
    // counts it as an effect: it is no instrument plug-in class).
    const auto samplerIsInstrument = cached (samplerUri).isInstrument;
    // Compares two booleans: the sampler must be listed among the instruments exactly when its
    // cache entry calls it one. The check holds whichever way the host classifies it.
    EXPECT_EQ (rowWithText (plugins.getFinalList(), shownName (samplerUri)) != -1, samplerIsInstrument) << shownTexts (plugins.getFinalList());
    snapshot ("end_to_end_plugins_instruments");
    const auto synth = rowWithText (plugins.getFinalList(), "synthv1 (LV2)");
    ASSERT_NE (synth, -1);
    ASSERT_TRUE (clickListRow (plugins.getFinalList().getListBox(), synth));
    EXPECT_FALSE (plugins.isVisible());

    // Turns the id stored in the engine back into a description, which shows that the id can be
    // resolved and that it belongs to the plug-in clicked.
    const auto description = processor().getPluginManager().findDescriptionFromUniqueString (engine->getInstrumentId());
    ASSERT_TRUE (description.has_value()) << engine->getInstrumentId();
    EXPECT_EQ (description->fileOrIdentifier, synthv1Uri);
    EXPECT_EQ (windowRequests.size(), 1) << windowRequests.joinIntoString ("; ");

    // The effect list has the example amplifier.
    Components::PopupSettings insert;
    insert.isInstrument = false;
    insert.engineUid = slot.engineUid;
    insert.insertIndex = 0;
    manager().openPopUp (PopUpManager::plugins, insert);
    plugins.selectBaseMenu (PluginsPopUpComponent::audioFX);
    EXPECT_NE (rowWithText (plugins.getFinalList(), shownName ("http://lv2plug.in/plugins/eg-amp")), -1) << shownTexts (plugins.getFinalList());
    // The mirror of the check on the instrument list: the sampler has to appear in exactly one of
    // the two lists.
    EXPECT_EQ (rowWithText (plugins.getFinalList(), shownName (samplerUri)) != -1, ! samplerIsInstrument) << shownTexts (plugins.getFinalList());
    EXPECT_EQ (rowWithText (plugins.getFinalList(), "synthv1 (LV2)"), -1) << "no instrument among the effects";
    snapshot ("end_to_end_plugins_effects");
    // Nothing is chosen from the effect list, so no row click hides the pop-up and the test does
    // it itself.
    plugins.setVisible (false);

    // The track plays its arpeggio through synthv1.
    host.playHead.position.setIsPlaying (true);
    // Keeps the highest level over 200 blocks. An arpeggio has gaps and a synth may start late, so
    // the level of a single block could be 0 although the track sounds.
    auto loudest = 0.0f;
    for (int block = 0; block < 200; ++block)
    {
        host.runBlock();
        loudest = std::max (loudest, engine->getLastOutputLevel (0));
    }
    host.playHead.position.setIsPlaying (false);
    EXPECT_GT (loudest, 0.0f) << "synthv1 sounds";

    // Sound settings of the master track, then Export Audio to a given path.
    Components::PopupSettings master;
    master.trackUid = arrangement.getMasterTrack()->getUid();
    manager().openPopUp (PopUpManager::pianoSettings, master);
    snapshot ("end_to_end_sound_settings");

    manager().openPopUp (PopUpManager::exportPopUp, std::nullopt);
    auto& exporter = popUp<ExportPopUpComponent> (PopUpManager::exportPopUp);
    const auto wav = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("journey.wav");
    ExportFileDialogs dialogs;
    // Stands in for the file dialog by handing the path to the callback at once, so no native
    // window waits for a user.
    dialogs.chooseFile = [&wav] (const juce::String&, const juce::String&, int, ExportFileDialogs::Chosen chosen) { chosen (wav); };
    juce::StringArray failures;
    dialogs.showFailure = [&failures] (const juce::String& message) { failures.add (message); };
    exporter.setDialogs (dialogs);
    snapshot ("end_to_end_export");
    ASSERT_TRUE (Tonvia::Test::clickButton (exporter.getAudioPage().getExportButton()));
    // The file can exist while it is still being written, so the wait also asks for the export
    // button to be back.
    EXPECT_TRUE (Tonvia::Test::pumpMessagesUntil (
        [&] { return wav.existsAsFile() && exporter.getAudioPage().getExportButton().isVisible(); }, 120000));
    Tonvia::Test::drainPostedMessages();
    EXPECT_TRUE (failures.isEmpty()) << failures.joinIntoString ("; ");

    juce::ChildProcess soxi;
    // The soxi tool must be installed. With -r it prints just the sample rate, followed by a line
    // break that trim removes before the comparison.
    ASSERT_TRUE (soxi.start (juce::StringArray { "soxi", "-r", wav.getFullPathName() }));
    EXPECT_EQ (soxi.readAllProcessOutput().trim(), "44100");
}
} // namespace
} // namespace Tonvia::UI::Layout
