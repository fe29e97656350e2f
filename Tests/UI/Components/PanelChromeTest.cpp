/*
 * Checks the fixed parts around the pages: the header strip, the two tab menus and the
 * bar-and-beat display. The menu tests meet in one parameter manager: a click writes a choice
 * index there, and the highlighted entry follows what the parameter reports. The transport tests
 * first pass a time signature through the play head and a processed block, then give the label a
 * position, because the same position falls in different bars under different signatures.
 */
#include "UI/Components/HeaderComponent.h"
#include "UI/Components/LeftMenuComponent.h"
#include "UI/Components/TopMenuComponent.h"
#include "UI/Components/TransportLabelComponent.h"
#include "UI/Style/Colours.h"
#include "Utilities/Constants.h"

#include "Support/ComponentRender.h"
#include "Support/MessagePump.h"
#include "Support/MouseEvents.h"
#include "Support/ProcessorFixture.h"
#include "Support/RegisteredParameters.h"

#include <gtest/gtest.h>

#include <thread>

namespace Tonvia::UI::Components
{
namespace
{
namespace Colours = Stylesheet::Colours;
using Tonvia::Test::mouseEventAt;
using Tonvia::Test::RegisteredParameters;

TEST (HeaderComponent, PlacesItsPartsAtFixedPixelsAndCachesItsBackground)
{
    Tonvia::Test::ProcessorFixture host;
    HeaderComponent header (*host.processor, Bind::ChordSet);
    header.setSize (1292, 81);
    header.setTitleLabel ("CHORD SET");

    // Listed in child order, which the checks below rely on: index 3 is the play toggle and index
    // 5 the link toggle. The first rectangle spans the whole strip, so the background lies behind
    // the other five.
    const std::vector<juce::Rectangle<int>> expected { { 0, 0, 1292, 81 }, { 12, 24, 28, 28 }, { 54, 29, 114, 19 },
                                                       { 384, 19, 38, 38 }, { 1157, 32, 39, 13 }, { 1236, 16, 44, 44 } };
    // An ASSERT, because getChildComponent() returns null past the last child and the loop would
    // dereference it.
    ASSERT_EQ (header.getNumChildComponents(), 6);
    for (auto i = 0; i < 6; ++i)
        EXPECT_EQ (header.getChildComponent (i)->getBounds(), expected[static_cast<size_t> (i)]) << i;

    EXPECT_EQ (header.getChildComponent (3), &header.getPlayToggle());
    EXPECT_EQ (header.getChildComponent (5), &header.getLinkToggle());
    EXPECT_NE (header.getChildComponent (0)->getCachedComponentImage(), nullptr);
    // getComponentAt() returns the topmost component that accepts the point, so getting something
    // other than the label at its own centre shows that clicks pass through it.
    for (auto* label : { header.getChildComponent (2), header.getChildComponent (4) })
        EXPECT_NE (header.getComponentAt (label->getBounds().getCentre()), label) << "labels take no clicks";

    const auto image = Tonvia::Test::renderComponent (header, "panel_header");
    // At x 700 the strip is empty between the play toggle, which ends at 422, and the label at
    // 1157, so none of the smaller parts can have made this pixel opaque.
    EXPECT_EQ (image.getPixelAt (700, 40).getAlpha(), 255) << "the background covers the strip";
}

// The two page parameters, registered as the processor does.
class CreateMenus : public ::testing::Test
{
protected:
    // The choice index as a float: 2.0 is the third name, "Modal Interchange".
    float modulationTab() { return pages.manager.getValue ("create_mod_mode"); }

