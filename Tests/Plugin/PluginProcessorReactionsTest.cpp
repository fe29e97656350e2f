/*
 * Checks that changing a parameter has its effect elsewhere in the processor: on global
 * transforms, clip voicings, the Browse and Suggest rows, the default velocity and the live
 * engine. Each change is followed by one processed block. Some effects must be there as soon as
 * that block is done and are read directly; others are awaited by pumping messages until a
 * condition holds. Tests that change one parameter repeatedly depend on the order of their steps,
 * because a value only shows its effect if it differs from the one before.
 */
#include "Sequencer/Transforms/Expressions.h"
#include "Sequencer/Transforms/Humanize.h"
#include "Sequencer/Transforms/Passages.h"
#include "Sequencer/Transforms/Voicing/VoicingTransform.h"
#include "Support/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <limits>

using Tonvia::Plugin::PluginAudioProcessor;
using Tonvia::Test::ProcessorFixture;
using Tonvia::Test::pumpMessagesUntil;
namespace Sequencer = Tonvia::Sequencer;

namespace
{
// Stands for a stored value that is not a number; ordinary comparisons with it are false, so range
// checks can miss it.
constexpr auto nan = std::numeric_limits<float>::quiet_NaN();

class PluginProcessorReactionsTest : public ::testing::Test, public ProcessorFixture
{
protected:
    // A change as an editor makes it, reaching its reaction in the next block.
    void change (const juce::String& parameterID, float value)
    {
        processor->getParameterManager().setValueFloat (parameterID, value, true);
        runBlock();
    }

    // Gives null if the project has no global transform of this type, which the passages test
    // relies on. Otherwise the returned pointer keeps the transform alive while a test polls it.
    template <class T>
    std::shared_ptr<T> global() const
    {
        return processor->getProject().getGlobalTransformWithType<T>().lock();
    }

    // The type of the fallback decides the type that is read. Callers waiting for a value pass a
    // fallback that differs from it, so a missing property can't look like success.
    template <class Value>
    static Value property (const std::shared_ptr<Sequencer::Transform>& transform, const char* key, Value fallback)
    {
        return transform->properties.getOrDefault (key, fallback);
    }

    // The start of the second chord of the Browse chord-set row, in quarter notes.
    double chordSetRowSpacing() const
    {
        const auto row = processor->getChordSetArrangement()->getMasterTrack();
        const auto clips = row->getClips();
        // With fewer than two clips the result is -1, which equals no expected spacing, so polling
        // simply goes on. Positions count 960 to the quarter note: a second clip at 3840 gives
        // 4.0.
        return clips.size() < 2 ? -1.0 : row->getClipStart (clips[1]) / 960.0;
    }

    // Returns the clip ids by value, so a row taken before a change can be compared with the row
    // after it.
    std::vector<unsigned int> suggestionRow() const { return processor->getSuggestArrangement()->getMasterTrack()->getClips(); }
};

TEST_F (PluginProcessorReactionsTest, HumanizePowerBypassesTheGlobalHumanizeBelowOneHalf)
{
    const auto humanize = global<Sequencer::Humanize::Transform>();
    ASSERT_NE (humanize, nullptr);
    // Bypass has to be on at the start, or the first row, which expects it off, would prove
    // nothing.
    ASSERT_TRUE (property (humanize, "bypass", false)) << "off by default";

    // The limit itself counts as on: 0.5 clears the bypass and 0.49 sets it. The expected state
    // flips with each row, so no row can pass on the result of the previous one.
    for (const auto& [power, bypassed] : { std::pair { 0.5f, false }, { 0.49f, true }, { 1.0f, false } })
    {
        change ("global_humanize_power", power);
        EXPECT_TRUE (pumpMessagesUntil ([&] { return property (humanize, "bypass", ! bypassed) == bypassed; })) << power;
    }

    change ("global_humanize_amount", 0.25f);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return property (humanize, "depth", 0.0f) == 0.25f; }));
    EXPECT_FALSE (processor->getUndoManager().canUndo()) << "the parameter is the undo step, not the property";
}

TEST_F (PluginProcessorReactionsTest, VoiceGroupingFlipsTheGlobalAndTheClipsOwnVoicings)
{
    // Chord clips of the main track come with a voicing of their own.
    std::vector<std::shared_ptr<Sequencer::Transform>> own;
    for (const auto start : { 0.0, 3840.0 })
    {
        const auto sequence = addChord ({ 60, 64, 67 }, start, 3840.0)->getNoteSequence();
        own.push_back (sequence->getTransformOfType (typeid (Sequencer::Voicing::Transform), true).lock());
        ASSERT_NE (own.back(), nullptr);
    }
    const auto grouping = global<Sequencer::Voicing::Transform>();
    ASSERT_NE (grouping, nullptr);

    // A clip's own voicing stands aside while grouping is on.
    const auto flipped = [&] (bool on)
    {
        // The global voicing and the clips' own must end up opposite: with grouping on, the global
        // bypass is false and each clip's bypass is true. Both fallbacks are the wrong answer for
        // the state awaited.
        return property (grouping, "bypass", on) == ! on
               && std::all_of (own.begin(), own.end(), [on] (const auto& voicing) { return property (voicing, "bypass", ! on) == on; });
    };

    for (const auto on : { true, false })
    {
        change ("global_voice_grouping_power", on ? 1.0f : 0.0f);
        EXPECT_TRUE (pumpMessagesUntil ([&] { return flipped (on); })) << on;
    }

    change ("global_voice_grouping_type", 3.0f);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return property (grouping, "mode", 0) == 3; }));
}

