/*
 * Checks a family of buttons and toggles by the pixels they render, by the clicks and keys they
 * accept, and by what they write to a parameter or to the favourites. Bound toggles are tried in
 * both directions: a click must reach the stored value, and a change of the stored value must
 * reach the toggle. Parameter changes made on the test's own thread are read back at once, while
 * those from other threads, and changes in the favourites, are awaited by pumping messages. The
 * last test lays the family out in one picture.
 */
#include "UI/Components/CircleToggle.h"
#include "UI/Components/ClearButton.h"
#include "UI/Components/ClearFiltersButton.h"
#include "UI/Components/CloseButton.h"
#include "UI/Components/HelpButton.h"
#include "UI/Components/IconToggle.h"
#include "UI/Components/LinkToggle.h"
#include "UI/Components/LinkedFavouritesToggle.h"
#include "UI/Components/RadioToggle.h"
#include "UI/Components/TextPillButton.h"
#include "UI/Components/TwoOptionsToggle.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Tooltips.h"

#include "Support/AllocationCounter.h"
#include "Support/ComponentRender.h"
#include "Support/MessagePump.h"
#include "Support/MouseEvents.h"
#include "Support/ProcessorFixture.h"
#include "Support/WidgetParameters.h"

#include <gtest/gtest.h>

#include <thread>

