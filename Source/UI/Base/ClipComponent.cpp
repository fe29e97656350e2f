#include "UI/Base/ClipComponent.h"

#include "Plugin/PluginProcessor.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/Project.h"
#include "Sequencer/Transforms/MotionTransform.h"
#include "UI/Base/ClipSelectionComponent.h"
#include "UI/Base/TrackComponent.h"
#include "UI/Components/IconButton.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"
#include "UI/Utility/ClipDropTarget.h"

#include <ImagesData.h>

namespace Tonvia::UI::Components
{
namespace
{
constexpr Sequencer::ActionContext userEdit { true, true, true, true };
constexpr auto laneRowHeight = 52;
constexpr auto dragImageAlpha = 0.7f;
constexpr auto dragThreshold = 24;

std::shared_ptr<Sequencer::Track> findTrack (const Sequencer::Clip& clip)
{
    auto* arrangement = clip.getLiveArrangement();
    return arrangement != nullptr ? arrangement->getTrack (arrangement->getClipTrack (clip.getUid())) : nullptr;
}

juce::Image fadedForDrag (juce::Image image)
{
    image = image.convertedToFormat (juce::Image::ARGB);
    image.multiplyAllAlphas (dragImageAlpha);
    return image;
}
} // namespace

ClipComponent::ChordCloseButton::ChordCloseButton (const std::tuple<juce::Image, juce::Image, int, int>& look)
    : juce::Button ({}), normalImage (std::get<0> (look)), pressedImage (std::get<1> (look)), drawWidth (std::get<2> (look)),
      drawHeight (std::get<3> (look))
{
}

void ClipComponent::ChordCloseButton::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    const auto bounds = getLocalBounds().toFloat();
    juce::Path corner;
    corner.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), 4.0f, 4.0f, false, true, true, false);
    g.setColour (Stylesheet::Colours::ChordCloseFill);
    g.fillPath (corner);
    g.setOpacity (1.0f);
    IconButton::drawCentred (g, isButtonDown ? pressedImage : normalImage, bounds, drawWidth, drawHeight);
}

ClipComponent::ClipComponent (Plugin::PluginAudioProcessor& processorToUse, const ClipPtr& clipToShow,
                              Utility::MultiSelectedItem<ClipPtr>* selection, Utility::HoveredItem<ClipPtr>* hover, bool shouldShowLabel)
    : SyncedMultiSelectable<ClipPtr> (selection, clipToShow, false, true),
      SyncedHoverable<ClipPtr> (hover, clipToShow),
      processor (processorToUse),
      leftHandle (*this, EdgeResizer::leftEdge, true, true),
      rightHandle (*this, EdgeResizer::rightEdge, true, true),
      closeButton (IconButton::makeIconSet (Assets::Images::chord_close_off_icon_png, Assets::Images::chord_close_off_icon_pngSize,
                                            Assets::Images::chord_close_on_icon_png, Assets::Images::chord_close_on_icon_pngSize, 7, 7)),
      clip (clipToShow),
      clipUid (clipToShow != nullptr ? clipToShow->getUid() : 0),
      showLabel (shouldShowLabel)
{
    if (clipToShow != nullptr)
    {
        clipObservation.emplace (*this, *clipToShow);

        if (const auto& sequence = clipToShow->getNoteSequence())
            noteSequenceObservation = std::make_unique<Sequencer::ScopedObserver<ClipComponent, Sequencer::NoteSequence>> (*this, *sequence);
    }

    setRepaintsOnMouseActivity (true);
    setPaintingIsUnclipped (true);
    addAndMakeVisible (leftHandle);
    addAndMakeVisible (rightHandle);

    // Above the handles (it takes no clicks) and below the close button.
    if (showLabel)
        setupLabel();

    addChildComponent (closeButton);
    closeButton.addMouseListener (this, false);
    closeButton.onClick = [this] { onCloseButtonClicked(); };
    updateMidi();
}

ClipComponent::~ClipComponent()
{
    closeButton.removeMouseListener (this);
}

bool ClipComponent::getMuteState() const
{
    const auto shown = clip.lock();
    return shown != nullptr && shown->properties.getOrDefault ("clipMute", false);
}

void ClipComponent::setMuteState (bool muted) const
{
    if (const auto shown = clip.lock())
        shown->properties.set ("clipMute", muted, userEdit);
}

void ClipComponent::triggerClipPlayback() const
{
    if (const auto shown = clip.lock())
        processor.getLivePlaybackEngine().addClipToQueue (shown->getArrangement().getUid(), shown->getUid(), false);
}

