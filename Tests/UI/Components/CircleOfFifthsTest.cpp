/*
 * Drives the key picker against a real processor and checks its spelling, layout, press reports,
 * chord preview and scale highlighting. The fixture's circle reports presses into a shared list;
 * the audition tests swap that callback for one that plays the chord. Results are read from the
 * buttons, the preview arrangement or a rendered image. The highlighting tests run the other way:
 * they set scales in the Browse and Create state and look at which keys light up.
 */
#include "UI/Components/CircleOfFifths.h"

#include "MusicTheory/Note.h"
#include "MusicTheory/NotesData.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/Track.h"
#include "State/Browse.h"
#include "State/Create.h"
#include "UI/Style/Colours.h"

#include "Support/ComponentRender.h"
#include "Support/MouseEvents.h"
#include "Support/ProcessorFixture.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Components
{
namespace
{
using Tonvia::Test::mouseEventAt;
namespace Colours = Stylesheet::Colours;

// Callers dereference the result at once, so the name has to match a scale that ScalesData knows.
std::shared_ptr<MusicTheory::Scale> scaleNamed (const juce::String& name)
{
    return MusicTheory::ScalesData::get().getScaleFromName (name);
}

class CircleOfFifthsTest : public ::testing::Test
{
protected:
    // One onKeySelected call, with the note reduced to its pitch class so that it compares by
    // value.
    struct Report
    {
        int pitchClass;
        bool minor, flat;
    };

    // The 306 px square puts the centre at (153, 153), which the spoke test relies on. The
    // callback captures the fixture, so a circle must not outlive it.
    std::unique_ptr<CircleOfFifths> makeCircle (bool destination)
    {
        auto made = std::make_unique<CircleOfFifths> (processor(), destination);
        made->setBounds (0, 0, 306, 306);
        made->onKeySelected = [this] (std::shared_ptr<MusicTheory::Note> note, bool minor, bool flat)
        { reports.push_back ({ note->getPitch(), minor, flat }); };
        return made;
    }

    // The event is aimed at the key but handed to the circle, which has to work out the key from
    // the event. The point (20, 20) lies inside both the 40 px major and the 36 px minor keys.
    void press (CircleOfFifths& target, CO5Button& key) { target.mouseDown (mouseEventAt (key, { 20.0f, 20.0f })); }

    // Collects the labels by pitch class and checks on the way that each minor key is spelled like
    // the major key of the same pitch, so "Eb" goes with "Ebm".
    juce::StringArray majorLabels (CircleOfFifths& target)
    {
        juce::StringArray labels;
        for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
        {
            labels.add (target.getMajorButton (pitchClass).getButtonText());
            EXPECT_EQ (target.getMinorButton (pitchClass).getButtonText(), labels[pitchClass] + "m");
        }
        return labels;
    }

    Plugin::PluginAudioProcessor& processor() { return *fixture.processor; }
    // Dereferences the master track, so it cannot be called once a test has deleted that track.
    std::vector<unsigned int> previewClips() { return processor().getC05PreviewArrangement()->getMasterTrack()->getClips(); }

    // The order matters: makeCircle needs the processor, and the circle's callback writes to
    // reports, so both are built before the circle and destroyed after it.
    Tonvia::Test::ProcessorFixture fixture;
    std::vector<Report> reports;
    std::unique_ptr<CircleOfFifths> circle = makeCircle (false);
};

TEST_F (CircleOfFifthsTest, TheCentreCyclesNaturalSharpFlatNatural)
{
    const juce::StringArray natural { "C", "C#", "D", "Eb", "E", "F", "F#", "G", "G#", "A", "Bb", "B" };
    const juce::StringArray sharps { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    const juce::StringArray flats { "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B" };

    // Each round checks first and clicks afterwards. The second natural entry proves that the
    // cycle wraps, and the click after it leaves the circle in sharps.
    for (const auto& [expected, mode] : { std::pair { natural, CircleOfFifths::Natural }, std::pair { sharps, CircleOfFifths::Sharps },
                                          std::pair { flats, CircleOfFifths::Flats }, std::pair { natural, CircleOfFifths::Natural } })
    {
        EXPECT_EQ (majorLabels (*circle), expected) << "mode " << static_cast<int> (mode);
        EXPECT_EQ (circle->getDisplayMode(), mode);
        ASSERT_TRUE (Tonvia::Test::clickButton (circle->getDisplayModeButton()));
    }

    EXPECT_EQ (circle->getMajorButton (3).getTooltip(), "Select D# Major key.") << "relabelled in sharps after the third click";
    // The mode belongs to the instance: this circle reads natural while the fixture's own one
    // stands in sharps.
    EXPECT_EQ (majorLabels (*makeCircle (false)), natural) << "a new circle starts natural";
}

TEST_F (CircleOfFifthsTest, KeysGoClockwiseInFifthsAndMinorsShareTheirRelativeMajorsSpoke)
{
    // Both keys sit straight above the centre: 133 + 20 and 135 + 18 give x 153, at 132 px and 84
    // px from the middle.
    EXPECT_EQ (circle->getMajorButton (0).getBounds(), juce::Rectangle<int> (133, 1, 40, 40));
    EXPECT_EQ (circle->getMinorButton (9).getBounds(), juce::Rectangle<int> (135, 51, 36, 36));

    // Each step adds 7 semitones modulo 12: 0, 7, then 14 - 12 = 2. The inner ring is the outer
    // one plus 9, so C (0) shares its spoke with A minor (9), and G (7) with E minor (16 - 12 =
    // 4).
    const int outer[] { 0, 7, 2, 9, 4, 11, 6, 1, 8, 3, 10, 5 };
    const int inner[] { 9, 4, 11, 6, 1, 8, 3, 10, 5, 0, 7, 2 };
    // Turns a key's position into its spoke, 0 at the top and counting clockwise. Since y grows
    // downwards, atan2 (x, -y) gives 0 degrees upwards and 90 to the right, which is spoke 3.
    const auto spokeOf = [] (const juce::Component& key)
    {
        const auto offset = key.getBounds().toFloat().getCentre() - juce::Point<float> (153.0f, 153.0f);
        const auto degrees = juce::radiansToDegrees (std::atan2 (offset.x, -offset.y));
        // Angles left of the top come out negative, so -30 becomes 330 and spoke 11. The leeway of
        // one degree keeps a top key that is a fraction off at spoke 0 instead of 12.
        return juce::roundToInt ((degrees < -1.0f ? degrees + 360.0f : degrees) / 30.0f);
    };

    for (int position = 0; position < 12; ++position)
    {
        EXPECT_EQ (spokeOf (circle->getMajorButton (outer[position])), position) << "major " << outer[position];
        EXPECT_EQ (spokeOf (circle->getMinorButton (inner[position])), position) << "minor " << inner[position];
    }
}

TEST_F (CircleOfFifthsTest, APressReportsTheKeyAndWhetherItsLabelIsFlat)
{
    // The number of centre clicks picks the spelling: 0 is natural, 1 sharps, 2 flats.
    struct Case
    {
        int pitchClass;
        bool minor;
        int centreClicks;
        bool flat;
    };

    // "B" and "Bm" hold an upper-case B only, which is no flat sign.
    for (const auto& [pitchClass, minor, clicks, flat] : { Case { 10, true, 0, true }, Case { 10, true, 2, true }, Case { 10, true, 1, false },
                                                           Case { 11, true, 0, false }, Case { 11, false, 0, false }, Case { 1, false, 2, true } })
    {
        // A new circle for each case, so that the clicks count from natural. Pitch 10 minor then
        // reads "Bbm" after none or two clicks and "A#m" after one, which is why its flat flag
        // changes.
        auto fresh = makeCircle (false);
        for (int click = 0; click < clicks; ++click)
            ASSERT_TRUE (Tonvia::Test::clickButton (fresh->getDisplayModeButton()));

        reports.clear();
        press (*fresh, minor ? fresh->getMinorButton (pitchClass) : fresh->getMajorButton (pitchClass));
        ASSERT_EQ (reports.size(), 1u);
        EXPECT_EQ (reports[0].pitchClass, pitchClass);
        EXPECT_EQ (reports[0].minor, minor);
        EXPECT_EQ (reports[0].flat, flat) << fresh->getMinorButton (pitchClass).getButtonText();
    }

    reports.clear();
    // Neither event comes from a key: the first is aimed at the circle itself, the second at the
    // mode button in its centre.
    circle->mouseDown (mouseEventAt (*circle, { 5.0f, 5.0f }));
    circle->mouseDown (mouseEventAt (circle->getDisplayModeButton(), { 30.0f, 30.0f }));
    EXPECT_TRUE (reports.empty()) << "the widget and its centre are no keys";
}

TEST_F (CircleOfFifthsTest, AuditionsReplaceOneAnotherOutsideTheUndoHistory)
{
    auto& undo = processor().getUndoManager();
    // Empties the history, so that anything undoable at the end must come from the auditions.
    undo.clearUndoHistory();

    // The owners' wiring: a reported key is auditioned at once.
    circle->onKeySelected = [this] (std::shared_ptr<MusicTheory::Note> note, bool minor, bool) { circle->playChord (note, minor); };
    // There is no stopChord between the presses, so the A minor audition has to replace a C major
    // one that was not stopped.
    press (*circle, circle->getMajorButton (0));
    press (*circle, circle->getMinorButton (9));

    const auto clips = previewClips();
    // One clip named "A min" means that the first chord is gone and not just joined by the second.
    ASSERT_EQ (clips.size(), 1u);
    const auto clip = processor().getC05PreviewArrangement()->getClip (clips.front());
    EXPECT_EQ (clip->getNoteSequence()->getChordName (false), "A min");
    EXPECT_FALSE (undo.canUndo()) << undo.getUndoDescription();
    circle->stopChord();

    // With the sound parameter at 0, pressing E major must not touch the preview. Comparing clip
    // ids would also reveal a clip that was rebuilt under a new id.
    processor().getParameterManager().setValue ("co5_sound", 0.0f, false);
    press (*circle, circle->getMajorButton (4));
    EXPECT_EQ (previewClips(), clips) << "silent auditions leave the preview as it was";
}

TEST_F (CircleOfFifthsTest, AnAuditionIntoAPreviewWithoutAMasterTrackPlaysNothing)
{
    const auto preview = processor().getC05PreviewArrangement();
    // Takes away the track that the preview clips live on; playChord and stopChord must both cope
    // with the null master track.
    preview->deleteTrack (preview->getMasterTrack()->getUid(), Sequencer::InvisibleAction);
    ASSERT_EQ (preview->getMasterTrack(), nullptr);

    circle->onKeySelected = [this] (std::shared_ptr<MusicTheory::Note> note, bool minor, bool) { circle->playChord (note, minor); };
    press (*circle, circle->getMajorButton (0));
    circle->stopChord();
    EXPECT_EQ (preview->getMasterTrack(), nullptr) << "nothing was made to play it";
}

TEST_F (CircleOfFifthsTest, DestinationModeMarksTheBrowseKeyAsOrigin)
{
    // Both scales are set before the circle is made and no refreshUI follows, so making it has to
    // read them.
    processor().getBrowseState().setSelectedScale (scaleNamed ("A Minor scale")->getScaleId());
    processor().getCreateState().setSelectedDestinationScale (scaleNamed ("E Major scale")->getScaleId());
    auto destination = makeCircle (true);

    EXPECT_TRUE (destination->getMinorButton (9).isOriginMode());
    // A major shares its pitch class with the origin, so the mark must depend on minor or major
    // too.
    EXPECT_FALSE (destination->getMajorButton (9).isOriginMode());
    EXPECT_TRUE (destination->getMajorButton (4).getToggleState());
    EXPECT_FALSE (destination->getMinorButton (4).getToggleState());

    auto image = Tonvia::Test::renderComponent (*destination, "CircleOfFifths_destination_Am_to_E");
    // Samples 9 px below a key's centre, away from its middle. The bounds are relative to the
    // circle, which is also what gets rendered, so they serve as image coordinates.
    const auto centreOf = [] (const juce::Component& key) { return key.getBounds().getCentre().translated (0, 9); };
    EXPECT_TRUE (Tonvia::Test::anyPixelNear (image, juce::Rectangle<int> (3, 3).withCentre (centreOf (destination->getMinorButton (9))),
                                             Colours::CO5ButtonBackgroundOrigin, 6));
    EXPECT_TRUE (Tonvia::Test::anyPixelNear (image, juce::Rectangle<int> (3, 3).withCentre (centreOf (destination->getMajorButton (4))),
                                             Colours::CO5ButtonBackgroundSelected, 6));

    // The destination itself is drawn selected, not as the origin.
    processor().getCreateState().setSelectedDestinationScale (scaleNamed ("A Minor scale")->getScaleId());
    destination->refreshUI (false);
    image = Tonvia::Test::renderComponent (*destination);
    // The A minor key was the origin before; now that it is also the destination, the selected
    // look has to win, and E major must lose its mark.
    EXPECT_TRUE (destination->getMinorButton (9).getToggleState());
    EXPECT_FALSE (destination->getMajorButton (4).getToggleState());
    EXPECT_TRUE (Tonvia::Test::anyPixelNear (image, juce::Rectangle<int> (3, 3).withCentre (centreOf (destination->getMinorButton (9))),
                                             Colours::CO5ButtonBackgroundSelected, 6));
}

TEST_F (CircleOfFifthsTest, SourceModeHighlightsTheCreateScale)
{
    // Selects D major, pitch class 2. The loop below goes through both rings, so a minor key lit
    // by mistake at the same pitch would fail as well.
    processor().getCreateState().setSelectedCO5Scale (MusicTheory::NotesData::get().getNoteFromPitch (2), false, false);
    circle->refreshUI (false);

    for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
    {
        EXPECT_EQ (circle->getMajorButton (pitchClass).getToggleState(), pitchClass == 2) << pitchClass;
        EXPECT_FALSE (circle->getMinorButton (pitchClass).getToggleState()) << pitchClass;
        EXPECT_FALSE (circle->getMinorButton (pitchClass).isOriginMode()) << "only destination mode marks an origin";
    }

    Tonvia::Test::renderComponent (*circle, "CircleOfFifths_D_major");
}
} // namespace
} // namespace Tonvia::UI::Components
