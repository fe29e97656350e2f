#pragma once

#include "Data/ExpressionSets.h"
#include "Sequencer/Project.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tonvia::Test
{
/** Every name of the transform type table; each new transform class adds its name here once. */
inline const std::vector<std::string_view> transformTypeNames {
    "masterTransform",
    "velocityTransform",
    "octaveModifierTransform",
    "semitonesModifierTransform",
    "voiceGroupingTransform",
    "inversionTransform",
    "pitchModifierTransform",
    "chordDensityTransform",
    "timingModifierTransform",
    "humanizeTransform",
    "arpeggioTransform",
    "strummingTransform",
    "rhythmsTransform",
    "strummedSequencesTransform",
    "melodicTransform",
    "passageTransform",
    "performancesTransform",
};

/** A project on its own undo manager, with helpers for the arrangements, tracks and clips
    that most model tests start from. */
class ProjectFixture
{
public:
    static constexpr Sequencer::ActionContext userEdit { true, true, true, true };

    /** A new arrangement with the given args. */
    std::shared_ptr<Sequencer::Arrangement> makeArrangement (const Sequencer::Arrangement::Args& args = {})
    {
        return project.createArrangement (args, userEdit).lock();
    }

    /** A new track at the end of the arrangement. */
    std::shared_ptr<Sequencer::Track> makeTrack (Sequencer::Arrangement& arrangement, bool isMaster)
    {
        return arrangement.getTrack (arrangement.createTrackAtEnd ({ isMaster, isMaster ? "Chords" : "Notes", "", false }, userEdit));
    }

    /** A chord clip holding the keys, on no track. */
    unsigned int makeChordClip (Sequencer::Arrangement& arrangement, const std::vector<unsigned char>& keys)
    {
        const auto uid = arrangement.createNoteSequenceClip ("chord", true, userEdit);
        arrangement.getClip (uid)->getNoteSequence()->setChord (keys, userEdit);
        return uid;
    }

    Sequencer::UndoManager undoManager { 30000, 30 };
    Data::ExpressionSets expressionSets;
    Sequencer::Project project { undoManager, expressionSets };
};
} // namespace Tonvia::Test
