/*
 * Runs the recording panel: the mode parameter decides which buttons show, and the transport
 * decides how the record toggle looks. Parameter and transport changes all end in one refresh that
 * reads the whole state again, while a timer polls the recorded sequence and drives the blinking.
 * Recorded MIDI leaves through the save dialog or a drag that can turn from internal to external;
 * chosen files go to the audio or MIDI analyser. File dialogs are asynchronous, so their callbacks
 * check that the panel still exists.
 */
#include "UI/Components/RecordingComponent.h"

#include "Plugin/PluginProcessor.h"
#include "UI/Style/Colours.h"
#include "UI/Utility/DraggedItemInfo.h"

#include <ImagesData.h>

namespace Tonvia::UI::Components
{
namespace
{
namespace Images = Assets::Images;

// Mode 0 shows drag and save; modes 1 and 2 show trash and folder, with 2 opening audio files and
// 1 opening MIDI files.
const juce::String modeParameter { "rec_modes" };
const juce::String visibilityParameter { "rec_mode_component" };
const juce::String recordParameter { "detect_rec" };

// Timestamps are copied into the file unscaled, so the recorded sequence has to count in this
// unit: an event at 960 lands one quarter note in, one at 480 an eighth.
constexpr int ticksPerQuarterNote = 960;
constexpr int writeBufferSize = 32768;

IconButton::IconSet iconSet (const char* off, int offSize, const char* on, int onSize, int size)
{
    return IconButton::makeIconSet (off, offSize, on, onSize, size, size);
}

// Pastes the name into the four image symbols, so rec yields rec_off_icon_png, rec_on_icon_png and
// their sizes; an icon therefore needs both images under this naming.
#define TONVIA_REC_ICONS(name, size) \
    iconSet (Images::name##_off_icon_png, Images::name##_off_icon_pngSize, Images::name##_on_icon_png, \
             Images::name##_on_icon_pngSize, size)
} // namespace

//==============================================================================
RecordingComponent::AnimatorManager::AnimatorManager (juce::Component& componentToAnimate)
    : component (componentToAnimate)
{
    component.setAlpha (1.0f);
}

// Each call starts at most one fade, and towardsOpaque holds the direction of the latest one. From
// opaque, the first call with on set flips the flag and fades to 0; later calls return until alpha
// is within 0.01 of 0, then the next one fades back to 1. The blinking therefore depends on being
// called repeatedly, as the timer does.
void RecordingComponent::AnimatorManager::animate (bool on)
{
    if (! component.isVisible())
    {
        component.setAlpha (1.0f);
        towardsOpaque = true;
    }

    if (! on)
    {
        // The running fade is cancelled first, since it would otherwise keep overwriting the alpha
        // set here. Resetting the direction makes the next blink start by fading out.
        animator.cancelAnimation (&component, false);
        component.setAlpha (1.0f);
        towardsOpaque = true;
        return;
    }

    const auto target = towardsOpaque ? 1.0f : 0.0f;

    if (std::abs (component.getAlpha() - target) > 0.01f)
        return;

    towardsOpaque = ! towardsOpaque;
    animator.animateComponent (&component, component.getBounds(), towardsOpaque ? 1.0f : 0.0f,
                               fadeMilliseconds, false, 0.0, 0.0);
}

//==============================================================================
RecordingComponent::RecordingComponent (Plugin::PluginAudioProcessor& processorToUse)
    : processor (&processorToUse),
      transportObservation (*this, processorToUse.getTransport()),
      modeCombo (processorToUse.getParameterManager(), modeParameter),
      recordToggle (TONVIA_REC_ICONS (rec, 16)),
      dragButton (TONVIA_REC_ICONS (rec_drag, 28)),
      saveButton (TONVIA_REC_ICONS (rec_save, 28)),
      trashButton (TONVIA_REC_ICONS (rec_trash, 28)),
      folderButton (TONVIA_REC_ICONS (rec_folder, 28)),
      closeButton (TONVIA_REC_ICONS (rec_close, 28)),
      recordAttachment (processorToUse.getParameterManager(), recordParameter, recordToggle),
      dragBlinker (dragButton),
      recordBlinker (recordToggle)
{
    modeCombo.isItemEnabled = [] (const std::string&) { return true; };
    menuMark.setImage (juce::ImageCache::getFromMemory (Images::burger_on_icon_png, Images::burger_on_icon_pngSize));

    auto& parameters = processor->getParameterManager();
    parameters.addParameterListener (modeParameter, this);
    parameters.addParameterListener (visibilityParameter, this);

    addAndMakeVisible (modeCombo);
    addAndMakeVisible (menuMark);
    menuMark.setAlpha (0.45f);
    // The mark lies on top of the combo, so clicks have to pass through it to open the list.
    menuMark.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (recordToggle);
    addChildComponent (dragButton);
    // Mouse events over the drag button go to the panel instead, where mouseDrag compares the
    // position with the button's bounds.
    dragButton.setInterceptsMouseClicks (false, false);
    addChildComponent (saveButton);
    addChildComponent (trashButton);
    addChildComponent (folderButton);
    addAndMakeVisible (closeButton);

    saveButton.onClick = [this] { saveMidiFile(); };
    trashButton.onClick = [this] { processor->getMidiAnalyser().deleteClips(); };
    folderButton.onClick = [this] { openFile(); };
    closeButton.onClick = [this]
    {
        if (onClose)
            onClose();
    };

    // Called directly so that the buttons, toggle and visibility match the parameters from the
    // start. A new component is hidden, so if the panel is switched off nothing changes and
    // visibilityChanged does not reset the record parameter.
    handleAsyncUpdate();
    startTimerHz (10);
}

RecordingComponent::~RecordingComponent()
{
    // The parameter manager holds plain pointers to its listeners, so both registrations made in
    // the constructor are undone here.
    auto& parameters = processor->getParameterManager();
    parameters.removeParameterListener (modeParameter, this);
    parameters.removeParameterListener (visibilityParameter, this);
}

void RecordingComponent::clipCreatedFromMidiCapture() const
{
    processor->getMidiSequenceRecorder().deleteRecording();
}

// Locking keeps the sequence alive while it is copied into the file; a sequence that has already
// gone gives an empty optional. The result is independent of the recorder afterwards.
std::optional<juce::MidiFile> RecordingComponent::getRecordedSequenceAsFile (std::weak_ptr<juce::MidiMessageSequence> sequence)
{
    const auto recorded = sequence.lock();

    if (recorded == nullptr)
        return std::nullopt;

    juce::MidiFile file;
    file.setTicksPerQuarterNote (ticksPerQuarterNote);
    file.addTrack (*recorded);
    return file;
}

// Writes to a temporary file and swaps it in only after everything succeeded, so a failed write
// leaves an existing destination as it was. The temporary file is deleted when its object goes.
bool RecordingComponent::writeMidiFile (const juce::MidiFile& midi, const juce::File& destination)
{
    const juce::TemporaryFile temporary (destination);

    {
        // The inner scope closes the stream before the swap, because an open file may not be
        // replaceable.
        juce::FileOutputStream stream (temporary.getFile(), writeBufferSize);

        if (! stream.openedOk() || ! midi.writeTo (stream, 1))
            return false;

        // Buffered bytes may still fail to reach the disk, so the status is checked only after
        // flushing.
        stream.flush();

        if (stream.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}

void RecordingComponent::saveMidiFile()
{
    // The chooser is a member because it must outlive this call while the dialog is open.
    fileChooser = std::make_unique<juce::FileChooser> ("Save MIDI File",
                                                       juce::File::getSpecialLocation (juce::File::userDesktopDirectory),
                                                       "*.mid");
    // The dialog holds the recording weakly: if it is deleted in the meantime, the callback finds
    // no sequence and writes nothing.
    const std::weak_ptr<juce::MidiMessageSequence> sequence = processor->getRecordedSequence();

    fileChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                              [safeThis = SafePointer<RecordingComponent> (this), sequence] (const juce::FileChooser& chooser)
                              {
                                  const auto file = chooser.getResult();
                                  const auto midi = getRecordedSequenceAsFile (sequence);

                                  // Cancelling yields an empty File, so it ends here without a
                                  // message.
                                  if (safeThis == nullptr || file == juce::File() || ! midi.has_value())
                                      return;

                                  if (! writeMidiFile (*midi, file))
                                      juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Save MIDI File",
                                                                              "The MIDI file could not be written:\n" + file.getFullPathName(),
                                                                              {}, safeThis.getComponent());
                              });
}

juce::File RecordingComponent::getNextDragFile()
{
    // This picks a free name but creates no file. Brackets keep the counter apart from the name's
    // own digit: while DetectedFromTonvia3.mid exists, the next is DetectedFromTonvia3(2).mid.
    return juce::File::getSpecialLocation (juce::File::tempDirectory)
        .getNonexistentChildFile ("DetectedFromTonvia3", ".mid", true);
}

juce::String RecordingComponent::getFilePatternForMode (int mode)
{
    return mode == 2 ? "*.wav;*.mp3;*.aiff;*.flac" : "*.mid";
}

void RecordingComponent::startDraggingInternal()
{
    // Set even when no container is found, so further drag events don't retry and the drag can
    // still become an external one.
    internalDragStarted = true;

    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
    {
        const Utility::DraggedItemInfo info ({}, {}, -20.0f, true);
        container->startDragging (info.toVar(), &dragButton, juce::ScaledImage(), true);
    }
}

void RecordingComponent::startExternalMidiDragging()
{
    const auto midi = getRecordedSequenceAsFile (processor->getRecordedSequence());

    if (! midi.has_value())
        return;

    // Set only once there is a recording to export; without one, later drag events ask again.
    externalDragStarted = true;
    const auto file = getNextDragFile();

    {
        // The scope closes the stream, so the data is on disk before another application receives
        // the path.
        juce::FileOutputStream stream (file, writeBufferSize);

        if (stream.openedOk())
            midi->writeTo (stream, 1);
    }

    juce::DragAndDropContainer::performExternalDragDropOfFiles ({ file.getFullPathName() }, true, nullptr, nullptr);
}

void RecordingComponent::openFile()
{
    auto& parameters = processor->getParameterManager();
    // Turns the record parameter off before a file is chosen.
    parameters.setValue (recordParameter, 0, true);

    const auto mode = juce::roundToInt (parameters.getValue (modeParameter));
    // The mode is read once and captured, so the file filter and the analyser agree even if the
    // mode changes while the dialog is open.
    fileChooser = std::make_unique<juce::FileChooser> ("Select a file", juce::File(), getFilePatternForMode (mode));

    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [safeThis = SafePointer<RecordingComponent> (this), mode] (const juce::FileChooser& chooser)
                              {
                                  const auto file = chooser.getResult();

                                  if (safeThis == nullptr || ! file.existsAsFile())
                                      return;

                                  if (mode == 2)
                                      safeThis->processor->getAudioAnalyser().processFile (file);
                                  else
                                      safeThis->processor->getMidiAnalyser().processMidiFile (file);
                              });
}

//==============================================================================
void RecordingComponent::mouseDrag (const juce::MouseEvent& event)
{
    if (dragButton.getBounds().contains (event.getPosition()) && ! internalDragStarted)
    {
        startDraggingInternal();
        return;
    }

    // The drag goes external when the pointer leaves the top-level window. The two flags let each
    // stage start once per gesture, and mouseUp clears them for the next.
    if (internalDragStarted && ! externalDragStarted)
        if (auto* top = getTopLevelComponent(); top != nullptr && ! top->getScreenBounds().contains (event.getScreenPosition()))
            startExternalMidiDragging();
}

void RecordingComponent::mouseUp (const juce::MouseEvent&)
{
    internalDragStarted = false;
    externalDragStarted = false;
}

void RecordingComponent::visibilityChanged()
{
    toFront (false);

    // Hidden only when "rec_mode_component" went off: the user closed the panel. The toggle may
    // already show the transport's state, so the setting is written itself.
    if (! isVisible())
    {
        recordToggle.setToggleState (false, juce::dontSendNotification);
        processor->getParameterManager().setValue (recordParameter, 0, true);
    }
}

void RecordingComponent::paint (juce::Graphics& g)
{
    const auto b = getLocalBounds().toFloat();
    const auto h = b.getHeight();

    g.setColour (Stylesheet::Colours::RecComponentFill);
    g.fillRoundedRectangle (b, h / 2.0f);

    g.setColour (Stylesheet::Colours::RecComponentInnerStroke);
    g.drawRoundedRectangle ({ b.getX() + 2.0f, b.getY(), juce::jmax (0.0f, b.getWidth() - 4.0f), h }, h / 2.0f, 1.0f);
    // Frames the mode combo: 18 + 155 and the combo's 30 + 143 both end at 173. At height 60 the
    // frame spans y 16 to 44.
    g.drawRoundedRectangle ({ 18.0f, b.getY() + h / 2.0f - 14.0f, 155.0f, 28.0f }, 14.0f, 1.0f);
}

void RecordingComponent::resized()
{
    constexpr int top = 16;
    constexpr int comboX = 30, comboWidth = 143;
    const auto markSpan = juce::jmin (comboWidth - 10, 28);

    modeCombo.setBounds (comboX, top, comboWidth, 28);
    // With these constants markSpan is 28, so x is 30 + 133 - 28 + 7 + 5 = 147, placing the
    // 14-pixel mark inside the combo's right end.
    menuMark.setBounds (comboX + (comboWidth - 10) - markSpan + (markSpan - 14) / 2 + 5, top, 14, 12);
    recordToggle.setBounds (203, top, 28, 28);
    dragButton.setBounds (239, top, 28, 28);
    saveButton.setBounds (275, top, 28, 28);
    // Trash shares its place with save, and folder with drag, because no mode shows both of a
    // pair.
    trashButton.setBounds (275, top, 28, 28);
    folderButton.setBounds (239, top, 28, 28);
    closeButton.setBounds (335, top, 28, 28);

    // Replaces the provisional top with vertical centring: at height 60, a 28-pixel button gets y
    // 16 and the 12-pixel mark y 24.
    for (auto* child : getChildren())
        child->setCentrePosition (child->getBounds().getCentreX(), getHeight() / 2);
}

void RecordingComponent::timerCallback()
{
    const auto sequence = processor->getRecordedSequence();
    // No sequence and an empty one count the same: the drag button stops blinking and is disabled.
    const auto hasMidi = sequence != nullptr && sequence->getNumEvents() > 0;

    dragBlinker.animate (hasMidi);
    recordBlinker.animate (recordToggle.getToggleState());
    dragButton.setEnabled (hasMidi);
}

void RecordingComponent::parameterChanged (const juce::String&, float)
{
    // Components may be touched only on the message thread, so calls from other threads are posted
    // there. Several posts may merge into one refresh, which loses nothing because the refresh
    // reads the current values rather than the arguments.
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void RecordingComponent::handleAsyncUpdate()
{
    auto& parameters = processor->getParameterManager();
    const auto mode = juce::roundToInt (parameters.getValue (modeParameter));

    dragButton.setVisible (mode == 0);
    saveButton.setVisible (mode == 0);
    trashButton.setVisible (mode == 1 || mode == 2);
    folderButton.setVisible (mode == 1 || mode == 2);
    // Mirrors the transport without notifying, so the display update is not taken for a click and
    // sent back to the record parameter.
    recordToggle.setToggleState (processor->getTransport().isRecording(), juce::dontSendNotification);
    // This runs visibilityChanged only when the state really changes, so repeated refreshes of a
    // hidden panel don't write the record parameter again.
    setVisible (parameters.getValue (visibilityParameter) > 0.5f);
    resized();
}

void RecordingComponent::recordingStateChanged (bool)
{
    handleAsyncUpdate();
}
} // namespace Tonvia::UI::Components
