/*
 * Checks the browsing state: the selected chord set, scale, analysis, octave and colour settings,
 * and the notifications sent when they change. A log listener turns each notification into a line
 * of text, so a case can compare both content and order. Setters go through a fake host that
 * supplies the catalogue and the parameters, and cases clear the log after their setup so that
 * only the step under study is recorded. Saving and restoring go through a child of the state's
 * value tree.
 */
#include "State/Browse.h"

#include "../MusicTheory/ScaleTestSupport.h"
#include "HarmonyTestSupport.h"
#include "MusicTheory/Scale.h"
#include "Utilities/Constants.h"

#include "Support/FakeStateHost.h"

#include <gtest/gtest.h>

namespace Tonvia::State
{
using namespace Testing;
using MusicTheory::Testing::chord;

namespace
{
// Records every notification as a line, in the order heard.
class BrowseLog : public Browse::Listener
{
public:
    void chordSetChanged (Browse::ChordSetPtr set) override { events.add ("chordSet " + juce::String (set != nullptr ? "found" : "null")); }
    void selectedScaleChanged (Browse::ScalePtr scale) override { events.add ("scale " + (scale != nullptr ? scale->getName() : "null")); }
    void scalesAnalysisChanged (Browse::AnalysisPtr) override { events.add ("analysis"); }
    void mainScaleColourSettingsChanged (ColourSettings settings) override { events.add ("colour " + settings.getName()); }

    juce::StringArray events;
};

class BrowseTest : public ::testing::Test
{
protected:
    BrowseTest() { browse.addListener (&log); }
    // The log is a member and is destroyed before the host that owns browse, so it must be
    // unregistered first.
    ~BrowseTest() override { browse.removeListener (&log); }

    // A factory chord set of the shipped catalogue.
    juce::Uuid anyChordSet() const { return host.data.chordSets.getCatalogue().factoryChordSetsByUuid.begin()->first; }

