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

    explicit UidOwner (Uid initialUid = InvalidUid) noexcept : uid (initialUid) {}

    Uid getUid() const noexcept { return uid; }

    /** The "uid" entry of a document, or InvalidUid when it is missing, of another type, or
        too large for the owner's counter to continue after it: documents come from outside. */
    static Uid readUid (const SerializedData& data)
    {
        const auto stored = data.getOrDefault<Uid> ("uid", InvalidUid);
        return stored <= largestUid ? stored : InvalidUid;
    }

protected:
    void setUid (Uid newUid) noexcept { uid = newUid; }

private:
    Uid uid;
};
} // namespace Tonvia::Sequencer