void ClipComponent::stopClipPlayback() const
{
    if (const auto shown = clip.lock())
        processor.getLivePlaybackEngine().stopClip (shown->getArrangement().getUid(), shown->getUid());
}

void ClipComponent::setSelectionVisibility (bool visible)
{
    auto* lane = dynamic_cast<Base::TrackComponent*> (getParentComponent());
    auto* holder = getSelectionHolder();

    if (lane == nullptr || holder == nullptr)
        return;

    for (const auto& selected : std::set<ClipPtr> (holder->getItems()))
        if (auto* view = lane->getClipComponent (selected))
            view->setVisible (visible);
}

void ClipComponent::setCursorMode (CursorModes mode)
{
    if (mode == cursorMode)
        return;

    cursorMode = mode;
    setMouseCursor (mode == cut ? Stylesheet::getCutCursor() : juce::MouseCursor::NormalCursor);
}

void ClipComponent::setupLabel()
{
    const auto shown = clip.lock();

    if (shown == nullptr)
        return;

    auto text = juce::String (shown->properties.getOrDefault<std::string> ("name", {}));

    if (shown->properties.getOrDefault ("clipMute", false))
        text << " (muted)";

    nameLabel.setText (text, juce::dontSendNotification);
    nameLabel.setJustificationType (juce::Justification::centredLeft);
    nameLabel.setFont (Stylesheet::getInterMedium().withHeight (11.0f));
    nameLabel.setColour (juce::Label::textColourId, Stylesheet::Colours::LabelActive);
    nameLabel.setInterceptsMouseClicks (false, false);

    if (nameLabel.getParentComponent() != this)
        addChildComponent (nameLabel);
}

void ClipComponent::updateMidi()
{
    midi.clear();
    const auto shown = clip.lock();

    if (shown == nullptr)
        return;

    if (shown->getType() == 1 && shown->getNoteSequence() != nullptr)
        detached = shown->getNoteSequence()->properties.getOrDefault ("detached", false);

    shown->exportMidiMessages (midi, -1.0f);
    midi.updateMatchedPairs();
}

void ClipComponent::updateRectList()
{
    noteBars.clear();
    const auto shown = clip.lock();
    const auto track = shown != nullptr ? findTrack (*shown) : nullptr;

    if (track == nullptr || midi.getNumEvents() == 0)
        return;

    const auto bounds = getFloatLocalBounds();
    const auto width = juce::jmax (bounds.getWidth() - 2.0f, 0.0f);
    const auto height = juce::jmax (bounds.getHeight() - 10.0f, 0.0f);
    const auto length = track->getClipLength (shown->getUid());
    auto lowest = 127, highest = 0;

    for (const auto* event : midi)
    {
        lowest = juce::jmin (lowest, event->message.getNoteNumber());
        highest = juce::jmax (highest, event->message.getNoteNumber());
    }

    if (length <= 0.0)
        return;

    const auto rowHeight = height / static_cast<float> (juce::jmax (1, highest - lowest));
    const auto barHeight = juce::jmin (height / 12.0f, rowHeight);

    for (const auto* event : midi)
    {
        if (! event->message.isNoteOn (true) || event->noteOffObject == nullptr)
            continue;

        const auto start = event->message.getTimeStamp();
        const auto end = event->noteOffObject->message.getTimeStamp();
        const auto row = static_cast<float> (juce::jmax (1, event->message.getNoteNumber() - lowest));
        noteBars.addWithoutMerging ({ bounds.getX() + 1.0f + width * static_cast<float> (start / length),
                                      bounds.getY() + 5.0f + height - row * rowHeight,
                                      width * static_cast<float> ((end - start) / length), barHeight });
    }
}

juce::Rectangle<float> ClipComponent::getReducedBounds() const
{
    const auto bounds = getFloatLocalBounds();
    return { bounds.getX() + 1.0f, bounds.getY() + 1.0f, juce::jmax (0.0f, bounds.getWidth() - 2.0f), juce::jmax (0.0f, bounds.getHeight() - 2.0f) };
}

