/*
 * Tests the frame that pop-ups are built on: its geometry, painting, presses, settings and the
 * lookup of an opener by processor. A small subclass exposes the frame's rectangles and fills the
 * content with red, so that the tests can compare numbers and pixels. The frame tests share one
 * processor but build their own frames, so anything registered against that processor has to be
 * gone when a test ends. The press test lays the frame over another component to see which of them
 * receives the click.
 */
#include "UI/Components/PopUpComponent.h"
#include "UI/Components/PopUpOpener.h"
#include "UI/Style/Colours.h"

#include "Support/ComponentRender.h"
#include "Support/MessagePump.h"
#include "Support/MouseEvents.h"
#include "Support/ProcessorFixture.h"
#include "Support/RecordingPopUpOpener.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Components
{
namespace
{
namespace Colours = Stylesheet::Colours;
using Tonvia::Test::mouseEventAt;

// A pop-up window as the pop-up manager holds one: a subclass with a title and a size.
class TestPopUp : public PopUpComponent
{
public:
    TestPopUp (Plugin::PluginAudioProcessor& processor, int width, int height) : PopUpComponent (processor)
    {
        // The window size is set before the frame gets its bounds, so the first layout already
        // works with it.
        setWindowSize (width, height);
        setTitleLabel ("Presets");
        addAndMakeVisible (content);
    }

    void resized() override
    {
        // The base class has to run first: it works out contentBounds, which the next line reads.
        PopUpComponent::resized();
        content.setBounds (contentBounds.toNearestInt());
    }

    juce::Rectangle<float> window() const { return windowBounds; }
    juce::Rectangle<float> contentArea() const { return contentBounds; }

    // Finds the button by its type among the children. It throws when there is none, so a missing
    // button fails the test instead of handing back a null reference.
    CloseButton& close()
    {
        for (auto* child : getChildren())
            if (auto* button = dynamic_cast<CloseButton*> (child))
                return *button;
        throw std::logic_error ("no close button");
    }

    // Scrolled content drawing right into the corners.
    struct Filler : juce::Component
    {
        // Fills a plain square, so its corners stay red unless the frame paints over them
        // afterwards.
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::red); }
    } content;
};

class PopUpFrame : public ::testing::Test
{
protected:
    // Built once for the suite and released at its end, so it outlives each frame that refers to
    // its processor.
    static void SetUpTestSuite() { host = std::make_unique<Tonvia::Test::ProcessorFixture>(); }
    static void TearDownTestSuite() { host.reset(); }

    static Plugin::PluginAudioProcessor& processor() { return *host->processor; }

    static std::unique_ptr<TestPopUp> popUp (int width, int height, juce::Rectangle<int> frame = { 0, 0, 1292, 855 })
    {
        auto result = std::make_unique<TestPopUp> (processor(), width, height);
        result->setBounds (frame);
        return result;
    }

    static inline std::unique_ptr<Tonvia::Test::ProcessorFixture> host;
};

TEST_F (PopUpFrame, CentresItsWindowAndPlacesTitleAndClose)
{
    struct Case
    {
        juce::Rectangle<int> frame;
        int width, height;
        bool offset;
        juce::Rectangle<float> window, content;
        juce::Rectangle<int> close;
    };

    // Without the offset the window is centred: (1292 - 800) / 2 = 246 and (855 - 600) / 2 =
    // 127.5. The content leaves 16 pixels at the sides and bottom and 66 at the top, so 600
    // becomes 518, and a height of 60 ends at 0, not below. The close button starts 62 pixels left
    // of the window's right edge and 19 below its top, with 146.5 rounded to 147. A window larger
    // than the frame gets a negative origin. With the offset the top is 71, where centring would
    // give 970.
    for (const auto& c : {
             Case { { 0, 0, 1292, 855 }, 800, 600, false, { 246, 127.5f, 800, 600 }, { 262, 193.5f, 768, 518 }, { 984, 147, 28, 28 } },
             Case { { 0, 0, 300, 200 }, 0, 0, false, { 150, 100, 0, 0 }, { 166, 166, 0, 0 }, { 88, 119, 28, 28 } },
             Case { { 0, 0, 300, 200 }, 400, 300, false, { -50, -50, 400, 300 }, { -34, 16, 368, 218 }, { 288, -31, 28, 28 } },
             Case { { 0, 0, 300, 2000 }, 100, 60, true, { 100, 71, 100, 60 }, { 116, 137, 68, 0 }, { 138, 90, 28, 28 } } })
    {
        auto frame = popUp (c.width, c.height, c.frame);
        frame->setPositionOffset (c.offset);
        // popUp() has already laid the frame out and its bounds do not change again, so the new
        // offset needs an explicit layout.
        frame->resized();

        EXPECT_EQ (frame->window(), c.window) << c.width << " x " << c.height;
        EXPECT_EQ (frame->contentArea(), c.content) << c.width << " x " << c.height;
        EXPECT_EQ (frame->close().getBounds(), c.close) << c.width << " x " << c.height;
    }
}

