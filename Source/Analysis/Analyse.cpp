#include "Analysis/Analyse.h"

#include "MusicTheory/Chord.h"
#include "MusicTheory/Note.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScaleType.h"
#include "MusicTheory/ScalesData.h"

#include <algorithm>
#include <optional>

namespace Tonvia::MusicTheory
{
namespace
{
bool isCommonFamily (const Scale& scale)
{
    const auto& family = scale.getType()->parentScaleName;
    return family == "major" || family == "harmonic major" || family == "harmonic minor" || family == "melodic minor";
}

// The scales of the four common families, in catalogue order, picked out once.
const std::vector<std::shared_ptr<Scale>>& commonFamilyScales()
{
    static const auto scales = []
    {
        std::vector<std::shared_ptr<Scale>> result;
        for (const auto& scale : ScalesData::get().getScales())
            if (isCommonFamily (*scale))
                result.push_back (scale);
        return result;
    }();
    return scales;
}

std::vector<std::shared_ptr<Note>> notesInScale (const Scale& scale, const std::vector<std::shared_ptr<Note>>& notes)
{
    std::vector<std::shared_ptr<Note>> result;
    const auto mask = scale.getPitchClassMask();

    for (const auto& note : notes)
        if (note != nullptr && note->getPitch() >= 0 && note->getPitch() < 12 && ((mask >> note->getPitch()) & 1) != 0)
            result.push_back (note);

    return result;
}

// The two first ranking keys of a scale for the recorded inputs: notes in the scale and chords
// wholly in it, counted on bit masks without building a result.
std::pair<int, int> leadingKeys (const Scale& scale, const AnalyseResult::RecordedData& recorded)
{
    const auto mask = scale.getPitchClassMask();
    int notes = 0, chords = 0;

    for (const auto& note : recorded.notes)
        notes += (note != nullptr && note->getPitch() >= 0 && note->getPitch() < 12 && ((mask >> note->getPitch()) & 1) != 0) ? 1 : 0;

    for (auto chordMask : recorded.chordPitchClasses)
        chords += (chordMask != 0 && (chordMask & ~mask) == 0) ? 1 : 0;

    return { notes, chords };
}

// Calls visit with every candidate scale that holds at least one of the recorded notes, in catalogue order.
template <typename Visit>
void forEachResult (const std::shared_ptr<const AnalyseResult::RecordedData>& recorded, bool commonFamiliesOnly, Visit&& visit)
{
    for (const auto& scale : commonFamiliesOnly ? commonFamilyScales() : ScalesData::get().getScales())
    {
        auto matched = notesInScale (*scale, recorded->notes);

        if (! matched.empty())
            visit (AnalyseResult (scale, std::move (matched), recorded));
    }
}
} // namespace

void Analyse::setNotes (const std::vector<std::shared_ptr<Note>>& notes)
{
    const juce::ScopedLock sl (lock);

    if (&notes != &inputNotes)
        inputNotes = notes;
}

void Analyse::setChords (const std::vector<std::shared_ptr<Chord>>& chords)
{
    std::vector<std::shared_ptr<Note>> chordNotes;

    for (const auto& chord : chords)
        if (chord != nullptr)
            for (const auto& note : chord->getVoicingNotes())
                if (note != nullptr && std::find (chordNotes.begin(), chordNotes.end(), note) == chordNotes.end())
                    chordNotes.push_back (note);

    const juce::ScopedLock sl (lock);
    inputChords = chords;
    inputNotes = std::move (chordNotes);
}

void Analyse::clear()
{
    const juce::ScopedLock sl (lock);
    inputNotes.clear();
    inputChords.clear();
    results.reset();
}

std::shared_ptr<const Analyse::Results> Analyse::getResults() const
{
    const juce::ScopedLock sl (lock);
    return results;
}

std::vector<std::shared_ptr<Note>> Analyse::getNotes() const
{
    const juce::ScopedLock sl (lock);
    return inputNotes;
}

std::vector<std::shared_ptr<Chord>> Analyse::getChords() const
{
    const juce::ScopedLock sl (lock);
    return inputChords;
}

std::shared_ptr<const AnalyseResult::RecordedData> Analyse::recordInputs() const
{
    const juce::ScopedLock sl (lock);
    return std::make_shared<const AnalyseResult::RecordedData> (inputNotes, inputChords);
}

void Analyse::run()
{
    runOver (false);
}

void Analyse::quickRun()
{
    runOver (true);
}

void Analyse::runOver (bool commonFamiliesOnly)
{
    Results list;
    forEachResult (recordInputs(), commonFamiliesOnly, [&list] (AnalyseResult&& result) { list.push_back (std::move (result)); });
    std::sort (list.begin(), list.end());
    publish (std::move (list));
}

void Analyse::quickRunSingleResult()
{
    const auto recorded = recordInputs();
    std::optional<AnalyseResult> best;
    std::pair<int, int> bestKeys { 0, 0 };
    // With several notes the ranking starts with these two counts, so a scale behind the best on
    // them cannot win and needs no result of its own; one note ranks by other rules.
    const auto prune = recorded->notes.size() > 1;

    for (const auto& scale : commonFamilyScales())
    {
        const auto keys = leadingKeys (*scale, *recorded);

        if (keys.first == 0 || (prune && best.has_value() && keys < bestKeys))
            continue;

        AnalyseResult result (scale, notesInScale (*scale, recorded->notes), recorded);

        if (! best.has_value() || result < *best)
        {
            best = std::move (result);
            bestKeys = keys;
        }
    }

    Results list;

    if (best.has_value())
        list.push_back (std::move (*best));

    publish (std::move (list));
}

void Analyse::publish (Results list)
{
    auto published = std::make_shared<const Results> (std::move (list));
    const juce::ScopedLock sl (lock);
    results.swap (published);
    // The previous list is released once the lock is left, or later by whoever still holds it.
}
} // namespace Tonvia::MusicTheory