namespace Tonvia::UI::Components
{
namespace
{
namespace Colours = Stylesheet::Colours;
using Tonvia::Test::clickButton;
using Tonvia::Test::mouseEventAt;
using Tonvia::Test::pumpMessagesUntil;
using Tonvia::Test::renderComponent;

juce::Image solid (int size, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    image.clear (image.getBounds(), colour);
    return image;
}

// A 20 × 20 icon, red in its outer 5 pixels and green inside: a shrunk icon would show red.
juce::Image framedIcon()
{
    auto image = solid (20, juce::Colours::red);
    image.clear ({ 5, 5, 10, 10 }, juce::Colours::green);
    return image;
}

TEST (IconToggle, OnImageWhileOnAndClippedNotShrunk)
{
    // The off image comes first, then the on image, then the icon size. In a 28 pixel toggle the
    // icon starts at (28 - 20) / 2 = 4, which is why column 4 is red and column 3 empty further
    // down.
    IconToggle toggle ({ solid (20, juce::Colours::blue), framedIcon(), 20, 20 });
    toggle.setSize (28, 28);
    EXPECT_EQ (renderComponent (toggle).getPixelAt (14, 14), juce::Colours::blue);

    toggle.setState (juce::Button::buttonDown);
    EXPECT_EQ (renderComponent (toggle).getPixelAt (14, 14), juce::Colours::blue) << "pressing is not turning on";

    toggle.setState (juce::Button::buttonNormal);
    toggle.setToggleState (true, juce::dontSendNotification);
    const auto on = renderComponent (toggle);
    EXPECT_EQ (on.getPixelAt (14, 14), juce::Colours::green);
    EXPECT_EQ (on.getPixelAt (4, 14), juce::Colours::red);
    EXPECT_EQ (on.getPixelAt (3, 14).getAlpha(), 0);

    // Now the icon starts at (10 - 20) / 2 = -5, so its pixels 5 to 14 are what shows. Those are
    // all green, whereas scaling would bring the red frame into the corners.
    toggle.setSize (10, 10);
    const auto clipped = renderComponent (toggle);
    EXPECT_EQ (clipped.getPixelAt (0, 0), juce::Colours::green);
    EXPECT_EQ (clipped.getPixelAt (9, 9), juce::Colours::green);
}

TEST (ButtonsAndToggles, ReturnClicksTheButtonsButNeverTheToggles)
{
    Tonvia::Test::ProcessorFixture host;
    auto& favourites = host.processor->getFavoritesPresets();
    Tonvia::Test::WidgetParameters parameters;

    CloseButton close;
    ClearButton clear;
    ClearFiltersButton clearFilters;
    HelpButton help ("Help");
    TextPillButton pill ("Pill");
    IconToggle icon ({ solid (4, juce::Colours::blue), solid (4, juce::Colours::green), 4, 4 });
    RadioToggle radio;
    LinkToggle link (*host.processor, Bind::ChordSet);
    // The empty identifier leaves this toggle without a parameter, so it can share the key checks
    // with the others.
    CircleToggle circle (parameters.manager, {});
    FavouritesToggle star;
    LinkedFavouritesToggle linkedStar ("Grand", favourites);

    const juce::KeyPress returnKey (juce::KeyPress::returnKey);

    for (juce::Component* button : std::initializer_list<juce::Button*> { &close, &clear, &clearFilters, &help, &pill })
        EXPECT_TRUE (button->keyPressed (returnKey)) << button->getName();

    for (juce::Button* toggle : std::initializer_list<juce::Button*> { &icon, &radio, &link, &circle, &star, &linkedStar })
    {
        // The key press goes in through the Component interface, as keyboard input would, while
        // the Button pointer is kept for reading the toggle state.
        auto& component = static_cast<juce::Component&> (*toggle);
        EXPECT_FALSE (component.keyPressed (returnKey));
        EXPECT_FALSE (component.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
        // A click triggered by a key is posted, not run at once. Without emptying the queue first,
        // the state check would pass even if a click were on its way.
        Tonvia::Test::drainPostedMessages();
        EXPECT_FALSE (toggle->getToggleState());
    }

    EXPECT_EQ (close.getName(), "Close");
    EXPECT_EQ (clear.getName(), "Clear");
    EXPECT_EQ (clearFilters.getName(), "Clear Filters");
    EXPECT_EQ (help.getName(), "Help");
    // Lets anything still queued run while the buttons exist.
    Tonvia::Test::drainPostedMessages();
}

TEST (CircleToggle, TheMarginGrowsTheHitAreaAndKeepsTheCircle)
{
    Tonvia::Test::ProcessorFixture host;
    auto& manager = host.processor->getParameterManager();
    juce::Component parent;
    parent.setSize (40, 40);
    CircleToggle toggle (manager, "chord_set_lock");
    parent.addAndMakeVisible (toggle);
    // The margin is added on each side: 10 - 4 = 6 for the position and 20 + 2 * 4 = 28 for the
    // size. The circle itself must stay at (10, 10, 20, 20).
    toggle.setBoundsWithMargin ({ 10, 10, 20, 20 }, 4);
    EXPECT_EQ (toggle.getBounds(), juce::Rectangle<int> (6, 6, 28, 28));
    EXPECT_EQ (toggle.getProperties()[ParameterManager::COMPONENT_PARAM_ID].toString(), "chord_set_lock");

    // Off: an outline touching (10, 10, 20, 20); on: filled; on but disabled: the outline again.
    const auto off = renderComponent (parent, "circle_toggle_off");
    // The parent is rendered, so these are parent coordinates. The centre is empty, columns 10 and
    // 29 touch the outline, and columns 8 and 31 lie in the margin, which takes clicks but paints
    // nothing.
    EXPECT_EQ (off.getPixelAt (20, 20).getAlpha(), 0);
    EXPECT_GT (off.getPixelAt (10, 20).getAlpha(), 0);
    EXPECT_GT (off.getPixelAt (29, 20).getAlpha(), 0);
    EXPECT_EQ (off.getPixelAt (8, 20).getAlpha(), 0);
    EXPECT_EQ (off.getPixelAt (31, 20).getAlpha(), 0);

    manager.setValue ("chord_set_lock", 1.0f, false);
    EXPECT_TRUE (toggle.getToggleState()) << "the attachment follows the parameter";
    const auto on = renderComponent (parent, "circle_toggle_on");
    // The parent paints no background, so the alpha at the centre is that of the fill colour
    // alone.
    EXPECT_EQ (on.getPixelAt (20, 20).getAlpha(), Colours::CircleToggleOnFill.getAlpha());

    toggle.setEnabled (false);
    EXPECT_EQ (renderComponent (parent).getPixelAt (20, 20).getAlpha(), 0);

    // A negative margin shrinks the area: the position becomes 2 + 4 = 6, and the size 3 - 8 would
    // be negative, so it stops at 0.
    toggle.setBoundsWithMargin ({ 2, 2, 3, 3 }, -4);
    EXPECT_EQ (toggle.getBounds(), juce::Rectangle<int> (6, 6, 0, 0));
}

TEST (CircleToggle, AnEmptyIdentifierMakesAPlainToggle)
{
    Tonvia::Test::WidgetParameters parameters;
    CircleToggle toggle (parameters.manager, {});
    EXPECT_FALSE (toggle.getProperties().contains (ParameterManager::COMPONENT_PARAM_ID));
    // With no parameter behind it, the toggle has to keep the state itself, even when the change
    // is announced to listeners.
    toggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (toggle.getToggleState());
}

class LinkToggles : public ::testing::Test
{
protected:
    float zone() { return manager().getValue (bindZone); }
    ParameterManager& manager() { return host.processor->getParameterManager(); }

    Tonvia::Test::ProcessorFixture host;
    // Must be declared after host, because its initialiser asks the processor for the parameter
    // id.
    const juce::String bindZone = host.processor->getPlaybackParamSet().getParam (Playback::ParamSet::BindZone).paramID;
};

TEST_F (LinkToggles, ActAsARadioGroupOverTheBindZone)
{
    // Set before the toggles are built, to show that they read the parameter on construction. Zone
    // 2 matches Bind::ChordSet and 3 matches Bind::ScaleSet.
    manager().setValue (bindZone, 2.0f, false);
    LinkToggle none (*host.processor, Bind::None), chordSet (*host.processor, Bind::ChordSet),
        scaleSet (*host.processor, Bind::ScaleSet);
    EXPECT_TRUE (chordSet.getToggleState()) << "starts from the parameter";
    EXPECT_FALSE (scaleSet.getToggleState());

    // The toggles do not know each other. A click writes the zone, and the other toggle goes out
    // because it follows the same parameter.
    ASSERT_TRUE (clickButton (scaleSet));
    EXPECT_EQ (zone(), 3.0f);
    EXPECT_TRUE (scaleSet.getToggleState());
    EXPECT_FALSE (chordSet.getToggleState());

    // Pressing the lit toggle again writes zone 0, so unlike a usual radio group this one can end
    // with nothing selected.
    ASSERT_TRUE (clickButton (scaleSet));
    EXPECT_EQ (zone(), 0.0f);
    EXPECT_FALSE (scaleSet.getToggleState());
    EXPECT_FALSE (chordSet.getToggleState());

    // Zone 0 writes 0 and never lights from the parameter.
    manager().setValue (bindZone, 2.0f, false);
    ASSERT_TRUE (clickButton (none));
    EXPECT_EQ (zone(), 0.0f);
    manager().setValue (bindZone, 0.0f, false);
    EXPECT_TRUE (none.getToggleState()) << "only its own click turned it on";
}

TEST_F (LinkToggles, AZoneSetOnAHostThreadReachesThemWhileTheAudioThreadAllocatesNothing)
{
    LinkToggle chordSet (*host.processor, Bind::ChordSet), scaleSet (*host.processor, Bind::ScaleSet);
    ASSERT_TRUE (clickButton (chordSet));

    // Joining straight away makes sure the write is complete before the audio thread starts.
    std::thread hostThread ([this] { manager().setValue (bindZone, 3.0f, true); });
    hostThread.join();

    // Declared outside the thread so that the result outlives it. The join below makes it readable
    // here without a race.
    Tonvia::Test::AllocationCounts counts;
    std::thread audioThread ([this, &counts]
                             {
                                 // Built inside the thread, just around update(), so the cost of
                                 // starting the thread stays out of the count.
                                 const Tonvia::Test::ScopedAllocationCounter counter;
                                 manager().update();
                                 counts = counter.getCounts();
                             });
    audioThread.join();
    EXPECT_EQ (counts.total(), 0u);

    // The toggles change once messages are pumped. Both conditions are needed: the new zone lights
    // one toggle and must also put the other out.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return scaleSet.getToggleState() && ! chordSet.getToggleState(); }));
}

TEST (LinkedFavouritesToggle, FollowsItsOwnKeyAndRebindsSilently)
{
    Tonvia::Test::ProcessorFixture host;
    auto& favourites = host.processor->getFavoritesPresets();
    favourites.setFavorite ("Upright", {}, true);
    // Clears the notice of this change before the star exists, so that what follows comes from the
    // star's own key.
    Tonvia::Test::drainPostedMessages();

    LinkedFavouritesToggle star ("Grand", favourites);
    EXPECT_EQ (star.getName(), "Grand");
    EXPECT_FALSE (star.getToggleState());

    // Calls the listener method directly with a key other than the star's name, which it must
    // ignore.
    star.favoriteChanged ("Upright", true);
    EXPECT_FALSE (star.getToggleState()) << "another key";

    auto clicks = 0;
    // The original handler does the writing, so the counting wrapper has to call it. Dropping that
    // call would leave the favourite set after the click.
    const auto write = star.onClick;
    star.onClick = [&] { ++clicks; write(); };
    // The name serves as the key. Renaming rebinds the star and takes over the state stored for
    // the new key, without counting as a click, which would have written that state back.
    star.setName ("Upright");
    EXPECT_TRUE (star.getToggleState());
    EXPECT_EQ (clicks, 0);

    ASSERT_TRUE (clickButton (star));
    EXPECT_EQ (clicks, 1);
    // The star was lit, so the click turned it off and removed the favourite.
    EXPECT_FALSE (favourites.isFavorite ("Upright"));
    EXPECT_FALSE (star.getToggleState());

    // Another view of the same key lights it.
    favourites.setFavorite ("Upright", {}, true);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return star.getToggleState(); }));
}

