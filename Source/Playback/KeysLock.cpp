/*
 * Remaps played notes in two halves that meet in publishedMaps. Callbacks and setters store a new
 * scale, key list, type or bypass and raise mapsDirty; timerCallback() also looks for a newly
 * played chord, and when the flag is up it turns this state into flat tables and redraws the
 * keyboard's marks and labels. On the audio side process() reads the tables once per block, asks
 * processMessage() where a note goes, and sends it through press() and release(), which count the
 * keys sounding it. heldNotes ties a release to the note sent at its press, even if the tables
 * changed in between.
 */
#include "Playback/KeysLock.h"

#include "KeyState/KeyboardStateManager.h"
#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Note.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Playback/LiveHost.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/Chord.h"
#include "Sequencer/Clip.h"
#include "Sequencer/Project.h"

namespace Tonvia::Playback
{
namespace
{
using Parameters::KeysLockType;

constexpr int timerHz = 20;
constexpr int midiBufferBytes = 1024 * 1024;
// The white-key tables cover keys 0 to 126, so key 127 must be ruled out before it indexes one;
// processMessage() passes it through unchanged under the types that use them.
constexpr int numMappedKeys = 127;

int whitePositionOf (int key) noexcept { return MusicTheory::ScalesData::getWhiteNotePositionInOctave (key); }

// Shared texts, so that labelling the keyboard copies references instead of making strings.
const juce::String& numberLabel (int number)
{
    // Indexed from 1: callers pass a white-key position or a chord-note number, both 1 to 7, and a
    // 0 would index far outside the array.
    static const std::array<juce::String, 16> labels { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16" };
    return labels[static_cast<size_t> (number - 1)];
}

// Rounds down below zero too, where plain division rounds toward zero. Key 71 gives -1, which must
// be octave -1 and not 0: -((1 + 11) / 12) = -1. Key 59 gives -13, hence -((13 + 11) / 12) = -2.
int floorDiv (int value, int divisor) noexcept { return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor); }

// Skips notes outside 0 to 127 and stops storing at N, so a larger chord loses its last notes
// instead of overrunning the array. The returned count, not N, says how many entries are valid.
template <size_t N>
int copyNotes (std::array<std::uint8_t, N>& into, const std::vector<int>& notes) noexcept
{
    int count = 0;

    for (const auto note : notes)
        if (note >= 0 && note <= 127 && count < static_cast<int> (N))
            into[static_cast<size_t> (count++)] = static_cast<std::uint8_t> (note);

    return count;
}

// Prefers the scale's own spelling, so a label can read Bb rather than A#, and falls back to the
// sharp name without a scale or when the scale has no name for the pitch.
juce::String nameInScale (const std::shared_ptr<MusicTheory::Scale>& scale, const MusicTheory::Note& note)
{
    const auto name = scale != nullptr ? scale->getPitchName (note.getPitch() % 12) : juce::String();
    return name.isNotEmpty() ? name : note.getSharpName();
}

// Picks the thirteenth by the semitones the played chord already has: 0, 4, 7, 10 contains 10 and
// gives "13", while 0, 4, 7 gives "maj13". A minor chord gives "dim13" if it has a 6, otherwise
// "min13".
juce::String thirteenthName (const MusicTheory::ChordType& type)
{
    if (type.isMinor)
        return type.hasInterval (6) ? "dim13" : "min13";

    return type.hasInterval (10) ? "13" : "maj13";
}
} // namespace

KeysLock::KeysLock (LiveHost& hostToUse) : host (hostToUse)
{
    // Reserved up front so that process() does not normally allocate while it adds events.
    output.ensureSize (midiBufferBytes);
    // heldNotes has no initial value in the class, so it must be filled before the first block.
    forgetHeldNotes();

    for (int key = 0; key < numMappedKeys; ++key)
    {
        maps.scaleKeyMap[static_cast<size_t> (key)] = static_cast<std::uint8_t> (key);
        maps.chordScaleKeyMap[static_cast<size_t> (key)] = static_cast<std::uint8_t> (key);
    }

    // Published before the callbacks and the timer start: with no scale, no chord and each key
    // mapped to itself, a block that comes before the first rebuild keeps its notes under every
    // type.
    publishedMaps.write (maps);
    host.getBrowse().addListener (this);
    modelObserver = std::make_unique<Sequencer::ScopedObserver<KeysLock, Bind::Model>> (*this, host.getBindModel());
    liveObserver = std::make_unique<Sequencer::ScopedObserver<KeysLock, LivePlaybackEngine>> (*this, host.getLivePlaybackEngine());
    transportObserver = std::make_unique<Sequencer::ScopedObserver<KeysLock, Transport>> (*this, host.getTransport());
    startTimerHz (timerHz);
}

// The timer stops first, so no tick runs during teardown. The observers are the last members
// declared and so the first destroyed, before the fields their callbacks write to.
KeysLock::~KeysLock()
{
    stopTimer();
    host.getBrowse().removeListener (this);
}

//==============================================================================
void KeysLock::setType (KeysLockType newType) noexcept
{
    // Stored before the flag, so a tick that sees the flag also sees the new type. process() reads
    // the type directly and does not wait for the tick; the marks and labels do.
    type.store (static_cast<int> (newType));
    mapsDirty.store (true);
}

void KeysLock::setBypass (bool shouldBypass) noexcept
{
    bypass.store (shouldBypass);
    mapsDirty.store (true);
}

void KeysLock::setBypassFromGui (bool shouldBypass) noexcept
{
    guiBypass.store (shouldBypass);
    mapsDirty.store (true);
}

// Clears both tables together: a held note without its count could not be released, and a count
// without its held note would keep later releases of that note from ending it. Sends no note-offs
// itself.
void KeysLock::forgetHeldNotes() noexcept
{
    for (auto& channel : heldNotes)
        channel.fill (none);

    for (auto& channel : soundingKeys)
        channel.fill (0);
}

void KeysLock::press (int channel, int note, std::uint8_t velocity, int sample) noexcept
{
    auto& count = soundingKeys[static_cast<size_t> (channel)][static_cast<size_t> (note)];
    // Sticks at 255 instead of wrapping to 0, which would make a sounding note look silent.
    count = static_cast<std::uint8_t> (std::min (count + 1, 255));
    // The tables have 17 rows so that channels 1 to 16 index them directly; a MIDI message itself
    // needs a channel of at least 1.
    output.addEvent (juce::MidiMessage::noteOn (std::max (1, channel), note, velocity), sample);
    host.getKeyboardState().setKeyState (note, KeyStateBitSet::KeysLockPlaying, true);
}

void KeysLock::release (int channel, int note, std::uint8_t velocity, int sample) noexcept
{
    // A note that two keys sound ends with the last of them.
    auto& count = soundingKeys[static_cast<size_t> (channel)][static_cast<size_t> (note)];

    // The zero test comes first, so the byte is never decremented from 0 to 255. With two keys on
    // one note the first release takes 2 to 1 and returns, the second reaches 0 and sends the
    // note-off.
    if (count == 0 || --count > 0)
        return;

    output.addEvent (juce::MidiMessage::noteOff (std::max (1, channel), note, velocity), sample);
    host.getKeyboardState().setKeyState (note, KeyStateBitSet::KeysLockPlaying, false);
}

void KeysLock::process (juce::MidiBuffer& midi) noexcept
{
    // Type and tables are taken once at the top, so a change made meanwhile cannot split the notes
    // of one block.
    const auto lockType = getType();
    publishedMaps.read (maps);

    // The block leaves as it came. What was held is forgotten, because releases are not tracked
    // while bypassed and the entries would be stale afterwards.
    if (isBypassed())
    {
        forgetHeldNotes();
        return;
    }

    output.clear();

    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();
        const auto sample = metadata.samplePosition;

        // The message itself still goes out below, as it is not a note message.
        if (message.isAllNotesOff())
            forgetHeldNotes();

        if (! message.isNoteOnOrOff())
        {
            output.addEvent (message, sample);
            continue;
        }

        const auto channel = message.getChannel();
        const auto key = message.getNoteNumber();
        const auto target = processMessage (message, lockType);
        auto& held = heldNotes[static_cast<size_t> (channel)][static_cast<size_t> (key)];
        const auto velocity = message.getVelocity();

        // Passing true makes a note-on with velocity 0 count as a release, as running MIDI often
        // sends it. Without a held note, as for a key pressed during bypass, the release goes out
        // under its own number.
        if (message.isNoteOff (true))
        {
            if (held != none)
                release (channel, held, velocity, sample); // only the note the press started
            else if (target != dropped)
                output.addEvent (message, sample);

            held = none;
            continue;
        }

        // A key pressed again without a release first ends its earlier note; overwriting the entry
        // would lose track of that note and leave its count too high.
        if (held != none)
            release (channel, held, velocity, sample);

        held = none;

        if (target == dropped)
            continue;

        press (channel, target, velocity, sample);
        // The target is 0 to 127 here, since 255 was handled above, so it can never be mistaken
        // for the empty marker.
        held = static_cast<std::uint8_t> (target);
    }

