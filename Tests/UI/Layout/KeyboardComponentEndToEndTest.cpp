#include "MusicTheory/Chord.h"
#include "Plugin/PluginEditor.h"
#include "Sequencer/Chord.h"
#include "Sequencer/NoteSequence.h"
#include "UI/Base/ChordComponent.h"
#include "UI/Layout/KeyboardComponent.h"
#include "UI/Layout/MainEditorComponent.h"
#include "UI/Layout/MainTrackComponent.h"
#include "UI/Layout/MainTrackViewComponent.h"

#include "Support/LaneFixture.h"
#include "Support/OpenEditor.h"
#include "Support/PaintProbe.h"
#include "Support/WindowMouse.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Layout
{
namespace
{
// The editor on the display with three chords on the Main Track, each added as a step of its own.
class KeyboardComponentEndToEndTest : public testing::Test, protected Tonvia::Test::LaneFixture
{
protected:
    void SetUp() override
    {
        for (int index = 0; index < 3; ++index)
        {
            const Sequencer::UndoManager::ScopedTransaction transaction (undoManager(), "KeyboardComponentEndToEndTest::addChord");
            chords.push_back (placeChord (*mainMaster(), index * 3840.0, 3840.0));
        }

        editor.showAtDesignSize();
    }

    MainEditorComponent& mainComponent() { return editor->getMainComponent(); }
    Components::MainTrackViewComponent& mainTrackView() { return mainComponent().getMainTrack()->getView(); }

    // The sounding root and the tile's name of every chord, in track order.
    std::vector<std::pair<int, juce::String>> shownChords()
    {
        std::vector<std::pair<int, juce::String>> shown;
        const auto& views = mainTrackView().getTrackComponent().getClipComponents();
        for (const auto& clip : chords)
        {
            const auto view = std::find_if (views.begin(), views.end(), [&clip] (const auto& candidate) { return candidate->getSequencerClip() == clip; });
            const auto* tile = view != views.end() ? dynamic_cast<Components::ChordComponent*> (view->get()) : nullptr;
            shown.emplace_back (clip->getNoteSequence()->getTransformedChord()->getInternalChord (true)->getMidiNotes().front(),
                                tile != nullptr ? tile->getShownName() : juce::String());
        }
        return shown;
    }

    void undoByKey()
    {
        ASSERT_TRUE (editor->getPeer()->handleKeyPress (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
        Tonvia::Test::drainPostedMessages();
    }

    std::vector<ClipPtr> chords;
    Tonvia::Test::OpenEditor editor { processor() };
    Tonvia::Test::WindowMouse mouse { *editor.get() };
};

// A button looks for the display's own pointer whenever its focus changes. Had the window still to
// hear the display grant its focus, the grant would move the focus off the held plus and the press
// would not count.
TEST_F (KeyboardComponentEndToEndTest, TheShownEditorAlreadyHoldsTheFocusWhenThePlusIsPressed)
{
    EXPECT_TRUE (editor->getPeer()->isFocused()) << "the display granted the window the focus";
    EXPECT_TRUE (editor->hasKeyboardFocus (true)) << "and the window heard it";

    auto& plus = editor->getMainComponent().getInstrumentPanel()->getPlusButton();
    const auto centre = plus.getLocalBounds().getCentre().toFloat();
    mouse.send (plus, centre, {});
    mouse.send (plus, centre, juce::ModifierKeys::leftButtonModifier);
    Tonvia::Test::drainPostedMessages();
    EXPECT_TRUE (plus.hasKeyboardFocus (false));
    EXPECT_TRUE (plus.isDown()) << "the press holds";
    mouse.release (plus, centre);
}

TEST_F (KeyboardComponentEndToEndTest, EachUndoAfterThePlusTakesBackOneChordAndTheSuggestionBoxFollows)
{
    using Shown = std::vector<std::pair<int, juce::String>>;
    const std::pair<int, juce::String> c { 60, "C maj" }, cSharp { 61, "C# maj" };
    auto& plus = editor->getMainComponent().getInstrumentPanel()->getPlusButton();
    mouse.click (plus, plus.getLocalBounds().getCentre().toFloat());
    EXPECT_EQ (shownChords(), (Shown { cSharp, cSharp, cSharp }));

    // One chord back per undo, the last one first, heard and shown.
    for (const auto& expected : { Shown { cSharp, cSharp, c }, Shown { cSharp, c, c }, Shown { c, c, c } })
    {
        undoByKey();
        EXPECT_EQ (shownChords(), expected);
    }

    // The next undo takes the third chord away: the box moves behind the second and where it
    // stood is painted over.
    const auto oldBox = mainTrackView().getSuggestionArea();
    const Tonvia::Test::PaintProbe probe (*editor.get(), editor->getLocalArea (&mainTrackView(), oldBox.reduced (4.0f).getSmallestIntegerContainer()));
    auto& peer = *editor->getPeer();
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { peer.performAnyPendingRepaintsNow(); return probe.getPaints() > 0; }));
    const auto paintsBefore = probe.getPaints();

    undoByKey();
    ASSERT_EQ (mainMaster()->getNumClips(), 2u);
    EXPECT_EQ (mainTrackView().getSuggestionArea().getX(), oldBox.getX() - oldBox.getWidth());
    EXPECT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { peer.performAnyPendingRepaintsNow(); return probe.getPaints() > paintsBefore; }))
        << "the box's old place is painted again";
}
} // namespace
} // namespace Tonvia::UI::Layout