void ClipComponent::paint (juce::Graphics& g)
{
    const auto muted = getMuteState();
    const auto colour = detached ? Stylesheet::Colours::NoteDetachedBackground : Stylesheet::Colours::NoteDefaultBackground;
    g.setColour (colour.withMultipliedAlpha (muted ? 0.3f : 1.0f));

    if (! noteBars.isEmpty())
    {
        g.fillRectList (noteBars);
    }
    else
    {
        g.setColour (Stylesheet::Colours::LabelDefault);
        g.setFont (Stylesheet::getInterMedium().withHeight (15.0f));
        g.drawText ("Empty", getFloatLocalBounds(), juce::Justification::centred, true);
    }

    if (muted)
    {
        g.setColour (Stylesheet::Colours::ChordMutedBackground);
        g.drawRoundedRectangle (getReducedBounds(), 4.0f, 1.0f);
    }
    else if (isSelected())
    {
        g.setColour (Stylesheet::Colours::ChordSelectedBackground);
        g.fillRoundedRectangle (getReducedBounds(), 4.0f);
    }
}

void ClipComponent::paintOverChildren (juce::Graphics& g)
{
    if (! isSelected())
        return;

    g.setColour (Stylesheet::Colours::ChordSelectedStroke);
    g.drawRoundedRectangle (getReducedBounds(), 4.0f, 1.0f);
}

void ClipComponent::resized()
{
    const auto area = getFloatLocalBounds();
    const auto x = juce::roundToInt (area.getX());
    const auto y = juce::roundToInt (area.getY());
    const auto width = juce::roundToInt (area.getWidth());
    const auto height = juce::roundToInt (area.getHeight());
    const auto leftWidth = juce::jmax (0, juce::jmin (5, width));
    const auto rightWidth = juce::jmax (0, juce::jmin (5, width - leftWidth));
    const auto handleHeight = juce::jmax (0, height - 8);

    nameLabel.setBounds (4, 2, width - 8, 14);
    leftHandle.setBounds (x, y + 4, leftWidth, handleHeight);
    rightHandle.setBounds (x + width - rightWidth, y + 4, rightWidth, handleHeight);
    updateRectList();
    closeButton.setBounds (static_cast<int> (area.getWidth()) - 16, 0, 16, 16);
}

void ClipComponent::mouseEnter (const juce::MouseEvent& event)
{
    juce::ignoreUnused (event);
    onHoverChanged (true);
    nameLabel.scrollLabelStart();
}

void ClipComponent::mouseExit (const juce::MouseEvent& event)
{
    juce::ignoreUnused (event);
    onHoverChanged (false);
    nameLabel.scrollLabelStop();
}

void ClipComponent::makeDragImageFromSnapshot()
{
    const auto area = getFloatLocalBounds();

    if (juce::roundToInt (area.getWidth()) == 0 || juce::roundToInt (area.getHeight()) == 0)
        return;

    dragImage = fadedForDrag (createComponentSnapshot (getLocalBounds().withHeight (laneRowHeight), true, 2.0f));
    dragImageScale = 2.0;
}

void ClipComponent::mouseDown (const juce::MouseEvent& event)
{
    if (event.eventComponent == &closeButton)
        return;

    makeDragImageFromSnapshot();

    if (! (dragging && event.getDistanceFromDragStart() > dragThreshold))
        triggerClipPlayback();
}

void ClipComponent::startSelectionDrag()
{
    const auto shown = clip.lock();
    beginDragAutoRepeat (33);
    dragging = true;
    toFront (false);
    auto* lane = dynamic_cast<Base::TrackComponent*> (getParentComponent());
    const auto track = findTrack (*shown);

    if (lane != nullptr && lane->getTimeline() != nullptr && track != nullptr)
    {
        const auto* holder = getSelectionHolder();
        Utility::ClipSelectionComponent image (processor, *lane->getTimeline(), track,
                                                     holder != nullptr ? holder->getItems() : std::set<ClipPtr> { shown },
                                                     laneRowHeight, true);
        const auto area = getFloatLocalBounds();

        if (juce::roundToInt (area.getWidth()) != 0 && juce::roundToInt (area.getHeight()) != 0)
        {
            dragImage = fadedForDrag (image.getImage());
            dragImageScale = 1.0;
            dragImageOffset = image.getMouseOffsetForComponent (shown.get());
        }
    }

    repaint();
}

