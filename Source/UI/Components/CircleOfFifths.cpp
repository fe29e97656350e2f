/*
 * Draws a circle of fifths from two rings of buttons and turns presses on them into key selections
 * and chord auditions. The circle listens to its buttons, so a press travels from mouseDown
 * through handleMouseDown to the owner's callback, and a release goes to stopChord. Highlights are
 * not set by the press itself: they come from the Browse and Create states when refreshUI runs. An
 * audition is written as a single clip into the processor's preview arrangement and queued on the
 * live playback engine, and that clip is what stopChord later looks for. Array index, pitch class
 * and note table index are the same number throughout.
 */
#include "UI/Components/CircleOfFifths.h"

#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/NotesData.h"
#include "MusicTheory/Scale.h"
#include "Plugin/PluginProcessor.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/Track.h"
#include "State/Browse.h"
#include "State/Create.h"
#include "UI/Style/Tooltips.h"

namespace Tonvia::UI::Components
{
namespace
{
constexpr int ticksPerQuarterNote = 960;
constexpr int centreButtonSize = 65;
// Lengths in pixels of the dash and the gap that follows it.
constexpr float spokeDashes[] { 3.0f, 6.0f };
constexpr float innerRingDashes[] { 2.0f, 4.0f };

// Two-entry dash patterns (on, off).
void strokeDashed (juce::Graphics& g, const juce::Path& path, const float* dashes)
{
    // The dashes become a filled outline half a pixel wide; the final 2 is the number of entries
    // read from the pattern, so a pattern must hold at least two.
    juce::Path dashed;
    juce::PathStrokeType (0.5f).createDashedStroke (dashed, path, dashes, 2);
    g.fillPath (dashed);
}
} // namespace

CircleOfFifths::CircleOfFifths (Plugin::PluginAudioProcessor& processorToUse, bool destination)
    : processor (processorToUse), isDestination (destination)
{
    // The buttons must exist before refreshUI, which walks both arrays to mark them.
    initNotesButtons();
    refreshUI (false);
    setTooltip (Tooltips::CO5Keys);

    addAndMakeVisible (displayModeButton);
    displayModeButton.setTooltip (Tooltips::CO5DisplayMode);
    displayModeButton.onClick = [this] { updateDisplayMode(); };
}

CircleOfFifths::~CircleOfFifths()
{
    // The button arrays are members and outlive this body, so the listener is taken off while both
    // the buttons and the circle are still whole.
    for (auto* button : majorButtons)
        button->removeMouseListener (this);
    for (auto* button : minorButtons)
        button->removeMouseListener (this);
}

void CircleOfFifths::initNotesButtons()
{
    const auto& notes = MusicTheory::NotesData::get().getNotes();
    // Adding the buttons in note table order is what lets the rest of the class use the pitch
    // class as the array index.
    for (int pitchClass = 0; pitchClass < static_cast<int> (notes.size()); ++pitchClass)
    {
        const auto name = notes[static_cast<size_t> (pitchClass)]->getSharpName();
        auto* major = majorButtons.add (new CO5Button (pitchClass, CO5Button::Major));
        auto* minor = minorButtons.add (new CO5Button (pitchClass, CO5Button::Minor));
        major->setButtonText (name);
        minor->setButtonText (name + "m");

        for (auto* button : { major, minor })
        {
            // The toggle reacts on the press, in step with mouseDown, which also selects the key
            // on the press.
            button->setTriggeredOnMouseDown (true);
            button->addMouseListener (this, false);
            addAndMakeVisible (button);
        }
    }

    updateNotesButtonsNames();
}

std::pair<juce::String, juce::String> CircleOfFifths::getPreferredNoteDisplayNameMajorAndMinor (const std::shared_ptr<MusicTheory::Scale>&,
                                                                                                const std::shared_ptr<MusicTheory::Note>& note,
                                                                                                NotesDisplayMode mode)
{
    // Sharps are the starting point. Flats mode replaces them throughout, while natural mode does
    // so just for the notes whose name contains A# or D#, so F# keeps its sharp there and D# gets
    // its flat name.
    const auto& displayName = note->getName();
    auto name = note->getSharpName();

    if (mode == Flats || (mode == Natural && (displayName.contains ("A#") || displayName.contains ("D#"))))
        name = note->getFlatName();

    return { name, name };
}

void CircleOfFifths::updateNotesButtonsNames()
{
    const auto& notes = MusicTheory::NotesData::get().getNotes();
    for (int pitchClass = 0; pitchClass < majorButtons.size(); ++pitchClass)
    {
        // The empty scale is harmless because the naming function leaves that argument unread.
        const auto [majorName, minorName] = getPreferredNoteDisplayNameMajorAndMinor ({}, notes[static_cast<size_t> (pitchClass)], displayMode);
        majorButtons[pitchClass]->setButtonText (majorName);
        majorButtons[pitchClass]->setTooltip ("Select " + majorName + " Major key.");
        minorButtons[pitchClass]->setButtonText (minorName + "m");
        minorButtons[pitchClass]->setTooltip ("Select " + minorName + " Minor key.");
    }
}

void CircleOfFifths::updateDisplayMode()
{
    // The button counts its modes from 0 while the enum starts at 2, so the index goes through
    // this table: 0 is natural, 1 sharps and 2 flats. An index outside 0 to 2 falls back to
    // natural.
    static constexpr NotesDisplayMode modes[] { Natural, Sharps, Flats };
    const auto index = displayModeButton.getModeIndex();
    displayMode = juce::isPositiveAndBelow (index, 3) ? modes[index] : Natural;
    updateNotesButtonsNames();
}

void CircleOfFifths::refreshUI (bool)
{
    // Origin marks are touched in destination mode alone, and stay as they were when no Browse
    // scale is selected.
    if (isDestination)
        if (const auto browseScale = processor.getBrowseState().getScale())
        {
            // The octave is dropped to get an array index: pitch 67 gives 67 % 12 = 7.
            const auto origin = browseScale->getNote()->getPitch() % 12;
            const auto minor = browseScale->isMinor();
            for (int pitchClass = 0; pitchClass < majorButtons.size(); ++pitchClass)
            {
                majorButtons[pitchClass]->setOriginMode (pitchClass == origin && ! minor);
                minorButtons[pitchClass]->setOriginMode (pitchClass == origin && minor);
            }
        }

    auto& create = processor.getCreateState();
    // Without a target scale the toggles keep their last state.
    if (const auto target = isDestination ? create.getDestinationScale() : create.getScale())
    {
        const auto selected = target->getNote()->getPitch() % 12;
        const auto minor = target->isMinor();
        for (int pitchClass = 0; pitchClass < majorButtons.size(); ++pitchClass)
            for (auto* button : { majorButtons[pitchClass], minorButtons[pitchClass] })
            {
                // Both the pitch class and the ring must match, so one button out of the 24 ends
                // up on. Setting it without a notification keeps this refresh from looking like a
                // click.
                const auto on = pitchClass == selected && minor == (button->getType() == CO5Button::Minor);
                button->setToggleState (on, juce::dontSendNotification);
                if (! on)
                    button->setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
            }
    }

    repaint();
}

void CircleOfFifths::resized()
{
    layoutButtons();
}

void CircleOfFifths::layoutButtons()
{
    const auto centre = getLocalBounds().toFloat().getCentre();
    // One twelfth of a turn, or 30 degrees, with the twelve keys in place.
    const auto step = juce::MathConstants<float>::twoPi / static_cast<float> (majorButtons.size());

    displayModeButton.setBounds (static_cast<int> (centre.x - 32.0f), static_cast<int> (centre.y - 32.0f), centreButtonSize, centreButtonSize);

    // Angles run clockwise from 12 o'clock, hence sine for x and negated cosine for y. Half the
    // size is subtracted because setBounds wants the top-left corner, not the centre.
    const auto place = [centre] (CO5Button& button, float angle, int radius, int size)
    {
        const auto half = static_cast<float> (size / 2);
        button.setBounds (static_cast<int> (std::sin (angle) * static_cast<float> (radius) + centre.x - half),
                          static_cast<int> (-std::cos (angle) * static_cast<float> (radius) + centre.y - half), size, size);
    };

    for (int pitchClass = 0; pitchClass < majorButtons.size(); ++pitchClass)
    {
        // A minor key shares the spoke of its relative major, three semitones above it.
        place (*majorButtons[pitchClass], static_cast<float> ((7 * pitchClass) % 12) * step, majorRadius, majorButtonSize);
        // Seven semitones make a fifth, so 7 × pitch class modulo 12 is the spoke number: pitch
        // class 7 gives 49 % 12 = 1, one step past the top. The extra 21 is 7 × 3, the three
        // semitones up to the relative major: minor 9 gives (63 + 21) % 12 = 0, the spoke of major
        // 0.
        place (*minorButtons[pitchClass], static_cast<float> ((7 * pitchClass + 21) % 12) * step, minorRadius, minorButtonSize);
    }
}

void CircleOfFifths::paint (juce::Graphics& g)
{
    const auto centre = getLocalBounds().getCentre().toFloat();
    g.setColour (juce::Colours::white.withAlpha (0.2f));

    // Each ring's path starts at the centre, so it also holds the spoke to 12 o'clock.
    for (const auto& [radius, dashes] : { std::pair { majorRadius, spokeDashes }, std::pair { minorRadius, innerRingDashes } })
    {
        juce::Path ring;
        ring.startNewSubPath (centre);
        const auto r = static_cast<float> (radius);
        ring.addCentredArc (centre.x, centre.y, r, r, 0.0f, 0.0f, juce::MathConstants<float>::twoPi, false);
        strokeDashed (g, ring, dashes);
    }

    // Counting starts at 1 because spoke 0 came with the rings.
    for (int spoke = 1; spoke < 12; ++spoke)
    {
        // Here angles start at 3 o'clock, so a quarter turn is taken off to start at the top:
        // spoke 3 gives 0, pointing right.
        const auto angle = static_cast<float> (spoke) * juce::MathConstants<float>::pi / 6.0f - juce::MathConstants<float>::halfPi;
        juce::Path line;
        line.startNewSubPath (centre);
        line.lineTo (centre + juce::Point<float> (std::cos (angle), std::sin (angle)) * static_cast<float> (majorRadius));
        strokeDashed (g, line, spokeDashes);
    }
}

void CircleOfFifths::mouseDown (const juce::MouseEvent& event)
{
    // Presses on the circle's own background arrive here too and fail the cast. The flat flag is
    // read from the label, so it follows the display mode; the search is case-sensitive, so "B" is
    // not a flat but "Bb" is.
    if (const auto* key = dynamic_cast<CO5Button*> (event.eventComponent))
        handleMouseDown (key->getPitchClass(), key->getType() == CO5Button::Minor, key->getButtonText().contains ("b"));
}

void CircleOfFifths::mouseUp (const juce::MouseEvent& event)
{
    if (dynamic_cast<CO5Button*> (event.eventComponent) != nullptr)
        stopChord();
}

void CircleOfFifths::handleMouseDown (int pitchClass, bool isMinor, bool isFlat)
{
    if (onKeySelected)
        onKeySelected (MusicTheory::NotesData::get().getNoteFromPitch (pitchClass), isMinor, isFlat);
}

void CircleOfFifths::playChord (const std::shared_ptr<MusicTheory::Note>& note, bool isMinor)
{
    if (note == nullptr)
        return;

    // A name and quality the chord table doesn't know leave the audition silent.
    if (const auto chord = MusicTheory::ChordsData::get().getChordFromName (note->getName(), isMinor ? "min" : "maj"))
    {
        chord->setOctave (2);
        playChordInternal (chord);
    }
}

void CircleOfFifths::playChordInternal (const std::shared_ptr<MusicTheory::Chord>& chord)
{
    // This check comes before the old clip is removed, so with the sound off the preview
    // arrangement is left alone.
    if (processor.getParameterManager().getValue ("co5_sound") == 0.0f)
        return;

    const auto arrangement = processor.getC05PreviewArrangement();
    const auto master = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;
    if (master == nullptr)
        return;

    // An audition replaces the last one without touching the undo history.
    for (const auto uid : master->getClips())
    {
        // The clip leaves the track before it is deleted, so the track is not left pointing at a
        // missing clip.
        master->detachClip (uid, Sequencer::InvisibleUpdate);
        arrangement->deleteClip (uid, Sequencer::InvisibleAction);
    }

    const auto duration = processor.getChordDurationInPpq();
    const auto uid = arrangement->createNoteSequenceClip ("Chord", true, Sequencer::InvisibleAction);
    const auto clip = arrangement->getClip (uid);
    if (clip == nullptr)
        return;

    // The notes go in before the clip is attached and queued, so playback starts from a filled
    // clip.
    if (const auto& sequence = clip->getNoteSequence())
        sequence->setChord (chord, Sequencer::InvisibleAction);

    // The clip starts at 0 and its length is converted to ticks: a duration of 4 gives 4 × 960 =
    // 3840.
    master->attachClip (uid, 0.0, static_cast<double> (duration) * ticksPerQuarterNote, Sequencer::InvisibleUpdate);
    processor.getLivePlaybackEngine().addClipToQueue (arrangement->getUid(), uid, false);
}

void CircleOfFifths::stopChord() const
{
    const auto arrangement = processor.getC05PreviewArrangement();
    const auto master = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;
    if (master == nullptr)
        return;

    const auto clips = master->getClips();
    // An audition leaves one clip on the track, so any other count means there is no single
    // audition to stop. The clip stays attached until the next audition replaces it.
    if (clips.size() == 1)
        processor.getLivePlaybackEngine().stopClip (arrangement->getUid(), clips.front());
}
} // namespace Tonvia::UI::Components
