#pragma once

#include "Sequencer/IObserver.h"

#include <juce_core/juce_core.h>

#include <type_traits>
#include <utility>
#include <vector>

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

    // Pointers in registration order. The first is held inline: most subjects have a single
    // scoped observer, and a project builds thousands of them when it loads. The others are
    // contiguous, so that removing one of thousands of followers stays a short scan.
    template <class Entry>
    class Registrations
    {
    public:
        std::size_t size() const noexcept { return count; }

        Entry*& operator[] (std::size_t index) noexcept { return index == 0 ? first : rest[index - 1]; }

        void add (Entry* entry)
        {
            if (count == 0)
                first = entry;
            else
                rest.push_back (entry);

            ++count;
        }

        /** The index of the first entry equal to `entry`, or size(). */
        std::size_t find (const Entry* entry) noexcept
        {
            std::size_t index = 0;

            while (index < count && (*this)[index] != entry)
                ++index;

            return index;
        }

        void erase (std::size_t index)
        {
            const auto fromRest = index == 0 ? 0 : index - 1;

            if (index == 0 && ! rest.empty())
                first = rest.front();

            if (index > 0 || ! rest.empty())
                rest.erase (rest.begin() + static_cast<std::ptrdiff_t> (fromRest));

            --count;
        }

        void eraseAll (const Entry* entry)
        {
            count -= std::erase (rest, entry);

            if (count > 0 && first == entry)
                erase (0);
        }

    private:
        Entry* first = nullptr;
        std::vector<Entry*> rest;
        std::size_t count = 0;
    };

    bool isNotifying() const noexcept { return innermostPass != nullptr; }
    void endPass (const Pass& pass) noexcept;

    // A pass walks by index: an observer added during it may move the entries.
    Registrations<IObserver> observers;
    Registrations<IInvalidator> invalidators;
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

    for (std::size_t index = 0; index < observers.size(); ++index)
    {
        auto* const observer = observers[index];

        if (observer == nullptr)
            continue;

        call (static_cast<Observer*> (observer));

        // The subject died inside the call: its lists are gone, so touch nothing of it.
        if (pass.subjectDestroyed)
            return;
    }

    endPass (pass);
}
} // namespace Tonvia::Sequencer