    RegisteredParameters pages { { RegisteredParameters::makeChoice ("create_mode", "Create Mode", Plugin::Constants::CREATE_TAB_NAMES),
                                   RegisteredParameters::makeChoice ("create_mod_mode", "Create Modulation Mode",
                                                                     { "Progression", "Secondary Scales", "Modal Interchange", "Mediants",
                                                                       "Neo-Riemannian" }) } };
};

TEST_F (CreateMenus, TheTopMenuWritesItsTabAndHighlightsItOnceTheParameterReportsBack)
{
    TopMenuComponent menu (pages.manager, "create_mod_mode");
    menu.setSize (503, 51);
    // Entries keep a fixed 100 x 44 pixels although the menu is 503 x 51, which leaves 3 pixels at
    // the right and 7 at the bottom outside every entry.
    for (auto i = 0; i < 5; ++i)
        EXPECT_EQ (menu.getEntryBounds()[static_cast<size_t> (i)], juce::Rectangle<int> (100 * i, 0, 100, 44));

    menu.mouseUp (mouseEventAt (menu, { 250, 20 }));
    EXPECT_EQ (modulationTab(), 2.0f);
    EXPECT_EQ (menu.getSelectedIndex(), 2);
    // The highlight divides the full width by five instead of using the 100-pixel entries: 2 * 503
    // / 5 = 201.2, while the clickable entry starts at 200.
    EXPECT_FLOAT_EQ (menu.getHighlightBounds().getX(), 2 * 503 / 5.0f);
    const auto image = Tonvia::Test::renderComponent (menu, "top_menu");
    EXPECT_EQ (image.getPixelAt (250, 5), Colours::TopMenuHighlight);
    EXPECT_NE (image.getPixelAt (150, 5), Colours::TopMenuHighlight);

    // Right and bottom edges belong to no tab; the last 3 pixels to none at all.
    for (const auto position : { juce::Point<float> (501, 20), juce::Point<float> (120, 44) })
    {
        // The value is still 2 from the click above. The point at x 120 lies in the column of
        // entry 1, so accepting y 44 would show up as a change to 1.
        menu.mouseUp (mouseEventAt (menu, position));
        EXPECT_EQ (modulationTab(), 2.0f) << position.toString();
    }
    // x 100 is both the right edge of entry 0 and the left edge of entry 1. It belongs to entry 1,
    // so neighbours never both claim a click.
    menu.mouseUp (mouseEventAt (menu, { 100, 20 }));
    EXPECT_EQ (modulationTab(), 1.0f);
}

TEST_F (CreateMenus, TheLeftMenuFollowsAChangeMadeOnAnotherThread)
{
    LeftMenuComponent menu (pages.manager, "create_mode");
    menu.setSize (103, 608);
    // Entries are 102 pixels high, so the fifth starts at 4 * 102 = 408.
    EXPECT_EQ (menu.getEntryBounds()[4], juce::Rectangle<int> (0, 408, 96, 102));
    EXPECT_TRUE (menu.showsOnIcon (0));

    // join() guarantees only that the value is written. The menu's icons change on the message
    // thread, so the test has to pump messages before it looks.
    std::thread host ([this] { pages.manager.setValue ("create_mode", 3, true); });
    host.join();
    EXPECT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return menu.showsOnIcon (3); }));
    EXPECT_FALSE (menu.showsOnIcon (0));
    Tonvia::Test::renderComponent (menu, "left_menu");

    // y 450 lies within 408 to 510, which is entry 4. This click already runs on the message
    // thread, so the result is checked without pumping.
    menu.mouseUp (mouseEventAt (menu, { 40, 450 }));
    EXPECT_EQ (pages.manager.getValue ("create_mode"), 4.0f);
    EXPECT_TRUE (menu.showsOnIcon (4));
    EXPECT_FALSE (menu.showsOnIcon (3));
}

TEST_F (CreateMenus, AMenuWithoutAnIdentifierIgnoresClicks)
{
    // Starting from 1 makes both checks below meaningful: a bound menu would show index 1 instead
    // of 0, and a click at x 450 that got through would write 4.
    pages.manager.setValue ("create_mod_mode", 1, false);
    TopMenuComponent menu (pages.manager, {});
    menu.setSize (503, 51);
    EXPECT_EQ (menu.getSelectedIndex(), 0);
    menu.mouseUp (mouseEventAt (menu, { 450, 20 }));
    EXPECT_EQ (modulationTab(), 1.0f);
}

