/*
 * Keeps a list of entries, one per playable clip, with a parallel list of keys in which position i
 * of one belongs to position i of the other, bound clips first and suggestions after them. A new
 * zone passes through resolveZone, attachTrack and rebuild in that order, because each step reads
 * what the previous one stored. The binding holds uids rather than pointers and is looked up in
 * the project on every use. New entries and keys are prepared without the lock and swapped in
 * under it, and the observers are told after it is released.
 */
#include "Bind/Model.h"

#include "Bind/Zone.h"
#include "MusicTheory/KeyConstants.h"
#include "MusicTheory/Note.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScaleType.h"
#include "Playback/LiveHost.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/Clip.h"
#include "Sequencer/Project.h"
#include "State/CreateArrangementManager.h"

#include <algorithm>
#include <cstring>

namespace Tonvia::Bind
{
namespace
{
constexpr int timerHz = 30;
constexpr size_t maxSuggestions = 8;
constexpr int noKey = 255;

const juce::String mainTabsID { "main_tabs" };
const juce::String createModeID { "create_mode" };

// A clip without a note sequence, or one whose sequence lacks the "isChord" property, counts as
// not being a chord.
bool isChordClip (const Sequencer::Clip& clip)
{
    const auto& sequence = clip.getNoteSequence();
    return sequence != nullptr && sequence->properties.getOrDefault ("isChord", false);
}

// The silent bar that opens the suggestion row.
bool isRest (const Sequencer::Clip& clip)
{
    // Only a chord clip can be a rest: an ordinary clip that happens to have no notes is still
    // offered as a suggestion.
    const auto& sequence = clip.getNoteSequence();
    const auto chord = sequence != nullptr ? sequence->getChord() : nullptr;
    return isChordClip (clip) && (chord == nullptr || chord->getMidiNotes().empty());
}

// Returns a reference into a constant list or into the scale's type, so the caller must finish
// with it before the scale can be replaced.
const std::vector<int>& offsetsOf (Mode mode, const std::shared_ptr<MusicTheory::Scale>& scale)
{
    using namespace Plugin::Constants;

    switch (mode)
    {
        case Mode::BlackKeys: return BLACK_KEYS;
        case Mode::AllKeys: return ALL_KEYS;
        case Mode::ScaleKeys: return scale != nullptr ? scale->getType()->intervals : WHITE_KEYS;
        // Leaves the switch for the shared return below, which also covers a stored number that
        // matches no enumerator.
        case Mode::WhiteKeys: break;
    }

    return WHITE_KEYS;
}

// A played copy differs from its entry's sequence only in the velocities its press scaled: the
// same events at the same times, a note-on's velocity byte aside.
bool differsOnlyInVelocities (const juce::MidiMessageSequence& copy, const juce::MidiMessageSequence& original) noexcept
{
    if (copy.getNumEvents() != original.getNumEvents())
        return false;

    for (int i = 0; i < copy.getNumEvents(); ++i)
    {
        const auto& played = copy.getEventPointer (i)->message;
        const auto& own = original.getEventPointer (i)->message;
        const auto size = played.getRawDataSize();

        // Times and sizes are compared first, so that the byte comparison below never reads past
        // the shorter message.
        if (size != own.getRawDataSize() || played.getTimeStamp() != own.getTimeStamp())
            return false;

        // A note-on is status, note and velocity, so two bytes leave just the velocity out: 90 3C
        // 64 matches 90 3C 50 but not 90 3E 64. The test looks at the original, so a press that
        // scaled the velocity down to 0 still matches.
        const auto comparedBytes = own.isNoteOn() ? 2 : size;

        if (std::memcmp (played.getRawData(), own.getRawData(), static_cast<size_t> (comparedBytes)) != 0)
            return false;
    }

    return true;
}

// Expects a zone from CreateProgMain to CreateSketchTrack7, since whatever the tests let through
// is taken for a sketch track. The result is null when the manager no longer has the arrangement.
std::shared_ptr<Sequencer::Arrangement> createArrangementOfZone (const State::CreateArrangementManager& manager, int zone)
{
    if (zone >= CreateProgMain && zone <= CreateProgDestinationScale)
        return manager.getProgressionArrangement (zone - CreateProgMain).lock();
    if (zone == CreateSecScaleModulationPath)
        return manager.getSecondaryScaleArrangement (0).lock();
    if (zone == CreateSecScaleDestinationScale)
        return manager.getSecondaryScaleArrangement (3).lock();
    // The enumeration names just the first zone of this group, so the next group's first zone
    // marks its end: zones 10 to 16 belong here, and zone 12 gives index 2.
    if (zone >= CreateModalIntTrack1 && zone < CreateMediantsTrack1)
        return manager.getModalInterchangeArrangement (zone - CreateModalIntTrack1).lock();
    if (zone >= CreateMediantsTrack1 && zone < CreateNeoRiemTrack1)
        return manager.getMediantArrangement (zone - CreateMediantsTrack1).lock();
    if (zone >= CreateNeoRiemTrack1 && zone < CreateExplore)
        return manager.getNeoRiemannianArrangement (zone - CreateNeoRiemTrack1).lock();
    if (zone == CreateExplore)
        return manager.getExploreArrangement().lock();
    if (zone >= CreateColoursTrack1 && zone < CreateSketchTrack1)
        return manager.getColorsArrangement (zone - CreateColoursTrack1).lock();

    // Zones 31 to 37 remain, so zone 33 gives index 2.
    return manager.getSketchArrangement (zone - CreateSketchTrack1).lock();
}
} // namespace

Model::Model (Playback::LiveHost& hostToUse) : host (hostToUse)
{
    host.getBrowse().addListener (this);
    startTimerHz (timerHz);
}

Model::~Model()
{
    // The timer goes first, so that no tick can start a rebuild while the rest is being taken
    // down.
    stopTimer();
    host.getBrowse().removeListener (this);

    // The parameter listeners are added by a separate call that may never have been made.
    if (listensToParameters)
    {
        host.getParameterManager().removeParameterListener (mainTabsID, this);
        host.getParameterManager().removeParameterListener (createModeID, this);
    }
}

void Model::listenToParameterManager()
{
    host.getParameterManager().addParameterListener (mainTabsID, this);
    host.getParameterManager().addParameterListener (createModeID, this);
    listensToParameters = true;
}

// There is one slot, not a queue: a second zone set before the next tick replaces the first. -1
// marks the slot as empty, so a negative zone has no effect.
void Model::setBoundZone (int zone) noexcept { pendingZone.store (zone); }

void Model::setMode (Mode newMode) noexcept
{
    // The value is stored before the flag is raised, so a timer tick that sees the flag also reads
    // the new value. The other layout setters keep the same order.
    mode.store (static_cast<int> (newMode));
    keysChanged.store (true);
}

void Model::setOctave (int newOctave) noexcept
{
    octave.store (newOctave);
    keysChanged.store (true);
}

void Model::setSemitones (int newSemitones) noexcept
{
    semitones.store (newSemitones);
    keysChanged.store (true);
}

void Model::setKeysLockType (Parameters::KeysLockType type) noexcept
{
    keysLockType.store (static_cast<int> (type));
    keysChanged.store (true);
}

void Model::setLiveSuggestMode (bool on)
{
    if (! juce::MessageManager::existsAndIsCurrentThread())
        return;

    liveSuggest.store (on);
    // The keys alone are not enough here: rebuild gathers suggestion clips only while the mode is
    // on, so the entries have to be made again. The request waits in this flag until update passes
    // it on to the timer.
    dirty.store (true);
}

void Model::update() noexcept
{
    if (dirty.exchange (false))
        rebuildDue.store (true);
}

void Model::setSuggestArrangement (const std::shared_ptr<Sequencer::Arrangement>& arrangement)
{
    // The old row's observer is dropped even when the new arrangement is null or has no master
    // track, so a row that was replaced causes no more rebuilds.
    suggestionObserver.reset();
    suggestArrangement = arrangement;

    if (arrangement != nullptr)
        if (const auto master = arrangement->getMasterTrack())
            suggestionObserver = std::make_unique<Sequencer::ScopedObserver<Model, Sequencer::Track>> (*this, *master);
}

std::optional<Playback::SequenceInfo> Model::getBoundSequence (int index) noexcept
{
    const juce::ScopedTryLock scope (lock);

    // The lock is tested before the size, because the entries may be read on this thread only
    // while it is held.
    if (! scope.isLocked() || index < 0 || index >= static_cast<int> (entries.size()))
        return std::nullopt;

    auto& entry = entries[static_cast<size_t> (index)];

    for (auto& copy : entry.ready)
    {
        // An empty slot is a copy that was already handed out and has not been replaced yet.
        if (copy == nullptr)
            continue;

        const auto& clip = entry.clip;
        // Built from the single fields instead of from the entry's clip, whose own sequence has to
        // stay behind as the original for refills and for the comparison in takeBack.
        std::optional<Playback::SequenceInfo> result (std::in_place,
                                                      Playback::ClipInfo (clip.arrangementUid, clip.trackUid, clip.clipUid, clip.loopQuantization, false),
                                                      Playback::Source::BoundKey,
                                                      Playback::SequenceInfo::noKey);
        // The move leaves the slot null, which is how takeBack and refillReadyCopies recognise it
        // as free.
        result->sequence = std::move (copy);
        result->isHeldChord = clip.isHeldChord;
        result->injectTrackUid = clip.injectTrackUid;
        copiesTaken.store (true);
        return result;
    }

    return std::nullopt;
}

void Model::takeBack (const Playback::ClipInfo& played, std::unique_ptr<juce::MidiMessageSequence>& sequence) noexcept
{
    const juce::ScopedTryLock scope (lock);

    if (sequence == nullptr || ! scope.isLocked())
        return;

    const auto entry = std::find_if (entries.begin(), entries.end(), [&played] (const Entry& candidate) { return candidate.clip.isSameItem (played); });

    // The entry may have been rebuilt from edited notes while the copy was playing. Such a copy
    // differs in more than velocities and is refused, so that old notes cannot return to the ready
    // slots.
    if (entry == entries.end() || entry->clip.sequence == nullptr || ! differsOnlyInVelocities (*sequence, *entry->clip.sequence))
        return;

    const auto free = std::find (entry->ready.begin(), entry->ready.end(), nullptr);

    // Both slots can be full again when the timer refilled them before the copy finished playing.
    if (free == entry->ready.end())
        return;

    // Note-ons are short messages, kept inside the message: assigning one allocates nothing.
    for (int i = 0; i < sequence->getNumEvents(); ++i)
        if (const auto& own = entry->clip.sequence->getEventPointer (i)->message; own.isNoteOn())
            sequence->getEventPointer (i)->message = own;

    *free = std::move (sequence);
}

std::vector<std::uint8_t> Model::getBoundKeys() const
{
    // Waits for the lock, unlike the audio-thread methods, and returns a copy that stays valid
    // after the next swap.
    const juce::ScopedLock scope (lock);
    return boundKeys;
}

void Model::handlePendingChanges()
{
    // At most one of the three branches runs per tick, the widest first: a new zone includes a
    // rebuild, and a rebuild includes the key layout. A flag whose branch was not reached stays
    // raised for a later tick, except that rebuild clears the keys flag itself.
    if (const auto zone = pendingZone.exchange (-1); zone >= 0)
    {
        resolveZone (zone);
        attachTrack();
        rebuild();
    }
    else if (rebuildDue.exchange (false))
    {
        rebuild();
    }
    else if (keysChanged.exchange (false))
    {
        updateKeys();
    }

    // Comes after a possible rebuild, whose new entries already have full slots, so nothing is
    // copied for entries about to be discarded.
    if (copiesTaken.exchange (false))
        refillReadyCopies();
}

void Model::resolveZone (int zone)
{
    const auto manager = host.getCreateArrangementManager();

    // Without the manager no zone is resolved, not even one that does not need it, and the earlier
    // binding stays.
    if (manager == nullptr)
        return;

    const auto bindMaster = [this] (const std::shared_ptr<Sequencer::Arrangement>& arrangement)
    {
        // A missing arrangement keeps the earlier binding, whereas one without a master track
        // stores track uid 0, which attachTrack and rebuild treat as nothing bound.
        if (arrangement == nullptr)
            return;

        const auto master = arrangement->getMasterTrack();
        binding = { arrangement->getUid(), master != nullptr ? master->getUid() : 0u };
    };

    if (zone == ChordSet)
        bindMaster (host.getChordSetArrangement());
    else if (zone == ScaleSet)
        bindMaster (host.getScaleChordSetArrangement());
    else if (zone == MainTrack)
        bindMaster (host.getArrangement());
    else if (zone >= CreateProgMain && zone <= CreateSketchTrack7)
        bindMaster (createArrangementOfZone (*manager, zone));
    else if (zone >= ArrangeTrack0 && zone <= ArrangeTrack11)
    {
        // "ArrangeTrack_0" is the track after the master track.
        binding = {};
        const auto arrangement = host.getArrangement();
        // Index 0 is the master track, so zone 38 gives index 1 and zone 40 gives index 3, which
        // needs at least four tracks. With fewer, the binding stays empty as reset above.
        const auto index = static_cast<size_t> (zone - ArrangeTrack0 + 1);

        if (arrangement != nullptr && index < arrangement->getTracks().size())
            binding = { arrangement->getUid(), (*std::next (arrangement->getTracks().begin(), static_cast<std::ptrdiff_t> (index)))->getUid() };
    }
    else
        binding = {};
}

void Model::attachTrack()
{
    if (binding.arrangementUid == 0 || binding.trackUid == 0)
    {
        trackObserver.reset();
        return;
    }

    const auto arrangement = host.getProject().getArrangement (binding.arrangementUid);
    const auto track = arrangement != nullptr ? arrangement->getTrack (binding.trackUid) : nullptr;

    if (track != nullptr)
        trackObserver = std::make_unique<Sequencer::ScopedObserver<Model, Sequencer::Track>> (*this, *track);
}

std::vector<unsigned int> Model::getSuggestionClips() const
{
    std::vector<unsigned int> clips;
    const auto arrangement = suggestArrangement.lock();
    const auto master = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;

    // Suggestions that are switched off look the same to rebuild as an empty row.
    if (! liveSuggest.load() || master == nullptr)
        return clips;

    for (const auto uid : master->getClips())
    {
        // Counts the clips kept, not those visited, so a skipped rest does not use up one of the
        // eight places.
        if (clips.size() == maxSuggestions)
            break;

        if (const auto clip = arrangement->getClip (uid); clip != nullptr && ! isRest (*clip))
            clips.push_back (uid);
    }

    return clips;
}

void Model::rebuild()
{
    std::vector<Entry> rebuilt;
    // The clips may have other sequences by now, so the observers are collected afresh along with
    // the entries.
    sequenceObservers.clear();

    const auto arrangement = binding.arrangementUid != 0 ? host.getProject().getArrangement (binding.arrangementUid) : nullptr;
    const auto track = arrangement != nullptr && binding.trackUid != 0 ? arrangement->getTrack (binding.trackUid) : nullptr;

    if (track != nullptr)
    {
        for (const auto uid : track->getClips())
        {
            // An entry is made even when the uid has no clip, so that the entry index stays equal
            // to the clip's position in the track. Such an entry gets an empty sequence from
            // prepare.
            rebuilt.push_back (makeEntry (binding.arrangementUid, binding.trackUid, uid));

            if (const auto clip = arrangement->getClip (uid); clip != nullptr && clip->getNoteSequence() != nullptr)
                sequenceObservers.emplace_back (*this, *clip->getNoteSequence());
        }
    }

    // Taken before the suggestions are appended, as it marks where the bound clips end in the
    // shared list.
    const auto boundCount = static_cast<int> (rebuilt.size());

    // The master track needs no test inside the loop, because getSuggestionClips returns clips
    // only when there is one.
    if (const auto suggestions = suggestArrangement.lock(); suggestions != nullptr)
        for (const auto uid : getSuggestionClips())
            rebuilt.push_back (makeEntry (suggestions->getUid(), suggestions->getMasterTrack()->getUid(), uid));

    for (auto& entry : rebuilt)
        prepare (entry);

    // Cleared before makeKeys reads the settings: a setter that runs in between raises the flag
    // again and the next tick lays out the keys once more. Clearing it afterwards could lose that
    // change.
    keysChanged.store (false);
    auto keys = makeKeys (boundCount, static_cast<int> (rebuilt.size()) - boundCount);

    {
        // Only swaps happen under the lock. The old entries and their sequences now sit in the
        // local variables and are freed when the method ends, after the lock is released.
        const juce::ScopedLock scope (lock);
        std::swap (entries, rebuilt);
        std::swap (boundKeys, keys);
        boundClipCount = boundCount;
    }

    announce (getBoundKeys());
}

// The entry starts with empty ready slots and a loop quantization of -1, both of which prepare
// fills in.
Model::Entry Model::makeEntry (unsigned int arrangementUid, unsigned int trackUid, unsigned int clipUid) const
{
    Entry entry { Playback::SequenceInfo (Playback::ClipInfo (arrangementUid, trackUid, clipUid, -1.0, false), Playback::Source::BoundKey, Playback::SequenceInfo::noKey), {} };

    // A chord of a further track of the main arrangement sounds with that track's instrument.
    const auto main = host.getArrangement();
    // Stays null for clips of any other arrangement, so those keep the default inject track.
    const auto master = main != nullptr && main->getUid() == arrangementUid ? main->getMasterTrack() : nullptr;

    if (master != nullptr && master->getUid() != trackUid)
        entry.clip.injectTrackUid = trackUid;

    return entry;
}

void Model::prepare (Entry& entry) const
{
    // Created before the clip is looked up, so that an entry without a clip still owns a sequence.
    // refillReadyCopies dereferences it without a test.
    auto sequence = std::make_unique<juce::MidiMessageSequence>();
    const auto arrangement = host.getProject().getArrangement (entry.clip.arrangementUid);

    if (const auto clip = arrangement != nullptr ? arrangement->getClip (entry.clip.clipUid) : nullptr)
    {
        if (isChordClip (*clip))
            clip->getNoteSequence()->exportMidiMessages (*sequence, -1.0, true, 1.0f);
        else
            clip->exportMidiMessages (*sequence, 1.0f);

        if (clip->getNoteSequence() != nullptr)
            entry.clip.loopQuantization = clip->getNoteSequence()->getLoopQuantization();
    }

    entry.clip.setSequence (std::move (sequence));

    // The entry's own sequence must be set by now, as the ready copies are made from it.
    for (auto& copy : entry.ready)
        copy = std::make_unique<juce::MidiMessageSequence> (*entry.clip.sequence);
}

void Model::refillReadyCopies()
{
    // Only this thread changes the entries' own sequences, so they are copied outside the lock;
    // the audio thread only takes copies away, under it.
    std::vector<std::unique_ptr<juce::MidiMessageSequence>> copies;
    // Holds one index per empty slot, so an entry that has lost both copies appears twice.
    std::vector<size_t> wanted;
    {
        const juce::ScopedLock scope (lock);

        for (size_t i = 0; i < entries.size(); ++i)
            for (const auto& copy : entries[i].ready)
                if (copy == nullptr)
                    wanted.push_back (i);
    }

    for (const auto index : wanted)
        copies.push_back (std::make_unique<juce::MidiMessageSequence> (*entries[index].clip.sequence));

    // The audio thread may have taken or returned copies since the slots were counted, so free
    // slots are searched again. A copy that finds none stays in the local list and is freed after
    // the lock is released. The indices still fit, because entries are replaced on this thread
    // only.
    const juce::ScopedLock scope (lock);

    for (size_t n = 0; n < wanted.size(); ++n)
        for (auto& copy : entries[wanted[n]].ready)
            if (copy == nullptr)
            {
                copy = std::move (copies[n]);
                break;
            }
}

// Renews a single entry in place, which changes neither the number nor the order of the clips, so
// the keys stay as they are and nothing is announced.
void Model::onNoteSequenceChanged (Sequencer::NoteSequence& sequence)
{
    const auto arrangement = host.getProject().getArrangement (binding.arrangementUid);

    if (arrangement == nullptr)
        return;

    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto clip = arrangement->getClip (entries[i].clip.clipUid);

        if (clip == nullptr || clip->getNoteSequence().get() != &sequence)
            continue;

        // Exported into a local entry first, so that the lock covers just the swap and the old
        // sequences are freed after it.
        auto prepared = makeEntry (entries[i].clip.arrangementUid, entries[i].clip.trackUid, entries[i].clip.clipUid);
        prepare (prepared);

        const juce::ScopedLock scope (lock);
        std::swap (entries[i], prepared);
        return;
    }
}

