/*
 * Builds the mixer's strips and turns mouse, drag and engine events into changes on them.
 * `rebuild` drops the old strips and makes one per track, then one per bus; both kinds share the
 * `Channel` base, whose constructors find or receive the engine and then call `build` for the
 * common controls. A strip keeps the engine's uid, and `findEngine` looks the engine up again for
 * each meter poll and drop. In a slot drag, `startSlotDrag` runs on the source strip,
 * `itemDragMove` on the strip below the pointer stores the target, and `itemDropped` hands that
 * target to the engine manager. `TrackChannel` adds selection and its painting, while `BusChannel`
 * uses fixed colours.
 */
#include "UI/Layout/MixersComponent.h"

#include "Playback/PlaybackEngineManager.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/Track.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"
#include "UI/Style/Tooltips.h"

#include <ImagesData.h>

namespace Tonvia::UI::Layout
{
namespace
{
namespace Images = Assets::Images;
using Playback::PlaybackEngine;

constexpr int slotX = 8, slotWidth = 132, slotHeight = 28;
// One top per insert slot, 28 apart so that the slots touch: the first covers 192 to 219 and the
// next starts at 220. With a larger `numInserts` the added entries would be 0 and those slots
// would lie on the name label, so extend the list together with it.
constexpr std::array<int, PlaybackEngine::numInserts> insertTops { 192, 220, 248, 276, 304 };

Components::IconButton::IconSet soloIcons()
{
    return Components::IconButton::makeIconSet (Images::solo_off_icon_png, Images::solo_off_icon_pngSize, Images::solo_on_icon_png,
                                                Images::solo_on_icon_pngSize, 30, 30);
}

Components::IconButton::IconSet muteIcons()
{
    return Components::IconButton::makeIconSet (Images::mute_off_icon_png, Images::mute_off_icon_pngSize, Images::mute_on_icon_png,
                                                Images::mute_on_icon_pngSize, 30, 30);
}

// The slot a press or drag began on, unless it began on the slot's power toggle or edit button.
Components::PluginCombo* slotOf (juce::Component* component)
{
    if (auto* slot = dynamic_cast<Components::PluginCombo*> (component))
        return slot;

    // A label or other plain child of a slot counts as the slot, but only one level up. Buttons
    // are left out so that a press on them stays a click and starts no drag.
    if (component != nullptr && dynamic_cast<juce::Button*> (component) == nullptr)
        return dynamic_cast<Components::PluginCombo*> (component->getParentComponent());

    return nullptr;
}

bool isPopupClick (const juce::MouseEvent& event)
{
    return event.mods.isPopupMenu();
}
} // namespace

// A missing manager, track or engine still gives a complete strip: the slots get uid 0, the
// controls get no engine parameter, and everything that could change a value is disabled.
MixersComponent::Channel::Channel (Plugin::PluginAudioProcessor& processorToUse, const std::shared_ptr<Sequencer::Track>& trackToShow,
                                   TrackSelection* selection)
    : processor (processorToUse),
      selectedTrack (selection),
      track (trackToShow),
      volume (processorToUse.getParameterManager(), {}, "Volume"),
      solo (soloIcons()),
      mute (muteIcons())
{
    setRepaintsOnMouseActivity (true);
    PlaybackEngine* engine = nullptr;

    if (const auto manager = processor.getPlaybackEngine().lock(); manager != nullptr && trackToShow != nullptr)
        engine = manager->getEngineForTrack (trackToShow->getUid());

    if (engine != nullptr)
        engineUid = engine->getUid();

    instrumentSlot = std::make_unique<Components::PluginCombo> (processor, engineUid.value_or (0), true, 0, true);
    // The `true` also delivers events from the slot's child components, so `event.eventComponent`
    // in the mouse handlers may be the strip, a slot or something inside a slot.
    instrumentSlot->addMouseListener (this, true);

    if (engine != nullptr)
        engineObservation = std::make_unique<Sequencer::ScopedObserver<Channel, PlaybackEngine>> (*this, *engine);

    build (engine, trackToShow != nullptr ? juce::String (trackToShow->properties.getOrDefault ("name", std::string {})) : juce::String());
    addAndMakeVisible (*instrumentSlot);
    instrumentSlot->setEnabled (engine != nullptr);
}

// A bus strip leaves `track`, `selectedTrack` and `instrumentSlot` empty, so code shared with
// track strips has to test `bus` or the pointer first.
MixersComponent::Channel::Channel (Plugin::PluginAudioProcessor& processorToUse, PlaybackEngine& engine)
    : processor (processorToUse),
      engineUid (engine.getUid()),
      volume (processorToUse.getParameterManager(), {}, "Volume"),
      solo (soloIcons()),
      mute (muteIcons()),
      bus (true)
{
    engineObservation = std::make_unique<Sequencer::ScopedObserver<Channel, PlaybackEngine>> (*this, engine);
    build (&engine, engine.getName());
}

MixersComponent::Channel::~Channel()
{
    // The level callback captures `this`, so it goes before any member does. The observation is
    // reset here too: it is declared before `insertSlots` and would otherwise be destroyed after
    // them, leaving a time in which `onInsertChanged` could reach slots already gone.
    volume.getChannelLevel = nullptr;
    engineObservation.reset();
}

// Both constructors call this after `engineUid` is set, because the insert slots are made with
// that uid. The name is taken over once; later changes of it do not reach the label.
void MixersComponent::Channel::build (PlaybackEngine* engine, const juce::String& name)
{
    nameLabel.setText (name, juce::dontSendNotification);
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setFont (Stylesheet::getInterMedium().withHeight (12.0f));
    nameLabel.setColour (juce::Label::textColourId, Stylesheet::Colours::LabelTrackTitle);
    // Clicks and hovering over the title fall through to the strip, which then sees itself as the
    // event component.
    nameLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (nameLabel);

    addAndMakeVisible (volume);
    addAndMakeVisible (volumeLabel);
    volume.setTooltip (Tooltips::ArrangeTrackVolume);
    volume.getChannelLevel = [this] (int channel) { return readLevel (channel); };

    // The slider takes its parameter at construction, so the choice is made here. Without an
    // engine it is built on an empty parameter id and disabled below.
    if (engine != nullptr)
        pan = std::make_unique<Components::RotarySlider> (engine->getAttachmentForParameter (PlaybackEngine::getIdForParam (PlaybackEngine::Pan)), "Pan",
                                                          Components::RotarySlider::FromCentre);
    else
        pan = std::make_unique<Components::RotarySlider> (processor.getParameterManager(), juce::String(), "Pan", Components::RotarySlider::FromCentre);

    panLabel = std::make_unique<Components::SliderAttachedLabel> (*pan);
    pan->setTooltip (Tooltips::ArrangeTrackPan);
    addAndMakeVisible (*pan);
    addAndMakeVisible (*panLabel);

    solo.setTooltip (Tooltips::ArrangeTrackSolo);
    mute.setTooltip (Tooltips::ArrangeTrackMute);
    addAndMakeVisible (solo);
    addAndMakeVisible (mute);

    if (engine != nullptr)
        bindControls (*engine);

    for (int i = 0; i < PlaybackEngine::numInserts; ++i)
    {
        auto& slot = insertSlots[static_cast<size_t> (i)];
        slot = std::make_unique<Components::PluginCombo> (processor, engineUid.value_or (0), false, i, false);
        slot->addMouseListener (this, true);
        slot->setEnabled (engine != nullptr);
        // Added hidden, then the first three are shown. `onInsertChanged` reveals the fourth and
        // fifth as the ones before them are used.
        addChildComponent (*slot);
        slot->setVisible (i < 3);
    }

    // Without an engine nothing can be set.
    for (auto* control : std::initializer_list<juce::Component*> { &volume, pan.get(), &solo, &mute })
        control->setEnabled (engine != nullptr);
}

// `volume`, `solo` and `mute` are constructed before the engine is at hand, so they are tied to
// its parameters here, unlike `pan`, which gets its parameter in its constructor.
void MixersComponent::Channel::bindControls (PlaybackEngine& engine)
{
    volume.attachment = std::make_unique<SliderAttachment> (engine.getAttachmentForParameter (PlaybackEngine::getIdForParam (PlaybackEngine::Volume)), volume);
    soloAttachment = std::make_unique<ButtonAttachment> (engine.getAttachmentForParameter (PlaybackEngine::getIdForParam (PlaybackEngine::Solo)), solo);
    muteAttachment = std::make_unique<ButtonAttachment> (engine.getAttachmentForParameter (PlaybackEngine::getIdForParam (PlaybackEngine::Mute)), mute);
}

PlaybackEngine* MixersComponent::Channel::findEngine() const
{
    // A bus has no track and its weak pointer is always expired, hence the test of `bus` first.
    // For a track strip, a deleted track counts as a lost engine even if the manager still has one
    // with this uid.
    if (! engineUid.has_value() || (! bus && track.expired()))
        return nullptr;

    const auto manager = processor.getPlaybackEngine().lock();
    return manager != nullptr ? manager->getEngine (*engineUid) : nullptr;
}

// Called by the fader's meter through `getChannelLevel`; a lost engine reads as silence.
float MixersComponent::Channel::readLevel (int channel) const
{
    const auto* engine = findEngine();
    return engine != nullptr ? engine->getLastOutputLevel (channel) : 0.0f;
}

// Only the name label follows the strip's width; the other parts have fixed places meant for the
// full strip, where the slots end at 140 of 149 pixels. `pan`, `panLabel` and the insert slots
// need no null test because `build` makes them for both kinds of strip.
void MixersComponent::Channel::resized()
{
    const auto w = getWidth();
    nameLabel.setBounds (0, 0, w, 24);
    solo.setBounds (31, 29, 30, 30);
    mute.setBounds (31, 59, 30, 30);
    pan->setBounds (31, 101, 30, 30);
    volume.setBounds (81, 26, 28, 112);
    panLabel->setBounds (25, 130, 42, 29);
    volumeLabel.setBounds (64, 130, 63, 29);

    if (instrumentSlot != nullptr)
        instrumentSlot->setBounds (slotX, 156, slotWidth, slotHeight);

    for (size_t i = 0; i < insertSlots.size(); ++i)
        insertSlots[i]->setBounds (slotX, insertTops[i], slotWidth, slotHeight);
}

void MixersComponent::Channel::paint (juce::Graphics&) {}

void MixersComponent::Channel::paintStrip (juce::Graphics& g, juce::Colour titleColour, juce::Colour nameColour)
{
    const auto w = getWidth(), h = getHeight();
    g.setColour (titleColour);
    // The band stops one pixel short to leave the last column to the stroke. The test keeps the
    // width from going negative when `resized` has squeezed the strip to 0.
    g.fillRect (0, 0, w < 2 ? 0 : w - 1, 24);
    // JUCE paints children after their parent, so the name takes the new colour in the same pass.
    // Setting an equal colour triggers no repaint, so this does not loop.
    nameLabel.setColour (juce::Label::textColourId, nameColour);

    g.setColour (Stylesheet::Colours::MixerTrackStroke);
    g.fillRect (0, 24, w, 1);
    g.fillRect (w - 1, 0, 1, h);

    g.setColour (Stylesheet::Colours::MixerTrackInsertStroke);
    for (const auto& slot : insertSlots)
        if (slot->isVisible())
        {
            const auto sh = slot->getHeight();
            // The line lies on the slot's last pixel row: for a height of 28, 27.5 is cut to 27
            // and one row is left to fill.
            const auto t = static_cast<int> (static_cast<float> (sh) - 0.5f);
            g.fillRect (slotX, slot->getY() + t, slotWidth, juce::jmax (0, sh - t));
        }
}

void MixersComponent::Channel::paintOverChildren (juce::Graphics& g)
{
    paintDropIndicator (g);
}

// Shows what a release would do now: an outline means that the slot's content is the target, a
// line along a slot's top means that the plug-in goes in at that position. With -1 nothing is
// drawn.
void MixersComponent::Channel::paintDropIndicator (juce::Graphics& g)
{
    g.setColour (juce::Colours::white.withAlpha (0.7f));

    if (dropTargetIndex == -2 && instrumentSlot != nullptr)
    {
        const auto bounds = instrumentSlot->getBounds().reduced (1).toFloat();
        g.drawRoundedRectangle (bounds, static_cast<float> (instrumentSlot->getHeight()) / 2.0f, 1.0f);
    }
    else if (dropTargetIndex >= 0)
    {
        const auto bounds = insertSlots[static_cast<size_t> (dropTargetIndex)]->getBounds();

        if (dropReplaces)
            g.drawRoundedRectangle (bounds.toFloat(), 4.0f, 1.0f);
        else
            g.drawRect (bounds.getX(), bounds.getY(), bounds.getWidth(), 1, 1);
    }
}

void MixersComponent::Channel::mouseEnter (const juce::MouseEvent& event)
{
    // The strip also listens to its slots, so their enter events arrive here and must be told
    // apart from its own.
    if (bus || event.eventComponent != this)
        return;

    hovered = true;
    repaint();
}

void MixersComponent::Channel::mouseExit (const juce::MouseEvent& event)
{
    if (bus || event.eventComponent != this)
        return;

    // Moving onto a child control keeps the hover.
    if (! getLocalBounds().contains (event.getPosition()))
    {
        hovered = false;
        repaint();
    }
}

juce::PopupMenu MixersComponent::Channel::createPopUpMenu (bool isMaster) const
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());
    // The id 1 is the result `openMenu` checks for; a menu closed without a choice reports 0.
    menu.addItem (1, "Delete Track", ! isMaster && ! bus);
    return menu;
}

