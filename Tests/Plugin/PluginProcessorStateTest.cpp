/*
 * Checks that a processor's saved state survives a round trip and that a block which cannot be
 * applied leaves the processor as it was. A block is a fixed header followed by a value tree; the
 * helpers split and rebuild it, and most comparisons are made on whole blocks, byte for byte. A
 * restore has two stages: setStateInformation accepts the block and sets the host parameters, and
 * a posted message replaces the project later. Tests that look between the stages call
 * setStateInformation and drain the messages themselves, while the others use the fixture's
 * restore, after which the new project is in place.
 */
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Sequencer/SerializedData.h"
#include "Sequencer/Transforms/Expressions.h"
#include "Support/ChordMidiFile.h"
#include "Support/ProcessorFixture.h"
#include "Support/ScopedFailingPosts.h"
#include "Support/ValueTreeBytes.h"
#include "Utilities/ValueTreeReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string_view>

using Tonvia::Plugin::PluginAudioProcessor;
using Tonvia::Test::ProcessorFixture;

namespace
{
// The tree starts right after this many bytes, 16 for the header text that the first test
// compares. Reading and writing below must use the same offset.
constexpr int headerSize = PluginAudioProcessor::stateHeaderSize;

// Parses what follows the header. The block has to be at least headerSize bytes long, because the
// sizes are unsigned and a shorter one would wrap the subtraction to a huge length.
juce::ValueTree readTree (const juce::MemoryBlock& block)
{
    return Tonvia::Utilities::ValueTreeReader::read (static_cast<const char*> (block.getData()) + headerSize, block.getSize() - headerSize);
}

// The inverse of readTree: a test can change a tree and still hand over a block with a valid
// header, so that a refusal must come from the tree itself.
juce::MemoryBlock withTree (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream stream;
    stream.write (PluginAudioProcessor::stateHeader, headerSize);
    tree.writeToStream (stream);
    return stream.getMemoryBlock();
}

bool sameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    // The sizes are compared first because memcmp reads a.getSize() bytes from both blocks; a
    // shorter b would be read past its end.
    return a.getSize() == b.getSize() && std::memcmp (a.getData(), b.getData(), a.getSize()) == 0;
}

// The name has to be spelled as in the scales data, for example "A Minor scale", since the result
// of the lookup is dereferenced at once.
Tonvia::MusicTheory::ScaleId scaleNamed (const char* name)
{
    return Tonvia::MusicTheory::ScalesData::get().getScaleFromName (name)->getScaleId();
}

// The notes the Explore row plays, in time order.
std::vector<int> exploreNotes (PluginAudioProcessor& instance)
{
    juce::MidiMessageSequence played;
    // If the arrangement is gone the sequence stays empty and so does the result. Two empty lists
    // compare equal, so a caller has to check for notes before it compares.
    if (const auto explore = instance.getCreateArrangementManager()->getExploreArrangement().lock())
        explore->getMasterTrack()->exportMidiMessages (played);

    std::vector<int> notes;
    for (const auto* event : played)
        if (event->message.isNoteOn())
            notes.push_back (event->message.getNoteNumber());
    return notes;
}

