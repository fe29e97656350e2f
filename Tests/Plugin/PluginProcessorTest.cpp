/*
 * Checks how the processor connects its parameters, models and engines: what a new instance holds,
 * what the host is shown and which part follows which parameter. A typical test sets a parameter,
 * runs a block so that the change is noticed, and runs the pending reactions where the model is
 * changed on the message thread. Other tests call an update method or timer callback directly, or
 * pump messages until a timer has done its work. Tests that vary the plugin format or build
 * flavour make their own fixture, since both are fixed at construction.
 */
#include "Data/ChordSet.h"
#include "MusicTheory/Note.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Sequencer/Transforms/Humanize.h"
#include "Sequencer/Transforms/MotionTransform.h"
#include "Sequencer/Transforms/Voicing/VoicingTransform.h"
#include "Support/AllocationCounter.h"
#include "Support/OpenEditor.h"
#include "Support/ProcessorFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using Tonvia::Plugin::PluginAudioProcessor;
using Tonvia::Test::ProcessorFixture;

namespace
{
// Both shorthands go through the fixture's processor, so whatever a test changes through them is
// seen by runBlock as well.
class PluginProcessorTest : public ::testing::Test, public ProcessorFixture
{
protected:
    PluginAudioProcessor& p() { return *processor; }
    ParameterManager& parameters() { return processor->getParameterManager(); }
};

TEST_F (PluginProcessorTest, FreshInstanceHoldsTheFixedArrangementsAndTheSuggestionsAndNoUndoStep)
{
    // What one fixed arrangement must look like. The row shares ownership, so the arrangement
    // stays valid during the checks even where the getter hands out a weak pointer.
    struct Row
    {
        std::shared_ptr<Tonvia::Sequencer::Arrangement> arrangement;
        std::string identifier;
        bool serialised, appliesMotion;
        std::string trackName;
    };
    const Row rows[] {
        { p().getArrangement(), "arrange", true, true, "Main Track" },
        { p().getChordSetArrangement(), "chord_set", true, true, "Chord Set" },
        { p().getScaleChordSetArrangement(), "scale_chord_set", true, true, "Scale Track" },
        { p().getPreviewArrangement(), "preview", false, false, "Preview Track" },
        { p().getC05PreviewArrangement(), "c05preview", false, true, "CO5 Preview Track" },
        { p().getAnalyseArrangement().lock(), "analyse", true, false, "Analyse Track" },
        { p().getSuggestArrangement(), "suggest", false, true, "Chords" },
    };

    for (const auto& row : rows)
    {
        ASSERT_NE (row.arrangement, nullptr) << row.identifier;
        EXPECT_EQ (row.arrangement->getIdentifier(), row.identifier);
        EXPECT_EQ (row.arrangement->shouldSerialize(), row.serialised) << row.identifier;
        EXPECT_EQ (row.arrangement->shouldApplyGlobalMotionTransform(), row.appliesMotion) << row.identifier;
        // Must hold before the master track's name is read below, where a missing name falls back
        // to an empty text and fails the comparison.
        ASSERT_EQ (row.arrangement->getTracks().size(), 1u) << row.identifier;
        EXPECT_EQ (row.arrangement->getMasterTrack()->properties.getOrDefault ("name", std::string()), row.trackName);
    }

    // Besides the six fixed arrangements and "suggest" the project holds every Create row but
    // the main progression row, which is "arrange" itself.
    using Rows = Tonvia::State::CreateArrangementManager;
    // The literals add up to 15 and the four named constants supply the rest. A change to one of
    // those constants is followed by itself, while a further fixed row needs a new number here.
    constexpr auto createRows = 3 + 2 + 4 + Rows::numModalInterchangeRows + 5 + Rows::numNeoRiemannianRows + 1
                                + Tonvia::State::Create::numColorsRows + Tonvia::State::Create::numSketchRows;
    // The 7 are the arrangements listed in the table above.
    EXPECT_EQ (p().getProject().getArrangements().size(), 7u + createRows);
    EXPECT_FALSE (p().getUndoManager().canUndo());
    EXPECT_NE (p().getCreateArrangementManager(), nullptr);
    EXPECT_FALSE (p().getPlaybackEngine().expired());
    EXPECT_EQ (p().getMidiAnalyser().getTargetArrangement().lock(), p().getAnalyseArrangement().lock());
    // The two detectors start in opposite states: the one for the analyse track is on, the other
    // one is off.
    EXPECT_TRUE (p().getAnalyseAutoDetectMode().getAutoDetect());
    EXPECT_FALSE (p().getAutoDetectMode().getAutoDetect());
}

TEST_F (PluginProcessorTest, ShowsTheHostThirteenParametersWithItsBypass)
{
    const auto& hostParameters = p().getParameters();
    ASSERT_EQ (hostParameters.size(), 13);
    EXPECT_EQ (p().getBypassParameter(), parameters().getParam ("host_bypass"));
    // The comparison above would also hold if both pointers were null, so this check is what
    // proves that there is a bypass.
    EXPECT_NE (p().getBypassParameter(), nullptr);

    EXPECT_EQ (p().getName(), "Tonvia 3");
    EXPECT_TRUE (p().acceptsMidi());
    EXPECT_TRUE (p().producesMidi());
    // The index counts from 0 and the name from 1, so channel 1 is called "2".
    EXPECT_EQ (p().getOutputChannelName (1), "2");
    EXPECT_EQ (parameters().getParamData ("bpm").stringFromValue (120.0f, 10, parameters().getParamData ("bpm")), "120.00");
    // The grid size is shown as a note value: -3 gives "1/8", which is 2 to the power of -3. The
    // formatter takes the parameter's own data as its last argument.
    EXPECT_EQ (parameters().getParamData ("grid_size").stringFromValue (-3.0f, 10, parameters().getParamData ("grid_size")), "1/8");
    EXPECT_EQ (parameters().getParamData ("chord_set_semis").stringFromValue (3.0f, 10, parameters().getParamData ("chord_set_semis")), "+3");
}

TEST_F (PluginProcessorTest, StartsWithTheThreeGlobalTransformsTheDefaultMotionBypassed)
{
    using namespace Tonvia::Sequencer;
    auto& project = p().getProject();
    // A copy of the uid list, kept to show further down that adding the defaults again creates and
    // replaces nothing.
    const auto globals = project.getGlobalTransforms();
    ASSERT_EQ (globals.size(), 3u);

    const auto voicing = project.getGlobalTransformWithType<Voicing::Transform>().lock();
    const auto humanize = project.getGlobalTransformWithType<Humanize::Transform>().lock();
    ASSERT_NE (voicing, nullptr);
    ASSERT_NE (humanize, nullptr);
    // The fallback is the opposite of the expected value, so a property that was never written
    // fails instead of passing by accident. The checks after the second call do the same.
    EXPECT_TRUE (voicing->properties.getOrDefault ("bypass", false)) << "the voice grouping power starts off";
    EXPECT_TRUE (humanize->properties.getOrDefault ("bypass", false)) << "the humanize power starts off";

    std::shared_ptr<Transform> motion;
    // The cast accepts any class derived from MotionTransform, so the test does not depend on
    // which motion is the default one.
    for (const auto uid : globals)
        if (auto transform = project.getTransform (uid).lock(); std::dynamic_pointer_cast<MotionTransform> (transform) != nullptr)
            motion = transform;
    ASSERT_NE (motion, nullptr);
    EXPECT_TRUE (motion->properties.getOrDefault ("bypass", false));

    // Twice: nothing new, the values follow the parameters again, the motion is left alone.
    parameters().setValueFloat ("global_voice_grouping_power", 1.0f, false);
    // The type goes straight into the mode, so 2 becomes mode 2. The power is turned round: power
    // 1 means bypass false.
    parameters().setValueFloat ("global_voice_grouping_type", 2.0f, false);
    // Switches the motion's power on as a counter-check: the calls below must leave its bypass as
    // it is, unlike that of the voice grouping.
    parameters().setValueFloat ("global_motion_power", 1.0f, false);
    p().addDefaultGlobalTransforms();
    p().addDefaultGlobalTransforms();
    EXPECT_EQ (project.getGlobalTransforms(), globals);
    EXPECT_FALSE (voicing->properties.getOrDefault ("bypass", true));
    EXPECT_EQ (voicing->properties.getOrDefault ("mode", 0), 2);
    EXPECT_TRUE (motion->properties.getOrDefault ("bypass", false));
}

TEST_F (PluginProcessorTest, ChordMuteNeedsThePowerAChordLockTypeAndTheMute)
{
    struct Row
    {
        float power, type, mute;
        bool muted;
    };
    // The first three rows differ in the lock type alone. Each of the last three breaks one
    // condition: a type that is no chord lock, the power off, the mute off.
    const Row rows[] {
        { 1, 4, 1, true },  // "Chord Extensions"
        { 1, 3, 1, true },  // "Chord Notes"
        { 1, 5, 1, true },  // "Chord Scales"
        { 1, 1, 1, false }, // "Scale Notes Only"
        { 0, 4, 1, false },
        { 1, 4, 0, false },
    };

    for (const auto& row : rows)
    {
        parameters().setValueFloat ("global_keys_lock_power", row.power, false);
        parameters().setValueFloat ("global_keys_lock_type", row.type, false);
        parameters().setValueFloat ("keys_lock_chord_mute", row.mute, false);
        // Called directly, so the result can be checked without a block. The rows share one
        // instance, so the mute must also be taken back after a row that set it.
        p().updateChordMute();
        EXPECT_EQ (p().getLivePlaybackEngine().isChordMuted(), row.muted) << row.power << " " << row.type << " " << row.mute;
    }
}

TEST_F (PluginProcessorTest, ChordDurationAndCircleOfFifthsMode)
{
    // The choice is an index, not a length: 0 stands for half a quarter note, 8 for eight quarter
    // notes and 9 for sixteen.
    for (const auto& [choice, ppq] : { std::pair { 0, 0.5 }, { 1, 1.0 }, { 8, 8.0 }, { 9, 16.0 } })
    {
        parameters().setValueFloat ("globalPlayback_chordDuration", static_cast<float> (choice), false);
        EXPECT_EQ (p().getChordDurationInPpq(), ppq) << choice;
    }

    // The mode needs tab 1 and create mode 0 together. The other rows change one of the two and
    // must switch it off again.
    for (const auto& [tab, mode, fifths] : { std::tuple { 1, 0, true }, { 1, 1, false }, { 0, 0, false }, { 2, 0, false } })
    {
        parameters().setValueFloat ("main_tabs", static_cast<float> (tab), false);
        parameters().setValueFloat ("create_mode", static_cast<float> (mode), false);
        EXPECT_EQ (p().isInCircleOfFifthMode(), fifths) << tab << " " << mode;
        // The query above reads the parameters at once, but the keys lock learns of the change
        // from a block.
        runBlock();
        EXPECT_EQ (p().getKeysLock().isBypassedFromGui(), fifths) << "the keys lock follows the page";
    }
}

// Both Browse preview rows, the coloured scale-chords row too, follow a chord-duration change
// handed over from the audio thread.
TEST_F (PluginProcessorTest, ThePreviewRowsFollowTheChordDuration)
{
    auto& browse = p().getBrowse();
    browse.setSelectedScale (Tonvia::MusicTheory::ScalesData::get().getScaleFromName ("D Major scale")->getScaleId());
    // Takes the first factory set with at least four chords, so that there are several gaps
    // between clips to measure.
    for (const auto& [uuid, set] : p().getTonviaData().chordSets.getCatalogue().factoryChordSetsByUuid)
        if (set->getChords (3).size() >= 4)
        {
            browse.setChordSet (uuid);
            break;
        }

    // Lists the start of each clip in the order the track gives them, in ticks.
    const auto starts = [] (const std::shared_ptr<Tonvia::Sequencer::Arrangement>& row)
    {
        std::vector<double> found;
        const auto track = row->getMasterTrack();
        for (const auto uid : track->getClips())
            found.push_back (track->getClipStart (uid));
        return found;
    };
    const std::shared_ptr<Tonvia::Sequencer::Arrangement> rows[] { p().getChordSetArrangement(), p().getScaleChordSetArrangement() };

    for (const auto& row : rows)
        ASSERT_GE (starts (row).size(), 4u);

    // The parameter's reaction passes the duration of the new choice.
    for (const auto& [choice, spacing] : { std::pair { 0, 480.0 }, std::pair { 9, 15360.0 } })
    {
        // There are 960 ticks to a quarter note: choice 0 is 0.5 quarter notes, or 480 ticks, and
        // choice 9 is 16 quarter notes, or 15360.
        parameters().setValueFloat ("globalPlayback_chordDuration", static_cast<float> (choice), false);
        {
            // The audio thread makes this call, so it must not allocate. The counter's scope ends
            // before the messages are pumped, since laying out the clips may allocate.
            const Tonvia::Test::ScopedAllocationCounter counter;
            p().setPreviewChordDuration (p().getChordDurationInPpq());
            EXPECT_EQ (counter.getCounts().total(), 0u);
        }

        for (const auto& row : rows)
        {
            // Waits for the second clip, as the first starts at 0 with either spacing. The spacing
            // is captured by name because a structured binding cannot portably be captured by a
            // default capture.
            ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&, spacing = spacing] { return starts (row)[1] == spacing; })) << row->getIdentifier();
            const auto laid = starts (row);
            // Whole multiples of a whole number of ticks are exact in a double, so plain equality
            // is enough.
            for (size_t index = 0; index < laid.size(); ++index)
                EXPECT_EQ (laid[index], static_cast<double> (index) * spacing);
        }
    }
}

