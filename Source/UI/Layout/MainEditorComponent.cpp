/*
 * Fills the editor window: it builds the pages and top bar, turns clicks and keys into calls on
 * the transport, the pop-ups and the parameters, and shows the resulting state. Play, loop and
 * meter changes come back through the transport callbacks, while the playhead position and solo
 * state are polled by a timer. Parameter changes funnel into handleAsyncUpdate, which rereads the
 * page and panel mode and lays everything out again. The pages live only between load and unload,
 * so layout and visibility code tests them for null. A clip drag that leaves the window is written
 * out as a MIDI file.
 */
#include "UI/Layout/MainEditorComponent.h"

#include "Playback/PlaybackEngine.h"
#include "Playback/PlaybackEngineManager.h"
#include "Plugin/ProcessorParameterIDs.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Shortcuts.h"
#include "UI/Style/Tooltips.h"
#include "UI/Utility/DraggedItemInfo.h"
#include "Utilities/Constants.h"

#include <ImagesData.h>

#include <limits>
#include <map>
#include <set>
#include <vector>

namespace Tonvia::UI::Layout
{
namespace
{
namespace Images = Assets::Images;
using Components::IconButton;

// keyFretMode and showTooltips are listened to, and handleAsyncUpdate applies them; the other two
// are only read or written here.
const juce::String keyFretMode { "key_fret_mode" };
const juce::String showTooltips { "show_tooltips" };
const juce::String bpmParameter { "bpm" };
const juce::String syncToDaw { "globalPlayback_syncToDaw" };

constexpr int defaultWidth = 1292, defaultHeight = 855;
// exportTrack passes clip times to the MIDI file unscaled, so this must stay the unit of the
// sequencer's own positions.
constexpr int ticksPerQuarterNote = 960;
constexpr int topBarHeight = 48;
constexpr int mainTrackHeight = 76;

// Pastes the name into four image symbols, so rewind needs rewind_off_icon_png, rewind_on_icon_png
// and both of their sizes to exist.
#define TONVIA_ICONS(name, width, height) \
    IconButton::makeIconSet (Images::name##_off_icon_png, Images::name##_off_icon_pngSize, Images::name##_on_icon_png, \
                             Images::name##_on_icon_pngSize, width, height)

/** The choice index of a denominator among the choices of "time_sig_den"; -1 when it is none. */
int denominatorIndex (ParameterManager& parameters, int denominator)
{
    // The cast also gives null for a parameter of another type. Choices are compared by their
    // leading integer: were they "2", "4" and "8", denominator 8 would give index 2.
    if (const auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameters.getParam (Plugin::ParameterIDs::timeSignatureDenominator)))
        for (int i = 0; i < choice->choices.size(); ++i)
            if (choice->choices[i].getIntValue() == denominator)
                return i;

    // Callers test for index >= 0 and leave the parameters as they were otherwise.
    return -1;
}

/** One track's part of the drag-out: every clip's notes, placed by the earliest clip, with each
    note-off a tick earlier so that back-to-back chords do not overlap, but never before its note-on. */
juce::MidiMessageSequence exportTrack (const Sequencer::Track& track, const std::vector<std::shared_ptr<Sequencer::Clip>>& clips,
                                       double earliest)
{
    juce::MidiMessageSequence sequence;

    for (const auto& clip : clips)
    {
        const auto& notes = clip->getNoteSequence();

        if (notes == nullptr)
            continue;

        // The length passed on is one tick short of the clip, 3839 for a clip of 3840, and the
        // clamp keeps it from going negative for a clip under a tick long.
        const auto uid = clip->getUid();
        juce::MidiMessageSequence part;
        notes->exportMidiMessages (part, juce::jmax (0.0, track.getClipLength (uid) - 1.0), false, -1.0f);
        // Moves the clip's notes from clip time to file time: a clip starting at 1920 with the
        // earliest at 960 is shifted by 960 ticks.
        sequence.addSequence (part, track.getClipStart (uid) - earliest);
    }

    // The loop below relies on noteOffObject, which stays null until updateMatchedPairs has linked
    // the sorted events.
    sequence.sort();
    sequence.updateMatchedPairs();

    for (auto* event : sequence)
        if (event->message.isNoteOn() && event->noteOffObject != nullptr)
        {
            // A note from 960 to 1920 now ends at 1919. One that starts and ends at 960 keeps its
            // end, since 959 would put the note-off before its note-on.
            auto& off = event->noteOffObject->message;
            off.setTimeStamp (juce::jmax (event->message.getTimeStamp(), off.getTimeStamp() - 1.0));
        }

    // The loop changed time stamps in place, so the events may be out of order and have to be
    // sorted and paired once more.
    sequence.sort();
    sequence.updateMatchedPairs();
    return sequence;
}
} // namespace

//==============================================================================
MainEditorComponent::MainEditorComponent (Plugin::PluginAudioProcessor& processorToUse, Plugin::PopUpManager& manager)
    : processor (processorToUse),
      transportObservation (*this, processorToUse.getTransport()),
      popUpManager (manager),
      pageTabs (processorToUse.getParameterManager(), Plugin::ParameterIDs::mainTabs),
      presetCombo (processorToUse.getPresetManager(), processorToUse.getFavoritesPresets()),
      rewindButton (TONVIA_ICONS (rewind, 10, 13)),
      playToggle (TONVIA_ICONS (main_play, 15, 20)),
      recordToggle (TONVIA_ICONS (rec, 16, 16)),
      loopToggle (TONVIA_ICONS (loop, 28, 28)),
      exportButton (TONVIA_ICONS (export, 28, 28)),
      panicButton (TONVIA_ICONS (panic, 28, 28)),
      undoButton (TONVIA_ICONS (undo, 16, 16)),
      redoButton (TONVIA_ICONS (redo, 16, 16)),
      settingsToggle (TONVIA_ICONS (burger, 14, 12)),
      soloClearToggle (TONVIA_ICONS (solo, 30, 30)),
      recordAttachment (processorToUse.getParameterManager(), Plugin::ParameterIDs::recordingPanelOpen, recordToggle),
      positionLabel (processorToUse),
      timeSignature (processorToUse.getParameterManager(), Plugin::ParameterIDs::timeSignatureNumerator,
                     Plugin::ParameterIDs::timeSignatureDenominator),
      tempo (processorToUse.getParameterManager(), bpmParameter),
      outputMeter ([&processorToUse] (float& left, float& right) { processorToUse.getOutputLevels (left, right); }),
      recordingComponent (processorToUse)
{
    auto& parameters = processor.getParameterManager();
    auto& transport = processor.getTransport();

    // Without keyboard focus keyPressed would not receive the standalone transport keys.
    setWantsKeyboardFocus (true);
    // Runs timerCallback about 30 times a second, which sets how quickly the position label and
    // the solo button follow.
    startTimer (33);
    // The destructor must remove the same three registrations, or the parameter manager would keep
    // a pointer to a deleted component.
    parameters.addParameterListener (Plugin::ParameterIDs::mainTabs, this);
    parameters.addParameterListener (keyFretMode, this);
    parameters.addParameterListener (showTooltips, this);

    logo.setImage (juce::ImageCache::getFromMemory (Images::tonvia_logo_png, Images::tonvia_logo_pngSize));
    addAndMakeVisible (logo);
    // The logo is a plain image without a click callback, so its mouse events are routed to
    // mouseDown here.
    logo.addMouseListener (this, false);
    addAndMakeVisible (presetCombo);
    presetCombo.onClick = [this] { popUpManager.openPopUp (Plugin::PopUpManager::presets, std::nullopt); };

    const std::pair<juce::Button*, juce::String> controls[] {
        { &rewindButton, Tooltips::Rewind }, { &playToggle, Tooltips::Play },         { &recordToggle, Tooltips::Record },
        { &loopToggle, Tooltips::Loop },     { &exportButton, Tooltips::Export },     { &panicButton, Tooltips::Panic },
        { &undoButton, Tooltips::Undo },     { &redoButton, Tooltips::Redo },         { &settingsToggle, Tooltips::Settings },
        { &soloClearToggle, Tooltips::Solo },
    };

    // This makes the solo button visible along with the rest; it is hidden again below until the
    // timer finds a soloed track.
    for (const auto& [control, tip] : controls)
    {
        control->setTooltip (tip);
        addAndMakeVisible (control);
    }

    // The play toggle follows the transport; the editor starts and stops it on mouse up.
    playToggle.setClickingTogglesState (false);
    // Right clicks need a menu and left clicks need the transport, so the button's raw mouse
    // events go to mouseUp instead of an onClick.
    playToggle.addMouseListener (this, false);
    loopToggle.setToggleState (transport.isLooping(), juce::dontSendNotification);
    soloClearToggle.setVisible (false);

    rewindButton.onClick = [this] { processor.getTransport().rewindToStart(); };
    loopToggle.onClick = [this] { processor.getTransport().setIsLooping (loopToggle.getToggleState()); };
    exportButton.onClick = [this] { popUpManager.openPopUp (Plugin::PopUpManager::exportPopUp, std::nullopt); };
    panicButton.onClick = [this] { processor.midiPanic(); };
    undoButton.onClick = [this] { processor.getUndoManager().undo(); };
    redoButton.onClick = [this] { processor.getUndoManager().redo(); };
    settingsToggle.onClick = [this]
    {
        popUpManager.openPopUp (Plugin::PopUpManager::settingsPopUp, std::nullopt);
        // The button only opens the pop-up, so its lit state is cleared at once and does not stay
        // latched.
        settingsToggle.setToggleState (false, juce::dontSendNotification);
    };
    soloClearToggle.onClick = [this] { clearSolos(); };

    positionLabel.setCurrentPpq (0.0f);
    positionLabel.setTooltip (Tooltips::PlayheadPosition);
    addAndMakeVisible (positionLabel);

    // As a plug-in, the meter parameters start from what the transport reports now; later changes
    // arrive through timeSignatureChanged and bpmChanged. The standalone application keeps its
    // stored values.
    if (! processor.isStandalone())
    {
        const auto signature = transport.getTimeSignature();

        if (const auto index = denominatorIndex (parameters, signature.denominator); index >= 0)
        {
            parameters.setValueFloat (Plugin::ParameterIDs::timeSignatureNumerator, static_cast<float> (signature.numerator), true);
            parameters.setValue (Plugin::ParameterIDs::timeSignatureDenominator, index, true);
            parameters.setValueFloat (bpmParameter, static_cast<float> (transport.getBpm()), true);
        }
    }

    timeSignature.setTooltip (Tooltips::TimeSig);
    tempo.setTooltip (Tooltips::Bpm);
    outputMeter.setTooltip (Tooltips::OutputMeter);
    addAndMakeVisible (timeSignature);
    addAndMakeVisible (tempo);
    addAndMakeVisible (outputMeter);
    addAndMakeVisible (pageTabs);

    // The pop-ups belong to the manager and start hidden. They are added before the pages exist,
    // which is why load has to raise them.
    for (auto* popUp : popUpManager.getPopUpComponents())
        addChildComponent (popUp);

    addChildComponent (recordingComponent);
    // Closing writes the parameter instead of hiding the panel here, so the record toggle attached
    // to the same parameter goes off too.
    recordingComponent.onClose = [this]
    { processor.getParameterManager().setValue (Plugin::ParameterIDs::recordingPanelOpen, 0, true); };

    tooltipWindow.setMillisecondsBeforeTipAppears (250);

    load();
    handleAsyncUpdate();
}

// Listeners go first, so no parameter change is delivered while the pages are being taken down;
// unload then runs while the processor and the selection still exist.
MainEditorComponent::~MainEditorComponent()
{
    auto& parameters = processor.getParameterManager();
    parameters.removeParameterListener (Plugin::ParameterIDs::mainTabs, this);
    parameters.removeParameterListener (keyFretMode, this);
    parameters.removeParameterListener (showTooltips, this);
    unload();
}

//==============================================================================
void MainEditorComponent::load()
{
    // Browse, Create, the strip and the instrument panel share one selection by address, so
    // clipSelection has to outlive them. The strip is built on the master track of the arrangement
    // as it is now, which ties it to this project.
    browse = std::make_unique<BrowseComponent> (processor, &clipSelection);
    create = std::make_unique<CreateComponent> (processor, &clipSelection);
    arrange = std::make_unique<ArrangeComponent> (processor);
    mainTrack = std::make_unique<MainTrackComponent> (processor, processor.getArrangement()->getMasterTrack(), &clipSelection);
    instrumentPanel = std::make_unique<KeyboardComponent> (processor, &clipSelection);

    browse->load();
    create->load();
    arrange->load();

    // The pages are added hidden; handleAsyncUpdate below shows the one that the parameter
    // selects.
    addChildComponent (*browse);
    addChildComponent (*create);
    addChildComponent (*arrange);
    addAndMakeVisible (*mainTrack);
    addAndMakeVisible (*instrumentPanel);

    // Newly added children land in front of older ones, so the page tabs and the detect panel must
    // be lifted above the fresh pages after each load.
    recordingComponent.setAlwaysOnTop (true);
    pageTabs.toFront (false);
    handleAsyncUpdate();
    resized();

    // Raised last, because the pages just added would otherwise cover the pop-ups.
    for (auto* popUp : popUpManager.getPopUpComponents())
        popUp->toFront (true);
}

void MainEditorComponent::unload()
{
    // The null tests make a second unload, or one without a load before it, do nothing for the
    // pages.
    if (browse != nullptr)
        browse->unload();
    if (create != nullptr)
        create->unload();
    if (arrange != nullptr)
        arrange->unload();

    // The children are detached from this component before they are deleted below.
    for (auto* child : std::initializer_list<juce::Component*> { browse.get(), create.get(), arrange.get(), mainTrack.get(),
                                                                instrumentPanel.get() })
        if (child != nullptr)
            removeChildComponent (child);

    mainTrack.reset();
    instrumentPanel.reset();

    arrange.reset();
    create.reset();
    browse.reset();
    // Emptied only after the components that were given its address are gone.
    clipSelection.clearSelection();
}

void MainEditorComponent::clipCreatedFromMidiCapture()
{
    recordingComponent.clipCreatedFromMidiCapture();
}

//==============================================================================
juce::PopupMenu MainEditorComponent::getLogoMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());
    // The menu is shown asynchronously and may outlast the editor, so its actions hold a pointer
    // that turns null when this component is deleted.
    const SafePointer<MainEditorComponent> safeThis (this);

    menu.addItem ("New Session", [safeThis]
                  {
                      if (safeThis != nullptr)
                          safeThis->processor.resetToDefaultSettings();
                  });
    menu.addItem ("Reset to Default Size", [safeThis]
                  {
                      // The parent is resized, not this component, because the window's size is
                      // the parent's to set.
                      if (safeThis != nullptr)
                          if (auto* editor = safeThis->getParentComponent())
                              editor->setSize (defaultWidth, defaultHeight);
                  });
    return menu;
}

