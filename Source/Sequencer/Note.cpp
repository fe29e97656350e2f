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

    // The interval's entries follow in the order of its own tree, as a merge would add them,
    // without the copy that operator+ returns.
    const auto interval = TimeInterval::serialize();

    for (const auto& [key, value] : interval.getValues())
        tree.set (key, value);

    return tree;
}

void Note::deserialize (const SerializedData& data)
{
    setUid (readUid (data));
    noteKey = data.getOrDefault<unsigned char> ("noteKey", 0);
    noteVelocity = data.getOrDefault<unsigned char> ("noteVelocity", 0);
    TimeInterval::deserialize (data);
}
} // namespace Tonvia::Sequencer
