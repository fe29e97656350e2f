/*
 * Tests what the ExpressionTransform base does before a motion gets to play: it resolves the
 * expression set, registers the parameters, checks the slice's chords and works out the speed.
 * RecordingMotion stands in for a real motion and stores the arguments of each call, so a test
 * runs applyMotionTransform and then reads the last record, or checks that none was added. The
 * fixture fills a library with four sets, and tests pick one by its index in libraryPhrases. Two
 * further tests cover the mapping from folder to expression type and the velocity formula, which
 * need no project.
 */
#include "Sequencer/Transforms/Expressions.h"
#include "Sequencer/Transforms/ValueConversions.h"
#include "Support/ChordSlices.h"
#include "Support/ExpressionFixtures.h"
#include "Support/ProjectFixture.h"

#include <gtest/gtest.h>

namespace Tonvia::Sequencer::Expression
{
namespace
{
// A motion that records what the base hands it and plays the slice unchanged.
class RecordingMotion : public ExpressionTransform
{
public:
    RecordingMotion (unsigned int uid, Project& owner, UndoManager& manager, bool serialise, juce::Uuid pattern)
        : ExpressionTransform (uid, owner, manager, serialise, pattern)
    {
    }

    std::type_index getType() const override { return typeid (RecordingMotion); }
    std::string_view getTypeString() const override { return "recordingMotion"; }

    // Reached through applyMotionTransform, and only when the base accepts the slice; a rejected
    // slice leaves no record.
    bool applyExpressionTransform (std::vector<TransformedNote>& slice,
                                   const std::shared_ptr<const Data::ExpressionSet>& set,
                                   const std::shared_ptr<Chord>& chord,
                                   double speedFactor) const override
    {
        // Set and chord are kept as shared pointers, so tests can compare identity with the
        // library's set and the slice's chord. Of the notes only the number is kept.
        calls.push_back ({ slice.size(), set, chord, speedFactor });
        return true;
    }

    struct Call
    {
        size_t notes;
        std::shared_ptr<const Data::ExpressionSet> set;
        std::shared_ptr<Chord> chord;
        double speedFactor;
    };

    // Mutable because applyExpressionTransform is const and still has to add its record.
    mutable std::vector<Call> calls;
};

// Each row is name, folder, subfolder. Tests address rows by index and expect the first row to be
// the library's first set, so reordering them changes what those tests check.
const std::vector<Tonvia::Test::PhraseFixture> libraryPhrases {
    { "Ballad 1", "Performances", "Ballads" },
    { "Walking 1", "Bass", "Walking" },
    { "Pulse 1", "Rhythms", "Pulses" },
    { "Strums 1", "StrummedSequences", "Folk" },
};

class ExpressionTransformTest : public ::testing::Test, public Tonvia::Test::ProjectFixture
{
protected:
    void SetUp() override
    {
        // Two tags each, so every set is listed three times by the library's trees.
        Tonvia::Test::buildLibrary (expressionSets, libraryPhrases,
                            { { "Performances", "Ballad 1", "Calm", "Pop" },
                              { "Bass", "Walking 1", "Calm", "Jazz" },
                              { "Rhythms", "Pulse 1", "Bright", "Pop" },
                              { "StrummedSequences", "Strums 1", "Bright", "Folk" } });
        // A set missing from the library would make later lookups by id fall back to another set,
        // so the fixture stops here instead.
        ASSERT_EQ (expressionSets.getAllExpressionSets().size(), libraryPhrases.size());
    }

    // A null pattern gives a blank motion without set or parameters, ready for deserialize.
    std::shared_ptr<RecordingMotion> makeMotion (const juce::Uuid& pattern)
    {
        return Transform::make_shared<RecordingMotion> (1, project, undoManager, true, pattern);
    }

    static juce::Uuid uuidOf (size_t index) { return Tonvia::Test::fixtureUuid (libraryPhrases[index]); }

