#include "Sequencer/Note.h"

namespace Tonvia::Sequencer
{
Note::Note (unsigned int noteUid, const Args& args) noexcept
    : UidOwner (noteUid),
      TimeInterval (args.timeStart, args.timeLength),
      noteKey (args.noteKey),
      noteVelocity (args.noteVelocity)
{
}

SerializedData Note::serialize() const
{
    SerializedData tree;
    tree.set ("uid", getUid());
    tree.set ("noteKey", noteKey);
    tree.set ("noteVelocity", noteVelocity);

    auto interval = TimeInterval::serialize();
    return tree + interval;
}

void Note::deserialize (const SerializedData& data)
{
    setUid (readUid (data));
    noteKey = data.getOrDefault<unsigned char> ("noteKey", 0);
    noteVelocity = data.getOrDefault<unsigned char> ("noteVelocity", 0);
    TimeInterval::deserialize (data);
}
} // namespace Tonvia::Sequencer