void MixersComponent::Channel::openMenu()
{
    // A menu needs the strip on the screen to point at.
    if (! isShowing())
        return;

    auto isMaster = false;

    if (! bus)
    {
        const auto shown = lockTrack();
        if (shown == nullptr)
            return;

        isMaster = shown->properties.getOrDefault ("isMaster", false);
    }

    const auto options = juce::PopupMenu::Options().withStandardItemHeight (44).withMinimumWidth (254).withTargetComponent (this);
    // The menu returns at once and answers later, when the strip may be gone, for example after a
    // `rebuild`; the safe pointer is then null.
    createPopUpMenu (isMaster).showMenuAsync (options, [safe = juce::Component::SafePointer<Channel> (this)] (int result) {
        if (result != 1 || safe == nullptr)
            return;

        // Deleting the track destroys this strip: the callback must not live in it meanwhile.
        const auto deleteTrack = safe->onDeleteTrack;
        if (deleteTrack)
            deleteTrack();
    });
}

void MixersComponent::Channel::mouseDown (const juce::MouseEvent& event)
{
    if (isPopupClick (event))
        openMenu();
}

void MixersComponent::Channel::startSlotDrag (const juce::MouseEvent& event)
{
    auto* slot = slotOf (event.eventComponent);
    if (slot == nullptr)
        return;

    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (slot);
    // Drag events keep coming while the button is held, so only the first one may start the drag.
    if (container == nullptr || container->isDragAndDropActive())
        return;

    const auto offset = (event.getEventRelativeTo (slot).getPosition() - slot->getLocalBounds().getCentre());
    // The empty image lets JUCE draw a snapshot of the slot. The target strip reads what it needs
    // from the source component, the slot, and not from the uid passed as the description.
    container->startDragging (juce::var (static_cast<juce::int64> (slot->getEngineUid())), slot, juce::ScaledImage(), false, &offset, &event.source);
    // Repeats the drag event every 33 ms even while the pointer rests.
    slot->beginDragAutoRepeat (33);
}

