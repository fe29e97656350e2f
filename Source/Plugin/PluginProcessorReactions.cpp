/*
 * Fills the tables that map a parameter's index to the reaction for its new value. Reactions for
 * the live engine, key binding, key lock and suggestions act directly on the calling thread, while
 * changes to global transforms, preview rows and track sequences pass through
 * messageThreadReactions to the message thread. The helpers build setters that convert the float
 * and write one property, and globalTransformCallback looks its transform up again at each call,
 * so no table entry holds on to a transform. The reactions capture the processor as a raw pointer
 * and must not outlive it.
 */
#include "Plugin/GlobalTransformCallback.h"
#include "Plugin/PluginProcessor.h"

#include "Sequencer/Transforms/Arpeggio.h"
#include "Sequencer/Transforms/Expressions.h"
#include "Sequencer/Transforms/Humanize.h"
#include "Sequencer/Transforms/Passages.h"
#include "Sequencer/Transforms/Voicing/VoicingTransform.h"
#include "Utilities/SaturatingTruncate.h"

#include <typeindex>

namespace Tonvia::Plugin
{
namespace
{
// Told to observers, never recorded: the parameter itself is what the user undoes.
constexpr Sequencer::ActionContext globalTransformCtx { false, true, false, false };

// "On" for the switches that the parameter sets' descriptions store as 0 or 1; NaN counts as on.
bool isOn (float value) noexcept { return value != 0.0f; }

// Hidden values come back from states as they were saved, NaN included: truncated, then kept
// within the description's range before they become an index or a mode.
class WholeValue
{
public:
    // Copies the bounds, so the object does not depend on the parameter set afterwards.
    WholeValue (const Parameters::ParamSet& set, int index)
        : low (static_cast<int> (set.getParam (index).range.start)), high (static_cast<int> (set.getParam (index).range.end))
    {
    }

