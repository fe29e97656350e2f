/*
 * Checks the label that slides a text too long for its width, mainly by comparing images taken
 * before and after its timer ticks. Starting is delayed: scrollLabelStart leads to a running timer
 * only after messages have been pumped. From then on the tests call the tick themselves, which
 * makes the distance travelled repeatable. Texts that fit, labels left or destroyed during the
 * delay and attributed texts are covered too.
 */
#include "UI/Components/ScrollableLabel.h"

#include "Support/ComponentRender.h"
#include "Support/MessagePump.h"
#include "Support/PaintedText.h"
#include "UI/Style/Stylesheet.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Components
{
namespace
{
using Tonvia::Test::sameImage;

const juce::String longName = "Cmaj7 add9 over G in the second inversion";

// A 100 × 20 label in white without a border.
struct Marquee
{
    explicit Marquee (const juce::String& text) : label (text)
    {
        label.setColour (juce::Label::textColourId, juce::Colours::white);
        label.setBorderSize ({});
        label.setSize (100, 20);
    }

    juce::Image render (const juce::String& name = {}) { return Tonvia::Test::renderComponent (label, name); }

    void tick (int times)
    {
        // Runs the ticks back to back without pumping messages, so the real timer cannot add any
        // in between.
        for (int i = 0; i < times; ++i)
            label.timerCallback();
    }

    // Returns false when the timer has not started within the waiting time, which is the expected
    // outcome for a text that fits.
    bool delayedStartArrives() { return Tonvia::Test::pumpMessagesUntil ([this] { return label.isTimerRunning(); }, 700); }

    ScrollableLabel label;
};

TEST (ScrollableLabel, ALongTextSlidesOnceToItsEndAndJumpsBackWhenLeft)
{
    Marquee marquee (longName);
    const auto atStart = marquee.render ("scrollable_label_start");

    marquee.label.scrollLabelStart();
    ASSERT_TRUE (marquee.delayedStartArrives());
    // Forty ticks bring this text to its end with the timer still on. The forty-first finds
    // nothing left to move and stops the timer, and the unchanged image confirms that it did not
    // slide further.
    marquee.tick (40);
    const auto atEnd = marquee.render ("scrollable_label_end");
    EXPECT_FALSE (sameImage (atStart, atEnd));
    EXPECT_TRUE (marquee.label.isTimerRunning());

    marquee.tick (1);
    EXPECT_FALSE (marquee.label.isTimerRunning()) << "the text stays at its end";
    EXPECT_TRUE (sameImage (marquee.render(), atEnd));

    // Leaving resets the position at once, with no tick needed.
    marquee.label.scrollLabelStop();
    EXPECT_TRUE (sameImage (marquee.render(), atStart));
}

TEST (ScrollableLabel, AFittingTextNeverScrollsUntilItGrows)
{
    Marquee marquee ("Cmaj7");
    const auto before = marquee.render();
    marquee.label.scrollLabelStart();
    EXPECT_FALSE (marquee.delayedStartArrives());
    marquee.label.scrollLabelStop();
    EXPECT_TRUE (sameImage (marquee.render(), before));

    // A new text is measured at once, announced or not.
    marquee.label.setText (longName, juce::dontSendNotification);
    const auto longAtStart = marquee.render();
    // The label was left and not started again, yet one tick already moves the new text. This
    // shows that the width was measured anew when the text was set.
    marquee.tick (1);
    EXPECT_FALSE (sameImage (marquee.render(), longAtStart));
}

TEST (ScrollableLabel, LeavingBeforeTheDelayStopsAtTheFirstTick)
{
    Marquee marquee (longName);
    const auto atStart = marquee.render();
    marquee.label.scrollLabelStart();
    marquee.label.scrollLabelStop();

    // Stopping does not cancel the pending start, so the timer still begins to run. Its first tick
    // has to notice that the label was left and stop without moving the text.
    ASSERT_TRUE (marquee.delayedStartArrives());
    marquee.label.timerCallback();
    EXPECT_FALSE (marquee.label.isTimerRunning());
    EXPECT_TRUE (sameImage (marquee.render(), atStart));
}

TEST (ScrollableLabel, ALabelDestroyedDuringTheDelayIsLeftAlone)
{
    // The temporary is destroyed at the end of this statement, so the label is gone while its
    // delayed start is still pending.
    std::make_unique<Marquee> (longName)->label.scrollLabelStart();
    // The condition cannot become true, so this pumps for the full time and returns false. A start
    // that touched the destroyed label would do so in here.
    EXPECT_FALSE (Tonvia::Test::pumpMessagesUntil ([] { return false; }, 600));
}

TEST (ScrollableLabel, ANameALittleTooLongIsShownWholeAtRest)
{
    struct Case
    {
        const char* text;
        int width;
    };
    // The sidebar's parameter names (61 pixels beside their controls) and a chord tile's name.
    for (const auto& [text, width] : { Case { "Note Length", 61 }, Case { "Octave Range", 61 }, Case { "C# min7(b5)", 64 } })
    {
        ScrollableLabel label (text);
        label.setFont (UI::Stylesheet::getInterMedium().withHeight (12.0f));
        label.setSize (width, 14);
        label.setColour (juce::Label::textColourId, juce::Colours::white);
        EXPECT_TRUE (Tonvia::Test::showsWholeText (label)) << text << " at " << label.getFont().getStringWidthFloat (text);
        // Drops characters unsuited to a file name: "C# min7(b5)" becomes
        // "scrollable_label_Cmin7b5".
        Tonvia::Test::renderComponentOver (label, juce::Colours::black, "scrollable_label_" + juce::String (text).retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"));
    }
}

TEST (ScrollableLabel, AttributedTextSlidesInTheLabelsColour)
{
    Marquee marquee ("ignored");
    juce::AttributedString text;
    // The run asks for red while the label is white, so the image shows which of the two colours
    // wins.
    text.append (longName, juce::Font (14.0f), juce::Colours::red);
    marquee.label.setAttributedString (text);
    marquee.label.setAttributedSupport (true);

    const auto atStart = marquee.render();
    bool red = false, white = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x)
        {
            const auto pixel = atStart.getPixelAt (x, y);
            // Pure red has no green and white has full green, so the green channel separates them.
            // The alpha limit skips the faint pixels at the edges of the glyphs.
            red = red || (pixel.getAlpha() > 200 && pixel.getGreen() < 100);
            white = white || (pixel.getAlpha() > 200 && pixel.getGreen() > 200);
        }
    EXPECT_TRUE (white);
    EXPECT_FALSE (red);

    marquee.tick (40);
    EXPECT_FALSE (sameImage (marquee.render(), atStart));
}
} // namespace
} // namespace Tonvia::UI::Components