void MixersComponent::Channel::mouseDrag (const juce::MouseEvent& event)
{
    startSlotDrag (event);
}

void MixersComponent::Channel::mouseUp (const juce::MouseEvent&)
{
    dropTargetIndex = -1;
    repaint();
}

bool MixersComponent::Channel::isInterestedInDragSource (const SourceDetails& details)
{
    // Bus strips accept instrument slots here as well; `itemDragMove` then offers them no target
    // and `itemDropped` turns them away. A source component that has been deleted gives null and
    // is refused.
    return dynamic_cast<Components::PluginCombo*> (details.sourceComponent.get()) != nullptr;
}

// Works out the target afresh on each move, starting from none, so a pointer between slots clears
// the indicator. Instruments can only land on a track's instrument slot, and insert plug-ins only
// on insert slots.
void MixersComponent::Channel::itemDragMove (const SourceDetails& details)
{
    repaint();
    const auto* source = dynamic_cast<Components::PluginCombo*> (details.sourceComponent.get());
    const auto p = details.localPosition;
    dropTargetIndex = -1;

    if (source == nullptr)
        return;

    if (source->isInstrumentCombo())
    {
        if (! bus && instrumentSlot != nullptr && instrumentSlot->getBounds().contains (p))
            dropTargetIndex = -2;

        return;
    }

    for (int i = 0; i < PlaybackEngine::numInserts; ++i)
    {
        const auto bounds = insertSlots[static_cast<size_t> (i)]->getBounds();
        if (! bounds.contains (p))
            continue;

        const auto top = bounds.getY(), height = bounds.getHeight(), bottom = top + height;
        const auto toCentre = std::abs (top + height / 2 - p.y);
        const auto toTop = std::abs (p.y - top);
        const auto toBottom = std::abs (bottom - p.y);
        // The nearest of centre, top edge and bottom edge decides, and a tie goes to the edge. For
        // the first slot, 192 to 220 with its centre at 206, y = 204 replaces slot 0, y = 195
        // inserts at 0 and y = 217 inserts at 1. The lower edge of the last slot stays at index 4,
        // since there is no position after it.
        dropReplaces = toCentre < toTop && toCentre < toBottom;
        dropTargetIndex = dropReplaces || toBottom >= toTop ? i : juce::jmin (i + 1, PlaybackEngine::numInserts - 1);
        return;
    }
}

