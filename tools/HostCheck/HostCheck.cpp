// Usage: TonviaHostCheck VST3 <path to .vst3>... [options]
//        TonviaHostCheck LV2 <folders holding the .lv2 bundles, ';'-separated> <plug-in URI>... [options]
// Without options: loads every plug-in given side by side in this process, reports each one's
// name and buses, and exits 0 when all accepted 48 kHz / 512 samples and processed audio.
//
// Tone option, for one plug-in:
//   --tone <Hz> <gain> <wav>  a stopped transport's 2 s of output for a sine input on every channel
//
// Session options, all together:
//   --state <file>            the plug-in's own state block, handed in in the format's envelope
//   --wait-parameter <name>   stopped blocks run until this host parameter leaves its fresh value
//   --render <wav> <wav>      the first instance's and a fresh restored instance's 4 s renders
//   --saved <file> <file>     the state blocks both instances save afterwards
//
// Editor option, for one plug-in:
//   --editor <wav>            opens the plug-in's editor in a window and renders blocks in real
//                             time until standard input closes, logging the output's note-ons and
//                             note-offs; the first second from the first note-on goes into the wav

#include "Support/FakePlayHead.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <poll.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <iostream>
#include <optional>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int blocksToProcess = 16;
constexpr double renderSeconds = 4.0;
constexpr double toneSeconds = 2.0;
constexpr int maximumWaitBlocks = 200000;
constexpr int noteRecordingBlocks = 94; // a second
constexpr int editorPollMilliseconds = 10;

int fail (const juce::String& message)
{
    std::cerr << "host check failed: " << message << std::endl;
    return 1;
}

std::unique_ptr<juce::AudioPluginFormat> makeFormat (const juce::String& name)
{
    if (name == "VST3")
        return std::make_unique<juce::VST3PluginFormat>();
    if (name == "LV2")
        return std::make_unique<juce::LV2PluginFormat>();
    return {};
}

juce::String describeBuses (juce::AudioProcessor& processor, bool isInput)
{
    juce::StringArray names;

    for (int i = 0; i < processor.getBusCount (isInput); ++i)
        if (auto* bus = processor.getBus (isInput, i))
            names.add (bus->getName() + " (" + juce::String (bus->getNumberOfChannels()) + " channels)");

    return names.joinIntoString (", ");
}

/** The plug-in's own state block inside a format's saved state, and the way back. VST3: JUCE's
    "VST3PluginState" XML whose "IComponent" text is the block in base64. LV2: a saved state whose
    "StateString" literal is the block in base64. */
class Envelope
{
public:
    Envelope (juce::String formatName, juce::MemoryBlock saved) : format (std::move (formatName)), bytes (std::move (saved)) {}

    std::optional<juce::MemoryBlock> getBlock() const
    {
        juce::MemoryBlock block;
        if (const auto text = getEncodedBlock(); text.has_value() && block.fromBase64Encoding (*text))
            return block;
        return std::nullopt;
    }

    std::optional<juce::MemoryBlock> withBlock (const juce::MemoryBlock& block) const
    {
        const auto encoded = block.toBase64Encoding();

        if (format == "VST3")
        {
            auto xml = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), static_cast<int> (bytes.getSize()));
            auto* component = xml != nullptr ? xml->getChildByName ("IComponent") : nullptr;
            if (component == nullptr)
                return std::nullopt;

            component->deleteAllTextElements();
            component->addTextElement (encoded);
            juce::MemoryBlock result;
            juce::AudioProcessor::copyXmlToBinary (*xml, result);
            return result;
        }

        const auto text = bytes.toString();
        const auto [start, end] = findLiteral (text);
        if (start < 0)
            return std::nullopt;

        const auto replaced = text.substring (0, start) + encoded + text.substring (end);
        return juce::MemoryBlock (replaced.toRawUTF8(), replaced.getNumBytesAsUTF8() + 1);
    }