TEST_F (PopUpFrame, DrawsTheDimmedEditorTheWindowAndRoundedContent)
{
    auto frame = popUp (900, 600);
    const auto image = Tonvia::Test::renderComponent (*frame, "popup_frame");
    const auto content = frame->contentArea().toNearestInt();

    EXPECT_EQ (image.getPixelAt (20, 20), Colours::PopUpOverlay);
    // Eight pixels left of the content is the middle of the 16-pixel margin, where only the
    // window's own fill shows.
    EXPECT_EQ (image.getPixelAt (content.getX() - 8, content.getCentreY()), Colours::PopUpFill);
    EXPECT_EQ (image.getPixelAt (content.getCentreX(), content.getCentreY()), juce::Colours::red);
    // The child fills this pixel with red, so finding the window's colour proves that the rounded
    // corner is painted after the children.
    EXPECT_EQ (image.getPixelAt (content.getX() + 1, content.getY() + 1), Colours::PopUpFill) << "the corner covers the child";
    EXPECT_TRUE (Tonvia::Test::anyPixelNear (image, frame->close().getBounds(), Colours::PopUpFill.brighter (0.6f), 180));
}

TEST_F (PopUpFrame, APressOnTheDimmedAreaClosesItUnlessClicksGoUnder)
{
    struct Case
    {
        juce::Point<float> press;
        bool allowUnder, staysOpen, hit;
    };

    // The window spans x 246 … 1046 (right edge outside) and y 127.5 … 727.5.
    for (const auto& [press, allowUnder, staysOpen, hit] : { Case { { 600, 400 }, false, true, true }, Case { { 100, 400 }, false, false, true },
                                                             Case { { 1046, 400 }, false, false, true }, Case { { 600, 400 }, true, true, true },
                                                             Case { { 100, 400 }, true, true, false }, Case { { 1046, 400 }, true, true, false },
                                                             Case { { 246, 127.5f }, true, true, true } })
    {
        // Declared before the frame, so the frame is destroyed first and leaves its parent while
        // that still exists.
        juce::Component editor, underneath;
        editor.setBounds (0, 0, 1292, 855);
        editor.setVisible (true);
        underneath.setBounds (editor.getLocalBounds());
        editor.addAndMakeVisible (underneath);
        auto frame = popUp (800, 600);
        // Added after underneath and therefore above it. A press reaches underneath only when the
        // frame's hitTest() refuses the point.
        editor.addAndMakeVisible (*frame);
        frame->setAllowClicksUnder (allowUnder);

        const auto target = editor.getComponentAt (press.roundToInt());
        // The top edge lies at 127.5, so pixel row 127 would be outside. Rounding up gives 128,
        // the first row within the window, and the rounded lookup above uses the same row.
        EXPECT_EQ (frame->hitTest (static_cast<int> (press.x), static_cast<int> (std::ceil (press.y))), hit) << press.toString();
        EXPECT_EQ (target == &underneath, ! hit) << press.toString();

        // Sends the press only if JUCE would deliver it to the frame. At (600, 400) the content
        // child takes it, so the frame hears nothing and stays open; at (100, 400) the frame is
        // hit itself and hides, unless clicks go under.
        if (target == frame.get())
            frame->mouseDown (mouseEventAt (*frame, press));
        EXPECT_EQ (frame->isVisible(), staysOpen) << press.toString() << (allowUnder ? " under" : "");
    }
}