void MixersComponent::Channel::itemDropped (const SourceDetails& details)
{
    // Taken before the reset, which removes the indicator even when one of the checks below ends
    // the drop. `dropReplaces` keeps its value from the last move.
    const auto index = dropTargetIndex;
    dropTargetIndex = -1;
    repaint();

    if (! bus && track.expired())
        return;

    // This lock is held to the end of the method, so the manager stays alive while `engine` is in
    // use.
    const auto manager = processor.getPlaybackEngine().lock();
    auto* engine = findEngine();
    const auto* source = dynamic_cast<Components::PluginCombo*> (details.sourceComponent.get());
    if (manager == nullptr || engine == nullptr || source == nullptr || (bus && source->isInstrumentCombo()))
        return;

    // An instrument is copied and its source keeps it, while an insert is moved, possibly from
    // another strip's engine. For an insert, `itemDragMove` yields only -1 or 0 to 4, so the
    // second test needs to exclude only -1.
    if (index == -2 && source->isInstrumentCombo())
        manager->copyInstrument (source->getEngineUid(), engine->getUid());
    else if (! source->isInstrumentCombo() && index != -1)
        manager->moveInsert (source->getInsertIndex(), source->getEngineUid(), index, engine->getUid(), dropReplaces);
}

// Keeps a further slot on offer behind the ones in use: a change in slot 2 shows slot 3, and one
// in slot 3 shows slot 4. Slots 0 and 1 need no such step because `build` shows the first three,
// and slot 4 has no successor. Slots are not hidden again here.
void MixersComponent::Channel::onInsertChanged (PlaybackEngine&, const juce::String&, int slot, const juce::String&)
{
    if (slot < 0 || slot >= PlaybackEngine::numInserts)
        return;

    insertSlots[static_cast<size_t> (slot)]->setVisible (true);

    if (slot == 2 || slot == 3)
        insertSlots[static_cast<size_t> (slot + 1)]->setVisible (true);

    // The strip itself draws the line below each visible slot, so it has to be painted again when
    // one appears.
    repaint();
}