private:
    std::optional<juce::String> getEncodedBlock() const
    {
        if (format == "VST3")
        {
            const auto xml = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), static_cast<int> (bytes.getSize()));
            const auto* component = xml != nullptr ? xml->getChildByName ("IComponent") : nullptr;
            if (component == nullptr)
                return std::nullopt;
            return component->getAllSubText().trim();
        }

        const auto text = bytes.toString();
        const auto [start, end] = findLiteral (text);
        if (start < 0)
            return std::nullopt;
        return text.substring (start, end);
    }

    // The characters between the quotes after the "StateString" predicate.
    static std::pair<int, int> findLiteral (const juce::String& text)
    {
        const auto predicate = text.indexOf ("StateString");
        const auto open = predicate >= 0 ? text.indexOfChar (predicate, '"') : -1;
        const auto close = open >= 0 ? text.indexOfChar (open + 1, '"') : -1;
        return close > open ? std::pair { open + 1, close } : std::pair { -1, -1 };
    }

    juce::String format;
    juce::MemoryBlock bytes;
};

struct Session
{
    juce::File state;
    juce::String waitParameter;
    juce::File renders[2];
    juce::File saved[2];
};

std::optional<Session> readSession (const juce::StringArray& args, int first)
{
    Session session;
    bool given = false;

    for (int i = first; i < args.size(); ++i)
    {
        const auto option = args[i];
        const auto next = [&] { return i + 1 < args.size() ? args[++i] : juce::String(); };

        if (option == "--state")
            session.state = juce::File (next());
        else if (option == "--wait-parameter")
            session.waitParameter = next();
        else if (option == "--render")
            for (auto& file : session.renders)
                file = juce::File (next());
        else if (option == "--saved")
            for (auto& file : session.saved)
                file = juce::File (next());
        else
            return std::nullopt;

        given = true;
    }

    return given ? std::optional (session) : std::nullopt;
}

juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& processor, const juce::String& name)
{
    for (auto* parameter : processor.getParameters())
        if (parameter->getName (100) == name)
            return parameter;
    return nullptr;
}

void prepare (juce::AudioPluginInstance& instance)
{
    instance.enableAllBuses();
    instance.setRateAndBufferSizeDetails (sampleRate, blockSize);
    instance.prepareToPlay (sampleRate, blockSize);
}

int getNumChannels (juce::AudioProcessor& instance)
{
    return juce::jmax (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels());
}

// Stopped blocks until the parameter leaves the value it had: the restore runs on the plug-in's
// own message thread, and a host goes on calling its blocks meanwhile. The parameters change
// within the restore; a save, which the plug-in serialises with its message thread, waits for
// the rest of it.
bool waitForRestore (juce::AudioPluginInstance& instance, juce::AudioProcessorParameter& parameter, float freshValue)
{
    juce::AudioBuffer<float> buffer (getNumChannels (instance), blockSize);
    juce::MidiBuffer midi;

    for (int block = 0; block < maximumWaitBlocks; ++block)
    {
        if (parameter.getValue() != freshValue)
        {
            juce::MemoryBlock saved;
            instance.getStateInformation (saved);
            return true;
        }

        buffer.clear();
        midi.clear();
        instance.processBlock (buffer, midi);
    }

    return false;
}

