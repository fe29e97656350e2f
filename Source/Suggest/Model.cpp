/*
 * Turns the last chord heard, or a random factory chord set before there is one, into a row of
 * playable suggestion clips on the master track of a private arrangement. Playback, scale and
 * setting changes only store their value and mark the model dirty; the timer later calls update,
 * which asks getCurrentSuggestions for chords and rebuilds the row through updateArrangement. The
 * scale and the last chord are therefore the state that links the callbacks with the computation.
 */
#include "Suggest/Model.h"

#include "Data/TonviaData.h"
#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Playback/LiveHost.h"
#include "Plugin/ParameterManager.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/Chord.h"
#include "Sequencer/NoteSequence.h"
#include "Sequencer/Project.h"
#include "Sequencer/Transforms/Voicing/VoicingData.h"
#include "State/Utils.h"

namespace Tonvia::Suggest
{
namespace
{
constexpr int maxSuggestions = 20;
constexpr double barLength = 3840.0;

// Unrecorded: the first undo must not delete the arrangement for good.
constexpr Sequencer::ActionContext createUnrecorded { false, true, true, false };
// Given to the last clip placed in a row, whether that is a chord or the lone rest; the clips
// before it use InvisibleUpdate.
constexpr Sequencer::ActionContext lastOfRow { false, true, true, false };
} // namespace

Model::Model (Playback::LiveHost& processorToUse, const Data::TonviaData& dataToUse, juce::Random& randomToUse)
    : processor (processorToUse),
      browse (processorToUse.getBrowse()),
      data (dataToUse),
      random (randomToUse),
      arrangement (processorToUse.getProject().createArrangement ({ "suggest", "suggest", false, true }, createUnrecorded)),
      engineObservation (*this, processorToUse.getLivePlaybackEngine())
{
    browse.addListener (this);
    scale = browse.getScale();

    if (const auto suggestions = arrangement.lock())
        suggestions->createTrackAtBegin ({ true, "Chords", "", false }, Sequencer::InvisibleAction);

    // Fills the row directly, without the dirty flag or the check for an open panel, so clips are
    // there before the first tick.
    update();
    startTimerHz (20);
}

Model::~Model()
{
    stopTimer();
    browse.removeListener (this);
}

void Model::setMode (int newMode) noexcept
{
    // exchange returns the old value, so setting the same mode again causes no recomputation.
    if (mode.exchange (newMode) != newMode)
        markDirty();
}

void Model::setMinimizeMovement (bool shouldMinimize) noexcept
{
    if (minimizeMovement.exchange (shouldMinimize) != shouldMinimize)
        markDirty();
}

Model::Chords Model::getSuggestions (const std::shared_ptr<const MusicTheory::Chord>& chord) const
{
    return getSuggestions (scale, chord);
}

Model::Chords Model::getSuggestions (const std::shared_ptr<const MusicTheory::Scale>& givenScale,
                                     const std::shared_ptr<const MusicTheory::Chord>& givenChord) const
{
    const std::shared_ptr<const MusicTheory::Scale> inScale =
        givenScale != nullptr ? givenScale : MusicTheory::ScalesData::get().getScaleFromName ("C Major scale");
    auto chord = givenChord;

    // Without a chord the first chord on the scale's own root note serves as the start; "C maj"
    // steps in when there is no scale or the scale has no chord there.
    if (chord == nullptr && inScale != nullptr)
        if (const auto first = inScale->getChordsForNote (inScale->getNote()); ! first.empty())
            chord = first.front();

    if (chord == nullptr)
        chord = MusicTheory::ChordsData::get().getChordFromName ("C maj");

    const auto voicing = Sequencer::Voicing::extractVoicing (chord);
    const auto& dictionaries = data.chordSuggestions;
    const auto currentMode = mode.load();

    // Modes other than 0 and 1 give an empty list, and the triad retry below then stays empty as
    // well.
    const auto ask = [&] (const std::shared_ptr<const MusicTheory::Chord>& from) {
        if (currentMode == 0)
            return dictionaries.getTonalSuggestionFromChordInScale (from, inScale, maxSuggestions);

        if (currentMode == 1)
            return dictionaries.getScaleDegreeSuggestionFromChordInScale (from, inScale, maxSuggestions);

        return Chords();
    };

    auto found = ask (chord);

    // A chord the dictionaries have no answer for is reduced to its basic triad and asked once
    // more; the voicing still comes from the full chord.
    if (found.empty())
        if (const auto triad = State::Utils::getMajorOrMinorBasicTriad (chord))
            found = ask (triad);

    Chords voiced;

    for (const auto& suggestion : found)
    {
        // The dictionaries may hand out shared chords: each suggestion is voiced on a copy.
        auto copy = std::make_shared<MusicTheory::Chord> (std::shared_ptr<const MusicTheory::Chord> (suggestion));
        const auto notes = Sequencer::Voicing::applyVoicingData (copy, voicing);
        State::Utils::applyMidiNotesToChord (copy, { notes.begin(), notes.end() });

        // Moving the voices needs notes to compare, so it runs after the voicing has been written
        // into the copy and is skipped when that left no notes.
        if (minimizeMovement && ! copy->getMidiNotes().empty())
            State::Utils::preserveVoices2 (chord, copy);

        voiced.push_back (copy);
    }

    return voiced;
}

Model::Chords Model::getCurrentSuggestions() const
{
    if (lastChord != nullptr)
        return getSuggestions (lastChord);

    const auto& sets = data.chordSets.getCatalogue().factoryChordSets;

    if (sets.empty())
        return {};

    // nextInt (n) yields 0 to n - 1 and needs a positive n, hence the check for an empty catalogue
    // above.
    return sets[static_cast<size_t> (random.nextInt (static_cast<int> (sets.size())))]->getChords (3);
}

void Model::update() const
{
    updateArrangement (getCurrentSuggestions());
}

void Model::updateArrangement (const Chords& chords) const
{
    const auto suggestions = arrangement.lock();

    if (suggestions == nullptr)
        return;

    const auto master = suggestions->getMasterTrack();

    if (master == nullptr)
        return;

    for (const auto uid : master->getClips())
        suggestions->deleteClip (uid, Sequencer::InvisibleAction);

    const auto place = [&] (const std::shared_ptr<MusicTheory::Chord>& chord, const std::string& name, double start,
                            const Sequencer::ActionContext& context) {
        const auto uid = suggestions->createNoteSequenceClip (name, true, Sequencer::InvisibleUpdate);
        suggestions->getClip (uid)->getNoteSequence()->setChord (chord, Sequencer::InvisibleUpdate);
        master->attachClip (uid, start, barLength, context);
    };

    // The rest takes the first bar and chord i starts at 3840 * (i + 1): two chords give starts of
    // 0, 3840 and 7680. With no chords the rest is itself the last clip of the row.
    const auto rest = std::make_shared<MusicTheory::Chord> (MusicTheory::ChordsData::get().getRestChord());
    place (rest, "Rest", 0.0, chords.empty() ? lastOfRow : Sequencer::InvisibleUpdate);

    for (size_t i = 0; i < chords.size(); ++i)
        place (chords[i], chords[i]->getName (false).toStdString(), barLength * static_cast<double> (i + 1),
               i + 1 == chords.size() ? lastOfRow : Sequencer::InvisibleUpdate);
}

void Model::playbackStarted (unsigned int arrangementUid, unsigned int trackUid, unsigned int clipUid, Playback::Source source)
{
    // Queued clips count in either case; clips from other sources change the suggestions only
    // while live is on.
    if (source == Playback::Source::Queue || live)
        updateClip (arrangementUid, trackUid, clipUid);
}

void Model::updateClip (unsigned int arrangementUid, unsigned int trackUid, unsigned int clipUid)
{
    const auto suggestions = arrangement.lock();

    // Clips of the model's own arrangement are left out: otherwise playing a suggestion would make
    // it the new starting chord and replace the row it came from.
    if (arrangementUid == 0 || trackUid == 0 || clipUid == 0 || suggestions == nullptr || suggestions->getUid() == arrangementUid)
        return;

    const auto clip = processor.getProject().getClip (arrangementUid, trackUid, clipUid);

    if (clip == nullptr || clip->getNoteSequence() == nullptr || ! clip->getNoteSequence()->properties.getOrDefault ("isChord", false))
        return;

    if (const auto chord = clip->getNoteSequence()->getChord()->getInternalChord (true))
    {
        lastChord = chord;
        markDirty();
    }
}

void Model::selectedScaleChanged (std::shared_ptr<MusicTheory::Scale> newScale)
{
    scale = std::move (newScale);
    markDirty();
}

void Model::timerCallback()
{
    // The order matters: while the panel is closed exchange is not reached, so the flag stays set
    // and the first tick after opening does the pending update.
    if (processor.getParameterManager().getValue ("suggestOpen") > 0.5f && dirty.exchange (false))
        update();
}
} // namespace Tonvia::Suggest
