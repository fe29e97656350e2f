#pragma once

#include "Sequencer/ISubject.h"

namespace Tonvia::Sequencer
{
/** Registers `owner` with `subject` for the scoped observer's lifetime. When the subject dies
    first it marks this object, whose later destruction then touches nothing. */
template <class Owner, class Subject>
class ScopedObserver final : private ISubject::IInvalidator
{
public:
    ScopedObserver (Owner& ownerToRegister, Subject& subjectToWatch) noexcept
        : owner (ownerToRegister), subject (subjectToWatch)
    {
        subject.addInvalidator (this);
        subject.addObserver (asObserver());
    }

    ~ScopedObserver() override
    {
        if (! subjectAlive)
            return;

        subject.removeObserver (asObserver());
        subject.removeInvalidator (this);
    }

    bool isSubjectAlive() const noexcept { return subjectAlive; }

private:
    using Observer = typename Subject::Observer;

    IObserver* asObserver() const noexcept { return static_cast<Observer*> (&owner); }

    void onInvalidate() override { subjectAlive = false; }

    Owner& owner;
    Subject& subject;
    bool subjectAlive = true;

    JUCE_DECLARE_NON_COPYABLE (ScopedObserver)
};
} // namespace Tonvia::Sequencer