    // Null means that the transform has no such parameter, which the restore test uses as its
    // evidence. The result points into the attachment, so the transform has to stay alive while it
    // is read.
    static const ParameterManager::ParamData* findParameter (const Transform& transform, const juce::String& identifier)
    {
        for (const auto& attachment : transform.getAttachments())
            if (attachment->getParamData().paramID == identifier)
                return &attachment->getParamData();

        return nullptr;
    }
};

TEST_F (ExpressionTransformTest, InitStoresTheSetAndItsTypeAndRegistersBothChoices)
{
    const auto motion = makeMotion (uuidOf (1));

    EXPECT_EQ (motion->getExpressionUuid(), uuidOf (1));
    // The 7 is only the fallback for a property that was not stored; the restore test reads it
    // back to see that the type is still unset.
    EXPECT_EQ (motion->properties.getOrDefault ("expressionType", 7), static_cast<int> (ExpressionType::Bass));
    EXPECT_EQ (motion->getTitle(), "Walking 1");
    EXPECT_EQ (motion->getMainTitle(), "Bass");
    // Storing the set and its type during creation must not leave a step the user could undo.
    EXPECT_FALSE (undoManager.canUndo());

    const auto* pattern = findParameter (*motion, "pattern");
    ASSERT_NE (pattern, nullptr);
    EXPECT_EQ (pattern->name, "ExpressionSet");
    EXPECT_FALSE (pattern->isHostParameter);
    EXPECT_EQ (pattern->defaultBigValue, Transforms::dataValueUuidToBig (uuidOf (1)));

    // One choice per set although the trees list each three times, in the library's walk order.
    std::vector<juce::String> names;
    for (const auto& [key, name] : pattern->bigChoices)
        names.push_back (name);

    std::vector<juce::String> walked;
    // Keeps the first sighting of each set. Comparing names is enough because the four fixture
    // names differ.
    for (const auto& set : expressionSets.getAllExpressions())
        if (std::find (walked.begin(), walked.end(), set->name) == walked.end())
            walked.push_back (set->name);

    // Compares order as well as content, so the choices have to follow the walk and not, say, the
    // alphabet.
    EXPECT_EQ (names, walked);
    EXPECT_EQ (names.size(), libraryPhrases.size());
    EXPECT_EQ (pattern->bigChoices.at (Transforms::dataValueUuidToBig (uuidOf (2))), "Pulse 1");

    const auto* resolution = findParameter (*motion, "resolution");
    ASSERT_NE (resolution, nullptr);
    EXPECT_EQ (resolution->name, "Resolution");
    EXPECT_EQ (resolution->defaultBigValue, Transforms::intToBig (Normal));
    ASSERT_EQ (resolution->bigChoices.size(), 5u);
    EXPECT_EQ (resolution->bigChoices.at (Transforms::intToBig (Half)), "x0.5");
    EXPECT_EQ (resolution->bigChoices.at (Transforms::intToBig (Double)), "x2");
}

TEST_F (ExpressionTransformTest, RestoredMotionRegistersOnlyOnceItsDataIsRead)
{
    const auto original = makeMotion (uuidOf (2));
    // Changed before serializing, so the restored parameter can be told apart from a fresh one,
    // whose default is Normal.
    original->properties.set ("resolution", static_cast<int> (Double), userEdit);

    const auto restored = makeMotion (juce::Uuid::null());
    EXPECT_EQ (findParameter (*restored, "pattern"), nullptr);
    EXPECT_EQ (findParameter (*restored, "resolution"), nullptr);
    EXPECT_EQ (restored->properties.getOrDefault ("expressionType", 7), 7);

    restored->deserialize (original->serialize());
    EXPECT_EQ (restored->getExpressionUuid(), uuidOf (2));
    EXPECT_EQ (restored->properties.getOrDefault ("expressionType", 7), static_cast<int> (ExpressionType::Rhythms));
    // Equal counts show that reading the data registers each parameter once, with no duplicates.
    EXPECT_EQ (restored->getAttachments().size(), original->getAttachments().size());
    ASSERT_NE (findParameter (*restored, "resolution"), nullptr);
    // The default comes from the stored property, so the order matters: data first, registration
    // second.
    EXPECT_EQ (findParameter (*restored, "resolution")->defaultBigValue, Transforms::intToBig (Double));
    // Double speed halves the base length: 3840 / 2 = 1920.
    EXPECT_EQ (restored->getQuantization(), 1920.0);
}

TEST_F (ExpressionTransformTest, UnknownSetPlaysTheFirstAndAnEmptyLibraryReadsError)
{
    // A default-constructed juce::Uuid is random, so it matches no set. That differs from the null
    // id, which falls back to nothing.
    const auto unknown = juce::Uuid();
    const auto motion = makeMotion (unknown);
    const auto first = expressionSets.getAllExpressionSets().front();

    EXPECT_EQ (motion->getExpressionSet(), first);
    EXPECT_EQ (motion->getTitle(), first->name);
    EXPECT_EQ (motion->getMainTitle(), first->folder);
    EXPECT_EQ (motion->properties.getOrDefault ("expressionType", 7), static_cast<int> (getExpressionType (first)));

    // The same motion now reports "ERROR", so the set is looked up on each request and not held
    // from creation.
    expressionSets.clearExpressionsSets();
    EXPECT_EQ (motion->getTitle(), "ERROR");
    EXPECT_EQ (motion->getMainTitle(), "ERROR");

    Tonvia::Test::ChordSlices slices;
    auto notes = slices.add ({ 60, 64, 67 }, 0.0, 3840.0).take();
    // Without a set the base returns false and never calls the motion, even though the slice
    // itself is valid.
    EXPECT_FALSE (motion->applyMotionTransform (notes));
    EXPECT_TRUE (motion->calls.empty());
}

TEST_F (ExpressionTransformTest, SpeedChoicesGiveFactorAndQuantization)
{
    const auto motion = makeMotion (uuidOf (0));
    Tonvia::Test::ChordSlices slices;

    // Columns are the stored resolution, its factor and the quantization, which is 3840 divided by
    // the factor: 3840 / 0.75 = 5120 and 3840 / 1.5 = 2560. Values outside 0 to 4, here 7 and -1,
    // play at normal speed.
    const std::vector<std::tuple<int, double, double>> cases {
        { 0, 0.5, 7680.0 }, { 1, 0.75, 5120.0 }, { 2, 1.0, 3840.0 }, { 3, 1.5, 2560.0 }, { 4, 2.0, 1920.0 },
        { 7, 1.0, 3840.0 }, { -1, 1.0, 3840.0 },
    };

    for (const auto& [resolution, factor, quantization] : cases)
    {
        motion->properties.set ("resolution", resolution, InvisibleAction);
        auto notes = slices.add ({ 60 }, 0.0, 960.0).take();

        EXPECT_EQ (getSpeedFactor (resolution), factor) << resolution;
        EXPECT_NEAR (motion->getQuantization(), quantization, 1e-9) << resolution;
        ASSERT_TRUE (motion->applyMotionTransform (notes));
        EXPECT_EQ (motion->calls.back().speedFactor, factor) << resolution;
    }
}

TEST_F (ExpressionTransformTest, SliceChordCheck)
{
    const auto motion = makeMotion (uuidOf (0));
    Tonvia::Test::ChordSlices slices;
    slices.add ({ 60, 64, 67 }, 0.0, 3840.0).add ({ 62, 65 }, 3840.0, 3840.0);
    const auto both = slices.take();

    // The first three notes belong to the first chord and the last two to the second, so this
    // slice holds exactly one chord.
    auto oneChord = std::vector<TransformedNote> (both.begin(), both.begin() + 3);
    ASSERT_TRUE (motion->applyMotionTransform (oneChord));
    EXPECT_EQ (motion->calls.back().chord, slices.chords[0]);
    EXPECT_EQ (motion->calls.back().notes, 3u);
    EXPECT_EQ (motion->calls.back().set, expressionSets.getAllExpressionSets().front());

    // A slice where no note has a chord is accepted, and the motion receives a null chord.
    auto noChord = oneChord;
    for (auto& note : noChord)
        note.chord.reset();
    ASSERT_TRUE (motion->applyMotionTransform (noChord));
    EXPECT_EQ (motion->calls.back().chord, nullptr);

    const auto callsBefore = motion->calls.size();
    auto mixedChords = both;
    auto someWithout = oneChord;
    someWithout[1].chord.reset();
    auto firstWithout = oneChord;
    firstWithout[0].chord.reset();
    std::vector<TransformedNote> empty;

    // These slices are refused: two different chords, a chord missing in the middle, a chord
    // missing on the first note, and no notes at all. The notes have to agree, either on one chord
    // or on having none.
    for (auto* slice : { &mixedChords, &someWithout, &firstWithout, &empty })
    {
        const auto before = *slice;
        EXPECT_FALSE (motion->applyMotionTransform (*slice));
        EXPECT_EQ (slice->size(), before.size());
    }

    // Refusal happens before the motion is called, so the number of records stays the same.
    EXPECT_EQ (motion->calls.size(), callsBefore);

    // Uses a slice that was accepted above, so the missing set alone causes the refusal, although
    // the library is filled.
    const auto withoutSet = makeMotion (juce::Uuid::null());
    EXPECT_FALSE (withoutSet->applyMotionTransform (oneChord));
}

TEST (ExpressionType, ByFolderIgnoringCase)
{
    const std::vector<std::pair<juce::String, ExpressionType>> cases {
        { "Performances", ExpressionType::Performances },
        { "Phrases", ExpressionType::Phrases },
        { "Rhythms", ExpressionType::Rhythms },
        { "bass", ExpressionType::Bass },
        { "MELODY", ExpressionType::Melody },
        { "Sequences", ExpressionType::Sequences },
        { "StrummedSequences", ExpressionType::StrummedSequences },
        { "Passages", NoExpressionType },
        { "", NoExpressionType },
    };

    // The folder decides the type; set name and subfolder are the same in every row. Unknown and
    // empty folders give NoExpressionType, as does a null set.
    for (const auto& [folder, type] : cases)
        EXPECT_EQ (getExpressionType (Tonvia::Test::makeExpressionSet ({ "Set", folder, "Sub" })), type) << folder;

    EXPECT_EQ (getExpressionType (nullptr), NoExpressionType);
}

// The rows fit the mean of both velocities times the accent, rounded and then held within 38 to
// 114. For 100 and 20 the mean is 60. The accent comes before the limit: 127 x 0.65 = 82.55 gives
// 83, whereas limiting to 114 first would give 74. Likewise 93.5 x 0.85 = 79.475 gives 79, and an
// accent of 2 still ends at 114.
TEST (ExpressionVelocity, ChordAndEventVelocitiesWithAccent)
{
    // chord note, event, accent, velocity
    const std::vector<std::tuple<int, int, float, int>> cases {
        { 100, 20, 1.0f, 60 },   { 10, 10, 1.0f, 38 },  { 127, 127, 1.0f, 114 }, { 100, 100, 1.0f, 100 },
        { 127, 127, 0.65f, 83 }, { 127, 60, 0.85f, 79 }, { 0, 0, 1.0f, 38 },      { 300, 300, 1.0f, 114 },
        { -40, -40, 1.0f, 38 },  { 127, 127, 2.0f, 114 },
    };

    for (const auto& [chordVelocity, eventVelocity, accent, expected] : cases)
        EXPECT_EQ (ExpressionTransform::getExpressionVelocity (chordVelocity, eventVelocity, accent), expected)
            << chordVelocity << " " << eventVelocity << " " << accent;
}
} // namespace
} // namespace Tonvia::Sequencer::Expression
