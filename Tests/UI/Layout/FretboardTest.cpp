/*
 * Checks the fretboard's tiles, hit testing, hover marks and note playing in a window of fixed
 * size. FretboardRig chooses the scale, builds the fretboard for a named tuning and turns a row
 * and fret into a point, which pitchAt and updateNoteUnderMouse lead back to a tile. Played notes
 * go through the processor's MidiKeyboardState, where NoteLog records them in order. Row 0 is the
 * string at the top and fret 0 the open string.
 */
#include "Data/FretboardTunings.h"
#include "MusicTheory/NotesData.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Support/ComponentRender.h"
#include "Support/MouseEvents.h"
#include "Support/ProcessorFixture.h"
#include "UI/Layout/Fretboard.h"

#include <gtest/gtest.h>

using Tonvia::Test::ProcessorFixture;
using Tonvia::UI::Layout::Fretboard;
using Tonvia::UI::Layout::FretboardNote;

namespace
{
int tuningIdNamed (const juce::String& name)
{
    for (const auto& [id, tuning] : Tonvia::Data::FretboardTunings::fretboardTuningsById)
        if (tuning.name == name)
            return id;
    // No tuning has the id 0, so a misspelt name leads to a neck without strings.
    return 0;
}

// Every note-on and note-off the fretboard plays, as "+60" and "-60".
struct NoteLog : juce::MidiKeyboardState::Listener
{
    // Listens for as long as it lives, so the keyboard state has to outlive the log.
    explicit NoteLog (juce::MidiKeyboardState& watched) : state (watched) { state.addListener (this); }
    ~NoteLog() override { state.removeListener (this); }
    void handleNoteOn (juce::MidiKeyboardState*, int, int note, float) override { events.add ("+" + juce::String (note)); }
    void handleNoteOff (juce::MidiKeyboardState*, int, int note, float) override { events.add ("-" + juce::String (note)); }

    juce::MidiKeyboardState& state;
    juce::StringArray events;
};

// A fretboard at the panel's size in a window, showing C major.
struct FretboardRig
{
    explicit FretboardRig (ProcessorFixture& fixture, const juce::String& tuning = "Standard") : host (fixture)
    {
        // Chosen before the fretboard is built, so that its tiles start out with this scale.
        host.processor->getBrowse().setSelectedScale (
            Tonvia::MusicTheory::ScalesData::get().getScaleFromName ("C Major scale")->getScaleId());
        fretboard = std::make_unique<Fretboard> (*host.processor, host.processor->getMidiKeyboardState());
        fretboard->init (tuningIdNamed (tuning));
        window.setBounds (0, 0, 1240, 94);
        window.addAndMakeVisible (*fretboard);
        fretboard->setBounds (window.getLocalBounds());
        window.addToDesktop (0);
        window.setVisible (true);
    }

    std::vector<int> openPitches() const
    {
        std::vector<int> pitches;
        for (const auto& string : fretboard->getStrings())
            pitches.push_back (string->openPitch);
        return pitches;
    }

    // Row and fret must exist in the tuning, since the index operators do not check them.
    FretboardNote& tile (int row, int fret) const { return *fretboard->getStrings()[static_cast<size_t> (row)]->tiles[static_cast<size_t> (fret)]; }

    juce::Point<float> centreOf (int row, int fret) const
    {
        const auto& string = *fretboard->getStrings()[static_cast<size_t> (row)];
        // A tile's bounds are relative to its string, so the string's position is added to get a
        // point on the fretboard.
        return (tile (row, fret).getBounds().getCentre() + string.getPosition()).toFloat();
    }

    void press (int row, int fret, int source = 0) { fretboard->updateNoteUnderMouse (centreOf (row, fret), true, source); }
    // The flag says whether the pointer is down. With no press before it, a release is simply a
    // hover over the tile.
    void release (int row, int fret, int source = 0) { fretboard->updateNoteUnderMouse (centreOf (row, fret), false, source); }

    juce::MidiKeyboardState& midi() { return host.processor->getMidiKeyboardState(); }

    ProcessorFixture& host;
    juce::Component window;
    // Destroyed before window, as later members go first, so its parent still exists when it
    // leaves.
    std::unique_ptr<Fretboard> fretboard;
};
} // namespace

