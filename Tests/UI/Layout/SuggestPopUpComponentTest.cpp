/*
 * Drives the suggestion pop-up without a window of its own: the fixture puts clips on the suggest
 * arrangement's master track, and the tests read back tiles, pixels, parameters and selection.
 * Control runs from a model change or a simulated mouse action through the pop-up to the
 * processor, which both sides share. Tile layout, the live and auto-detect settings and the
 * pattern button's edit of the main master track are covered in turn. The order inside a test
 * matters, because a parameter is set just before the action that should change it.
 */
#include "Sequencer/Arrangement.h"
#include "Support/ComponentRender.h"
#include "Support/LaneFixture.h"
#include "Support/MessagePump.h"
#include "Support/MouseEvents.h"
#include "UI/Layout/SuggestPopUpComponent.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Layout
{
namespace
{
// One bar of four quarter notes in clip time, at 960 ticks a quarter: 4 * 960 = 3840. The pattern
// fill test uses the same 960 to turn quarter notes into clip time.
constexpr double bar = 3840.0;

// The pop-up over the whole editor and the suggestion row's master track, cleared of what the
// model placed on it.
struct SuggestFixture : Tonvia::Test::LaneFixture
{
    // The pop-up already exists when this body runs, as member initialisers come first, so it is
    // attached to the track while the clips are taken off.
    SuggestFixture()
    {
        for (const auto uid : suggestMaster()->getClips())
            suggestMaster()->detachClip (uid, userEdit);
        popUp->setBounds (0, 0, 1292, 855);
    }

    std::shared_ptr<Sequencer::Track> suggestMaster() { return processor().getSuggestArrangement()->getMasterTrack(); }

    // Places the chords back to back from time zero, so index 2 starts at 7680. The result is in
    // time order, which lets a test compare it with the tiles position by position.
    std::vector<ClipPtr> placeChords (int count)
    {
        std::vector<ClipPtr> clips;
        for (int index = 0; index < count; ++index)
            clips.push_back (placeChord (*suggestMaster(), bar * index, bar));
        return clips;
    }

    // Gives the clip behind each tile in tile order. A repeated progression therefore shows up as
    // the same pointer more than once.
    std::vector<ClipPtr> tileClips()
    {
        std::vector<ClipPtr> clips;
        for (const auto& tile : popUp->getChordTiles())
            clips.push_back (tile->getSequencerClip());
        return clips;
    }

    // Built from processor(), which belongs to the base class and so is ready before this member
    // and outlives it.
    std::unique_ptr<SuggestPopUpComponent> popUp = std::make_unique<SuggestPopUpComponent> (processor());
};

TEST (SuggestPopUpComponentTest, AShortProgressionRepeatsToFillTheGridAndALongOneScrolls)
{
    SuggestFixture fixture;
    // The note clip in the fifth bar is not a chord and must get no tile. Four chords then fill 16
    // tiles, and tile 5 shows chord 5 % 4 = 1.
    const auto four = fixture.placeChords (4);
    fixture.placeNotes (*fixture.suggestMaster(), bar * 4, bar);
    fixture.popUp->setVisible (true);

    const auto clips = fixture.tileClips();
    ASSERT_EQ (clips.size(), 16u);
    for (size_t index = 0; index < clips.size(); ++index)
        EXPECT_EQ (clips[index], four[index % 4]) << index;
    // Tiles are 80 by 52 with gaps of 12, four to a row. Tile 5 is column 1 of row 1: x = 1 * 92,
    // y = 1 * 64.
    EXPECT_EQ (fixture.popUp->getChordTiles()[5]->getBounds(), juce::Rectangle<int> (92, 64, 80, 52));
    Tonvia::Test::renderComponent (*fixture.popUp, "suggest_popup");

    // Adds 16 chords behind the note clip, from bar 5 to bar 20. That makes 20 with the first
    // four, more than the 16 places, so nothing repeats any more.
    for (int index = 4; index < 20; ++index)
        fixture.placeChord (*fixture.suggestMaster(), bar * (index + 1), bar);
    ASSERT_EQ (fixture.popUp->getChordTiles().size(), 20u) << "a clip attached rebuilds";
    // Tile 19 is column 3 of row 4: 3 * 92 = 276 and 4 * 64 = 256.
    EXPECT_EQ (fixture.popUp->getChordTiles()[19]->getBounds(), juce::Rectangle<int> (276, 256, 80, 52));
    auto& viewport = fixture.popUp->getViewport();
    // The request is far too large on purpose, so the viewport stops at its limit. Five rows are 5
    // * 64 - 12 = 308 high, since the last row has no gap below it, and the limit is that height
    // less the visible part.
    viewport.setViewPosition (0, 10000);
    EXPECT_EQ (viewport.getViewPositionY(), 5 * 64 - 12 - viewport.getViewHeight());
    EXPECT_GT (viewport.getViewPositionY(), 0);
}

TEST (SuggestPopUpComponentTest, TheStripsDividersStayInsideThePanel)
{
    SuggestFixture fixture;
    fixture.popUp->setVisible (true);
    const auto image = Tonvia::Test::renderComponent (*fixture.popUp, "suggest_popup_dividers");
    const auto strip = fixture.popUp->getControlStrip();

    // Below the panel the frame shows the same at a divider as just beside it.
    for (const auto x : { 168, 352, 483, 569 })
        for (const auto below : { 2, 8 })
        {
            // getBottom() is the first row outside the strip, so these points lie in the third and
            // ninth rows under it. Comparing two neighbours instead of a fixed colour keeps the
            // test independent of how the frame is painted.
            const juce::Point<int> at { strip.getX() + x, strip.getBottom() + below };
            EXPECT_EQ (image.getPixelAt (at.x, at.y), image.getPixelAt (at.x + 4, at.y)) << x << " at " << below << " below the panel";
        }
}

TEST (SuggestPopUpComponentTest, OpeningAndClosingMarkThePopUpAndTurnAutoDetectOffAndLiveFollowsTheWindow)
{
    SuggestFixture fixture;
    auto& parameters = fixture.processor().getParameterManager();
    auto& popUp = *fixture.popUp;
    auto& live = popUp.getToggle (Suggest::ParamSet::Live);

    // Auto detect starts switched on so that the zero read below can come only from opening the
    // pop-up.
    parameters.setValueFloat ("suggestautodetect", 1.0f, false);
    popUp.setVisible (true);
    EXPECT_EQ (parameters.getValue ("suggestOpen"), 1.0f);
    EXPECT_EQ (parameters.getValue ("suggestautodetect"), 0.0f);

    ASSERT_TRUE (Tonvia::Test::clickButton (live));
    EXPECT_EQ (parameters.getValue ("suggestlive"), 1.0f);
    EXPECT_TRUE (fixture.processor().getBindModel().isLiveSuggestMode());

    // Switched on again, because opening has already cleared it and closing has to be seen
    // clearing it by itself.
    parameters.setValueFloat ("suggestautodetect", 1.0f, false);
    popUp.setVisible (false);
    EXPECT_EQ (parameters.getValue ("suggestOpen"), 0.0f);
    EXPECT_EQ (parameters.getValue ("suggestautodetect"), 0.0f);
    EXPECT_FALSE (fixture.processor().getBindModel().isLiveSuggestMode()) << "hidden, live stays off";
    EXPECT_EQ (parameters.getValue ("suggestlive"), 1.0f) << "the setting itself is kept";

    // Live mode needs both the setting and a visible pop-up. The setting was kept at 1, so showing
    // the window is enough to bring the mode back without a click.
    popUp.setVisible (true);
    EXPECT_TRUE (fixture.processor().getBindModel().isLiveSuggestMode());
    ASSERT_TRUE (Tonvia::Test::clickButton (live));
    EXPECT_FALSE (fixture.processor().getBindModel().isLiveSuggestMode());
}

TEST (SuggestPopUpComponentTest, TogglesNameTheirSettings)
{
    SuggestFixture fixture;
    // The order is that of the toggle indices. The slash in the first text matters: with the
    // radio-toggle property set, TonviaLnf draws such a text as two options with a mark each.
    const juce::StringArray texts { "Tonal/Per Scale", "Auto Detect", "Live", "Minimize Movement" };
    for (int index = 0; index < 4; ++index)
    {
        EXPECT_EQ (fixture.popUp->getToggle (index).getButtonText(), texts[index]);
        EXPECT_EQ (static_cast<int> (fixture.popUp->getToggle (index).getProperties()["radio-toggle"]), 1);
    }
}

TEST (SuggestPopUpComponentTest, PatternFillAppendsUpToEightSuggestionsBehindTheLastChordInOneStep)
{
    SuggestFixture fixture;
    auto& master = *fixture.mainMaster();
    const auto played = fixture.placeChord (master, 0.0, 2.0 * bar);
    // The suggestions are worked out for the played chord, and this has to happen before they are
    // counted and before the button is clicked.
    fixture.processor().getSuggestModel().updateClip (fixture.main().getUid(), master.getUid(), played->getUid());
    const auto suggestions = fixture.processor().getSuggestModel().getCurrentSuggestions().size();
    // With fewer than eight suggestions the upper limit would not be reached, and the count of
    // nine clips below, one played and eight added, would not hold.
    ASSERT_GE (suggestions, 8u);

    const auto before = fixture.text();
    ASSERT_TRUE (Tonvia::Test::clickButton (fixture.popUp->getPatternButton()));
    const auto after = fixture.text();

    const auto clips = master.getClips();
    ASSERT_EQ (clips.size(), 9u);
    const auto length = static_cast<double> (fixture.processor().getChordDurationInPpq()) * 960.0;
    for (size_t index = 1; index < clips.size(); ++index)
    {
        // Clip 0 is the played chord, two bars long, so the first addition starts at 7680. With a
        // chord duration of 4 quarter notes, clip 3 would start at 7680 + 2 * 3840 = 15360.
        EXPECT_EQ (master.getClipStart (clips[index]), 2.0 * bar + length * static_cast<double> (index - 1)) << index;
        EXPECT_EQ (master.getClipLength (clips[index]), length) << index;
        EXPECT_TRUE (fixture.main().getClip (clips[index])->getNoteSequence()->properties.getOrDefault ("isChord", false));
    }
    fixture.expectOneStep ("SuggestPopUpComponent::m_patternButton.onClick", before, after);
}

TEST (SuggestPopUpComponentTest, ALassoSelectsTheTilesItCoversButNotFromTheControlStrip)
{
    SuggestFixture fixture;
    // Sixteen chords fill the grid without repeats, so each clip has one tile and a lasso over two
    // tiles yields exactly two clips.
    const auto clips = fixture.placeChords (16);
    auto& popUp = *fixture.popUp;
    popUp.setVisible (true);
    const auto tileOrigin = popUp.getViewport().getPosition().toFloat();

    // From the strip nothing starts, however far the drag goes.
    const auto strip = popUp.getControlStrip().getCentre().toFloat();
    Tonvia::Test::MouseDrag fromStrip { popUp, strip };
    fromStrip.press();
    // The drag ends 10 pixels inside the first tile, so a lasso wrongly started from the strip
    // would have something to select.
    fromStrip.to (tileOrigin + juce::Point<float> (10.0f, 10.0f));
    fromStrip.release();
    EXPECT_TRUE (popUp.getSelection().getItems().empty());

    // A click selects one tile; a lasso over the first two tiles of the first row replaces it.
    popUp.getSelection().addItem (clips[15], true);
    Tonvia::Test::MouseDrag lasso { popUp, tileOrigin + juce::Point<float> (-10.0f, -10.0f) };
    lasso.press();
    // In tile coordinates the lasso spans -10 to 150 across and -10 to 30 down. It meets the tiles
    // at x 0 and 92 but not the third at 184, nor the second row at y 64.
    lasso.to (tileOrigin + juce::Point<float> (150.0f, 30.0f));
    const std::set<SuggestFixture::ClipPtr> firstTwo { clips[0], clips[1] };
    // The selection is awaited through the message loop and checked before the button is released,
    // so it has to follow the lasso while the drag is still going on.
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return popUp.getSelection().getItems() == firstTwo; }));
    EXPECT_EQ (popUp.getSelectedClips(), popUp.getSelection().getItems());
    lasso.release();
}
} // namespace
} // namespace Tonvia::UI::Layout