// GoogleTest makes a new object of this class for each test, so each one starts from a processor
// of its own.
class PluginProcessorStateTest : public ::testing::Test, public ProcessorFixture
{
protected:
    // Clips, a loop and changed parameters: what a user's session holds.
    void makeSession()
    {
        // The two clips lie end to end, 0 to 3840 and 3840 to 7680 ticks. Later tests count these
        // two, or add a third chord at 7680.
        addChord ({ 60, 64, 67 }, 0.0, 3840.0);
        addChord ({ 57, 60, 64 }, 3840.0, 3840.0);
        processor->getTransport().setLoopPoint (4.0f, 12.0f);
        processor->getTransport().setIsLooping (true);
        // Both values differ from the defaults 1 and 0 that the reset test expects, so a restore
        // that skipped them would be noticed.
        processor->getParameterManager().setValueFloat ("global_voice_grouping_type", 3.0f, true);
        processor->getParameterManager().setValueFloat ("grid_size", -2.0f, true);
        processor->addDefaultGlobalTransforms(); // the voice grouping follows its type

        auto& arrangement = *processor->getArrangement();
        // The three escaped bytes are one character outside ASCII. They make the round trip cover
        // texts whose byte count differs from their character count.
        arrangement.createTrackAtEnd ({ false, juce::String::fromUTF8 ("Pad F\xe2\x99\xaf").toStdString(), "", false }, userEdit);

        // The Create page: its selections, a renamed Sketch row and an Explore row moved by hand.
        auto& create = processor->getCreateState();
        create.setSelectedScale (scaleNamed ("A Minor scale"));
        create.setSelectedDestinationScale (scaleNamed ("D Major scale"));
        create.setSketchLabel (2, juce::String::fromUTF8 ("Verse, F\xe2\x99\xaf"));
        create.setColorsOctave (3, 4);
        // The move makes the row differ from what its chord set alone would give. Without it, a
        // row refilled by a restore could not be told from one restored as saved.
        processor->getCreateArrangementManager()->transposeExploreArrangement (2);
        runBlock();
        // The first block's reactions write the parameters' values into the model.
        Tonvia::Test::ProcessorLocks::runPendingReactions (*processor);
    }

    // Every host parameter at its own value, from base on.
    void setHostValues (float base) const
    {
        // Values rise by 0.07 per index and wrap at 1: with base 0.8, index 2 gets 0.94 and index
        // 3 gets 0.01. Thirteen parameters span 0.84, so no two are sent the same value and a
        // mix-up of indexes can show.
        const auto& parameters = processor->getParameters();
        for (int index = 0; index < parameters.size(); ++index)
            parameters[index]->setValueNotifyingHost (std::fmod (base + 0.07f * static_cast<float> (index), 1.0f));
    }

    std::vector<float> hostValues() const
    {
        // These are the values as the parameters report them, in the host's order. Tests compare
        // such lists with each other instead of with the formula above, so a parameter may round
        // to its own steps.
        std::vector<float> values;
        for (const auto* parameter : processor->getParameters())
            values.push_back (parameter->getValue());
        return values;
    }
};

TEST_F (PluginProcessorStateTest, BlockIsTheHeaderAndAStateTreeWithTheSequencerTexts)
{
    const auto block = save (*processor);
    // Has to stop the test on failure, since the memcmp below reads headerSize bytes from the
    // block.
    ASSERT_GT (block.getSize(), static_cast<size_t> (headerSize));
    EXPECT_EQ (std::memcmp (block.getData(), "TNVA30000001.001", headerSize), 0);

    const auto tree = readTree (block);
    ASSERT_TRUE (tree.isValid());
    EXPECT_EQ (tree.getType().toString(), "tonvia3_state");

    const auto sequencer = tree.getChildWithName ("Sequencer");
    ASSERT_TRUE (sequencer.isValid());
    // Being a string is not enough: the parser's complete flag must also be set, so a text that
    // breaks off fails here. The parsed data itself is not needed.
    for (const auto* name : { "Project", "Playback", "Transport" })
    {
        ASSERT_TRUE (sequencer[name].isString()) << name;
        bool complete = false;
        (void) Tonvia::Sequencer::SerializedData::fromJSONString (sequencer[name].toString().toStdString(), complete);
        EXPECT_TRUE (complete) << name;
    }
}

