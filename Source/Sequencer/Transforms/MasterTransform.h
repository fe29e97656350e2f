#pragma once

#include "Sequencer/Transforms/Transform.h"

namespace Tonvia::Sequencer
{
/** Ties a clip to the master track of its arrangement: on the master track it sounds the
    clip's own chord for the whole clip; an empty clip elsewhere gets the chords of the master
    clips under it, each cut to the overlap. Always first in a chain. */
class MasterTransform : public Transform
{
public:
    /** Sets "arrangementUid", "trackUid" and "clipUid" to InvalidUid invisibly. */
    MasterTransform (unsigned int uid, Project& project, UndoManager& undoManager, bool serialise);

    /** Starts following the clip named by the three uids. */
    void attach();

    /** Stops following and sets the three uids back to InvalidUid invisibly. */
    void detach();

    std::type_index getType() const override { return typeid (MasterTransform); }

    /** "masterTransform". */
    std::string_view getTypeString() const override { return "masterTransform"; }

protected:
    bool applyImpl (std::vector<TransformedNote>& notes) const override;

private:
    void setUids (unsigned int arrangementUid, unsigned int trackUid, unsigned int clipUid);

    bool isOnMasterTrack = false;
};
} // namespace Tonvia::Sequencer
