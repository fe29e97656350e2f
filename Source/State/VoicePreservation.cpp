/*
 * Moves the notes of one chord to nearby notes of the next, then stores them as the next chord's
 * voicing. Each old pitch class first gets its nearest new one, which may bring several voices
 * together; spreadDoubledVoices then sends spare voices to pitch classes nobody sounds. Distances
 * are measured around the twelve pitch classes, and each voice keeps its starting note so that
 * later moves are judged from there.
 */
#include "State/Utils.h"

#include "MusicTheory/Chord.h"
#include "MusicTheory/Midi.h"
#include "MusicTheory/Note.h"
#include "MusicTheory/Voicing.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdlib>

namespace Tonvia::State::Utils
{
namespace
{
    constexpr const char* detectionKind = "detection";

    using PitchClasses = std::bitset<12>;

    PitchClasses pitchClassesOf (const std::vector<int>& midiNotes)
    {
        PitchClasses result;

        for (const auto midiNote : midiNotes)
            result.set (static_cast<size_t> (Midi::getPitchClass (midiNote)));

        return result;
    }

    int circularDistance (int first, int second)
    {
        // Pitch classes 11 and 0 differ by 11, which is 1 the other way round.
        const auto difference = std::abs (first - second);
        return difference <= 6 ? difference : 12 - difference;
    }

    // The note of the target pitch class the short way from the MIDI note, across the octave boundary
    // when that is where the short way goes.
    int movedShortWay (int midiNote, int target)
    {
        const auto pitchClass = Midi::getPitchClass (midiNote);
        const auto distance = circularDistance (pitchClass, target);
        auto shift = 0;

        // A target that is not reached by stepping the distance within the octave lies across its
        // boundary. From 60 to pitch class 11 the distance is 1, but 0 + 1 is not 11, so the shift
        // is -1 and the result is 59.
        if (target < pitchClass && pitchClass - distance != target)
            shift = 1;
        else if (target > pitchClass && pitchClass + distance != target)
            shift = -1;

        return target + 12 * ((midiNote - pitchClass) / 12 + shift);
    }

    // One moving voice: original never changes and is the start of every move, while note is where
    // the voice sounds now.
    struct Voice
    {
        int original;
        int note;
    };

    // Each previous pitch class's nearest next pitch class, itself when the next chord keeps it; a pitch
    // class both chords keep is no destination for another voice. -1 where there is none.
    std::array<int, 12> nearestTargets (const PitchClasses& previous, const PitchClasses& next)
    {
        const auto shared = previous & next;
        std::array<int, 12> targets;
        targets.fill (-1);

        for (int from = 0; from < 12; ++from)
        {
            if (! previous[static_cast<size_t> (from)])
                continue;

            for (int to = 0; to < 12; ++to)
            {
                if (! next[static_cast<size_t> (to)])
                    continue;

                if (to == from)
                {
                    // Staying put replaces any candidate found earlier, and the break keeps later
                    // ones from replacing it.
                    targets[static_cast<size_t> (from)] = to;
                    break;
                }

                auto& target = targets[static_cast<size_t> (from)];

                // The strict comparison leaves a tie with the lower pitch class: from 7, both 5
                // and 9 are two steps away, and 5 wins.
                if (! shared[static_cast<size_t> (to)] && (target < 0 || circularDistance (from, to) < circularDistance (from, target)))
                    target = to;
            }
        }

        return targets;
    }

    // While a pitch class of the next chord is unsounded and voices share a pitch class, the sharing
    // voice that started nearest it (the lower one on a tie) moves there.
    void spreadDoubledVoices (std::vector<Voice>& voices, const PitchClasses& next)
    {
        // Each pass fills one missing pitch class, and only a voice from a doubled one may move,
        // so no sounded class falls silent. The loop therefore ends once nothing is missing or
        // nothing is doubled.
        for (;;)
        {
            std::array<int, 12> counts {};

            for (const auto& voice : voices)
                ++counts[static_cast<size_t> (Midi::getPitchClass (voice.note))];

            int missing = -1;

            for (int pitchClass = 0; pitchClass < 12 && missing < 0; ++pitchClass)
                if (next[static_cast<size_t> (pitchClass)] && counts[static_cast<size_t> (pitchClass)] == 0)
                    missing = pitchClass;

            Voice* mover = nullptr;

            for (auto& voice : voices)
            {
                if (missing < 0 || counts[static_cast<size_t> (Midi::getPitchClass (voice.note))] < 2)
                    continue;

                const auto distance = circularDistance (Midi::getPitchClass (voice.original), missing);

                // Held notes can move too when doubled. With 48 and 60 going to pitch classes 0
                // and 7, both are five steps from 7, so the lower one moves, to 43.
                if (mover == nullptr || distance < circularDistance (Midi::getPitchClass (mover->original), missing)
                    || (distance == circularDistance (Midi::getPitchClass (mover->original), missing) && voice.original < mover->original))
                    mover = &voice;
            }

            if (mover == nullptr)
                return;

            mover->note = movedShortWay (mover->original, missing);
        }
    }
} // namespace

std::vector<int> preserveMidiNotes (const std::vector<int>& previousMidiNotes, const std::vector<int>& nextMidiNotes)
{
    std::vector<int> result;

    if (previousMidiNotes.empty() || nextMidiNotes.empty())
        return result;

    // Going from 60, 64, 67 to pitch classes 0, 5, 9, the first targets give 60, 65, 65. Pitch
    // class 9 is then missing, and the voice from 67 is nearer to it than the one from 64, so the
    // result is 60, 65, 69.
    const auto next = pitchClassesOf (nextMidiNotes);
    const auto targets = nearestTargets (pitchClassesOf (previousMidiNotes), next);
    std::vector<Voice> voices;

    // A target of -1 means that every next pitch class is held by another voice, so this note is
    // left out.
    for (const auto midiNote : previousMidiNotes)
        if (const auto target = targets[static_cast<size_t> (Midi::getPitchClass (midiNote))]; target >= 0)
            voices.push_back ({ midiNote, movedShortWay (midiNote, target) });

    spreadDoubledVoices (voices, next);

    // Two voices on one key are one note.
    for (const auto& voice : voices)
        if (std::find (result.begin(), result.end(), voice.note) == result.end())
            result.push_back (voice.note);

    return result;
}

void applyMidiNotesToChord (const ChordPtr& chord, const std::vector<int>& midiNotes)
{
    if (chord == nullptr || midiNotes.empty())
        return;

    // The interval zero point moves with the octave: at octave 3 it is note 60, so 60, 65, 69
    // become 0, 5, 9.
    const auto base = 24 + 12 * chord->getOctave();
    std::vector<int> intervals;

    for (const auto midiNote : midiNotes)
        intervals.push_back (midiNote - base);

    const auto rootPitch = chord->getRoot() != nullptr ? chord->getRoot()->getPitch() : 0;
    chord->setVoicing (std::make_shared<MusicTheory::Voicing> (std::move (intervals), detectionKind, rootPitch, 0));
    chord->setInversionIdx (0);
}

void preserveVoices2 (const ConstChordPtr& previous, const ChordPtr& next)
{
    if (previous == nullptr || next == nullptr)
        return;

    // The notes of next are read before its voicing is replaced. The list is empty only when one
    // of the chords has no notes, and next then keeps its voicing.
    applyMidiNotesToChord (next, preserveMidiNotes (previous->getMidiNotes(), next->getMidiNotes()));
}
} // namespace Tonvia::State::Utils