TEST_F (PluginProcessorReactionsTest, MotionResolutionReachesAGlobalPassagesWithoutExpression)
{
    auto& project = processor->getProject();
    project.createGlobalTransform<Sequencer::Passages::Transform> (juce::Uuid(), userEdit);
    const auto passages = global<Sequencer::Passages::Transform>();
    ASSERT_NE (passages, nullptr);
    // With no expression transform present, the passages are what the change below has to reach.
    ASSERT_EQ (global<Sequencer::Expression::ExpressionTransform>(), nullptr) << "the passages replaced the default motion";

    change ("global_motion_expression_timing", 4.0f);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return property (passages, "resolution", 0) == 4; }));
}

TEST_F (PluginProcessorReactionsTest, ChordDurationChoicesLayTheBrowseRowOutInQuarterNotes)
{
    auto& browse = processor->getBrowse();
    // Takes whichever factory set comes first, so the catalogue must not be empty. The set only
    // has to supply at least two chords.
    browse.setChordSet (processor->getTonviaData().chordSets.getCatalogue().factoryChordSetsByUuid.begin()->first);
    ASSERT_GT (chordSetRowSpacing(), 0.0) << "a chord set fills the row";

    // Hidden values come back from states unclamped: out of range and NaN keep to the choices.
    const std::pair<float, double> rows[] { { 0.0f, 0.5 }, { 9.0f, 16.0 }, { 4.0f, 4.0 }, { nan, 0.5 }, { 1.0e9f, 16.0 }, { -3.0f, 0.5 } };

    // Neighbouring rows expect different spacings, so the layout left by one row can't satisfy the
    // next. Too large a choice lands on the last duration, 16 quarter notes; a negative one or NaN
    // lands on the first, 0.5.
    for (const auto& [choice, quarterNotes] : rows)
    {
        change ("globalPlayback_chordDuration", choice);
        EXPECT_TRUE (pumpMessagesUntil ([&] { return chordSetRowSpacing() == quarterNotes; })) << choice << " gives " << chordSetRowSpacing();
    }
}

TEST_F (PluginProcessorReactionsTest, DefaultVelocityBecomesTheProjectsNormalisedVelocityAtOnce)
{
    for (const auto& [velocity, normalised] : { std::pair { 127.0f, 1.0f }, { 10.0f, 10.0f / 127.0f } })
    {
        change ("globalPlayback_defaultVelocity", velocity);
        // Read without pumping messages, so the value has to be in place once the block has run.
        EXPECT_NEAR (processor->getProject().getDefaultNormVelocity(), normalised, 1.0e-6f) << velocity;
    }
    // The last row leaves 10 / 127, about 0.0787; the literal checks the scale independently of
    // the division in the table.
    EXPECT_NEAR (processor->getProject().getDefaultNormVelocity(), 0.0787f, 1.0e-4f);
}

TEST_F (PluginProcessorReactionsTest, OnlyARealChangeOfModeOrMovementRecomputesTheSuggestions)
{
    processor->getParameterManager().setValueFloat ("suggestOpen", 1.0f, true);
    auto& model = processor->getSuggestModel();
    // Called by hand to bring the row up to date before the first comparison, without waiting for
    // a timer.
    model.timerCallback();

    struct Row
    {
        const char* parameterID;
        float value;
        bool recomputes;
    };
    // The order matters: the second \"suggestmode\" row repeats the value 1 and must change
    // nothing, while the NaN after it counts as a change.
    const Row rows[] { { "suggestlive", 1.0f, false },
                       { "suggestlive", 0.0f, false },
                       { "suggestmode", 1.0f, true },
                       { "suggestmode", 1.0f, false },
                       { "suggestminimizemovement", 1.0f, true },
                       { "suggestmode", nan, true } };

    for (const auto& row : rows)
    {
        // Taken anew for each row, so a recomputation is charged to the change that caused it.
        const auto before = suggestionRow();
        change (row.parameterID, row.value);
        model.timerCallback();
        EXPECT_EQ (suggestionRow() != before, row.recomputes) << row.parameterID << " " << row.value;
    }
}

TEST_F (PluginProcessorReactionsTest, AutoDetectAndKeysLockFollowTheirSwitchesInTheBlock)
{
    change ("suggestautodetect", 1.0f);
    EXPECT_TRUE (processor->getAutoDetectMode().getAutoDetect());
    change ("suggestautodetect", 0.0f);
    EXPECT_FALSE (processor->getAutoDetectMode().getAutoDetect());

    // The chord mute needs the lock on, a chord type and the mute switch.
    change ("global_keys_lock_type", 4.0f);
    change ("global_keys_lock_power", 1.0f);
    // Type and power are set, but the mute switch is not, so two of the three conditions are not
    // enough.
    EXPECT_FALSE (processor->getLivePlaybackEngine().isChordMuted());
    change ("keys_lock_chord_mute", 1.0f);
    EXPECT_TRUE (processor->getLivePlaybackEngine().isChordMuted());
    change ("global_keys_lock_type", 1.0f);
    EXPECT_FALSE (processor->getLivePlaybackEngine().isChordMuted()) << "a scale type mutes no chord";
}

// No messages are pumped between the changes and the reset, so anything they posted is still
// waiting when the processor goes. Draining then runs it; there is no expectation, and the test
// passes if this ends without touching the destroyed processor.
TEST_F (PluginProcessorReactionsTest, AChangeRaisedJustBeforeDestructionDoesNothing)
{
    change ("global_humanize_power", 1.0f);
    change ("globalPlayback_chordDuration", 9.0f);
    processor.reset();
    Tonvia::Test::drainPostedMessages();
}
} // namespace
