/*
 * Runs a Create model inside a fake host and checks what it holds, what it announces and what
 * survives a save and a load. The fixture attaches a log to the model before each test body runs,
 * and the log turns notifications into strings, so one list comparison covers content and order
 * together. Tests that care only about later notifications clear the log first. The loading tests
 * write the model into a ValueTree, or build a tree by hand, and read it back into a second host
 * or into the same model.
 */
#include "State/Create.h"

#include "../MusicTheory/ScaleTestSupport.h"
#include "HarmonyTestSupport.h"
#include "MusicTheory/Scale.h"
#include "Sequencer/ScopedObserver.h"
#include "Utilities/Constants.h"

#include "Support/FakeStateHost.h"

#include <gtest/gtest.h>

namespace Tonvia::State
{
using namespace Testing;

namespace
{
juce::String nameOrNull (const Create::ScalePtr& scale)
{
    // A missing scale becomes the text "null", so an absent selection can be compared and printed
    // like any other name.
    return scale != nullptr ? scale->getName() : "null";
}

// Records every notification as a line, in the order heard.
class CreateLog : public Create::Observer
{
public:
    explicit CreateLog (Create& create) : observation (*this, create) {}

    void selectedCO5ScaleChanged (Create::ScalePtr selected, Create::ScalePtr browse) override
    {
        events.add ("co5 " + nameOrNull (selected) + " / " + nameOrNull (browse));
    }
    void selectedCO5DestinationScaleChanged (Create::ScalePtr destination, Create::ScalePtr browse) override
    {
        events.add ("destination " + nameOrNull (destination) + " / " + nameOrNull (browse));
    }
    void modealInterchangeVoicingChanged (int voicing) override { events.add ("voicing " + juce::String (voicing)); }
    void mediantsSelectedRowChanged (int row, int value) override { events.add ("mediant " + juce::String (row) + " " + juce::String (value)); }
    // Only the index is logged. The two scales that come with it are dropped, so no test here can
    // tell which scales were sent.
    void selectedSecScaleIndexChanged (Create::ScalePtr, Create::ScalePtr, int index) override { events.add ("secondary " + juce::String (index)); }
    void colorsVoicingStringChanged (int row, juce::String text) override { events.add ("colors " + juce::String (row) + " " + text); }
    void exploreChordSetChange (juce::Uuid uuid) override { events.add ("explore " + uuid.toDashedString()); }

