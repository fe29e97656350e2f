/*
 * Unpacks one state word into separate flags for painting, merging hover with highlight and live
 * with arrangement playback.
 */
#include "KeyState/KeyState.h"

namespace Tonvia
{
// The three keys-lock marks read the member `bound`, so it must stay declared before them: members
// initialise in declaration order. With BoundKey and KeysLockMuted both set, bound is true and
// keysLockMuted false.
KeyState::KeyState (const KeyStateBitSet& word) noexcept
    : highlighted (word.test (KeyStateBitSet::HoveredChordNote) || word.test (KeyStateBitSet::Highlighted)),
      sounding (word.test (KeyStateBitSet::LivePlaying) || word.test (KeyStateBitSet::ArrangementPlaying)),
      keysLockPlaying (word.test (KeyStateBitSet::KeysLockPlaying)),
      scaleNote (word.test (KeyStateBitSet::ScaleNote)),
      bound (word.test (KeyStateBitSet::BoundKey)),
      reserved7 (word.test (KeyStateBitSet::Reserved7)),
      reserved8 (word.test (KeyStateBitSet::Reserved8)),
      keysLockMuted (! bound && word.test (KeyStateBitSet::KeysLockMuted)),
      keysLockMapped (! bound && word.test (KeyStateBitSet::KeysLockMapped)),
      keysLockChordTrigger (! bound && word.test (KeyStateBitSet::KeysLockChordTrigger)),
      editNote (word.test (KeyStateBitSet::EditNote)),
      editVelocity (word.test (KeyStateBitSet::EditVelocity)),
      boundKeyInEdit (word.test (KeyStateBitSet::BoundKeyInEdit))
{
}
} // namespace Tonvia
