/*
 * Keeps two scale lists in step with the Browse state and offers a lasso over the scale-chord row.
 * A row the user selects sends its scale's id to the Browse state, and the highlight is set when
 * Browse reports the scale back through selectedScaleChanged. A new analysis rebuilds the analysis
 * list, while refiltering the other list leads to a fresh layout and highlight. Highlights are set
 * silently, which keeps a report from turning into another selection.
 */
#include "UI/Layout/ScaleComponent.h"

#include "MusicTheory/Scale.h"
#include "MusicTheory/ScaleType.h"
#include "MusicTheory/ScalesData.h"
#include "Plugin/PluginProcessor.h"
#include "UI/Style/Stylesheet.h"

#include <algorithm>

namespace Tonvia::UI::Layout
{
namespace
{
// Parallel to columnPositions: paint loops over the texts and reads the x position at the same
// index, so a new heading needs an entry in both.
const char* const columnTexts[] { "SCALE", "NOTE MATCH", "CHORD MATCH", "MODE", "MOOD" };
constexpr int columnPositions[] { 55, 343, 505, 666, 942 };

} // namespace

// Members are built in the header's order: the all-scales manager needs its list to exist, and the
// grip takes the constrainer's address. The manager fills its list before onListUpdated is set
// below, so that first fill is highlighted by the selectedScaleChanged call further down.
BrowseComponent::ScaleComponent::ScaleComponent (Plugin::PluginAudioProcessor& processorToUse, ClipSelection* clipSelection)
    : PageLassoSource (*this, clipSelection),
      processor (processorToUse),
      analysisList (std::make_unique<ScaleList> (processorToUse)),
      allScalesList (std::make_unique<ScaleList> (processorToUse)),
      allScalesManager (std::make_unique<AllScalesListManager> (*allScalesList, processorToUse.getScaleFiltersState(),
                                                                processorToUse.getBrowseState())),
      grip (*this, Components::EdgeResizer::topEdge, true, false, &constrainer),
      header (processorToUse),
      scaleChordRow (processorToUse, processorToUse.getScaleChordSetArrangement() != nullptr ? processorToUse.getScaleChordSetArrangement()->getMasterTrack() : nullptr,
                     clipSelection, 200.0f, true),
      selection (clipSelection)
{
    auto& browse = processor.getBrowseState();
    browse.addListener (this);

    addAndMakeVisible (*analysisList);
    addAndMakeVisible (*allScalesList);

    analysisList->onRowSelected = [this] (int row) { selectScaleOfRow (*analysisList, row); };
    allScalesList->onRowSelected = [this] (int row) { selectScaleOfRow (*allScalesList, row); };
    analysisList->onAnalysisResults = [this] (const std::vector<MusicTheory::AnalyseResult>& results) { showAnalysis (results); };
    // Refiltering can move a scale to another row number, so the current scale is looked up again.
    allScalesList->onListUpdated = [this]
    {
        resized();
        highlightScale (*allScalesList, processor.getBrowseState().getScale());
    };

    addAndMakeVisible (header);
    scaleChordRow.setScrollbarShowing (false);
    addAndMakeVisible (scaleChordRow);
    addAndMakeVisible (grip);
    grip.addMouseListener (this, false);

    // The catalogue is the starting content, which an analysis already at hand replaces. The
    // highlight comes after both, because it depends on the rows then in the list.
    fillWithCatalogue();

    if (const auto analysis = browse.getAnalysis(); analysis != nullptr && ! analysis->empty())
        showAnalysis (*analysis);

    selectedScaleChanged (browse.getScale());

    if (selection != nullptr)
        selectionObservation = std::make_unique<Sequencer::ScopedObserver<ScaleComponent, ClipSelection>> (*this, *selection);

    // Listening to nested children brings in presses on the chord row's inner components, and also
    // those on the lists, so the mouse handlers check where an event came from.
    addMouseListener (this, true);
    lasso.bringToFront();
}

BrowseComponent::ScaleComponent::~ScaleComponent()
{
    processor.getBrowseState().removeListener (this);
    grip.removeMouseListener (this);
    removeMouseListener (this);
}

void BrowseComponent::ScaleComponent::mouseDown (const juce::MouseEvent& event)
{
    if (event.eventComponent == &scaleChordRow.getTrackViewPort() || dynamic_cast<juce::ImageComponent*> (event.originalComponent) != nullptr
        || dynamic_cast<Base::TrackComponent*> (event.originalComponent) != nullptr)
        lasso.begin (event);
}

void BrowseComponent::ScaleComponent::mouseDrag (const juce::MouseEvent& event)
{
    if (lasso.drag (event))
    {
        const auto position = event.getEventRelativeTo (analysisList.get()).getPosition();
        analysisList->autoScroll (position.x, position.y, 20, 10);
    }
}

void BrowseComponent::ScaleComponent::mouseUp (const juce::MouseEvent&)
{
    lasso.end();
}

void BrowseComponent::ScaleComponent::findLassoItemsInArea (juce::Array<PageLasso::ClipView>& results, const juce::Rectangle<int>& area)
{
    PageLasso::addViewsOverlapping (results, scaleChordRow.getTrackComponent(), lasso.toScreenArea (area), false);
}

void BrowseComponent::ScaleComponent::fillWithCatalogue()
{
    // Nothing is cleared first, so a second call would append the catalogue again. Passing no
    // result gives each scale zero counts.
    for (const auto& scale : MusicTheory::ScalesData::get().getScales())
        analysisList->addScale (scale, nullptr, scale->getType()->modeLabel, scale->getType()->styles);

    // addScale leaves the filtered entries alone; this call brings the additions into view.
    analysisList->update();
}

void BrowseComponent::ScaleComponent::scalesAnalysisChanged (State::Browse::AnalysisPtr results)
{
    if (results == nullptr || results->empty())
        return;

    // Runs the same showAnalysis path as the constructor, through the list's callback.
    if (analysisList->onAnalysisResults)
        analysisList->onAnalysisResults (*results);

    resized();
}

void BrowseComponent::ScaleComponent::showAnalysis (const std::vector<MusicTheory::AnalyseResult>& results)
{
    const auto selected = analysisList->getSelectedRowEntry();
    // Copies the shared pointer, so the remembered scale stays alive when clear drops the entries.
    const auto remembered = selected ? selected->scale : nullptr;

    analysisList->setSelectedRow (-1, false);
    analysisList->clear();

    // row counts the entries added, not the results read. For results A, one without a scale, then
    // B, with B remembered, index becomes 1 and not 2.
    int index = -1, row = 0;

    for (const auto& result : results)
    {
        const auto& scale = result.getScale();

        if (scale == nullptr)
            continue;

        analysisList->addScale (scale, &result, scale->getType()->modeLabel, scale->getType()->styles);

        // Scales are matched by id, and the test on index keeps the first match if an id occurs
        // twice.
        if (index < 0 && remembered != nullptr && scale->getScaleId() == remembered->getScaleId())
            index = row;

        ++row;
    }

    analysisList->update();
    analysisList->setSelectedRow (index, false);
}

void BrowseComponent::ScaleComponent::selectedScaleChanged (State::Browse::ScalePtr scale)
{
    selectedScaleName = scale != nullptr ? scale->getName() : juce::String();

    for (auto* list : { analysisList.get(), allScalesList.get() })
        highlightScale (*list, scale);
}

void BrowseComponent::ScaleComponent::highlightScale (ScaleList& list, const State::Browse::ScalePtr& scale)
{
    // Row numbers refer to the filtered entries, so the search runs over those. A match in the
    // third entry selects row 2; a null or filtered-out scale gives -1, which clears the
    // highlight.
    const auto& entries = list.getFilteredEntries();
    const auto found = scale == nullptr ? entries.end()
                                        : std::find_if (entries.begin(), entries.end(), [&scale] (const ScaleListEntry& entry)
                                                        { return entry.scale != nullptr && entry.scale->getScaleId() == scale->getScaleId(); });

    list.setSelectedRow (found != entries.end() ? static_cast<int> (found - entries.begin()) : -1, false);
}

void BrowseComponent::ScaleComponent::selectScaleOfRow (ScaleList& list, int row)
{
    const auto& entries = list.getFilteredEntries();

    // Rejects -1, which stands for no selection, and rows past the end of the filtered entries.
    if (row < 0 || row >= static_cast<int> (entries.size()) || entries[static_cast<size_t> (row)].scale == nullptr)
        return;

    processor.getBrowseState().setSelectedScale (entries[static_cast<size_t> (row)].scale->getScaleId());
}

void BrowseComponent::ScaleComponent::onSelectedItemsChanged (const std::shared_ptr<Sequencer::Clip>&, bool)
{
    repaint();
}

void BrowseComponent::ScaleComponent::mouseDoubleClick (const juce::MouseEvent& event)
{
    // Double-clicks on other children arrive here too, hence the check for the grip. Calling an
    // empty std::function would throw.
    if (event.originalComponent == &grip && onResetLayout)
        onResetLayout();
}

void BrowseComponent::ScaleComponent::paint (juce::Graphics& g)
{
    namespace Colours = Stylesheet::Colours;
    // Once laid out, the header ends at y 81, so the band runs from 76 up to 109, where the lists
    // start, with the dark line on its last row at 108.
    const auto bottom = header.getBottom();
    const auto width = header.getWidth();

    g.setColour (Colours::HeaderFill);
    g.fillRect (0, bottom - 5, width, 33);
    g.setColour (Colours::SeparatorStrokeDark);
    g.fillRect (0, bottom + 27, width, 1);

    g.setColour (Colours::LabelDefault);
    g.setFont (Stylesheet::getInterRegular().withHeight (10.0f));

    // The clamp stops a narrow panel from producing a negative width: at width 900, the column at
    // 942 gets 0.
    for (size_t i = 0; i < std::size (columnTexts); ++i)
        g.drawText (columnTexts[i], juce::Rectangle<int> (columnPositions[i], bottom - 5, juce::jmax (0, width - columnPositions[i]), 33),
                    juce::Justification::centredLeft, true);
}

void BrowseComponent::ScaleComponent::resized()
{
    const auto w = getWidth();
    grip.setBounds (12, 0, juce::jmax (0, w - 24), 10);
    header.setBounds (0, 0, w, headerHeight);
    scaleChordRow.setBounds (442, 10, 647, 60);

    // Both lists get the same bounds. A panel 300 high gives them 184, from y 109 to 293, which
    // leaves 7 pixels free below; under 116 the height is held at 0.
    for (auto* list : { analysisList.get(), allScalesList.get() })
        list->setBounds (0, listTop, w, juce::jmax (0, getHeight() - 116));
}
} // namespace Tonvia::UI::Layout
