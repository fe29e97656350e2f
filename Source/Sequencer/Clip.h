#pragma once

#include "Sequencer/ISubject.h"
#include "Sequencer/NoteSequence.h"
#include "Sequencer/Properties.h"
#include "Sequencer/ScopedObserver.h"
#include "Sequencer/Serializable.h"
#include "Sequencer/UidOwner.h"
#include "Utilities/NonCopyable.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <optional>
#include <string>

namespace Tonvia::Sequencer
{
class Arrangement;
class Track;

/** One piece of music of an arrangement: a uid, a bag ("name", "clipMute") and a content,
    which is a note sequence. Where it lies is its track's business. Message thread only. */
class Clip : public Utilities::NonCopyable,
             public UidOwner<unsigned int>,
             public Serializable,
             public ISubject,
             public Properties::Observer,
             public NoteSequence::Observer
{
public:
    /** The content type (0 none, 1 note sequence, 2 list of clips, 3 waveform) and the name. */
    struct Args
    {
        int contentType = 0;
        std::string name;
    };

    /** Told of property and content changes. */
    class Observer : public IObserver
    {
    public:
        virtual ~Observer() = default;
        /** A property of the clip changed. */
        virtual void onPropertyChanged (Clip& clip, const std::string& key, const std::any& value, const std::optional<std::any>& oldValue)
        {
            juce::ignoreUnused (clip, key, value, oldValue);
        }
        /** The note sequence changed, or "clipMute" did. */
        virtual void onClipContentChanged (Clip& clip) { juce::ignoreUnused (clip); }
    };

    /** No content yet; the name is set invisibly. */
    Clip (unsigned int uid, Arrangement& arrangement, UndoManager& undoManager, const Args& args);
    ~Clip() override;

    /** For content type 1 a new note sequence replaces any earlier content; the other types
        hold nothing that the system fills. */
    void emplaceContent (UndoManager& undoManager, const NoteSequence::Args& args);

    /** The content type. */
    int getType() const noexcept { return contentType; }

    /** The note sequence, empty when the clip holds none. */
    const std::shared_ptr<NoteSequence>& getNoteSequence() const noexcept { return noteSequence; }

    /** The arrangement that owns the clip. */
    Arrangement& getArrangement() const noexcept { return arrangement; }

    /** The owning arrangement while its project holds it; null once a state restore (or
        anything else) took it away and only a holder of the clip keeps the clip alive. */
    Arrangement* getLiveArrangement() const noexcept;

    /** Appends the clip's notes, timed from its start and cut at its length on its track; a
        negative velocity keeps each note's own. */
    void exportMidiMessages (juce::MidiMessageSequence& sequence, float velocity) const;

    /** "uid", "properties", "clipContentType" and, for a note sequence, "clipContent". */
    SerializedData serialize() const override;

    /** Uid, properties and, for "noteSequence", a new note sequence read from "clipContent". */
    void deserialize (const SerializedData& data) override;

    /** "name" and "clipMute". */
    Properties properties;

private:
    void onPropertyChanged (const Properties& bag, const std::string& key, const std::any& value, const std::optional<std::any>& oldValue) override;
    void onNoteSequenceChanged (NoteSequence& sequence) override;
    void replaceNoteSequence (std::shared_ptr<NoteSequence> sequence);

    Arrangement& arrangement;
    juce::WeakReference<Arrangement> liveArrangement;
    int contentType = 0;
    ScopedObserver<Clip, Properties> propertiesObserver;
    std::shared_ptr<NoteSequence> noteSequence;
    std::optional<ScopedObserver<Clip, NoteSequence>> contentObserver;

    JUCE_LEAK_DETECTOR (Clip)
};

/** Cuts a sequence at a length: notes starting at or after it go, notes running past it end there. */
void trimMidiSequence (juce::MidiMessageSequence& sequence, double length);

/** Copies each clip behind the last clip of the target track, with its length on its own
    track; stops at the first clip that cannot be copied. */
void copyClipsAtEndOfTrack (const std::vector<std::shared_ptr<Clip>>& clips, Track& target);
} // namespace Tonvia::Sequencer