juce::PopupMenu MainEditorComponent::getPlayMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());

    if (processor.isStandalone())
        return menu;

    // The state is captured when the menu is built, so the action writes the opposite of the tick
    // the user saw: ticked writes 0, unticked writes 1.
    const auto synced = processor.getParameterManager().getValue (syncToDaw) > 0.5f;
    const SafePointer<MainEditorComponent> safeThis (this);
    juce::PopupMenu::Item item ("DAW Sync");
    // JUCE reserves item id 0 for a menu dismissed without a choice, so the item needs a nonzero
    // one.
    item.itemID = 1;
    item.isTicked = synced;
    item.action = [safeThis, synced]
    {
        if (safeThis != nullptr)
            safeThis->processor.getParameterManager().setValue (syncToDaw, synced ? 0 : 1, true);
    };
    menu.addItem (std::move (item));
    return menu;
}

void MainEditorComponent::showMenu (juce::PopupMenu menu)
{
    // Returns at once and passes no callback; the items' own actions do the work later.
    menu.showMenuAsync (juce::PopupMenu::Options().withStandardItemHeight (44).withMinimumWidth (254));
}

void MainEditorComponent::mouseDown (const juce::MouseEvent& event)
{
    // Clicks on this component's own background and on the play toggle arrive here too and are
    // ignored.
    if (event.eventComponent != &logo)
        return;

    if (event.mods.isRightButtonDown())
        showMenu (getLogoMenu());
    else
        popUpManager.openPopUp (Plugin::PopUpManager::about, std::nullopt);
}

