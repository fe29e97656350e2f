#pragma once

#include "Sequencer/Note.h"

namespace Tonvia::Sequencer
{
/** A note after the transform chain of its sequence: rebuilt on every update, edited in
    place by the transforms, never saved. */
class TransformedNote : public TimeInterval
{
public:
    TransformedNote() = default;
    TransformedNote (const Note& note, bool belongsToChord);

    /** Always empty: transformed notes are rebuilt from the model. */
    SerializedData serialize() const override;
    void deserialize (const SerializedData& data) override;

    /** Uid of the model note it was made from. */
    unsigned int uid = InvalidUid;
    unsigned char noteKey = 0;
    unsigned char noteVelocity = 0;
    bool isChord = false;
    /** Set by the motions on notes of the second or a later pass of a pattern within a slice. */
    unsigned char repeatFlag = 0;
    /** Written by the motion slicing: whether the pattern note starts before its slice's end. */
    unsigned char sliceFlag = 0;
    std::weak_ptr<Chord> chord;
};
} // namespace Tonvia::Sequencer
