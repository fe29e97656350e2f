#include "Sequencer/ISubject.h"

#include <algorithm>

namespace Tonvia::Sequencer
{
ISubject::~ISubject()
{
    for (auto* pass = innermostPass; pass != nullptr; pass = pass->outer)
        pass->subjectDestroyed = true;

    for (auto* invalidator : invalidators)
        invalidator->onInvalidate();
}

void ISubject::addObserver (IObserver* observer)
{
    // A null entry stands for a removed observer.
    if (observer != nullptr)
        observers.push_back (observer);
}

void ISubject::removeObserver (IObserver* observer)
{
    if (observer == nullptr)
        return;

    const auto entry = std::find (observers.begin(), observers.end(), observer);

    if (entry == observers.end())
        return;

    if (isNotifying())
    {
        *entry = nullptr;
        needsPurge = true;
    }
    else
    {
        observers.erase (entry);
    }
}

void ISubject::addInvalidator (IInvalidator* invalidator)
{
    invalidators.push_back (invalidator);
}

void ISubject::removeInvalidator (IInvalidator* invalidator)
{
    if (const auto entry = std::find (invalidators.begin(), invalidators.end(), invalidator); entry != invalidators.end())
        invalidators.erase (entry);
}

void ISubject::endPass (const Pass& pass) noexcept
{
    innermostPass = pass.outer;

    // Only the outermost pass may erase: inner passes return into loops that still hold
    // iterators to the blanked entries.
    if (isNotifying() || ! needsPurge)
        return;

    observers.remove (nullptr);
    needsPurge = false;
}
} // namespace Tonvia::Sequencer