void MainEditorComponent::mouseUp (const juce::MouseEvent& event)
{
    // A press that turned into a drag does not count as a click, so it neither starts nor stops
    // playback.
    if (event.eventComponent != &playToggle || ! event.mouseWasClicked())
        return;

    // JUCE gives mouseUp the modifiers from before the release, so the right button still reads as
    // down. The toggle's state is a reliable guide to the transport because only
    // runningStateChanged sets it.
    if (event.mods.isRightButtonDown())
        showMenu (getPlayMenu());
    else if (playToggle.getToggleState())
        processor.getTransport().stop();
    else
        processor.getTransport().start();
}

bool MainEditorComponent::keyPressed (const juce::KeyPress& key)
{
    // Returning false lets the key travel on, so a host keeps its own shortcuts when this runs as
    // a plug-in.
    if (! processor.isStandalone())
        return false;

    auto& transport = processor.getTransport();

    // Only the key code is compared, so modifier keys held down make no difference.
    if (key.getKeyCode() == Shortcuts::PlaybackStartStop)
    {
        if (transport.isRunning())
            transport.stop();
        else
            transport.start();
        return true;
    }

    if (key.getKeyCode() == Shortcuts::PlaybackRewind)
    {
        transport.rewindToStart();
        return true;
    }

    return false;
}

