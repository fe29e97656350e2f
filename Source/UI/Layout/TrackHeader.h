#pragma once

#include "Bind/Zone.h"
#include "Plugin/ButtonAttachment.h"
#include "Sequencer/Track.h"
#include "UI/Components/IconButton.h"
#include "UI/Components/IconToggle.h"
#include "UI/Components/LinkToggle.h"
#include "UI/Utility/MultiSelectedItem.h"
#include "UI/Utility/SyncedHoverable.h"
#include "UI/Utility/SyncedSelectable.h"

#include <memory>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::Playback
{
class PlaybackEngine;
}

namespace Tonvia::UI::Layout
{
/** The left cell of a track row on the Arrange page: the track's name, solo and mute of its
    engine, the key-bind toggle on the master track, and a menu that deletes or clears the track
    and sets its MIDI output channel. A click shows one of the track's clips. Message thread only. */
class TrackHeader : public Utility::SyncedSelectable<std::shared_ptr<Sequencer::Track>>,
                    public Utility::SyncedHoverable<std::shared_ptr<Sequencer::Track>>
{
public:
    using TrackPtr = std::shared_ptr<Sequencer::Track>;
    using ClipSelection = Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>;

    /** The menu's items. */
    enum MenuItem
    {
        deleteTrack = 1,
        clearTrack = 2
    };

    /** The holders belong to the page and its track view and must outlive the header. */
    TrackHeader (Plugin::PluginAudioProcessor& processor, const TrackPtr& track, Utility::SelectedItem<TrackPtr>* selectedTrack,
                 Utility::HoveredItem<TrackPtr>* hoveredTrack, ClipSelection* clipSelection);
    ~TrackHeader() override;

    /** The track, empty once it is gone. */
    TrackPtr getTrack() const { return track.lock(); }

    /** The bind zone of a track: the Main Track's for the main arrangement's master, one past the
        last zone for its other tracks, none otherwise. */
    Bind::Zone getZoneForTrack (const TrackPtr& track) const;

    /** "Clear Track" on the master track, "Delete Track" on others, then the MIDI channel choice. */
    juce::PopupMenu createPopUpMenu (bool isMaster);

    /** Deletes or clears the track, each clip removal an undo step of its own. */
    void handleMenu (int result);

    /** Deletes every clip of the main arrangement's master track, each as an undo step of its own. */
    static void clearMasterTrack (Plugin::PluginAudioProcessor& processor);

    /** The toggles, for tests and for the track view's hit tests. */
    Components::LinkToggle& getBindToggle() noexcept { return bindToggle; }
    Components::IconToggle& getSoloToggle() noexcept { return soloToggle; }
    Components::IconToggle& getMuteToggle() noexcept { return muteToggle; }
    Components::IconButton& getMenuButton() noexcept { return menuButton; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    /** Marks the header hovered while the hovered track is its own; repaints. */
    void onHoveredItemChanged (const TrackPtr& track) override;
    /** A click shows one of the track's clips (also for releases on the toggles). */
    void mouseUp (const juce::MouseEvent& event) override;

private:
    Playback::PlaybackEngine* findEngine() const;
    void setMidiChannel (int channel) const;
    bool isMasterTrack() const;

    Plugin::PluginAudioProcessor& processor;
    std::weak_ptr<Sequencer::Track> track;
    Components::LinkToggle bindToggle;
    Components::IconToggle soloToggle;
    std::unique_ptr<ButtonAttachment> soloAttachment;
    Components::IconToggle muteToggle;
    std::unique_ptr<ButtonAttachment> muteAttachment;
    Components::IconButton menuButton;
    ClipSelection* clipSelection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackHeader)
};
} // namespace Tonvia::UI::Layout
