/*
 * Shows one row of chord slots, fills it with suggested chords and keeps its clips on the slot
 * grid. The end of the last clip places the suggestion area in resized(); paint() draws the icon
 * there and mouseDown() starts a fill from it. A fill picks chords from an Explore set or from the
 * suggestion model, then appends them one slot at a time inside one transaction. Clips that arrive
 * in another shape are caught by onClipAttached(), which postpones the correction to
 * applySlotRules() until the current undo action has ended.
 */
#include "UI/Layout/SketchTrackViewComponent.h"

#include "MusicTheory/Chord.h"
#include "Plugin/PluginProcessor.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/Chord.h"
#include "Sequencer/NoteSequence.h"
#include "State/CreateArrangementManager.h"
#include "Suggest/Model.h"
#include "Suggest/ShuffleVector.h"

#include <ImagesData.h>

#include <cmath>

namespace Tonvia::UI::Components
{
namespace Images = Assets::Images;

namespace
{
constexpr Sequencer::ActionContext userEdit { true, true, true, true };
constexpr auto fillTransaction = "SketchTrackViewComponent::fillWithSuggestions";
constexpr float laneHeight = 52.0f;
constexpr int iconWidth = 20, iconHeight = 16;
constexpr int explorePreviewOctave = 3;

bool isMasterTrack (const Sequencer::Track& track)
{
    return track.properties.getOrDefault ("isMaster", false);
}
} // namespace

SketchTrackViewComponent::SketchTrackViewComponent (Plugin::PluginAudioProcessor& processorToUse, const std::shared_ptr<Sequencer::Track>& trackToShow,
                                                    Base::TrackComponent::ClipSelection* selection)
    : TrackViewComponent (processorToUse, trackToShow, selection, 0.0f, true),
      processor (processorToUse),
      track (trackToShow),
      suggestionIcon (juce::ImageCache::getFromMemory (Images::suggestion_icon_png, Images::suggestion_icon_pngSize))
{
    // The base already listens to the lane and its chord views, so their presses reach here.
    setScrollbarShowing (false);
    setEdgeGap (false);
}

SketchTrackViewComponent::~SketchTrackViewComponent() = default;

// Gives null both for a track that no longer exists and for one not flagged "isMaster", so the
// fill methods do nothing on such tracks.
std::shared_ptr<Sequencer::Track> SketchTrackViewComponent::getMasterTrack() const
{
    const auto shown = track.lock();
    return shown != nullptr && isMasterTrack (*shown) ? shown : nullptr;
}

// Takes the last entry of getClips() as the end of the row, so it depends on the clips being in
// time order. A gap between earlier chords is not noticed: with chords in slots 0 and 3 the end is
// 4 slots, and new chords go behind it.
double SketchTrackViewComponent::getRowEnd (const Sequencer::Track& shown) const
{
    const auto clips = shown.getClips();

    if (clips.empty())
        return 0.0;

    return shown.getClipStart (clips.back()) + shown.getClipLength (clips.back());
}

void SketchTrackViewComponent::resized()
{
    TrackViewComponent::resized();

    // The area is kept in unscrolled lane coordinates; paint() and mouseDown() both subtract the
    // view position, and must do so alike, or the icon and its clickable area drift apart. With
    // the view scrolled by 100, an area at 400 is drawn and hit at 300.
    if (const auto shown = track.lock(); shown != nullptr)
        suggestionArea = { seqTimeToXFloat (getRowEnd (*shown)), 0.0f, seqTimeToXFloat (getBarLength()), laneHeight };
}

void SketchTrackViewComponent::paint (juce::Graphics& g)
{
    const auto shown = track.lock();

    if (shown == nullptr || ! getTrackComponent().isSketch())
        return;

    const auto viewX = static_cast<float> (getTrackViewPort().getViewPositionX());
    const auto slot = seqTimeToXFloat (getBarLength());

    // A slot without width would never end the walk.
    if (! std::isfinite (slot) || slot <= 0.0f)
        return;

    // Leaves one pixel free on each side: an 80-pixel slot gets a 78-pixel well, drawn from 1 to
    // 79 within the slot.
    const auto well = juce::jmax (slot - 2.0f, 0.0f);
    g.setColour (juce::Colours::white.withAlpha (0.05f));

    auto x = 0.0f;
    // Ends at the eighth slot or at the right edge, whichever comes first: slots of 100 pixels in
    // a width of 640 give seven wells, the last one starting at 600.
    for (auto step = 0; step < maximumSlots && x < static_cast<float> (getWidth()); ++step, x += slot)
        g.fillRoundedRectangle (x + 1.0f - viewX, 1.0f, well, 50.0f, 4.0f);

    if (shown->getNumClips() >= static_cast<size_t> (maximumSlots))
        return;

    // Images take the opacity of the current colour: the icon's own is full.
    g.setOpacity (1.0f);
    g.drawImage (suggestionIcon, { suggestionArea.getX() - viewX + (well - static_cast<float> (iconWidth)) / 2.0f,
                                       suggestionArea.getY() + 18.0f, static_cast<float> (iconWidth), static_cast<float> (iconHeight) });
}

void SketchTrackViewComponent::mouseDown (const juce::MouseEvent& event)
{
    if (track.expired())
        return;

    const auto viewX = static_cast<float> (getTrackViewPort().getViewPositionX());

    // The press may come from a child view, so its position is converted to this component first.
    // A full row is not ruled out here; the fill itself stops before it adds a chord.
    if (suggestionArea.translated (-viewX, 0.0f).contains (event.getEventRelativeTo (this).position))
        fillWithSuggestions();
}

void SketchTrackViewComponent::fillWithSuggestions() const
{
    const auto shown = getMasterTrack();

    if (shown == nullptr)
        return;

    if (shown->getNumClips() == 0)
    {
        const auto& sets = processor.getTonviaData().chordSets.getCatalogue().exploreChordSets;

        // Without Explore sets there is nothing to pick from.
        if (sets.empty())
            return;

        const auto& set = sets[static_cast<size_t> (juce::Random::getSystemRandom().nextInt (static_cast<int> (sets.size())))];
        fillWithSuggestions (set->getChords (explorePreviewOctave));

        // transposeArrangement() takes the manager's own weak pointer, while the track only gives
        // a reference to its arrangement, so the matching row is found by comparing addresses. It
        // runs after the fill because it works on the chords just added.
        if (const auto manager = processor.getCreateArrangementManager(); manager != nullptr)
            for (auto index = 0; index < State::Create::numSketchRows; ++index)
                if (const auto row = manager->getSketchArrangement (index); row.lock().get() == &shown->getArrangement())
                    manager->transposeArrangement (row);

        return;
    }

    // The last chord seeds the suggestions. A missing clip, sequence or chord along this chain
    // ends the fill without any change.
    const auto last = shown->getArrangement().getClip (shown->getClips().back());
    const auto& sequence = last != nullptr ? last->getNoteSequence() : nullptr;
    const auto transformed = sequence != nullptr ? sequence->getTransformedChord() : nullptr;
    const auto chord = transformed != nullptr ? transformed->getInternalChord (false) : nullptr;

    if (chord == nullptr)
        return;

    auto suggestions = processor.getSuggestModel().getSuggestions (chord);
    // The order decides which chords are used, since only as many as there are free slots get in:
    // with five chords in the row, the first three usable suggestions after shuffling.
    Suggest::shuffleVector (suggestions);
    fillWithSuggestions (suggestions);
}

void SketchTrackViewComponent::fillWithSuggestions (const Chords& chords) const
{
    const auto shown = getMasterTrack();

    if (shown == nullptr || chords.empty())
        return;

    const Sequencer::UndoManager::ScopedTransaction transaction (processor.getUndoManager(), fillTransaction);
    const auto slot = getBarLength();
    const auto rowLength = slot * maximumSlots;
    auto& arrangement = shown->getArrangement();

    for (const auto& chord : chords)
    {
        if (chord == nullptr)
            continue;

        // Read again for each chord, because every attached clip moves the end. From five filled
        // slots the chords land at 5, 6 and 7 slots; at 8 the loop stops before creating a clip
        // that would have no place. Null chords are skipped without using up a slot.
        const auto position = getRowEnd (*shown);

        if (position >= rowLength)
            break;

        const auto uid = arrangement.createNoteSequenceClip (chord, userEdit);
        shown->attachClip (uid, position, slot, userEdit);
    }
}

// True when applySlotRules() would have nothing to correct. The clip count is part of the test, so
// a ninth clip fails even if its own length and start are right; a start of 7 slots passes and one
// of 8 does not.
bool SketchTrackViewComponent::fitsItsSlot (const Sequencer::Track& shown, unsigned int clipUid) const
{
    const auto slot = getBarLength();
    const auto start = shown.getClipStart (clipUid);

    return juce::approximatelyEqual (shown.getClipLength (clipUid), slot) && juce::approximatelyEqual (quantize (start, slot), start)
           && start < slot * maximumSlots && shown.getNumClips() <= static_cast<size_t> (maximumSlots);
}

void SketchTrackViewComponent::onClipAttached (Sequencer::Track& attachedTo, unsigned int clipUid)
{
    auto& undoManager = processor.getUndoManager();

    // Undo and redo bring back the fitted clips and repeat the fitting's own steps.
    if (undoManager.isPerformingUndoRedo() || fitsItsSlot (attachedTo, clipUid))
        return;

    // Edits made inside the attach would not be recorded, and a pushed-out chord would be lost
    // for good on undo: fit the clip once the attach has returned, into the same step.
    undoManager.callAfterCurrentAction ([safeThis = SafePointer<SketchTrackViewComponent> (this), clipUid] (bool recorded) {
        // The view may be deleted before the callback runs, hence the safe pointer. The clip is
        // passed by uid and looked up again, since it may be gone by then too.
        if (safeThis != nullptr)
            safeThis->applySlotRules (clipUid, recorded);
    });
}

void SketchTrackViewComponent::applySlotRules (unsigned int clipUid, bool recorded)
{
    const auto shown = track.lock();

    if (shown == nullptr || ! shown->hasClip (clipUid))
        return;

    // Passes on whether the attaching edit was recorded, so the corrections are recorded only if
    // that edit was.
    const Sequencer::ActionContext context { recorded, true, true, false };
    const auto slot = getBarLength();
    const auto rowLength = slot * maximumSlots;

    shown->setClipLength (clipUid, slot, context);
    shown->setClipStart (clipUid, quantize (shown->getClipStart (clipUid), slot), context);

    if (shown->getClipStart (clipUid) >= rowLength)
        shown->getArrangement().deleteClip (clipUid, context);

    // The clips are fetched again after the possible deletion above: if the new clip was the ninth
    // and lay past the end, eight remain and nothing more is removed. Otherwise the ninth in row
    // order goes, which need not be the clip just attached.
    if (const auto clips = shown->getClips(); clips.size() > static_cast<size_t> (maximumSlots))
        shown->getArrangement().deleteClip (clips[static_cast<size_t> (maximumSlots)], context);
}
} // namespace Tonvia::UI::Components