//==============================================================================
void MainEditorComponent::paint (juce::Graphics& g)
{
    g.setColour (Stylesheet::Colours::HeaderFill);
    // Leaves a margin of two pixels: 1288 wide at the default width of 1292. The clamp covers a
    // component narrower than four pixels.
    g.fillRect (juce::Rectangle<int> (2, 2, juce::jmax (0, getWidth() - 4), 59));
}

void MainEditorComponent::paintOverChildren (juce::Graphics& g)
{
    // Drawn after the children, so the pages and the panel cannot paint over the border.
    g.setColour (Stylesheet::Colours::EditorStroke);
    g.drawRect (getLocalBounds().reduced (1).toFloat(), 1.0f);
}

juce::Rectangle<int> MainEditorComponent::getPanelBounds() const
{
    // At the default height of 855 the area ends at 854, so an open panel of 144 starts at 710 and
    // a collapsed one of 48 at 806. The minimum keeps the panel inside a window shorter than
    // itself.
    const auto area = getLocalBounds().reduced (1);
    return area.withTop (area.getBottom() - juce::jmin (area.getHeight(), panelHeight));
}

void MainEditorComponent::resized()
{
    const auto area = getLocalBounds().reduced (1);
    popUpManager.setPopUpBounds (area);

    // Fixed design coordinates that ignore the current width, because the editor scales this
    // component as a whole.
    const std::pair<juce::Component*, juce::Rectangle<int>> topBar[] {
        { &logo, { 17, 12, 110, 25 } },         { &pageTabs, { 134, 8, 146, 43 } },      { &soloClearToggle, { 279, 11, 30, 30 } },
        { &presetCombo, { 305, 0, 236, 48 } },  { &rewindButton, { 563, 11, 28, 28 } },  { &playToggle, { 595, 11, 28, 28 } },
        { &recordToggle, { 627, 11, 28, 28 } }, { &loopToggle, { 659, 11, 28, 28 } },    { &positionLabel, { 731, 9, 73, 31 } },
        { &timeSignature, { 790, 9, 50, 31 } }, { &tempo, { 864, 9, 69, 31 } },          { &panicButton, { 955, 11, 28, 28 } },
        { &exportButton, { 1005, 11, 28, 28 } }, { &undoButton, { 1045, 11, 28, 28 } },  { &redoButton, { 1073, 11, 28, 28 } },
        { &outputMeter, { 1139, 16, 72, 16 } }, { &settingsToggle, { 1256, 11, 28, 28 } },
    };

    for (const auto& [control, bounds] : topBar)
        control->setBounds (bounds);

    // The detect panel spans from the preset box to the loop button: x 305 to 687, 48 high, moved
    // down one pixel. Moving either control moves the panel as well.
    recordingComponent.setBounds (presetCombo.getBounds().getUnion (loopToggle.getBounds()).translated (0, 1));

    if (instrumentPanel != nullptr)
        instrumentPanel->setBounds (getPanelBounds());

    // The constructor and a state restore can lay out while the pages do not exist, so only the
    // top bar is placed then.
    if (browse == nullptr || create == nullptr || arrange == nullptr || mainTrack == nullptr)
        return;

    const auto panelTop = getPanelBounds().getY();
    // With the panel open at default size the pages run from 49 to 710. The maximum stops the
    // bottom from rising above the top in a very low window.
    const auto pages = area.withTop (area.getY() + topBarHeight).withBottom (juce::jmax (area.getY() + topBarHeight, panelTop));
    arrange->setBounds (pages);

    // The strip takes the lowest 76 pixels, 634 to 710 in that example, which leaves 49 to 634 for
    // Browse and Create. Arrange keeps the full height because the strip is hidden on that page.
    const auto strip = pages.withTop (pages.getBottom() - juce::jmin (mainTrackHeight, pages.getHeight()));
    mainTrack->setBounds (strip);
    browse->setBounds (pages.withBottom (strip.getY()));
    create->setBounds (pages.withBottom (strip.getY()));
}