void ClipComponent::mouseDrag (const juce::MouseEvent& event)
{
    const auto shown = clip.lock();

    if (shown == nullptr || event.eventComponent == &closeButton)
        return;

    if (! dragging && event.mouseWasDraggedSinceMouseDown())
    {
        startSelectionDrag();
        return;
    }

    auto* parent = getParentComponent();

    if (parent == nullptr)
        return;

    if (dragging)
    {
        const juce::Point<int> imageOffset { -(static_cast<int> (event.getMouseDownX()) + static_cast<int> (dragImageOffset.x)),
                                             -(static_cast<int> (event.getMouseDownY()) + static_cast<int> (dragImageOffset.y)) };
        const auto* holder = getSelectionHolder();
        Utility::ClipDropTarget::startDraggingClip (shown, holder != nullptr ? holder->getItems() : std::set<ClipPtr> {}, this, &imageOffset,
                                                    juce::ScaledImage (dragImage, dragImageScale), false);

        // A plain drag moves the clips (the originals hide); holding Alt copies them.
        if (! keepVisibleWhileDragging && juce::ModifierKeys::currentModifiers.isAltDown() != isVisible())
        {
            const auto copying = juce::ModifierKeys::currentModifiers.isAltDown();
            setVisible (copying);
            setSelectionVisibility (copying);
        }
    }

    beginDragAutoRepeat (33);
    parent->mouseDrag (event.getEventRelativeTo (parent));
    repaint();
}

void ClipComponent::mouseUp (const juce::MouseEvent& event)
{
    if (event.eventComponent == &closeButton)
        return;

    if ((! dragging || event.getDistanceFromDragStart() <= dragThreshold) && event.mods.isShiftDown())
    {
        setMuteState (! getMuteState());
        repaint();
    }

    stopClipPlayback();
    dragging = false;
    setVisible (true);
    setSelectionVisibility (true);
}

void ClipComponent::mouseDoubleClick (const juce::MouseEvent& event)
{
    juce::ignoreUnused (event);
    auto& parameters = processor.getParameterManager();

    if (parameters.getValue ("arrange_edit_mode") != 0.0f)
        parameters.setValueFloat ("arrange_edit_mode", 0.0f, true);
}

void ClipComponent::onSelectedItemsChanged (const ClipPtr& item, bool selected)
{
    if (item == getSequencerClip())
        setSelected (selected);

    if (showLabel)
    {
        nameLabel.setVisible (isSelected());
        nameLabel.setColour (juce::Label::textColourId, Stylesheet::Colours::LabelActive);
    }

    repaint();
}

void ClipComponent::onHoveredItemChanged (const ClipPtr& item)
{
    const auto hovered = item != nullptr && item == getSequencerClip();
    setHovered (hovered);
    closeButton.setVisible (hovered);

    if (showLabel && ! isSelected())
    {
        nameLabel.setVisible (hovered);
        nameLabel.setColour (juce::Label::textColourId, Stylesheet::Colours::LabelActive.withAlpha (0.5f));
    }

    repaint();
}

void ClipComponent::onCloseButtonClicked()
{
    // The lane rebuilds its views while a clip is deleted, destroying this one: everything the
    // deletions need is copied first, and no member is touched after the first deletion.
    auto& undoManager = processor.getUndoManager();
    const auto shown = clip.lock();
    auto* holder = getSelectionHolder();
    const auto selected = holder != nullptr ? holder->getItems() : std::set<ClipPtr> {};

    if (holder != nullptr)
        holder->clearSelection();

    const Sequencer::UndoManager::ScopedTransaction transaction (undoManager, "ClipComponent::deleteButtonPressed");

    if (shown != nullptr)
        if (auto* arrangement = shown->getLiveArrangement())
            arrangement->deleteClip (shown->getUid(), userEdit);

    for (const auto& other : selected)
        if (other != shown)
            if (auto* arrangement = other->getLiveArrangement())
                arrangement->deleteClip (other->getUid(), userEdit);
}

void ClipComponent::onPropertyChanged (Sequencer::Clip&, const std::string& key, const std::any&, const std::optional<std::any>&)
{
    if ((key == "name" || key == "clipMute") && showLabel)
        setupLabel();
}

void ClipComponent::onClipContentChanged (Sequencer::Clip& changed)
{
    if (const auto& sequence = changed.getNoteSequence())
    {
        const auto& project = changed.getArrangement().getProject();

        for (const auto uid : sequence->getTransforms())
        {
            if (const auto motion = project.getTransform<Sequencer::MotionTransform> (uid).lock())
            {
                changed.properties.set ("name", motion->getTitle().toStdString(), Sequencer::ActionContext { false, true, false, false });
                break;
            }
        }
    }

    updateMidi();
    updateRectList();
    repaint();
}

void ClipComponent::onNoteSequencePropertyChanged (const Sequencer::NoteSequence& sequence, const std::string&, const std::any&,
                                                   const std::optional<std::any>&)
{
    if (sequence.properties.getOrDefault ("detached", false) != detached)
        updateMidi();
}
} // namespace Tonvia::UI::Components