TEST_F (PluginProcessorStateTest, ASessionRestoredIntoANewInstanceSavesTheSameBlock)
{
    makeSession();
    const auto saved = save (*processor);

    PluginAudioProcessor restored;
    prepare (restored);
    // Made after the preparation, so it counts the one restore below. A count of 0 would mean the
    // block was refused and the checks that follow looked at a fresh instance.
    Tonvia::Test::RestoreCounter counter (restored);
    restore (restored, saved);
    ASSERT_EQ (counter.restores, 1);

    EXPECT_EQ (restored.getArrangement()->getMasterTrack()->getClips().size(), 2u);
    EXPECT_EQ (restored.getTransport().getLoopPointsPPQ(), (Tonvia::Playback::Transport::LoopPoints { 4.0f, 12.0f }));
    EXPECT_TRUE (restored.getTransport().isLooping());
    EXPECT_EQ (restored.getParameterManager().getValue ("global_voice_grouping_type"), 3.0f);
    EXPECT_EQ (restored.getParameterManager().getValue ("grid_size"), -2.0f);
    EXPECT_NE (restored.getCreateArrangementManager(), nullptr);
    // A new instance already has three global transforms. A restore that added the saved ones
    // instead of replacing them would end with six.
    EXPECT_EQ (restored.getProject().getGlobalTransforms().size(), 3u);
    EXPECT_FALSE (restored.getUndoManager().canUndo());

    // Save, restore, save gives the same bytes, so a host does not see a change: in the restored
    // instance, after another save in it, and in a third one.
    const auto again = save (restored);
    EXPECT_TRUE (sameBytes (again, saved)) << again.getSize() << " bytes against " << saved.getSize();
    EXPECT_TRUE (sameBytes (save (restored), saved));
    // It takes the block saved by the restored instance, not the first one, so a drift that needs
    // two generations would show. It is also not prepared here, unlike the instance above.
    PluginAudioProcessor third;
    restore (third, again);
    EXPECT_TRUE (sameBytes (save (third), saved));
}

// Texts are copied past the framework's writer: the block must still be its writing of the tree.
TEST_F (PluginProcessorStateTest, TheBlockIsTheFrameworksWritingOfItsTree)
{
    makeSession();
    const auto block = save (*processor);
    // The tree is read back and written again by the framework. A wrong length or type byte that
    // the reader happened to tolerate would still make the two blocks differ.
    EXPECT_TRUE (sameBytes (block, withTree (readTree (block))));
}

TEST_F (PluginProcessorStateTest, TheCreatePageComesBackAndTwoSavesAreOneBlock)
{
    makeSession();
    const auto saved = save (*processor);
    // With no change between the two saves, this shows that saving does not alter what it saves.
    EXPECT_TRUE (sameBytes (save (*processor), saved));

    PluginAudioProcessor restored;
    restore (restored, saved);
    const auto& create = restored.getCreateState();
    // The scales are held by pointer, so both have to be present before their ids are read.
    ASSERT_NE (create.getScale(), nullptr);
    ASSERT_NE (create.getDestinationScale(), nullptr);
    EXPECT_EQ (create.getScale()->getScaleId(), scaleNamed ("A Minor scale"));
    EXPECT_EQ (create.getDestinationScale()->getScaleId(), scaleNamed ("D Major scale"));
    EXPECT_EQ (create.getSketchLabels()[2], juce::String::fromUTF8 ("Verse, F\xe2\x99\xaf"));
    EXPECT_EQ (create.getColorsOctave (3), 4);
    EXPECT_EQ (create.getExploreChordSetUuid(), processor->getCreateState().getExploreChordSetUuid());

    // The expected notes come from the live processor, whose row makeSession has moved. The check
    // for an empty list keeps the comparison from passing on two silent rows.
    const auto moved = exploreNotes (*processor);
    ASSERT_FALSE (moved.empty());
    EXPECT_EQ (exploreNotes (restored), moved) << "the restore keeps the row as saved, not refilled from its set";
    EXPECT_FALSE (restored.getUndoManager().canUndo());
    // Compares two saves of the restored instance with each other; the comparison with the block
    // it was given is made in an earlier test.
    EXPECT_TRUE (sameBytes (save (restored), save (restored)));
}

