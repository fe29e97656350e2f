#pragma once

#include "Sequencer/ISubject.h"

namespace Tonvia::State
{
/** The Create page's model. So far it holds the page of modulation pathways shown and their
    number; its views observe it. Message thread only; observers are told synchronously. */
class Create : public Sequencer::ISubject
{
public:
    /** Hears of changes; every operation does nothing unless overridden. */
    class Observer : public Sequencer::IObserver
    {
    public:
        virtual ~Observer() = default;

        /** The number of modulation-pathway pages changed. */
        virtual void numModPathwayPagesChanged (int count) { juce::ignoreUnused (count); }

        /** The modulation-pathway page shown changed (counted from 0). */
        virtual void selectedModPathwayPageChanged (int page) { juce::ignoreUnused (page); }
    };

    Create() = default;
    ~Create() override = default;

    /** Shows a page (0 or more; others are ignored). */
    void setSelectedModPathwayPage (int page);

    /** Sets the number of pages (0 or more; others are ignored). */
    void setNumModPathwayPages (int count);

    /** The page shown, counted from 0. */
    int getModPathwayPage() const noexcept { return modPathwayPage; }

private:
    int modPathwayPage = 0;
    int numModPathwayPages = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Create)
};
} // namespace Tonvia::State
