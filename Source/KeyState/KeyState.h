#pragma once

#include "KeyState/KeyStateBitSet.h"

namespace Tonvia
{
/** What a view paints of one key, read once from its state word. A bound key never shows the
    keys-lock marks. */
struct KeyState
{
    /** Reads the word. */
    explicit KeyState (const KeyStateBitSet& word) noexcept;

    bool highlighted;          ///< under a hovered chord or highlighted
    bool sounding;             ///< live or arrangement playback sounds it
    bool keysLockPlaying;
    bool scaleNote;
    bool bound;
    bool reserved7;
    bool reserved8;
    bool keysLockMuted;        ///< and not bound
    bool keysLockMapped;       ///< and not bound
    bool keysLockChordTrigger; ///< and not bound
    bool editNote;
    bool editVelocity;
    bool boundKeyInEdit;
};
} // namespace Tonvia
