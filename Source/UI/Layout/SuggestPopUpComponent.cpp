/*
 * Shows the chords of the suggest arrangement as a grid of tiles, with a strip of controls below
 * it. rebuild() reads the observed master track and creates the tiles, then resized() places them;
 * showing or hiding the pop-up runs this again. A lasso drag collects tiles, and its change
 * callback carries the result over to the clip selection that the tiles share. The pattern button
 * works on the processor's main arrangement instead, appending shuffled suggestions there in one
 * transaction.
 */
#include "UI/Layout/SuggestPopUpComponent.h"

#include "Plugin/PluginProcessor.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/Clip.h"
#include "Sequencer/NoteSequence.h"
#include "Suggest/ShuffleVector.h"
#include "UI/Style/StyleIdentifiers.h"

namespace Tonvia::UI::Layout
{
namespace
{
    // The steps are tile size plus a 12-pixel gap: 80 + 12 = 92 across and 52 + 12 = 64 down.
    constexpr int gridTiles = 16, columns = 4, tileWidth = 80, tileHeight = 52, columnStep = 92, rowStep = 64;
    constexpr int stripHeight = 40, maxPatternClips = 8;
    constexpr Sequencer::ActionContext userEdit { true, true, true, true };
    // The dividers' x positions in the control strip, and the toggles' widths and gap.
    constexpr int dividers[] { 168, 352, 483, 569 };
    // Listed in parameter order and tied to the dividers: toggles start at 180, 180 + 150 + 34 =
    // 364, 495 and 581, and each divider lies 12 pixels to the left of one. A changed width or gap
    // means new divider positions.
    constexpr int toggleWidths[] { 150, 97, 52, 145 };
    constexpr int toggleGap = 34;
} // namespace

SuggestPopUpComponent::SuggestPopUpComponent (Plugin::PluginAudioProcessor& processorToUse)
    : Components::PopUpComponent (processorToUse), processor (processorToUse)
{
    setWindowSize (800, 538);
    setTitleLabel ("Suggest");
    setAllowClicksUnder (true);
    setPositionOffset (true);

    // The false keeps ownership here: tileArea is a member, so the viewport must not delete it.
    viewport.setViewedComponent (&tileArea, false);
    addAndMakeVisible (viewport);

    m_patternButton.setName (Style::suggestPatternButton);
    m_patternButton.onClick = [this] { patternFill(); };
    addAndMakeVisible (m_patternButton);

    auto& parameters = processor.getParameterManager();
    for (size_t index = 0; index < toggles.size(); ++index)
    {
        // The loop index is both the toggle's place and the parameter's number in the set, which
        // is why Suggest::ParamSet values can index toggles elsewhere. A parameter whose first
        // choice is empty or "Off" shows its name; choices "A" and "B" would show "A/B", so such a
        // parameter needs two choices.
        const auto& description = processor.getSuggestParamSet().getParam (static_cast<int> (index));
        const auto first = description.choices[0];
        toggles[index].setButtonText (first.isEmpty() || first == "Off" ? description.name : first + "/" + description.choices[1]);
        buttonAttachments.push_back (std::make_unique<ButtonAttachment> (parameters, description.paramID, toggles[index]));
        addAndMakeVisible (toggles[index]);
    }
    toggles[Suggest::ParamSet::Live].onClick = [this] { applyLiveMode(); };

    addChildComponent (lasso);
    lassoSelection.addChangeListener (this);

    if (const auto arrangement = processor.getSuggestArrangement())
        observeMasterTrack (arrangement->getMasterTrack());
}

SuggestPopUpComponent::~SuggestPopUpComponent()
{
    lassoSelection.removeChangeListener (this);
    // The tiles hold pointers to selectedClips and hoveredClip, so they are destroyed here, while
    // all members still exist.
    chordTiles.clear();
}

void SuggestPopUpComponent::observeMasterTrack (const std::shared_ptr<Sequencer::Track>& track)
{
    // The observer refers to the old track, so it goes before the assignment below, which may
    // release that track.
    masterTrackObserver.reset();
    observedMasterTrack = track;
    if (track != nullptr)
        masterTrackObserver = std::make_unique<Sequencer::ScopedObserver<SuggestPopUpComponent, Sequencer::Track>> (*this, *track);
}

void SuggestPopUpComponent::rebuild()
{
    chordTiles.clear();
    const auto arrangement = processor.getSuggestArrangement();
    if (arrangement == nullptr)
        return;

    // The arrangement may have a different master track since the last call; without this check
    // the tiles and the observer would stay with the old one.
    if (const auto master = arrangement->getMasterTrack(); master != observedMasterTrack)
        observeMasterTrack (master);

    const auto uids = observedMasterTrack != nullptr ? observedMasterTrack->getClips() : std::vector<unsigned int>();
    const auto addTile = [this] (const ClipPtr& clip)
    {
        chordTiles.push_back (std::make_unique<Components::ChordComponent> (processor, clip, &selectedClips, &hoveredClip, true));
        tileArea.addAndMakeVisible (*chordTiles.back());
    };

    std::vector<ClipPtr> chords;
    // Only clips whose sequence is marked "isChord" become tiles; a sequence without the property
    // counts as not being a chord.
    for (const auto uid : uids)
        if (const auto clip = arrangement->getClip (uid))
            if (const auto& sequence = clip->getNoteSequence(); sequence != nullptr && sequence->properties.getOrDefault ("isChord", false))
                chords.push_back (clip);

    for (const auto& clip : chords)
        addTile (clip);

    // A short progression repeats itself in order to fill the grid.
    for (auto index = chordTiles.size(); ! chords.empty() && index < static_cast<size_t> (gridTiles); ++index)
        addTile (chords[index % chords.size()]);

    // New tiles have no bounds yet, and the pop-up's own size has not changed, so the layout is
    // run by hand.
    resized();
}

void SuggestPopUpComponent::patternFill()
{
    const auto arrangement = processor.getArrangement();
    const auto master = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;
    if (master == nullptr)
        return;

    auto suggestions = processor.getSuggestModel().getCurrentSuggestions();
    Suggest::shuffleVector (suggestions);
    if (suggestions.empty())
        return;

    const Sequencer::UndoManager::ScopedTransaction transaction (processor.getUndoManager(), "SuggestPopUpComponent::m_patternButton.onClick");
    // Clip length in sequencer time: a chord duration of 4 gives 4 × 960 = 3840.
    const auto length = static_cast<double> (processor.getChordDurationInPpq()) * 960.0;

    // The limit counts suggestions looked at, not clips made: a null among the first eight leaves
    // seven clips at most.
    for (size_t index = 0; index < suggestions.size() && index < static_cast<size_t> (maxPatternClips); ++index)
    {
        if (suggestions[index] == nullptr)
            continue;

        const auto uid = arrangement->createNoteSequenceClip (suggestions[index], userEdit);
        if (arrangement->getClip (uid) == nullptr)
            continue;

        // Read again on each pass, so every chord starts where the previous one ends; an empty
        // track starts at 0.
        const auto clips = master->getClips();
        const auto start = clips.empty() ? 0.0 : master->getClipStart (clips.back()) + master->getClipLength (clips.back());
        master->attachClip (uid, start, length, userEdit);
    }
}

// Live mode needs both the toggle and a visible pop-up, so it is worked out again on a click and
// on every change of visibility. Hiding the pop-up ends the mode but leaves the toggle as it is.
void SuggestPopUpComponent::applyLiveMode()
{
    processor.getBindModel().setLiveSuggestMode (isVisible() && toggles[Suggest::ParamSet::Live].getToggleState());
}

void SuggestPopUpComponent::visibilityChanged()
{
    // Auto-detect is switched off on opening as well as on closing. The synchronous notification
    // lets the button's listeners react before the steps below run.
    toggles[Suggest::ParamSet::AutoDetect].setToggleState (false, juce::sendNotificationSync);
    processor.getParameterManager().setValue ("suggestOpen", isVisible() ? 1 : 0, true);
    applyLiveMode();
    rebuild();
}

void SuggestPopUpComponent::endLasso()
{
    lasso.endLasso();
    lassoActive = false;
}

void SuggestPopUpComponent::mouseDown (const juce::MouseEvent& event)
{
    Components::PopUpComponent::mouseDown (event);
    // JUCE expects no lasso to be active when a new one begins, so one left over from an earlier
    // press is ended first. A press in the control strip stops after that and starts none.
    endLasso();
    const auto position = event.getEventRelativeTo (this).getPosition();
    if (controlStrip.contains (position))
        return;

    lassoActive = true;
    lasso.beginLasso (event.getEventRelativeTo (this), this);
}

void SuggestPopUpComponent::mouseDrag (const juce::MouseEvent& event)
{
    const auto relative = event.getEventRelativeTo (this);
    if (! lassoActive || controlStrip.contains (relative.getPosition()) || ! event.mouseWasDraggedSinceMouseDown())
        return;

    lasso.dragLasso (relative);
    // Repeats the drag callback every 33 ms while the mouse is held still, so the scrolling below
    // continues at the edge. autoScroll() needs viewport coordinates and acts within 20 pixels of
    // an edge, by at most 10 pixels a call.
    beginDragAutoRepeat (33);
    viewport.autoScroll (viewport.getLocalPoint (this, relative.getPosition()).x, viewport.getLocalPoint (this, relative.getPosition()).y, 20, 10);
}

void SuggestPopUpComponent::mouseUp (const juce::MouseEvent&)
{
    endLasso();
}

void SuggestPopUpComponent::findLassoItemsInArea (juce::Array<Components::ClipComponent*>& results, const juce::Rectangle<int>& area)
{
    // The tiles are children of the scrolled tile area while the lasso area is relative to the
    // pop-up, so both are compared in screen coordinates.
    const auto screenArea = localAreaToGlobal (area);
    for (const auto& tile : chordTiles)
        if (tile->getScreenBounds().intersects (screenArea))
            results.addIfNotAlreadyThere (tile.get());
}

// Makes the clip selection equal to the lassoed clips by removing and adding only the differences.
// The set reduces repeated tiles of one chord to a single clip; clips selected by other means are
// dropped unless the lasso covers them.
void SuggestPopUpComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    std::set<ClipPtr> lassoed;
    for (auto* tile : lassoSelection)
        if (const auto clip = tile->getSequencerClip())
            lassoed.insert (clip);