    // Copied back, not swapped: the block's buffer keeps its own storage.
    midi.clear();
    // A count of -1 takes every event from sample 0 on.
    midi.addEvents (output, 0, -1, 0);
}

int KeysLock::processMessage (const juce::MidiMessage& message, KeysLockType lockType) const noexcept
{
    const auto key = message.getNoteNumber();

    // Bound keys come before the lock type: they keep their own number, so the lock never moves or
    // drops them.
    if (maps.bound[static_cast<size_t> (key)])
        return key;

    // Octaves count from key 72, where a chord sounds at its stored pitch. Key 60 is octave -1 and
    // plays it 12 semitones lower.
    const auto octave = floorDiv (key - 72, 12);
    const auto white = whitePositionOf (key);
    const auto inMidiRange = [] (int note) { return note >= 0 && note <= 127 ? note : dropped; };
    const auto chordNote = [&] (const std::array<std::uint8_t, maxChordNotes>& notes, int count, bool climb)
    {
        // White keys walk through the chord's notes. With 60, 64, 67 the keys 72, 74, 76 play
        // those three; key 77 is white key 4, so index 3 % 3 = 0 and, when climbing, turn 3 / 3 =
        // 1 give 60 + 12 = 72. Without climbing it would repeat 60. The count must not be 0, which
        // the callers test first.
        const auto index = (white - 1) % count;
        const auto turns = climb ? (white - 1) / count : 0;
        const auto note = notes[static_cast<size_t> (index)] + 12 * (octave + turns);
        return note >= 12 && note <= 127 ? note : dropped;
    };

    switch (lockType)
    {
        case KeysLockType::ScaleNotesMapped:
            // The offset is looked up by pitch class: -1 at class 1 sends key 61 to 60. Without a
            // scale the key stays as it is.
            return maps.hasScale ? inMidiRange (key + maps.offsets[static_cast<size_t> (key % 12)]) : key;

        case KeysLockType::ScaleNotesOnly:
            // Bit n of the mask stands for pitch class n, so key 61 passes only if bit 1 is set.
            return ! maps.hasScale || (maps.scaleMask >> (key % 12)) & 1 ? key : dropped;

        case KeysLockType::ScaleWhiteKeys:
            return maps.hasScale && key < numMappedKeys ? maps.scaleKeyMap[static_cast<size_t> (key)] : key;

        case KeysLockType::ChordNotes:
            // Without a chord the keys play normally rather than falling silent. Once there is
            // one, black keys are dropped.
            if (maps.chord.numChordNotes == 0)
                return key;
            return white < 1 ? dropped : chordNote (maps.chord.chordNotes, maps.chord.numChordNotes, true);

        case KeysLockType::ChordExtensions:
            if (maps.chord.numExtensionNotes == 0)
                return key;
            return white < 1 ? dropped : chordNote (maps.chord.extensionNotes, maps.chord.numExtensionNotes, false);

        case KeysLockType::ChordScales:
            return maps.hasChordScale && key < numMappedKeys ? maps.chordScaleKeyMap[static_cast<size_t> (key)] : key;
    }

    return key;
}