bool writeWav (const juce::AudioBuffer<float>& audio, const juce::File& file)
{
    (void) file.deleteFile();
    auto stream = file.createOutputStream();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (stream != nullptr ? wav.createWriterFor (stream.get(), sampleRate, 2, 32, {}, 0) : nullptr);
    if (writer == nullptr)
        return false;
    (void) stream.release();
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

// Channels 1 and 2 of the block (channel 1 twice for a mono output) into the recording.
void record (juce::AudioProcessor& instance, const juce::AudioBuffer<float>& buffer, juce::AudioBuffer<float>& recording, int block)
{
    const auto outputs = juce::jmax (1, instance.getTotalNumOutputChannels());
    for (int channel = 0; channel < 2; ++channel)
        recording.copyFrom (channel, block * blockSize, buffer, juce::jmin (channel, outputs - 1), 0, blockSize);
}

bool render (juce::AudioPluginInstance& instance, const juce::File& file)
{
    Tonvia::Test::FakePlayHead playHead (sampleRate);
    playHead.position.setIsPlaying (true);
    instance.setPlayHead (&playHead);

    const auto numBlocks = static_cast<int> (renderSeconds * sampleRate / blockSize);
    juce::AudioBuffer<float> buffer (getNumChannels (instance), blockSize);
    juce::AudioBuffer<float> output (2, numBlocks * blockSize);
    juce::MidiBuffer midi;

    for (int block = 0; block < numBlocks; ++block)
    {
        buffer.clear();
        midi.clear();
        instance.processBlock (buffer, midi);
        playHead.advance (blockSize);
        record (instance, buffer, output, block);
    }

    instance.setPlayHead (nullptr);
    return writeWav (output, file);
}

// No play head: the host's transport is stopped, so only the input can sound.
int runTone (juce::AudioPluginFormat& format, const juce::PluginDescription& type, double frequency, float gain, const juce::File& file)
{
    juce::String error;
    auto instance = format.createInstanceFromDescription (type, sampleRate, blockSize, error);
    if (instance == nullptr)
        return fail ("could not create the plug-in: " + error);
    prepare (*instance);

    const auto numBlocks = static_cast<int> (toneSeconds * sampleRate / blockSize);
    juce::AudioBuffer<float> buffer (getNumChannels (*instance), blockSize);
    juce::AudioBuffer<float> output (2, numBlocks * blockSize);
    juce::MidiBuffer midi;

    for (int block = 0; block < numBlocks; ++block)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const auto phase = juce::MathConstants<double>::twoPi * frequency * (block * blockSize + i) / sampleRate;
            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                buffer.setSample (channel, i, gain * static_cast<float> (std::sin (phase)));
        }
        midi.clear();
        instance->processBlock (buffer, midi);
        record (*instance, buffer, output, block);
    }

    instance->releaseResources();
    if (! writeWav (output, file))
        return fail ("cannot write " + file.getFullPathName());
    std::cout << "rendered " << toneSeconds << " s of a " << frequency << " Hz input\n";
    return 0;
}

int loadSideBySide (juce::AudioPluginFormat& format, const juce::OwnedArray<juce::PluginDescription>& types)
{
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances;

    for (const auto* type : types)
    {
        juce::String error;
        instances.push_back (format.createInstanceFromDescription (*type, sampleRate, blockSize, error));
        if (instances.back() == nullptr)
            return fail ("could not create " + type->name + ": " + error);
    }

    for (size_t i = 0; i < instances.size(); ++i)
    {
        const auto& type = *types[static_cast<int> (i)];
        std::cout << "plug-in: " << type.name << " by " << type.manufacturerName << " (" << type.pluginFormatName << ")"
                  << ", inputs: " << describeBuses (*instances[i], true) << ", outputs: " << describeBuses (*instances[i], false) << "\n";
        prepare (*instances[i]);
    }

    for (auto& instance : instances)
    {
        juce::AudioBuffer<float> buffer (getNumChannels (*instance), blockSize);

        for (int block = 0; block < blocksToProcess; ++block)
        {
            juce::MidiBuffer midi;
            if (block == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);

            buffer.clear();
            instance->processBlock (buffer, midi);
        }
    }

    for (auto& instance : instances)
        instance->releaseResources();

    std::cout << "processed " << blocksToProcess << " blocks of " << blockSize << " samples at " << sampleRate << " Hz in each of "
              << instances.size() << " instances\n";
    return 0;
}

bool saveBlock (juce::AudioPluginInstance& instance, const juce::String& formatName, const juce::File& file)
{
    juce::MemoryBlock saved;
    instance.getStateInformation (saved);
    const auto block = Envelope (formatName, saved).getBlock();
    return block.has_value() && file.replaceWithData (block->getData(), block->getSize());
}

