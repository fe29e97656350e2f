#pragma once

#include "Sequencer/Clip.h"
#include "UI/Base/EdgeResizer.h"
#include "UI/Utility/FloatBoundsComponent.h"
#include "UI/Utility/SyncedHoverable.h"
#include "UI/Utility/SyncedMultiSelectable.h"

#include <memory>
#include <optional>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Components
{
/** The view of one clip on a lane: its notes as small bars, its selection and hover kept in
    step with the page's holders, and two edge handles by which the lane trims the clip. */
class ClipComponent : public Utility::FloatBoundsComponent,
                      public Utility::SyncedMultiSelectable<std::shared_ptr<Sequencer::Clip>>,
                      public Utility::SyncedHoverable<std::shared_ptr<Sequencer::Clip>>,
                      public Sequencer::Clip::Observer
{
public:
    using ClipPtr = std::shared_ptr<Sequencer::Clip>;

    /** What a click on the view does: 0 normal, 1 cut. */
    enum CursorModes
    {
        normal = 0,
        cut = 1
    };

    /** Either holder may be null (the drag image's views react to neither). */
    ClipComponent (Plugin::PluginAudioProcessor& processor, const ClipPtr& clip,
                   Utility::MultiSelectedItem<ClipPtr>* selection, Utility::HoveredItem<ClipPtr>* hover, bool showLabel);
    ~ClipComponent() override;

    /** The clip, or empty once it is gone. */
    ClipPtr getSequencerClip() const { return clip.lock(); }

    /** Stores the mode; the cut mode shows the scissors cursor. */
    void setCursorMode (CursorModes mode);

    /** The mode last set. */
    CursorModes getCursorMode() const noexcept { return cursorMode; }

    /** Re-exports the clip's notes and refreshes the detached flag. */
    void updateMidi();

    /** Recomputes the note bars from the exported notes. */
    void updateRectList();

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void onSelectedItemsChanged (const ClipPtr& item, bool selected) override;
    void onHoveredItemChanged (const ClipPtr& item) override;
    void onClipContentChanged (Sequencer::Clip& changed) override;

protected:
    /** The rectangle the view draws, one pixel in from its edges. */
    juce::Rectangle<float> getDrawnBounds() const { return getFloatLocalBounds(); }

    Plugin::PluginAudioProcessor& processor;

private:
    EdgeResizer leftHandle, rightHandle;
    std::weak_ptr<Sequencer::Clip> clip;
    juce::MidiMessageSequence midi;
    juce::RectangleList<float> noteBars;
    bool detached = false;
    std::optional<Sequencer::ScopedObserver<ClipComponent, Sequencer::Clip>> clipObservation;
    CursorModes cursorMode = normal;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClipComponent)
};
} // namespace Tonvia::UI::Components