//==============================================================================
void KeysLock::selectedScaleChanged (std::shared_ptr<MusicTheory::Scale> scale)
{
    selectedScale = std::move (scale);
    mapsDirty.store (true);
}

void KeysLock::onBoundKeysChanged (const std::vector<std::uint8_t>& keys)
{
    // A copy, since the list is read again at later ticks and in edit mode.
    boundKeys = keys;
    mapsDirty.store (true);
}

void KeysLock::toggleBoundKeysForEditMode (bool on)
{
    for (const auto key : boundKeys)
        host.getKeyboardState().setKeyState (key, KeyStateBitSet::BoundKeyInEdit, on);
}

void KeysLock::timerCallback()
{
    // Polled at every tick, even when nothing else changed, because a new chord does not raise the
    // flag by itself.
    if (updateLastChordPlayed())
        mapsDirty.store (true);

    // The flag is cleared before the work, not after it: a change that arrives during the rebuild
    // raises it again and is handled at the next tick instead of being lost.
    if (! mapsDirty.exchange (false))
        return;

    rebuild();
    updateKeyState();
    updateKeyNames();
}

bool KeysLock::isWhiteKey (int key) noexcept { return whitePositionOf (key) >= 1; }

// Needs a non-null scale. Black keys, and white keys whose degree the scale lacks, are stored as
// 255, which fits the byte and compares equal to dropped when read back.
std::array<std::uint8_t, 127> KeysLock::makeWhiteKeyMap (const std::shared_ptr<MusicTheory::Scale>& scale)
{
    // The pitch class each white key's degree plays (I on C to VII on B), or -1.
    std::array<int, 7> degreePitches {};
    for (size_t position = 0; position < degreePitches.size(); ++position)
    {
        const auto degree = scale->getNoteAtDegree (MusicTheory::ScalesData::degrees[position]);
        degreePitches[position] = degree != nullptr ? degree->getPitch() % 12 : -1;
    }

    std::array<std::uint8_t, 127> map {};
    const auto root = scale->getNote()->getPitch() % 12;

    for (int key = 0; key < numMappedKeys; ++key)
    {
        const auto white = whitePositionOf (key);
        const auto pitch = white >= 1 ? degreePitches[static_cast<size_t> (white - 1)] : -1;
        // Degrees whose pitch class lies below the root move up an octave, so the row from C to B
        // rises. In D major key 60 plays 60 + 2 = 62, and key 71 plays C sharp: 60 + 1 + 12 = 73,
        // not 61.
        const auto note = key - key % 12 + pitch + (pitch < root ? 12 : 0);
        map[static_cast<size_t> (key)] = static_cast<std::uint8_t> (pitch >= 0 && note >= 12 && note <= 127 ? note : dropped);
    }

    return map;
}

