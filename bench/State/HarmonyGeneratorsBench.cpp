/*
 * Times the chord generators behind the Create page's suggestions: pathways between two scales,
 * chord groups, colour settings, related chords and neo-Riemannian rows. Scales and chords are
 * looked up before each loop, and scales come through warmKey() so that their caches are full. For
 * colours, coloursOf() turns one setting into a generator call, choosing by the type of
 * subcategory the setting holds, and the benchmark walks 40 settings through it. Result counts are
 * reported as counters, which shows whether a faster run simply produced fewer chords.
 */
#include "State/Utils.h"

#include "Data/TonviaData.h"
#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Note.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"

#include <benchmark/benchmark.h>

#include <iterator>
#include <variant>

// One click on the Create page runs several of these on the message thread; together they must
// fit one 16 ms frame: pathways 0.3 ms, mode groups 1 ms, a whole colour cycle 5 ms, related chords
// 0.3 ms, the neo-Riemannian row with its revoicing 0.1 ms.
namespace Tonvia::State
{
namespace
{
    Utils::ScalePtr key (const char* name)
    {
        return MusicTheory::ScalesData::get().getScaleFromName (name);
    }

    // Scales answer chord questions from a cache filled on first use, as they do after start-up.
    Utils::ScalePtr warmKey (const char* name)
    {
        auto scale = key (name);

        // The returned chords are dropped; the calls matter for filling the cache. Without them
        // the first timed pass would carry that cost.
        for (const auto& note : scale->getNotes())
            scale->getChordsForNote (note);

        return scale;
    }

    // Builds the data once, on the first call. The order of the two statics matters: the temporary
    // file exists before the data that takes its path, and is destroyed after it, because statics
    // are destroyed in reverse order.
    const Data::TonviaData& content()
    {
        static const juce::TemporaryFile folder;
        static const Data::TonviaData data (folder.getFile());
        return data;
    }

    // Merges several lambdas into one callable, so that std::visit picks the one whose parameter
    // fits the held alternative. The template arguments are deduced from the braces.
    template <typename... Handlers>
    struct Overloaded : Handlers...
    {
        using Handlers::operator()...;
    };

    Utils::ChordList substitutionChords (SubstitutionSubcategory substitution, const Utils::ScalePtr& scale, int octave)
    {
        switch (substitution)
        {
            case SubstitutionSubcategory::Parallel:
                return Utils::getParallelChords (scale, octave);
            case SubstitutionSubcategory::NegativeHarmony:
                return Utils::getNegativeHarmonyChords (scale, octave);
            case SubstitutionSubcategory::Dominant:
                return Utils::getDominantChords (scale, octave);
            case SubstitutionSubcategory::Subdominant:
                return Utils::getSubdominantChords (scale, octave);
            case SubstitutionSubcategory::Dorian:
            case SubstitutionSubcategory::Phrygian:
            case SubstitutionSubcategory::Lydian:
            case SubstitutionSubcategory::Mixolydian:
            case SubstitutionSubcategory::Locrian:
            default:
            {
                // The mode groups the Create page takes for Dorian to Locrian.
                constexpr int modeGroups[] { 1, 2, 4, 5, 6 };
                // Counts from Dorian, so it relies on the five modes being declared in a row:
                // Dorian gives 0 and group 1, Lydian gives 2 and group 4. Values that arrive
                // through default may lie before Dorian and wrap around as size_t; the modulo
                // still keeps the index between 0 and 4.
                const auto modal = static_cast<size_t> (substitution) - static_cast<size_t> (SubstitutionSubcategory::Dorian);
                return Utils::getModalChords (scale, octave, modeGroups[modal % std::size (modeGroups)]);
            }
        }
    }

    Utils::ChordList extensionChords (ExtensionSubcategory extension, const Utils::ScalePtr& scale, int octave)
    {
        const auto suspended = extension == ExtensionSubcategory::Suspended;
        // The enumerator's value plus 3 is the size requested, so value 0 asks for 3 and value 2
        // for 5. Suspended asks for 3 whatever its own value, because just the roots of those
        // chords are used. front() needs at least one group in the result.
        auto chords = Utils::fetchChordsGroupFromMusicData (scale, suspended ? 3 : static_cast<int> (extension) + 3).front();

        for (auto& chord : chords)
        {
            chord->setOctave (octave);

            // Replaces the list entry itself, since chord is a reference. A chord on D becomes the
            // one named "D sus2".
            if (suspended)
                chord = MusicTheory::ChordsData::get().getChordFromName (chord->getRoot()->getName() + " sus2");
        }

        return chords;
    }