TEST (FavouritesToggle, TheStarLightensWhileHoveredAndWhenOn)
{
    FavouritesToggle star;
    star.setSize (28, 28);

    // Puts the star in one of its four states, saves a picture named after it, and returns the
    // highest alpha found.
    const auto brightest = [&star] (bool on, bool over)
    {
        star.setToggleState (on, juce::dontSendNotification);
        star.setState (over ? juce::Button::buttonOver : juce::Button::buttonNormal);
        const auto image = renderComponent (star, juce::String ("favourites_toggle_") + (on ? "on" : "off") + (over ? "_over" : ""));
        // A drawing 10 high centred in 28 starts at row 9, so the top 8 rows must be empty.
        EXPECT_FALSE (Tonvia::Test::anyPainted (image, { 0, 0, 28, 8 })) << "drawn 12 × 10 in the middle";
        juce::uint8 alpha = 0;
        for (auto y = 0; y < 28; ++y)
            for (auto x = 0; x < 28; ++x)
                alpha = juce::jmax (alpha, image.getPixelAt (x, y).getAlpha());
        return alpha;
    };

    // Some pixel is fully covered by the star, so the peak alpha equals that of the colour it is
    // drawn in.
    EXPECT_EQ (brightest (true, false), Colours::LabelActive.getAlpha());
    EXPECT_EQ (brightest (true, true), Colours::LabelActiveHover.getAlpha());
    EXPECT_LT (brightest (false, false), brightest (false, true));
    EXPECT_LE (brightest (false, true), Colours::LabelActive.getAlpha());
}

