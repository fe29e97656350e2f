/*
 * Builds an ArrangeSidebar over a test project, selects clips in it and checks which rows appear
 * for their transforms, how tall they are and what using them does to the model. Each test places
 * chord or note clips, attaches transforms, calls select() and reads the sidebar back through
 * rows(), which turns every item into a short string. Controls are driven by calling their
 * callbacks directly. Where a callback changes the model that its own control belongs to, the
 * rebuild is posted, so the test must drain the message queue before it reads the new rows.
 */
#include "Sequencer/Arrangement.h"
#include "Sequencer/Project.h"
#include "Sequencer/Transforms/Arpeggio.h"
#include "Sequencer/Transforms/Modifiers/Inversion.h"
#include "Sequencer/Transforms/Modifiers/Octaves.h"
#include "Sequencer/Transforms/Passages.h"
#include "Sequencer/Transforms/Performances.h"
#include "Sequencer/Transforms/Voicing/VoicingTransform.h"
#include "Support/ComponentRender.h"
#include "Support/LaneFixture.h"
#include "Support/MouseEvents.h"
#include "Support/RecordingPopUpOpener.h"
#include "Sequencer/Transforms/Strumming.h"
#include "UI/Components/ScrollableLabel.h"
#include "UI/Components/SidebarCombo.h"
#include "UI/Components/TextSlider.h"
#include "UI/Layout/ArrangeSidebar.h"
#include "UI/Style/Tooltips.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Layout
{
namespace
{
// LaneFixture is a base and the sidebar a member, so the processor exists before the sidebar is
// built on it and outlives it.
class Sidebar : public Tonvia::Test::LaneFixture, public testing::Test
{
protected:
    Sidebar()
    {
        sidebar.setSize (187, 10);
        // The sidebar reports a rebuild but is resized from here, so its height follows its rows
        // after each report. Tests compare the counter before and after an action and don't rely
        // on its absolute value, since selecting clips during the setup can already have raised
        // it.
        sidebar.onControlsRebuilt = [this] {
            ++rebuilds;
            sidebar.setSize (187, sidebar.getControlsHeight());
        };
    }

    // The clip's own transforms: everything but the master-track follow goes, then these come.
    template <class T, class... Args>
    std::shared_ptr<T> attach (const ClipPtr& clip, Args&&... args)
    {
        // The transform is first created in the project, which hands back a uid, and then attached
        // to the clip's sequence by that uid. The project keeps ownership behind a weak pointer,
        // so the lock gives the test a shared pointer of its own. The cast yields null if the uid
        // doesn't lead to a T.
        auto& project = processor().getProject();
        const auto uid = project.createTransform<T> (true, userEdit, std::forward<Args> (args)...);
        clip->getNoteSequence()->attachTransform (uid, userEdit);
        return std::dynamic_pointer_cast<T> (project.getTransform (uid).lock());
    }

    ClipPtr chordClip (double start = 0.0)
    {
        // The clip lasts 3840, so tests that need several clips place them at multiples of 3840 to
        // keep them from overlapping on the master track.
        const auto clip = placeChord (*mainMaster(), start, 3840.0);
        auto& sequence = *clip->getNoteSequence();
        // The loop walks a copy of the uid list because detachTransform edits the sequence's own
        // list. Iterating over that list directly could leave the iterator invalid after the first
        // detach.
        for (const auto uid : std::list<unsigned int> (sequence.getTransforms()))
            if (const auto transform = processor().getProject().getTransform (uid).lock(); transform != nullptr && transform->getTypeString() != "masterTransform")
                sequence.detachTransform (uid, userEdit);
        return clip;
    }

    void select (std::initializer_list<ClipPtr> clips)
    {
        // The set sorts the uids and drops duplicates, so the order in which a test names its
        // clips does not reach the sidebar.
        std::set<unsigned int> uids;
        for (const auto& clip : clips)
            uids.insert (clip->getUid());
        sidebar.selectClips (uids);
    }

    // Each row as its kind and name: "|" a separator, "[name]" a pattern selector, "name" a
    // labelled control, "<text>" a button.
    std::vector<std::string> rows() const
    {
        std::vector<std::string> shown;
        // Exactly one string is added for each item, so an index into the result is also an index
        // into getItems(). rowNamed() depends on this.
        for (const auto& row : sidebar.getItems())
        {
            // The order of these checks matters: separators are sorted out first, and a button is
            // recognised by its type before the label is looked at. Whatever is left, a component
            // that is no text button and has no label, counts as a pattern selector.
            if (row.isSeparator)
                shown.emplace_back ("|");
            else if (auto* button = dynamic_cast<juce::TextButton*> (row.component.get()))
                shown.push_back ("<" + button->getButtonText().toStdString() + ">");
            else if (row.label.has_value())
                shown.push_back (dynamic_cast<juce::Label*> (row.label->get())->getText().toStdString());
            else
                shown.emplace_back ("[pattern]");
        }
        return shown;
    }

    static int heightOf (const std::vector<std::string>& shown)
    {
        // The expected height is 36 for the surroundings, 40 for each control row and 21 for each
        // separator. For "[pattern]", "|", "Density" that is 36 + 40 * 2 + 21 = 137. Without rows
        // the 36 is dropped too and the height is 0.
        const auto separators = static_cast<int> (std::count (shown.begin(), shown.end(), "|"));
        return shown.empty() ? 0 : 36 + 40 * (static_cast<int> (shown.size()) - separators) + 21 * separators;
    }

    juce::Component* rowNamed (const std::string& name)
    {
        // Looks the name up in the strings of rows(), so a button must be asked for with its angle
        // brackets, as in "<Re-attach>". With several equal names the first one wins, and an
        // unknown name gives null.
        const auto shown = rows();
        const auto at = std::find (shown.begin(), shown.end(), name);
        return at == shown.end() ? nullptr : sidebar.getItems()[static_cast<size_t> (at - shown.begin())].component.get();
    }

    ArrangeSidebar sidebar { processor() };
    int rebuilds = 0;
};

using Rows = std::vector<std::string>;

TEST_F (Sidebar, AChainBecomesItsRowsInSidebarOrder)
{
    // An empty selection must leave neither rows nor the fixed 36 of surrounding height.
    select ({});
    EXPECT_TRUE (rows().empty());
    EXPECT_EQ (sidebar.getControlsHeight(), 0);

    const auto clip = chordClip();
    // The voicing is attached before the arpeggio, yet the pattern selector is expected on top:
    // the sidebar has an order of its own and does not follow the order of attaching.
    attach<Sequencer::Voicing::Transform> (clip);
    attach<Sequencer::Arpeggio::Transform> (clip);
    select ({ clip });
    const auto arpeggioAndVoicing = rows();
    // The size is asserted, not just expected, because the lines below index the first two rows
    // and call back(), which would be undefined on an empty vector.
    ASSERT_GE (arpeggioAndVoicing.size(), 4u);
    EXPECT_EQ (arpeggioAndVoicing[0], "[pattern]");
    EXPECT_EQ (arpeggioAndVoicing[1], "|") << "the pattern selector is followed by a separator";
    EXPECT_NE (std::find (arpeggioAndVoicing.begin(), arpeggioAndVoicing.end(), "Density"), arpeggioAndVoicing.end()) << "timing rows, above the voicing";
    EXPECT_NE (arpeggioAndVoicing.back(), "|") << "no trailing separator";
    EXPECT_EQ (sidebar.getControlsHeight(), heightOf (arpeggioAndVoicing));
    sidebar.setSize (187, sidebar.getControlsHeight());
    Tonvia::Test::renderComponent (sidebar, "sidebar arpeggio and voicing");

    // The same arpeggio without a voicing serves as the counterpart: the "Density" row must go,
    // and the list must be shorter than the one above.
    const auto alone = chordClip (3840.0);
    attach<Sequencer::Arpeggio::Transform> (alone);
    select ({ alone });
    const auto arpeggio = rows();
    EXPECT_EQ (std::find (arpeggio.begin(), arpeggio.end(), "Density"), arpeggio.end()) << "no voicing: no timing rows";
    EXPECT_LT (arpeggio.size(), arpeggioAndVoicing.size());

    const auto modifiers = chordClip (7680.0);
    attach<Sequencer::Transforms::Modifiers::Inversion> (modifiers);
    attach<Sequencer::Transforms::Modifiers::Octaves> (modifiers);
    select ({ modifiers });
    const auto modifierRows = rows();
    EXPECT_EQ (std::count (modifierRows.begin(), modifierRows.end(), "|"), 0) << "inversion and octave take no separator";
    EXPECT_EQ (sidebar.getControlsHeight(), heightOf (rows()));
}

TEST_F (Sidebar, ABypassedTransformShowsNothingAndTogglingRebuilds)
{
    const auto clip = chordClip();
    const auto inversion = attach<Sequencer::Transforms::Modifiers::Inversion> (clip);
    select ({ clip });
    const auto shown = rows();
    ASSERT_FALSE (shown.empty());

    // The count is taken after select(), so only rebuilds caused by the bypass property are
    // measured. No second select() follows: the sidebar has to notice the property change by
    // itself.
    const auto before = rebuilds;
    inversion->properties.set ("bypass", true, userEdit);
    EXPECT_GT (rebuilds, before);
    EXPECT_TRUE (rows().empty());
    inversion->properties.set ("bypass", false, userEdit);
    EXPECT_EQ (rows(), shown);
}

TEST_F (Sidebar, ADetachedClipOffersReattachUnlessItsTrackIsDetached)
{
    const auto track = addTrack (main());
    const auto clip = placeNotes (*track, 0.0, 3840.0);
    clip->getNoteSequence()->setDetached (true, userEdit);
    select ({ clip });
    ASSERT_EQ (rows(), (Rows { "<Re-attach>" }));
    auto* button = dynamic_cast<juce::TextButton*> (rowNamed ("<Re-attach>"));
    EXPECT_EQ (button->getTooltip(), Tooltips::SidebarReattach);

    // The click makes the model notify inside the button's own callback: the rebuild waits.
    button->onClick();
    // The fallback is true, so this passes only if the click really stored false. A property that
    // was merely missing would read as true and fail.
    EXPECT_FALSE (clip->getNoteSequence()->properties.getOrDefault ("detached", true));
    EXPECT_EQ (undoManager().getUndoDescription().isNotEmpty(), true);
    // Runs the posted rebuild. The button pointer must not be used after this, because its row is
    // replaced.
    Tonvia::Test::drainPostedMessages();
    const auto afterClick = rows();
    EXPECT_EQ (std::find (afterClick.begin(), afterClick.end(), "<Re-attach>"), afterClick.end());

    // With the track detached as well, re-attaching the clip alone is not offered, so the same
    // clip that had one row above now has none.
    track->properties.set ("detached", true, userEdit);
    clip->getNoteSequence()->setDetached (true, userEdit);
    select ({ clip });
    EXPECT_TRUE (rows().empty());
}

TEST_F (Sidebar, AutoVoiceLeadingLeadsEachChordByStartInOneStep)
{
    std::vector<ClipPtr> clips;
    for (int i = 0; i < 3; ++i)
    {
        clips.push_back (chordClip (3840.0 * i));
        attach<Sequencer::Transforms::Modifiers::Inversion> (clips.back());
    }
    // The second and third chords get notes of their own so that the closest inversion to the
    // first chord is not the root position. The assertions on expected[1] and expected[2] confirm
    // this, since a result of 0 would also be met by doing nothing.
    clips[1]->getNoteSequence()->setChord (std::vector<unsigned char> { 77, 81, 84 }, userEdit);
    clips[2]->getNoteSequence()->setChord (std::vector<unsigned char> { 43, 47, 50 }, userEdit);
    // Clears the steps left by the setup, so the history holds only what applyVoiceLeading()
    // records.
    undoManager().clearUndoHistory();
    select ({ clips[2], clips[0], clips[1] });
    ASSERT_FALSE (rows().empty());
    EXPECT_EQ (rows().front(), "<Auto Voice Leading>");

    const auto before = json();
    // The reference is the earliest chord, and the expected inversions are worked out before
    // applyVoiceLeading() runs, as it changes the transformed notes they are computed from. All
    // chords are compared with this same reference, not with their neighbour.
    const auto reference = clips[0]->getNoteSequence()->getTransformedChordNotes();
    std::vector<int> expected;
    for (const auto& clip : clips)
        expected.push_back (Sequencer::findClosestInversion (reference, clip->getNoteSequence()->getTransformedChordNotes()).first);
    ASSERT_NE (expected[1], 0);
    ASSERT_NE (expected[2], 0);

    sidebar.applyVoiceLeading();
    for (size_t i = 0; i < clips.size(); ++i)
    {
        const auto inversion = clips[i]->getNoteSequence()->getTransformOfType (typeid (Sequencer::Transforms::Modifiers::Inversion), false).lock();
        EXPECT_EQ (inversion->properties.getOrDefault ("inversion", 0), expected[i]) << i;
    }
    EXPECT_EQ (undoManager().getUndoDescription(), "ArrangeSidebar::applyVoiceLeading");
    // A single undo must restore the whole project text, which holds only if all the inversions
    // were written in one step.
    ASSERT_TRUE (undoManager().undo());
    EXPECT_TRUE (json() == before) << "one undo gives back every inversion";

    const auto other = addTrack (main(), false);
    const auto notes = placeNotes (*other, 0.0, 3840.0);
    // Adding a clip of plain notes to the selection takes the button away. The emptiness check
    // comes first because front() may not be called on an empty vector.
    select ({ clips[0], notes });
    EXPECT_TRUE (rows().empty() || rows().front() != "<Auto Voice Leading>");
}

TEST_F (Sidebar, SeveralClipsShareRowsOnlyWhenTheirChainsLineUp)
{
    const auto first = chordClip();
    const auto second = chordClip (3840.0);
    const auto one = attach<Sequencer::Transforms::Modifiers::Inversion> (first);
    const auto two = attach<Sequencer::Transforms::Modifiers::Inversion> (second);
    // The two clips now disagree, one on its default and one at 2, yet they must still share one
    // "Inversion" row: the kinds of transform have to match, not their values.
    two->properties.set ("inversion", 2, userEdit);
    undoManager().clearUndoHistory();
    select ({ first, second });

    auto* slider = dynamic_cast<Components::TextSlider*> (rowNamed ("Inversion"));
    ASSERT_NE (slider, nullptr);
    EXPECT_FALSE (sidebar.getItems()[1].component == nullptr);
    auto* multi = dynamic_cast<juce::Slider*> (slider);
    ASSERT_NE (multi, nullptr);
    // The synchronous notification runs the slider's handler before setValue returns, so both
    // clips can be checked on the next lines without draining messages.
    multi->setValue (1.0, juce::sendNotificationSync);
    EXPECT_EQ (one->properties.getOrDefault ("inversion", 0), 1);
    EXPECT_EQ (two->properties.getOrDefault ("inversion", 0), 1);
    ASSERT_TRUE (undoManager().undo());
    EXPECT_FALSE (undoManager().canUndo()) << "one step for both";

    // The clip later in the set holding more transforms than the first: nothing lines up.
    const auto& later = first.get() < second.get() ? second : first;
    attach<Sequencer::Transforms::Modifiers::Octaves> (later);
    select ({ first, second });
    EXPECT_EQ (rows(), (Rows { "<Auto Voice Leading>" }));
}

TEST_F (Sidebar, SharedIdentifiersTakeTheirKindsTooltips)
{
    const auto passages = chordClip();
    attach<Sequencer::Passages::Transform> (passages, juce::Uuid());
    select ({ passages });
    auto* passageRow = rowNamed ("Resolution");
    ASSERT_NE (passageRow, nullptr);
    // The text is copied out now because the next select() rebuilds the rows, after which
    // passageRow may no longer point to a living component.
    const auto passageTip = dynamic_cast<juce::SettableTooltipClient*> (passageRow)->getTooltip();

    const auto performance = chordClip (3840.0);
    attach<Sequencer::Expression::Performances::Transform> (performance, juce::Uuid());
    select ({ performance });
    // This row has the same label as the one above, so only the kind of transform behind it can
    // decide which of the two tooltips it gets.
    auto* expressionRow = rowNamed ("Resolution");
    ASSERT_NE (expressionRow, nullptr);
    EXPECT_EQ (passageTip, Tooltips::SidebarPassageRes);
    EXPECT_EQ (dynamic_cast<juce::SettableTooltipClient*> (expressionRow)->getTooltip(), Tooltips::SidebarExpResolution);
}
TEST_F (Sidebar, APatternStepThatReplacesTheMotionRebuildsAfterItsOwnCallback)
{
    Tonvia::Test::RecordingPopUpOpener opener (processor());
    const auto clip = chordClip();
    const auto arpeggio = attach<Sequencer::Arpeggio::Transform> (clip);
    select ({ clip });
    auto* combo = dynamic_cast<Components::SidebarCombo*> (sidebar.getItems().front().component.get());
    ASSERT_NE (combo, nullptr);
    ASSERT_NE (combo->getNextArrow(), nullptr);

    // The Motion pop-up's part: the step crosses to another kind of motion, so the chain changes
    // and the sidebar is asked to rebuild while the arrow's callback still runs.
    opener.onStep = [&] (const auto&) {
        clip->getNoteSequence()->detachTransform (arpeggio->getUid(), userEdit);
        clip->getNoteSequence()->attachTransform (processor().getProject().createTransform<Sequencer::Strumming::Transform> (true, userEdit, Sequencer::Strumming::ProfileType::Slow), userEdit);
    };
    // Calling the arrow's callback reaches the opener, whose onStep swaps the arpeggio for a
    // strumming transform while this call is still on the stack. Were the sidebar to rebuild at
    // once, it would destroy the arrow whose callback is running.
    combo->getNextArrow()->onClick();
    ASSERT_EQ (opener.steps.size(), 1u);
    EXPECT_TRUE (opener.steps[0].next);
    EXPECT_FALSE (opener.steps[0].first) << "not global";
    EXPECT_TRUE (opener.steps[0].fromTransformCombo) << "to the clips";
    EXPECT_EQ (opener.steps[0].settings.clipUids, std::vector<unsigned int> { clip->getUid() });
    Tonvia::Test::drainPostedMessages();
    // From here combo is only compared as an address and not dereferenced, since the rebuild has
    // replaced its row.
    EXPECT_NE (sidebar.getItems().front().component.get(), combo) << "rebuilt once the callback returned";

    auto* strumming = dynamic_cast<Components::SidebarCombo*> (sidebar.getItems().front().component.get());
    ASSERT_NE (strumming, nullptr);
    strumming->onClick();
    ASSERT_EQ (opener.openings.size(), 1u);
    EXPECT_EQ (opener.openings[0].type, Components::PopUpOpener::motions);
    ASSERT_TRUE (opener.openings[0].settings.has_value());
    EXPECT_TRUE (opener.openings[0].settings->showChordFollowMotion);
    // The function is copied and then called as the pop-up would call it after a choice. It must
    // rebuild exactly once and straight away, as no messages are drained before the count is
    // checked.
    const auto applied = opener.openings[0].settings->onSelectionApplied;
    ASSERT_TRUE (applied);
    const auto before = rebuilds;
    applied();
    EXPECT_EQ (rebuilds, before + 1);
}
} // namespace
} // namespace Tonvia::UI::Layout
