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

// Adds the notes that start inside [0, length) after moving them by offset, each note-off one
// tick early and at most at the range end; a note-on at the very end would get a note-off
// before it, a note that never ends.
void addNotesInRange (juce::MidiMessageSequence& target, const juce::MidiMessageSequence& notes, double offset, double length)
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
        target.addEvent (juce::MidiMessage::noteOn (on.getChannel(), on.getNoteNumber(), on.getVelocity()), start);
        target.addEvent (juce::MidiMessage::noteOff (on.getChannel(), on.getNoteNumber()), std::max (start, std::min (end, length) - 1.0));
    }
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
    juce::MidiMessageSequence merged;

    for (const auto& track : arrangement->getTracks())
    {
        juce::MidiMessageSequence events;

        for (const auto uid : track->getClipsInInterval (start, end, clipGrid))
        {
            const auto clip = arrangement->getClip (uid);

            if (clip == nullptr || clip->getNoteSequence() == nullptr)
                continue;

            juce::MidiMessageSequence notes;
            clip->exportMidiMessages (notes, -1.0f);
            addNotesInRange (events, notes, track->getClipStart (uid) - start, end - start);
        }

        events.sort();
        events.updateMatchedPairs();

        if (options.singleTrack)
            merged.addSequence (events, 0.0);
        else
            file.addTrack (events);
    }

    if (options.singleTrack)
    {
        merged.sort();
        merged.updateMatchedPairs();
        file.addTrack (merged);
    }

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
