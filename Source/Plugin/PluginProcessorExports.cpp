#include "Plugin/ExportThread.h"
#include "Plugin/PluginProcessor.h"

#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordsData.h"
#include "Utilities/AtomicFileWriter.h"

namespace Tonvia::Plugin
{
namespace
{
constexpr double ticksPerQuarterNote = 960.0;
constexpr double clipGrid = 240.0;

// The end of the clip that ends last, in ticks.
double getContentLength (const Sequencer::Arrangement& arrangement)
{
    double length = 0.0;

    for (const auto& track : arrangement.getTracks())
        length = std::max (length, track->getContentLength());

    return length;
}

// One note as it goes into the file, in ticks from the range start.
struct ExportedNote
{
    double on, off;
    int channel, key;
    juce::uint8 velocity;
};

// Adds the notes that start inside [0, length) after moving them by offset, each note-off one
// tick early and at most at the range end; a note-on at the very end would get a note-off
// before it, a note that never ends.
void addNotesInRange (std::vector<ExportedNote>& target, const juce::MidiMessageSequence& notes, double offset, double length)
{
    for (const auto* event : notes)
    {
        if (! event->message.isNoteOn())
            continue;

        const auto start = event->message.getTimeStamp() + offset;

        if (start < 0.0 || start >= length)
            continue;

        const auto end = event->noteOffObject != nullptr ? event->noteOffObject->message.getTimeStamp() + offset : length;
        const auto& on = event->message;
        target.push_back ({ start, std::max (start, std::min (end, length) - 1.0), on.getChannel(), on.getNoteNumber(), on.getVelocity() });
    }
}

// A reader ends a pitch at its first note-off, so where two notes of one pitch overlap on one
// channel the earlier ends a tick before the later starts (notes starting together become one)
// and the later lasts until the later of the two ends.
juce::MidiMessageSequence toSequence (std::vector<ExportedNote> notes)
{
    std::stable_sort (notes.begin(), notes.end(), [] (const ExportedNote& a, const ExportedNote& b)
                      { return std::tie (a.channel, a.key, a.on) < std::tie (b.channel, b.key, b.on); });

    std::vector<ExportedNote> kept;

    for (auto note : notes)
    {
        if (! kept.empty() && kept.back().channel == note.channel && kept.back().key == note.key && note.on < kept.back().off)
        {
            auto& earlier = kept.back();
            const auto end = std::max (earlier.off, note.off);

            if (note.on <= earlier.on)
            {
                earlier.off = end;
                earlier.velocity = std::max (earlier.velocity, note.velocity);
                continue;
            }

            earlier.off = std::max (earlier.on, note.on - 1.0);
            note.off = end;
        }

        kept.push_back (note);
    }

    // Each event goes after those at its time already there: a note's off comes before the
    // next note of its pitch starting at the same tick.
    juce::MidiMessageSequence sequence;

    for (const auto& note : kept)
    {
        sequence.addEvent (juce::MidiMessage::noteOn (note.channel, note.key, note.velocity), note.on);
        sequence.addEvent (juce::MidiMessage::noteOff (note.channel, note.key), note.off);
    }

    sequence.updateMatchedPairs();
    return sequence;
}
} // namespace

bool PluginAudioProcessor::exportAudio (AudioExportOptions options, std::function<void (float)> progress,
                                        std::function<void (const juce::Result&)> completion)
{
    if (exportThread != nullptr && exportThread->isThreadRunning())
        return false;

    if (! progress)
        progress = [] (float) {};

    // Measured here, on the model's thread: the export thread never waits for the message thread.
    ExportThread::Render render { std::move (options) };

    if (render.options.range == 1)
    {
        const auto loop = transport.getLoopPointsPPQ();
        render.startInQuarterNotes = loop.start;
        render.lengthInQuarterNotes = static_cast<double> (loop.end) - static_cast<double> (loop.start);
    }
    else if (arrangements.arrange != nullptr)
    {
        render.lengthInQuarterNotes = getContentLength (*arrangements.arrange) / ticksPerQuarterNote;
    }

    exportThread.reset();
    exportThread = std::make_unique<ExportThread> (*this, std::move (render), std::move (progress), std::move (completion));
    exportThread->startThread (juce::Thread::Priority::high);
    return true;
}

juce::Result PluginAudioProcessor::exportMidi (MidiExportOptions options)
{
    const auto arrangement = arrangements.arrange;

    if (arrangement == nullptr)
        return ExportThread::cannotWrite (options.file);

    auto start = 0.0, end = getContentLength (*arrangement);

    if (options.range != 0)
    {
        const auto loop = transport.getLoopPointsPPQ();

        if (const auto check = ExportThread::checkLoopLength (static_cast<double> (loop.end) - static_cast<double> (loop.start)); check.failed())
            return check;

        start = loop.start * ticksPerQuarterNote;
        end = loop.end * ticksPerQuarterNote;
    }

    juce::MidiFile file;
    file.setTicksPerQuarterNote (static_cast<int> (ticksPerQuarterNote));
    std::vector<ExportedNote> merged;

    for (const auto& track : arrangement->getTracks())
    {
        std::vector<ExportedNote> events;

        for (const auto uid : track->getClipsInInterval (start, end, clipGrid))
        {
            const auto clip = arrangement->getClip (uid);

            if (clip == nullptr || clip->getNoteSequence() == nullptr)
                continue;

            juce::MidiMessageSequence notes;
            clip->exportMidiMessages (notes, -1.0f);
            addNotesInRange (events, notes, track->getClipStart (uid) - start, end - start);
        }

        if (options.singleTrack)
            merged.insert (merged.end(), events.begin(), events.end());
        else
            file.addTrack (toSequence (std::move (events)));
    }

    if (options.singleTrack)
        file.addTrack (toSequence (std::move (merged)));

    if (const auto replaceable = Utilities::AtomicFileWriter::checkReplaceable (options.file); replaceable.failed())
        return replaceable;

    // A failed write keeps the old file.
    Utilities::AtomicFileWriter writer (options.file);

    if (writer.getStream() == nullptr || ! file.writeTo (*writer.getStream(), 1) || ! writer.commit())
        return ExportThread::cannotWrite (options.file);

    return juce::Result::ok();
}

juce::Result PluginAudioProcessor::exportChordSet (const juce::File& file, const unsigned int& arrangementUid, std::vector<unsigned int> clipUids)
{
    if (const auto replaceable = Utilities::AtomicFileWriter::checkReplaceable (file); replaceable.failed())
        return replaceable;

    if (! file.getParentDirectory().isDirectory())
        return juce::Result::fail ("The folder \"" + file.getParentDirectory().getFullPathName() + "\" does not exist.");

    const auto arrangement = project->getArrangement (arrangementUid);

    if (clipUids.empty() && arrangement != nullptr)
        if (const auto master = arrangement->getMasterTrack())
            clipUids = master->getClips();

    std::vector<std::shared_ptr<MusicTheory::Chord>> chords;

    // A chord set holds chords: clips whose notes were not recognised as one are left out.
    for (const auto uid : clipUids)
    {
        const auto clip = arrangement != nullptr ? arrangement->getClip (uid) : nullptr;
        const auto sequence = clip != nullptr ? clip->getNoteSequence() : nullptr;
        const auto chord = sequence != nullptr ? sequence->getChord() : nullptr;

        // Whatever the scale: a chord set keeps no scale of its own.
        if (const auto recognised = chord != nullptr ? chord->getInternalChord (true) : nullptr;
            recognised != nullptr && recognised != MusicTheory::ChordsData::get().getRestChord())
            chords.push_back (std::make_shared<MusicTheory::Chord> (recognised));
    }

    auto& chordSets = tonviaData.chordSets;
    const auto xml = Data::ChordSets::createXMLFromChordSet (chordSets.createUserChordSetFromChords (file, chords));

    if (xml == nullptr || ! Utilities::AtomicFileWriter::write (file, *xml))
        return juce::Result::fail ("The chord set could not be written to \"" + file.getFullPathName() + "\".");

    chordSets.initUserChordSetsFromXML (getUserChordSetsDirectory());
    return juce::Result::ok();
}

juce::Result PluginAudioProcessor::exportChordSet (const juce::File& file, const ChordSetExportSources& source)
{
    const auto arrangement = source == AnalyseSource   ? arrangements.analyse
                             : source == ArrangeSource  ? arrangements.arrange
                             : source == ChordSetSource ? arrangements.chordSet
                                                        : nullptr;

    if (arrangement == nullptr)
        return juce::Result::fail ("There is no arrangement to export.");

    return exportChordSet (file, arrangement->getUid(), {});
}

juce::Result PluginAudioProcessor::importChordSet (const juce::File& file)
{
    if (! file.existsAsFile())
        return juce::Result::fail ("The file \"" + file.getFullPathName() + "\" does not exist.");

    if (file.getFileExtension() != ".xml")
        return juce::Result::fail ("Chord sets are imported from \".xml\" files.");

    // Only the name: the imported folder holds no folders of its own.
    const auto target = getImportedUserChordSetsDirectory().getChildFile (file.getFileName());

    // Favourites and presets name the set there: it is replaced only by the user's own hand.
    if (target.exists())
        return juce::Result::fail ("A chord set named \"" + file.getFileNameWithoutExtension()
                                   + "\" has already been imported; remove it from \"" + target.getParentDirectory().getFullPathName()
                                   + "\" to import this one.");

    if (const auto copied = tonviaData.chordSets.copyChordSetFile (file, target); copied.failed())
        return copied;

    tonviaData.chordSets.initUserChordSetsFromXML (getUserChordSetsDirectory());
    return juce::Result::ok();
}
} // namespace Tonvia::Plugin
