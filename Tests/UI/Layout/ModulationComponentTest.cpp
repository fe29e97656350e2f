/*
 * Builds ModulationComponent pages over the fixture's processor and selection, acts on them
 * through parameter writes and made-up mouse events, and reads back visible views, arrangement
 * clips and bounds. The create_mod_mode parameter ties tab bar and views together: a write from
 * the test's own thread shows at once, one from another thread only after messages have run. Key
 * presses on the circle go on to the destination scale, which in turn fills the pathway and
 * scale-chord arrangements. Scale and chords are set before the page is built, and an offset needs
 * a later resized() call to take effect.
 */
#include "UI/Layout/ModulationComponent.h"

#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"

#include "Support/ComponentRender.h"
#include "Support/CreatePageFixture.h"
#include "Support/MessagePump.h"
#include "Support/MouseEvents.h"

#include <thread>

namespace
{
using Tonvia::Test::mouseEventAt;
using Tonvia::UI::Layout::ModulationComponent;

class ModulationComponentTest : public Tonvia::Test::CreatePageTest
{
protected:
    void SetUp() override
    {
        CreatePageTest::SetUp();
        parameters().setValueFloat ("create_mode", 1.0f, true);
    }

    std::unique_ptr<ModulationComponent> makePage()
    {
        auto page = std::make_unique<ModulationComponent> (processor(), &selection);
        // The expected bounds further down rest on this size: 44 pixels above the progression view
        // leave 509 - 44 = 465 for its height.
        page->setBounds (0, 0, 1194, 509);
        return page;
    }

    // Collects the visible modes instead of stopping at the first, so a comparison with a
    // one-element list also fails when two views show together or none does.
    static std::vector<int> visibleViews (ModulationComponent& page)
    {
        std::vector<int> shown;
        for (int mode = 0; mode < 5; ++mode)
            if (page.getView (mode)->isVisible())
                shown.push_back (mode);
        return shown;
    }

