/*
 * Sets up the project's fixed arrangements and ties the engines, track managers and analysers to
 * them, seeds the global transforms from the parameters, and derives settings that depend on
 * several parameters. createAndLinkArrangements fills the empty slots of a record and passes it to
 * linkArrangements, which unlinks the former set before it installs a new engine manager.
 * initChordSetsTracks reads the linked arrangements, so it has to follow linking. The
 * engineManager pointer changes under engineMutex, which the audio thread holds while it renders.
 */
#include "Plugin/PluginProcessor.h"

#include "MusicTheory/Scale.h"
#include "Plugin/ProcessorParameterIDs.h"
#include "Sequencer/Transforms/Humanize.h"
#include "Sequencer/Transforms/MotionTransform.h"
#include "Sequencer/Transforms/Performances.h"
#include "Sequencer/Transforms/Voicing/VoicingTransform.h"

namespace Tonvia::Plugin
{
namespace
{
struct FixedArrangement
{
    // A pointer to member, so one loop can fill the same slot in whichever record it is given.
    std::shared_ptr<Sequencer::Arrangement> PluginAudioProcessor::Arrangements::*slot;
    Sequencer::Arrangement::Args args;
    const char* trackName;
};

const FixedArrangement fixedArrangements[] {
    { &PluginAudioProcessor::Arrangements::arrange, { "", "arrange", true, true }, "Main Track" },
    { &PluginAudioProcessor::Arrangements::chordSet, { "", "chord_set", true, true }, "Chord Set" },
    { &PluginAudioProcessor::Arrangements::scaleChordSet, { "", "scale_chord_set", true, true }, "Scale Track" },
    { &PluginAudioProcessor::Arrangements::preview, { "", "preview", false, false }, "Preview Track" },
    { &PluginAudioProcessor::Arrangements::c05Preview, { "", "c05preview", false, true }, "CO5 Preview Track" },
    { &PluginAudioProcessor::Arrangements::analyse, { "", "analyse", true, false }, "Analyse Track" },
};

// The default motion of a new project, bypassed until the motion power is switched on.
const juce::Uuid defaultPerformance { "69a50343-283f-4a0a-8ee8-5c78739d9f40" };

constexpr Sequencer::ActionContext createGlobal { false, true, true, false };
constexpr Sequencer::ActionContext setGlobal { true, true, true, true };

// The arguments are used only when no transform of type T exists; an existing one comes back
// unchanged. The result can be null if the lookup fails, so callers test it.
template <class T, class... Args>
std::shared_ptr<T> findOrCreateGlobal (Sequencer::Project& project, Args&&... args)
{
    if (auto existing = project.getGlobalTransformWithType<T>().lock())
        return existing;

    return project.getTransform<T> (project.createGlobalTransform<T> (std::forward<Args> (args)..., createGlobal)).lock();
}

// The cast also matches classes derived from MotionTransform, so a motion of another kind still
// counts and no default is added beside it.
bool hasGlobalMotion (const Sequencer::Project& project)
{
    for (const auto uid : project.getGlobalTransforms())
        if (std::dynamic_pointer_cast<Sequencer::MotionTransform> (project.getTransform (uid).lock()) != nullptr)
            return true;

    return false;
}
} // namespace

// The record is taken by value: slots that already hold an arrangement are kept, and only the
// empty ones are created.
void PluginAudioProcessor::createAndLinkArrangements (Arrangements record, Playback::PlaybackEngineManager::Start engines)
{
    for (const auto& fixed : fixedArrangements)
    {
        auto& slot = record.*fixed.slot;

        if (slot != nullptr)
            continue;

        slot = project->createArrangement (fixed.args, Sequencer::InvisibleAction).lock();

        // Only a newly created arrangement gets a track here, since an existing one has skipped
        // this step.
        if (slot != nullptr)
            slot->createTrackAtEnd ({ true, fixed.trackName, "", false }, Sequencer::InvisibleAction);
    }

    linkArrangements (record, engines);
}

// The record must not be the arrangements member itself, because unlinking empties that member
// before the record is copied into it.
void PluginAudioProcessor::linkArrangements (Arrangements& record, Playback::PlaybackEngineManager::Start engines)
{
    unlinkArrangements();
    arrangements = record;

    // Built off the lock: the audio thread waits for it only while the pointer moves.
    auto manager = std::make_shared<Playback::PlaybackEngineManager> (*this, undoManager, arrangements.arrange, engines);
    {
        const std::lock_guard lock (engineMutex);

        // A new manager starts with the rate and block size that prepareProcessing last recorded
        // under this lock, so it can render the next block. With none recorded it stays unprepared
        // until prepareProcessing reaches it.
        if (preparedSampleRate > 0.0 && preparedBlockSize != 0)
            manager->prepareToPlay (preparedSampleRate, preparedBlockSize, juce::jmax (getMainBusNumInputChannels(), getMainBusNumOutputChannels()));

        engineManager.swap (manager);
    }

    createArrangementManager = std::make_shared<State::CreateArrangementManager> (*this, create, false);
    createArrangementManager->initArrangements (arrangements.arrange, arrangements.scaleChordSet, project->getArrangements(),
                                                Sampler::SoundManager::getIdStrForInternalUid (41));

    midiAnalyser.setTargetArrangement (arrangements.analyse);
    audioAnalyser.setTargetArrangement (arrangements.analyse);
}

void PluginAudioProcessor::unlinkArrangements()
{
    createArrangementManager.reset();

    // Swapped out under the lock, destroyed after it, so the audio thread never waits for the engines' teardown.
    std::shared_ptr<Playback::PlaybackEngineManager> old;
    {
        const std::lock_guard lock (engineMutex);
        old.swap (engineManager);
    }
    // Reset by hand so that this reference to the engines goes before the arrangements are
    // released; left to the end of the function, it would outlast them.
    old.reset();

    arrangements = {};
}

// A null arrangement, or one without a master track, leaves its filler as it was.
void PluginAudioProcessor::initChordSetsTracks (State::BrowseTrackManager::Start start)
{
    const auto makeFiller = [this, start] (const std::shared_ptr<Sequencer::Arrangement>& arrangement, bool chordSet,
                                           std::unique_ptr<State::BrowseTrackManager>& filler)
    {
        if (arrangement == nullptr)
            return;

        if (const auto track = arrangement->getMasterTrack())
            filler = std::make_unique<State::BrowseTrackManager> (*this, track, browse, chordSet, start);
    };

    makeFiller (arrangements.chordSet, true, chordSetTrackManager);
    makeFiller (arrangements.scaleChordSet, false, scaleTrackManager);
}

void PluginAudioProcessor::setPreviewChordDuration (float quarterNotes) noexcept
{
    // A restore replaces the fillers on this thread too, so they cannot go while in use here.
    for (auto* filler : { chordSetTrackManager.get(), scaleTrackManager.get() })
        if (filler != nullptr)
            filler->setChordDurationInPpq (quarterNotes);
}

// Can run on a project that already has these transforms: voicing and humanize are found again and
// overwritten with the parameter values, while an existing motion keeps its own settings.
void PluginAudioProcessor::addDefaultGlobalTransforms() const
{
    using Index = Parameters::GlobalParamSet::Index;
    const auto value = [this] (Index index) { return parameterManager.getValue (globalParamSet->getParam (index).paramID); };

    if (const auto voicing = findOrCreateGlobal<Sequencer::Voicing::Transform> (*project))
    {
        voicing->properties.set ("bypass", value (Index::VoiceGroupingPower) < 0.5f, setGlobal);
        voicing->properties.set ("mode", static_cast<int> (value (Index::VoiceGroupingType)), setGlobal);
    }

    if (! hasGlobalMotion (*project))
    {
        const auto uid = project->createGlobalTransform<Sequencer::Expression::Performances::Transform> (defaultPerformance, createGlobal);

        // Only a value of exactly 0 bypasses the motion, whereas the other two switch at 0.5.
        if (const auto motion = project->getTransform (uid).lock())
            motion->properties.set ("bypass", value (Index::MotionPower) == 0.0f, setGlobal);
    }

    if (const auto humanize = findOrCreateGlobal<Sequencer::Humanize::Transform> (*project))
    {
        humanize->properties.set ("bypass", value (Index::HumanizePower) < 0.5f, setGlobal);
        humanize->properties.set ("depth", value (Index::HumanizeAmount), setGlobal);
        humanize->properties.set ("resolution", static_cast<int> (value (Index::HumanizeTiming)), setGlobal);
        humanize->properties.set ("mode", static_cast<int> (value (Index::HumanizeType)), setGlobal);
    }
}

// Reads all three parameters afresh, so each of their reactions can call it without knowing the
// others. The type is rounded first: 2.6 becomes 3 and qualifies, 5.6 becomes 6 and does not.
void PluginAudioProcessor::updateChordMute()
{
    using Index = Parameters::GlobalParamSet::Index;
    const auto lockType = juce::roundToInt (parameterManager.getValue (globalParamSet->getParam (Index::KeysLockTypeIndex).paramID));
    const auto mute = parameterManager.getValue (playbackParamSet.getParam (Playback::ParamSet::KeysLockChordMute).paramID) != 0.0f
                      && parameterManager.getValue (globalParamSet->getParam (Index::KeysLockPower).paramID) != 0.0f
                      && lockType >= 3 && lockType <= 5;

    // The live engine is set at once, the engine manager by renderBlock, which exchanges the
    // pending value for -1 and so applies it once. Of two changes between blocks the later wins,
    // and without an engine manager the value stays pending.
    livePlaybackEngine.setChordMute (mute);

    // The reactions run on the audio thread, which takes the engine lock only once, around the engines.
    pendingChordMute.store (mute ? 1 : 0);
}

void PluginAudioProcessor::setSectionATrack()
{
    const auto mode = getChoiceIndex (ParameterIDs::recordingModes);
    const auto open = parameterManager.getValue (ParameterIDs::recordingPanelOpen) > 0.5f;
    // With the panel open, modes 1 and 2 give 1.0 and other modes 0.0; with it closed the result
    // is 0.0 in every mode.
    parameterManager.setValueFloat (ParameterIDs::sectionATrack, open && (mode == 1 || mode == 2) ? 1.0f : 0.0f, true);
}

bool PluginAudioProcessor::isInCircleOfFifthMode() const
{
    // Compares choice indexes, so reordering the choices of either parameter would break this
    // test.
    return getChoiceIndex (ParameterIDs::mainTabs) == 1 && getChoiceIndex (ParameterIDs::createMode) == 0;
}

float PluginAudioProcessor::getChordDurationInPpq() const
{
    // The parameter holds a choice, not a length; the ChordDuration reaction uses the same
    // conversion, so both agree.
    const auto choice = parameterManager.getValue (playbackParamSet.getParam (Playback::ParamSet::ChordDuration).paramID);
    return static_cast<float> (Playback::getChordDurationInQuarterNotes (choice));
}

void PluginAudioProcessor::selectedScaleChanged (std::shared_ptr<MusicTheory::Scale> scale)
{
    if (project != nullptr && scale != nullptr)
        project->setScaleId (scale->getScaleId());
}

void PluginAudioProcessor::runningStateChanged (bool running)
{
    if (running)
        livePlaybackEngine.stopPlayback (true);
}

// JUCE calls this on the message thread and merges triggers still waiting into one call, so steps
// recorded between trigger and call are cleared too.
void PluginAudioProcessor::handleAsyncUpdate()
{
    undoManager.clearUndoHistory();
}
} // namespace Tonvia::Plugin