// The Browse rows and the Colors and Explore rows are saved with the project; rebuilt by a restore,
// their clips and transforms would take new uids and the next save would differ from the block.
TEST_F (PluginProcessorStateTest, ABlockWhoseBrowseRowsHoldChordsReadsBackToItself)
{
    // One way to fill the Browse rows. A null scale leaves the selected scale alone, and chordSet
    // false leaves the chord set alone.
    struct Row
    {
        const char* name;
        bool chordSet;
        const char* scale;
        float lock;
        float page;
    };
    // The rows run one after another on the same processor and none clears what an earlier one
    // chose, so the later ones save a mixture of selections.
    const Row rows[] {
        { "a chord set", true, nullptr, 0.0f, 0.0f },
        { "a coloured scale", false, "E Minor scale", 0.0f, 0.0f },
        { "a locked chord set in a scale", true, "D Major scale", 1.0f, 0.0f },
        { "a scale on the Create page", false, "A Major scale", 0.0f, 1.0f },
    };

    const auto& sets = processor->getTonviaData().chordSets.getCatalogue().factoryChordSetsByUuid;
    ASSERT_FALSE (sets.empty());
    PluginAudioProcessor restored;
    prepare (restored);

    for (const auto& row : rows)
    {
        auto& browse = processor->getBrowseState();
        // The lock and the page are set first, so that the selection below is made with both
        // already in force.
        processor->getParameterManager().setValueFloat ("chord_set_lock", row.lock, true);
        processor->getParameterManager().setValueFloat ("main_tabs", row.page, true);
        if (row.chordSet)
            browse.setChordSet (sets.begin()->first);
        if (row.scale != nullptr)
            browse.setSelectedScale (scaleNamed (row.scale));
        // Which of the two arrangements gets clips depends on the row, so their counts are added.
        // With no clips at all, equal blocks would say nothing about kept uids.
        ASSERT_GT (processor->getChordSetArrangement()->getMasterTrack()->getNumClips()
                       + processor->getScaleChordSetArrangement()->getMasterTrack()->getNumClips(),
                   0u)
            << row.name;
        const auto saved = save (*processor);

        // This instance serves all rows, so from the second row on the restore also has to clear
        // away the clips of the row before.
        restore (restored, saved);
        EXPECT_TRUE (sameBytes (save (restored), saved)) << row.name << ", in another instance";
        restore (*processor, saved);
        EXPECT_TRUE (sameBytes (save (*processor), saved)) << row.name << ", in the same instance";
    }
}

TEST_F (PluginProcessorStateTest, OfTwoArrangeArrangementsTheLastOneIsLinked)
{
    // The new arrangement has the same identifier as the one the processor made itself, so the
    // saved project holds two candidates for the link.
    const auto second = processor->getProject().createArrangement ({ "", "arrange", true, true }, userEdit).lock();
    second->createTrackAtEnd ({ true, "Main Track", "", false }, userEdit);
    const auto saved = save (*processor);

    PluginAudioProcessor restored;
    restore (restored, saved);
    ASSERT_NE (restored.getArrangement(), nullptr);
    // The uid is saved with the arrangement and tells the two apart where the identifier cannot.
    EXPECT_EQ (restored.getArrangement()->getUid(), second->getUid());
}