class TwoOptions : public ::testing::Test
{
protected:
    float mode() { return host.processor->getParameterManager().getValue ("note_edit_mode"); }

    Tonvia::Test::ProcessorFixture host;
};

TEST_F (TwoOptions, PressesWriteTheSelectionAndTooltipsNameTheOption)
{
    // Set before construction, so the selection of 1 below shows that the toggle starts from the
    // parameter.
    host.processor->getParameterManager().setValue ("note_edit_mode", 1.0f, false);
    TwoOptionsToggle toggle (*host.processor, "note_edit_mode");
    toggle.setSize (152, 26);
    EXPECT_EQ (toggle.getSelectedOption(), 1);
    // A border of 1 pixel leaves 150 of the 152 across, split unevenly into 67.5 and 82.5. The
    // second option therefore starts at 68.5 and ends at 151.
    EXPECT_EQ (toggle.getOptionBounds()[0], juce::Rectangle<float> (1, 1, 67.5f, 24));
    EXPECT_EQ (toggle.getOptionBounds()[1], juce::Rectangle<float> (68.5f, 1, 82.5f, 24));
    renderComponent (toggle, "two_options_toggle_velocity");

    // x = 151.5 is past the end of the second option at 151, so the press lands on the border.
    toggle.mouseDown (mouseEventAt (toggle, { 151.5f, 13 }));
    EXPECT_EQ (mode(), 1.0f) << "outside both options the selection stays and is written again";
    toggle.mouseDown (mouseEventAt (toggle, { 20, 13 }));
    EXPECT_EQ (mode(), 0.0f);
    EXPECT_EQ (toggle.getSelectedOption(), 0);
    const auto notes = renderComponent (toggle, "two_options_toggle_notes");
    EXPECT_EQ (notes.getPixelAt (10, 13), Colours::SecHighlight);
    EXPECT_NE (notes.getPixelAt (140, 13), Colours::SecHighlight);

    // The tooltip names the option under the mouse, not the selected one, which is 0 at this
    // point. Over the border, as in the next move, the last tooltip stays.
    toggle.mouseMove (mouseEventAt (toggle, { 100, 13 }));
    EXPECT_EQ (toggle.getTooltip(), Tooltips::CO5ShowVelocity);
    toggle.mouseMove (mouseEventAt (toggle, { 0.5f, 0.5f }));
    EXPECT_EQ (toggle.getTooltip(), Tooltips::CO5ShowVelocity);
    toggle.mouseMove (mouseEventAt (toggle, { 20, 13 }));
    EXPECT_EQ (toggle.getTooltip(), Tooltips::CO5ShowNotes);
}

