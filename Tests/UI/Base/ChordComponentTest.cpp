/*
 * Exercises the chord tile against a real processor: its colour, name, context menu, edits,
 * saving, playhead sweep and hover marks. A typical test places a chord clip on a track, builds a
 * tile for it, fills the shared selection and then calls the tile's handlers directly. Dialogs are
 * replaced by a recorder, so a test reads what would have been asked and answers by calling the
 * stored callback. Results are read back from the tracks, the parameters, the JSON state or a
 * rendered image.
 */
#include "KeyState/KeyboardStateManager.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "State/CreateArrangementManager.h"
#include "Support/ComponentRender.h"
#include "Support/LaneFixture.h"
#include "Support/MouseEvents.h"
#include "Support/RecordingChordDialogs.h"
#include "UI/Base/ChordComponent.h"
#include "UI/Style/Colours.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Components
{
namespace
{
// The processor, host, selection and hover come from LaneFixture. The selection is shared by the
// tiles of a test, so what one tile's menu offers depends on clips picked for another.
class ChordComponentTest : public testing::Test, protected Test::LaneFixture
{
protected:
    // A chord judged in C major, as the Create and Browse rows hold them.
    ClipPtr placeChordInCMajor (Sequencer::Track& track, std::vector<unsigned char> keys, double start, double length = 3840.0)
    {
        // The clip is created in the track's arrangement first and then attached by its uid, so
        // one arrangement holds both. Times are in ticks of 960 to the quarter note, which makes
        // the default length of 3840 four quarter notes.
        auto& arrangement = track.getArrangement();
        const auto uid = arrangement.createNoteSequenceClip ("chord", true, userEdit);
        auto& sequence = *arrangement.getClip (uid)->getNoteSequence();
        sequence.setChord (keys, userEdit);
        sequence.setScale (MusicTheory::ScalesData::get().getScaleFromName ("C Major scale")->getScaleId(), false);
        track.attachClip (uid, start, length, userEdit);
        return arrangement.getClip (uid);
    }

    // The tile gets a fixed size of 80 by 50, on which the pixel positions in the rendering tests
    // depend.
    std::unique_ptr<ChordComponent> makeTile (const ClipPtr& clip, bool onMain)
    {
        auto tile = std::make_unique<ChordComponent> (processor(), clip, &selection, &hover, ! onMain);
        tile->setIsMaster (onMain);
        tile->setFloatBounds ({ 0.0f, 0.0f, 80.0f, 50.0f });
        auto dialogs = std::make_unique<Tonvia::Test::RecordingChordDialogs>();
        // The raw pointer has to be taken before the move, which empties the unique_ptr. It refers
        // to the dialogs of the tile made last, so a test with two tiles can't reach the first
        // one's record through it.
        recorded = dialogs.get();
        tile->setDialogs (std::move (dialogs));
        return tile;
    }

    // Lists the ids in menu order. Disabled items stay in the result and are also added to the
    // second list when one is given, so presence and availability can be checked apart.
    static std::vector<int> menuIds (const juce::PopupMenu& menu, std::vector<int>* disabled = nullptr)
    {
        std::vector<int> ids;

        for (juce::PopupMenu::MenuItemIterator item (menu); item.next();)
        {
            ids.push_back (item.getItem().itemID);

            if (disabled != nullptr && ! item.getItem().isEnabled)
                disabled->push_back (item.getItem().itemID);
        }

        return ids;
    }

    std::shared_ptr<Sequencer::Track> sketchRow (int index)
    {
        return processor().getCreateArrangementManager()->getSketchArrangement (index).lock()->getMasterTrack();
    }

    // Comparing the returned list checks the number of chords, their order and their lengths at
    // once.
    std::vector<double> lengthsOn (const Sequencer::Track& track)
    {
        std::vector<double> lengths;

        for (const auto uid : track.getClips())
            lengths.push_back (track.getClipLength (uid));

        return lengths;
    }

    // This initialiser calls processor(), which works because the base class LaneFixture is
    // constructed before the members.
    std::shared_ptr<Sequencer::Track> chordSetRow = processor().getChordSetArrangement()->getMasterTrack();
    Tonvia::Test::RecordingChordDialogs* recorded = nullptr;
};

// In C major: C maj has no note outside, D maj one (F#), Db maj two (Db, Ab).
TEST_F (ChordComponentTest, TilesAreColouredByTheirNotesOutsideTheScale)
{
    namespace Colours = Stylesheet::Colours;
    struct Case
    {
        // The keys are MIDI notes, the index is the number of them outside the scale, and the two
        // colours are those expected on the Main Track and in the chord set row.
        std::vector<unsigned char> keys;
        int index;
        juce::Colour main, chordSet;
    };

    const std::vector<Case> cases {
        { { 60, 64, 67 }, 0, Colours::ChordMainInScale, Colours::ChordSetInScale },
        { { 62, 66, 69 }, 1, Colours::ChordMainOutScale, Colours::ChordSetOutScale },
        { { 61, 65, 68 }, 2, Colours::ChordMainOutSet, Colours::ChordSetOutSet },
    };
    auto start = 0.0;

    for (const auto& testCase : cases)
    {
        for (const auto onMain : { true, false })
        {
            // Both placements of a case can share one start because they go to different tracks.
            // The start moves on by a full chord length per case, so chords on the same track
            // don't overlap.
            const auto clip = placeChordInCMajor (onMain ? *mainMaster() : *chordSetRow, testCase.keys, start);
            const auto tile = makeTile (clip, onMain);
            EXPECT_EQ (tile->getColourIndex(), testCase.index);
            const auto image = Tonvia::Test::renderComponent (*tile, "chord tile " + juce::String (testCase.index) + (onMain ? " main" : " chord set"));
            // The sample point lies near the right edge at about half height. The colours must be
            // equal exactly, so text or decoration drawn at that spot would break the test.
            EXPECT_EQ (image.getPixelAt (72, 26), onMain ? testCase.main : testCase.chordSet) << testCase.index << (onMain ? " main" : " set");
        }

        start += 3840.0;
    }
}

TEST_F (ChordComponentTest, NamesShowOneSpellingAndTheBassWhenAsked)
{
    auto& parameters = processor().getParameterManager();
    parameters.setValueFloat ("show_bass_inversion", 0.0f, false);
    // E, G and C: a C major chord in first inversion, whose bass differs from its root and so
    // gives the name something to append.
    const auto clip = placeChordInCMajor (*mainMaster(), { 64, 67, 72 }, 0);
    const auto tile = makeTile (clip, true);
    EXPECT_FALSE (tile->getShownName().contains ("/")) << tile->getShownName();

    // Of two spellings joined by a slash the first is kept together with the chord type that
    // follows. That slash separates note names, unlike the one before a bass note.
    tile->setChordName ("C#/Db maj7");
    EXPECT_EQ (tile->getShownName(), "C# maj7");
    tile->setChordName ("D min");
    EXPECT_EQ (tile->getShownName(), "D min");

    // The tile already exists, so the name has to follow the parameter without a rebuild. The bass
    // comes from the clip's lowest key, 64, even though the name was just set to D min.
    parameters.setValueFloat ("show_bass_inversion", 1.0f, false);
    EXPECT_TRUE (tile->getShownName().endsWith (" / E")) << tile->getShownName();
}

TEST_F (ChordComponentTest, TheMenuOffersWhatTheSelectionAllows)
{
    const auto first = placeChordInCMajor (*mainMaster(), { 60, 64, 67 }, 0);
    // The first chord ends at 3840 and this one starts at 7680, which leaves the gap that the last
    // menu check relies on.
    const auto second = placeChordInCMajor (*mainMaster(), { 62, 65, 69 }, 7680);
    const auto onSet = placeChordInCMajor (*chordSetRow, { 60, 64, 67 }, 0);
    const auto mainTile = makeTile (first, true);
    const auto setTile = makeTile (onSet, false);
    const std::vector<int> sketches { 5, 6, 7, 8, 9, 10, 11 };
    // Puts the seven sketch entries between the items expected before and after them, as they
    // appear in the same place in each menu checked here.
    const auto with = [&sketches] (std::vector<int> before, std::vector<int> after) {
        before.insert (before.end(), sketches.begin(), sketches.end());
        before.insert (before.end(), after.begin(), after.end());
        return before;
    };

    selection.addItem (first, true);
    EXPECT_EQ (menuIds (mainTile->buildPopUpMenu()), with ({ 1, 2, 3 }, { 14, 15 }));

    std::vector<int> disabled;
    // The selection still holds the chord from the Main Track. The tile in the chord set row
    // offers 4 in place of 3, leaves out 15 and keeps 2 visible but disabled.
    EXPECT_EQ (menuIds (setTile->buildPopUpMenu(), &disabled), with ({ 1, 2, 4 }, { 14 }));
    EXPECT_EQ (disabled, std::vector<int> { 2 }) << "Edit Chord only on the Main Track";

    selection.addItem (second, true);
    // With two chords selected, 2 and 14 disappear, and 13 comes in because of the gap.
    EXPECT_EQ (menuIds (mainTile->buildPopUpMenu()), with ({ 1, 3, 13 }, { 15 })) << "two chords with a gap";

    juce::StringArray texts;
    const auto menu = mainTile->buildPopUpMenu();
    for (juce::PopupMenu::MenuItemIterator item (menu); item.next();)
        texts.add (item.getItem().text);
    // Index 3 is the first sketch entry, since the menu now begins with the three items 1, 3 and
    // 13.
    EXPECT_EQ (texts[3], "Add To Sketch: " + mainTile->getSketchName (0));
}

TEST_F (ChordComponentTest, RemovingEmptySpacesClosesTheGapsInOneStep)
{
    // A row of its own: chords on the Main Track make the Create rows rewrite themselves.
    const auto row = addArrangement ("Row")->getMasterTrack();
    std::vector<ClipPtr> clips;

    // The first two chords touch; the third starts 3840 late, leaving 7680 to 11520 empty.
    for (const auto start : { 0.0, 3840.0, 11520.0 })
        clips.push_back (placeChordInCMajor (*row, { 60, 64, 67 }, start));

    for (const auto& clip : clips)
        selection.addItem (clip, true);

    const auto tile = makeTile (clips.front(), false);
    tile->setIsSketch (true);
    tile->onClipContentChanged (*clips.front()); // takes its motion's name, which no undo gives back
    ASSERT_TRUE (tile->selectedClipsHaveEmptySpace());
    // Taken after the name has settled, because the step check below compares against this state
    // and a change outside the undo history would spoil it.
    const auto before = json();
    tile->handleMenu (ChordComponent::removeEmptySpacesItem);

    // The third chord moves from 11520 back to the end of the second, 3840 + 3840.
    EXPECT_EQ (row->getClipStart (clips[2]->getUid()), 7680.0);
    EXPECT_FALSE (tile->selectedClipsHaveEmptySpace());
    expectOneStep ("ChordComponent::handleMenu", before, json(), &LaneFixture::json);
}

TEST_F (ChordComponentTest, AddToSketchFillsAnEmptyRowAndAsksBeforeReplacing)
{
    const auto chord = placeChordInCMajor (*chordSetRow, { 60, 64, 67 }, 0, 1920.0);
    const auto tile = makeTile (chord, false);
    selection.addItem (chord, true);
    auto& parameters = processor().getParameterManager();

    // The row is still empty, so the chord goes in without a question. The same command also sets
    // the two view parameters checked below.
    tile->handleMenu (ChordComponent::firstSketchItem);
    EXPECT_TRUE (recorded->questions.empty());
    EXPECT_EQ (lengthsOn (*sketchRow (0)), std::vector<double> { 1920.0 });
    EXPECT_EQ (parameters.getValue ("main_tabs"), 1.0f);
    EXPECT_EQ (parameters.getValue ("create_mode"), 4.0f);

    const auto filled = json();
    // The row now holds a chord, so the same command has to ask first. The recorder stores the
    // question and nothing changes until its answer is called: 0 declines, 1 accepts.
    tile->handleMenu (ChordComponent::firstSketchItem);
    ASSERT_EQ (recorded->questions.size(), 1u);
    EXPECT_EQ (recorded->questions[0].title, "Replace Chords?");
    EXPECT_EQ (recorded->questions[0].message, "This will replace your progression in Sketch: " + tile->getSketchName (0) + " ?");
    recorded->questions[0].answer (0);
    EXPECT_EQ (json(), filled) << "No changes nothing";

    const auto other = placeChordInCMajor (*chordSetRow, { 62, 65, 69 }, 1920.0, 3840.0);
    selection.addItem (other, true);
    tile->handleMenu (ChordComponent::firstSketchItem);
    // The declined question is still in the list, so the new one is the last.
    recorded->questions.back().answer (1);
    // Two lengths rather than three: the accepted answer replaces the earlier chord and doesn't
    // append to it.
    EXPECT_EQ (lengthsOn (*sketchRow (0)), (std::vector<double> { 1920.0, 3840.0 }));
    EXPECT_EQ (sketchRow (0)->getClipStart (sketchRow (0)->getClips().front()), 0.0);
}

// The row's own chords are the selection: they keep their lengths while they are replaced.
TEST_F (ChordComponentTest, AddToSketchOnItsOwnRowKeepsTheLengths)
{
    auto& row = *sketchRow (1);
    // Neither this length nor the next is the helper's default of 3840, and they differ from each
    // other, so a default length or a swapped order would show.
    const auto first = placeChordInCMajor (row, { 60, 64, 67 }, 0, 1920.0);
    const auto second = placeChordInCMajor (row, { 62, 65, 69 }, 1920.0, 5760.0);
    selection.addItem (first, true);
    selection.addItem (second, true);
    const auto tile = makeTile (first, false);
    tile->setIsSketch (true);

    // The entries follow the sketch index, so adding 1 aims at the row that already holds the
    // selected chords.
    tile->handleMenu (ChordComponent::firstSketchItem + 1);
    ASSERT_EQ (recorded->questions.size(), 1u);
    // Copied out of the record, so the callback runs from its own storage whatever happens to the
    // list of questions meanwhile.
    auto answer = recorded->questions[0].answer;
    answer (1);

    EXPECT_EQ (lengthsOn (row), (std::vector<double> { 1920.0, 5760.0 }));
    EXPECT_EQ (row.getClipStart (row.getClips().front()), 0.0);
}

TEST_F (ChordComponentTest, SavingOneSelectedChordSavesItsWholeTrack)
{
    std::vector<unsigned int> uids;

    for (const auto start : { 0.0, 3840.0, 7680.0 })
        uids.push_back (placeChordInCMajor (*mainMaster(), { 60, 64, 67 }, start)->getUid());

    // The middle chord is picked, so a save that began or ended at the selection would miss a
    // neighbour.
    const auto clip = main().getClip (uids[1]);
    const auto tile = makeTile (clip, true);
    selection.addItem (clip, true);
    EXPECT_EQ (tile->getClipUidsToSave(), uids);

    tile->handleMenu (ChordComponent::saveChordSetItem);
    ASSERT_EQ (recorded->saves.size(), 1u);
    EXPECT_EQ (recorded->saves[0].title, "Please select the location to save the chord set");
    EXPECT_EQ (recorded->saves[0].pattern, "*.xml");
    EXPECT_EQ (recorded->saves[0].folder, Plugin::PluginAudioProcessor::getDefaultUserChordSetsDirectory()) << "no preset is loaded";

    // Removes its file again when the test ends.
    const juce::TemporaryFile target (".xml");
    recorded->saves[0].choose (target.getFile());
    EXPECT_TRUE (target.getFile().existsAsFile());
    EXPECT_TRUE (recorded->failures.empty());
    // An empty file stands for a cancelled chooser. The count of exactly one failure further down
    // also shows that cancelling reported none.
    recorded->saves[0].choose ({});

    // A folder that is not there: the user hears why.
    const auto nowhere = target.getFile().getSiblingFile ("absent folder").getChildFile ("Mine.xml");
    recorded->saves[0].choose (nowhere);
    ASSERT_EQ (recorded->failures.size(), 1u);
    EXPECT_EQ (recorded->failures[0].title, "Save As User Chord Set");
    EXPECT_EQ (recorded->failures[0].message, "The folder \"" + nowhere.getParentDirectory().getFullPathName() + "\" does not exist.");
}

// The preset's name becomes a folder inside the user chord sets, whatever it is called.
TEST_F (ChordComponentTest, TheSaveFolderOfALoadedPresetStaysAmongTheUserChordSets)
{
    const auto tile = makeTile (placeChordInCMajor (*mainMaster(), { 60, 64, 67 }, 0), true);
    auto& presets = processor().getPresetManager();
    const auto userSets = Plugin::PluginAudioProcessor::getUserChordSetsDirectory();
    const auto root = Plugin::PluginAudioProcessor::getPresetRootDirectory();

    // Without its extension the second file name is "..", which as a folder name would lead out of
    // the user chord sets; the default folder is expected instead.
    for (const auto& [file, folder] : { std::pair { "Pads/Warm.t3p", userSets.getChildFile ("Warm") },
                                        std::pair { "Pads/...t3p", Plugin::PluginAudioProcessor::getDefaultUserChordSetsDirectory() } })
    {
        // Saving also makes the preset the current one, which the folder is then derived from.
        ASSERT_TRUE (presets.savePreset (root.getChildFile (file)));
        EXPECT_EQ (tile->getChordSetFolder(), folder) << file;
        EXPECT_TRUE (tile->getChordSetFolder().isAChildOf (userSets)) << file;
    }
}

TEST_F (ChordComponentTest, TheTransportSweepsTheChordUnderThePlayhead)
{
    const auto clip = placeChordInCMajor (*mainMaster(), { 60, 64, 67 }, 3840.0);
    const auto tile = makeTile (clip, true);
    host.playHead.position.setIsPlaying (true);
    // The host counts in quarter notes: 5760 / 960 = 6. The chord runs from 3840 to 7680, so the
    // playhead is at (5760 - 3840) / 3840 = 0.5 of it.
    host.playHead.position.setPpqPosition (5760.0 / 960.0);
    // The transport takes the host's position while a block is processed, so this must come before
    // the tile is asked.
    host.runBlock();
    ASSERT_TRUE (processor().getTransport().isRunning());

    // Called by hand, so the test needs no running message loop.
    tile->timerCallback();
    EXPECT_TRUE (tile->isUnderPlayhead());
    // The tolerance equals about 77 ticks, room for the position to differ slightly from the exact
    // middle.
    EXPECT_NEAR (tile->getProgress(), 0.5f, 0.02f);
    const auto image = Tonvia::Test::renderComponent (*tile, "chord tile sweep half");
    // The two points share a height and lie on either side of the middle at 40, so the sweep
    // should reach the first and not the second.
    EXPECT_NE (image.getPixelAt (20, 26), image.getPixelAt (70, 26)) << "the left half is lit";
}

TEST_F (ChordComponentTest, HoverMarksTheKeysAndATileGoneClearsThem)
{
    const auto clip = placeChordInCMajor (*mainMaster(), { 60, 64, 67 }, 0);
    auto tile = makeTile (clip, true);
    auto& keys = processor().getKeyboardState();
    // Reads the keyboard state afresh on each call, so the same check serves before and after the
    // mouse events.
    const auto hovered = [&keys] { return keys.getKeysForState (KeyStateBitSet::HoveredChordNote, true); };

    tile->mouseEnter (Tonvia::Test::mouseEventAt (*tile, { 10.0f, 10.0f }));
    EXPECT_EQ (hovered(), (std::vector<int> { 60, 64, 67 }));
    tile->mouseExit (Tonvia::Test::mouseEventAt (*tile, { 10.0f, 10.0f }));
    EXPECT_TRUE (hovered().empty());

    tile->mouseEnter (Tonvia::Test::mouseEventAt (*tile, { 10.0f, 10.0f }));
    // Destroys the tile while its keys are still marked. The clearing has to happen as part of
    // that destruction, or the keys would stay lit with no tile left to reset them.
    tile.reset();
    EXPECT_TRUE (hovered().empty()) << "a tile removed under the mouse never hears the exit";
}
} // namespace
} // namespace Tonvia::UI::Components
