#include "Sequencer/ISubject.h"

namespace Tonvia::Sequencer
{
ISubject::~ISubject()
{
    for (auto* pass = innermostPass; pass != nullptr; pass = pass->outer)
        pass->subjectDestroyed = true;

    for (std::size_t index = 0; index < invalidators.size(); ++index)
        invalidators[index]->onInvalidate();
}

void ISubject::addObserver (IObserver* observer)
{
    // A null entry stands for a removed observer.
    if (observer != nullptr)
        observers.add (observer);
}

void ISubject::removeObserver (IObserver* observer)
{
    if (observer == nullptr)
        return;

    const auto index = observers.find (observer);

    if (index == observers.size())
        return;

    if (isNotifying())
    {
        observers[index] = nullptr;
        needsPurge = true;
    }
    else
    {
        observers.erase (index);
    }
}

void ISubject::addInvalidator (IInvalidator* invalidator)
{
    invalidators.add (invalidator);
}

void ISubject::removeInvalidator (IInvalidator* invalidator)
{
    if (const auto index = invalidators.find (invalidator); index != invalidators.size())
        invalidators.erase (index);
}

void ISubject::endPass (const Pass& pass) noexcept
{
    innermostPass = pass.outer;

    // Only the outermost pass may erase: inner passes return into loops that still hold
    // indices of the blanked entries.
    if (isNotifying() || ! needsPurge)
        return;

    observers.eraseAll (nullptr);
    needsPurge = false;
}
} // namespace Tonvia::Sequencer
