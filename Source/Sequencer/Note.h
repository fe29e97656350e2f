#pragma once

#include "Sequencer/TimeInterval.h"
#include "Sequencer/UidOwner.h"

#include <memory>

namespace Tonvia::Sequencer
{
class Chord;

/** A note the user or the model placed in a note sequence; saved in the project document.
    Made by its note sequence, which gives it its uid. */
class Note : public UidOwner<unsigned int>,
             public TimeInterval
{
public:
    struct Args
    {
        unsigned char noteKey = 0;
        unsigned char noteVelocity = 0;
        double timeStart = 0.0;
        double timeLength = 0.0;
    };

    Note() = default;
    Note (unsigned int noteUid, const Args& args) noexcept;

    SerializedData serialize() const override;

    /** Reads uid, key, velocity and times (0 for a missing or mistyped entry; a uid the
        counter could not continue after reads as InvalidUid). Leaves the chord alone. */
    void deserialize (const SerializedData& data) override;

    unsigned char noteKey = 0;
    unsigned char noteVelocity = 0;

    /** The chord the note sequence last recognised from its notes; not saved. */
    std::weak_ptr<Chord> chord;
};
} // namespace Tonvia::Sequencer
