/*
 * Holds what the phrase-playing motions share: the choice of set and speed, the test that a slice
 * can take a phrase, the blending of velocities and the choice of a destination scale. `init`
 * stores the choices as properties, and `applyMotionTransform` reads them again on each call
 * before handing slice, set, chord and speed to the concrete motion. `getDestinationPhraseScale`
 * stands apart from the class state: it tries the scales the chord itself suggests and falls back
 * on a key analysis of the notes.
 */
#include "Sequencer/Transforms/Expressions.h"

#include "Analysis/Analyse.h"
#include "Data/ExpressionSets.h"
#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Note.h"
#include "MusicTheory/NotesData.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScaleType.h"
#include "MusicTheory/ScalesData.h"
#include "Sequencer/Project.h"
#include "Sequencer/Transforms/TransformParameters.h"

#include <array>
#include <cmath>
#include <functional>
#include <string_view>

namespace Tonvia::Sequencer::Expression
{
namespace
{
constexpr double barTicks = 3840.0;

// Every set the library's three trees list, keyed by its UUID; a set listed again keeps its place.
ParameterManager::ParamData makePatternParameter (const Data::ExpressionSets& library, const juce::Uuid& pattern)
{
    return Transforms::makeExpressionSetParameter ("ExpressionSet", "pattern", library.getAllExpressions(), pattern);
}
} // namespace

const juce::StringArray& getResolutionNames()
{
    static const juce::StringArray names { "x0.5", "x0.75", "x1", "x1.5", "x2" };
    return names;
}

double getSpeedFactor (int resolution)
{
    switch (resolution)
    {
        case Half: return 0.5;
        case ThreeQuarters: return 0.75;
        case OneAndHalf: return 1.5;
        case Double: return 2.0;
        case Normal:
        default: return 1.0;
    }
}

ExpressionType getExpressionType (const std::shared_ptr<const Data::ExpressionSet>& set)
{
    // A negative folder index means the folder is not an expression name; it becomes the
    // enumerator after the last real type, so the result can be stored and compared like the
    // others.
    const auto type = set != nullptr ? Data::ExpressionSets::getExpressionTypeOfFolder (set->folder) : -1;
    return type < 0 ? NoExpressionType : static_cast<ExpressionType> (type);
}

ExpressionTransform::ExpressionTransform (unsigned int uid, Project& owner, UndoManager& manager, bool serialise, juce::Uuid pattern)
    : MotionTransform (uid, owner, manager, serialise)
{
    if (pattern != juce::Uuid::null())
        init (pattern);
}

void ExpressionTransform::init (const juce::Uuid& pattern)
{
    properties.set ("pattern", pattern, InvisibleAction);

    // If the library gives no set, a stored "expressionType" is left as it was, so restored data
    // does not lose its type.
    if (const auto set = getExpressionSet())
        properties.set ("expressionType", static_cast<int> (getExpressionType (set)), InvisibleAction);

    registerParameter (makePatternParameter (getProject().getExpressionSets(), pattern));
    // The current property value is the parameter's starting value, so a speed restored by
    // `deserialize` survives the registration.
    registerParameter (Transforms::makeChoiceParameter<Resolution> ("Resolution", "resolution", getResolutionNames(),
                                                                    properties.getOrDefault ("resolution", static_cast<int> (Normal))));
}

juce::Uuid ExpressionTransform::getExpressionUuid() const
{
    return properties.getOrDefault ("pattern", juce::Uuid::null());
}

std::shared_ptr<const Data::ExpressionSet> ExpressionTransform::getExpressionSet() const
{
    const auto uuid = getExpressionUuid();
    return uuid.isNull() ? nullptr : getProject().getExpressionSets().getExpressionSetFromUUID (uuid);
}

double ExpressionTransform::getQuantization() const
{
    // A faster phrase has a shorter period: "x1.5" gives 3840 / 1.5 = 2560 ticks, "x0.75" gives
    // 5120.
    return barTicks / getSpeedFactor (properties.getOrDefault ("resolution", static_cast<int> (Normal)));
}

juce::String ExpressionTransform::getTitle() const
{
    const auto set = getProject().getExpressionSets().getExpressionSetFromUUID (getExpressionUuid());
    return set != nullptr ? set->name : "ERROR";
}

juce::String ExpressionTransform::getMainTitle() const
{
    const auto set = getProject().getExpressionSets().getExpressionSetFromUUID (getExpressionUuid());
    return set != nullptr ? set->folder : "ERROR";
}

void ExpressionTransform::deserialize (const SerializedData& data)
{
    MotionTransform::deserialize (data);
    init (getExpressionUuid());
}

bool ExpressionTransform::applyMotionTransform (std::vector<TransformedNote>& slice) const
{
    const auto set = getExpressionSet();
    std::shared_ptr<Chord> chord;

    // `getSliceChord` also accepts a slice whose notes all lack a chord, so `chord` can still be
    // empty in the call below and the concrete motion has to cope with that.
    if (set == nullptr || ! getSliceChord (slice, chord))
        return false;

    return applyExpressionTransform (slice, set, chord, getSpeedFactor (properties.getOrDefault ("resolution", static_cast<int> (Normal))));
}

juce::uint8 ExpressionTransform::getExpressionVelocity (int chordNoteVelocity, int eventVelocity, float accent)
{
    // Single precision throughout, so stored phrases keep the velocities they were voiced with.
    const auto chordLevel = std::min (1.0f, static_cast<float> (chordNoteVelocity) / 127.0f);
    // Both levels are brought to the range 0 to 1 and averaged, then the accent scales the
    // average. Chord velocity 100 and event velocity 80 give (0.630 + 0.787) * 0.5 = 0.709, which
    // becomes 90.
    const auto eventLevel = std::clamp (static_cast<float> (eventVelocity) / 127.0f, 0.0f, 1.0f);
    const auto combined = (eventLevel + chordLevel) * accent * 0.5f;
    // The floor replaces the value rather than scaling it: two velocities of 20 average 0.157,
    // below 0.3, and yield 38. The ceiling of 0.9 gives 114.3, rounded to 114.
    const auto velocity = combined < 0.3f ? 38.1f : std::min (0.9f, combined) * 127.0f;
    return static_cast<juce::uint8> (std::clamp (std::round (velocity), 0.0f, 127.0f));
}

bool ExpressionTransform::getSliceChord (const std::vector<TransformedNote>& slice, std::shared_ptr<Chord>& chord)
{
    if (slice.empty())
        return false;

    // An expired chord locks to an empty pointer, so it counts the same as no chord. Holding the
    // locked pointer keeps the chord alive while the other notes are compared with it.
    chord = slice.front().chord.lock();

    // With no chord on the first note, no note may yield one either.
    return std::all_of (slice.begin(), slice.end(), [&chord] (const TransformedNote& note) { return note.chord.lock() == chord; });
}

namespace
{
using MusicTheory::Scale;
using ScalePtr = std::shared_ptr<Scale>;

// The scale of a chord quality, without the mode search.
const char* getQualityScaleName (const juce::String& chordTypeName)
{
    // Rows with fewer than six names leave their last slots as empty views.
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
    // The catalogue is searched by full name, root first: a root named "C" with "Major scale" asks
    // for "C Major scale".
    return MusicTheory::ScalesData::get().getScaleFromName (root.getName() + " " + typeName);
}

// Keeps the scales of the best score so far; `better` tells whether a score beats the best.
template <class Better>
void keepBest (std::vector<ScalePtr>& kept, int& best, const ScalePtr& scale, int score, Better better)
{
    // A strictly better score throws away what was kept, an equal one joins it and a worse one is
    // ignored. Ties therefore stay in the order they were offered, which the final choice in
    // `searchModes` depends on.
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
    // The second pass needs a scale to measure against, so C major stands in when the caller has
    // none; if the catalogue lacks that too, the search gives up and the caller turns to the key
    // analysis.
    if (chordScale == nullptr)
        chordScale = MusicTheory::ScalesData::get().getScaleFromName ("C Major scale");

    if (chordScale == nullptr)
        return {};

    // The modes on the root that hold most of the chord's notes...
    std::vector<ScalePtr> holdingChord;
    // Starting below zero lets the first mode in even if it holds none of the notes.
    auto mostNotes = -1;

    for (const auto* family : { "Major scale", "Harmonic Minor scale", "Melodic Minor scale (asc)", "Harmonic Major scale" })
    {
        auto scale = getScaleOn (root, family);

        // A family missing from the catalogue, or a mode without a successor, ends the walk
        // through the null test, so at most 28 modes compete.
        for (auto mode = 0; mode < 7 && scale != nullptr; ++mode, scale = scale->getNextMode())
            keepBest (holdingChord, mostNotes, scale, scale->getNbNoteInScale (midiNotes), std::greater<>());
    }

    // ...then of those the ones that miss fewest notes of the chord scale...
    std::vector<ScalePtr> fittingScale;
    // The score is 8 minus the shared notes, so 6 shared notes give 2 and lower is better. A mode
    // that shares nothing scores 8, which equals the starting value, so it is still kept and the
    // list does not end up empty for that reason.
    auto fewestMisses = 8;

    for (const auto& scale : holdingChord)
        keepBest (fittingScale, fewestMisses, scale, 8 - chordScale->getNbNoteInScale (scale->getPitches (3)), std::less<>());

    if (fittingScale.empty())
        return {};

    // ...and of those the last of the chord scale's own family, else the first.
    auto candidate = fittingScale.front();

    // The front is already the candidate, so the loop starts at the second entry; it does not stop
    // at a match, because a later one of the same family takes precedence.
    for (size_t i = 1; i < fittingScale.size(); ++i)
        if (fittingScale[i]->getType()->parentScaleName == chordScale->getType()->parentScaleName)
            candidate = fittingScale[i];

    return candidate;
}

ScalePtr analyseAround (const std::vector<int>& midiNotes, int rootPitchClass)
{
    const auto& notesData = MusicTheory::NotesData::get();
    std::vector<std::shared_ptr<MusicTheory::Note>> notes;

    // Octaves are dropped but repeated pitch classes are not merged; a pitch class the catalogue
    // does not know is left out.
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
    // Sources are tried from most to least certain: the given chord, then with `modeSearch` a
    // chord recognised from the notes, then the first note, where 64 gives 4. Without notes the
    // result is -1, which no pitch class equals, so the analysis finds no scale.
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
    // The chord scale is passed through as it came, even when empty.
    if (mode == PhrasePlayMode::Scale)
        return chordScale;

    if (mode != PhrasePlayMode::Chord)
        return {};

    // A root without a type, or a type without a root, counts as no chord: both catalogue routes
    // are skipped and the notes alone decide.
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

    // Reached empty-handed without a chord, for a chord type outside the quality table, or when
    // the catalogue or mode search finds nothing; all of these share the one fallback.
    return candidate != nullptr ? candidate : analyseAround (midiNotes, rootPitchClass);
}
} // namespace Tonvia::Sequencer::Expression
