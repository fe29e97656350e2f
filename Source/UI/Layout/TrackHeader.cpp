/*
 * Shows a track's name and controls and routes them to the track, its playback engine or the
 * arrangement. Solo and mute are attached to engine parameters at construction, while the menu
 * looks the engine up again on each use. The track is held weakly, so callbacks lock it first.
 * Menu results go to handleMenu, but the channel items carry their own callbacks. Whether a track
 * is the master decides the menu, the layout and the painting.
 */
#include "UI/Layout/TrackHeader.h"

#include "Playback/PlaybackEngine.h"
#include "Playback/PlaybackEngineManager.h"
#include "Plugin/PluginProcessor.h"
#include "Sequencer/Arrangement.h"
#include "UI/Components/WidgetMenu.h"
#include "UI/Layout/TrackRow.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"
#include "UI/Style/Tooltips.h"

#include <ImagesData.h>

namespace Tonvia::UI::Layout
{
namespace
{
constexpr Sequencer::ActionContext userEdit { true, true, true, true };
// One past the last choice of "bind_zone": the main arrangement's other tracks bind nothing yet.
constexpr auto otherTrackZone = static_cast<Bind::Zone> (38);

Components::IconButton::IconSet icons (const char* off, int offSize, const char* on, int onSize)
{
    return Components::IconButton::makeIconSet (off, offSize, on, onSize, 30, 30);
}

bool trackIsMaster (const Sequencer::Track& track)
{
    return track.properties.getOrDefault ("isMaster", false);
}
} // namespace

using namespace Assets::Images;

// getZoneForTrack runs while members are still being initialised. It reads only processor, which
// is declared before bindToggle; keep that order.
TrackHeader::TrackHeader (Plugin::PluginAudioProcessor& owner, const TrackPtr& trackToShow, Utility::SelectedItem<TrackPtr>* selectedTrack,
                          Utility::HoveredItem<TrackPtr>* hoveredTrack, ClipSelection* selection)
    : SyncedSelectable (selectedTrack, trackToShow, false),
      SyncedHoverable (hoveredTrack, trackToShow),
      processor (owner),
      track (trackToShow),
      bindToggle (owner, getZoneForTrack (trackToShow)),
      soloToggle (icons (solo_off_icon_png, solo_off_icon_pngSize, solo_on_icon_png, solo_on_icon_pngSize)),
      muteToggle (icons (mute_off_icon_png, mute_off_icon_pngSize, mute_on_icon_png, mute_on_icon_pngSize)),
      menuButton (icons (menu_off_icon_png, menu_off_icon_pngSize, menu_on_icon_png, menu_on_icon_pngSize)),
      clipSelection (selection)
{
    bindToggle.setTooltip (Tooltips::ArrangeTrackBind);
    soloToggle.setTooltip (Tooltips::ArrangeTrackSolo);
    muteToggle.setTooltip (Tooltips::ArrangeTrackMute);
    menuButton.setTooltip (Tooltips::ArrangeTrackMenu);

    // Listening to the toggles sends their releases to mouseUp, so using one also counts as a
    // click on the track. The menu button is left out of this loop.
    for (juce::Component* button : { static_cast<juce::Component*> (&bindToggle), static_cast<juce::Component*> (&soloToggle),
                                     static_cast<juce::Component*> (&muteToggle) })
        button->addMouseListener (this, true);

    for (juce::Component* button : { static_cast<juce::Component*> (&bindToggle), static_cast<juce::Component*> (&soloToggle),
                                     static_cast<juce::Component*> (&muteToggle), static_cast<juce::Component*> (&menuButton) })
        addAndMakeVisible (button);

    // Must follow the loop above, which makes every button visible.
    bindToggle.setVisible (trackToShow != nullptr && trackIsMaster (*trackToShow));

    // Without an engine both attachments stay null and the toggles are bound to no parameter.
    if (auto* engine = findEngine())
    {
        using Playback::PlaybackEngine;
        soloAttachment = std::make_unique<ButtonAttachment> (
            engine->getAttachmentForParameter (PlaybackEngine::getIdForParam (PlaybackEngine::Solo)), soloToggle);
        muteAttachment = std::make_unique<ButtonAttachment> (
            engine->getAttachmentForParameter (PlaybackEngine::getIdForParam (PlaybackEngine::Mute)), muteToggle);
    }

    // The master flag is read when the menu opens, not when the header is built.
    menuButton.onClick = [this] {
        if (const auto shown = track.lock())
            Components::showWidgetMenu (createPopUpMenu (trackIsMaster (*shown)), *this, [this] (int result) { handleMenu (result); });
    };
}

// The toggles are members and still exist here, so they can drop their pointer to this header
// before it goes.
TrackHeader::~TrackHeader()
{
    for (juce::Component* button : { static_cast<juce::Component*> (&bindToggle), static_cast<juce::Component*> (&soloToggle),
                                     static_cast<juce::Component*> (&muteToggle) })
        button->removeMouseListener (this);
}

Bind::Zone TrackHeader::getZoneForTrack (const TrackPtr& candidate) const
{
    const auto main = processor.getArrangement();

    if (candidate == nullptr || main == nullptr || &candidate->getArrangement() != main.get())
        return Bind::None;

    // The master is recognised by identity with the arrangement's master track, not by the
    // "isMaster" property used elsewhere here.
    return candidate == main->getMasterTrack() ? Bind::MainTrack : otherTrackZone;
}

Playback::PlaybackEngine* TrackHeader::findEngine() const
{
    const auto shown = track.lock();
    const auto engines = processor.getPlaybackEngine().lock();
    // Returns a raw pointer while the manager is locked only for this call, so callers use it at
    // once and do not store it.
    return shown != nullptr && engines != nullptr ? engines->getEngineForTrack (shown->getUid()) : nullptr;
}

bool TrackHeader::isMasterTrack() const
{
    const auto shown = track.lock();
    return shown != nullptr && trackIsMaster (*shown);
}

void TrackHeader::setMidiChannel (int channel) const
{
    if (auto* engine = findEngine())
        engine->setMidiChannelOut (channel);
}

juce::PopupMenu TrackHeader::createPopUpMenu (bool isMaster)
{
    auto menu = createTrackMenu (isMaster);
    const auto* engine = findEngine();
    // Without an engine channel 1 is ticked, and a choice then has no effect because
    // setMidiChannel finds no engine either.
    const auto current = engine != nullptr ? engine->getMidiChannelOut() : 1;
    juce::PopupMenu channels;
    // The callbacks may run after the header is deleted; the safe pointer is null by then and the
    // choice is dropped.
    const juce::Component::SafePointer<TrackHeader> header (this);
    const auto choose = [header] (int channel) {
        return [header, channel] {
            if (header != nullptr)
                header->setMidiChannel (channel);
        };
    };

    // Channel 0 stands for "None"; the loop below adds 1 to 16.
    channels.addItem ("None", true, current == 0, choose (0));

    for (int channel = 1; channel <= 16; ++channel)
        channels.addItem ("Midi Ch: " + juce::String (channel), true, current == channel, choose (channel));

    menu.addSubMenu ("Midi Channel", channels);
    return menu;
}

// Results other than the two menu items change nothing.
void TrackHeader::handleMenu (int result)
{
    const auto shown = track.lock();

    if (shown == nullptr)
        return;

    if (result == deleteTrack)
    {
        // The deletion destroys this header: nothing of it is touched afterwards.
        auto& arrangement = shown->getArrangement();
        const auto uid = shown->getUid();
        arrangement.deleteTrack (uid, userEdit);
    }
    else if (result == clearTrack)
    {
        clearMasterTrack (processor);
    }
}

void TrackHeader::clearMasterTrack (Plugin::PluginAudioProcessor& processor)
{
    if (const auto main = processor.getArrangement())
        if (const auto master = main->getMasterTrack())
            for (const auto clipUid : master->getClips())
                main->deleteClip (clipUid, userEdit);
}

void TrackHeader::resized()
{
    const auto master = isMasterTrack();
    // The 30-pixel buttons end at y 63 in a 68-pixel master row and at y 51 in a 55-pixel row.
    // Solo spans x 104 to 134 and mute starts right there, with the menu button above it in the
    // same column.
    const auto rowY = master ? 33 : 21;
    bindToggle.setBounds (14, rowY, 30, 30);
    soloToggle.setBounds (104, rowY, 30, 30);
    muteToggle.setBounds (134, rowY, 30, 30);
    menuButton.setBounds (134, master ? 1 : -3, 30, 30);
}

void TrackHeader::paint (juce::Graphics& g)
{
    const auto shown = track.lock();

    if (shown == nullptr)
        return;

    const auto name = juce::String (shown->properties.getOrDefault<std::string> ("name", {}));
    const auto bounds = getLocalBounds();
    g.setFont (Stylesheet::getInterMedium().withHeight (12.0f));

    // The master row returns early, so it gets no highlight, selection bar or separator lines.
    if (trackIsMaster (*shown))
    {
        g.setColour (Stylesheet::Colours::LabelActive);
        g.drawText (name, bounds.getX() + 20, 12, 150, 10, juce::Justification::bottomLeft, true);
        return;
    }

    g.setColour (Stylesheet::Colours::LabelDefault);
    g.drawText (name, bounds.getX() + 20, 0, 150, 20, juce::Justification::bottomLeft, true);

    const auto width = static_cast<float> (getWidth()), height = static_cast<float> (getHeight());

    paintTrackRowHighlight (g, getLocalBounds().toFloat(), isSelected(), isHovered());

    if (isSelected())
    {
        // Drawn after the row highlight so that the 6-pixel bar stays on top of it.
        g.setColour (Stylesheet::Colours::SecHighlight);
        g.fillRect (0.0f, 0.0f, 6.0f, height);
    }

    g.setColour (juce::Colours::black);
    g.fillRect (width - 1.0f, 0.0f, 1.0f, height);

    if (! isSelected())
        g.fillRect (0.0f, height - 1.0f, width, 1.0f);
}

void TrackHeader::onHoveredItemChanged (const TrackPtr& hovered)
{
    // The null test matters: once the track is gone, lock() is null too, and a null hovered track
    // would otherwise compare equal.
    setHovered (hovered != nullptr && hovered == track.lock());
    repaint();
}

void TrackHeader::mouseUp (const juce::MouseEvent& event)
{
    if (const auto shown = track.lock())
        selectTrackClipOnClick (event, *shown, clipSelection);
}
} // namespace Tonvia::UI::Layout