TEST_F (PopUpFrame, TheCloseButtonHidesIt)
{
    auto frame = popUp (800, 600);
    frame->setVisible (true);
    // triggerClick() posts the click as a message, so the frame is still visible until messages
    // are pumped.
    frame->close().triggerClick();
    EXPECT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return ! frame->isVisible(); }));
}

TEST_F (PopUpFrame, KeepsOnlyTheLastSettingsAndReleasesTheEarlierCallback)
{
    auto frame = popUp (800, 600);
    // The token is owned only by copies of the callback once the local pointer is reset, so the
    // weak pointer shows when the last copy is gone.
    auto token = std::make_shared<int> (1);
    std::weak_ptr<int> watch = token;

    PopupSettings first;
    first.trackUid = 7;
    first.clipUids = { 1, 2 };
    first.onSelectionApplied = [token] {};
    token.reset();
    frame->setSettings (first);
    // Drops the caller's copy, which leaves the one in the frame as the only owner.
    first = {};
    EXPECT_FALSE (watch.expired()) << "the frame keeps a copy of the callback";

    PopupSettings second;
    second.isInstrument = false;
    second.insertIndex = 2;
    frame->setSettings (second);

    // The second settings replace the first as a whole. Fields that second leaves alone, such as
    // trackUid, return to their defaults and do not keep the earlier 7.
    EXPECT_TRUE (watch.expired());
    EXPECT_EQ (frame->getSettings().trackUid, 0u);
    EXPECT_TRUE (frame->getSettings().clipUids.empty());
    EXPECT_FALSE (frame->getSettings().isInstrument);
    EXPECT_EQ (frame->getSettings().insertIndex, 2);
}

TEST (PopupSettings, DefaultsNameNoTarget)
{
    // A uid of 0 and an insert index of -1 name nothing, so a caller who leaves a field alone does
    // not aim at an existing item.
    const PopupSettings settings;
    EXPECT_TRUE (settings.isInstrument);
    EXPECT_EQ (settings.trackUid, 0u);
    EXPECT_EQ (settings.arrangementUid, 0u);
    EXPECT_EQ (settings.engineUid, 0);
    EXPECT_EQ (settings.insertIndex, -1);
    EXPECT_FALSE (settings.fromScalePanel || settings.showChordFollowMotion || settings.fromTransformCombo);
    EXPECT_FALSE (settings.onSelectionApplied);
}

TEST_F (PopUpFrame, WidgetsFindTheOpenerOfTheirProcessorWhileItLives)
{
    EXPECT_EQ (PopUpOpener::find (processor()), nullptr);
    {
        // An opener can be found for exactly as long as it lives. The newest one for a processor
        // wins, and when it goes the earlier one is found again, so nested openers have to end in
        // reverse order, as these scopes do.
        Tonvia::Test::RecordingPopUpOpener opener (processor());
        EXPECT_EQ (PopUpOpener::find (processor()), &opener);
        {
            Tonvia::Test::RecordingPopUpOpener newer (processor());
            EXPECT_EQ (PopUpOpener::find (processor()), &newer);
        }
        EXPECT_EQ (PopUpOpener::find (processor()), &opener);

        // The lookup goes by processor: an opener for one must not turn up for another in the same
        // process.
        Tonvia::Test::ProcessorFixture other;
        EXPECT_EQ (PopUpOpener::find (*other.processor), nullptr);
    }
    // The processor is shared by the suite, so an entry left behind would point to a destroyed
    // opener and fail the first check here on a repeated run.
    EXPECT_EQ (PopUpOpener::find (processor()), nullptr);
}
} // namespace
} // namespace Tonvia::UI::Components