// Starts from empty tables each time, so a scale or bound key that has gone leaves nothing behind.
// The audio thread's own copy in maps is not touched here.
void KeysLock::rebuild()
{
    Maps rebuilt;
    rebuilt.chord = chordInfo;

    // A key of 128 or more has no slot and is skipped.
    for (const auto key : boundKeys)
        if (key < rebuilt.bound.size())
            rebuilt.bound[key] = true;

    for (int key = 0; key < numMappedKeys; ++key)
        rebuilt.scaleKeyMap[static_cast<size_t> (key)] = rebuilt.chordScaleKeyMap[static_cast<size_t> (key)] = static_cast<std::uint8_t> (key);

    if (selectedScale != nullptr)
    {
        rebuilt.hasScale = true;
        rebuilt.scaleMask = selectedScale->getPitchClassMask();
        rebuilt.offsets = selectedScale->getLockedToScaleNotesPitchOffsetMap();
        rebuilt.scaleKeyMap = makeWhiteKeyMap (selectedScale);
    }

    if (chordScale != nullptr)
    {
        rebuilt.hasChordScale = true;
        rebuilt.chordScaleKeyMap = makeWhiteKeyMap (chordScale);
    }

    // Handed over in one piece once complete, so process() does not meet a half-filled table.
    publishedMaps.write (rebuilt);
}