int runSession (juce::AudioPluginFormat& format, const juce::PluginDescription& type, const Session& session)
{
    juce::String error;
    auto first = format.createInstanceFromDescription (type, sampleRate, blockSize, error);
    auto second = format.createInstanceFromDescription (type, sampleRate, blockSize, error);
    if (first == nullptr || second == nullptr)
        return fail ("could not create two instances: " + error);

    prepare (*first);
    prepare (*second);

    auto* parameter = findParameter (*first, session.waitParameter);
    auto* secondParameter = findParameter (*second, session.waitParameter);
    if (parameter == nullptr || secondParameter == nullptr)
        return fail ("no host parameter named " + session.waitParameter);
    const auto freshValue = parameter->getValue();

    juce::MemoryBlock block, fresh;
    if (! session.state.loadFileAsData (block))
        return fail ("cannot read " + session.state.getFullPathName());
    first->getStateInformation (fresh);
    const auto envelope = Envelope (format.getName(), fresh).withBlock (block);
    if (! envelope.has_value())
        return fail ("the saved state holds no plug-in block");

    first->setStateInformation (envelope->getData(), static_cast<int> (envelope->getSize()));
    if (! waitForRestore (*first, *parameter, freshValue))
        return fail ("the restored state never reached the host parameter");
    if (! render (*first, session.renders[0]))
        return fail ("cannot write " + session.renders[0].getFullPathName());

    juce::MemoryBlock saved;
    first->getStateInformation (saved);
    second->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    if (! waitForRestore (*second, *secondParameter, freshValue))
        return fail ("the second instance never took the saved state");
    if (! render (*second, session.renders[1]))
        return fail ("cannot write " + session.renders[1].getFullPathName());

    if (! saveBlock (*first, format.getName(), session.saved[0]) || ! saveBlock (*second, format.getName(), session.saved[1]))
        return fail ("cannot save the instances' states");

    first->releaseResources();
    second->releaseResources();
    std::cout << "rendered " << renderSeconds << " s from each of two instances\n";
    return 0;
}

/** A note-on or note-off the plug-in sent out. */
struct NoteEvent
{
    bool isNoteOn = false;
    int note = 0;
    int velocity = 0;
};

/** Renders blocks of the plug-in on a thread of its own at the pace of real time, as a host's
    audio callback does, with no play head: the transport is stopped. The note-ons and note-offs it
    sends out wait in a queue for the message thread, and the blocks from the first note-on on are
    recorded. */
class RealTimeRenderer : private juce::Thread
{
public:
    explicit RealTimeRenderer (juce::AudioPluginInstance& pluginInstance)
        : juce::Thread ("host check audio"),
          instance (pluginInstance),
          buffer (getNumChannels (pluginInstance), blockSize),
          recording (2, noteRecordingBlocks * blockSize)
    {
        midi.ensureSize (4096);
        startThread (juce::Thread::Priority::highest);
    }

    ~RealTimeRenderer() override { stopThread (1000); }

    /** Hands every note event sent out since the last call to the callback, oldest first. */
    void readNotes (const std::function<void (const NoteEvent&)>& callback)
    {
        fifo.read (fifo.getNumReady()).forEach ([&] (int index) { callback (notes[static_cast<size_t> (index)]); });
    }

    /** Whether the recording from the first note-on is complete. */
    bool hasRecordedNote() const noexcept { return recordedBlocks.load() == noteRecordingBlocks; }

    /** The output from the first note-on on, complete once hasRecordedNote() is true. */
    const juce::AudioBuffer<float>& getRecording() const noexcept { return recording; }

private:
    void run() override
    {
        const auto blockMilliseconds = 1000.0 * blockSize / sampleRate;
        auto due = juce::Time::getMillisecondCounterHiRes();

        while (! threadShouldExit())
        {
            buffer.clear();
            midi.clear();
            instance.processBlock (buffer, midi);
            collectNotes();
            recordBlock();

            due += blockMilliseconds;
            if (const auto early = due - juce::Time::getMillisecondCounterHiRes(); early >= 1.0)
                wait (static_cast<int> (early));
        }
    }

    void collectNotes()
    {
        for (const auto metadata : midi)
        {
            const auto message = metadata.getMessage();
            if (! message.isNoteOnOrOff())
                continue;

            noteOnSent = noteOnSent || message.isNoteOn();
            fifo.write (1).forEach ([&] (int index)
                                    { notes[static_cast<size_t> (index)] = { message.isNoteOn(), message.getNoteNumber(), message.getVelocity() }; });
        }
    }

