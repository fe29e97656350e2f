/*
 * Follows one user through a window on the desktop: typing in the search field, starring a row,
 * then pressing beside the pop-up. Keys and clicks enter through the window's peer, so focus, hit
 * testing and timers take part, and steps that finish later are awaited by pumping messages. Typed
 * text travels from the search field through a short timer to the list's filter, whose passes are
 * counted. The star in the row and the star in the window never talk directly; they share one
 * FavoritesManager.
 */
#include "UI/Components/LinkedFavouritesToggle.h"
#include "UI/Components/PopUpComponent.h"
#include "UI/Components/SearchTextEditor.h"
#include "UI/Components/TextFavoriteList.h"

#include "Support/ComponentRender.h"
#include "Support/MessagePump.h"
#include "Support/ProcessorFixture.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Components
{
namespace
{
// A favourites list that counts its filter passes.
class CountingList : public TextFavoriteList
{
public:
    using TextFavoriteList::TextFavoriteList;

    std::vector<TextFavoriteListEntry> filterList (const std::vector<TextFavoriteListEntry>& all) const override
    {
        // Counts the pass and leaves the filtering to the base class, so the list behaves as it
        // would without the counter.
        ++passes;
        return TextFavoriteList::filterList (all);
    }

    // Mutable because filterList() is const and still has to count.
    mutable int passes = 0;
};

// A browser pop-up as the pop-ups build one: a search field over a favourites list.
class BrowserPopUp : public PopUpComponent
{
public:
    BrowserPopUp (Plugin::PluginAudioProcessor& processor, FavoritesManager& favourites)
        : PopUpComponent (processor), list (processor, favourites)
    {
        setWindowSize (700, 600);
        setTitleLabel ("Presets");
        addAndMakeVisible (search);
        addAndMakeVisible (list);

        // Each change stores the text and restarts a 100 ms countdown, so the list filters when
        // the typing pauses. The keys "m", "a" and "j" in quick succession cause one pass with
        // "maj", not three.
        search.onTextChange = [this]
        {
            list.filterText = search.getText().toStdString();
            list.stopTimer();
            list.startTimer (100);
        };
    }

    void resized() override
    {
        // The base class has to run first, because it sets the contentBounds used here.
        PopUpComponent::resized();
        auto content = contentBounds.toNearestInt();
        // removeFromTop() returns the strip and also shrinks content, so the list gets what
        // remains. Of the 518 pixels that a 600-pixel window leaves for content, 40 go to the
        // search strip and 478 to the list.
        search.setBounds (content.removeFromTop (40).reduced (8));
        list.setBounds (content);
    }

    void paintOverChildren (juce::Graphics& g) override { PopUpComponent::paintOverChildren (g); }

    SearchTextEditor search { "Search presets" };
    CountingList list;
};

// The editor window: a favourite star of its own under the pop-up.
struct EditorWindow : juce::Component
{
    EditorWindow (Plugin::PluginAudioProcessor& processor, FavoritesManager& favourites, const juce::String& starKey)
        : star (starKey, favourites), popUp (processor, favourites)
    {
        // The star is added first and so lies under the pop-up, which covers the whole editor.
        // setSize() comes last because it triggers resized(), which places both.
        addAndMakeVisible (star);
        addAndMakeVisible (popUp);
        setSize (1292, 855);
    }

    void resized() override
    {
        star.setBounds (10, 10, 28, 28);
        popUp.setBounds (getLocalBounds());
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }

    LinkedFavouritesToggle star;
    BrowserPopUp popUp;
};

std::vector<TextFavoriteListEntry> presets (int count)
{
    static const juce::StringArray kinds { "Cmaj7 Pad", "Dm7 Keys", "MAJOR Strings", "Sus Pluck", "Minor Bells" };
    std::vector<TextFavoriteListEntry> entries;
    // The names cycle through five kinds and end in their index, so each is unique and entry 2 is
    // "MAJOR Strings 2".
    for (int i = 0; i < count; ++i)
        entries.push_back ({ kinds[i % kinds.size()] + " " + juce::String (i), {}, i, true });
    return entries;
}

// On a display: the window's peer delivers the keys and the mouse as a user's would.
TEST (PopUpJourney, SearchStarAndCloseThroughTheWindow)
{
    Tonvia::Test::ProcessorFixture host;
    auto& favourites = host.processor->getFavoritesPresets();
    EditorWindow window (*host.processor, favourites, "MAJOR Strings 2");
    window.popUp.list.rebuild (presets (5000));
    // Creates the peer that the keys and clicks go through. The style flags are 0, so there is no
    // title bar.
    window.addToDesktop (0);
    window.setVisible (true);
    window.popUp.setVisible (true);

    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return window.isShowing(); }));
    window.toFront (true);
    // Keys go to whichever component has the focus, and the window system may grant it late.
    // Typing before the wait below succeeds could lose characters.
    window.popUp.search.grabKeyboardFocus();
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return window.popUp.search.hasKeyboardFocus (false); }));
    EXPECT_EQ (window.popUp.list.getNumRows(), 5000);

    // A focused field shows no placeholder, even while empty.
    const auto placeholderArea = juce::Rectangle<int> (40, 6, 60, 16);
    // Rendered before the focus is given away, because the placeholder depends on the focus at the
    // moment of painting.
    const auto focused = Tonvia::Test::renderComponent (window.popUp.search);
    window.popUp.search.giveAwayKeyboardFocus();
    const auto unfocused = Tonvia::Test::renderComponent (window.popUp.search);
    EXPECT_TRUE (Tonvia::Test::anyPainted (unfocused, placeholderArea));
    EXPECT_FALSE (Tonvia::Test::anyPainted (focused, placeholderArea));
    // The comparison above took the focus away, and the typing below needs it back.
    window.popUp.search.grabKeyboardFocus();
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return window.popUp.search.hasKeyboardFocus (false); }));

    // Typing "maj" filters once, after the burst.
    const auto passesBefore = window.popUp.list.passes;
    for (const auto character : juce::String ("maj"))
        peer->handleKeyPress (juce::KeyPress (static_cast<int> (character), {}, character));
    // "maj" matches "Cmaj7" and, regardless of case, "MAJOR": two of the five kinds, so 2 * 1000
    // of the 5000 entries.
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return window.popUp.list.getNumRows() == 2000; }));
    // Handles what is still queued, so that an extra pass already posted would be counted before
    // the comparison.
    Tonvia::Test::drainPostedMessages();
    EXPECT_EQ (window.popUp.search.getText(), "maj");
    EXPECT_EQ (window.popUp.list.passes - passesBefore, 1) << "one filter per burst of keys";
    Tonvia::Test::renderComponent (window, "popup_journey_filtered");

    // A star clicked in a row lights the window's own star of the same preset.
    auto* row = dynamic_cast<TextFavoriteListRow*> (window.popUp.list.getListBox().getComponentForRowNumber (1));
    ASSERT_NE (row, nullptr);
    ASSERT_EQ (row->getEntry().text, "MAJOR Strings 2");
    ASSERT_NE (row->getFavouriteToggle(), nullptr);
    EXPECT_FALSE (window.star.getToggleState());

    // Plays a whole click: a move without buttons that brings the pointer over the target, then a
    // press and a release, each 10 ms later. Positions are relative to the window.
    const auto click = [&] (juce::Point<float> at)
    {
        const auto time = juce::Time::currentTimeMillis();
        const auto mouse = juce::MouseInputSource::InputSourceType::mouse;
        peer->handleMouseEvent (mouse, at, {}, 0.0f, 0.0f, time);
        peer->handleMouseEvent (mouse, at, juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, time + 10);
        peer->handleMouseEvent (mouse, at, {}, 0.0f, 0.0f, time + 20);
    };
    // The toggle sits several components deep, so its centre is converted to window coordinates
    // first.
    click (window.getLocalPoint (row->getFavouriteToggle(), row->getFavouriteToggle()->getLocalBounds().getCentre().toFloat()));
    EXPECT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return window.star.getToggleState(); }));
    EXPECT_TRUE (favourites.isFavorite ("MAJOR Strings 2"));
    Tonvia::Test::renderComponent (window, "popup_journey_starred");

    // A press on the dimmed editor hides the pop-up.
    click ({ 100.0f, 400.0f });
    EXPECT_FALSE (window.popUp.isVisible());
    EXPECT_TRUE (window.star.getToggleState());

    // Takes the star off again, so that the favourite does not outlast the test.
    favourites.setFavorite ("MAJOR Strings 2", {}, false);
}
} // namespace
} // namespace Tonvia::UI::Components