TEST (FretboardTest, TuningsGiveTheirRowsHighestStringOnTop)
{
    struct Case
    {
        const char* tuning;
        std::vector<int> rows, slots;
    };
    // Rows are the open pitches from the top down and follow the strings, not the pitch: the
    // ukulele ends on 67, above the 60 before it. The four-string tuning starts at slot 1, not 0.
    for (const auto& [tuning, rows, slots] : { Case { "Standard", { 64, 59, 55, 50, 45, 40 }, { 0, 1, 2, 3, 4, 5 } },
                                               Case { "Standard 4 strings", { 43, 38, 33, 28 }, { 1, 2, 3, 4 } },
                                               Case { "Ukulele", { 69, 64, 60, 67 }, { 0, 1, 2, 3 } } })
    {
        ProcessorFixture host;
        FretboardRig rig (host, tuning);
        EXPECT_EQ (rig.openPitches(), rows) << tuning;

        std::vector<int> stringSlots;
        for (size_t row = 0; row < rows.size(); ++row)
        {
            stringSlots.push_back (rig.fretboard->getStrings()[row]->stringSlot);
            for (int fret = 0; fret < 16; ++fret)
            {
                const auto& tile = rig.tile (static_cast<int> (row), fret);
                // Each fret adds a semitone: the top Standard string at fret 15 is 64 + 15 = 79,
                // and 79 % 12 = 7 gives its note.
                EXPECT_EQ (tile.midiPitch, rows[row] + fret);
                EXPECT_EQ (tile.note, Tonvia::MusicTheory::NotesData::get().getNoteFromPitch ((rows[row] + fret) % 12));
                EXPECT_EQ (rig.fretboard->pitchAt (rig.centreOf (static_cast<int> (row), fret)), rows[row] + fret)
                    << tuning << " row " << row << " fret " << fret;
            }
        }
        EXPECT_EQ (stringSlots, slots) << tuning;
        // A y of 88 out of 94 lies in the sixth row, which only the six-string tuning fills; there
        // x 600 falls on fret 8, so the pitch is 48.
        EXPECT_EQ (rig.fretboard->pitchAt ({ 600.0f, 88.0f }), rows.size() == 6 ? 40 + 8 : -1) << "rows past the strings stay empty";
        // Called by hand because the test runs no message loop that would fire the timer before
        // the render.
        rig.fretboard->timerCallback();
        Tonvia::Test::renderComponent (*rig.fretboard, "fretboard_" + juce::String (tuning).replaceCharacter (' ', '_'));
    }

    ProcessorFixture host;
    FretboardRig rig (host);
    EXPECT_EQ (rig.tile (0, 1).midiPitch, 65);
    EXPECT_EQ (rig.tile (0, 1).note->getName(), "F");
    // Pitch 65, an F, belongs to C major; the F sharp one fret further does not.
    EXPECT_TRUE (rig.tile (0, 1).inScale);
    EXPECT_FALSE (rig.tile (0, 2).inScale);

    rig.fretboard->init (0);
    EXPECT_TRUE (rig.fretboard->getStrings().empty()) << "an unknown tuning shows no strings";
    EXPECT_EQ (rig.fretboard->pitchAt ({ 600.0f, 40.0f }), -1);
}

TEST (FretboardTest, OctaveNumbersShowOnCTilesBelowTheTopString)
{
    const auto c = Tonvia::MusicTheory::NotesData::get().getNoteFromPitch (0);
    const auto render = [&] (int slot)
    {
        // Note and pitch are the same for both renders, so the slot alone decides whether the
        // octave is drawn.
        FretboardNote tile (c, 60, slot);
        tile.setSize (81, 15);
        return Tonvia::Test::renderComponent (tile);
    };
    // The right 35 of the tile's 81 pixels, clear of the note name.
    const juce::Rectangle<int> rightOfName { 46, 0, 35, 15 };
    EXPECT_FALSE (Tonvia::Test::anyPainted (render (0), rightOfName)) << "the top string shows no octave";
    EXPECT_TRUE (Tonvia::Test::anyPainted (render (1), rightOfName));

    ProcessorFixture host;
    FretboardRig rig (host, "Standard 4 strings");
    for (const auto& string : rig.fretboard->getStrings())
        EXPECT_GT (string->stringSlot, 0) << "every C tile of the bass shows its octave";
}

TEST (FretboardTest, HoveringATileMarksEveryTileOfItsPitch)
{
    ProcessorFixture host;
    FretboardRig rig (host, "Standard 4 strings");
    // The second string is open at 38. The same pitch lies at fret 5 of the 33 string and at fret
    // 10 of the 28 string.
    rig.release (1, 0);
    EXPECT_TRUE (rig.tile (1, 0).mouseOver);
    EXPECT_TRUE (rig.tile (2, 5).mouseOver) << "38 on the A string";
    EXPECT_TRUE (rig.tile (3, 10).mouseOver) << "38 on the E string";
    EXPECT_FALSE (rig.tile (0, 0).mouseOver);

    // A point left of the neck hits no tile, so the marks have to go.
    rig.fretboard->updateNoteUnderMouse ({ -5.0f, 40.0f }, false, 0);
    EXPECT_FALSE (rig.tile (2, 5).mouseOver);
}

