#pragma once

#include "Sequencer/Clip.h"
#include "UI/Base/EdgeResizer.h"
#include "UI/Components/ScrollableLabel.h"
#include "UI/Utility/FloatBoundsComponent.h"
#include "UI/Utility/SyncedHoverable.h"
#include "UI/Utility/SyncedMultiSelectable.h"

#include <memory>
#include <optional>
#include <tuple>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Components
{
/** The view of one clip on a lane: its notes as a small piano roll, its name while selected or
    hovered, and its part of the gestures. A press plays the clip until release, a drag starts a
    clip drag of the selection, shift-click mutes, a double click opens the MIDI editor, two edge
    handles let the lane trim the clip and a close button deletes the selection. */
class ClipComponent : public Utility::FloatBoundsComponent,
                      public Utility::SyncedMultiSelectable<std::shared_ptr<Sequencer::Clip>>,
                      public Utility::SyncedHoverable<std::shared_ptr<Sequencer::Clip>>,
                      public Sequencer::Clip::Observer,
                      public Sequencer::NoteSequence::Observer
{
public:
    using ClipPtr = std::shared_ptr<Sequencer::Clip>;

    /** What a click on the view does: 0 normal, 1 cut. */
    enum CursorModes
    {
        normal = 0,
        cut = 1
    };

    /** The close corner of a clip: two images drawn at a fixed size on a rounded fill. */
    class ChordCloseButton : public juce::Button
    {
    public:
        /** Normal image, pressed image, draw width and height. */
        explicit ChordCloseButton (const std::tuple<juce::Image, juce::Image, int, int>& look);

        void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

    private:
        juce::Image normalImage, pressedImage;
        int drawWidth, drawHeight;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordCloseButton)
    };

    /** Either holder may be null (the drag image's views react to neither). */
    ClipComponent (Plugin::PluginAudioProcessor& processor, const ClipPtr& clip,
                   Utility::MultiSelectedItem<ClipPtr>* selection, Utility::HoveredItem<ClipPtr>* hover, bool showLabel);
    ~ClipComponent() override;

    /** The clip, or empty once it is gone. */
    ClipPtr getSequencerClip() const { return clip.lock(); }

    /** The clip's "clipMute"; false when the clip is gone. */
    bool getMuteState() const;

    /** Sets "clipMute" as an undo step of its own. */
    void setMuteState (bool muted) const;

    /** Auditions the clip on the live playback engine. */
    void triggerClipPlayback() const;

    /** Stops the clip's audition. */
    void stopClipPlayback() const;

    /** Shows or hides the lane's views of every selected clip. */
    void setSelectionVisibility (bool visible);

    /** The uid of the clip the view was made for (0 for none), also once the clip is gone. */
    unsigned int getClipUid() const noexcept { return clipUid; }

    /** Stores the mode; the cut mode shows the scissors cursor. */
    void setCursorMode (CursorModes mode);

    /** The mode last set. */
    CursorModes getCursorMode() const noexcept { return cursorMode; }

    /** (Re)writes the name label: the clip's name, " (muted)" when muted. */
    void setupLabel();

    /** Re-exports the clip's notes and refreshes the detached flag. */
    void updateMidi();

    /** Recomputes the note bars from the exported notes. */
    void updateRectList();

    /** Deletes the clip and the rest of the selection as one undo step. */
    virtual void onCloseButtonClicked();

    /** The note bars last computed, in view coordinates. */
    const juce::RectangleList<float>& getNoteBars() const noexcept { return noteBars; }

    /** The drag image made at the last press or drag start, with its scale. */
    const juce::Image& getDragImage() const noexcept { return dragImage; }

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void onSelectedItemsChanged (const ClipPtr& item, bool selected) override;
    void onHoveredItemChanged (const ClipPtr& item) override;
    void onPropertyChanged (Sequencer::Clip& changed, const std::string& key, const std::any& value,
                            const std::optional<std::any>& oldValue) override;
    void onClipContentChanged (Sequencer::Clip& changed) override;
    void onNoteSequencePropertyChanged (const Sequencer::NoteSequence& sequence, const std::string& key,
                                        const std::any& value, const std::optional<std::any>& oldValue) override;

protected:
    /** The fractional bounds less one pixel on every side, never negative. */
    juce::Rectangle<float> getReducedBounds() const;

    /** The close button, for subclasses that show it on their own terms. */
    ChordCloseButton& getCloseButton() noexcept { return closeButton; }

    /** The two trim handles. */
    EdgeResizer& getLeftHandle() noexcept { return leftHandle; }
    EdgeResizer& getRightHandle() noexcept { return rightHandle; }

    Plugin::PluginAudioProcessor& processor;
    bool keepVisibleWhileDragging = false;

private:
    juce::Image dragImage;
    double dragImageScale = 1.0;
    juce::Point<float> dragImageOffset;
    EdgeResizer leftHandle, rightHandle;
    ChordCloseButton closeButton;
    std::weak_ptr<Sequencer::Clip> clip;
    unsigned int clipUid;
    juce::MidiMessageSequence midi;
    juce::RectangleList<float> noteBars;
    ScrollableLabel nameLabel { juce::String() };
    bool dragging = false;
    bool detached = false;
    std::optional<Sequencer::ScopedObserver<ClipComponent, Sequencer::Clip>> clipObservation;
    std::unique_ptr<Sequencer::ScopedObserver<ClipComponent, Sequencer::NoteSequence>> noteSequenceObservation;
    bool showLabel;
    CursorModes cursorMode = normal;

    void makeDragImageFromSnapshot();
    void startSelectionDrag();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClipComponent)
};
} // namespace Tonvia::UI::Components