    // Both bounds are included: with a range of 0 to 5, 7.9 truncates to 7 and becomes 5, 3.9
    // becomes 3 and -2 becomes 0.
    int operator() (float value) const noexcept { return juce::jlimit (low, high, Utilities::saturatingTruncate (value)); }

private:
    int low, high;
};

template <class T>
using Setter = std::function<void (const std::shared_ptr<T>&, float)>;

// The key is kept as a bare pointer and read at each call, so it must outlive the setter; the
// string literals passed here do.
template <class T, class Value>
Setter<T> setProperty (const char* key, std::function<Value (float)> convert)
{
    return [key, convert = std::move (convert)] (const std::shared_ptr<T>& transform, float value)
    { transform->properties.set (key, convert (value), globalTransformCtx); };
}

template <class T>
Setter<T> setWholeProperty (const char* key, WholeValue whole)
{
    // Both template arguments are spelled out because Value cannot be deduced from a WholeValue,
    // which has yet to be converted to a std::function.
    return setProperty<T, int> (key, whole);
}

// The switch is inverted: 1.0 gives a bypass of false, 0.49 gives true. Exactly 0.5 counts as on,
// and so does NaN, since its comparison is false.
template <class T>
Setter<T> setBypassBelowHalf()
{
    return setProperty<T, bool> ("bypass", [] (float value) { return value < 0.5f; });
}
} // namespace

// The lookup happens inside the deferred call, so the setter gets the transform the project holds
// at that moment. If there is none, the value is dropped.
template <class T>
std::function<void (float)> globalTransformCallback (PluginAudioProcessor* processor, std::function<void (const std::shared_ptr<T>&, float)> setter)
{
    return processor->messageThreadReactions.onMessageThread (
        [processor, setter = std::move (setter)] (float value)
        {
            if (const auto transform = processor->getProject().getGlobalTransformWithType<T>().lock())
            {
                // A global transform reaches every clip: each track renders once, not once per clip.
                const Playback::PlaybackEngineManager::ScopedSequenceDeferral deferral (processor->getPlaybackEngine());
                // Must run while the deferral above is in scope, as its destructor ends the
                // deferral when this block closes.
                setter (transform, value);
            }
        });
}

// The template's body lives in this source file, so callers in others can link only against the
// types instantiated here. A further type needs a line of its own.
template std::function<void (float)> globalTransformCallback<Sequencer::Arpeggio::Transform> (PluginAudioProcessor*, Setter<Sequencer::Arpeggio::Transform>);
template std::function<void (float)> globalTransformCallback<Sequencer::Transform> (PluginAudioProcessor*, Setter<Sequencer::Transform>);
template std::function<void (float)> globalTransformCallback<Sequencer::Humanize::Transform> (PluginAudioProcessor*, Setter<Sequencer::Humanize::Transform>);
template std::function<void (float)> globalTransformCallback<Sequencer::Voicing::Transform> (PluginAudioProcessor*, Setter<Sequencer::Voicing::Transform>);

// Needs globalParamSet to exist already, because the ranges are read from it while the table is
// filled.
void PluginAudioProcessor::createGlobalJumpTable()
{
    using Index = Parameters::GlobalParamSet::Index;
    using Arpeggio = Sequencer::Arpeggio::Transform;
    using Humanize = Sequencer::Humanize::Transform;
    using Voicing = Sequencer::Voicing::Transform;
    const auto whole = [this] (Index index) { return WholeValue (*globalParamSet, index); };
    auto& table = globalJumpTable;

    table[Index::MotionArpTiming] = globalTransformCallback<Arpeggio> (this, setWholeProperty<Arpeggio> ("stepSize", whole (Index::MotionArpTiming)));

    table[Index::MotionExpressionTiming] = globalTransformCallback<Sequencer::Transform> (
        this,
        [this, resolution = whole (Index::MotionExpressionTiming)] (const std::shared_ptr<Sequencer::Transform>&, float value)
        {
            // The transform handed in goes unused. An expression transform takes precedence, and
            // passages get the resolution only when there is none, so one change never writes to
            // both.
            if (const auto expression = project->getGlobalTransformWithType<Sequencer::Expression::ExpressionTransform>().lock())
                expression->properties.set ("resolution", resolution (value), globalTransformCtx);
            else if (const auto passages = project->getGlobalTransformWithType<Sequencer::Passages::Transform>().lock())
                passages->properties.set ("resolution", resolution (value), globalTransformCtx);
        });

    table[Index::HumanizePower] = globalTransformCallback<Humanize> (this, setBypassBelowHalf<Humanize>());
    table[Index::HumanizeType] = globalTransformCallback<Humanize> (this, setWholeProperty<Humanize> ("mode", whole (Index::HumanizeType)));
    table[Index::HumanizeTiming] = globalTransformCallback<Humanize> (this, setWholeProperty<Humanize> ("resolution", whole (Index::HumanizeTiming)));
    // The amount is passed on unchanged, neither truncated nor clamped, unlike the type and timing
    // above.
    table[Index::HumanizeAmount] = globalTransformCallback<Humanize> (this, setProperty<Humanize, float> ("depth", [] (float value) { return value; }));

    table[Index::KeysLockPower] = [this] (float value)
    {
        // The bypass follows the value passed in, while updateChordMute reads the parameters
        // itself.
        keysLock.setBypass (value < 0.5f);
        updateChordMute();
    };

    table[Index::KeysLockTypeIndex] = [this, type = whole (Index::KeysLockTypeIndex)] (float value)
    {
        // Clamped before the cast, so a stray saved value cannot produce an enumerator outside the
        // range. The key lock and the bind model get the same type and stay in step.
        const auto lockType = static_cast<Parameters::KeysLockType> (type (value));
        keysLock.setType (lockType);
        bindModel.setKeysLockType (lockType);
        updateChordMute();
    };

    // While the global voice grouping is on, the clips' own voicings stand aside, and the reverse.
    table[Index::VoiceGroupingPower] = globalTransformCallback<Voicing> (
        this,
        [this] (const std::shared_ptr<Voicing>& global, float value)
        {
            // A value of 1.0 clears the global bypass and sets it on the clips' own voicings; 0.0
            // does the opposite. Only clips on the main arrangement's master track are switched.
            const auto globalOff = value < 0.5f;
            global->properties.set ("bypass", globalOff, globalTransformCtx);

            const auto arrangement = arrangements.arrange;
            const auto master = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;

            // The global voicing has been switched by now; without a master track there are no
            // clips to follow it.
            if (master == nullptr)
                return;

            for (const auto uid : master->getClips())
            {
                const auto clip = arrangement->getClip (uid);
                const auto sequence = clip != nullptr ? clip->getNoteSequence() : nullptr;

                if (sequence == nullptr)
                    continue;

                // A clip without a voicing of its own is left alone; none is created for it.
                if (const auto own = sequence->getTransformOfType (typeid (Voicing), true).lock())
                    own->properties.set ("bypass", ! globalOff, globalTransformCtx);
            }
        });

    table[Index::VoiceGroupingType] = globalTransformCallback<Voicing> (this, setWholeProperty<Voicing> ("mode", whole (Index::VoiceGroupingType)));
}

void PluginAudioProcessor::createPlaybackJumpTable()
{
    using Index = Playback::ParamSet::Index;
    const auto whole = [this] (Index index) { return WholeValue (playbackParamSet, index); };
    auto& table = playbackJumpTable;

    // The live engine plays on this thread; the preview rows and the Create rows are laid out on
    // the message thread.
    const auto layOutRows = messageThreadReactions.onMessageThread (
        [this] (float value)
        {
            const auto quarterNotes = static_cast<float> (Playback::getChordDurationInQuarterNotes (value));

            setPreviewChordDuration (quarterNotes);

            // The manager is null while the arrangements are unlinked, so it is tested when the
            // call runs, not when the table is filled.
            if (createArrangementManager != nullptr)
                createArrangementManager->chordDurationChanged();
        });
    table[Index::ChordDuration] = [this, layOutRows] (float value)
    {
        // The raw choice is passed on below and converted again there, so the live engine and the
        // rows get the same length.
        livePlaybackEngine.setChordDuration (Playback::getChordDurationInQuarterNotes (value));
        layOutRows (value);
    };

    const auto rebuildEngineMidi = messageThreadReactions.onMessageThread (
        [this] (float)
        {
            // The lock keeps the manager alive during the rebuild, even if the arrangements are
            // relinked meanwhile; with no manager there is nothing to rebuild.
            if (const auto manager = getPlaybackEngine().lock())
                manager->updateTrackMidiSequences();
        });
    table[Index::DefaultVelocity] = [this, rebuildEngineMidi] (float value)
    {
        // Scales 0 to 127 down to 0 to 1, so 64 gives about 0.504. It is set before the rebuild is
        // requested, so the rebuilt sequences can use the new default.
        project->setDefaultNormVelocity (value / 127.0f);
        rebuildEngineMidi (value);
    };

    table[Index::PlayQuantize] = [this] (float value) { livePlaybackEngine.setPlayQuantize (isOn (value)); };
    table[Index::PlayQuantizeTo] = [this] (float value) { livePlaybackEngine.setQuantizeToChordDuration (isOn (value)); };
    table[Index::Retrigger] = [this] (float value) { livePlaybackEngine.setRetrigger (isOn (value)); };
    table[Index::Latch] = [this] (float value) { livePlaybackEngine.setLatch (isOn (value)); };
    table[Index::ChordsOnly] = [this] (float value) { livePlaybackEngine.setChordsOnly (isOn (value)); };

    // The bind settings are truncated and clamped to their described ranges, then applied on the
    // calling thread.
    table[Index::BindZone] = [this, zone = whole (Index::BindZone)] (float value) { bindModel.setBoundZone (zone (value)); };
    table[Index::BindMode] = [this, mode = whole (Index::BindMode)] (float value) { bindModel.setMode (static_cast<Bind::Mode> (mode (value))); };
    table[Index::BindOctave] = [this, octave = whole (Index::BindOctave)] (float value) { bindModel.setOctave (octave (value)); };
    table[Index::BindSemiTranspose] = [this, semitones = whole (Index::BindSemiTranspose)] (float value) { bindModel.setSemitones (semitones (value)); };
    // The value is ignored because the mute also depends on the key lock's power and type.
    table[Index::KeysLockChordMute] = [this] (float) { updateChordMute(); };
}

// The suggestion objects are tested at each call rather than here, so the table can be filled
// before they exist. A change that arrives without them is dropped, not stored for later.
void PluginAudioProcessor::createSuggestJumpTable()
{
    using Index = Suggest::ParamSet::Index;
    auto& table = suggestJumpTable;

    // The model raises its own update flag, only when the mode or the movement setting changes.
    table[Index::Mode] = [this, mode = WholeValue (suggestParamSet, Index::Mode)] (float value)
    {
        if (suggestModel != nullptr)
            suggestModel->setMode (mode (value));
    };
    table[Index::AutoDetect] = [this] (float value)
    {
        if (autoDetectMode != nullptr)
            autoDetectMode->setAutoDetect (isOn (value));
    };
    table[Index::Live] = [this] (float value)
    {
        if (suggestModel != nullptr)
            suggestModel->setLive (isOn (value));
    };
    table[Index::MinimizeMovement] = [this] (float value)
    {
        if (suggestModel != nullptr)
            suggestModel->setMinimizeMovement (isOn (value));
    };
}
} // namespace Tonvia::Plugin
