/*
 * Checks the MIDI editor by itself: which clips it shows, how pitches map to rows, how zooming
 * behaves and how the keys are coloured. Clips are placed on tracks and put into the selection,
 * the editor lays out a note grid for those it shows, and the tests compare grid and viewport
 * positions, ticks converted from pixels, or rendered pixels. Wheel and scrollbar input is passed
 * directly to the editor's methods, without a window. Zoom and scroll position persist within a
 * test, so its later steps build on the earlier ones.
 */
#include "Support/ComponentRender.h"
#include "Support/MIDIEditorFixture.h"
#include "UI/Style/Colours.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Layout
{
namespace
{
class MIDIEditorFrame : public ::Tonvia::Test::MIDIEditorFixture, public testing::Test
{
protected:
    // A Command or Alt wheel turn over the notes area at a point of the notes content.
    void wheel (juce::Point<float> inContent, float deltaY, juce::ModifierKeys mods)
    {
        // The event is placed in the content's coordinates but handed to the editor itself.
        // Callers therefore add the scroll position when they mean a fixed spot in the view.
        auto& content = editor->getNotesContent();
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        editor->mouseWheelMove (::Tonvia::Test::mouseEventAt (content, inContent, mods), details);
    }

    // Initialised after the fixture base has been constructed, so main() can already be used here.
    std::shared_ptr<Sequencer::Track> notesTrack = addTrack (main());
};

TEST_F (MIDIEditorFrame, ShowsOnlyTheClipsOnTheTrackOfTheFirstShownClip)
{
    const auto other = addTrack (main());
    const auto a = placeDetached (*notesTrack, 0.0, 3840.0, { { 60, 0, 480 } });
    const auto b = placeDetached (*other, 3840.0, 3840.0, { { 62, 0, 480 } });
    const auto c = placeDetached (*notesTrack, 7680.0, 3840.0, { { 64, 0, 480 } });
    for (const auto& clip : { a, b, c })
        selection.addItem (clip, false);

    // The expected track is read from the selection's own first item, so the test does not depend
    // on the order in which the selection keeps its clips.
    const auto firstTrack = main().getClipTrack ((*selection.getItems().begin())->getUid());
    size_t visible = 0;
    // Hidden grids stay in the list, so visibility has to be tested and the list's size says
    // nothing about what is shown.
    for (const auto& shown : editor->getNotesContent().getNoteGrids())
        if (shown->isVisible())
        {
            ++visible;
            EXPECT_EQ (main().getClipTrack (shown->getShownClip()->getUid()), firstTrack);
        }

    // Clips a and c share notesTrack, which makes two grids. If b comes first, it is alone on its
    // track.
    EXPECT_EQ (visible, firstTrack == notesTrack->getUid() ? 2u : 1u);
}

TEST_F (MIDIEditorFrame, ReusesItsGridsAndDrawsBordersOnlyForSeveral)
{
    std::vector<ClipPtr> clips;
    for (int i = 0; i < 5; ++i)
        clips.push_back (placeDetached (*notesTrack, 3840.0 * i, 3840.0, { { 60.0 + i, 0, 960 } }));

    const auto selectFirst = [this, &clips] (size_t count) {
        selection.clearSelection();
        for (size_t i = 0; i < count; ++i)
            selection.addItem (clips[i], false);
    };

    selectFirst (5);
    // The addresses are kept only for comparison, to tell a reused grid from a newly made one.
    std::vector<MIDINotesComponent*> grids;
    for (const auto& made : editor->getNotesContent().getNoteGrids())
        grids.push_back (made.get());
    ASSERT_EQ (grids.size(), 5u);

    selectFirst (3);
    const auto& afterThree = editor->getNotesContent().getNoteGrids();
    // Going down to three clips keeps all five grids: the last two are hidden and let go of their
    // clip, ready for the next larger selection.
    ASSERT_EQ (afterThree.size(), 5u);
    for (size_t i = 3; i < 5; ++i)
    {
        EXPECT_FALSE (afterThree[i]->isVisible());
        EXPECT_EQ (afterThree[i]->getShownClip(), nullptr);
    }

    selectFirst (5);
    const auto& again = editor->getNotesContent().getNoteGrids();
    ASSERT_EQ (again.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ (again[i].get(), grids[i]) << i;

    auto& content = editor->getNotesContent();
    const auto withBorders = ::Tonvia::Test::renderComponent (content, "midi editor five clips");
    // The clips lie end to end, so the left edge of the second grid is the boundary between two
    // clips, where a border must be white.
    const auto edge = again[1]->getX();
    EXPECT_TRUE (::Tonvia::Test::anyPixelNear (withBorders, { edge, 10, 1, 1 }, juce::Colours::white));

    ::Tonvia::Test::MIDIEditorFixture single;
    // A second fixture gives an editor that has never shown several clips. Its whole left edge
    // column is searched, because a border could show at any height.
    const auto track = single.addTrack (single.main());
    single.show (single.placeDetached (*track, 3840.0, 3840.0, { { 60, 0, 960 } }));
    auto& oneContent = single.editor->getNotesContent();
    const auto image = ::Tonvia::Test::renderComponent (oneContent, "midi editor one clip");
    EXPECT_FALSE (::Tonvia::Test::anyPixelNear (image, { single.grid().getX(), 0, 1, image.getHeight() }, juce::Colours::white, 30));
}

TEST_F (MIDIEditorFrame, RowsRunFromC8AtTheTopToC0AtTheBottom)
{
    show (placeDetached (*notesTrack, 0.0, 3840.0, { { 24, 0, 480 }, { 120, 480, 480 }, { 60, 960, 480 } }));
    EXPECT_EQ (MIDIKeysComponent::getKeyLabel (24), "C0");
    EXPECT_EQ (MIDIKeysComponent::getKeyLabel (60), "C3");
    EXPECT_EQ (MIDIKeysComponent::getKeyLabel (120), "C8");
    EXPECT_EQ (MIDIKeysComponent::getKeyLabel (61), "");

    // Pitches 24 to 120 make 97 rows, and a note's top is (120 - pitch) rows down: 96 rows for
    // pitch 24 and 60 rows for pitch 60.
    const auto row = static_cast<float> (grid().getHeight()) / 97.0f;
    const auto views = visibleNotes();
    ASSERT_EQ (views.size(), 3u);
    EXPECT_EQ (views[0]->getY(), static_cast<int> (96.0f * row)) << "24 is the bottom row";
    EXPECT_EQ (views[1]->getY(), 0) << "120 is the top row";
    EXPECT_EQ (views[2]->getY(), static_cast<int> (60.0f * row)) << "60";
    // y 0 lies in the row of pitch 120, yet the highest drawable pitch comes back: notes above it
    // can be shown but not drawn.
    EXPECT_EQ (grid().getPitchForY (0.0f), MIDINotesComponent::k_highestMIDINote) << "drawing stops at 108";
    // 96.5 rows down is the middle of the bottom row, clear of rounding at its edges.
    EXPECT_EQ (grid().getPitchForY (96.5f * row), 24);

    editor->setBounds (0, 0, 1292, 340);
    ::Tonvia::Test::renderComponent (*editor, "midi editor frame");
}

TEST_F (MIDIEditorFrame, WheelZoomStaysInRangeAndKeepsWhatIsUnderTheMouse)
{
    show (placeDetached (*notesTrack, 0.0, 3840.0 * 2, { { 60, 0, 480 }, { 72, 3840.0, 480 } }));
    auto& viewport = editor->getNotesViewport();
    auto& content = editor->getNotesContent();

    const auto zoom = editor->getZoomRatio();
    wheel ({ 300.0f, 100.0f }, 0.005f, juce::ModifierKeys::commandModifier);
    EXPECT_FLOAT_EQ (editor->getZoomRatio(), zoom) << "below 0.01 the remainder waits";
    wheel ({ 300.0f, 100.0f }, 0.006f, juce::ModifierKeys::commandModifier);
    // The two turns add up to 0.011. The whole 0.01 in it gives 0.001 of zoom, and the rest is too
    // small to count yet.
    EXPECT_NEAR (editor->getZoomRatio(), zoom + 0.001f, 1.0e-5f) << "the remainders add up";

    const auto mouse = juce::Point<float> (static_cast<float> (viewport.getViewPositionX()) + 200.0f, static_cast<float> (viewport.getViewPositionY()) + 50.0f);
    // The tick is noted before zooming. Afterwards the same spot, 200 pixels into the view, is
    // converted again with the new scroll position, and two pixels' worth of ticks are allowed for
    // rounding.
    const auto tickUnderMouse = editor->xFloatToSeqTime (mouse.x);
    wheel (mouse, 0.5f, juce::ModifierKeys::commandModifier);
    const auto mouseAfter = static_cast<float> (viewport.getViewPositionX()) + 200.0f;
    EXPECT_NEAR (editor->xFloatToSeqTime (mouseAfter), tickUnderMouse, editor->xFloatToSeqTime (2.0f));

    // A hundred full turns ask for far more than the range holds, so the ratio has to stop at its
    // limits of 4.0 and 0.8.
    for (int i = 0; i < 100; ++i)
        wheel ({ 10.0f, 10.0f }, 1.0f, juce::ModifierKeys::commandModifier);
    EXPECT_FLOAT_EQ (editor->getZoomRatio(), 4.0f);
    for (int i = 0; i < 100; ++i)
        wheel ({ 10.0f, 10.0f }, -1.0f, juce::ModifierKeys::commandModifier);
    EXPECT_FLOAT_EQ (editor->getZoomRatio(), 0.8f);

    const auto yInContent = static_cast<float> (viewport.getViewPositionY()) + 60.0f;
    // The content's height changes with the key height, so a pixel position would not compare. The
    // share of the height names the same pitch before and after.
    const auto pitchShare = yInContent / static_cast<float> (content.getHeight());
    wheel ({ 10.0f, yInContent }, 0.3f, juce::ModifierKeys::altModifier);
    // The factor starts at 1.3, and a turn of 0.3 adds a tenth of itself, 0.03. The tolerance
    // leaves room for one step of 0.001 held back as remainder.
    EXPECT_NEAR (editor->getKeyHeightFactor(), 1.33f, 0.0015f);
    EXPECT_NEAR ((static_cast<float> (viewport.getViewPositionY()) + 60.0f) / static_cast<float> (content.getHeight()), pitchShare, 2.0f / content.getHeight());

    for (int i = 0; i < 100; ++i)
        wheel ({ 10.0f, 10.0f }, 1.0f, juce::ModifierKeys::altModifier);
    EXPECT_FLOAT_EQ (editor->getKeyHeightFactor(), 4.0f);
    for (int i = 0; i < 100; ++i)
        wheel ({ 10.0f, 10.0f }, -1.0f, juce::ModifierKeys::altModifier);
    EXPECT_FLOAT_EQ (editor->getKeyHeightFactor(), 0.8f);
}

TEST_F (MIDIEditorFrame, ThumbEndsZoomBetweenOneBarAndTheWholeContent)
{
    show (placeDetached (*notesTrack, 0.0, 3840.0 * 8, { { 60, 0, 480 } }));
    auto& viewport = editor->getNotesViewport();
    const auto bar = editor->getBarLength();
    // Converts the view's width as a distance from zero, so the result is the visible length
    // wherever the view is scrolled.
    const auto viewedTicks = [&] { return editor->xFloatToSeqTime (static_cast<float> (viewport.getViewWidth())); };

    // A thousandth of the content is far less than a bar, so the zoom stops at one bar. The last
    // argument selects the axis: true for time, false for key height.
    editor->scrollbarZoomed (0.001f, false, true);
    EXPECT_NEAR (viewedTicks(), bar, bar * 0.02) << "one bar fills the view";
    editor->scrollbarZoomed (1.0f, true, true);
    EXPECT_NEAR (viewedTicks(), editor->getContentLength(), bar * 0.1) << "the whole content";
    editor->scrollbarZoomed (0.5f, false, true);
    EXPECT_NEAR (viewedTicks(), editor->getContentLength() / 2.0, bar * 0.1);

    editor->scrollbarZoomed (0.5f, false, false);
    // The factor is the editor's height divided by the visible share and by 865. A height of 519
    // would give 519 / 0.5 / 865 = 1.2.
    EXPECT_NEAR (editor->getKeyHeightFactor(), static_cast<float> (editor->getHeight()) / 0.5f / 865.0f, 1.0e-4f);
    editor->scrollbarDoubleClicked (true);
    EXPECT_FLOAT_EQ (editor->getKeyHeightFactor(), 1.0f) << "not the first 1.3";
}

TEST_F (MIDIEditorFrame, ANewSelectionFillsTheViewWithItsNotesCentred)
{
    show (placeDetached (*notesTrack, 7680.0, 7680.0, { { 84, 0, 960 }, { 80, 960, 960 } }));
    auto& viewport = editor->getNotesViewport();
    const auto views = visibleNotes();
    ASSERT_EQ (views.size(), 2u);

    EXPECT_NEAR (editor->xFloatToSeqTime (static_cast<float> (viewport.getViewWidth())), 7680.0, editor->xFloatToSeqTime (3.0f));
    EXPECT_NEAR (viewport.getViewPositionX(), grid().getX(), 1) << "as far as the content lets it";

    // Pitch 84 is the upper note and 80 the lower, so these two edges enclose both. They lie 36
    // and 41 rows down, and the view should centre on 38.5 rows.
    const auto top = views[0]->getY(), bottom = views[1]->getBottom();
    const auto middle = viewport.getViewPositionY() + viewport.getViewHeight() / 2;
    EXPECT_NEAR (middle, (top + bottom) / 2, 1);
}

TEST_F (MIDIEditorFrame, FoldKeysHighlightsTheScaleOrTheChordNotes)
{
    const auto chord = placeChord (*mainMaster(), 0.0, 3840.0);
    show (chord);
    auto& keys = editor->getKeyColumn();
    // Ten pixels a row make the sampling simple: pitch 60 is read at y 605, the middle of its row.
    keys.setBounds (0, 0, 36, 97 * 10);
    // Each call renders the keys again, so a changed parameter shows without waiting for a
    // repaint.
    const auto keyColour = [&] (int pitch) {
        const auto image = ::Tonvia::Test::renderComponent (keys);
        return image.getPixelAt (5, (120 - pitch) * 10 + 5);
    };

    // Taken before fold_keys is set, as the unhighlighted reference that value 0 must restore
    // below.
    const auto plainC = keyColour (60), plainD = keyColour (62);
    processor().getParameterManager().setValueFloat ("fold_keys", 2.0f, false);
    EXPECT_NE (keyColour (60), plainC) << "C is in the chord";
    // G and A are both white keys, so a difference between them comes from the highlight and not
    // from the key's own colour.
    EXPECT_NE (keyColour (67), keyColour (69)) << "G is, A is not";
    EXPECT_EQ (keyColour (62), plainD);

    processor().getParameterManager().setValueFloat ("fold_keys", 0.0f, false);
    EXPECT_EQ (keyColour (60), plainC);
    ::Tonvia::Test::renderComponent (keys, "midi editor keys");
}
} // namespace
} // namespace Tonvia::UI::Layout
