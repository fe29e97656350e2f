#pragma once

#include "Playback/LivePlaybackEngine.h"
#include "Sequencer/ScopedObserver.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Components
{
/** A small piano roll of what a motion does to a test chord (its preview clip). Pressing it
    plays the clip while the button is held; a light bar sweeps over the notes as they sound. */
class MotionPreviewComponent : public juce::Component,
                               private juce::Timer,
                               public Playback::LivePlaybackEngine::Observer
{
public:
    /** Exports the preview clip's notes once. */
    MotionPreviewComponent (Plugin::PluginAudioProcessor& processor, unsigned int clipUid);
    ~MotionPreviewComponent() override;

    /** Set by the row: true while the row is hovered or selected. */
    std::function<bool()> highlightQuery;

    /** Reads the clip's transformed notes into the sequence (a held chord sounds one quarter note). */
    void updateMidi();

    /** One rectangle per note, the highest against the top margin. */
    void updateRectList();

    /** Starts or stops the progress animation. */
    void setPlaying (bool shouldPlay);

    /** Queues the clip for live playback. */
    void triggerClipPlayback();

    /** Stops the clip's live playback. */
    void stopClipPlayback();

    /** The played share of the clip, 0 to 1. */
    float getProgress() const noexcept { return progress; }

    /** Whether the progress animation runs. */
    bool isPlaying() const noexcept { return playing; }

    /** The note rectangles, in local coordinates. */
    const juce::RectangleList<float>& getNoteRectangles() const noexcept { return noteRectangles; }

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;
    void playbackStarted (unsigned int arrangementUid, unsigned int trackUid, unsigned int clipUid, Playback::Source source) override;

private:
    std::shared_ptr<Sequencer::Clip> findClip() const;
    unsigned int previewArrangementUid() const;
    void stopAnimation();

    Plugin::PluginAudioProcessor& processor;
    unsigned int clipUid;
    juce::MidiMessageSequence sequence;
    bool playing = false;
    float progress = 0.0f;
    juce::RectangleList<float> noteRectangles;
    juce::Path noteOutline;
    Sequencer::ScopedObserver<MotionPreviewComponent, Playback::LivePlaybackEngine> engineObservation;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MotionPreviewComponent)
};
} // namespace Tonvia::UI::Components