TEST_F (PluginProcessorTest, FirstBlockRunsEveryCallbackOnce)
{
    // Values that the callbacks put right: section A shows the chord-set track, nothing records.
    parameters().setValueFloat ("section_A_track_type_chordset_or_analyse", 1.0f, false);
    // Both recordings are switched on behind the back of the recording parameter, which this test
    // leaves untouched. The first block must react to it although it has not changed.
    p().getAudioAnalyser().setRecordingState (true);
    p().getMidiAnalyser().setRecordingState (true);

    runBlock();
    Tonvia::Test::ProcessorLocks::runPendingReactions (p()); // the MIDI capture switches on the message thread
    EXPECT_EQ (parameters().getValue ("section_A_track_type_chordset_or_analyse"), 0.0f);
    EXPECT_FALSE (p().getMidiAnalyser().isRecordingOn());
    // The audio thread takes the analyser's stop with the block after the timer handed it on.
    EXPECT_TRUE (Tonvia::Test::pumpMessagesUntil (
        [this]
        {
            // Runs a block on each try, because the audio analyser's flag changes in a block and
            // pumping messages alone would wait in vain.
            runBlock();
            return ! p().getAudioAnalyser().isRecordingOn();
        }));
}

// The instance's filters announce their list from their own timer, a key click narrows it, and the
// filters come back with the session.
TEST_F (PluginProcessorTest, TheScaleFiltersRunOnTheirTimerAndComeBackWithTheState)
{
    using Filters = Tonvia::State::AllScalesFilters;
    auto& filters = p().getScaleFiltersState();
    // The list is empty until the timer has fired once, so the full count below has to wait for
    // it.
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return ! filters.getFilteredScales().empty(); }));
    const auto all = filters.getFilteredScales().size();

    // Keys are pitch classes counted from C, so 4 is E and 7 is G. The order of the clicks
    // matters, as the first selected key becomes the root.
    filters.setParameter (Filters::IsKeySelected, 4, 1.0f);
    filters.setParameter (Filters::IsKeySelected, 7, 1.0f);
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return filters.getFilteredScales().size() < all; }));
    // The remainder by 12 drops the octave: any E gives 4, for example 64 = 5 * 12 + 4.
    for (const auto& scale : filters.getFilteredScales())
        EXPECT_EQ (scale->getNote()->getPitch() % 12, 4) << "E, the first key, is the root";

    PluginAudioProcessor restored;
    restore (restored, save (p()));
    auto& back = restored.getScaleFiltersState();
    EXPECT_EQ (back.getSelectedKeys(), (std::set<int> { 4, 7 }));
    // The test does not set the root key itself; it followed from the first click and has to come
    // back with the session.
    EXPECT_EQ (back.getParameterValue (Filters::RootKey), 4.0f);
    // The restored instance fills its list from its own timer, so the comparison has to wait as
    // well.
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return back.getFilteredScales() == filters.getFilteredScales(); }));
}

