#pragma once

#include "Sequencer/ScopedObserver.h"
#include "State/Create.h"
#include "UI/Components/IconButton.h"

namespace Tonvia::UI::Components
{
/** The pager of the Create page's modulation pathways: "page / count" between a left and a
    right arrow. Shows 0 / 0 until the model reports its page count. */
class ModPathwaySlider : public juce::Component,
                         public State::Create::Observer,
                         public juce::SettableTooltipClient
{
public:
    /** Observes the Create model for as long as it lives. */
    explicit ModPathwaySlider (State::Create& create);
    ~ModPathwaySlider() override;

    /** The page shown, from 1 (0 without pages), and the number of pages. */
    int getPage() const noexcept { return page; }
    int getNumPages() const noexcept { return numPages; }

    /** "page / count". */
    juce::String getText() const;

    /** The arrows, for tests. */
    IconButton& getLeftArrow() noexcept { return leftArrow; }
    IconButton& getRightArrow() noexcept { return rightArrow; }

    void selectedModPathwayPageChanged (int index) override;
    void numModPathwayPagesChanged (int count) override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

private:
    void showPage (int newPage);

    State::Create& create;
    Sequencer::ScopedObserver<ModPathwaySlider, State::Create> observation { *this, create };
    juce::Image background;
    IconButton leftArrow, rightArrow;
    int page = 0;
    int numPages = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModPathwaySlider)
};
} // namespace Tonvia::UI::Components