void Model::selectedScaleChanged (std::shared_ptr<MusicTheory::Scale> newScale)
{
    scale = std::move (newScale);
    // Runs at once instead of raising the flag, since the scale is used on this thread only. It
    // affects the layout but not the exported MIDI, so no rebuild is needed.
    updateKeys();
}

void Model::parameterChanged (const juce::String& parameterID, float)
{
    if (parameterID == mainTabsID || parameterID == createModeID)
        announce (getBoundKeys());
}

// Lays out new keys for the entries already there, without exporting any clip again.
void Model::updateKeys()
{
    keysChanged.store (false);
    int boundCount = 0, total = 0;
    {
        const juce::ScopedLock scope (lock);
        boundCount = boundClipCount;
        total = static_cast<int> (entries.size());
    }

    // The bound count is -1 until the first rebuild. Subtracting it as it is would add a
    // suggestion that does not exist.
    auto keys = makeKeys (boundCount, total - std::max (0, boundCount));
    {
        const juce::ScopedLock scope (lock);
        std::swap (boundKeys, keys);
    }

    announce (getBoundKeys());
}

// The chord types override the stored mode without changing it, so the chosen pattern returns once
// another lock type is set.
Mode Model::getEffectiveMode() const noexcept
{
    const auto type = static_cast<Parameters::KeysLockType> (keysLockType.load());
    const auto chordType = type == Parameters::KeysLockType::ChordNotes || type == Parameters::KeysLockType::ChordExtensions
                           || type == Parameters::KeysLockType::ChordScales;
    return chordType ? Mode::BlackKeys : static_cast<Mode> (mode.load());
}

