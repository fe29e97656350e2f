#pragma once

#include "UI/Base/TrackViewComponent.h"

#include <memory>
#include <vector>

namespace Tonvia::MusicTheory
{
class Chord;
}

namespace Tonvia::UI::Components
{
/** One Sketch row's chord strip: a track view in chord time whose bar is one chord slot. A
    row holds at most eight chords, each one slot long on a slot boundary: a chord attached by
    any means is fitted to that once the attaching edit has returned, in the same undo step,
    and a chord beyond the eighth slot is removed. Empty slots are drawn as wells; behind the
    last chord of a row that is not full a suggestion icon fills the row on a press.

    Message thread only. */
class SketchTrackViewComponent : public Base::TrackViewComponent
{
public:
    using Chords = std::vector<std::shared_ptr<MusicTheory::Chord>>;

    static constexpr int maximumSlots = 8;

    SketchTrackViewComponent (Plugin::PluginAudioProcessor& processor, const std::shared_ptr<Sequencer::Track>& track,
                              Base::TrackComponent::ClipSelection* selection);
    ~SketchTrackViewComponent() override;

    /** An empty row gets the first eight chords of a random Explore set, moved to the Browse
        scale; otherwise chords suggested after the last chord, in random order, fill the
        remaining slots. One undo step. */
    void fillWithSuggestions() const;

    /** Appends the chords as clips, one slot each after the last clip, until the row is full;
        one undo step "SketchTrackViewComponent::fillWithSuggestions". */
    void fillWithSuggestions (const Chords& chords) const;

    /** The area behind the last chord, in lane coordinates (empty before the first layout). */
    juce::Rectangle<float> getSuggestionArea() const noexcept { return suggestionArea; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** Fits the chord to one slot once the attaching edit is over (not during undo or redo,
        which repeat the fitting themselves). */
    void onClipAttached (Sequencer::Track& track, unsigned int clipUid) override;

private:
    bool fitsItsSlot (const Sequencer::Track& track, unsigned int clipUid) const;
    void applySlotRules (unsigned int clipUid, bool recorded);
    std::shared_ptr<Sequencer::Track> getMasterTrack() const;
    double getRowEnd (const Sequencer::Track& track) const;

    Plugin::PluginAudioProcessor& processor;
    std::weak_ptr<Sequencer::Track> track;
    juce::Image suggestionIcon;
    juce::Rectangle<float> suggestionArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SketchTrackViewComponent)
};
} // namespace Tonvia::UI::Components
