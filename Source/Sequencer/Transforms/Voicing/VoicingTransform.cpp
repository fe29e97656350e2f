/*
 * Replaces the notes of each chord in a sequence with that chord's voicing in the mode held by the
 * property "mode". applyImpl splits the notes into chord groups, applyInternal voices each group
 * through applyVoiceGrouping, and the groups are joined again in order. A group that cannot be
 * voiced keeps its notes and makes the overall result false, but does not stop the others.
 */
#include "Sequencer/Transforms/Voicing/VoicingTransform.h"

#include "MusicTheory/ScalesData.h"
#include "Sequencer/Project.h"
#include "Sequencer/Transforms/ValueConversions.h"

namespace Tonvia::Sequencer::Voicing
{
namespace
{
ParameterManager::ParamData makeModeParameter()
{
    ParameterManager::ParamData description;
    description.type = ParameterManager::ParamData::Type::Big;
    description.name = "Voicing";
    description.paramID = "mode";
    description.defaultBigValue = Transforms::intToBig (static_cast<int> (Mode::None));
    description.bigValue = description.defaultBigValue;

    const auto texts = modeToDescription();

    // The index doubles as the Mode's int value, and the key must have the layout that
    // bigToChoiceData reads back.
    for (int index = 0; index < texts.size(); ++index)
        description.bigChoices[Transforms::intToBig (index)] = texts[index];

    description.dataValueToBig = Transforms::choiceDataToBig<Mode>;
    description.bigToDataValue = Transforms::bigToChoiceData<Mode>;
    return description;
}
} // namespace

Transform::Transform (unsigned int uid, Project& owner, UndoManager& manager, bool serialise)
    : Sequencer::Transform (uid, owner, manager, serialise)
{
    static const auto mode = makeModeParameter();
    registerSharedParameter (mode);
}

bool Transform::isAppliedImpl() const
{
    return properties.getOrDefault ("mode", 0) != 0;
}

bool Transform::applyImpl (std::vector<TransformedNote>& notes) const
{
    const auto mode = static_cast<Mode> (properties.getOrDefault ("mode", 0));

    if (notes.empty() || mode == Mode::None)
        return true;

    auto chords = getChords (notes);

    if (chords.empty())
        return false;

    auto voiced = true;
    // The groups hold the notes by now; clearing before the empty check would lose notes that form
    // no group.
    notes.clear();

    for (auto& chord : chords)
    {
        // The call stands to the left of && so that one failed chord does not keep later ones from
        // being voiced.
        voiced = applyInternal (chord, mode) && voiced;
        notes.insert (notes.end(), chord.begin(), chord.end());
    }

    return voiced;
}

bool Transform::applyInternal (std::vector<TransformedNote>& notes, const Mode& mode) const
{
    if (notes.empty())
        return true;

    const auto chord = notes.front().chord.lock();

    if (chord == nullptr)
        return false;

    const auto scale = MusicTheory::ScalesData::get().getScaleFromScaleId (getProject().getScaleId(), false);

    if (scale == nullptr)
        return false;

    const auto keys = applyVoiceGrouping (chord, getProject().getExtractedVoicing(), scale, mode);

    // A chord with no voicing in the mode (one the catalogue cannot name) keeps its notes.
    if (keys.empty())
        return false;

    int velocitySum = 0;

    for (const auto& note : notes)
        velocitySum += note.noteVelocity;

    const auto velocity = static_cast<unsigned char> (velocitySum / static_cast<int> (notes.size()));
    const auto first = notes.front();
    // Surplus notes are cut and missing ones are copies of the first: 3 notes and 5 keys add two
    // copies, which then get their own key below.
    notes.resize (keys.size(), first);

    for (size_t i = 0; i < keys.size(); ++i)
    {
        notes[i].noteKey = keys[i];
        notes[i].noteVelocity = velocity;
    }

    return true;
}
} // namespace Tonvia::Sequencer::Voicing