std::vector<std::uint8_t> Model::makeKeys (int boundCount, int suggestionCount) const
{
    std::vector<std::uint8_t> keys;

    // Without a bound clip there are no suggestion keys either, as their start is measured from
    // the last bound key.
    if (boundCount <= 0)
        return keys;

    const auto effectiveMode = getEffectiveMode();
    const auto& offsets = offsetsOf (effectiveMode, scale);
    // The pattern repeats an octave higher after n keys: with n = 7, index 8 takes the second
    // offset plus 12. keyAt divides by n, so the list must not be empty.
    const auto n = static_cast<int> (offsets.size());
    // Octave 2 with no added semitones gives 24 + 24 = 48.
    auto base = 24 + 12 * octave.load() + semitones.load();

    // Only the root's pitch class is added: a root of pitch 62 adds 2 and moves a base of 48 to
    // 50.
    if (effectiveMode == Mode::ScaleKeys && scale != nullptr)
        base += scale->getNote()->getPitch() % 12;

    // A key past 255 cannot be stored: it keeps its place as 255, which no note plays.
    const auto keyAt = [&] (int start, int i) { return static_cast<std::uint8_t> (std::min (noKey, start + 12 * (i / n) + offsets[static_cast<size_t> (i % n)])); };

    for (int i = 0; i < boundCount; ++i)
        keys.push_back (keyAt (base, i));

    // Suggestion entries can outlive the mode until the next rebuild, and during that time they
    // get no keys.
    if (suggestionCount > 0 && liveSuggest.load())
    {
        auto start = static_cast<int> (keys.back()) + 2;

        // Moves up to the next key with the base's pitch class, so that the pattern starts on its
        // root again: with base 48 and a last key of 59, the start goes from 61 to 72. The search
        // stops at 127. After a last key of 255 it does not run at all, and the suggestions become
        // 255 too.
        while (start <= 126 && (start % 12) != (((base % 12) + 12) % 12))
            ++start;

        for (int h = 0; h < suggestionCount; ++h)
            keys.push_back (keyAt (start, h));
    }

    return keys;
}

void Model::announce (const std::vector<std::uint8_t>& keys)
{
    notify<Observer> ([&keys] (Observer* observer) { observer->onBoundKeysChanged (keys); });
}
} // namespace Tonvia::Bind
