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

std::vector<std::shared_ptr<Note>> notesInScale (const Scale& scale, const std::vector<std::shared_ptr<Note>>& notes)
{
    std::vector<std::shared_ptr<Note>> result;
    const auto mask = scale.getPitchClassMask();

    for (const auto& note : notes)
        if (note != nullptr && note->getPitch() >= 0 && note->getPitch() < 12 && ((mask >> note->getPitch()) & 1) != 0)
            result.push_back (note);

    return result;
}

// Calls visit with every candidate scale that holds at least one of the recorded notes, in catalogue order.
template <typename Visit>
void forEachResult (const std::shared_ptr<const AnalyseResult::RecordedData>& recorded, bool commonFamiliesOnly, Visit&& visit)
{
    for (const auto& scale : ScalesData::get().getScales())
    {
        if (commonFamiliesOnly && ! isCommonFamily (*scale))
            continue;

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
    std::optional<AnalyseResult> best;

    forEachResult (recordInputs(), true, [&best] (AnalyseResult&& result)
    {
        if (! best.has_value() || result < *best)
            best = std::move (result);
    });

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
