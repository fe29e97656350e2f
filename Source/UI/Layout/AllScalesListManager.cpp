/*
 * Fills the scale list from the filtered scales and attaches the matching analysis result to each.
 * The two listener callbacks only store the new data and set a flag; a 30 Hz timer then rebuilds
 * the list, so several changes between two ticks cost one rebuild.
 */
#include "UI/Layout/ScaleComponent.h"

#include "MusicTheory/Scale.h"
#include "MusicTheory/ScaleType.h"

#include <unordered_map>

namespace Tonvia::UI::Layout
{
using Manager = BrowseComponent::ScaleComponent::AllScalesListManager;

Manager::AllScalesListManager (ScaleList& listToFill, State::AllScalesFilters& filtersToUse, State::Browse& browseToUse)
    : list (listToFill), filters (filtersToUse), browse (browseToUse), analysis (browseToUse.getAnalysis()),
      scales (filtersToUse.getFilteredScales())
{
    filters.addListener (this);
    browse.addListener (this);
    update();
    startTimerHz (30);
}

Manager::~AllScalesListManager()
{
    stopTimer();
    filters.removeListener (this);
    browse.removeListener (this);
}

void Manager::update()
{
    list.setSelectedRow (-1, false);
    list.clear();

    // The results by scale object: the filters and the analysis share the catalogue's scales.
    std::unordered_map<const MusicTheory::Scale*, const MusicTheory::AnalyseResult*> results;

    if (analysis != nullptr)
        for (const auto& result : *analysis)
            results.emplace (result.getScale().get(), &result);

    for (const auto& scale : scales)
    {
        if (scale == nullptr)
            continue;

        // A scale without an analysis result is still listed, with a null result.
        const auto found = results.find (scale.get());
        list.addScale (scale, found != results.end() ? found->second : nullptr, scale->getType()->parentScaleName, scale->getType()->styles);
    }

    list.update();

    if (list.onListUpdated)
        list.onListUpdated();
}

void Manager::filteredScalesChanged (const State::AllScalesFilters::ScaleList& newScales)
{
    scales = newScales;
    dirty = true;
}

void Manager::scalesAnalysisChanged (State::Browse::AnalysisPtr results)
{
    analysis = std::move (results);
    dirty = true;
}

void Manager::timerCallback()
{
    // Visibility is tested first, so a hidden list keeps its flag and is rebuilt once it is shown.
    // The flag is cleared before update(), so a change arriving meanwhile triggers another pass.
    if (list.isVisible() && dirty.exchange (false))
        update();
}
} // namespace Tonvia::UI::Layout
