/*
 * Makes named edits on a real processor and compares the undo list with the history. The list
 * takes in changes through the message loop, so the tests wait for its content height before they
 * read rows or pixels.
 */
#include "UI/Components/UndoStack.h"

#include "Support/ComponentRender.h"
#include "Support/MessagePump.h"
#include "Support/ProcessorFixture.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Components
{
namespace
{
// The instance's history after named edits, as its undo list shows it.
class UndoHistory : public ::testing::Test
{
protected:
    void edit (const std::string& name)
    {
        // The scope must outlive the addChord call so that the chord is recorded under this name.
        // The counter puts successive chords at 0, 3840 and 7680, end to end without overlap.
        const Sequencer::UndoManager::ScopedTransaction scope (host.processor->getUndoManager(), name);
        host.addChord ({ 60, 64, 67 }, 3840.0 * static_cast<double> (edits++), 3840.0);
    }

    std::vector<juce::String> rows()
    {
        std::vector<juce::String> texts;
        // The text is read from the model, so rows scrolled out of view are included. The cast to
        // a reference throws if the list box has another model.
        auto* model = stack.getListBox().getModel();
        for (int row = 0; row < model->getNumRows(); ++row)
            texts.push_back (dynamic_cast<UndoStack::ListBoxModel&> (*model).getRowText (row));
        return texts;
    }

    // The list box has taken in the history: its content is one row per step.
    bool listShows (int numRows)
    {
        return Tonvia::Test::pumpMessagesUntil ([&]
                                                { return stack.getListBox().getViewport()->getViewedComponent()->getHeight()
                                                         == numRows * stack.getListBox().getRowHeight(); });
    }

    // Declared before the stack, which is built on its processor and has to be destroyed first.
    Tonvia::Test::ProcessorFixture host;
    UndoStack stack { *host.processor };
    int edits = 0;
};

TEST_F (UndoHistory, ListsTheStepsNewestFirstAndFollowsUndoAndRedo)
{
    // Steps left by the setup would shift the numbers, so the history starts empty and the first
    // edit becomes 1.
    host.processor->getUndoManager().clearUndoHistory();
    stack.setSize (320, 200);
    ASSERT_TRUE (listShows (0));
    EXPECT_TRUE (rows().empty());

    for (const auto* name : { "TrackComponent::addClip", "ArrangeComponent::deleteKeyPressed", "TrackComponent::splitClip" })
        edit (name);

    ASSERT_TRUE (listShows (3));
    EXPECT_EQ (rows(), (std::vector<juce::String> { "3. TrackComponent::splitClip", "2. ArrangeComponent::deleteKeyPressed",
                                                    "1. TrackComponent::addClip" }));
    const auto image = Tonvia::Test::renderComponent (stack, "undo_stack");
    EXPECT_EQ (image.getPixelAt (4, 4), juce::Colour::fromString ("#FF262626"));
    // The last pixel line of a row is a separator: half-transparent white over the row's fill.
    EXPECT_EQ (image.getPixelAt (4, stack.getListBox().getRowHeight() - 1), juce::Colour::fromString ("#FF262626").overlaidWith (juce::Colour::fromString ("#7FFFFFFF")));

    host.processor->getUndoManager().undo();
    ASSERT_TRUE (listShows (2));
    EXPECT_EQ (rows().front(), "2. ArrangeComponent::deleteKeyPressed");

    host.processor->getUndoManager().redo();
    ASSERT_TRUE (listShows (3));
    EXPECT_EQ (rows().front(), "3. TrackComponent::splitClip");
}
} // namespace
} // namespace Tonvia::UI::Components