class TransportLabel : public ::testing::Test
{
protected:
    // The host reports the time signature as it comes.
    void hostTimeSignature (int numerator, int denominator)
    {
        // The signature sits only on the play head until a block runs, so runBlock() has to come
        // before the label is read.
        host.playHead.position.setTimeSignature (juce::AudioPlayHead::TimeSignature { numerator, denominator });
        host.runBlock();
    }

    // The dimmed zeros and the bar and beat.
    std::pair<juce::String, juce::String> shown (float position)
    {
        // Splits the text at the end of its first attribute when that one has the dimmed colour.
        // "001.1" with two dimmed characters gives "00" and "1.1"; "100.1" without any gives an
        // empty string and "100.1".
        label.setCurrentPpq (position);
        const auto& display = label.getDisplay();
        const auto text = display.getText();
        // A bar's own zeros ("100") are not dimmed: the first attribute says what is.
        const auto dimmed = display.getNumAttributes() > 0 && display.getAttribute (0).colour == Colours::LabelDefaultDisabled
                                ? display.getAttribute (0).range.getLength()
                                : 0;
        return { text.substring (0, dimmed), text.substring (dimmed) };
    }

    // Declared before the label, which takes a reference to the processor: members are built in
    // this order and destroyed in reverse.
    Tonvia::Test::ProcessorFixture host;
    TransportLabelComponent label { *host.processor };
};

TEST_F (TransportLabel, BarsAndBeatsWithDimmedZeros)
{
    struct Case
    {
        int numerator, denominator;
        float position;
        const char* zeros;
        const char* barAndBeat;
    };

    // Positions are in quarter notes, and bars and beats count from 1. A 6/8 bar lasts 6 * 4 / 8 =
    // 3 quarters, so 3.0 opens bar 2; 396 / 4 = 99 full bars gives bar 100, which needs no zeros.
    // Before the start the beat shows as 0, and the minus sign takes up one of the three padded
    // places. NaN and infinity read as position 0. The signature 0/0 behaves like 4/4, and 3/-2
    // like 3/4.
    for (const auto& [n, d, position, zeros, barAndBeat] :
         { Case { 4, 4, 0.0f, "00", "1.1" }, Case { 4, 4, 4.0f, "00", "2.1" }, Case { 4, 4, 1.5f, "00", "1.2" },
           Case { 6, 8, 3.0f, "00", "2.1" }, Case { 4, 4, 396.0f, "", "100.1" }, Case { 4, 4, 3996.0f, "", "1000.1" },
           Case { 4, 4, -0.25f, "00", "0.0" }, Case { 4, 4, -4.5f, "0", "-1.0" },
           Case { 4, 4, std::numeric_limits<float>::quiet_NaN(), "00", "1.1" }, Case { 4, 4, std::numeric_limits<float>::infinity(), "00", "1.1" },
           Case { 0, 0, 4.0f, "00", "2.1" }, Case { 3, -2, 3.0f, "00", "2.1" } })
    {
        hostTimeSignature (n, d);
        EXPECT_EQ (shown (position), std::make_pair (juce::String (zeros), juce::String (barAndBeat))) << n << "/" << d << " at " << position;
    }
}

TEST_F (TransportLabel, RendersTheDisplay)
{
    label.setSize (80, 24);
    // Two bars of four quarters and one more beat, 2 * 4 + 1 = 9, give bar 3, beat 2.
    label.setCurrentPpq (9.0f);
    EXPECT_EQ (label.getDisplay().getText(), "003.2");
    EXPECT_TRUE (Tonvia::Test::anyPainted (Tonvia::Test::renderComponent (label, "transport_label"), { 0, 0, 40, 24 }));
}
} // namespace
} // namespace Tonvia::UI::Components
