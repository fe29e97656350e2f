#pragma once

#include "UI/Base/TrackViewComponent.h"

namespace Tonvia::UI::Components
{
/** The Main Track's timeline: the chords' lane, with a dashed suggestion box one bar wide behind
    the last chord that opens the suggestions pop-up, the hint "Drag Chord Here" while the track
    is empty and the loop handles while the transport loops. Command + wheel zooms it. */
class MainTrackViewComponent : public Base::TrackViewComponent
{
public:
    /** A view at 80 pixels per bar with one empty bar shown behind the last chord. */
    MainTrackViewComponent (Plugin::PluginAudioProcessor& processor, const std::shared_ptr<Sequencer::Track>& track,
                            Base::TrackComponent::ClipSelection* selection);
    ~MainTrackViewComponent() override;

    /** Stores the loop points as ticks and repaints (the timeline observes the transport). */
    void loopPointsChanged (Playback::Transport::LoopPoints points) override;
    /** Repaints: the handles show only while looping. */
    void loopStateChanged (bool looping) override;

    /** The suggestion box in the lane's content coordinates, before scrolling. */
    juce::Rectangle<float> getSuggestionArea() const noexcept { return suggestionArea; }
    /** The loop points in ticks. */
    juce::Range<float> getLoopTicks() const noexcept { return { loopStart, loopEnd }; }
    /** The wheel movement not yet turned into zoom. */
    float getWheelRemainder() const noexcept { return wheelRemainder; }

    /** The tooltip names the suggestions while the pointer is over the box. */
    void mouseMove (const juce::MouseEvent& event) override;
    /** A press on the box opens the suggestions pop-up; the lane handles its own clicks. */
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent&) override {}
    /** Command + wheel zooms around the pointer. */
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The zoom step of a wheel movement, in steps of 0.002 per 0.01 of movement beyond the
        first 0.01; `remainder` takes what is left over (a movement that is not a number, or
        infinite, zooms nothing and leaves nothing). */
    static float takeZoomStep (float delta, float& remainder) noexcept;

private:
    bool isInSuggestionArea (juce::Point<float> position);
    bool isOnMainArrangement();

    Plugin::PluginAudioProcessor& processor;
    float loopStart = 0.0f, loopEnd = 0.0f;
    juce::Image suggestionIcon, suggestionArrow;
    juce::Rectangle<float> suggestionArea;
    float wheelRemainder = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainTrackViewComponent)
};
} // namespace Tonvia::UI::Components
