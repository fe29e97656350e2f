/*
 * Builds a page from a header, a chord set list, a scale panel and up to two clip rows, all of
 * which exist only between load() and unload(), so the other methods test for null. A transpose or
 * a new chord set goes through setChordSetSemitones(), which writes the offset to the clips,
 * analyses the resulting chords and hands the result to the browse state. Parameter changes decide
 * which row is visible and how tall the scale panel may grow. Mouse events of the children arrive
 * here as a listener and drive a lasso that picks clip views from the rows.
 */
#include "UI/Layout/BrowseComponent.h"

#include "MusicTheory/Chord.h"
#include "Plugin/PluginProcessor.h"
#include "Plugin/ProcessorParameterIDs.h"
#include "Sequencer/Chord.h"
#include "Sequencer/Transforms/Modifiers/Semitones.h"
#include "UI/Layout/ChordSetComponent.h"
#include "UI/Layout/ChordSetList.h"
#include "UI/Layout/ScaleComponent.h"

namespace Tonvia::UI::Layout
{
namespace
{
const juce::String keyFretMode { "key_fret_mode" };
const juce::String chordSetLock { "chord_set_lock" };

constexpr Sequencer::ActionContext userEdit { true, true, true, true };
constexpr int headerHeight = 81;
// The rows lie over the header: they end at y 68 (8 + 60), inside its 81 pixels.
const juce::Rectangle<int> rowBounds { 442, 8, 647, 60 };
} // namespace

BrowseComponent::BrowseComponent (Plugin::PluginAudioProcessor& processorToUse, ClipSelection* clipSelection)
    : PageLassoSource (*this, clipSelection), processor (processorToUse), selection (clipSelection)
{
    processor.getBrowseState().addListener (this);

    auto& parameters = processor.getParameterManager();
    parameters.addParameterListener (keyFretMode, this);
    parameters.addParameterListener (Plugin::ParameterIDs::sectionATrack, this);

    if (selection != nullptr)
        selectionObservation = std::make_unique<Sequencer::ScopedObserver<BrowseComponent, ClipSelection>> (*this, *selection);
}

BrowseComponent::~BrowseComponent()
{
    // Listeners go before cancelPendingUpdate(), because a parameter change arriving after the
    // cancel could post a new update to an object being destroyed.
    processor.getBrowseState().removeListener (this);

    auto& parameters = processor.getParameterManager();
    parameters.removeParameterListener (keyFretMode, this);
    parameters.removeParameterListener (Plugin::ParameterIDs::sectionATrack, this);
    cancelPendingUpdate();
    unload();
}

std::unique_ptr<Base::TrackViewComponent> BrowseComponent::makeRow (const std::shared_ptr<Sequencer::Arrangement>& arrangement)
{
    // A null arrangement still gives a row, built with a null track.
    auto row = std::make_unique<Base::TrackViewComponent> (processor, arrangement != nullptr ? arrangement->getMasterTrack() : nullptr,
                                                           selection, 0.0f, true);
    addAndMakeVisible (*row);
    row->setEdgeGap (false);
    // The true flag also delivers events of nested children, which beginsLasso() then sorts out.
    row->addMouseListener (this, true);
    return row;
}

void BrowseComponent::load()
{
    scalePanel = std::make_unique<ScaleComponent> (processor, selection);
    header = std::make_unique<ChordSetComponent> (processor);
    chordSetList = std::make_unique<ChordSetList> (processor);
    visibilityManager = std::make_unique<AllScalesVisibilityManager> (*chordSetList, *scalePanel);

    addAndMakeVisible (*header);
    addAndMakeVisible (*chordSetList);
    addAndMakeVisible (*scalePanel);
    chordSetRow = makeRow (processor.getChordSetArrangement());

    // The analysed arrangement is held weakly; if it is gone there is no second row and
    // analysedRow stays null.
    if (const auto analyse = processor.getAnalyseArrangement().lock())
        analysedRow = makeRow (analyse);

    scalePanel->addMouseListener (this, true);
    header->addMouseListener (this, true);
    // The children were added after the lasso component and would otherwise cover its band.
    lasso.bringToFront();

    header->setComboNextFunction ([this] { chordSetList->setNextEntry(); });
    header->setComboPreviousFunction ([this] { chordSetList->setPreviousEntry(); });
    header->setSemisChangedFunction ([this] (int semitones) { setChordSetSemitones (semitones); });
    // Opening the page, as a restore does, shows the row at the header's value; the saved or
    // chosen scale stays selected.
    setChordSetSemitones (static_cast<int> (header->getTransposeControl().getValue()), ScaleChoice::keep);
    scalePanel->onResetLayout = [this] { resized(); };

    // Called directly, not posted: both rows were just made visible, and this hides the one the
    // parameter does not choose.
    handleAsyncUpdate();
}

void BrowseComponent::unload()
{
    // The chord set list is absent here because load() adds no mouse listener to it. The null
    // tests also make a second unload() harmless, as when the destructor follows an earlier call.
    for (juce::Component* listened : { static_cast<juce::Component*> (scalePanel.get()), static_cast<juce::Component*> (header.get()),
                                       static_cast<juce::Component*> (chordSetRow.get()), static_cast<juce::Component*> (analysedRow.get()) })
        if (listened != nullptr)
            listened->removeMouseListener (this);

    // The manager listens to the list's filter view and its search callback refers to the panel.
    visibilityManager.reset();
    // The header's callbacks use chordSetList, so the header goes first.
    header.reset();
    chordSetList.reset();
    scalePanel.reset();
    chordSetRow.reset();
    analysedRow.reset();
}

//==============================================================================
void BrowseComponent::setChordSetSemitones (int semitones, ScaleChoice choice)
{
    // Opened ahead of the loop so that one transaction spans the edits to all the clips.
    const Sequencer::UndoManager::ScopedTransaction transaction (processor.getUndoManager(), "BrowseComponent::setSemitones");

    // Stops re-entry: if a write or the published analysis below leads back here, the nested call
    // does nothing. The scoped setter clears the flag on every way out.
    if (updating)
        return;

    auto& parameters = processor.getParameterManager();
    const auto lock = parameters.getValue (chordSetLock);
    const juce::ScopedValueSetter<bool> guard (updating, true);

    const auto arrangement = processor.getChordSetArrangement();
    const auto master = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;

    // Leaving here publishes no analysis and keeps the previous semitoneOffset.
    if (master == nullptr)
        return;

    std::vector<std::shared_ptr<MusicTheory::Chord>> chords;

    for (const auto uid : master->getClips())
    {
        const auto clip = arrangement->getClip (uid);
        const auto sequence = clip != nullptr ? clip->getNoteSequence() : nullptr;
        const auto transform = sequence != nullptr
                                   ? sequence->getTransformOfType (typeid (Sequencer::Transforms::Modifiers::Semitones), false).lock()
                                   : nullptr;

        // A clip without a semitones transform is neither transposed nor part of the analysis.
        if (transform == nullptr)
            continue;

        // The value is the whole offset, not a step from the last one: choosing 3 and then 5
        // passes 5, not 8.
        transform->properties.setOverDefault ("semitones", semitones, 0, userEdit);

        // Read after the write above, so that the analysis sees the chord at the new offset.
        const auto transformed = sequence->getTransformedChord();

        if (const auto internal = transformed != nullptr ? transformed->getInternalChord (true) : nullptr)
            chords.push_back (std::make_shared<MusicTheory::Chord> (*internal));
    }

    MusicTheory::Analyse analyse;
    analyse.setChords (chords);
    analyse.run();
    // The flag is true only when the lock is off and the caller wants the best fit. A lock of 1,
    // or ScaleChoice::keep as in load(), gives false. With no chords collected, the analysis still
    // runs and is published.
    processor.getBrowseState().setNewAnalysis (analyse.getResults(), lock <= 0.5f && choice == ScaleChoice::bestFit);
    // Kept so that chordSetChanged() can apply the same offset to the next chord set.
    semitoneOffset = semitones;
}

void BrowseComponent::chordSetChanged (State::Browse::ChordSetPtr chordSet)
{
    if (chordSet == nullptr)
        return;

    auto& parameters = processor.getParameterManager();
    // Zero selects the chord set row in handleAsyncUpdate().
    parameters.setValueFloat (Plugin::ParameterIDs::sectionATrack, 0.0f, true);
    parameters.setValue (Plugin::ParameterIDs::recordingPanelOpen, 0, true);
    setChordSetSemitones (semitoneOffset);
}

//==============================================================================
void BrowseComponent::parameterChanged (const juce::String&, float)
{
    // Changes may come from another thread, where components must not be touched, so those are
    // posted. The arguments can be ignored because handleAsyncUpdate() reads the current values
    // itself, which also lets several posted changes merge into one update.
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void BrowseComponent::handleAsyncUpdate()
{
    auto& parameters = processor.getParameterManager();

    if (const auto mode = static_cast<int> (parameters.getValue (keyFretMode)); mode != lastKeyFretMode)
    {
        // Must be set before resized(), which subtracts it from the scale panel's maximum height.
        heightReduction = mode != 0 ? keyFretHeightReduction : 0;
        lastKeyFretMode = mode;
        resized();
    }

    // The cast truncates, so 0.9 still shows the chord set row and 1.0 the analysed one.
    const auto showAnalysed = static_cast<int> (parameters.getValue (Plugin::ParameterIDs::sectionATrack)) != 0;

    if (chordSetRow != nullptr)
        chordSetRow->setVisible (! showAnalysed);

    if (analysedRow != nullptr)
        analysedRow->setVisible (showAnalysed);
}

void BrowseComponent::onSelectedItemsChanged (const std::shared_ptr<Sequencer::Clip>&, bool)
{
    repaint();
}

//==============================================================================
Base::TrackViewComponent* BrowseComponent::getVisibleRow() const
{
    // Falls back to the analysed row without testing its visibility; the result is null if that
    // row does not exist.
    return chordSetRow != nullptr && chordSetRow->isVisible() ? chordSetRow.get() : analysedRow.get();
}

bool BrowseComponent::beginsLasso (const juce::MouseEvent& event) const
{
    // The scale panel runs a lasso of its own over its presses.
    if (scalePanel != nullptr && (event.originalComponent == scalePanel.get() || scalePanel->isParentOf (event.originalComponent)))
        return false;

    // Only the row itself or its track component counts, so a press on a deeper child, such as a
    // clip view, does not start a lasso unless it is an image.
    for (auto* row : { chordSetRow.get(), analysedRow.get() })
        if (row != nullptr && (event.eventComponent == row || event.eventComponent == &row->getTrackComponent()))
            return true;

    return dynamic_cast<juce::ImageComponent*> (event.originalComponent) != nullptr;
}

void BrowseComponent::mouseDown (const juce::MouseEvent& event)
{
    if (! beginsLasso (event))
        return;

    // findLassoItemsInArea() compares this with the later scroll position to find how far the row
    // has moved since the press.
    if (auto* row = getVisibleRow())
        lassoStartViewPosition = static_cast<float> (row->getTrackViewPort().getViewPositionX());

    lasso.begin (event);
}

void BrowseComponent::mouseDrag (const juce::MouseEvent& event)
{
    // The list's height depends on the panel's top edge, so it follows drags on the panel's direct
    // children. This precedes the lasso test because beginsLasso() turns such presses down.
    if (scalePanel != nullptr && event.eventComponent != nullptr && event.eventComponent->getParentComponent() == scalePanel.get())
        layOutChordSetList();

    if (! lasso.drag (event))
        return;

    // Repeats the drag about every 33 ms while the mouse is held still, so scrolling goes on at
    // the edge.
    beginDragAutoRepeat (33);

    if (chordSetRow == nullptr)
        return;

    // One position serves both rows, since resized() gives them the same bounds.
    const auto position = event.getEventRelativeTo (&chordSetRow->getTrackViewPort()).getPosition();

    for (auto* row : { chordSetRow.get(), analysedRow.get() })
        if (row != nullptr)
            row->getTrackViewPort().autoScroll (position.x, position.y, 20, 10);
}

void BrowseComponent::mouseUp (const juce::MouseEvent&)
{
    lasso.end();
}

void BrowseComponent::findLassoItemsInArea (juce::Array<PageLasso::ClipView>& results, const juce::Rectangle<int>& area)
{
    auto corrected = area;

    // The rows may have scrolled since the press: stretch the band back over what lay under its start.
    if (auto* row = getVisibleRow())
    {
        // Pressed at scroll 100 and now at 150, this is -50: a band from 200 to 300 becomes 150 to
        // 300. Scrolled back to 60 instead, it is 40 and the right edge moves to 340.
        const auto scrolled = juce::roundToInt (lassoStartViewPosition) - row->getTrackViewPort().getViewPositionX();

        if (scrolled < 0)
            corrected = corrected.withLeft (corrected.getX() + scrolled);
        else if (scrolled > 0)
            corrected = corrected.withRight (corrected.getRight() + scrolled);
    }

    const auto screenArea = lasso.toScreenArea (corrected);

    for (auto* row : { chordSetRow.get(), analysedRow.get() })
        if (row != nullptr)
            PageLasso::addViewsOverlapping (results, row->getTrackComponent(), screenArea, true);
}

void BrowseComponent::resized()
{
    const auto bounds = getLocalBounds();
    const auto w = bounds.getWidth();

    if (header != nullptr)
        header->setBounds (0, 0, w, headerHeight);

    if (scalePanel != nullptr)
    {
        // Placed before the list, whose height is worked out from this top edge. The jmax keeps
        // the height from going negative on a page shorter than scalePanelTop.
        scalePanel->setBounds (bounds.getX(), scalePanelTop, w, juce::jmax (0, bounds.getBottom() - scalePanelTop));
        auto& constrainer = scalePanel->getBoundsConstrainer();
        // Equal minimum and maximum fix the width, leaving only the height adjustable.
        constrainer.setMinimumWidth (w);
        constrainer.setMaximumWidth (w);
        constrainer.setMinimumHeight (scalePanelMinimumHeight);
        constrainer.setMaximumHeight (scalePanelMaximumHeight - heightReduction);
    }

    if (chordSetList != nullptr)
    {
        // Starts 5 pixels under the header's lower edge, at y 76, and takes the full page height;
        // availableHeight carries the part left above the scale panel.
        chordSetList->setBounds (0, (header != nullptr ? header->getBottom() : 0) - 5, w, bounds.getHeight());
        layOutChordSetList();
    }

    for (auto* row : { chordSetRow.get(), analysedRow.get() })
        if (row != nullptr)
            row->setBounds (rowBounds);
}

void BrowseComponent::layOutChordSetList()
{
    if (chordSetList == nullptr || scalePanel == nullptr || header == nullptr)
        return;

    // With the panel's top at 400 and the header ending at 81, this gives 329. resized() is called
    // by hand because the list's own bounds may not have changed, and setBounds() would then not
    // trigger it.
    chordSetList->availableHeight = scalePanel->getY() - header->getBottom() + 10;
    chordSetList->resized();
}

//==============================================================================
BrowseComponent::AllScalesVisibilityManager::AllScalesVisibilityManager (ChordSetList& list, ScaleComponent& panel)
    : chordSetList (list), scalePanel (panel)
{
    auto& filterView = chordSetList.getAllScalesColumn();
    filterView.addComponentListener (this);
    // The listener reports only later changes, so the starting state is applied here.
    componentVisibilityChanged (filterView);

    chordSetList.getAllScalesComponent().onSearchTextChanged = [&panel] (const juce::String& text)
    {
        auto& allScales = panel.getAllScalesList();
        allScales.filterText = text.toStdString();
        // Each edit restarts the 100 ms wait, so the timer fires only after a pause in typing,
        // when filterText holds the latest text.
        allScales.stopTimer();
        allScales.startTimer (100);
    };
}

BrowseComponent::AllScalesVisibilityManager::~AllScalesVisibilityManager()
{
    chordSetList.getAllScalesColumn().removeComponentListener (this);
    chordSetList.getAllScalesComponent().onSearchTextChanged = nullptr;
}

void BrowseComponent::AllScalesVisibilityManager::componentVisibilityChanged (juce::Component& component)
{
    // The panel's two lists take turns: the full scale list shows along with the filter column,
    // the analysis list when it is hidden.
    scalePanel.getAnalysisList().setVisible (! component.isVisible());
    scalePanel.getAllScalesList().setVisible (component.isVisible());
}
} // namespace Tonvia::UI::Layout
