#pragma once

#include "Playback/PlaybackEngine.h"
#include "Plugin/ButtonAttachment.h"
#include "Plugin/PluginProcessor.h"
#include "Plugin/SliderAttachment.h"
#include "Sequencer/ScopedObserver.h"
#include "UI/Components/IconToggle.h"
#include "UI/Components/PluginCombo.h"
#include "UI/Components/RotarySlider.h"
#include "UI/Components/SliderAttachedLabel.h"
#include "UI/Components/VerticalSliderWithMeter.h"
#include "UI/Utility/SelectedItem.h"
#include "UI/Utility/SyncedSelectable.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Tonvia::Sequencer
{
class Track;
}

namespace Tonvia::UI::Layout
{
/** The mixer of the Arrange page's lower pane: one channel strip per track of the main
    arrangement, then one per bus. A strip shows its engine's name, volume with meter, pan,
    solo, mute, instrument slot (tracks only) and five insert slots; slots drag onto other slots.
    Message thread only. */
class MixersComponent : public juce::Component
{
public:
    using TrackSelection = Utility::SelectedItem<std::shared_ptr<Sequencer::Track>>;

    /** The width of one strip. */
    static constexpr int stripWidth = 149;

    /** One strip. It keeps its engine's uid and finds the engine through the processor's
        manager for every poll, drop and menu, so a strip that outlives its engine shows 0 and
        changes nothing. */
    class Channel : public juce::DragAndDropTarget, public Playback::PlaybackEngine::Observer, public virtual juce::Component
    {
    public:
        /** Called by the menu's "Delete Track". */
        std::function<void()> onDeleteTrack;

        /** A track's strip. */
        Channel (Plugin::PluginAudioProcessor& processor, const std::shared_ptr<Sequencer::Track>& track, TrackSelection* selectedTrack);

        /** A bus strip. */
        Channel (Plugin::PluginAudioProcessor& processor, Playback::PlaybackEngine& engine);
        ~Channel() override;

        bool isInterestedInDragSource (const SourceDetails& details) override;
        void itemDragMove (const SourceDetails& details) override;
        void itemDropped (const SourceDetails& details) override;
        void paint (juce::Graphics& g) override;
        void paintOverChildren (juce::Graphics& g) override;
        void resized() override;
        void mouseEnter (const juce::MouseEvent& event) override;
        void mouseExit (const juce::MouseEvent& event) override;
        void mouseDown (const juce::MouseEvent& event) override;
        void mouseDrag (const juce::MouseEvent& event) override;
        void mouseUp (const juce::MouseEvent& event) override;
        void onInsertChanged (Playback::PlaybackEngine& engine, const juce::String& id, int slot, const juce::String& name) override;

        /** The one-item menu: "Delete Track", disabled for the master track and for a bus. */
        juce::PopupMenu createPopUpMenu (bool isMaster) const;

        /** The strip's engine while it and the manager live, else null. */
        Playback::PlaybackEngine* findEngine() const;

        /** The drop target: -1 none, -2 the instrument slot, 0 to 4 an insert slot; and
            whether an insert drop replaces the slot's plug-in. */
        int getDropTargetIndex() const noexcept { return dropTargetIndex; }
        bool getDropReplaces() const noexcept { return dropReplaces; }

        /** The parts, for the page's tests. */
        Components::PluginCombo* getInstrumentSlot() const noexcept { return instrumentSlot.get(); }
        Components::PluginCombo& getInsertSlot (int index) const { return *insertSlots.at (static_cast<size_t> (index)); }
        Components::VerticalSliderWithMeter& getVolumeFader() noexcept { return volume; }
        const juce::Label& getNameLabel() const noexcept { return nameLabel; }
        bool isBus() const noexcept { return bus; }

    protected:
        /** Paints the title band, the strokes and the insert lines in the given colours. */
        void paintStrip (juce::Graphics& g, juce::Colour titleColour, juce::Colour nameColour);

        /** The drop indicator over the slots. */
        void paintDropIndicator (juce::Graphics& g);

        /** Opens the menu; the strip's track is gone: nothing. */
        void openMenu();

        /** Starts a slot drag when the event began on a slot itself. */
        void startSlotDrag (const juce::MouseEvent& event);

        /** The strip's track, or null (always on a bus). */
        std::shared_ptr<Sequencer::Track> lockTrack() const { return track.lock(); }

        Plugin::PluginAudioProcessor& processor;
        TrackSelection* selectedTrack = nullptr;
        bool hovered = false;

    private:
        void build (Playback::PlaybackEngine* engine, const juce::String& name);
        void bindControls (Playback::PlaybackEngine& engine);
        float readLevel (int channel) const;

        std::weak_ptr<Sequencer::Track> track;
        std::unique_ptr<Sequencer::ScopedObserver<Channel, Playback::PlaybackEngine>> engineObservation;
        std::optional<unsigned int> engineUid;
        juce::Label nameLabel;
        Components::VerticalSliderWithMeter volume;
        Components::SliderAttachedLabel volumeLabel { volume };
        std::unique_ptr<Components::RotarySlider> pan;
        std::unique_ptr<Components::SliderAttachedLabel> panLabel;
        Components::IconToggle solo;
        Components::IconToggle mute;
        std::unique_ptr<ButtonAttachment> soloAttachment, muteAttachment;
        std::unique_ptr<Components::PluginCombo> instrumentSlot;
        std::array<std::unique_ptr<Components::PluginCombo>, Playback::PlaybackEngine::numInserts> insertSlots;
        int dropTargetIndex = -1;
        bool dropReplaces = false;
        bool bus = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Channel)
    };

    /** A track's strip: it takes part in the page's track selection. */
    class TrackChannel : public Channel, public Utility::SyncedSelectable<std::shared_ptr<Sequencer::Track>>
    {
    public:
        TrackChannel (Plugin::PluginAudioProcessor& processor, const std::shared_ptr<Sequencer::Track>& track, TrackSelection* selectedTrack);

        void paint (juce::Graphics& g) override;
        void paintOverChildren (juce::Graphics& g) override;
        void mouseDown (const juce::MouseEvent& event) override;
        void mouseDrag (const juce::MouseEvent& event) override;

        /** Follows the page's selected track and repaints. */
        void onSelectedItemChanged (const std::shared_ptr<Sequencer::Track>& newItem) override;
    };

    /** A bus engine's strip. */
    class BusChannel : public Channel
    {
    public:
        BusChannel (Plugin::PluginAudioProcessor& processor, Playback::PlaybackEngine& engine);

        void paint (juce::Graphics& g) override;
    };

    /** Called by a strip's "Delete Track"; empty means no action. */
    std::function<void()> onDeleteTrack;

    /** A mixer without strips; `selectedTrack` is the page's and outlives it. */
    MixersComponent (Plugin::PluginAudioProcessor& processor, TrackSelection* selectedTrack);
    ~MixersComponent() override;

    /** Builds the strips again from the main arrangement's tracks and the buses. */
    void rebuild();

    /** Appends a track's strip. */
    void createChannel (const std::shared_ptr<Sequencer::Track>& track);

    /** Appends a bus strip. */
    void createBus (Playback::PlaybackEngine& engine);

    /** The strips in display order. */
    const std::vector<std::unique_ptr<Channel>>& getChannels() const noexcept { return channels; }

    void paint (juce::Graphics&) override {}
    void resized() override;

private:
    void addChannel (std::unique_ptr<Channel> channel);

    Plugin::PluginAudioProcessor& processor;
    std::vector<std::unique_ptr<Channel>> channels;
    TrackSelection* selectedTrack;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixersComponent)
};
} // namespace Tonvia::UI::Layout