TEST (FretboardTest, PointersPlayEachPitchOnceAndReleaseWhatTheyTurnedOn)
{
    ProcessorFixture host;
    FretboardRig rig (host, "Standard 4 strings");
    NoteLog log (rig.midi());

    rig.press (1, 0, 0);
    // Row 2 fret 5 is 33 + 5 = 38, which source 0 already holds, so source 1 neither strikes it
    // nor becomes the one to release it.
    rig.press (2, 5, 1);
    EXPECT_EQ (log.events, juce::StringArray ("+38")) << "two pointers on one pitch give one note-on";
    rig.release (2, 5, 1);
    EXPECT_TRUE (rig.midi().isNoteOn (1, 38)) << "the other pointer did not turn it on";
    rig.release (1, 0, 0);
    EXPECT_EQ (log.events, juce::StringArray ("+38", "-38"));

    log.events.clear();
    rig.press (0, 0);
    rig.press (0, 2);
    // The pointer is still down but above the neck, so 45 has to end without a release.
    rig.fretboard->updateNoteUnderMouse ({ 600.0f, -3.0f }, true, 0);
    EXPECT_EQ (log.events, juce::StringArray ("+43", "-43", "+45", "-45")) << "a drag moves the note, off the neck releases it";

    log.events.clear();
    // Turned on from outside the fretboard and not by a pointer. The press therefore sends a
    // note-off and strikes it anew, unlike the case of two pointers above.
    rig.midi().noteOn (1, 33, 1.0f);
    rig.press (2, 0);
    EXPECT_EQ (log.events, juce::StringArray ("+33", "-33", "+33")) << "a note already on is struck again";
    rig.release (2, 0);

    log.events.clear();
    // Valid sources run from 0 to numSources - 1, so these two are the nearest values outside on
    // either side.
    rig.press (0, 0, Fretboard::numSources);
    rig.press (0, 0, -1);
    EXPECT_TRUE (log.events.isEmpty()) << "sources beyond the tables are ignored";
}

TEST (FretboardTest, ANoteHeldWhenTheFretboardGoesIsReleased)
{
    for (const auto hide : { false, true })
    {
        ProcessorFixture host;
        FretboardRig rig (host);
        // Goes through the real mouse handler; row 0 fret 3 is 64 + 3 = 67.
        rig.fretboard->mouseDown (Tonvia::Test::mouseEventAt (*rig.fretboard, rig.centreOf (0, 3)));
        ASSERT_TRUE (rig.midi().isNoteOn (1, 67));

        // The keyboard state outlives the fretboard, so a note nobody releases would stay on.
        // Hiding and destroying are checked separately because a hidden fretboard still exists.
        if (hide)
            rig.fretboard->setVisible (false);
        else
            rig.fretboard.reset();

        EXPECT_FALSE (rig.midi().isNoteOn (1, 67)) << (hide ? "hidden" : "destroyed");
    }
}

TEST (FretboardTest, TooSmallANeckHasNoTiles)
{
    ProcessorFixture host;
    FretboardRig rig (host);

    // The first two sizes are too narrow for the tiles and the third, 5 pixels high, too low for
    // six strings. Some of the points lie outside the smaller sizes and have to give -1 as well.
    for (const auto& size : { juce::Point { 9, 94 }, juce::Point { 37, 94 }, juce::Point { 1240, 5 } })
    {
        rig.fretboard->setSize (size.x, size.y);
        for (const auto& point : { juce::Point { 2.0f, 2.0f }, juce::Point { 30.0f, 1.0f }, juce::Point { 5.0f, 3.0f } })
            EXPECT_EQ (rig.fretboard->pitchAt (point), -1) << size.x << " x " << size.y;
    }
}

TEST (FretboardTest, TheLeftHandedNeckMirrorsTheTiles)
{
    ProcessorFixture host;
    FretboardRig rig (host);
    // Set after the fretboard has been laid out, so it has to move its tiles in answer to the
    // model's change.
    host.processor->getFretboardModel().setLeftHanded (true);
    EXPECT_EQ (rig.tile (0, 0).getRight(), 1240) << "the open tile sits at the right";
    // centreOf follows the tile to its mirrored place, so 64 + 5 = 69 comes back only if hit
    // testing is mirrored too.
    EXPECT_EQ (rig.fretboard->pitchAt (rig.centreOf (0, 5)), 69);
    EXPECT_EQ (rig.fretboard->pitchAt ({ 1235.0f, 5.0f }), 64);
    rig.fretboard->timerCallback();
    Tonvia::Test::renderComponent (*rig.fretboard, "fretboard_left_handed");
}