TEST_F (PluginProcessorTest, SectionAShowsTheAnalyseTrackOnlyWhileDetecting)
{
    // The analyse track needs the component open and mode 1 or 2. Closing it or choosing mode 0
    // brings back the chord-set track.
    for (const auto& [open, mode, analyse] : { std::tuple { 1, 1, 1.0f }, { 1, 2, 1.0f }, { 1, 0, 0.0f }, { 0, 1, 0.0f } })
    {
        parameters().setValueFloat ("rec_mode_component", static_cast<float> (open), false);
        parameters().setValueFloat ("rec_modes", static_cast<float> (mode), false);
        runBlock();
        EXPECT_EQ (parameters().getValue ("section_A_track_type_chordset_or_analyse"), analyse) << open << " " << mode;
    }

    // Recording starts in the chosen mode; another mode switches it off first.
    parameters().setValueFloat ("detect_rec", 1.0f, false);
    runBlock();
    Tonvia::Test::ProcessorLocks::runPendingReactions (p());
    EXPECT_TRUE (p().getMidiAnalyser().isRecordingOn());
    parameters().setValueFloat ("rec_modes", 0.0f, false);
    // Two blocks are needed: the first reacts to the new mode and switches the recording parameter
    // off, and the second picks up that change. The MIDI analyser then follows with the pending
    // reactions.
    runBlock();
    runBlock();
    Tonvia::Test::ProcessorLocks::runPendingReactions (p());
    EXPECT_EQ (parameters().getValue ("detect_rec"), 0.0f);
    EXPECT_FALSE (p().getMidiAnalyser().isRecordingOn());
}