TEST_F (PluginProcessorStateTest, DamagedBlocksChangeNothing)
{
    makeSession();
    const auto good = save (*processor);
    const auto tree = readTree (good);

    // The content is copied whole under a different type name, so the type is the one thing wrong
    // with this block.
    auto otherType = juce::ValueTree ("other_state");
    otherType.copyPropertiesAndChildrenFrom (tree, nullptr);

    // A ValueTree is a handle to shared data, so a plain assignment would damage the tree that the
    // other rows are built from. For the same reason, setting the property through the sequencer
    // handle changes halfProject.
    auto halfProject = tree.createCopy();
    auto sequencer = halfProject.getChildWithName ("Sequencer");
    const auto projectText = sequencer["Project"].toString();
    // Half of the text is still a valid string property, so this fault can be found only by
    // reading the JSON to its end.
    sequencer.setProperty ("Project", projectText.substring (0, projectText.length() / 2), nullptr);

    // Copies the tree on each call so that the rows stay independent. The var keeps its own type,
    // which is how a number or binary data gets where a text is expected.
    const auto withProject = [&tree] (const juce::var& project)
    {
        auto changed = tree.createCopy();
        changed.getChildWithName ("Sequencer").setProperty ("Project", project, nullptr);
        return withTree (changed);
    };

    // A MemoryBlock copy owns its bytes, so good stays whole. The last header character goes from
    // '1' to '2' while the length and the tree stay right.
    auto lastHeaderByte = good;
    static_cast<char*> (lastHeaderByte.getData())[headerSize - 1] = '2';

    // The engine "Master" of the playback text named "Maste" and the byte 0x80, which is no UTF-8.
    auto malformedEngineName = good;
    const std::string_view goodBytes (static_cast<const char*> (good.getData()), good.getSize());
    // The inner search finds the property name together with its closing zero, hence the explicit
    // length of 9; the outer one takes the first "Master" after it. An occurrence earlier in the
    // block is skipped.
    const auto engineName = goodBytes.find ("Master", goodBytes.find (std::string_view ("Playback\0", 9)));
    ASSERT_NE (engineName, std::string_view::npos);
    // Index 5 is the last letter of "Master". Replacing one byte by one byte keeps the lengths
    // stored in the block right, so the encoding is the only damage.
    static_cast<char*> (malformedEngineName.getData())[engineName + 5] = '\x80';

    struct Row
    {
        const char* name;
        juce::MemoryBlock block;
    };
    // The cut tree keeps the header and half of the rest: a block of 1016 bytes would be cut to 16
    // + 500 = 516.
    const Row rows[] {
        { "15 bytes", juce::MemoryBlock (good.getData(), headerSize - 1) },
        { "last header byte", lastHeaderByte },
        { "exactly the header", juce::MemoryBlock (good.getData(), headerSize) },
        { "cut tree", juce::MemoryBlock (good.getData(), headerSize + (good.getSize() - headerSize) / 2) },
        { "another tree type", withTree (otherType) },
        { "half a project", withTree (halfProject) },
        { "a number for the project", withProject (42) },
        { "a binary block for the project", withProject (juce::MemoryBlock (projectText.toRawUTF8(), projectText.getNumBytesAsUTF8())) },
        { "a child named with a byte that is no UTF-8", Tonvia::Test::stateBlockWithAMalformedName() },
        { "an engine name with a byte that is no UTF-8", malformedEngineName },
    };

    // An undo step and a linked arrangement that a refused restore must keep.
    addChord ({ 62, 65, 69 }, 7680.0, 3840.0);
    // Taken after the third chord was added, which good and the blocks made from it lack. A block
    // that was applied even in part would therefore change the next save.
    const auto before = save (*processor);
    const auto arrangement = processor->getArrangement();
    Tonvia::Test::RestoreCounter counter (*processor);

    for (const auto& row : rows)
    {
        restore (*processor, row.block);
        EXPECT_EQ (counter.restores, 0) << row.name;
        EXPECT_TRUE (processor->getUndoManager().canUndo()) << row.name;
        // Compares the pointers, so an equal arrangement that had been rebuilt would fail too.
        EXPECT_EQ (processor->getArrangement(), arrangement) << row.name;
        EXPECT_TRUE (sameBytes (save (*processor), before)) << row.name;
    }
}

TEST_F (PluginProcessorStateTest, AnImportStillRunningWritesNothingIntoTheRestoredProject)
{
    const auto block = save (*processor);
    // The object deletes its file when it goes out of scope, so the file stays there for as long
    // as the test runs.
    const juce::TemporaryFile file (".mid");
    // The file is this large so that the import is still running when the restore arrives; the
    // isImporting check below fails if it was not.
    const auto data = Tonvia::Test::manyChordsFile (20000);
    ASSERT_TRUE (file.getFile().replaceWithData (data.getData(), data.getSize()));
    auto& analyser = processor->getMidiAnalyser();
    ASSERT_TRUE (analyser.processMidiFile (file.getFile()).wasOk());
    ASSERT_TRUE (analyser.isImporting());

    restore (*processor, block);

    EXPECT_FALSE (analyser.isImporting());
    // Fetched after the restore, because the arrangement that counts is the one in the restored
    // project.
    const auto analyse = processor->getAnalyseArrangement().lock();
    ASSERT_NE (analyse, nullptr);
    EXPECT_TRUE (analyse->getMasterTrack()->getClips().empty());
}