MixersComponent::TrackChannel::TrackChannel (Plugin::PluginAudioProcessor& processorToUse, const std::shared_ptr<Sequencer::Track>& trackToShow,
                                             TrackSelection* selection)
    : Channel (processorToUse, trackToShow, selection), SyncedSelectable (selection, trackToShow, false)
{
}

void MixersComponent::TrackChannel::paint (juce::Graphics& g)
{
    const auto selected = isSelected();
    paintStrip (g, selected ? Stylesheet::Colours::MixerTrackTitleSelBackground : Stylesheet::Colours::MixerTrackTitleBackground,
                selected ? Stylesheet::Colours::LabelBlack : Stylesheet::Colours::LabelTrackTitle);
}

// Hover and selection share one faint wash, so a selected strip does not get lighter under the
// pointer. The wash leaves out the last column, and the right selection line is at `w - 2`, so the
// stroke at `w - 1` stays visible: columns 147 and 148 in a full strip.
void MixersComponent::TrackChannel::paintOverChildren (juce::Graphics& g)
{
    paintDropIndicator (g);
    const auto w = getWidth(), h = getHeight();
    const auto selected = isSelected();

    if (hovered || selected)
    {
        g.setColour (juce::Colours::white.withAlpha (0.05f));
        g.fillRect (0, 0, w - 1, h);
    }

    if (selected)
    {
        g.setColour (Stylesheet::Colours::SecHighlightDimmed);
        g.fillRect (0, 24, 1, juce::jmax (h - 24, 0));
        g.fillRect (w - 2, 24, 1, juce::jmax (h - 24, 0));
    }
}

