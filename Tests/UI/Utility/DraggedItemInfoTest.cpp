/*
 * Checks how a drag description is built from a grabbed clip and a selection, and how it survives
 * the trip through a juce::var. The fixture owns one arrangement with two tracks, and placedClip
 * puts real clips on them. The building tests compare uids, the var tests need no clips, and the
 * last test reloads the project so that a clip outlives its arrangement.
 */
#include "Support/ProjectFixture.h"
#include "UI/Utility/DraggedItemInfo.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tonvia::UI::Utility
{
namespace
{
using ClipInfo = DraggedItemInfo::ClipInfo;

class DraggedItemInfoTest : public testing::Test, protected Test::ProjectFixture
{
protected:
    std::shared_ptr<Sequencer::Clip> placedClip (Sequencer::Track& track, double start)
    {
        const auto uid = makeChordClip (*arrangement, { 60, 64, 67 });
        track.attachClip (uid, start, 3840, userEdit);
        return arrangement->getClip (uid);
    }

    std::shared_ptr<Sequencer::Arrangement> arrangement = makeArrangement();
    std::shared_ptr<Sequencer::Track> master = makeTrack (*arrangement, true);
    std::shared_ptr<Sequencer::Track> notes = makeTrack (*arrangement, false);
};

TEST_F (DraggedItemInfoTest, TheGrabbedClipComesFirstAndOnlyOnce)
{
    const auto grabbed = placedClip (*notes, 0);
    // The set repeats the grabbed clip and holds a null; neither may add an entry, so the four
    // clips expected below are the grabbed one and the three on master.
    std::set<std::shared_ptr<Sequencer::Clip>> selection { grabbed, nullptr };
    EXPECT_EQ (DraggedItemInfo (grabbed, { grabbed }, 0.0f, false).clips.size(), 1u);

    for (const auto start : { 3840.0, 7680.0, 11520.0 })
        selection.insert (placedClip (*master, start));

    const DraggedItemInfo info (grabbed, selection, -12.0f, false);

    ASSERT_EQ (info.clips.size(), 4u);
    EXPECT_EQ (info.clips.front(), (ClipInfo { arrangement->getUid(), notes->getUid(), grabbed->getUid() }));
    // The set orders clips by address, which can differ from run to run, so only their track is
    // checked.
    for (size_t index = 1; index < info.clips.size(); ++index)
        EXPECT_EQ (info.clips[index].trackUid, master->getUid());

    EXPECT_TRUE (DraggedItemInfo ({}, selection, 0.0f, true).clips.empty()) << "without a grabbed clip the selection is not looked at";
}

TEST_F (DraggedItemInfoTest, TheDescriptionComesBackWhole)
{
    DraggedItemInfo info;
    info.grabOffsetX = -17.25f;
    info.wholeTrack = true;
    // 0xffffffff is the largest 32-bit uid and would turn into -1 as a signed int, which fromVar
    // rejects, so it has to travel in a wider type.
    info.clips = { { 1, 2, 3 }, { 0xffffffffu, 0, 7 } };

    const auto back = DraggedItemInfo::fromVar (info.toVar());

    EXPECT_EQ (back.clips, info.clips);
    EXPECT_TRUE (back.wholeTrack);
    EXPECT_EQ (back.grabOffsetX, -17.25f);
}

TEST_F (DraggedItemInfoTest, AnythingElseIsTheEmptyDescription)
{
    using Array = juce::Array<juce::var>;
    const auto entry = [] (juce::var a, juce::var b, juce::var c) { return juce::var (Array { a, b, c }); };
    const auto good = entry (juce::int64 (1), juce::int64 (2), juce::int64 (3));

    // A valid description holds an array of clip entries, a bool and a number, in that order. A
    // uid must be range-checked before it is narrowed: 1 << 32 cut to 32 bits would be 0, which
    // the round trip above accepts.
    const std::vector<std::pair<const char*, juce::var>> malformed {
        { "a string", juce::var ("clip") },
        { "no elements", juce::var (Array {}) },
        { "two elements", juce::var (Array { Array { good }, true }) },
        { "clips not an array", juce::var (Array { juce::var ("x"), true, 0.0 }) },
        { "a null entry", juce::var (Array { Array { juce::var() }, true, 0.0 }) },
        { "an entry of two uids", juce::var (Array { Array { juce::var (Array { 1, 2 }) }, false, 0.0 }) },
        { "a uid that is text", juce::var (Array { Array { entry ("1", 2, 3) }, false, 0.0 }) },
        { "a negative uid", juce::var (Array { Array { entry (-1, 2, 3) }, false, 0.0 }) },
        { "a uid beyond 32 bits", juce::var (Array { Array { entry (juce::int64 (1) << 32, 2, 3) }, false, 0.0 }) },
        { "a flag that is not a bool", juce::var (Array { Array { good }, juce::var ("yes"), 0.0 }) },
        { "an offset that is not a number", juce::var (Array { Array { good }, true, juce::var ("0") }) },
    };

    for (const auto& [name, description] : malformed)
    {
        // One bad part voids the whole: several rows carry a valid true flag, yet it must not come
        // through beside the empty clip list.
        const auto info = DraggedItemInfo::fromVar (description);
        EXPECT_TRUE (info.clips.empty()) << name;
        EXPECT_FALSE (info.wholeTrack) << name;
        EXPECT_EQ (info.grabOffsetX, 0.0f) << name;
    }
}

TEST_F (DraggedItemInfoTest, ClipsWhoseArrangementIsGoneAreLeftOut)
{
    const auto grabbed = placedClip (*notes, 0);
    const auto text = project.serialize().toJSONString();
    // These handles would keep the old arrangement alive through the reload. The clip itself stays
    // held by grabbed, so the constructor meets a live clip without an arrangement.
    arrangement.reset();
    master.reset();
    notes.reset();
    project.deserialize (Sequencer::SerializedData::fromJSONString (text));

    EXPECT_TRUE (DraggedItemInfo (grabbed, { grabbed }, 0.0f, false).clips.empty());
}
} // namespace
} // namespace Tonvia::UI::Utility
