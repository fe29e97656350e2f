/*
 * Checks how the key-binding model hands the clips of a chosen zone to keyboard keys. A test puts
 * chord clips on a track, binds the zone and lets the model work off its pending changes; then it
 * reads the bound keys or takes an entry's sequence, as a key press would. Taking a sequence uses
 * up a ready copy, which comes back through takeBack or the next handling of pending changes.
 * Observers hear each new key list, which the tests follow with a recorder and with the keyboard
 * state manager.
 */
#include "Bind/Model.h"

#include "Bind/Zone.h"
#include "Support/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using Tonvia::Bind::Mode;
using Tonvia::Bind::Model;
using Tonvia::Parameters::KeysLockType;
using namespace Tonvia::Test;

namespace
{
using Keys = std::vector<std::uint8_t>;

// Records the key lists the model announces. The list is declared before the observation, so it
// exists when observing begins and is destroyed after the observation has ended.
struct Announcements : public Model::Observer
{
    explicit Announcements (Model& model) : observation (*this, model) {}

    void onBoundKeysChanged (const Keys& keys) override { heard.push_back (keys); }

    std::vector<Keys> heard;
    Tonvia::Sequencer::ScopedObserver<Announcements, Model> observation;
};

/** The key-binding model of a fake host whose main arrangement has a master track. */
class BindModelTest : public ::testing::Test
{
protected:
    Model& model() { return *host.bindModel; }

    std::vector<unsigned int> addChords (Tonvia::Sequencer::Arrangement& arrangement, Tonvia::Sequencer::Track& track, int count, int firstKey = 48)
    {
        std::vector<unsigned int> clips;
        for (int i = 0; i < count; ++i)
        {
            // The lower note climbs a semitone per clip and starts over after 24, so even 137
            // clips from key 48 stay between 48 and 75, counting the third above. Each call lays
            // its clips from position 0 again.
            const auto key = static_cast<unsigned char> (firstKey + i % 24);
            clips.push_back (host.engines.project.makeChordClip (arrangement, { key, static_cast<unsigned char> (key + 4) }));
            track.attachClip (clips.back(), 3840.0 * i, 3840.0, ProjectFixture::userEdit);
        }
        return clips;
    }

    Keys bind (int zone)
    {
        // Choosing a zone leaves work pending; handling it here gives the test its keys at once
        // instead of after a timer tick.
        model().setBoundZone (zone);
        model().handlePendingChanges();
        return model().getBoundKeys();
    }

    /** The lowest note of the entry's ready sequence; -1 for none. */
    int firstNoteOf (int index)
    {
        // This takes one of the entry's ready copies, as a key press does, so repeated calls
        // without a refill run out and return -1.
        const auto entry = model().getBoundSequence (index);
        auto lowest = -1;
        if (entry.has_value())
            for (const auto* event : *entry->sequence)
                if (event->message.isNoteOn() && (lowest < 0 || event->message.getNoteNumber() < lowest))
                    lowest = event->message.getNoteNumber();
        return lowest;
    }

