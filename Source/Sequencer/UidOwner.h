#pragma once

#include "Sequencer/SerializedData.h"

#include <limits>

namespace Tonvia::Sequencer
{
/** The uid that no object ever gets; uids are counted from 1. */
inline constexpr unsigned int InvalidUid = 0;

/** Holds an object's uid, given at construction and replaced where the class reads a
    document. */
template <class Uid>
class UidOwner
{
public:
    /** The largest uid an owner's counter can continue after without wrapping to 0. */
    static constexpr Uid largestUid = std::numeric_limits<Uid>::max() - 1;

    explicit UidOwner (Uid initialUid = InvalidUid) noexcept : ownUid (initialUid) {}

    Uid getUid() const noexcept { return ownUid; }

    /** The "uid" entry of a document, or InvalidUid when it is missing, of another type, or
        too large for the owner's counter to continue after it: documents come from outside. */
    static Uid readUid (const SerializedData& data)
    {
        const auto stored = data.getOrDefault<Uid> ("uid", InvalidUid);
        return stored <= largestUid ? stored : InvalidUid;
    }

    /** Hands out the counter's uid and moves it on; at the top it stays there instead of
        wrapping round to InvalidUid. */
    static Uid takeNextUid (Uid& counter) noexcept
    {
        const auto uid = counter;

        if (counter < std::numeric_limits<Uid>::max())
            ++counter;

        return uid;
    }

    /** After reading `uidRead`, the counter continues after it, but never goes back below a
        value it already reached. */
    static void continueAfter (Uid& counter, Uid uidRead) noexcept
    {
        if (uidRead != InvalidUid && uidRead <= largestUid && uidRead + 1 > counter)
            counter = uidRead + 1;
    }

protected:
    void setUid (Uid newUid) noexcept { ownUid = newUid; }

private:
    Uid ownUid;
};
} // namespace Tonvia::Sequencer