    Tonvia::Test::FakeStateHost host;
    Browse& browse = host.browse;
    BrowseLog log;
};

TEST_F (BrowseTest, TheChordSetLockAnalysesTheSetBeforeAnnouncingItAndKeepsTheScale)
{
    // A scale must be selected first, so that the final check can show that the analysis did not
    // replace it.
    browse.setSelectedScale (majorKey ("D")->getScaleId());
    log.events.clear();

    browse.setChordSet (anyChordSet());
    EXPECT_EQ (log.events, juce::StringArray ({ "chordSet found" }));
    EXPECT_EQ (browse.getAnalysis(), nullptr);

    log.events.clear();
    host.setParameter ("chord_set_lock", 1.0f);
    // Selecting the set that is already current isn't skipped: with the lock on, it is analysed
    // and announced again. The analysis line comes first, so a listener that hears about the set
    // can already read its analysis. No scale line appears.
    browse.setChordSet (anyChordSet());
    EXPECT_EQ (log.events, juce::StringArray ({ "analysis", "chordSet found" }));
    ASSERT_NE (browse.getAnalysis(), nullptr);
    EXPECT_FALSE (browse.getAnalysis()->empty());
    EXPECT_EQ (browse.getScale()->getName(), "D Major scale");
}

TEST_F (BrowseTest, ListenersHearInTheOrderTheyWereAddedAndOneRemovedMeanwhileHearsNothing)
{
    // The track fillers register first and must rebuild their rows before the pages hear.
    juce::StringArray heard;

    struct Named : Browse::Listener
    {
        Named (juce::String nameToUse, juce::StringArray& heardBy) : name (std::move (nameToUse)), heard (heardBy) {}
        void chordSetChanged (Browse::ChordSetPtr) override
        {
            // The name is added before the callback runs, so a listener is logged even if its
            // callback changes the list of listeners.
            heard.add (name);

            if (onHeard)
                onHeard();
        }
        juce::String name;
        juce::StringArray& heard;
        std::function<void()> onHeard;
    };

    Named first ("first", heard), second ("second", heard), third ("third", heard);
    // Removes a listener that is still waiting its turn in the running notification. It must be
    // skipped, not called from a stale copy of the list.
    first.onHeard = [&] { browse.removeListener (&third); };

    for (auto* listener : { &first, &second, &third })
        browse.addListener (listener);

    browse.setChordSet (anyChordSet());
    EXPECT_EQ (heard, juce::StringArray ({ "first", "second" }));

    // The third listener is already gone. These two are locals and must be unregistered before
    // they go out of scope.
    browse.removeListener (&first);
    browse.removeListener (&second);
}

TEST_F (BrowseTest, NullSelectionsAndEmptyAnalysesAreIgnoredSilently)
{
    browse.setChordSet (juce::Uuid::null());
    // The root is valid and only the scale part is null, so half an identifier is also treated as
    // no selection.
    browse.setSelectedScale ({ majorKey ("C")->getScaleId().getRootUuid(), juce::Uuid::null() });
    // The flag asks for the first scale to be selected, but an empty result has none. The call has
    // to stop before it stores or announces anything.
    browse.setNewAnalysis (std::make_shared<const std::vector<MusicTheory::AnalyseResult>>(), true);

    EXPECT_TRUE (log.events.isEmpty());
    EXPECT_EQ (browse.getScale(), nullptr);
    EXPECT_EQ (browse.getChordSet(), nullptr);
    EXPECT_EQ (browse.getAnalysis(), nullptr);
}

TEST_F (BrowseTest, AnAnalysisSelectsItsFirstScaleOnlyWhenAskedAndASelectionRepeats)
{
    MusicTheory::Analyse analyse;
    analyse.setChords ({ chord ("A", "min"), chord ("D", "min"), chord ("E", "maj") });
    analyse.run();
    const auto results = analyse.getResults();

    browse.setNewAnalysis (results, false);
    EXPECT_EQ (log.events, juce::StringArray ({ "analysis" }));

    log.events.clear();
    // The same results are passed again, this time with the flag set, and the analysis is
    // announced before the scale chosen from it.
    browse.setNewAnalysis (results, true);
    const juce::StringArray expected { juce::String ("analysis"), "scale " + results->front().getScale()->getName() };
    EXPECT_EQ (log.events, expected);

    log.events.clear();
    // Selecting the current scale again still notifies, so listeners can use a repeated selection
    // to refresh.
    browse.setSelectedScale (browse.getScaleId());
    EXPECT_EQ (log.events.size(), 1);
}

TEST_F (BrowseTest, EveryKeyIsSavedAndRestoredThroughTheUserOperations)
{
    // Nothing has been selected yet, so the scale and chord set properties are absent instead of
    // being saved as null. The octave and the colour settings are written even at their defaults.
    juce::ValueTree fresh ("state");
    browse.serialize (fresh);
    const auto child = fresh.getChildWithName (Browse::BrowseParametersIdentifier);
    EXPECT_EQ (static_cast<int> (child[Browse::MainScaleOctaveIdentifier]), 2);
    EXPECT_FALSE (child.hasProperty (Browse::SelectedScaleIdentifier));
    EXPECT_FALSE (child.hasProperty (Browse::SelectedChordSetIdentifier));
    EXPECT_TRUE (child.hasProperty ("ColourSettings::Category1"));

    browse.setChordSet (anyChordSet());
    browse.setSelectedScale (minorKey ("E")->getScaleId());
    browse.setMainScaleOctave (4);
    browse.setMainScaleColourSettings ({ ColourCategory::Substitution, SubstitutionSubcategory::Dorian });
    juce::ValueTree saved ("state");
    browse.serialize (saved);
    EXPECT_EQ (saved.getChildWithName (Browse::BrowseParametersIdentifier)[Browse::SelectedChordSetIdentifier].toString(), anyChordSet().toString());

    // A second host starts without any selection, so whatever it holds afterwards came from the
    // saved tree.
    Tonvia::Test::FakeStateHost other;
    BrowseLog restoredLog;
    other.browse.addListener (&restoredLog);
    other.browse.deserialize (saved);
    other.browse.removeListener (&restoredLog);

    // The set, the scale and the colours are announced in this order. The chord set lock is off in
    // the new host, so no analysis line comes first.
    EXPECT_EQ (restoredLog.events, juce::StringArray ({ "chordSet found", "scale E Minor scale", "colour SUB: Dorian" }));
    EXPECT_EQ (other.browse.getChordSet(), browse.getChordSet());
    EXPECT_EQ (other.browse.getScaleId(), browse.getScaleId());
    EXPECT_EQ (other.browse.getMainScaleOctave(), 4);
    EXPECT_EQ (other.browse.getMainScaleColourSettings(), browse.getMainScaleColourSettings());
}

TEST_F (BrowseTest, RestoringDropsTheAnalysisAndClearsWhatTheChildLacks)
{
    browse.setSelectedScale (majorKey ("C")->getScaleId());
    MusicTheory::Analyse analyse;
    analyse.setChords ({ chord ("C", "maj") });
    analyse.run();
    browse.setNewAnalysis (analyse.getResults(), false);
    log.events.clear();

    // Without the child, the stored analysis is dropped but the selected scale stays, and
    // listeners hear nothing.
    juce::ValueTree withoutChild ("state");
    browse.deserialize (withoutChild);
    EXPECT_EQ (browse.getAnalysis(), nullptr);
    EXPECT_NE (browse.getScale(), nullptr);
    EXPECT_TRUE (log.events.isEmpty());

    juce::ValueTree onlyOctave ("state");
    // The child exists but holds only an octave. Missing entries now reset their values: the scale
    // becomes null without a notification, the colour returns to None and is announced, and 40 is
    // clamped to 6.
    onlyOctave.getOrCreateChildWithName (Browse::BrowseParametersIdentifier, nullptr).setProperty (Browse::MainScaleOctaveIdentifier, 40, nullptr);
    browse.deserialize (onlyOctave);
    EXPECT_EQ (browse.getScale(), nullptr);
    EXPECT_EQ (browse.getMainScaleOctave(), 6) << "octaves stay within the steppers' range";
    EXPECT_EQ (browse.getMainScaleColourSettings().category, ColourCategory::None);
    EXPECT_EQ (log.events, juce::StringArray ({ "colour Colour" }));
}
} // namespace
} // namespace Tonvia::State