    // The event is built on the key but handed to the circle's own handler. stopChord() then ends
    // any audition, so a chord from one press doesn't run on into the next check.
    static void press (Tonvia::UI::Components::CircleOfFifths& circle, Tonvia::UI::Components::CO5Button& key)
    {
        circle.mouseDown (mouseEventAt (key, { 18.0f, 18.0f }));
        circle.stopChord();
    }
};

TEST_F (ModulationComponentTest, TheTabBarChoosesTheOnlyVisibleView)
{
    parameters().setValueFloat ("create_mod_mode", 3.0f, true);
    const auto page = makePage();
    EXPECT_EQ (visibleViews (*page), std::vector { 3 });

    auto& tabs = page->getTabBar();
    tabs.mouseUp (mouseEventAt (tabs, tabs.getEntryBounds()[0].getCentre().toFloat()));
    EXPECT_EQ (parameters().getValue ("create_mod_mode"), 0.0f);
    EXPECT_EQ (visibleViews (*page), std::vector { 0 });
    EXPECT_EQ (page->getProgression().getBounds(), juce::Rectangle (0, 44, 1194, 465));
}

TEST_F (ModulationComponentTest, AChangeFromAnotherThreadShowsOnlyAfterTheAsyncUpdate)
{
    const auto page = makePage();
    // join() waits until the write is done, yet no message has been dispatched since, so the next
    // check sees the new parameter value with the old view still showing.
    std::thread ([] { parameters().setValueFloat ("create_mod_mode", 2.0f, true); }).join();
    EXPECT_EQ (visibleViews (*page), std::vector { 0 });
    // The parameter manager's timer tells the page on the message thread, which then updates.
    EXPECT_TRUE (Tonvia::Test::pumpMessagesUntil ([&page] { return visibleViews (*page) == std::vector { 2 }; }));
}

TEST_F (ModulationComponentTest, ADestinationKeyFillsThePathwaysAndTheSameKeyAgainRefillsThem)
{
    addThreeChords();
    const auto& scales = Tonvia::MusicTheory::ScalesData::get();
    processor().getBrowse().setSelectedScale (scales.getScaleFromName ("C Major scale")->getScaleId());
    const auto page = makePage();
    auto& progression = page->getProgression();
    auto& circle = progression.getCircle();
    const auto pathway = manager().getProgressionArrangement (Manager::ProgressionModulationPathway).lock();
    const auto scaleChords = manager().getProgressionArrangement (Manager::ProgressionScaleChords).lock();

    press (circle, circle.getMajorButton (4));
    const auto eMajor = scales.getScaleFromName ("E Major scale");
    ASSERT_NE (processor().getCreateState().getDestinationScale(), nullptr);
    EXPECT_EQ (processor().getCreateState().getDestinationScale()->getScaleId(), eMajor->getScaleId());
    EXPECT_EQ (progression.getDestinationCombo().getLabel().getText(), eMajor->getName());
    // Keeps the clip ids of the first fill, to compare with those left by the second press.
    const auto first = clipsOf (pathway);
    ASSERT_FALSE (first.empty());
    EXPECT_EQ (clipsOf (scaleChords).size(), 3u) << "the Main Track in the destination";
    EXPECT_TRUE (progression.getPathwayPager().getText().startsWith ("1 / "));

    press (circle, circle.getMajorButton (4));
    const auto again = clipsOf (pathway);
    ASSERT_FALSE (again.empty());
    // The destination is the same both times, so only a new clip id can show that the pathways
    // were made again.
    EXPECT_NE (again.front(), first.front()) << "refilled";
}

TEST_F (ModulationComponentTest, TheInnerAKeyChoosesTheAMinorDestinationAndAuditionsUnlessSilent)
{
    const auto page = makePage();
    auto& circle = page->getProgression().getCircle();
    const auto preview = processor().getC05PreviewArrangement();
    const auto aMinor = Tonvia::MusicTheory::ScalesData::get().getScaleFromName ("A Minor scale");

    for (const auto sound : { 1.0f, 0.0f })
    {
        parameters().setValueFloat ("co5_sound", sound, true);
        // Moves the destination to another key first. Without this, the second pass would find A
        // minor still set by the first and prove nothing about its own click.
        press (circle, circle.getMajorButton (0));
        const auto before = preview->getMasterTrack()->getClips();
        // Calls mouseDown directly instead of press(), which would stop the chord before the
        // preview clips could be read; stopChord() follows at the end of the pass.
        circle.mouseDown (mouseEventAt (circle.getMinorButton (9), { 18.0f, 18.0f }));
        EXPECT_EQ (processor().getCreateState().getDestinationScale()->getScaleId(), aMinor->getScaleId());

        const auto after = preview->getMasterTrack()->getClips();
        if (sound > 0.0f)
        {
            ASSERT_EQ (after.size(), 1u);
            EXPECT_EQ (preview->getClip (after.front())->getNoteSequence()->getChordName (false), "A min");
        }
        else
        {
            EXPECT_EQ (after, before) << "silent";
        }
        circle.stopChord();
    }
}

TEST_F (ModulationComponentTest, AnOffsetMovesTheViewsAtTheirNextLayoutOnly)
{
    const auto page = makePage();
    auto& progression = page->getProgression();
    const auto before = progression.getCircle().getBounds();

    page->setOffset (52);
    EXPECT_EQ (progression.getCircle().getBounds(), before) << "not laid out yet";

    page->resized();
    EXPECT_EQ (progression.getCircle().getBounds(), before.translated (0, 52));
    EXPECT_EQ (progression.getScaleChordsRow().getY(), 335 + 52);
    const auto image = Tonvia::Test::renderComponent (progression);
    // Both probes are one pixel wide and ten high at x 124. Rows 464 to 473 (402 + 52 + 10
    // onwards) must show the line's colour, rows 382 to 391 must not.
    EXPECT_TRUE (Tonvia::Test::anyPixelNear (image, { 124, 402 + 52 + 10, 1, 10 }, juce::Colour (0xff4a4a4a), 30)) << "the separator line";
    EXPECT_FALSE (Tonvia::Test::anyPixelNear (image, { 124, 402 - 20, 1, 10 }, juce::Colour (0xff4a4a4a), 30));
}
} // namespace
