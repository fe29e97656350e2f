/*
 * Expresses each edit of an arrangement's clips and tracks as two opposite calls on the
 * arrangement, one for perform and one for undo. Both run through withOwner, so they return false
 * and do nothing once the arrangement is destroyed. The shared pointer in each action keeps the
 * clip or track alive while it is outside the arrangement, and the same object, not a copy, goes
 * back in. Both directions pass on the context of the original edit.
 */
#include "Sequencer/Actions/ArrangementActions.h"

#include "Sequencer/Arrangement.h"

namespace Tonvia::Sequencer
{
ArrangementAddClipAction::ArrangementAddClipAction (Arrangement& target, std::shared_ptr<Clip> added, const ActionContext& contextOfEdit)
    : ArrangementAction (target, contextOfEdit), clip (std::move (added))
{
}

bool ArrangementAddClipAction::perform()
{
    return withOwner ([this] (Arrangement& arrangement) { arrangement.addClip (context, clip); });
}

bool ArrangementAddClipAction::undo()
{
    return withOwner ([this] (Arrangement& arrangement) { arrangement.removeClip (context, clip); });
}

ArrangementRemoveClipAction::ArrangementRemoveClipAction (Arrangement& target, std::shared_ptr<Clip> removed, const ActionContext& contextOfEdit)
    : ArrangementAction (target, contextOfEdit), clip (std::move (removed))
{
}

bool ArrangementRemoveClipAction::perform()
{
    return withOwner ([this] (Arrangement& arrangement) { arrangement.removeClip (context, clip); });
}

bool ArrangementRemoveClipAction::undo()
{
    return withOwner ([this] (Arrangement& arrangement) { arrangement.addClip (context, clip); });
}

ArrangementAddTrackAction::ArrangementAddTrackAction (Arrangement& target, std::shared_ptr<Track> added, unsigned int after, const ActionContext& contextOfEdit)
    : ArrangementAction (target, contextOfEdit), track (std::move (added)), afterUid (after)
{
}

bool ArrangementAddTrackAction::perform()
{
    // The position is a uid, not an index, so a redo relies on the earlier steps having brought
    // that neighbour back.
    return withOwner ([this] (Arrangement& arrangement) { arrangement.addTrackAfter (context, afterUid, track); });
}

bool ArrangementAddTrackAction::undo()
{
    return withOwner ([this] (Arrangement& arrangement) { arrangement.removeTrack (context, track); });
}

ArrangementAddTrackAtBeginAction::ArrangementAddTrackAtBeginAction (Arrangement& target, std::shared_ptr<Track> added, const ActionContext& contextOfEdit)
    : ArrangementAction (target, contextOfEdit), track (std::move (added))
{
}

bool ArrangementAddTrackAtBeginAction::perform()
{
    return withOwner ([this] (Arrangement& arrangement) { arrangement.addTrackToBegin (context, track); });
}

bool ArrangementAddTrackAtBeginAction::undo()
{
    return withOwner ([this] (Arrangement& arrangement) { arrangement.removeTrack (context, track); });
}

// Must be built while the track is still in the arrangement, since its neighbour is looked up
// here. The lookup reads the member `track` because `removed` has been moved from by then; this
// works because `track` is declared before `beforeUid`. The track must not be null.
ArrangementRemoveTrackAction::ArrangementRemoveTrackAction (Arrangement& target, std::shared_ptr<Track> removed, const ActionContext& contextOfEdit)
    : ArrangementAction (target, contextOfEdit), track (std::move (removed)), beforeUid (target.getTrackBefore (track->getUid()))
{
}

bool ArrangementRemoveTrackAction::perform()
{
    return withOwner ([this] (Arrangement& arrangement) { arrangement.removeTrack (context, track); });
}

bool ArrangementRemoveTrackAction::undo()
{
    return withOwner ([this] (Arrangement& arrangement)
                      {
                          // 0 means that no track stood before this one. With uids 5, 8, 9,
                          // removing 8 stores 5, and undo inserts 8 after 5 again.
                          if (beforeUid == 0)
                              arrangement.addTrackToBegin (context, track);
                          else
                              arrangement.addTrackAfter (context, beforeUid, track);
                      });
}
} // namespace Tonvia::Sequencer
