#include "State/Browse.h"

#include "MusicTheory/ScalesData.h"

namespace Tonvia::State
{
void Browse::setSelectedScale (const MusicTheory::ScaleId& scaleId)
{
    scale = MusicTheory::ScalesData::get().getScaleFromScaleId (scaleId);
    // The member-function form: GCC's optimiser misreads the lambda form's iterator as dangling.
    listeners.call (&Listener::selectedScaleChanged, scale);
}

void Browse::setNewAnalysis (std::shared_ptr<const MusicTheory::Analyse::Results> results, bool selectFirstScale)
{
    if (results == nullptr || results->empty())
        return;

    analysis = std::move (results);

    if (selectFirstScale && analysis->front().getScale() != nullptr)
        setSelectedScale (analysis->front().getScale()->getScaleId());
}
} // namespace Tonvia::State