    // Declared before the observation, so it is built first and destroyed last; a notification
    // heard while the observation exists finds a live array.
    juce::StringArray events;

private:
    Sequencer::ScopedObserver<CreateLog, Create> observation;
};

class CreateTest : public ::testing::Test
{
protected:
    // The order of these members matters: create refers into host and log observes create, so host
    // has to be built first and, by reverse destruction, go last.
    Tonvia::Test::FakeStateHost host;
    Create& create = host.create;
    CreateLog log { create };
};

TEST_F (CreateTest, AFreshModelHoldsThePageDefaults)
{
    EXPECT_EQ (create.getSketchLabels(), juce::StringArray ({ "Progression 1", "Progression 2", "Progression 3", "Progression 4", "Progression 5",
                                                              "Progression 6", "Progression 7" }));
    EXPECT_EQ (create.getModalVoicing(), 3);
    EXPECT_EQ (create.getSecScaleIndex(), 0);
    // The first row starts at 0 and the next two at -1, so the rows do not share one default.
    EXPECT_EQ (create.getMediantsSelectedRow (0), 0);
    EXPECT_EQ (create.getMediantsSelectedRow (1), -1);
    EXPECT_EQ (create.getMediantsSelectedRow (2), -1);
    EXPECT_EQ (create.getScale(), nullptr);
    EXPECT_EQ (create.getDestinationScale(), nullptr);
    EXPECT_EQ (create.getExploreChordSetUuid().toDashedString(), "6a08de79-aa6c-457d-ba55-066d66442555");

    // In row order, because the loop below uses the row as index. StringArray gives an empty
    // string beyond its end, so a row added without a name here would be compared with empty text.
    const juce::StringArray names { "EXT: 7ths", "VOI: Voicing 1", "VOI: Voicing 7", "INV: 7ths Inverted", "INV: Triads Inverted" };

    for (auto row = 0; row < Create::numColorsRows; ++row)
    {
        EXPECT_EQ (create.getColorsOctave (row), 2);
        EXPECT_EQ (create.getColorsVoicingString (row), names[row]);
    }

    // Reading a row outside the table gives a neutral answer instead of failing: category None,
    // octave 2 and empty text.
    EXPECT_EQ (create.getColourSettings (5).category, ColourCategory::None);
    EXPECT_EQ (create.getColorsOctave (-1), 2);
    EXPECT_EQ (create.getColorsVoicingString (5), "");
}

TEST_F (CreateTest, SettersIgnoreWhatIsOutOfRangeAndTellTheRest)
{
    // 7 and -1 are refused while 6 is accepted further down, which pins the upper edge of the
    // index between 6 and 7.
    create.setSelectedSecScaleIndex (7);
    create.setSelectedSecScaleIndex (-1);
    // In range, but equal to the default voicing, so silence here shows that setting the current
    // value again is not announced.
    create.setSelectedModalVoicing (3);
    create.setExploreChordSetUuid (juce::Uuid::null());
    // A default-constructed juce::Uuid is random, so this id matches no known scale and the
    // selection must stay as it was.
    create.setSelectedScale ({ juce::Uuid(), juce::Uuid::null() });
    create.setColorsVoicingString (5, "lost");
    create.setColourSettings (-1, {});
    EXPECT_TRUE (log.events.isEmpty());

    // Row 5 is accepted for mediants although the colors setters refuse it: the two kinds of row
    // have different ranges.
    create.setMediantsSelectedRow (5, 2);
    create.setSelectedModalVoicing (4);
    create.setSelectedSecScaleIndex (6);
    // Settings have no notification of their own in the log. They are turned into the row's text,
    // here category Variation with Dominant giving "VAR: Dominant", and heard as a change of that
    // text.
    create.setColourSettings (2, { ColourCategory::Variation, VariationSubcategory::Dominant });
    EXPECT_EQ (log.events, juce::StringArray ({ "mediant 5 2", "voicing 4", "secondary 6", "colors 2 VAR: Dominant" }));
    EXPECT_EQ (create.getColorsVoicingString (2), "VAR: Dominant");

    // Octaves are clamped to 0 to 6 rather than refused: 9 is stored as 6 and -3 as 0.
    create.setColorsOctave (1, 9);
    create.setColorsOctave (0, -3);
    EXPECT_EQ (create.getColorsOctave (1), 6);
    EXPECT_EQ (create.getColorsOctave (0), 0);
}

TEST_F (CreateTest, CircleOfFifthsScalesAreNamedFromTheTonicAndCarryTheBrowseScale)
{
    // The note asked for as "A#" comes back under its full name "A#/Bb". The second half of the
    // event is the browse scale, which is C Major until something is selected there.
    create.setSelectedCO5Scale (MusicTheory::Testing::note ("A#"), true, true);
    EXPECT_EQ (log.events, juce::StringArray ({ "co5 A#/Bb Minor scale / C Major scale" }));

    log.events.clear();
    // Changing the browse scale adds no line to this log; it only shows up as the second name in
    // the two events that follow.
    host.browse.setSelectedScale (majorKey ("G")->getScaleId());
    create.setSelectedDestinationScale (minorKey ("E")->getScaleId());
    create.setSelectedScale (majorKey ("F")->getScaleId());
    EXPECT_EQ (log.events, juce::StringArray ({ "destination E Minor scale / G Major scale", "co5 F Major scale / G Major scale" }));

    log.events.clear();
    // Without a note there is no tonic to find a scale for, so the call must neither change nor
    // announce anything.
    create.setSelectedCO5Scale (nullptr, false, false);
    EXPECT_TRUE (log.events.isEmpty());
}

TEST_F (CreateTest, SavingAndLoadingRestoresThePage)
{
    create.setSelectedScale (majorKey ("A")->getScaleId());
    create.setSelectedDestinationScale (minorKey ("C")->getScaleId());
    // The comma is deliberate: labels are saved together in one comma-separated string, so this
    // label would come back as two if it were not quoted.
    create.setSketchLabel (1, "Verse, then chorus");
    // Seven labels have indices 0 to 6, so this one is just past the end and must be dropped
    // without growing the list.
    create.setSketchLabel (7, "nowhere");
    create.setExploreScaleLock (true);
    // Default construction makes a random id, so a match after loading cannot come from the
    // default.
    const juce::Uuid explore;
    create.setExploreChordSetUuid (explore);
    create.setColorsOctave (3, 5);
    // Text set directly, with no settings behind it, has to be saved by itself; it could not be
    // rebuilt from the row's settings.
    create.setColorsVoicingString (4, "Stored text");
    create.setColourSettings (0, { ColourCategory::Substitution, SubstitutionSubcategory::Lydian });
    juce::ValueTree saved ("state");
    create.serialize (saved);

    Tonvia::Test::FakeStateHost other;
    // Attached before deserialize, because the checks at the end look for notifications sent
    // during loading.
    CreateLog restored (other.create);
    other.create.deserialize (saved);

    // This compares pointers, so both hosts must resolve the saved id to the same scale object,
    // not to an equal copy.
    EXPECT_EQ (other.create.getScale(), create.getScale());
    EXPECT_EQ (other.create.getDestinationScale(), create.getDestinationScale());
    EXPECT_EQ (other.create.getSketchLabels(), create.getSketchLabels());
    EXPECT_EQ (other.create.getSketchLabels()[1], "Verse, then chorus");
    EXPECT_TRUE (other.create.getExploreScaleLock());
    EXPECT_EQ (other.create.getExploreChordSetUuid(), explore);
    EXPECT_EQ (other.create.getColorsOctave (3), 5);

    // Only row 0 was given settings, so the loop also checks that the other rows come back
    // unchanged.
    for (auto row = 0; row < Create::numColorsRows; ++row)
        EXPECT_EQ (other.create.getColourSettings (row), create.getColourSettings (row));

    EXPECT_TRUE (restored.events.contains ("colors 4 Stored text"));
    EXPECT_TRUE (restored.events.contains ("explore " + explore.toDashedString()));
}

// A restore replaces the whole page: what the saved child lacks takes its default, and nothing of
// the replaced selections stays.
TEST_F (CreateTest, LoadingSetsEveryPartAndWhatTheChildLacksIsTheDefault)
{
    Tonvia::Test::FakeStateHost fresh;
    juce::ValueTree defaults ("state");
    fresh.create.serialize (defaults);

    // The defaults' own child holds no scale; the other keys it always holds are left out in turn.
    for (const juce::String missing : { "", "SketchLabels", "ExploreScaleLock", "ColorsOctaves3" })
    {
        // All passes share one model, so each must first move these parts away from their
        // defaults; otherwise a load that skipped a part would go unnoticed.
        create.setSelectedScale (minorKey ("A")->getScaleId());
        create.setSelectedDestinationScale (majorKey ("D")->getScaleId());
        create.setSketchLabel (2, "Verse");
        create.setExploreScaleLock (true);
        create.setColorsOctave (3, 4);

        // A ValueTree is a handle to shared data, so a plain assignment would let removeProperty
        // below alter the defaults that the result is compared with.
        auto saved = defaults.createCopy();
        if (missing.isNotEmpty())
            saved.getChildWithName (Create::CreateParametersIdentifier).removeProperty (missing, nullptr);
        create.deserialize (saved);

        EXPECT_EQ (nameOrNull (create.getScale()), "null") << missing;
        EXPECT_EQ (nameOrNull (create.getDestinationScale()), "null") << missing;
        juce::ValueTree again ("state");
        // Saving again and comparing whole trees also catches leftovers in parts that the getters
        // above do not read.
        create.serialize (again);
        EXPECT_TRUE (again.isEquivalentTo (defaults)) << missing << ":\n" << again.toXmlString() << "\nagainst\n" << defaults.toXmlString();
    }
}

TEST_F (CreateTest, LoadingFillsWhatAChildLacks)
{
    juce::ValueTree state ("state");
    auto child = state.getOrCreateChildWithName (Create::CreateParametersIdentifier, nullptr);
    child.setProperty (Create::SketchLabelsIdentifier, "Intro,Outro", nullptr);
    create.deserialize (state);

    // Labels saved before quoting read the same; missing ones keep a default so every row can be renamed.
    EXPECT_EQ (create.getSketchLabels()[0], "Intro");
    EXPECT_EQ (create.getSketchLabels()[1], "Outro");
    EXPECT_EQ (create.getSketchLabels().size(), 7);
    create.setSketchLabel (3, "Bridge");
    EXPECT_EQ (create.getSketchLabels()[3], "Bridge");

    // The child holds nothing but labels, so everything from here on is a fallback. Row 2's text
    // becomes plain "Voicing", not the "VOI: Voicing 7" that a fresh model holds.
    EXPECT_EQ (create.getExploreChordSetUuid(), Constants::DEFAULT_EXPLORE_CHORD_SET_UUID);
    EXPECT_TRUE (log.events.contains ("colors 2 Voicing"));
    EXPECT_EQ (create.getColourSettings (2).category, ColourCategory::None);

    log.events.clear();
    juce::ValueTree empty ("state");
    // A state without the child is not the same as an empty child: nothing is reset and nobody is
    // notified.
    create.deserialize (empty);
    EXPECT_TRUE (log.events.isEmpty());
}
} // namespace
} // namespace Tonvia::State