// A member that listens to another dies first: one left on a dead model would remove itself from
// freed memory when it goes, which the model's debug check reports on the error stream.
TEST (PluginProcessorLifetimeTest, EveryFlavourGoesWithNoListenerLeftOnItsModels)
{
    using Tonvia::Plugin::BuildFlavour;

    for (const auto flavour : { BuildFlavour::Instrument, BuildFlavour::Control, BuildFlavour::Audio })
    {
        // Capturing starts before the fixture exists and is read after the inner scope has closed,
        // so what the destructors print is included.
        testing::internal::CaptureStderr();
        {
            ProcessorFixture fixture (flavour);
            auto& browse = fixture.processor->getBrowse();
            // Selecting a scale and a chord set gives the models content, so the instance is taken
            // down after use and not straight after construction.
            browse.setSelectedScale (Tonvia::MusicTheory::ScalesData::get().getScaleFromName ("D Major scale")->getScaleId());
            browse.setChordSet (fixture.processor->getTonviaData().chordSets.getCatalogue().factoryChordSetsByUuid.begin()->first);
            fixture.runBlock();

            // Declared after the fixture, so the editor is destroyed first, while its processor
            // still exists.
            Tonvia::Test::OpenEditor editor (*fixture.processor);
            Tonvia::Test::drainPostedMessages();
        }
        // Looks for an assertion from that one source file, so other output on the error stream
        // does not fail the test.
        EXPECT_THAT (testing::internal::GetCapturedStderr(), testing::Not (testing::HasSubstr ("Assertion failure in Browse.cpp")))
            << static_cast<int> (flavour);
    }
}

