#include "State/Create.h"

namespace Tonvia::State
{
void Create::setSelectedModPathwayPage (int page)
{
    if (page < 0)
        return;

    modPathwayPage = page;
    notify<Observer> ([page] (Observer* observer) { observer->selectedModPathwayPageChanged (page); });
}

void Create::setNumModPathwayPages (int count)
{
    if (count < 0)
        return;

    numModPathwayPages = count;
    notify<Observer> ([count] (Observer* observer) { observer->numModPathwayPagesChanged (count); });
}
} // namespace Tonvia::State