    void recordBlock()
    {
        const auto block = recordedBlocks.load();
        if (! noteOnSent || block == noteRecordingBlocks)
            return;

        record (instance, buffer, recording, block);
        recordedBlocks.store (block + 1);
    }

    juce::AudioPluginInstance& instance;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    std::array<NoteEvent, 256> notes;
    juce::AbstractFifo fifo { static_cast<int> (notes.size()) };
    juce::AudioBuffer<float> recording;
    bool noteOnSent = false;
    std::atomic<int> recordedBlocks { 0 };
};

/** The plug-in's editor in a window of the desktop: with no window manager to frame it, the window
    is the editor's own size. The editor is made once the window is on the desktop, as hosts do. */
class EditorWindow : public juce::DocumentWindow
{
public:
    explicit EditorWindow (juce::AudioProcessor& processor)
        : juce::DocumentWindow (processor.getName(), juce::Colours::black, juce::DocumentWindow::closeButton)
    {
        setUsingNativeTitleBar (true);
        if (auto* editor = processor.createEditorIfNeeded())
            setContentOwned (editor, true);
        setTopLeftPosition (0, 0);
        setVisible (true);
    }

    /** Whether the plug-in gave an editor. */
    bool hasEditor() const { return getContentComponent() != nullptr; }

    void closeButtonPressed() override { juce::JUCEApplicationBase::quit(); }
};

// True once standard input has ended; whatever arrives before is read and ignored.
bool hasInputEnded()
{
    pollfd input { STDIN_FILENO, POLLIN, 0 };
    if (::poll (&input, 1, 0) <= 0)
        return false;

    std::array<char, 256> bytes;
    return ::read (STDIN_FILENO, bytes.data(), bytes.size()) <= 0;
}

/** The plug-in with its editor in a window and the renderer behind it, and the log: the window's
    id and size once it shows, then every note event, then the recording from the first note-on
    once it is complete. The application quits when standard input ends. */
class EditorSession : private juce::Timer
{
public:
    EditorSession (std::unique_ptr<juce::AudioPluginFormat> pluginFormat, std::unique_ptr<juce::AudioPluginInstance> pluginInstance,
                   juce::File noteFile)
        : format (std::move (pluginFormat)),
          instance (std::move (pluginInstance)),
          window (*instance),
          renderer (std::make_unique<RealTimeRenderer> (*instance)),
          wav (std::move (noteFile))
    {
        startTimer (editorPollMilliseconds);
    }

    ~EditorSession() override
    {
        stopTimer();
        renderer.reset();
        instance->releaseResources();
    }

    /** Whether the plug-in gave an editor. */
    bool hasEditor() const { return window.hasEditor(); }

    /** 0, or 1 when the recording could not be written. */
    int getResult() const noexcept { return result; }

private:
    void timerCallback() override
    {
        if (auto* peer = window.getPeer(); ! windowReported && peer != nullptr && window.isShowing())
        {
            const auto id = reinterpret_cast<juce::pointer_sized_uint> (peer->getNativeHandle());
            std::cout << "editor window " << id << ": " << window.getWidth() << " x " << window.getHeight() << std::endl;
            windowReported = true;
            sizeEmbeddingWindows();
        }

        renderer->readNotes ([] (const NoteEvent& event)
                             {
                                 if (event.isNoteOn)
                                     std::cout << "note-on " << event.note << " velocity " << event.velocity << std::endl;
                                 else
                                     std::cout << "note-off " << event.note << std::endl;
                             });

        if (! noteWritten && renderer->hasRecordedNote())
        {
            noteWritten = true;
            if (writeWav (renderer->getRecording(), wav))
                std::cout << "recorded " << noteRecordingBlocks << " blocks from the first note-on" << std::endl;
            else
                result = fail ("cannot write " + wav.getFullPathName());
        }

        if (hasInputEnded())
            juce::JUCEApplicationBase::quit();
    }

