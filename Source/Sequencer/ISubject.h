#pragma once

#include "Sequencer/IObserver.h"

#include <juce_core/juce_core.h>

#include <list>
#include <type_traits>
#include <utility>

namespace Tonvia::Sequencer
{
/** Base of every observable class. Observers are called in registration order; an observer
    may add or remove observers, notify again, or destroy itself or the subject from inside
    its call, and no pass ever walks a freed entry. Message thread only. */
class ISubject
{
public:
    /** Implemented by the scoped observers, so that a dying subject can tell them it is gone. */
    class IInvalidator
    {
    public:
        virtual ~IInvalidator() = default;
        virtual void onInvalidate() = 0;
    };

    ISubject() = default;
    virtual ~ISubject();

    /** Appends the observer, also during a notification (the running pass reaches it).
        An observer added twice is called twice. */
    void addObserver (IObserver* observer);

    /** Removes the first entry equal to the observer; during a notification the entry is
        only blanked, and removed when the outermost pass ends. */
    void removeObserver (IObserver* observer);

    void addInvalidator (IInvalidator* invalidator);
    void removeInvalidator (IInvalidator* invalidator);

protected:
    /** Calls `call` with every live observer seen as the subject's own `Observer` interface.
        Takes any callable by reference, so a notification allocates nothing. */
    template <class Observer, class Call>
    void notify (Call&& call) noexcept;

private:
    // One per running pass, on that pass's stack; chained so that nested passes know whether
    // they are the outermost and a dying subject can stop every pass that walks it.
    struct Pass
    {
        Pass* outer = nullptr;
        bool subjectDestroyed = false;
    };

    bool isNotifying() const noexcept { return innermostPass != nullptr; }
    void endPass (const Pass& pass) noexcept;

    std::list<IObserver*> observers;
    std::list<IInvalidator*> invalidators;
    Pass* innermostPass = nullptr;
    bool needsPurge = false;

    JUCE_DECLARE_NON_COPYABLE (ISubject)
};

template <class Observer, class Call>
void ISubject::notify (Call&& call) noexcept
{
    static_assert (std::is_base_of_v<IObserver, Observer>, "a subject notifies its own Observer interface");

    Pass pass { innermostPass };
    innermostPass = &pass;

    for (auto entry = observers.begin(); entry != observers.end(); ++entry)
    {
        if (*entry == nullptr)
            continue;

        call (static_cast<Observer*> (*entry));

        // The subject died inside the call: its lists are gone, so touch nothing of it.
        if (pass.subjectDestroyed)
            return;
    }

    endPass (pass);
}
} // namespace Tonvia::Sequencer
