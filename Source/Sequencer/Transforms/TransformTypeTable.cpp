/*
 * Turns a saved type name into a new transform object. A table maps each name to a function that
 * constructs one class, and the lookup at the end calls the matching function with the caller's
 * project, undo manager, uid, pattern and serialise flag. Classes needing no extra constructor
 * argument share one template; the others have their own lambdas, which supply either a fixed
 * starting setting or the caller's pattern.
 */
#include "Sequencer/Project.h"
#include "Sequencer/Transforms/Arpeggio.h"
#include "Sequencer/Transforms/Humanize.h"
#include "Sequencer/Transforms/MasterTransform.h"
#include "Sequencer/Transforms/Melodic.h"
#include "Sequencer/Transforms/Modifiers/ChordDensity.h"
#include "Sequencer/Transforms/Modifiers/Octaves.h"
#include "Sequencer/Transforms/Modifiers/Pitch.h"
#include "Sequencer/Transforms/Modifiers/Semitones.h"
#include "Sequencer/Transforms/Modifiers/Timing.h"
#include "Sequencer/Transforms/Modifiers/Velocity.h"
#include "Sequencer/Transforms/Modifiers/Inversion.h"
#include "Sequencer/Transforms/Rhythms.h"
#include "Sequencer/Transforms/StrummedSequences.h"
#include "Sequencer/Transforms/Strumming.h"
#include "Sequencer/Transforms/Passages.h"
#include "Sequencer/Transforms/Performances.h"
#include "Sequencer/Transforms/Voicing/VoicingTransform.h"

#include <functional>
#include <string_view>
#include <unordered_map>

namespace Tonvia::Sequencer
{
namespace
{
using Creator = std::function<std::shared_ptr<Transform> (Project&, UndoManager&, unsigned int, const juce::Uuid&, bool)>;

// Gives every row the same signature, so the lookup can call any of them without knowing the
// class. The pattern is dropped because these constructors take none; a class that needs it must
// have its own lambda, or the pattern passed by the caller would be lost without any error.
template <class T>
Creator plain()
{
    return [] (Project& project, UndoManager& undoManager, unsigned int uid, const juce::Uuid&, bool serialise)
    { return Transform::make_shared<T> (uid, project, undoManager, serialise); };
}

// One row per transform class, under the name its getTypeString reports; each class adds its
// row as it arrives. Names are matched exactly.
const std::unordered_map<std::string_view, Creator>& getTypeTable()
{
    // Built on the first call and constant afterwards; C++ makes that initialisation happen once
    // even when threads race. The keys are views, which stay valid because they point at string
    // literals; a key made from a temporary string would dangle. If two rows shared a name, only
    // one would be kept. The fixed settings in the arpeggio and strumming rows are starting
    // values, which a caller holding saved data replaces by deserialising afterwards, as the
    // transform factory does.
    static const std::unordered_map<std::string_view, Creator> table {
        { "masterTransform", plain<MasterTransform>() },
        { "velocityTransform", plain<Transforms::Modifiers::Velocity>() },
        { "octaveModifierTransform", plain<Transforms::Modifiers::Octaves>() },
        { "semitonesModifierTransform", plain<Transforms::Modifiers::Semitones>() },
        { "voiceGroupingTransform", plain<Voicing::Transform>() },
        { "inversionTransform", plain<Transforms::Modifiers::Inversion>() },
        { "pitchModifierTransform", plain<Transforms::Modifiers::Pitch>() },
        { "chordDensityTransform", plain<Transforms::Modifiers::ChordDensity>() },
        { "timingModifierTransform", plain<Transforms::Modifiers::Timing>() },
        { "humanizeTransform", plain<Humanize::Transform>() },
        { "arpeggioTransform",
          [] (Project& project, UndoManager& undoManager, unsigned int uid, const juce::Uuid&, bool serialise)
          { return Transform::make_shared<Arpeggio::Transform> (uid, project, undoManager, serialise, Arpeggio::Up, Arpeggio::Note1_8); } },
        { "strummingTransform", [] (Project& project, UndoManager& undoManager, unsigned int uid, const juce::Uuid&, bool serialise) { return Transform::make_shared<Strumming::Transform> (uid, project, undoManager, serialise, Strumming::ProfileType::Slow); } },
        { "rhythmsTransform", [] (Project& project, UndoManager& undoManager, unsigned int uid, const juce::Uuid& pattern, bool serialise) { return Transform::make_shared<Expression::Rhythms::Transform> (uid, project, undoManager, serialise, pattern); } },
        { "strummedSequencesTransform", [] (Project& project, UndoManager& undoManager, unsigned int uid, const juce::Uuid& pattern, bool serialise) { return Transform::make_shared<Expression::StrummedSequences::Transform> (uid, project, undoManager, serialise, pattern); } },
        { "melodicTransform", [] (Project& project, UndoManager& undoManager, unsigned int uid, const juce::Uuid& pattern, bool serialise) { return Transform::make_shared<Expression::MelodicTransform> (uid, project, undoManager, serialise, pattern); } },
        { "passageTransform", [] (Project& project, UndoManager& undoManager, unsigned int uid, const juce::Uuid& pattern, bool serialise) { return Transform::make_shared<Passages::Transform> (uid, project, undoManager, serialise, pattern); } },
        { "performancesTransform", [] (Project& project, UndoManager& undoManager, unsigned int uid, const juce::Uuid& pattern, bool serialise) { return Transform::make_shared<Expression::Performances::Transform> (uid, project, undoManager, serialise, pattern); } },
    };

    return table;
}
} // namespace

// The uid is passed on as given, with no check that it is free, and nothing in this function adds
// the result to the project: the caller receives the shared pointer and decides what to do with
// it. The pattern matters only to the rhythm, strummed sequence, melodic, passage and performance
// rows; callers restoring from saved data can pass a null UUID.
std::shared_ptr<Transform> Project::createTransformUnmanaged (Project& project,
                                                              UndoManager& undoManager,
                                                              std::string_view typeName,
                                                              unsigned int uid,
                                                              juce::Uuid pattern,
                                                              bool serialise)
{
    const auto& table = getTypeTable();
    // The name's characters are compared, so the view need only last for this call.
    const auto row = table.find (typeName);
    // An unknown or empty name gives an empty pointer instead of an exception, so callers must
    // test the result before using it.
    return row != table.end() ? row->second (project, undoManager, uid, pattern, serialise) : nullptr;
}
} // namespace Tonvia::Sequencer