// Wipes the marks first, so those of the previous type, scale or chord do not linger, also when
// the lock is bypassed.
void KeysLock::updateKeyState() const
{
    auto& keyboard = host.getKeyboardState();

    for (const auto state : { KeyStateBitSet::KeysLockMuted, KeyStateBitSet::KeysLockChordTrigger, KeyStateBitSet::KeysLockMapped })
        keyboard.setAllKeyState (state, false);

    keyboard.setScaleOverride (false, nullptr);

    if (isBypassed())
        return;

    const auto mark = [&keyboard] (int from, KeyStateBitSet::State state, auto&& shouldMark)
    {
        std::vector<int> keys;
        for (int key = from; key < numMappedKeys; ++key)
            if (shouldMark (key))
                keys.push_back (key);
        keyboard.setKeyState (keys, state, true);
    };

    // Dereferences the selected scale, so it may only run behind the null checks in the cases
    // below.
    const auto outOfScale = [this] (int key) { return ! selectedScale->containsPitch (key % 12); };

    switch (getType())
    {
        case KeysLockType::ScaleNotesMapped:
            if (selectedScale != nullptr)
                mark (0, KeyStateBitSet::KeysLockMapped, outOfScale);
            break;

        case KeysLockType::ScaleNotesOnly:
            if (selectedScale != nullptr)
                mark (0, KeyStateBitSet::KeysLockMuted, outOfScale);
            break;

        case KeysLockType::ScaleWhiteKeys:
            if (selectedScale != nullptr)
            {
                keyboard.setScaleOverride (true, nullptr);
                // Starts at 12, the lowest note makeWhiteKeyMap() keeps.
                mark (12, KeyStateBitSet::KeysLockMuted, [] (int key) { return ! isWhiteKey (key); });
            }
            break;

        case KeysLockType::ChordScales:
            if (chordScale != nullptr)
            {
                keyboard.setScaleOverride (true, nullptr);
                mark (12, KeyStateBitSet::KeysLockChordTrigger, isWhiteKey);
            }
            break;

        case KeysLockType::ChordNotes:
        case KeysLockType::ChordExtensions:
            // Marks start at 24: for a chord built on 60 that key lies four octaves below 72 and
            // plays 60 - 48 = 12, the lowest note chordNote() lets through.
            if ((getType() == KeysLockType::ChordNotes ? chordInfo.numChordNotes : chordInfo.numExtensionNotes) > 0)
                mark (24, KeyStateBitSet::KeysLockChordTrigger, isWhiteKey);
            break;
    }
}

// Resets the names before any early return, so a bypassed lock shows none of its labels. The
// result is true on every path.
bool KeysLock::updateKeyNames() const
{
    auto& keyboard = host.getKeyboardState();
    keyboard.resetKeyNames();

    if (isBypassed())
        return true;

    const auto lockType = getType();

    if ((lockType == KeysLockType::ScaleWhiteKeys && selectedScale != nullptr) || (lockType == KeysLockType::ChordScales && chordScale != nullptr))
    {
        for (int key = 0; key < numMappedKeys; ++key)
            if (isWhiteKey (key))
                keyboard.setKeyName (key, numberLabel (whitePositionOf (key)));
        return true;
    }

    if (lockType == KeysLockType::ChordExtensions && ! extensionNames.empty())
    {
        // Repeats by the same position arithmetic as processMessage(): six names put the first one
        // on the seventh white key again.
        for (int key = 24; key < numMappedKeys; ++key)
            if (isWhiteKey (key))
                keyboard.setKeyName (key, extensionNames[static_cast<size_t> (whitePositionOf (key) - 1) % extensionNames.size()]);
    }
    else if (lockType == KeysLockType::ChordNotes && chordInfo.numChordNotes > 0)
    {
        // Numbers which chord note a key plays, not its octave: with three notes F is (4 - 1) % 3
        // + 1 = 1 again.
        for (int key = 24; key < numMappedKeys; ++key)
            if (isWhiteKey (key))
                keyboard.setKeyName (key, numberLabel ((whitePositionOf (key) - 1) % chordInfo.numChordNotes + 1));
    }

    return true;
}

//==============================================================================
bool KeysLock::takeChordOfClip (const std::shared_ptr<Sequencer::Arrangement>& arrangement, unsigned int clipUid)
{
    const auto clip = arrangement != nullptr && clipUid != 0 ? arrangement->getClip (clipUid) : nullptr;
    const auto& sequence = clip != nullptr ? clip->getNoteSequence() : nullptr;

    // A clip that is not marked as a chord counts as no news, so the previous chord stays in
    // force.
    if (sequence == nullptr || ! sequence->properties.getOrDefault ("isChord", false))
        return false;

    return updateLastChordPlayed (sequence->getChord());
}