TEST (PluginProcessorWrapperTest, TempoParameterMovesTheTransportOnlyInTheStandaloneApplication)
{
    for (const auto wrapper : { juce::AudioProcessor::wrapperType_VST3, juce::AudioProcessor::wrapperType_Standalone })
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
        ProcessorFixture fixture;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

        const auto standalone = wrapper == juce::AudioProcessor::wrapperType_Standalone;
        EXPECT_EQ (fixture.processor->isStandalone(), standalone);
        EXPECT_EQ (fixture.processor->getProject().bpm.load(), 120.0) << "the project starts at 120 BPM";

        // Tempo and metre both move away from the defaults, 120 and 4, so the values expected in a
        // host mean that nothing was taken over.
        fixture.processor->getParameterManager().setValueFloat ("bpm", 90.0f, false);
        fixture.processor->getParameterManager().setValueFloat ("time_sig_num", 3.0f, false);
        // This block notices the changed parameters. It has to come before the reactions are run,
        // or there would be nothing waiting for them to hand on.
        fixture.runBlock();
        // The tempo reaches the transport's queue from the message thread, and the next block takes it.
        Tonvia::Test::ProcessorLocks::runPendingReactions (*fixture.processor);
        fixture.runBlock();

        EXPECT_EQ (fixture.processor->getTransport().getBpm(), standalone ? 90.0 : 120.0) << "in a host the host's tempo holds";
        EXPECT_EQ (fixture.processor->getTransport().getTimeSignature().numerator, standalone ? 3 : 4);
        EXPECT_EQ (fixture.processor->getProject().bpm.load(), standalone ? 90.0 : 120.0);
    }
}