    // The chords of one colour setting, as the Create page asks for them.
    Utils::ChordList coloursOf (const ColourSettings& setting, const Utils::ScalePtr& scale, int octave)
    {
        // Checked ahead of the visit because voicing chords need the loaded data and have no
        // handler below; a mapped setting would otherwise reach a handler that knows nothing of
        // its voicing.
        if (const auto set = ColourSettings::voicingIndexMap.find (setting.subcategory); set != ColourSettings::voicingIndexMap.end())
            return Utils::getVoicingChords (content(), scale, set->second, octave).first;

        // The handlers with a named type win over the generic one at the end, which catches the
        // remaining alternatives and returns an empty list. All handlers must return ChordList, as
        // std::visit requires a single result type.
        return std::visit (Overloaded { [&] (ExtensionSubcategory extension) { return extensionChords (extension, scale, octave); },
                                        [&] (VariationSubcategory degree) { return Utils::getVariationChords (scale, degree, octave); },
                                        [&] (InversionSubcategory inversion) { return Utils::getInversionChords (scale, inversion, octave); },
                                        [&] (SubstitutionSubcategory substitution) { return substitutionChords (substitution, scale, octave); },
                                        [] (auto) { return Utils::ChordList(); } },
                           setting.subcategory);
    }

    void BM_AllSuggestedChordsFourSharedChords (benchmark::State& state)
    {
        // The two keys share four triads: C major, E minor, G major and A minor.
        const auto source = warmKey ("C Major scale"), destination = warmKey ("G Major scale");

        for (auto _ : state)
            benchmark::DoNotOptimize (Utils::getAllSuggestedChords (source, destination, 3));

        state.counters["pathways"] = static_cast<double> (Utils::getAllSuggestedChords (source, destination, 3).size());
    }
    BENCHMARK (BM_AllSuggestedChordsFourSharedChords)->Unit (benchmark::kMicrosecond);

    void BM_FetchChordsGroupSevenNoteChords (benchmark::State& state)
    {
        const auto scale = warmKey ("C Major scale");

        for (auto _ : state)
            benchmark::DoNotOptimize (Utils::fetchChordsGroupFromMusicData (scale, 7));
    }
    BENCHMARK (BM_FetchChordsGroupSevenNoteChords)->Unit (benchmark::kMicrosecond);

    void BM_AllFortyColourSettings (benchmark::State& state)
    {
        const auto scale = warmKey ("E Minor scale");
        // Called for its side effect: the data is loaded here and not inside the first timed pass.
        content();
        size_t chords = 0;

        for (auto _ : state)
        {
            // Reset on each pass so that the counter reports one cycle of 40 settings and not the
            // sum over all iterations. The variable lives outside the loop because the counter
            // reads it afterwards.
            chords = 0;
            // Starting from Triads every time makes each pass walk the same 40 settings.
            ColourSettings setting { ColourCategory::Extension, ExtensionSubcategory::Triads };

            for (int i = 0; i < 40; ++i, setting = setting.next())
                chords += coloursOf (setting, scale, 2).size();

            benchmark::DoNotOptimize (chords);
        }

        state.counters["chords"] = static_cast<double> (chords);
    }
    BENCHMARK (BM_AllFortyColourSettings)->Unit (benchmark::kMillisecond);

    void BM_RelatedChordsOfATriad (benchmark::State& state)
    {
        const auto chord = MusicTheory::ChordsData::get().getChordFromName ("D min");

        for (auto _ : state)
            benchmark::DoNotOptimize (Utils::getRelatedChords (chord));
    }
    BENCHMARK (BM_RelatedChordsOfATriad)->Unit (benchmark::kMicrosecond);

    void BM_NeoRiemannianRowWithPreservedVoices (benchmark::State& state)
    {
        const auto chord = MusicTheory::ChordsData::get().getChordFromName ("F#/Gb min7");

        for (auto _ : state)
        {
            // The row is generated inside the loop because its time budget covers generation and
            // revoicing together.
            const auto transforms = Utils::getAllNeoRiemannianChords (chord);

            // Each chord is revoiced against the same starting chord, not against its neighbour in
            // the row.
            for (const auto& transform : transforms)
                Utils::preserveVoices2 (chord, transform);

            benchmark::DoNotOptimize (transforms.data());
        }
    }
    BENCHMARK (BM_NeoRiemannianRowWithPreservedVoices)->Unit (benchmark::kMicrosecond);
} // namespace
} // namespace Tonvia::State
