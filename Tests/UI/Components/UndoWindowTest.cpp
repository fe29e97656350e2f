/*
 * Follows one undo window through its life: built hidden, shown, closed, and shown again after an
 * edit. Closing only hides it, so the window and its list stay alive and can catch up with the
 * history.
 */
#include "UI/Components/UndoWindow.h"

#include "Support/MessagePump.h"
#include "Support/ProcessorFixture.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Components
{
namespace
{
// A desktop window: needs a display.
TEST (UndoWindow, StartsHiddenAndItsCloseButtonOnlyHidesIt)
{
    Tonvia::Test::ProcessorFixture host;
    UndoWindow window (*host.processor);
    EXPECT_EQ (window.getName(), "Undo actions");
    EXPECT_TRUE (window.isOnDesktop());
    EXPECT_FALSE (window.isVisible());
    EXPECT_EQ (window.getContentComponent(), &window.getUndoStack());
    EXPECT_TRUE (window.isResizable());

    window.setSize (320, 240);
    window.setVisible (true);
    EXPECT_EQ (window.getUndoStack().getBounds(), window.getLocalBounds());

    window.closeButtonPressed();
    EXPECT_FALSE (window.isVisible());
    EXPECT_TRUE (window.isOnDesktop());

    // The list follows the history while hidden; showing again shows it.
    {
        const Sequencer::UndoManager::ScopedTransaction scope (host.processor->getUndoManager(), "TrackComponent::splitClip");
        host.addChord ({ 60, 64, 67 }, 0.0, 3840.0);
    }
    window.setVisible (true);
    auto& list = window.getUndoStack().getListBox();
    // Counted from the history, since the fixture may have added steps of its own. The newest step
    // is in row 0 and carries the count as its number.
    const auto rows = host.processor->getUndoManager().getUndoDescriptions().size();
    EXPECT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return list.getViewport()->getViewedComponent()->getHeight() == rows * list.getRowHeight(); }));
    EXPECT_EQ (dynamic_cast<UndoStack::ListBoxModel&> (*list.getModel()).getRowText (0), juce::String (rows) + ". TrackComponent::splitClip");
}
} // namespace
} // namespace Tonvia::UI::Components