// While the transport runs only the timeline counts; otherwise a live clip does. Between chord
// clips the last chord stays.
bool KeysLock::updateLastChordPlayed()
{
    const auto playing = host.getLivePlaybackEngine().getCurrentlyPlayingClip();
    const LiveItem live { playing.arrangementUid, playing.trackUid, playing.clipUid, playing.isTrack };

    if (transportRunning.load())
    {
        // Marks whatever plays live as already seen, so the test below rejects it now, and it is
        // not taken as new when the transport stops.
        lastLiveItem = live;
        const auto arrangement = host.getArrangement();
        const auto master = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;
        const auto clipUid = master != nullptr ? master->getClipAtTime (host.getTransport().getPpqForCurrentTime() * 960.0) : 0u;

        // The uid is remembered only after its chord was taken, so a clip without a usable chord
        // is tried again at the next tick.
        if (clipUid != lastTimelineClipUid && takeChordOfClip (arrangement, clipUid))
        {
            lastTimelineClipUid = clipUid;
            return true;
        }
    }

    if (live.clipUid == 0 || live == lastLiveItem)
        return false;

    if (takeChordOfClip (host.getProject().getArrangement (live.arrangementUid), live.clipUid))
    {
        lastLiveItem = live;
        return true;
    }

    return false;
}

// Takes over the chord in steps: clear the old names, find a fitting scale, copy the notes, then
// derive the extension. It only changes message-thread state; the caller has to raise mapsDirty
// for the tables to follow.
bool KeysLock::updateLastChordPlayed (const std::shared_ptr<Sequencer::Chord>& chord)
{
    extensionNames.clear();

    if (chord == nullptr)
    {
        // Only the notes are cleared; chordScale keeps the scale found for an earlier chord.
        chordInfo = {};
        return true;
    }

    const auto internal = chord->getInternalChord (true);

    if (internal != nullptr)
    {
        // The analysis only reads the chord.
        scaleAnalysis.clear();
        scaleAnalysis.setChords ({ std::const_pointer_cast<MusicTheory::Chord> (internal) });
        scaleAnalysis.quickRunSingleResult();
        const auto results = scaleAnalysis.getResults();

        // When the analysis finds no scale the earlier one stays, so the white keys do not lose
        // their mapping.
        if (results != nullptr && ! results->empty() && results->front().getScale() != nullptr)
            chordScale = results->front().getScale();

        // The Browse model gets the results only while this type is active, so playing chords
        // under another type leaves its analysis alone.
        if (getType() == KeysLockType::ChordScales)
            host.getBrowse().setNewAnalysis (results, false);
    }

    const auto notes = chord->getMidiNotes();
    ChordInfo info;
    info.numChordNotes = copyNotes (info.chordNotes, std::vector<int> (notes.begin(), notes.end()));

    const auto root = chord->getRoot();
    const auto chordType = chord->getType();

    if (info.numChordNotes > 0 && root != nullptr)
    {
        // If the chord fits a selected seven-note scale, the extension is built from that scale's
        // own notes; otherwise a thirteenth of matching quality is looked up by name.
        if (selectedScale != nullptr && internal != nullptr && selectedScale->containsChord (internal) && selectedScale->isHeptatonic())
        {
            const auto [scaleNotes, midiNotes] = selectedScale->getDiatonicChordNotesAndMidiNotes (root, 7, 3);
            info.numExtensionNotes = copyNotes (info.extensionNotes, midiNotes);

            for (const auto& note : scaleNotes)
                extensionNames.push_back (nameInScale (selectedScale, *note));
        }
        else if (chordType != nullptr)
        {
            if (const auto thirteenth = MusicTheory::ChordsData::get().getChordFromName (root->getName(), thirteenthName (*chordType)))
            {
                std::vector<int> extension;
                // Places the intervals above the root in the octave from 60: on G, pitch class 7,
                // the intervals 0 and 10 become 67 and 77. If no thirteenth is found the extension
                // stays empty and the keys play normally.
                for (const auto interval : thirteenth->getChordType()->intervals)
                    extension.push_back (interval + thirteenth->getRoot()->getPitch() % 12 + 60);

                info.numExtensionNotes = copyNotes (info.extensionNotes, extension);

                for (const auto& note : thirteenth->getNotes())
                    extensionNames.push_back (nameInScale (selectedScale, *note));
            }
        }
    }

    chordInfo = info;
    return true;
}
} // namespace Tonvia::Playback