TEST_F (PluginProcessorTest, StartingTheTransportStopsLiveAuditionsStoppingDoesNot)
{
    const auto arrangement = p().getArrangement();
    const auto clip = arrangement->createNoteSequenceClip ("chord", true, userEdit);
    arrangement->getClip (clip)->getNoteSequence()->setChord ({ 60, 64, 67 }, userEdit);
    arrangement->getMasterTrack()->attachClip (clip, 0.0, 3840.0, userEdit);

    auto& live = p().getLivePlaybackEngine();
    // The block lets the engine act on its queue, and the timer callback then updates the playing
    // clip. The result is the clip's uid, or 0 if nothing plays.
    const auto playingAfterBlock = [this, &live]
    {
        runBlock();
        live.timerCallback();
        return live.getCurrentlyPlayingClip().clipUid;
    };

    live.addClipToQueue (arrangement->getUid(), clip, false);
    EXPECT_EQ (playingAfterBlock(), clip);
    // Stopping is tried first, while the audition is still running; after a start there would be
    // no clip left to keep.
    p().runningStateChanged (false);
    EXPECT_EQ (playingAfterBlock(), clip);
    p().runningStateChanged (true);
    EXPECT_EQ (playingAfterBlock(), 0u);
}
} // namespace

namespace
{
TEST_F (PluginProcessorTest, TheScaleOfDetectedChordsFollowsTheirDeletionAndMoves)
{
    auto& analyse = *p().getAnalyseArrangement().lock();
    auto& detector = p().getAnalyseAutoDetectMode();
    const auto master = analyse.getMasterTrack();
    // Gives an empty text while no scale is selected, so the comparisons below also work if a
    // deletion leaves none.
    const auto scaleName = [this] { return p().getBrowse().getScale() != nullptr ? p().getBrowse().getScale()->getName() : juce::String(); };
    std::vector<unsigned int> detected;

    // The first chord is D, F sharp and A, the second E, G sharp and B. Their notes differ, so
    // losing one of them can change the scale that fits.
    for (const std::vector<unsigned char>& keys : { std::vector<unsigned char> { 62, 66, 69 }, { 64, 68, 71 } })
    {
        const auto uid = analyse.createNoteSequenceClip ("chord", true, userEdit);
        // The list's size before the new uid is added gives the position: the first chord starts
        // at 0 and the second at 3840.
        master->attachClip (uid, 3840.0 * static_cast<double> (detected.size()), 3840.0, userEdit);
        analyse.getClip (uid)->getNoteSequence()->setChord (keys, userEdit);
        detected.push_back (uid);
    }

    // Called by hand so that detection runs at this point; the same call is needed after each
    // change below.
    detector.timerCallback();
    const auto both = scaleName();

    // Removes the second chord, which leaves D, F sharp and A as the only notes to detect from.
    analyse.deleteClip (detected[1], userEdit);
    detector.timerCallback();
    EXPECT_NE (scaleName(), both);

    const auto analysis = p().getBrowse().getAnalysis();
    // Moves the remaining chord from 0 to 7680 and leaves its notes alone. The scale may well stay
    // the same, so the analysis is compared instead of the name.
    master->moveClip (userEdit, detected[0], 7680.0);
    detector.timerCallback();
    EXPECT_NE (p().getBrowse().getAnalysis(), analysis);
}
} // namespace
