/*
 * Draws a clip's notes as bars, plays the clip while the mouse is held and sweeps a highlight over
 * the bars as it sounds. The constructor exports the notes into a MIDI sequence, resized turns
 * that into rectangles and an outline, and paint fills them. A press only queues the clip; the
 * engine's playbackStarted call starts the timer, which then polls the engine for progress. The
 * clip is looked up by uid at each use instead of being held, so these methods must cope with a
 * null one.
 */
#include "UI/Base/MotionPreviewComponent.h"

#include "Plugin/PluginProcessor.h"
#include "Sequencer/Arrangement.h"
#include "UI/Style/Colours.h"

namespace Tonvia::UI::Components
{
MotionPreviewComponent::MotionPreviewComponent (Plugin::PluginAudioProcessor& processorToUse, unsigned int previewClipUid)
    : processor (processorToUse), clipUid (previewClipUid), engineObservation (*this, processorToUse.getLivePlaybackEngine())
{
    updateMidi();
}

MotionPreviewComponent::~MotionPreviewComponent()
{
    // A preview destroyed while pressed must not leave its clip sounding.
    if (isMouseButtonDown())
        stopClipPlayback();
}

std::shared_ptr<Sequencer::Clip> MotionPreviewComponent::findClip() const
{
    const auto preview = processor.getPreviewArrangement();
    return preview != nullptr && clipUid != 0 ? preview->getClip (clipUid) : nullptr;
}

unsigned int MotionPreviewComponent::previewArrangementUid() const
{
    const auto preview = processor.getPreviewArrangement();
    return preview != nullptr ? preview->getUid() : 0;
}

// Fills the sequence only; the rectangles follow when resized calls updateRectList. A clip that
// fails a check leaves the sequence empty, so no bars are drawn.
void MotionPreviewComponent::updateMidi()
{
    sequence.clear();
    const auto clip = findClip();

    if (clip == nullptr || clip->getType() != 1 || clip->getNoteSequence() == nullptr)
        return;

    const auto& notes = clip->getNoteSequence();
    notes->exportMidiMessages (sequence, notes->isHeldChord() ? 960.0 : -1.0, true, -1.0f);
}

void MotionPreviewComponent::updateRectList()
{
    noteRectangles.clear();
    const auto bounds = getLocalBounds().toFloat();
    const auto end = sequence.getEndTime();

    // An empty sequence ends at 0, so this test also keeps the divisions by total below away from
    // zero.
    if (findClip() != nullptr && end != 0.0)
    {
        // Each extreme starts at the opposite end of the MIDI range, so the first note sets both.
        auto lowest = 127, highest = 0;
        for (const auto* event : sequence)
        {
            if (event->message.isNoteOnOrOff())
            {
                lowest = juce::jmin (lowest, event->message.getNoteNumber());
                highest = juce::jmax (highest, event->message.getNoteNumber());
            }
        }

        // The range is a divisor and stays at 1 or more. In a view 44 high, height is 30 and
        // bottom 37; notes 60 and 67 give a range of 7 and bars about 4.3 high, with 67 at y = 7
        // and 60 at about 32.7.
        const auto range = static_cast<float> (highest - lowest >= 2 ? highest - lowest : 1);
        const auto height = juce::jmax (bounds.getHeight() - 14.0f, 0.0f);
        const auto bottom = bounds.getY() + 7.0f + height;
        const auto width = juce::jmax (bounds.getWidth(), 0.0f);
        const auto total = static_cast<float> (end);

        for (const auto* event : sequence)
        {
            // The bar's length comes from the matching note-off, so a note-on without one is
            // skipped.
            if (! event->message.isNoteOn() || event->noteOffObject == nullptr)
                continue;

            const auto start = static_cast<float> (event->message.getTimeStamp());
            const auto stop = static_cast<float> (event->noteOffObject->message.getTimeStamp());
            // A distance of at least 1 keeps the lowest note's bar above the bottom line; the note
            // one semitone higher shares its row.
            const auto distance = static_cast<float> (juce::jmax (event->message.getNoteNumber() - lowest, 1));
            noteRectangles.add (start / total * width + bounds.getX(), bottom - distance * height / range, (stop - start) * width / total, height / range);
        }
    }

    // The same bars as a path, which paint needs to clip the progress fill to the note shapes.
    noteOutline.clear();
    for (const auto& rectangle : noteRectangles)
        noteOutline.addRectangle (rectangle);
}

void MotionPreviewComponent::paint (juce::Graphics& g)
{
    const auto highlighted = highlightQuery && highlightQuery();
    g.setColour (highlighted ? Stylesheet::Colours::MotionPreviewHighlightFill : Stylesheet::Colours::MotionPreviewFill);
    g.fillRectList (noteRectangles);

    if (! playing)
        return;

    // Restores the clip region on return, so the clipping to the notes ends with this fill.
    const juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (noteOutline);
    g.setColour (Stylesheet::Colours::LabelActive);
    g.fillRect (0.0f, 0.0f, juce::jmax (progress * static_cast<float> (getWidth()), 0.0f), static_cast<float> (getHeight()));
}

void MotionPreviewComponent::resized()
{
    updateRectList();
}

// Leaves the playing flag alone; playbackStarted sets it once the engine reports the clip.
void MotionPreviewComponent::triggerClipPlayback()
{
    if (findClip() != nullptr)
        processor.getLivePlaybackEngine().addClipToQueue (previewArrangementUid(), clipUid, false);
}

void MotionPreviewComponent::stopClipPlayback()
{
    if (findClip() != nullptr)
        processor.getLivePlaybackEngine().stopClip (previewArrangementUid(), clipUid);
}

void MotionPreviewComponent::mouseDown (const juce::MouseEvent& event)
{
    // The second press of a double click does not queue the clip again; mouseDoubleClick passes it
    // on instead.
    if (event.getNumberOfClicks() <= 1)
        triggerClipPlayback();
}

void MotionPreviewComponent::mouseUp (const juce::MouseEvent& event)
{
    if (event.getNumberOfClicks() <= 1)
        stopClipPlayback();
}

void MotionPreviewComponent::mouseDoubleClick (const juce::MouseEvent& event)
{
    auto* parent = getParentComponent();

    // Goes to the component two levels up, past the direct parent, with the position converted to
    // its coordinates.
    if (auto* holder = parent != nullptr ? parent->getParentComponent() : nullptr)
        holder->mouseDown (event.getEventRelativeTo (holder));
}

void MotionPreviewComponent::setPlaying (bool shouldPlay)
{
    if (shouldPlay)
    {
        // Starting a running JUCE timer resets its countdown, so it is started only on the change
        // to playing.
        if (! playing)
            startTimer (33);
        playing = true;
        return;
    }

    playing = false;
    progress = 0.0f;
    stopTimer();
}

void MotionPreviewComponent::stopAnimation()
{
    setPlaying (false);
}

void MotionPreviewComponent::playbackStarted (unsigned int arrangementUid, unsigned int, unsigned int playedClipUid, Playback::Source)
{
    if (arrangementUid != previewArrangementUid())
    {
        stopAnimation();
        repaint();
        return;
    }

    if (findClip() == nullptr)
    {
        stopAnimation();
        return;
    }

    // Within the preview arrangement a clip uid of 0 matches every preview, and the timer then
    // works out where this clip lies in the track. Another clip's uid stops the animation.
    if (playedClipUid == 0 || playedClipUid == clipUid)
    {
        setPlaying (true);
        return;
    }

    stopAnimation();
    repaint();
}

void MotionPreviewComponent::timerCallback()
{
    const auto state = processor.getLivePlaybackEngine().getCurrentlyPlayingClip();
    const auto clip = findClip();

    if (clip == nullptr)
        return;

    const auto elapsed = processor.getLivePlaybackEngine().getNormalizedDurationElapsed();

    if (state.arrangementUid == 0 || state.trackUid == 0 || state.clipUid == 0)
    {
        stopAnimation();
    }
    else if (state.isTrack)
    {
        const auto preview = processor.getPreviewArrangement();
        const auto track = preview != nullptr && state.arrangementUid == preview->getUid() ? preview->getTrack (state.trackUid) : nullptr;

        if (track == nullptr)
        {
            stopAnimation();
        }
        else if (const auto length = static_cast<float> (track->getContentLength()); length != 0.0f)
        {
            // Converts progress through the track into progress through this clip. With a track of
            // 16 and a clip at 4 of length 4, start and share are both 0.25, so an elapsed 0.375
            // gives 0.125 / 0.25 = 0.5.
            const auto start = static_cast<float> (track->getClipStart (clipUid)) / length;
            const auto share = static_cast<float> (track->getClipLength (clipUid)) / length;
            progress = share > 0.0f ? juce::jlimit (0.0f, share, elapsed - start) / share : 0.0f;
            // Set directly rather than through setPlaying, so the timer keeps running after the
            // clip's part has passed and a later tick can turn the highlight on again.
            playing = start + share >= elapsed;
        }
    }
    else if (state.clipUid == clipUid && state.arrangementUid == previewArrangementUid())
    {
        // A held chord is shown full at once instead of being swept.
        progress = state.isHeldChord ? 1.0f : elapsed;
    }

    // Only a negative elapsed value from the single-clip branch can get here, since the track
    // branch clamps its result to 0 or more.
    if (progress < 0.0f)
        stopAnimation();

    repaint();
}
} // namespace Tonvia::UI::Components
