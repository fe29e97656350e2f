#include "Sequencer/Transforms/Expressions.h"

#include "Analysis/Analyse.h"
#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Note.h"
#include "MusicTheory/NotesData.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScaleType.h"
#include "MusicTheory/ScalesData.h"

#include <array>
#include <functional>
#include <string_view>

namespace Tonvia::Sequencer::Expression
{
namespace
{
using MusicTheory::Scale;
using ScalePtr = std::shared_ptr<Scale>;

// The scale of a chord quality, without the mode search.
const char* getQualityScaleName (const juce::String& chordTypeName)
{
    struct Quality
    {
        std::array<std::string_view, 6> chordTypes;
        const char* scaleName;
    };

    static constexpr std::array<Quality, 4> qualities { {
        { { "maj", "maj7", "maj9", "maj11", "maj13" }, "Major scale" },
        { { "min", "min7", "min9", "min11", "min13", "min11 b13" }, "Minor scale" },
        { { "dim", "min7(b5)", "min7(b5) b9", "min11(b5 b9)", "min11(b5 b9) b13" }, "Locrian mode" },
        { { "aug", "maj7(#5)", "maj7(#5) #9", "maj7(#5) #9 #11", "maj13(#5 #9 #11)" }, "Lydian Augmented #2 scale" },
    } };

    const auto name = chordTypeName.toStdString();

    for (const auto& quality : qualities)
        for (const auto chordType : quality.chordTypes)
            if (! chordType.empty() && chordType == name)
                return quality.scaleName;

    return nullptr;
}

ScalePtr getScaleOn (const MusicTheory::Note& root, const char* typeName)
{
    return MusicTheory::ScalesData::get().getScaleFromName (root.getName() + " " + typeName);
}

// Keeps the scales of the best score so far; `better` tells whether a score beats the best.
template <class Better>
void keepBest (std::vector<ScalePtr>& kept, int& best, const ScalePtr& scale, int score, Better better)
{
    if (better (score, best))
    {
        kept.clear();
        best = score;
    }

    if (score == best)
        kept.push_back (scale);
}

ScalePtr searchModes (const std::vector<int>& midiNotes, const MusicTheory::Note& root, ScalePtr chordScale)
{
    if (chordScale == nullptr)
        chordScale = MusicTheory::ScalesData::get().getScaleFromName ("C Major scale");

    if (chordScale == nullptr)
        return {};

    // The modes on the root that hold most of the chord's notes...
    std::vector<ScalePtr> holdingChord;
    auto mostNotes = -1;

    for (const auto* family : { "Major scale", "Harmonic Minor scale", "Melodic Minor scale (asc)", "Harmonic Major scale" })
    {
        auto scale = getScaleOn (root, family);

        for (auto mode = 0; mode < 7 && scale != nullptr; ++mode, scale = scale->getNextMode())
            keepBest (holdingChord, mostNotes, scale, scale->getNbNoteInScale (midiNotes), std::greater<>());
    }

    // ...then of those the ones that miss fewest notes of the chord scale...
    std::vector<ScalePtr> fittingScale;
    auto fewestMisses = 8;

    for (const auto& scale : holdingChord)
        keepBest (fittingScale, fewestMisses, scale, 8 - chordScale->getNbNoteInScale (scale->getPitches (3)), std::less<>());

    if (fittingScale.empty())
        return {};

    // ...and of those the last of the chord scale's own family, else the first.
    auto candidate = fittingScale.front();

    for (size_t i = 1; i < fittingScale.size(); ++i)
        if (fittingScale[i]->getType()->parentScaleName == chordScale->getType()->parentScaleName)
            candidate = fittingScale[i];

    return candidate;
}

ScalePtr analyseAround (const std::vector<int>& midiNotes, int rootPitchClass)
{
    const auto& notesData = MusicTheory::NotesData::get();
    std::vector<std::shared_ptr<MusicTheory::Note>> notes;

    for (const auto pitch : midiNotes)
        if (auto note = notesData.getNoteFromPitch (pitch % 12))
            notes.push_back (std::move (note));

    MusicTheory::Analyse analyse;
    analyse.setNotes (notes);
    analyse.run();

    if (const auto results = analyse.getResults())
        for (const auto& result : *results)
            if (const auto& scale = result.getScale(); scale->getNote()->getPitch() == rootPitchClass && scale->isHeptatonic())
                return scale;

    return {};
}

int getReferencePitchClass (const std::vector<int>& midiNotes, const std::shared_ptr<MusicTheory::Note>& root, bool hasChord, bool modeSearch)
{
    if (hasChord)
        return root->getPitch();

    if (modeSearch)
        if (const auto chord = MusicTheory::ChordsData::get().getActiveChordFromMidiNotes (midiNotes); chord != nullptr && chord->getRoot() != nullptr)
            return chord->getRoot()->getPitch();

    return midiNotes.empty() ? -1 : midiNotes.front() % 12;
}
} // namespace

std::shared_ptr<MusicTheory::Scale> getDestinationPhraseScale (const std::vector<int>& midiNotes,
                                                               const std::shared_ptr<MusicTheory::Note>& root,
                                                               const std::shared_ptr<MusicTheory::ChordType>& chordType,
                                                               std::shared_ptr<MusicTheory::Scale> chordScale,
                                                               PhrasePlayMode mode,
                                                               bool modeSearch)
{
    if (mode == PhrasePlayMode::Scale)
        return chordScale;

    if (mode != PhrasePlayMode::Chord)
        return {};

    const auto hasChord = root != nullptr && chordType != nullptr;
    const auto rootPitchClass = getReferencePitchClass (midiNotes, root, hasChord, modeSearch);
    ScalePtr candidate;

    if (hasChord && modeSearch)
    {
        candidate = searchModes (midiNotes, *root, std::move (chordScale));
    }
    else if (hasChord)
    {
        if (const auto* scaleName = getQualityScaleName (chordType->name))
            candidate = getScaleOn (*root, scaleName);
    }

    return candidate != nullptr ? candidate : analyseAround (midiNotes, rootPitchClass);
}
} // namespace Tonvia::Sequencer::Expression