TEST_F (PluginProcessorStateTest, ASaveBeforeThePostedRestoreRanGivesTheAcceptedBlock)
{
    makeSession();
    const auto saved = save (*processor);

    PluginAudioProcessor restored;
    // Called directly, as the fixture's restore would run the posted part too. At this point the
    // block is accepted but the instance still holds its fresh project, and the save below must
    // not store that one.
    restored.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    EXPECT_TRUE (sameBytes (save (restored), saved)) << "the host stores the block it handed in";

    Tonvia::Test::drainPostedMessages();
    EXPECT_EQ (restored.getArrangement()->getMasterTrack()->getClips().size(), 2u);
}

// Hosts read their parameters back as soon as the call returns, and may set one before the
// posted restore has run: both must hold.
TEST_F (PluginProcessorStateTest, TheHostParametersHoldWhenTheRestoreReturnsAndAfterItRan)
{
    const auto& parameters = processor->getParameters();
    ASSERT_EQ (parameters.size(), 13);

    // The two bases give each list its own values: index 0 is sent 0.3 for the saved state and 0.8
    // afterwards.
    setHostValues (0.3f);
    const auto savedValues = hostValues();
    const auto saved = save (*processor);
    setHostValues (0.8f);
    // If the second set of values were equal to the first, the check after the restore would pass
    // without anything having been restored.
    ASSERT_NE (hostValues(), savedValues);

    processor->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    EXPECT_EQ (hostValues(), savedValues) << "before the posted restore";

    auto* zone = parameters.getLast();
    // The last of 13 parameters was saved from 0.3 + 0.84, which wraps to about 0.14. Moving it to
    // 0.5 makes it visible if the posted part writes the saved value a second time.
    zone->setValueNotifyingHost (0.5f);
    const auto setSince = zone->getValue();
    Tonvia::Test::drainPostedMessages();
    EXPECT_EQ (zone->getValue(), setSince) << "the posted restore keeps what the host set since";
}

// A host may hand over a state while its message loop is gone or quitting: the restore cannot be
// posted, so nothing of the block may stay, or the next save would store the block's parameters
// with the project it failed to replace.
TEST_F (PluginProcessorStateTest, ABlockWhoseRestoreCannotBePostedChangesNothing)
{
    using Cause = Tonvia::Test::ScopedFailingPosts::Cause;

    // This block is made before the session exists and with other host values, so applying any
    // part of it would change the parameters or the project.
    setHostValues (0.3f);
    const auto other = save (*processor);
    makeSession();
    setHostValues (0.8f);
    const auto values = hostValues();
    const auto before = save (*processor);

    for (const auto cause : { Cause::noMessageManager, Cause::quitting })
    {
        {
            // The failure lasts until the end of the inner scope. It has to end before the drain
            // below, which needs a working message loop to run anything that was queued after all.
            const Tonvia::Test::ScopedFailingPosts failing (cause);
            processor->setStateInformation (other.getData(), static_cast<int> (other.getSize()));
            // Checked while posting still fails, so the parameters have to be right as soon as the
            // call returns.
            EXPECT_EQ (hostValues(), values) << static_cast<int> (cause);
        }
        Tonvia::Test::drainPostedMessages();
        EXPECT_TRUE (sameBytes (save (*processor), before)) << static_cast<int> (cause);
    }
}