    // JUCE's LV2 editor embeds the plug-in's window in a desktop window of its own, which it embeds
    // in turn; that inner window never learns its size, so the plug-in's window stays clipped to
    // one pixel. It gets the editor's size.
    void sizeEmbeddingWindows()
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* embedding = dynamic_cast<juce::XEmbedComponent*> (desktop.getComponent (i)); embedding != nullptr && embedding->getWidth() <= 1)
                embedding->setSize (window.getWidth(), window.getHeight());
    }

    std::unique_ptr<juce::AudioPluginFormat> format;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    EditorWindow window;
    std::unique_ptr<RealTimeRenderer> renderer;
    juce::File wav;
    bool windowReported = false;
    bool noteWritten = false;
    int result = 0;
};

int runEditor (std::unique_ptr<juce::AudioPluginFormat> format, const juce::PluginDescription& type, const juce::File& wav,
               std::unique_ptr<EditorSession>& session)
{
    juce::String error;
    auto instance = format->createInstanceFromDescription (type, sampleRate, blockSize, error);
    if (instance == nullptr)
        return fail ("could not create the plug-in: " + error);
    prepare (*instance);

    if (! instance->hasEditor())
        return fail ("the plug-in has no editor");

    session = std::make_unique<EditorSession> (std::move (format), std::move (instance), wav);
    if (session->hasEditor())
        return 0;

    session.reset();
    return fail ("the plug-in gave no editor");
}

// Runs the check the arguments ask for and gives its exit code; the editor check only starts
// here, in the session, and goes on in the message loop.
int run (const juce::StringArray& args, std::unique_ptr<EditorSession>& editorSession)
{
    if (args.size() < 2)
        return fail ("usage: TonviaHostCheck VST3 <file>... | LV2 <folders> <uri>...");

    auto format = makeFormat (args[0]);
    if (format == nullptr)
        return fail ("unknown format " + args[0]);

    auto first = 1;
    if (args[0] == "LV2")
    {
        format->searchPathsForPlugins (juce::FileSearchPath (args[1]), true, false);
        first = 2;
    }

    auto firstOption = first;
    while (firstOption < args.size() && ! args[firstOption].startsWith ("--"))
        ++firstOption;

    juce::OwnedArray<juce::PluginDescription> types;
    for (int i = first; i < firstOption; ++i)
    {
        juce::OwnedArray<juce::PluginDescription> found;
        format->findAllTypesForFile (found, args[i]);
        if (found.isEmpty())
            return fail ("no plug-in found in " + args[i]);
        types.add (found.removeAndReturn (0));
    }

    if (types.isEmpty())
        return fail ("no plug-in given");

    if (firstOption == args.size())
        return loadSideBySide (*format, types);

    if (types.size() != 1)
        return fail ("options take one plug-in");

    if (args[firstOption] == "--tone")
        return firstOption + 4 == args.size()
                   ? runTone (*format, *types[0], args[firstOption + 1].getDoubleValue(), args[firstOption + 2].getFloatValue(), juce::File (args[firstOption + 3]))
                   : fail ("--tone takes a frequency, a gain and a file");

    if (args[firstOption] == "--editor")
        return firstOption + 2 == args.size() ? runEditor (std::move (format), *types[0], juce::File (args[firstOption + 1]), editorSession)
                                              : fail ("--editor takes a file");

    const auto session = readSession (args, firstOption);
    return session.has_value() ? runSession (*format, *types[0], *session) : fail ("bad session options");
}

/** A JUCE application, as JUCE's own hosts are: its X error handler lets a window live without a
    window manager, whose atoms Xlib's default handler would end the process over. */
class HostCheckApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "TonviaHostCheck"; }
    const juce::String getApplicationVersion() override { return "1.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override
    {
        setApplicationReturnValue (run (getCommandLineParameterArray(), editorSession));
        if (editorSession == nullptr)
            quit();
    }

    void shutdown() override
    {
        if (editorSession != nullptr && editorSession->getResult() != 0)
            setApplicationReturnValue (editorSession->getResult());
        editorSession.reset();
    }

private:
    std::unique_ptr<EditorSession> editorSession;
};
} // namespace

START_JUCE_APPLICATION (HostCheckApplication)