    // Has to come before the track below, whose initialiser already uses the host.
    FakeLiveHost host;
    std::shared_ptr<Tonvia::Sequencer::Track> master = host.engines.project.makeTrack (*host.engines.arrangement, true);
};

TEST_F (BindModelTest, KeysFollowThePatternFromTheBaseKey)
{
    // Five clips take the white keys upwards from 48, skipping 49, 51 and 54.
    const auto clips = addChords (*host.engines.arrangement, *master, 5);
    EXPECT_EQ (bind (Tonvia::Bind::MainTrack), (Keys { 48, 50, 52, 53, 55 }));

    // Key 52 plays the third clip.
    const auto third = model().getBoundSequence (2);
    ASSERT_TRUE (third.has_value());
    EXPECT_EQ (third->clipUid, clips[2]);
    EXPECT_TRUE (third->isHeldChord);
    EXPECT_FALSE (model().getBoundSequence (5).has_value());

    // Under this lock and mode the same five clips move to the black keys: 49, 51, 54, 56 and 58.
    model().setKeysLockType (KeysLockType::ChordNotes);
    model().setMode (Mode::AllKeys);
    model().handlePendingChanges();
    EXPECT_EQ (model().getBoundKeys(), (Keys { 49, 51, 54, 56, 58 }));

    // D Dorian has the same notes as C major, but the keys now start on its tonic, so the row
    // begins at 50 instead of 48.
    host.selectScale ("D Dorian mode");
    model().setKeysLockType (KeysLockType::ScaleNotesOnly);
    model().setMode (Mode::ScaleKeys);
    model().handlePendingChanges();
    EXPECT_EQ (model().getBoundKeys(), (Keys { 50, 52, 53, 55, 57 }));
}

TEST_F (BindModelTest, KeysPastTheTopKeepTheirPlaces)
{
    addChords (*host.engines.arrangement, *master, 137);
    model().setMode (Mode::AllKeys);
    model().setOctave (7);
    model().setSemitones (12);
    const auto keys = bind (Tonvia::Bind::MainTrack);

    // There is still one key per clip, so the index of a key stays the index of its clip even
    // beyond 127, the top MIDI note.
    ASSERT_EQ (keys.size(), 137u);
    EXPECT_EQ (keys[0], 120);
    EXPECT_EQ (keys[9], 129);
    // Counting up from 120, entry 135 reaches 255, the most a byte holds. Entry 136 would be 256;
    // it stays at 255 and does not wrap round to 0.
    EXPECT_EQ (keys[135], 255);
    EXPECT_EQ (keys[136], 255);
}

TEST_F (BindModelTest, SuggestionsBindTheFirstEightChordsAfterTheRest)
{
    addChords (*host.engines.arrangement, *master, 4);
    host.suggest = host.engines.project.makeArrangement ({ "suggest", "suggest", false, false });
    auto suggestTrack = host.engines.project.makeTrack (*host.suggest, true);
    const auto rest = host.engines.project.makeChordClip (*host.suggest, {});
    suggestTrack->attachClip (rest, 0.0, 3840.0, ProjectFixture::userEdit);
    addChords (*host.suggest, *suggestTrack, 3, 60);
    model().setSuggestArrangement (host.suggest);
    model().setLiveSuggestMode (true);
    model().update();

    // The four clips of the arrangement keep 48 to 53 and the suggestions start at 60. The rest
    // has no notes and gets no key, so three chords give three keys.
    EXPECT_EQ (bind (Tonvia::Bind::MainTrack), (Keys { 48, 50, 52, 53, 60, 62, 64 }));
    // Entry 4 is the first suggestion, right after the four arrangement clips. Its lowest note
    // must be a C, in whichever octave.
    EXPECT_EQ (firstNoteOf (4) % 12, 0);

    // More than eight on the row: eight keys.
    addChords (*host.suggest, *suggestTrack, 7, 70);
    EXPECT_EQ (model().getBoundKeys().size(), 4u + 8u);

    // Nothing bound: no suggestion keys.
    EXPECT_TRUE (bind (Tonvia::Bind::None).empty());
}

TEST_F (BindModelTest, ZonesResolveToTheirTracks)
{
    const auto second = host.engines.project.makeTrack (*host.engines.arrangement, false);
    addChords (*host.engines.arrangement, *second, 2, 62);
    // The zone index picks the second track, whose clips start at 62, and not the master track of
    // the fixture.
    EXPECT_EQ (bind (Tonvia::Bind::ArrangeTrack0).size(), 2u);
    EXPECT_EQ (firstNoteOf (0), 62);

    auto chordSetTrack = host.engines.project.makeTrack (*host.chordSet, true);
    addChords (*host.chordSet, *chordSetTrack, 3, 50);
    EXPECT_EQ (bind (Tonvia::Bind::ChordSet).size(), 3u);

    const auto sketch = host.createManager.getSketchArrangement (0).lock();
    ASSERT_NE (sketch, nullptr);
    addChords (*sketch, *sketch->getMasterTrack(), 1, 55);
    EXPECT_EQ (bind (Tonvia::Bind::CreateSketchTrack1).size(), 1u);
    EXPECT_EQ (firstNoteOf (0), 55);

    // A missing Create row keeps the binding.
    host.state.getProject().removeArrangement (Tonvia::Sequencer::InvisibleAction, host.createManager.getSketchArrangement (1).lock());
    // The zone's arrangement is gone, so the one clip of the first sketch stays bound. An existing
    // zone with nothing in it, as in the next check, does empty the keys.
    EXPECT_EQ (bind (Tonvia::Bind::CreateSketchTrack1 + 1).size(), 1u);
    EXPECT_TRUE (bind (Tonvia::Bind::ChordSelection).empty());
}

TEST_F (BindModelTest, EditsAndNewClipsRebuildAtOnce)
{
    const auto clips = addChords (*host.engines.arrangement, *master, 2);
    Announcements announcements (model());
    bind (Tonvia::Bind::MainTrack);

    addChords (*host.engines.arrangement, *master, 1, 70);
    // Nothing handles pending changes between the new clip and this check: the model has to
    // rebuild within the edit itself.
    EXPECT_EQ (model().getBoundKeys(), (Keys { 48, 50, 52 }));

    host.engines.arrangement->getClip (clips[0])->getNoteSequence()->setChord (std::vector<unsigned char> { 57, 60, 64 }, ProjectFixture::userEdit);
    EXPECT_EQ (firstNoteOf (0), 57);

    // A page change announces the same keys again.
    const auto before = announcements.heard.size();
    model().parameterChanged ("main_tabs", 1.0f);
    model().parameterChanged ("other", 1.0f);
    ASSERT_EQ (announcements.heard.size(), before + 1);
    EXPECT_EQ (announcements.heard.back(), (Keys { 48, 50, 52 }));
}

// A copy that has played comes back for the key's next press, with the entry's own velocities;
// a sequence that is no longer a copy of the entry stays with the caller.
TEST_F (BindModelTest, APlayedCopyComesBackWithItsOwnVelocitiesBeforeTheTimer)
{
    addChords (*host.engines.arrangement, *master, 1);
    bind (Tonvia::Bind::MainTrack);
    const auto velocitiesOf = [] (const juce::MidiMessageSequence& sequence)
    {
        std::vector<int> velocities;
        for (const auto* event : sequence)
            if (event->message.isNoteOn())
                velocities.push_back (event->message.getVelocity());
        return velocities;
    };

    // Taking both ready copies leaves the entry with none, so a sequence found later can only be
    // one that takeBack accepted.
    auto first = model().getBoundSequence (0);
    auto second = model().getBoundSequence (0);
    ASSERT_TRUE (first.has_value() && second.has_value());
    const auto own = velocitiesOf (*second->sequence);
    ASSERT_FALSE (own.empty());

    struct Case
    {
        const char* name;
        std::function<void (juce::MidiMessageSequence&)> play;
        bool comesBack;
    };
    const Case cases[] {
        { "played at half velocity",
          [] (juce::MidiMessageSequence& s)
          {
              for (auto* e : s)
                  e->message.setVelocity (e->message.getFloatVelocity() * 0.5f);
          },
          true },
        { "an event more", [] (juce::MidiMessageSequence& s) { s.addEvent (juce::MidiMessage::noteOn (1, 90, 0.5f), 0.0); }, false },
        { "another note", [] (juce::MidiMessageSequence& s) { s.getEventPointer (0)->message.setNoteNumber (20); }, false },
    };

    for (const auto& test : cases)
    {
        // Each case plays a fresh copy, because takeBack empties the pointer when it accepts the
        // sequence. A pointer still set afterwards means the caller keeps it.
        auto played = std::make_unique<juce::MidiMessageSequence> (*first->sequence);
        test.play (*played);
        model().takeBack (*first, played);
        EXPECT_EQ (played == nullptr, test.comesBack) << test.name;

        const auto next = model().getBoundSequence (0);
        ASSERT_EQ (next.has_value(), test.comesBack) << test.name;
        if (next.has_value())
        {
            // The copy went back at half velocity, so equal values here show that the entry's own
            // ones were restored.
            EXPECT_EQ (velocitiesOf (*next->sequence), own) << test.name;
        }
    }
}

TEST_F (BindModelTest, KeyPressesTakeReadyCopiesThatTheTimerRefills)
{
    addChords (*host.engines.arrangement, *master, 1);
    bind (Tonvia::Bind::MainTrack);

    // Two copies are ready per entry: two presses succeed and a third before the refill finds
    // nothing.
    EXPECT_TRUE (model().getBoundSequence (0).has_value());
    EXPECT_TRUE (model().getBoundSequence (0).has_value());
    EXPECT_FALSE (model().getBoundSequence (0).has_value());

    model().handlePendingChanges();
    EXPECT_TRUE (model().getBoundSequence (0).has_value());
}
} // namespace