// The blocks hand their parameter reactions to a message-thread timer, which may come before a
// restore posted earlier: the reactions must still reach the restored project, and a save made
// before the timer came must carry them.
TEST_F (PluginProcessorStateTest, TheBlocksParameterReactionsReachTheRestoredProjectAndTheSave)
{
    // Gives -1 if the transform has no resolution yet and -2 if there is no such transform.
    // Neither can be mistaken for the 2 and 4 expected below.
    const auto resolutionOf = [] (PluginAudioProcessor& instance)
    {
        const auto motion = instance.getProject().getGlobalTransformWithType<Tonvia::Sequencer::Expression::ExpressionTransform>().lock();
        return motion != nullptr ? motion->properties.getOrDefault ("resolution", -1) : -2;
    };
    ASSERT_EQ (resolutionOf (*processor), -1) << "no block has run yet";
    const auto unapplied = save (*processor);

    PluginAudioProcessor restored;
    prepare (restored);
    runBlock (restored); // the first block raises every reaction
    // The block was saved while no resolution was set. The timer call that follows writes into the
    // project about to be replaced, so the value must be written again after the restore to be
    // found there.
    restored.setStateInformation (unapplied.getData(), static_cast<int> (unapplied.getSize()));
    Tonvia::Test::ProcessorLocks::runPendingReactions (restored); // the timer, before the restore
    Tonvia::Test::drainPostedMessages();
    Tonvia::Test::ProcessorLocks::runPendingReactions (restored);
    EXPECT_EQ (resolutionOf (restored), 2);

    // Only a block runs between this change and the save, with no timer call, so the save itself
    // has to take the waiting reaction into account.
    processor->getParameterManager().setValueFloat ("global_motion_expression_timing", 4.0f, true);
    runBlock();
    PluginAudioProcessor reloaded; // runs no block, so only the saved project can carry it
    restore (reloaded, save (*processor));
    EXPECT_EQ (resolutionOf (reloaded), 4);
}

// A restore replaces the engine manager; a reset that the restored play settings ask for in the
// next block must end the audition in the new manager, not in the freed one.
TEST_F (PluginProcessorStateTest, AnAuditionOfAFurtherTrackEndsCleanlyWhenARestoreChangesThePlaySettings)
{
    // Fetched once and used again after each restore, so the test relies on the live engine
    // outlasting the project that a restore replaces.
    auto& live = processor->getLivePlaybackEngine();

    for (const auto* parameterID : { "midiInput_latch", "midiInput_chordsOnly" })
    {
        // Fetched anew in each pass, because the restore at the end of the previous pass replaced
        // the project and its arrangement.
        auto& arrangement = *processor->getArrangement();
        const auto track = arrangement.getTrack (arrangement.createTrackAtEnd ({ false, "Pad", "", false }, userEdit));
        const auto clip = arrangement.createNoteSequenceClip ("chord", true, userEdit);
        arrangement.getClip (clip)->getNoteSequence()->setChord ({ 60, 64, 67 }, userEdit);
        track->attachClip (clip, 0.0, 3840.0, userEdit);
        // Saved before the parameter is switched on, so restoring this block changes the play
        // setting back while the clip is sounding.
        const auto saved = save (*processor);

        processor->getParameterManager().setValueFloat (parameterID, 1.0f, false);
        runBlock();
        live.addClipToQueue (arrangement.getUid(), clip, false);
        runBlock();
        runBlock();
        // The timer callback is called by hand to bring the playing clip up to date without
        // waiting for real time.
        live.timerCallback();
        // The audition must really be running on the further track; otherwise finding no clip at
        // the end would prove nothing.
        ASSERT_EQ (live.getCurrentlyPlayingClip().trackUid, track->getUid()) << parameterID;

        restore (*processor, saved);
        runBlock();
        live.timerCallback();
        // A clip uid of 0 means that nothing is playing.
        EXPECT_EQ (live.getCurrentlyPlayingClip().clipUid, 0u) << parameterID;
    }
}

TEST_F (PluginProcessorStateTest, AValidTreeWithoutAProjectKeepsTheProjectAndACreateManager)
{
    makeSession();
    auto tree = readTree (save (*processor));
    // The header, the type and the other two texts stay valid, so the block is accepted even
    // though it brings no project. The extra marker property must not lead to a refusal either.
    tree.getChildWithName ("Sequencer").removeProperty ("Project", nullptr);
    tree.setProperty ("marker", 1, nullptr);

    PluginAudioProcessor restored;
    // Holding the pointer keeps the old arrangement alive, so its address cannot be taken by a new
    // one and the comparison below is reliable.
    const auto arrangement = restored.getArrangement();
    restore (restored, withTree (tree));

    EXPECT_EQ (restored.getArrangement(), arrangement);
    EXPECT_NE (restored.getCreateArrangementManager(), nullptr);
    EXPECT_FALSE (restored.getPlaybackEngine().expired());
    EXPECT_TRUE (restored.getTransport().isLooping()) << "the other texts are still read";
}