    // Loops over a copy, because removeItem() changes the collection being read.
    for (const auto& clip : std::set<ClipPtr> (selectedClips.getItems()))
        if (lassoed.count (clip) == 0)
            selectedClips.removeItem (clip, false);
    for (const auto& clip : lassoed)
        if (! selectedClips.contains (clip))
            selectedClips.addItem (clip, false);
}

void SuggestPopUpComponent::paint (juce::Graphics& g)
{
    Components::PopUpComponent::paint (g);
    for (const auto x : dividers)
    {
        const auto left = static_cast<float> (controlStrip.getX() + x);
        const auto top = static_cast<float> (controlStrip.getY());
        // The strip ends with the panel: the lines stop there rather than run over the frame.
        const auto bottom = static_cast<float> (controlStrip.getBottom());
        // Each divider is a dark line with a faint light one directly to its right, for instance
        // at 168 and 169 from the strip's left edge.
        g.setColour (juce::Colour (0xff000000).withAlpha (0.6f));
        g.drawVerticalLine (static_cast<int> (left), top, bottom);
        g.setColour (juce::Colour (0xffffffff).withAlpha (0.07f));
        g.drawVerticalLine (static_cast<int> (left) + 1, top, bottom);
    }
}

void SuggestPopUpComponent::resized()
{
    Components::PopUpComponent::resized();
    auto content = contentBounds.toNearestInt();
    const auto x = content.getX(), y = content.getY(), w = content.getWidth();

    if (! chordTiles.empty())
    {
        const auto count = static_cast<int> (chordTiles.size());
        viewport.setBounds (x + 205, y + 85, 384, 244);
        // Rounds up to whole rows and leaves out the last gap: 16 tiles give 4 × 64 - 12 = 244,
        // exactly the viewport's height, while 17 give 308 and have to scroll. The width is 3 × 92
        // + 80 = 356.
        tileArea.setSize (356, (count + columns - 1) / columns * rowStep - 12);
        for (int index = 0; index < count; ++index)
            chordTiles[static_cast<size_t> (index)]->setBounds (columnStep * (index % columns), rowStep * (index / columns), tileWidth, tileHeight);
    }

    // Painting and the mouse handlers read this strip, so its position has to be set here along
    // with the controls.
    controlStrip = content.removeFromBottom (stripHeight);
    const auto controlY = controlStrip.getY() + 16;
    m_patternButton.setBounds (x + 36, controlY, juce::jmin (w, 180) - 72, 24);
    auto toggleX = x + 180;
    for (size_t index = 0; index < toggles.size(); ++index)
    {
        toggles[index].setBounds (toggleX, controlY, toggleWidths[index], 24);
        toggles[index].getProperties().set (Style::radioToggle, 1);
        toggleX += toggleWidths[index] + toggleGap;
    }
    lasso.setBounds (getLocalBounds());
}
} // namespace Tonvia::UI::Layout