TEST_F (TwoOptions, AChangeOnAnotherThreadArrivesOnTheMessageThread)
{
    TwoOptionsToggle toggle (*host.processor, "note_edit_mode");
    // The write happens away from the message thread and is finished after the join. The selection
    // is then awaited by pumping, not read at once.
    std::thread writer ([this] { host.processor->getParameterManager().setValue ("note_edit_mode", 1.0f, false); });
    writer.join();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return toggle.getSelectedOption() == 1; }));
}

// The family at its design sizes, off then on, for people to look at.
TEST (ButtonsAndToggles, RenderAtDesignSize)
{
    Tonvia::Test::ProcessorFixture host;
    Tonvia::Test::WidgetParameters parameters;
    juce::Component panel;
    panel.setSize (520, 100);

    CloseButton close;
    ClearButton clear;
    ClearFiltersButton clearFilters;
    HelpButton help ("Get Help");
    TextPillButton pill ("Export");
    // In each array, element 0 is shown off and element 1 on.
    std::array<RadioToggle, 2> radios;
    std::array<std::unique_ptr<LinkToggle>, 2> links { std::make_unique<LinkToggle> (*host.processor, Bind::ChordSet),
                                                       std::make_unique<LinkToggle> (*host.processor, Bind::ScaleSet) };
    std::array<std::unique_ptr<CircleToggle>, 2> circles { std::make_unique<CircleToggle> (parameters.manager, ""),
                                                           std::make_unique<CircleToggle> (parameters.manager, "") };
    std::array<FavouritesToggle, 2> stars;

    const auto place = [&panel] (juce::Component& child, juce::Rectangle<int> bounds)
    {
        panel.addAndMakeVisible (child);
        child.setBounds (bounds);
    };
    place (close, { 10, 10, 28, 28 });
    place (clear, { 44, 10, 28, 28 });
    place (clearFilters, { 80, 6, 140, 36 });
    place (help, { 230, 10, 100, 28 });
    place (pill, { 340, 12, 80, 24 });

    for (auto i = 0; i < 2; ++i)
    {
        const auto on = i == 1;
        // The two states stand 200 pixels apart, so a point in the off column has its twin at x +
        // 200.
        const auto x = 10 + 200 * i;
        place (radios[static_cast<size_t> (i)], { x, 56, 24, 24 });
        place (*links[static_cast<size_t> (i)], { x + 30, 46, 44, 44 });
        place (stars[static_cast<size_t> (i)], { x + 124, 54, 28, 28 });
        panel.addAndMakeVisible (*circles[static_cast<size_t> (i)]);
        // Circles do not go through place, since their bounds come from the margin: for i = 0,
        // (100, 58, 20, 20) grows to (96, 54, 28, 28).
        circles[static_cast<size_t> (i)]->setBoundsWithMargin ({ x + 90, 58, 20, 20 }, 4);

        // The states are set without notification, so the picture needs no clicks and the link
        // toggles do not switch each other off.
        for (juce::Button* toggle : std::initializer_list<juce::Button*> { &radios[static_cast<size_t> (i)], links[static_cast<size_t> (i)].get(),
                                                                           circles[static_cast<size_t> (i)].get(), &stars[static_cast<size_t> (i)] })
            toggle->setToggleState (on, juce::dontSendNotification);
    }

    const auto image = renderComponent (panel, "buttons_and_toggles");
    EXPECT_TRUE (Tonvia::Test::anyPainted (image, close.getBounds()));
    EXPECT_TRUE (Tonvia::Test::anyPainted (image, clearFilters.getBounds()));
    // x = 52 and x = 252 are the same spot in the two link toggles, 12 pixels from the left edge
    // of each.
    EXPECT_NE (image.getPixelAt (52, 62), image.getPixelAt (252, 62)) << "the link toggles differ off and on";
}
} // namespace
} // namespace Tonvia::UI::Components