void MixersComponent::TrackChannel::mouseDown (const juce::MouseEvent& event)
{
    // A menu click on a slot or its child selects the track first, since `onDeleteTrack` passes no
    // track along. This comes before the base call so that the selection is set when the menu
    // opens.
    if (isPopupClick (event) && event.eventComponent != this && selectedTrack != nullptr)
        if (const auto shown = lockTrack())
            selectedTrack->setSelectedItem (shown);

    Channel::mouseDown (event);
}

void MixersComponent::TrackChannel::mouseDrag (const juce::MouseEvent& event)
{
    Channel::mouseDrag (event);
}

void MixersComponent::TrackChannel::onSelectedItemChanged (const std::shared_ptr<Sequencer::Track>& newItem)
{
    // The base goes first so that `isSelected` is up to date for the painting. The repaint is
    // unconditional because a strip that loses the selection has to change too.
    SyncedSelectable::onSelectedItemChanged (newItem);
    repaint();
}

MixersComponent::BusChannel::BusChannel (Plugin::PluginAudioProcessor& processorToUse, PlaybackEngine& engine) : Channel (processorToUse, engine) {}

void MixersComponent::BusChannel::paint (juce::Graphics& g)
{
    paintStrip (g, Stylesheet::Colours::MixerTrackTitleBackground, Stylesheet::Colours::LabelTrackTitle);
}

// Starts without strips; `rebuild` or the create methods add them.
MixersComponent::MixersComponent (Plugin::PluginAudioProcessor& processorToUse, TrackSelection* selection)
    : processor (processorToUse), selectedTrack (selection)
{
}

MixersComponent::~MixersComponent()
{
    // Destroys the strips one at a time from the last, the reverse of their creation, while the
    // mixer is still whole.
    while (! channels.empty())
        channels.pop_back();
}

// Old strips go first, so pointers and references taken from `getChannels` are invalid afterwards.
// Without an arrangement there are no track strips, and without a manager no bus strips; neither
// stops the other.
void MixersComponent::rebuild()
{
    while (! channels.empty())
        channels.pop_back();

    if (const auto arrangement = processor.getArrangement())
        for (const auto& track : arrangement->getTracks())
            createChannel (track);

    if (const auto manager = processor.getPlaybackEngine().lock())
        for (auto* engine : manager->getBusEngines())
            if (engine != nullptr)
                createBus (*engine);
}

void MixersComponent::addChannel (std::unique_ptr<Channel> channel)
{
    // Done before the move, after which `channel` is null. The parent component does not own its
    // children; the vector does.
    addAndMakeVisible (*channel);
    channels.push_back (std::move (channel));
    // Adding a child does not lay out the parent in JUCE, so the new strip gets its bounds from
    // this call.
    resized();
    repaint();
}

void MixersComponent::createChannel (const std::shared_ptr<Sequencer::Track>& track)
{
    auto channel = std::make_unique<TrackChannel> (processor, track, selectedTrack);
    // Reads the mixer's callback at the time of the click, so it can be set or replaced after the
    // strips are built.
    channel->onDeleteTrack = [this] {
        if (onDeleteTrack)
            onDeleteTrack();
    };
    addChannel (std::move (channel));
}

void MixersComponent::createBus (PlaybackEngine& engine)
{
    addChannel (std::make_unique<BusChannel> (processor, engine));
}

void MixersComponent::resized()
{
    auto x = 0;
    auto remaining = getWidth();

    for (const auto& channel : channels)
    {
        // Strips are filled from the left and the last one that fits is cut: at a width of 400
        // they get 149, 149 and 102, and any further ones 0. There is no scrolling here, so the
        // mixer must be made wide enough to show them all.
        const auto width = juce::jlimit (0, stripWidth, remaining);
        channel->setBounds (x, 0, width, getHeight());
        x += width;
        remaining -= width;
    }
}
} // namespace Tonvia::UI::Layout