TEST_F (PluginProcessorStateTest, UndoIsEmptyAfterARestoreAndItsPostedUpdate)
{
    makeSession();
    const auto saved = save (*processor);
    // Leaves an undo step and a third clip. The count of two at the end then shows that the block
    // replaced the project.
    addChord ({ 62, 65, 69 }, 7680.0, 3840.0);
    ASSERT_TRUE (processor->getUndoManager().canUndo());

    processor->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    Tonvia::Test::drainPostedMessages();
    EXPECT_FALSE (processor->getUndoManager().canUndo());
    // The second drain gives messages that were posted during the first a chance to run; none of
    // them may leave an undo step.
    Tonvia::Test::drainPostedMessages();
    EXPECT_FALSE (processor->getUndoManager().canUndo());
    EXPECT_EQ (processor->getArrangement()->getMasterTrack()->getClips().size(), 2u);
}

TEST_F (PluginProcessorStateTest, ResetToDefaultSettingsRestoresTheFreshState)
{
    makeSession();
    processor->resetToDefaultSettings();
    Tonvia::Test::drainPostedMessages();
    EXPECT_TRUE (processor->getArrangement()->getMasterTrack()->getClips().empty());
    EXPECT_EQ (processor->getParameterManager().getValue ("grid_size"), 0.0f);
    // This default is 1, so a reset that merely set the parameters to zero would fail here.
    EXPECT_EQ (processor->getParameterManager().getValue ("global_voice_grouping_type"), 1.0f);
    EXPECT_FALSE (processor->getTransport().isLooping());
}

// An LV2 host learns a property's value only from the patch:Set that the framework's wrapper sends
// when it hears of a change, so preparing the instance tells it of every host parameter once; the
// hosts of the other formats ask for values themselves and hear nothing.
TEST (PluginProcessorLv2Test, PreparingTellsAnLv2HostEveryHostParameterAndOtherHostsNothing)
{
    // Stands in for the host. The map keeps the last value for each index, so its size tells how
    // many parameters were announced, not how many calls came.
    struct HeardValues : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { heard[index] = value; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        std::map<int, float> heard;
    };

    for (const auto wrapper : { juce::AudioProcessor::wrapperType_LV2, juce::AudioProcessor::wrapperType_VST3 })
    {
        // The framework reads this type when the next processor is constructed. It is set just
        // before the instance and put back just after, so that later instances do not inherit it.
        juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
        PluginAudioProcessor instance;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        HeardValues host;
        // Added after construction, so only what prepareToPlay announces is heard. It is removed
        // again because host is destroyed before the instance, which would be left with a dangling
        // pointer.
        instance.addListener (&host);
        instance.prepareToPlay (ProcessorFixture::sampleRate, ProcessorFixture::blockSize);
        instance.removeListener (&host);

        if (wrapper != juce::AudioProcessor::wrapperType_LV2)
        {
            EXPECT_TRUE (host.heard.empty());
            continue;
        }

        const auto& parameters = instance.getParameters();
        // Comes before the loop because operator[] on the map adds a 0 for an index that is
        // missing, which would hide a parameter that was not announced.
        ASSERT_EQ (host.heard.size(), static_cast<size_t> (parameters.size()));
        for (const auto* parameter : parameters)
            EXPECT_EQ (host.heard[parameter->getParameterIndex()], parameter->getValue()) << parameter->getName (40);

        const auto* timing = instance.getParameterManager().getParam ("global_motion_arp_timing");
        ASSERT_NE (timing, nullptr);
        EXPECT_GT (host.heard[timing->getParameterIndex()], 0.0f) << "a value that is not 0 reaches the host";
    }
}
} // namespace