namespace
{
TEST_F (BindModelTest, TheKeyboardFollowsTheBoundKeysAndTheBrowseScale)
{
    // Created before the binding, so that it is already listening when the bound keys are
    // announced.
    Tonvia::KeyboardStateManager keyboard (host);
    addChords (*host.engines.arrangement, *master, 3);
    bind (Tonvia::Bind::MainTrack);
    EXPECT_EQ (keyboard.getKeysForState (Tonvia::KeyStateBitSet::BoundKey, true), (std::vector<int> { 48, 50, 52 }));

    // In circle-of-fifths mode a new key list clears the marks and sets none.
    host.circleOfFifths = true;
    // Makes the model announce its unchanged list again, which is what lets the keyboard react to
    // the new mode.
    model().parameterChanged ("create_mode", 0.0f);
    EXPECT_TRUE (keyboard.getKeysForState (Tonvia::KeyStateBitSet::BoundKey, true).empty());

    host.selectScale ("G Major scale");
    // G major has F sharp, key 66, in place of F, key 65.
    EXPECT_TRUE (keyboard.getStateForKey (66, Tonvia::KeyStateBitSet::ScaleNote));
    EXPECT_FALSE (keyboard.getStateForKey (65, Tonvia::KeyStateBitSet::ScaleNote));

    // Overriding with a null scale shows no scale at all; ending the override brings the browse
    // scale back.
    keyboard.setScaleOverride (true, nullptr);
    EXPECT_TRUE (keyboard.getKeysForState (Tonvia::KeyStateBitSet::ScaleNote, true).empty());
    keyboard.setScaleOverride (false, nullptr);
    EXPECT_EQ (keyboard.getShownScale(), host.state.browse.getScale());
    EXPECT_EQ (keyboard.getKeysForState (Tonvia::KeyStateBitSet::ScaleNote, true).size(), 74u);
}
} // namespace