//==============================================================================
void MainEditorComponent::parameterChanged (const juce::String&, float)
{
    // A host may change parameters from another thread, where components must not be touched, so
    // that case is posted to the message thread. The arguments are ignored because the handler
    // rereads the values it needs.
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void MainEditorComponent::handleAsyncUpdate()
{
    auto& parameters = processor.getParameterManager();
    const auto page = parameters.getValue (Plugin::ParameterIDs::mainTabs);

    if (browse != nullptr && create != nullptr && arrange != nullptr && mainTrack != nullptr)
    {
        browse->setVisible (page == 0.0f);
        create->setVisible (page == 1.0f);
        arrange->setVisible (page == 2.0f);
        mainTrack->setVisible (page == 0.0f || page == 1.0f);
    }

    // Zero collapses the panel and any positive mode opens it. The layout is run by hand because
    // the component's own size has not changed, so JUCE would not call resized.
    panelHeight = parameters.getValue (keyFretMode) > 0.0f ? openPanelHeight : collapsedPanelHeight;
    resized();
    tooltipWindow.setShowTooltips (parameters.getValue (showTooltips) != 0.0f);
}

void MainEditorComponent::loopStateChanged (bool looping)
{
    // Silent, so showing the transport's state does not run onClick and send it back to the
    // transport.
    loopToggle.setToggleState (looping, juce::dontSendNotification);
}

void MainEditorComponent::timeSignatureChanged (juce::AudioPlayHead::TimeSignature signature)
{
    if (! processor.isStandalone())
        copyTimeSignatureToParameters (signature);
}

void MainEditorComponent::copyTimeSignatureToParameters (juce::AudioPlayHead::TimeSignature signature)
{
    auto& parameters = processor.getParameterManager();

    // A denominator without a matching choice leaves both parameters alone, so a new numerator is
    // never paired with the old denominator.
    if (const auto index = denominatorIndex (parameters, signature.denominator); index >= 0)
    {
        parameters.setValueFloat (Plugin::ParameterIDs::timeSignatureNumerator, static_cast<float> (signature.numerator), true);
        parameters.setValue (Plugin::ParameterIDs::timeSignatureDenominator, index, true);
    }
}

void MainEditorComponent::runningStateChanged (bool running)
{
    playToggle.setToggleState (running, juce::dontSendNotification);
}

void MainEditorComponent::bpmChanged (double bpm)
{
    // In the standalone application the tempo parameter is not overwritten from the transport.
    if (! processor.isStandalone())
        processor.getParameterManager().setValueFloat (bpmParameter, static_cast<float> (bpm), true);
}

void MainEditorComponent::timerCallback()
{
    positionLabel.setCurrentPpq (static_cast<float> (processor.getTransport().getPpqForCurrentTime()));

    // Solo state is polled, so the button appears or disappears within one timer period of about
    // 33 ms.
    const auto soloed = anyTrackSoloed();
    soloClearToggle.setToggleState (soloed, juce::dontSendNotification);
    soloClearToggle.setVisible (soloed);
}

bool MainEditorComponent::anyTrackSoloed()
{
    // The lock keeps the engines alive for the length of this call; when they are already gone,
    // nothing counts as soloed.
    const auto engines = processor.getPlaybackEngine().lock();

    if (engines == nullptr)
        return false;

    for (const auto& track : processor.getArrangement()->getTracks())
        if (const auto* engine = engines->getEngineForTrack (track->getUid()); engine != nullptr && engine->isTrackSoloed())
            return true;

    return false;
}

void MainEditorComponent::clearSolos()
{
    const auto engines = processor.getPlaybackEngine().lock();

    if (engines == nullptr)
        return;

    // Tracks without an engine or a solo attachment are skipped. The button is not hidden here;
    // the next timer tick finds no solo and does that.
    for (const auto& track : processor.getArrangement()->getTracks())
        if (auto* engine = engines->getEngineForTrack (track->getUid()))
            if (const auto attachment = engine->getAttachmentForParameter (
                    Playback::PlaybackEngine::getIdForParam (Playback::PlaybackEngine::InstrumentParams::Solo)))
                attachment->setValue (0.0f, true, true);
}

//==============================================================================
bool MainEditorComponent::shouldDropFilesWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails& details,
                                                                juce::StringArray& files, bool& canMoveFiles)
{
    const auto info = Utility::DraggedItemInfo::fromVar (details.description);

    // A drag of something other than clips produces no file.
    if (info.clips.empty())
        return false;

    // Clip uids are per arrangement: each entry is looked up in its own.
    auto& project = processor.getProject();
    // The set drops duplicates, so a clip listed twice in the drag is exported once. Its order
    // follows addresses, which does no harm because exportTrack sorts by time.
    std::set<std::shared_ptr<Sequencer::Clip>> clips;

    for (const auto& entry : info.clips)
        if (const auto arrangement = project.getArrangement (entry.arrangementUid))
            if (auto clip = arrangement->getClip (entry.clipUid))
                clips.insert (std::move (clip));

    auto earliest = std::numeric_limits<double>::max();
    // Track uids are per arrangement as well: tracks of two arrangements stay apart.
    using TrackKey = std::pair<unsigned int, unsigned int>;
    // The map orders tracks by arrangement uid and then track uid, which fixes their order in the
    // file.
    std::map<TrackKey, std::pair<std::shared_ptr<Sequencer::Track>, std::vector<std::shared_ptr<Sequencer::Clip>>>> byTrack;

    for (const auto& clip : clips)
    {
        auto& arrangement = clip->getArrangement();
        const auto track = arrangement.getTrack (arrangement.getClipTrack (clip->getUid()));

        if (track == nullptr)
            continue;

        // The first clip of a track creates its entry; later clips join the same list.
        auto& [owner, list] = byTrack[TrackKey { arrangement.getUid(), track->getUid() }];
        owner = track;
        list.push_back (clip);
        earliest = juce::jmin (earliest, track->getClipStart (clip->getUid()));
    }

    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (ticksPerQuarterNote);

    // The tracks share one origin, so their relative timing survives: clips at 1920 and 2880 on
    // two tracks start at ticks 0 and 960, a quarter note apart.
    for (const auto& [key, entry] : byTrack)
        midi.addTrack (exportTrack (*entry.first, entry.second, earliest));

    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (Plugin::Constants::MIDI_TEMP_FILENAME);
    // FileOutputStream appends to an existing file, so the previous drag's file has to go first.
    file.deleteFile();

    {
        // The inner scope closes the stream before the path is handed to the drag target.
        juce::FileOutputStream stream (file, 16384);

        // Type 1 stores the tracks as separate simultaneous ones.
        if (! stream.openedOk() || ! midi.writeTo (stream, 1))
            return false;

        // Up to 16384 bytes may still sit in the buffer, so a full disk can show up only once they
        // are flushed.
        stream.flush();

        if (stream.getStatus().failed())
            return false;
    }

    files = { file.getFullPathName() };
    // The target may take the file itself instead of a copy, as each drag writes a new one.
    canMoveFiles = true;
    return true;
}
} // namespace Tonvia::UI::Layout
