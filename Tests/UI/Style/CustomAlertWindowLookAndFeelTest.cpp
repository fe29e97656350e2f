/*
 * Checks the look of the confirmation windows: where the buttons end up, which keys trigger them
 * and how their background is drawn. The window tests create an AlertWindow through the
 * look-and-feel and inspect its child components, while the drawing test calls the paint function
 * on an image. Button positions are read after the first paint, because that is when they are set.
 */
#include "UI/Style/CustomAlertWindowLookAndFeel.h"

#include "Support/ComponentRender.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Style
{
namespace
{
// The bounds come in child order, so the first entry belongs to the first button text given.
// Reordering the children would change the result even if nothing moved.
std::vector<juce::Rectangle<int>> buttonBoundsOf (juce::AlertWindow& window)
{
    std::vector<juce::Rectangle<int>> bounds;

    for (auto* child : window.getChildren())
        if (dynamic_cast<juce::TextButton*> (child) != nullptr)
            bounds.push_back (child->getBounds());

    return bounds;
}

// Building an alert window needs a display (the framework crashes without one).
TEST (CustomAlertWindowLookAndFeel, ButtonsTakeTheirFixedPlacesAtTheFirstPaint)
{
    // Declared before the window so that it is destroyed after it, as a component does not own its
    // look-and-feel.
    CustomAlertWindowLookAndFeel lnf;
    std::unique_ptr<juce::AlertWindow> window (lnf.createAlertWindow (
        "Replace Chords?", "This will replace your progression in Sketch: Sketch 1 ?", "Yes", "No", {},
        juce::MessageBoxIconType::WarningIcon, 2, nullptr));
    window->setLookAndFeel (&lnf);
    window->setSize (400, 200);

    EXPECT_EQ (window->getNumButtons(), 2);
    // The message is held in a label added as a custom component, which is why it is read from
    // there and not from the window's own message.
    EXPECT_EQ (window->getNumCustomComponents(), 1);
    EXPECT_EQ (dynamic_cast<juce::Label*> (window->getCustomComponent (0))->getText(),
               "This will replace your progression in Sketch: Sketch 1 ?");

    Tonvia::Test::renderComponent (*window, "confirmation_alert");

    // In a window of 400 by 200 the first button leaves 12 pixels to the right and below: 308 + 80
    // + 12 = 400 and 164 + 24 + 12 = 200. The second ends at 296, again 12 before the first.
    EXPECT_EQ (buttonBoundsOf (*window),
               (std::vector<juce::Rectangle<int>> { { 308, 164, 80, 24 }, { 216, 164, 80, 24 } }));
    window->setLookAndFeel (nullptr);
}

TEST (CustomAlertWindowLookAndFeel, ButtonsKeepTheirFirstLettersUnlessTheyClash)
{
    CustomAlertWindowLookAndFeel lnf;
    std::unique_ptr<juce::AlertWindow> distinct (lnf.createAlertWindow ("T", "M", "Yes", "No", {},
                                                                        juce::MessageBoxIconType::NoIcon, 2, nullptr));
    std::unique_ptr<juce::AlertWindow> clashing (lnf.createAlertWindow ("T", "M", "Nope", "No", {},
                                                                        juce::MessageBoxIconType::NoIcon, 2, nullptr));

    const auto buttons = [] (juce::AlertWindow& window)
    {
        std::vector<juce::Button*> found;

        for (auto* child : window.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                found.push_back (button);

        return found;
    };
    const auto yesNo = buttons (*distinct);
    const auto nopeNo = buttons (*clashing);

    EXPECT_TRUE (yesNo[0]->isRegisteredForShortcut (juce::KeyPress ('y')));
    EXPECT_TRUE (yesNo[0]->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (yesNo[1]->isRegisteredForShortcut (juce::KeyPress ('n')));
    EXPECT_TRUE (yesNo[1]->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::escapeKey)));
    // "Nope" and "No" both begin with n. The first button keeps the key and the second goes
    // without, so one key press cannot mean two answers.
    EXPECT_TRUE (nopeNo[0]->isRegisteredForShortcut (juce::KeyPress ('n')));
    EXPECT_FALSE (nopeNo[1]->isRegisteredForShortcut (juce::KeyPress ('n')));
}

TEST (CustomAlertWindowLookAndFeel, ButtonStripIsTheBottom16Pixels)
{
    EXPECT_EQ (CustomAlertWindowLookAndFeel::getButtonStrip (80, 24), juce::Rectangle<int> (0, 8, 80, 16));
    // At height 24 the strip starts at 24 - 16 = 8. A button lower than the strip is treated
    // differently: at height 10 the strip is centred over it, (10 - 16) / 2 = -3, and sticks out
    // at both ends.
    EXPECT_EQ (CustomAlertWindowLookAndFeel::getButtonStrip (80, 10), juce::Rectangle<int> (0, -3, 80, 16));
}

TEST (CustomAlertWindowLookAndFeel, HoverBrightensTheButtonPressingChangesNothing)
{
    CustomAlertWindowLookAndFeel lnf;
    juce::TextButton button ("Yes");
    button.setSize (80, 24);
    const auto draw = [&] (bool highlighted, bool down)
    {
        // Reads a pixel in the middle of the width at row 7, one row above the strip of a button
        // this size. The image starts transparent, so alpha shows how strongly the background was
        // painted.
        return Tonvia::Test::renderWith (80, 24, [&] (juce::Graphics& g)
                                 { lnf.drawButtonBackground (g, button, {}, highlighted, down); }).getPixelAt (40, 7);
    };

    EXPECT_GT (draw (false, false).getAlpha(), 0);
    EXPECT_GT (draw (true, false).getAlpha(), draw (false, false).getAlpha());
    EXPECT_EQ (draw (false, true), draw (false, false));
}
} // namespace
} // namespace Tonvia::UI::Style
