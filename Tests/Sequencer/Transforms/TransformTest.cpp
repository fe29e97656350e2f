/*
 * Tests the behaviour that Transform provides to its subclasses, with Octaves as the concrete
 * example, and then the value conversions and note list helpers used around it. The central
 * subject is the tie between the property bag and the parameter attachments: a write on one side
 * has to reach the other, trigger a reapply and land in the undo history as the chosen action
 * says. TransformLog records the observer callbacks in order, which lets the tests tell a property
 * write, a control change and an undo apart by their event lists.
 */
#include "Sequencer/Transforms/Modifiers/Octaves.h"
#include "Sequencer/Transforms/Modifiers/Velocity.h"
#include "Sequencer/Transforms/ValueConversions.h"
#include "Support/ProjectFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace Tonvia::Sequencer
{
namespace
{
using Transforms::Modifiers::Octaves;

// Turns observer callbacks into strings in a single list, so a test can check their order and
// number as well as their kind. Create it after the setup writes, or those show up in the list
// too.
class TransformLog : public Transform::Observer
{
public:
    explicit TransformLog (Transform& transform) : scope (*this, transform) {}

    void onTransformNeedsReapply (Transform&) override { events.push_back ("reapply"); }

    void onTransformPropertyChanged (Transform&, const std::string& key, const std::any&, const std::optional<std::any>&) override
    {
        events.push_back ("property " + key);
    }

    std::vector<std::string> events;

private:
    // Declared after events, so it is built last and destroyed first: for as long as it exists,
    // the list that the callbacks fill exists too.
    ScopedObserver<TransformLog, Transform> scope;
};

// The velocity is fixed at 100, so a test that has to tell two notes with the same key apart
// overwrites it afterwards.
TransformedNote noteAt (double start, unsigned char key, double length = 480.0)
{
    TransformedNote note;
    note.timeStart = start;
    note.timeLength = length;
    note.noteKey = key;
    note.noteVelocity = 100;
    return note;
}

} // namespace

// Lets a test register a control of its own on the transform's "octave" property.
class ExposedOctaves : public Octaves
{
public:
    using Octaves::Octaves;
    using Octaves::registerParameter;
};

namespace
{
TEST (TransformBaseTest, BypassStopsApplyUnlessForced)
{
    Tonvia::Test::ProjectFixture fixture;
    auto octaves = Transform::make_shared<Octaves> (1, fixture.project, fixture.undoManager, true);
    octaves->properties.set ("octave", 1, InvisibleAction);
    octaves->properties.set ("bypass", true, InvisibleAction);

    std::vector<TransformedNote> notes { noteAt (0, 60) };
    // The second argument forces the transform past its bypass. Without it the call returns false
    // and leaves key 60 alone; with it, one octave up gives 60 + 12 = 72.
    EXPECT_FALSE (octaves->apply (notes, false));
    EXPECT_EQ (Chord::getMidiNotes (notes), std::vector<unsigned char> { 60 });

    EXPECT_TRUE (octaves->apply (notes, true));
    EXPECT_EQ (Chord::getMidiNotes (notes), std::vector<unsigned char> { 72 });

    // Bypass is cleared first, so that the refusal below can come only from detachedClip.
    octaves->properties.set ("bypass", false, InvisibleAction);
    octaves->properties.set ("detachedClip", true, InvisibleAction);
    EXPECT_FALSE (octaves->apply (notes, false));
}

class ParameterBindingTest : public testing::Test, protected Test::ProjectFixture
{
protected:
    std::shared_ptr<ExposedOctaves> octaves = Transform::make_shared<ExposedOctaves> (3, project, undoManager, true);
};

TEST_F (ParameterBindingTest, PropertyWritesMoveTheAttachmentAndReapply)
{
    TransformLog log (*octaves);
    octaves->properties.set ("octave", 2, userEdit);

    // The reapply request arrives before the property notification, so an observer that hears of
    // the new value has already been told to reapply.
    EXPECT_EQ (log.events, (std::vector<std::string> { "reapply", "property octave" }));

    log.events.clear();
    // No parameter is bound to "name", so the write is announced but asks for no reapply.
    octaves->properties.set ("name", std::string ("Lift"), userEdit);
    EXPECT_EQ (log.events, std::vector<std::string> { "property name" });
}

TEST_F (ParameterBindingTest, ControlChangesAreOneUndoStepWithoutAnEcho)
{
    ParameterManager::ParamData description;
    // The paramID is also the property key: it is what ties this control to "octave" in the bag.
    // The two conversion functions translate between the stored int and the control's float, so
    // 2.0 below is stored as 2.
    description.paramID = "octave";
    description.type = ParameterManager::ParamData::Type::Int;
    description.dataValueToFloat = Transforms::intDataToFloat;
    description.floatToDataValue = Transforms::floatToIntData;
    // registerParameter hands out a weak pointer, so it has to be locked before use, and the
    // shared pointer keeps the control alive through the test.
    const auto control = octaves->registerParameter (description).lock();

    TransformLog log (*octaves);
    control->setValue (2.0f, true, true);

    EXPECT_EQ (octaves->properties.getOrDefault ("octave", 0), 2);
    // Compared with a direct property write, "property octave" is missing: a change that starts at
    // the control is not announced as a property change.
    EXPECT_EQ (log.events, std::vector<std::string> { "reapply" });
    EXPECT_EQ (undoManager.getNumActionsInCurrentTransaction(), 1);

    undoManager.undo();
    EXPECT_EQ (octaves->properties.getOrDefault ("octave", 0), 0);
}

// Undo and redo repeat the control change's choices: they must still reach the control and the notes.
TEST_F (ParameterBindingTest, UndoingAControlChangeMovesTheControlBackAndReapplies)
{
    // Stores a 0 without an undo step, so that undoing the control change has an earlier value to
    // go back to.
    octaves->properties.set ("octave", 0, InvisibleAction);
    const auto& attachments = octaves->getAttachments();
    const auto control = std::find_if (attachments.begin(), attachments.end(),
                                       [] (const auto& attachment) { return attachment->getParamData().paramID == "octave"; });
    // Must stop the test on failure, since the iterator is dereferenced next.
    ASSERT_NE (control, attachments.end());
    (*control)->setValue (2.0f, true, true);

    TransformLog log (*octaves);
    // Undo has to come first, because redo has nothing to repeat before it. Each pass names the
    // control value it should leave behind: 0 after undo, 2 after redo.
    for (const auto& [redo, expected] : { std::pair { false, 0.0f }, std::pair { true, 2.0f } })
    {
        log.events.clear();
        if (redo)
            undoManager.redo();
        else
            undoManager.undo();
        EXPECT_FLOAT_EQ ((*control)->getParamData().value, expected) << (redo ? "redo" : "undo");
        // Unlike the control change itself, undo and redo do announce the property, so the control
        // and other listeners can follow a value that they did not set.
        EXPECT_EQ (log.events, (std::vector<std::string> { "reapply", "property octave" }));
    }
}

TEST_F (ParameterBindingTest, ResetRecordsOneStepOnlyInANewTransaction)
{
    octaves->properties.set ("octave", 2, InvisibleAction);
    // With InvisibleAction the reset still changes the value, but leaves nothing to undo.
    octaves->reset (InvisibleAction);
    // The fallback 9 differs from the expected 0, so a reset that merely removed the property
    // would fail.
    EXPECT_EQ (octaves->properties.getOrDefault ("octave", 9), 0);
    EXPECT_FALSE (undoManager.canUndo());

    // Moves the value away from 0 again, which gives the second reset something to change.
    octaves->properties.set ("octave", 3, InvisibleAction);
    octaves->reset (userEdit);
    EXPECT_EQ (octaves->properties.getOrDefault ("octave", 9), 0);
    ASSERT_TRUE (undoManager.canUndo());
    EXPECT_EQ (undoManager.getUndoDescription(), "Transform::reset");
}

// The shared parameters (bypass, octave) get their attachments only when asked for: they must
// hold what the bag reported meanwhile, stay in registration order and write back once built.
TEST_F (ParameterBindingTest, AttachmentsBuiltOnDemandHoldWhatTheBagReported)
{
    // The two writes differ in their action. The userEdit one is notified and recorded, which
    // accounts for the 2.0 and the single undo action below; the InvisibleAction one changes the
    // bag without either, so the bypass control still reads 0.0.
    octaves->properties.set ("octave", 2, userEdit);
    octaves->properties.set ("bypass", true, InvisibleAction);

    ParameterManager::ParamData extra;
    extra.paramID = "extra";
    // Registered before the shared attachments are built, yet expected behind them: the order
    // follows registration, not construction.
    octaves->registerParameter (extra);

    const auto& attachments = octaves->getAttachments();
    ASSERT_EQ (attachments.size(), 3u);
    const auto& bypass = *attachments.front();
    const auto& octave = **std::next (attachments.begin());
    EXPECT_EQ (bypass.getParamData().paramID, "bypass");
    EXPECT_EQ (octave.getParamData().paramID, "octave");
    EXPECT_EQ (attachments.back()->getParamData().paramID, "extra");
    EXPECT_FLOAT_EQ (bypass.getParamData().value, 0.0f) << "an unnotified write never reached it";
    EXPECT_FLOAT_EQ (octave.getParamData().value, 2.0f);
    EXPECT_EQ (undoManager.getNumActionsInCurrentTransaction(), 1) << "building records nothing";

    // An attachment built late must also work in the other direction and write its value to the
    // bag.
    std::next (attachments.begin())->get()->setValue (-1.0f, true, true);
    EXPECT_EQ (octaves->properties.getOrDefault ("octave", 0), -1);

    auto restored = Transform::make_shared<Octaves> (0, project, undoManager, true);
    // The attachments of the restored transform are requested after the data is read, so they have
    // to start from the loaded -1.
    restored->deserialize (octaves->serialize());
    EXPECT_FLOAT_EQ (std::next (restored->getAttachments().begin())->get()->getParamData().value, -1.0f);
}

TEST (TransformBaseTest, SerialisationRoundTripAndMissingUid)
{
    Tonvia::Test::ProjectFixture fixture;
    auto source = Transform::make_shared<Octaves> (7, fixture.project, fixture.undoManager, false);
    source->properties.set ("octave", -2, InvisibleAction);

    auto copy = Transform::make_shared<Octaves> (0, fixture.project, fixture.undoManager, true);
    // The copy starts with uid 0 and takes over the 7 from the data. It was built with true as its
    // last argument, and reading data from a source built with false does not make it
    // serializable.
    copy->deserialize (source->serialize());
    EXPECT_EQ (copy->getUid(), 7u);
    EXPECT_EQ (copy->properties.getOrDefault ("octave", 0), -2);
    EXPECT_FALSE (copy->shouldSerialize());
    EXPECT_EQ (source->serialize().getOrDefault ("transformType", std::string {}), "octaveModifierTransform");

    auto tree = source->serialize();
    // Keeps the properties and leaves out the uid. The copy then falls back to 0 instead of
    // keeping the 7 from the earlier read.
    SerializedData withoutUid;
    withoutUid.set ("properties", tree.getOrDefault ("properties", SerializedData {}));
    copy->deserialize (withoutUid);
    EXPECT_EQ (copy->getUid(), 0u);
}

TEST (TransformBaseTest, MaximumAttachmentsFollowTheGlobalFlag)
{
    Tonvia::Test::ProjectFixture fixture;
    auto transform = Transform::make_shared<Octaves> (1, fixture.project, fixture.undoManager, true);
    EXPECT_EQ (transform->getNumberMaximumAttachments(), 1);

    // The flag is set after construction, so the limit has to be worked out from the property when
    // it is asked for.
    transform->properties.set ("global", true, InvisibleAction);
    EXPECT_EQ (transform->getNumberMaximumAttachments(), std::numeric_limits<int>::max());
}

TEST (TransformBaseTest, CloneCopiesTheProperties)
{
    Tonvia::Test::ProjectFixture fixture;
    // Created through the project rather than with make_shared, because the clone is returned as a
    // uid that has to be looked up there.
    const auto uid = fixture.project.createTransform<Octaves> (true, fixture.userEdit);
    const auto source = fixture.project.getTransform (uid).lock();
    source->properties.set ("octave", 3, InvisibleAction);

    const auto cloneUid = source->clone (fixture.userEdit);
    // Must stop the test on failure, as the clone is looked up and dereferenced below.
    ASSERT_NE (cloneUid, InvalidUid);
    EXPECT_NE (cloneUid, uid);
    EXPECT_EQ (fixture.project.getTransform (cloneUid).lock()->properties.getOrDefault ("octave", 0), 3);
}

TEST (ValueConversionsTest, ChoicesAreLittleEndianKeys)
{
    const auto two = Transforms::choiceDataToBig<int> (std::any (2));
    // The lowest byte comes first, so a small positive choice fills byte 0 and leaves the rest at
    // zero. The round trip with -3 shows that the sign survives as well.
    EXPECT_EQ (two[0], 2);
    EXPECT_TRUE (std::all_of (two.begin() + 1, two.end(), [] (auto b) { return b == 0; }));
    EXPECT_EQ (std::any_cast<int> (Transforms::bigToChoiceData<int> (Transforms::intToBig (-3))), -3);

    // The std::any has to hold exactly the requested type. A float is not converted to int; the
    // result is all zero bytes instead of a thrown bad_any_cast.
    const auto wrongType = Transforms::choiceDataToBig<int> (std::any (2.0f));
    EXPECT_TRUE (std::all_of (wrongType.begin(), wrongType.end(), [] (auto b) { return b == 0; }));

    // The same rule for bool: an int 1 does not count as true.
    EXPECT_EQ (Transforms::boolDataToFloat (std::any (1)), 0.0f);
    // NaN compares unequal to zero, and here it becomes true.
    EXPECT_TRUE (std::any_cast<bool> (Transforms::floatToBoolData (std::numeric_limits<float>::quiet_NaN())));
    // The fraction is cut off towards zero; rounding or flooring would give -3.
    EXPECT_EQ (std::any_cast<int> (Transforms::floatToIntData (-2.7f)), -2);

    // JUCE's default constructor makes a random id, not the null one, so the round trip has real
    // bytes to carry.
    const juce::Uuid uuid;
    const auto bytes = Transforms::dataValueUuidToBig (std::any (uuid));
    EXPECT_EQ (std::any_cast<juce::Uuid> (Transforms::bigToUuidChoiceData (bytes)), uuid);
}

TEST (NoteListHelpersTest, InvalidNotesAndDuplicates)
{
    std::vector<TransformedNote> notes { noteAt (0, 11), noteAt (0, 12), noteAt (0, 127), noteAt (0, 128) };
    Transform::removeInvalidNotes (notes);
    // Keys 12 to 127 are kept, both ends included; 11 and 128 lie just outside.
    EXPECT_EQ (Chord::getMidiNotes (notes), (std::vector<unsigned char> { 12, 127 }));

    std::vector<TransformedNote> repeated { noteAt (0, 64), noteAt (0, 60), noteAt (0, 60) };
    repeated[1].noteVelocity = 1;
    Transform::removeDuplicates (repeated);
    // The input order was 64, 60, 60, so removing duplicates also sorts the list.
    EXPECT_EQ (Chord::getMidiNotes (repeated), (std::vector<unsigned char> { 60, 64 }));
    EXPECT_EQ (repeated[0].noteVelocity, 1) << "the first of equal notes stays";

    // Equal keys half a unit apart are not duplicates; the start time has to match too.
    std::vector<TransformedNote> apart { noteAt (0, 60), noteAt (0.5, 60) };
    Transform::removeDuplicates (apart);
    EXPECT_EQ (apart.size(), 2u);
}

TEST (NoteListHelpersTest, ReverseSortKeepsEqualNotesInOrder)
{
    std::vector<TransformedNote> notes { noteAt (0, 60), noteAt (480, 60), noteAt (960, 60), noteAt (480, 60) };
    notes[1].noteVelocity = 1;
    notes[3].noteVelocity = 2;
    // Sorting upwards and then reversing the list would swap the two notes at 480, so their
    // velocities 1 and 2 give such a shortcut away.
    Transform::sortNotes (notes, true);

    EXPECT_EQ (notes[0].timeStart, 960);
    EXPECT_EQ (notes[1].noteVelocity, 1);
    EXPECT_EQ (notes[2].noteVelocity, 2);
    EXPECT_EQ (notes[3].timeStart, 0);
}

TEST (NoteListHelpersTest, AdjustNoteLengthAgainstTheNextSamePitch)
{
    Tonvia::Test::ProjectFixture fixture;
    const auto helper = Transform::make_shared<Octaves> (1, fixture.project, fixture.undoManager, true);

    struct Case
    {
        double length;
        bool extend;
        double expected;
    };

    // The next note with the same key starts at 480, and the 62 at 240 must not count. A length of
    // 960 is cut to 480 in either mode, while 100 grows to 480 only when extending.
    for (const auto& [length, extend, expected] : { Case { 100, false, 100 }, Case { 960, false, 480 }, Case { 100, true, 480 }, Case { 960, true, 480 } })
    {
        std::vector<TransformedNote> notes { noteAt (0, 60, length), noteAt (240, 62), noteAt (480, 60) };
        helper->adjustNoteLength (notes, extend);
        EXPECT_EQ (notes[0].timeLength, expected) << length << (extend ? " extended" : " cut");
    }

    // Two equal keys with the same start leave a gap of 0. The note keeps its 100 instead of
    // shrinking to nothing.
    std::vector<TransformedNote> together { noteAt (0, 60, 100), noteAt (0, 60) };
    helper->adjustNoteLength (together, true);
    EXPECT_EQ (together[0].timeLength, 100);
}

TEST (NoteListHelpersTest, ChordsAreRunsOfOneSource)
{
    const auto a = std::make_shared<Chord> (std::vector<unsigned char> { 60, 64, 67 });
    const auto b = std::make_shared<Chord> (std::vector<unsigned char> { 62, 65, 69 });
    std::vector<TransformedNote> notes { noteAt (0, 60), noteAt (0, 64), noteAt (0, 62), noteAt (0, 67) };
    notes[0].chord = a;
    notes[1].chord = a;
    notes[2].chord = b;
    notes[3].chord = a;

    // The sources run a, a, b, a. The last note does not rejoin the first two although it shares
    // their chord, because a group ends as soon as the source changes.
    const auto chords = Transform::getChords (notes);
    ASSERT_EQ (chords.size(), 3u);
    EXPECT_EQ (Chord::getMidiNotes (chords[0]), (std::vector<unsigned char> { 60, 64 }));
    EXPECT_EQ (Chord::getMidiNotes (chords[1]), std::vector<unsigned char> { 62 });
    EXPECT_EQ (Chord::getMidiNotes (chords[2]), std::vector<unsigned char> { 67 });

    // One note without a chord empties the whole result, even though the other three still have
    // theirs.
    notes[0].chord.reset();
    EXPECT_TRUE (Transform::getChords (notes).empty());
}
} // namespace
} // namespace Tonvia::Sequencer
