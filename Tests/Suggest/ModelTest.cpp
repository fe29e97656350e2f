/*
 * Checks which events change the row of suggestions, a rest followed by chords, that Model keeps
 * as clips on the master track of its own arrangement. A test reports a clip through
 * playbackStarted, calls timerCallback itself and compares the row before and after. What counts
 * depends on the clip's arrangement, the playback source, live mode and the suggestOpen parameter.
 * A fixed random seed makes the opening row repeatable.
 */
#include "Suggest/Model.h"

#include "Data/ChordSetCatalogue.h"
#include "Data/TonviaData.h"
#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordsData.h"
#include "Sequencer/Chord.h"
#include "State/Utils.h"
#include "Support/FakeEngineHost.h"

#include <gtest/gtest.h>

using Tonvia::Playback::Source;
using Tonvia::Suggest::Model;
using namespace Tonvia::Test;

namespace
{
class SuggestModelTest : public ::testing::Test
{
protected:
    // The body runs after the members are built, so model already exists when the parameter and
    // the main arrangement's master track are added.
    SuggestModelTest()
    {
        ParameterManager::ParamData open;
        open.type = ParameterManager::ParamData::Bool;
        open.paramID = "suggestOpen";
        open.name = "Suggest Component Open";
        open.isHostParameter = false;
        host.parameters.addParam (open);
        host.engines.project.makeTrack (*host.engines.arrangement, true);
    }

    void setOpen (bool open) { host.parameters.setValueFloat ("suggestOpen", open ? 1.0f : 0.0f, false); }

    // A chord clip of the main arrangement's master track, as the user interface plays it.
    unsigned int chordClip (const std::vector<unsigned char>& keys)
    {
        auto& arrangement = *host.engines.arrangement;
        const auto uid = host.engines.project.makeChordClip (arrangement, keys);
        arrangement.getMasterTrack()->attachClip (uid, 0.0, 3840.0, ProjectFixture::userEdit);
        return uid;
    }

    // Only tells the model that the clip has started, with the identifiers of the main arrangement
    // and its master track; no sound is made.
    void play (unsigned int clipUid, Source source)
    {
        const auto& arrangement = *host.engines.arrangement;
        model.playbackStarted (arrangement.getUid(), arrangement.getMasterTrack()->getUid(), clipUid, source);
    }

    // Names come in the order of the track's clips; a clip with no name gives an empty string.
    std::vector<std::string> row() const
    {
        std::vector<std::string> names;
        const auto arrangement = model.getArrangement();

        for (const auto uid : arrangement->getMasterTrack()->getClips())
            names.push_back (arrangement->getClip (uid)->properties.getOrDefault ("name", std::string()));

        return names;
    }

    // Builds the row expected for these chords; with no chords it is the rest alone, a list of
    // size 1.
    static std::vector<std::string> restThen (const Model::Chords& chords)
    {
        std::vector<std::string> names { "Rest" };

        for (const auto& chord : chords)
            names.push_back (chord->getName (false).toStdString());

        return names;
    }

    // Declared first and so destroyed last: data is built on this file, and TemporaryFile deletes
    // it on destruction.
    const juce::TemporaryFile userSets;
    FakeLiveHost host;
    Tonvia::Data::TonviaData data { userSets.getFile() };
    juce::Random random { 34 };
    Model model { host, data, random };
};

TEST_F (SuggestModelTest, BeforeAnyChordARandomFactorySetIsShown)
{
    // The same seed gives the same first number, so this matches as long as the model's first draw
    // is also nextInt over the number of sets.
    juce::Random same { 34 };
    const auto& sets = data.chordSets.getCatalogue().factoryChordSets;
    const auto expected = sets[static_cast<size_t> (same.nextInt (static_cast<int> (sets.size())))]->getChords (3);
    EXPECT_EQ (row(), restThen (expected));
}

TEST_F (SuggestModelTest, AQueuedClipsChordIsFollowedWhileThePopUpIsOpen)
{
    const auto before = row();
    const auto clip = chordClip ({ 60, 64, 67 });
    play (clip, Source::Queue);

    model.timerCallback();
    EXPECT_EQ (row(), before) << "closed pop-up";

    // The clip is not played again: the chord reported while the pop-up was closed must still be
    // waiting.
    setOpen (true);
    model.timerCallback();
    const auto chord = host.engines.arrangement->getClip (clip)->getNoteSequence()->getChord()->getInternalChord (true);
    const auto expected = model.getSuggestions (chord);
    // Without this, an empty list would let a row of just the rest pass.
    ASSERT_FALSE (expected.empty());
    EXPECT_EQ (row(), restThen (expected));
}

TEST_F (SuggestModelTest, BoundKeysAndMidiCountOnlyWhenLive)
{
    setOpen (true);
    const auto before = row();
    const auto clip = chordClip ({ 62, 65, 69 });

    play (clip, Source::BoundKey);
    play (clip, Source::MidiInput);
    model.timerCallback();
    EXPECT_EQ (row(), before);

    model.setLive (true);
    // Played afresh once live, as the plays above came before that; of the two sources, only the
    // bound key is tried in live mode.
    play (clip, Source::BoundKey);
    model.timerCallback();
    EXPECT_NE (row(), before);
}

TEST_F (SuggestModelTest, ChordsOfTheSuggestionsThemselvesChangeNothing)
{
    setOpen (true);
    const auto before = row();
    const auto arrangement = model.getArrangement();
    const auto master = arrangement->getMasterTrack();
    // Clip 0 is the rest, so clip 1 is the first suggested chord.
    model.playbackStarted (arrangement->getUid(), master->getUid(), master->getClips()[1], Source::Queue);
    model.setMode (0);
    model.timerCallback();
    EXPECT_EQ (row(), before);
}

TEST_F (SuggestModelTest, AChordWithoutContinuationGetsItsBasicTriads)
{
    const auto& catalogue = Tonvia::MusicTheory::ChordsData::get();

    for (const auto& [root, chords] : catalogue.getChordsPerNote())
        for (const auto& chord : chords)
            if (data.chordSuggestions.getTonalSuggestionFromChordInScale (chord, nullptr, 20).empty())
            {
                const auto triad = Tonvia::State::Utils::getMajorOrMinorBasicTriad (chord);

                // A triad that has no suggestions either cannot show the fallback, so the search
                // goes on to the next chord.
                if (data.chordSuggestions.getTonalSuggestionFromChordInScale (triad, nullptr, 20).empty())
                    continue;

                SCOPED_TRACE (chord->getName (false));
                const auto fromChord = restThen (model.getSuggestions (chord));
                EXPECT_GT (fromChord.size(), 1u);
                EXPECT_EQ (fromChord, restThen (model.getSuggestions (triad)));
                return;
            }
}

TEST_F (SuggestModelTest, TheSuggestionArrangementSurvivesUndo)
{
    auto& undo = host.engines.project.undoManager;

    // Takes back every recorded edit; had the model's arrangement been created through this undo
    // manager, it would go too.
    while (undo.canUndo())
        undo.undo();

    // Ends the test on null, since row dereferences the arrangement.
    ASSERT_NE (model.getArrangement(), nullptr);
    EXPECT_EQ (row().front(), "Rest");
}
} // namespace
