#pragma once

#include "Sequencer/Transforms/Transform.h"
#include "Sequencer/Transforms/VoiceGrouping.h"

namespace Tonvia::Sequencer::Voicing
{
/** Re-voices every chord of a note sequence in one voicing mode (property "mode"). Each chord
    takes as many notes as its voicing has, all at the chord's average velocity. */
class Transform : public Sequencer::Transform
{
public:
    /** Registers the "Voicing" parameter (property "mode", the 15 modes, default None). */
    Transform (unsigned int uid, Project& project, UndoManager& undoManager, bool serialise);

    bool modifiesChord() const override { return true; }

    /** False for the mode None. */
    bool isAppliedImpl() const override;

    std::type_index getType() const override { return typeid (Transform); }

    /** "voiceGroupingTransform". */
    std::string_view getTypeString() const override { return "voiceGroupingTransform"; }

    /** Re-voices one chord group in place: false, with the group unchanged, when its chord is
        gone, the project has no scale or the chord has no voicing in the mode. */
    bool applyInternal (std::vector<TransformedNote>& notes, const Mode& mode) const;

protected:
    /** Every chord group in turn; true only when each was voiced. Notes that form no chord
        group are left as they are. */
    bool applyImpl (std::vector<TransformedNote>& notes) const override;
};
} // namespace Tonvia::Sequencer::Voicing
