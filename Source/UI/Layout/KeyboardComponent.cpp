/*
 * Builds and runs the instrument panel: a strip of global controls above a piano or a fretboard.
 * The constructor wires the controls, observes the project and passes the transforms already there
 * through the same handler as later ones, so the motion's name is right from the start. Most click
 * handlers just dim or enable controls whose values belong to parameters, while the motion toggle
 * and the semitone buttons also change the model. One parameter decides which instrument shows,
 * and its attachment reports changes back to the panel. A timer ties the keys lock to the Circle
 * of Fifths page, and hovering reveals the motion arrows.
 */
#include "UI/Layout/KeyboardComponent.h"

#include "Plugin/PluginProcessor.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/NoteSequence.h"
#include "Sequencer/Transforms/Arpeggio.h"
#include "Sequencer/Transforms/Expressions.h"
#include "Sequencer/Transforms/Modifiers/Semitones.h"
#include "Sequencer/Transforms/MotionTransform.h"
#include "Sequencer/Transforms/Passages.h"
#include "UI/Components/HeaderLabel.h"
#include "UI/Components/PopUpOpener.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Tooltips.h"

#include <ImagesData.h>

namespace Tonvia::UI::Layout
{
namespace Colours = Stylesheet::Colours;
namespace Images = Assets::Images;
using Components::IconButton;
using Components::PopUpOpener;

namespace
{
// Holds 1 for the piano, 2 for the fretboard and 0 for neither.
constexpr auto keyFretMode = "key_fret_mode";
// Goes with the model changes made from this panel, the motion's bypass and the semitone steps.
constexpr Sequencer::ActionContext userStep { true, true, true, true };
// One octave either way.
constexpr int semitoneLimit = 12;

// Forms a parameter's ID: "motion_power" becomes "global_motion_power".
juce::String global (const char* key)
{
    return juce::String ("global_") + key;
}

void setHeading (juce::Label& label, const juce::String& text, juce::Colour colour = Colours::LabelDefault,
                 juce::Justification justification = juce::Justification::centred)
{
    Components::setUpHeaderLabel (label, text, 12.0f, colour, justification);
}

juce::Colour headingColour (bool on)
{
    return on ? Colours::LabelDefault : Colours::LabelDefaultDisabled;
}

// The repaint is requested even if the enabled state stays the same, a case in which setEnabled
// alone does nothing.
void enable (juce::Component& control, bool on)
{
    control.setEnabled (on);
    control.repaint();
}
} // namespace

//==============================================================================
KeyboardComponent::GuitarSettingsComponent::GuitarSettingsComponent (Plugin::PluginAudioProcessor& processorToUse)
    : processor (processorToUse),
      background (juce::ImageCache::getFromMemory (Images::instrument_sett_bg_png, Images::instrument_sett_bg_pngSize)),
      chordCharts (IconButton::makeIconSet (Images::guittabs_off_icon_png, Images::guittabs_off_icon_pngSize, Images::guittabs_on_icon_png,
                                     Images::guittabs_on_icon_pngSize, 14, 16)),
      guitarSettings (IconButton::makeIconSet (Images::guitsett_off_icon_png, Images::guitsett_off_icon_pngSize, Images::guitsett_on_icon_png,
                                     Images::guitsett_on_icon_pngSize, 16, 16))
{
    // The column itself lets clicks through to what lies behind it, while its two buttons still
    // receive them.
    setInterceptsMouseClicks (false, true);
    chordCharts.setTooltip (Tooltips::KeyboardGuitarCharts);
    guitarSettings.setTooltip (Tooltips::KeyboardGuitarSettings);

    chordCharts.onClick = [this] {
        if (auto* opener = PopUpOpener::find (processor))
        {
            // Points the pop-up at the main arrangement and, when there is one, its master track;
            // without a master track the track's uid keeps its default.
            Components::PopupSettings settings;
            const auto arrangement = processor.getArrangement();
            if (const auto master = arrangement->getMasterTrack())
                settings.trackUid = master->getUid();
            settings.arrangementUid = arrangement->getUid();
            opener->openPopUp (PopUpOpener::guitarChords, settings);
        }
        // The button is a momentary one, so it is switched off again after opening the pop-up. No
        // notification is sent, since that would count as another click and run this handler
        // again.
        chordCharts.setToggleState (false, juce::dontSendNotification);
    };
    guitarSettings.onClick = [this] {
        if (auto* opener = PopUpOpener::find (processor))
            opener->openPopUp (PopUpOpener::guitarSettings, std::nullopt);
        guitarSettings.setToggleState (false, juce::dontSendNotification);
    };

    addAndMakeVisible (chordCharts);
    addAndMakeVisible (guitarSettings);
}

void KeyboardComponent::GuitarSettingsComponent::paint (juce::Graphics& g)
{
    // Stretched to fill the column, without keeping the picture's proportions.
    g.drawImage (background, getLocalBounds().toFloat(), juce::RectanglePlacement::fillDestination);
}

void KeyboardComponent::GuitarSettingsComponent::resized()
{
    // The 8 pixels left free on the right are the part of the column that the fretboard overlaps:
    // the column is 58 wide and the fretboard starts at 50.
    const auto width = juce::jmax (0, getWidth() - 8);
    const auto half = getHeight() / 2;
    chordCharts.setBounds (0, 0, width, half);
    // Takes the odd pixel: a height of 101 is split into 50 and 51.
    guitarSettings.setBounds (0, half, width, getHeight() - half);
}

//==============================================================================
KeyboardComponent::KeyboardComponent (Plugin::PluginAudioProcessor& processorToUse, ClipSelection* selection)
    : processor (processorToUse),
      keyboard (processorToUse, processorToUse.getMidiKeyboardState(), juce::MidiKeyboardComponent::horizontalKeyboard, selection),
      fretboard (processorToUse, processorToUse.getMidiKeyboardState()),
      keyboardToggle (IconButton::makeIconSet (Images::keyboard_off_icon_png, Images::keyboard_off_icon_pngSize, Images::keyboard_on_icon_png,
                                     Images::keyboard_on_icon_pngSize, 18, 16)),
      fretboardToggle (IconButton::makeIconSet (Images::instrument_off_icon_png, Images::instrument_off_icon_pngSize, Images::instrument_on_icon_png,
                                     Images::instrument_on_icon_pngSize, 16, 16)),
      motionToggle (processorToUse.getParameterManager(), global ("motion_power")),
      arpeggioTiming (processorToUse.getParameterManager(), global ("motion_arp_timing")),
      expressionTiming (processorToUse.getParameterManager(), global ("motion_expression_timing")),
      previousMotion (std::make_unique<IconButton> (IconButton::makeIconSet (Images::arrow_left_off_icon_png, Images::arrow_left_off_icon_pngSize, Images::arrow_left_on_icon_png,
                                     Images::arrow_left_on_icon_pngSize, 7, 11))),
      nextMotion (std::make_unique<IconButton> (IconButton::makeIconSet (Images::arrow_right_off_icon_png, Images::arrow_right_off_icon_pngSize, Images::arrow_right_on_icon_png,
                                     Images::arrow_right_on_icon_pngSize, 7, 11))),
      humanizeToggle (processorToUse.getParameterManager(), global ("humanize_power")),
      humanizeType (processorToUse.getParameterManager(), global ("humanize_type")),
      humanizeDivision (processorToUse.getParameterManager(), global ("humanize_timing")),
      humanizeAmount (processorToUse.getParameterManager(), global ("humanize_amount")),
      keysLockToggle (processorToUse.getParameterManager(), global ("keys_lock_power")),
      keysLockType (processorToUse.getParameterManager(), global ("keys_lock_type")),
      voiceGroupingToggle (processorToUse.getParameterManager(), global ("voice_grouping_power")),
      voiceGroupingType (processorToUse.getParameterManager(), global ("voice_grouping_type")),
      minusButton (IconButton::makeIconSet (Images::minus_off_icon_png, Images::minus_off_icon_pngSize, Images::minus_on_icon_png,
                                     Images::minus_on_icon_pngSize, 24, 24)),
      plusButton (IconButton::makeIconSet (Images::plus_off_icon_png, Images::plus_off_icon_pngSize, Images::plus_on_icon_png,
                                     Images::plus_on_icon_pngSize, 24, 24)),
      guitarColumn (processorToUse),
      keyFretModeAttachment (processorToUse.getParameterManager(), keyFretMode)
{
    // Attached in the body, when all members exist, because the callback reaches the toggles and
    // both instruments.
    keyFretModeObservation.emplace (*this, keyFretModeAttachment);

    // Children added later lie on top. The fretboard covers the column's right edge, the header
    // picture covers the top of the instruments, and the controls lie above the header.
    addAndMakeVisible (guitarColumn);
    addAndMakeVisible (keyboard);
    // Stays hidden until showKeyFretMode has read the stored mode.
    addChildComponent (fretboard);
    headerImage.setImage (juce::ImageCache::getFromMemory (Images::keyboard_header_png, Images::keyboard_header_pngSize),
                          juce::RectanglePlacement::stretchToFit);
    // The picture is 61 pixels high but the instruments begin at 50, so clicks on the overlapping
    // 11 pixels must pass through to the keys.
    headerImage.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (headerImage);
    for (auto* toggle : { &keyboardToggle, &fretboardToggle })
    {
        addAndMakeVisible (*toggle);
        // The panel hears these buttons through its own mouseUp, which writes the mode parameter;
        // no onClick is set for them.
        toggle->addMouseListener (this, false);
    }
    keyboardToggle.setTooltip (Tooltips::KeyboardKeys);
    fretboardToggle.setTooltip (Tooltips::KeyboardFrets);

    setHeading (motionHeading, "Motion");
    setHeading (motionName, "None", Colours::LabelActive, juce::Justification::centredLeft);
    setHeading (humanizeHeading, "Humanize");
    setHeading (keysLockHeading, "Keys Lock");
    setHeading (voiceGroupingHeading, "Voice Grouping");
    setHeading (semitoneHeading, "Semi");
    // A motion family's name ("Performances", "StrummedSequences") is squeezed into the heading's
    // box rather than cut.
    motionHeading.setMinimumHorizontalScale (0.5f);
    // Both labels must receive the mouse: the panel listens to them for hovering, and a press on
    // the name opens the motion browser.
    motionHeading.setInterceptsMouseClicks (true, false);
    motionName.setInterceptsMouseClicks (true, false);
    motionName.setTooltip (Tooltips::MainTrackMotionBrowse);
    for (auto* heading : { &motionHeading, &humanizeHeading, &keysLockHeading, &voiceGroupingHeading, &semitoneHeading })
        addAndMakeVisible (*heading);

    motionToggle.setTooltip (Tooltips::MainTrackMotionEnable);
    motionToggle.onClick = [this] { motionClicked(); };
    addAndMakeVisible (motionToggle);
    addAndMakeVisible (motionName);
    // Both start hidden, and the type of the current motion decides in onGlobalTransformCreated
    // which one appears.
    for (auto* slider : { &arpeggioTiming, &expressionTiming })
    {
        slider->setIsPopUp (true);
        slider->setTooltip (Tooltips::MainTrackMotionResolution);
        addChildComponent (*slider);
    }
    // The pop-up does the stepping. It is looked up at each click, and without an opener or a
    // motion pop-up the arrow does nothing.
    previousMotion->onClick = [this] {
        if (auto* opener = PopUpOpener::find (processor); opener != nullptr && opener->getMotionPopUp() != nullptr)
            opener->getMotionPopUp()->selectPrevious (true, false, false);
    };
    nextMotion->onClick = [this] {
        if (auto* opener = PopUpOpener::find (processor); opener != nullptr && opener->getMotionPopUp() != nullptr)
            opener->getMotionPopUp()->selectNext (true, false, false);
    };
    // Hidden until the pointer enters the motion's area while motion is on.
    addChildComponent (*previousMotion);
    addChildComponent (*nextMotion);
    // The pointer over the motion's own controls still counts as over its area.
    for (auto* control : motionArea())
        control->addMouseListener (this, false);

    humanizeToggle.setTooltip (Tooltips::MainTrackHumanizeEnable);
    humanizeToggle.onClick = [this] { humanizeClicked(); };
    humanizeType.setTooltip (Tooltips::MainTrackHumanizeProfile);
    humanizeType.onChange = [this] (int index) { humanizeTypeChanged (index); };
    humanizeDivision.setTooltip (Tooltips::MainTrackHumanizeDivision);
    humanizeAmount.setTooltip (Tooltips::MainTrackHumanizeAmount);
    keysLockToggle.setTooltip (Tooltips::KeyboardKeysLockEnable);
    keysLockToggle.onClick = [this] { keysLockClicked(); };
    keysLockType.setTooltip (Tooltips::KeyboardKeysLockProfile);
    voiceGroupingToggle.setTooltip (Tooltips::MainTrackVoiceGroupEnable);
    voiceGroupingToggle.onClick = [this] { voiceGroupingClicked(); };
    voiceGroupingType.setTooltip (Tooltips::MainTrackVoiceGroupProfile);
    minusButton.setTooltip (Tooltips::MainTrackTranspose);
    minusButton.onClick = [this] { stepSemitones (-1); };
    plusButton.setTooltip (Tooltips::MainTrackTranspose);
    plusButton.onClick = [this] { stepSemitones (1); };
    for (auto* control : std::initializer_list<juce::Component*> { &humanizeToggle, &humanizeType, &humanizeDivision, &humanizeAmount,
                                                                    &keysLockToggle, &keysLockType, &voiceGroupingToggle,
                                                                    &voiceGroupingType, &minusButton, &plusButton })
        addAndMakeVisible (control);

    auto& project = processor.getProject();
    projectObservation = std::make_unique<Sequencer::ScopedObserver<KeyboardComponent, Sequencer::Project>> (*this, project);
    // Non-motion transforms are skipped by the handler. If the project holds several motions, the
    // last one listed is the one shown and observed.
    for (const auto uid : project.getGlobalTransforms())
        onGlobalTransformCreated (project, uid);

    // Only the looks: the stored values already agree with the model, and opening the editor
    // must not leave an undo step behind.
    showMotionLooks (motionToggle.getToggleState());
    // These handlers only set looks, so running them once by hand brings the controls in line with
    // the stored toggles.
    humanizeClicked();
    keysLockClicked();
    voiceGroupingClicked();
    showKeyFretMode();
    // keysLockClicked returns early when its state has not changed, so the first look of the
    // heading and the type box is set here in case it did.
    keysLockHeading.setColour (juce::Label::textColourId, headingColour (keysLockActive));
    keysLockType.setEnabled (keysLockActive);
    // Fires every 20 milliseconds, about 50 times a second, so the work in timerCallback has to
    // stay cheap.
    startTimer (20);
}

KeyboardComponent::~KeyboardComponent()
{
    // The observations and listeners go first, while the labels and toggles their callbacks touch
    // are still alive.
    keyFretModeObservation.reset();
    for (auto* control : motionArea())
        control->removeMouseListener (this);
    for (auto* toggle : { &keyboardToggle, &fretboardToggle })
        toggle->removeMouseListener (this);
    motionObservation.reset();
    projectObservation.reset();
}

//==============================================================================
void KeyboardComponent::showMotionLooks (bool on)
{
    // Touches the controls alone, which lets the constructor call it without writing to the
    // motion. The model is changed in motionClicked.
    motionHeading.setColour (juce::Label::textColourId, headingColour (on));
    motionName.setColour (juce::Label::textColourId, on ? Colours::LabelActive : Colours::LabelDefault);
    arpeggioTiming.setEnabled (on);
    expressionTiming.setEnabled (on);
}

void KeyboardComponent::motionClicked()
{
    const auto on = motionToggle.getToggleState();

    // The property is the reverse of the toggle: motion on stores bypass as false. Without a
    // global motion in the project the click changes just the looks.
    if (const auto motion = processor.getProject().getGlobalTransformWithType<Sequencer::MotionTransform>().lock())
        motion->properties.set ("bypass", ! on, userStep);

    showMotionLooks (on);
}

void KeyboardComponent::humanizeClicked()
{
    const auto on = humanizeToggle.getToggleState();
    humanizeHeading.setColour (juce::Label::textColourId, headingColour (on));
    enable (humanizeType, on);
    humanizeDivision.setEnabled (on);
    humanizeAmount.setEnabled (on);

    // Comes after the two controls were enabled above and narrows that by type: with humanize on
    // and type 2, division and amount are switched on and then off again here.
    if (on)
        humanizeTypeChanged (juce::roundToInt (processor.getParameterManager().getValue (global ("humanize_type"))));
}

void KeyboardComponent::humanizeTypeChanged (int index)
{
    // Only "Swing" and "Quantize" have a division and an amount, and only while humanize is on.
    const auto used = index > 3 && humanizeToggle.getToggleState();
    // Type 3 leaves both off and type 4 turns them on, provided the toggle is on.
    humanizeDivision.setEnabled (used);
    humanizeAmount.setEnabled (used);
}

void KeyboardComponent::keysLockClicked()
{
    // A disabled toggle counts as off but keeps its own state, so a lock that was on looks active
    // again once the toggle is re-enabled.
    const auto active = keysLockToggle.getToggleState() && keysLockToggle.isEnabled();

    // The timer calls this on each tick; stopping here avoids repainting the type box when nothing
    // changed.
    if (active == keysLockActive)
        return;

    keysLockActive = active;
    keysLockHeading.setColour (juce::Label::textColourId, headingColour (active));
    enable (keysLockType, active);
}

void KeyboardComponent::voiceGroupingClicked()
{
    const auto on = voiceGroupingToggle.getToggleState();
    voiceGroupingHeading.setColour (juce::Label::textColourId, headingColour (on));
    enable (voiceGroupingType, on);
}

void KeyboardComponent::stepSemitones (int step)
{
    const auto arrangement = processor.getArrangement();
    const auto master = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;

    // Without an arrangement or a master track there is nothing to transpose.
    if (master == nullptr)
        return;

    // Each clip of the master track moves from its own value, as there is no shared total.
    for (const auto uid : master->getClips())
    {
        const auto clip = arrangement->getClip (uid);
        const auto notes = clip != nullptr ? clip->getNoteSequence() : nullptr;
        const auto transform = notes != nullptr ? notes->getTransformOfType (typeid (Sequencer::Transforms::Modifiers::Semitones), true).lock()
                                                : nullptr;

        // Clips without a note sequence or without this transform are passed over, and the rest
        // are still stepped.
        if (transform == nullptr)
            continue;

        // The transform's range: notes shift in a byte, so a step past it is not taken.
        const auto current = transform->properties.getOrDefault ("semitones", 0);
        // At 12 a further step up gives 12 again and nothing is written. Clips at 12 and 3 become
        // 12 and 4, so a clip at the limit loses its distance from the others.
        const auto next = juce::jlimit (-semitoneLimit, semitoneLimit, current + step);

        // The default of 0 given here must match the one in the read above, or an untouched clip
        // would start from a different value.
        if (next != current)
            transform->properties.setOverDefault ("semitones", next, 0, userStep);
    }
}

//==============================================================================
void KeyboardComponent::onGlobalTransformCreated (Sequencer::Project& project, unsigned int uid)
{
    const auto motion = project.getTransform<Sequencer::MotionTransform> (uid).lock();

    // Also reached for transforms of other kinds; those leave the current motion and its
    // observation in place.
    if (motion == nullptr)
        return;

    // Released before the new observation is built, because a plain assignment would create the
    // new one first and hold both for a moment.
    motionObservation.reset();
    motionObservation = std::make_unique<Sequencer::ScopedObserver<KeyboardComponent, Sequencer::Transform>> (*this, *motion);
    updateMotion (*motion);
    // Arpeggios use one timing control, expressions and passages the other, and a motion of
    // another kind shows neither. The two controls share one place in the strip.
    arpeggioTiming.setVisible (dynamic_cast<Sequencer::Arpeggio::Transform*> (motion.get()) != nullptr);
    expressionTiming.setVisible (dynamic_cast<Sequencer::Expression::ExpressionTransform*> (motion.get()) != nullptr
                                 || dynamic_cast<Sequencer::Passages::Transform*> (motion.get()) != nullptr);
}

void KeyboardComponent::onTransformNeedsReapply (Sequencer::Transform& transform)
{
    // The motion's titles may have changed with its properties, so both labels are read again.
    updateMotion (transform);
}

void KeyboardComponent::updateMotion (const Sequencer::Transform& transform)
{
    // The observer hands over a general transform; one that is not a motion leaves the labels as
    // they are.
    if (const auto* motion = dynamic_cast<const Sequencer::MotionTransform*> (&transform))
    {
        motionHeading.setText (motion->getMainTitle(), juce::dontSendNotification);
        motionName.setText (motion->getTitle(), juce::dontSendNotification);
    }
}

// The value passed in is not used; the mode is read from the parameter, so the constructor can
// share the same method.
void KeyboardComponent::onAttachmentParameterChanged (IAttachment&, float, bool) { showKeyFretMode(); }

void KeyboardComponent::showKeyFretMode()
{
    const auto mode = static_cast<int> (processor.getParameterManager().getValue (keyFretMode));
    // Set without notification, so that following the parameter does not set off the buttons'
    // click handling. In mode 0 both toggles are off and both instruments and the guitar column
    // are hidden.
    keyboardToggle.setToggleState (mode == 1, juce::dontSendNotification);
    fretboardToggle.setToggleState (mode == 2, juce::dontSendNotification);
    keyboard.setVisible (mode == 1);
    fretboard.setVisible (mode == 2);
    guitarColumn.setVisible (mode == 2);
}

void KeyboardComponent::timerCallback()
{
    // Must come before keysLockClicked, which reads the enabled state. On the Circle of Fifths
    // page the lock's controls are dimmed this way without changing the toggle's stored value.
    keysLockToggle.setEnabled (! processor.isInCircleOfFifthMode());
    keysLockClicked();
}

//==============================================================================
std::array<juce::Component*, 7> KeyboardComponent::motionArea()
{
    // The constructor adds the panel as a listener to these and the destructor removes it from
    // them, so both must see the same set. The arrows have to exist before the first call.
    return { &motionToggle, &motionHeading, &motionName, &arpeggioTiming, &expressionTiming, previousMotion.get(), nextMotion.get() };
}

void KeyboardComponent::setArrowsShown (bool shown)
{
    // Set before resized, which reads it to choose the width of the motion's name.
    arrowsShown = shown;
    previousMotion->setVisible (shown);
    nextMotion->setVisible (shown);
    resized();
}

void KeyboardComponent::mouseMove (const juce::MouseEvent& event)
{
    // With motion off, moving the pointer leaves the arrows as they are.
    if (! motionToggle.getToggleState())
        return;

    // Moves also arrive from the listened-to controls with positions relative to those, so they
    // are converted to the panel first.
    const auto inside = motionHoverArea.contains (event.getEventRelativeTo (this).position);

    // Acts when the pointer crosses the border, not on each move, since a change lays out the
    // whole panel again.
    if (inside != arrowsShown)
        setArrowsShown (inside);
}

void KeyboardComponent::mouseExit (const juce::MouseEvent& event)
{
    // The panel also hears an exit when the pointer moves onto one of its children, such as the
    // arrows themselves: only leaving the area or the panel hides them.
    const auto position = event.getEventRelativeTo (this).position;
    // Exits forwarded from the motion's controls carry another component and are ignored here.
    if (event.eventComponent == this && arrowsShown
        && ! (getLocalBounds().toFloat().contains (position) && motionHoverArea.contains (position)))
        setArrowsShown (false);
}

void KeyboardComponent::mouseDown (const juce::MouseEvent& event)
{
    // The panel also hears presses on itself and on the other listened-to controls; the name is
    // the one that opens the browser.
    if (event.eventComponent != &motionName)
        return;

    // Default settings: the global motion, without chord-follow motions.
    if (auto* opener = PopUpOpener::find (processor))
        opener->openPopUp (PopUpOpener::motions, Components::PopupSettings {});
}

void KeyboardComponent::mouseUp (const juce::MouseEvent& event)
{
    auto& parameters = processor.getParameterManager();

    if (event.eventComponent == &keyboardToggle)
    {
        // JUCE runs the button's own mouseUp before its listeners, so the toggle state read here
        // already includes this click.
        const auto on = keyboardToggle.getToggleState();
        // Clicking the lit button writes 0, which hides both instruments. The parameter's change
        // then comes back through the attachment and updates the view.
        parameters.setValueFloat (keyFretMode, on ? 1.0f : 0.0f, false);
        if (on)
            fretboardToggle.setToggleState (false, juce::dontSendNotification);
    }
    else if (event.eventComponent == &fretboardToggle)
    {
        const auto on = fretboardToggle.getToggleState();
        // Mirrors the piano branch with mode 2; the other toggle is cleared at once so that the
        // two are not lit together.
        parameters.setValueFloat (keyFretMode, on ? 2.0f : 0.0f, false);
        if (on)
            keyboardToggle.setToggleState (false, juce::dontSendNotification);
    }
}

void KeyboardComponent::paint (juce::Graphics& g)
{
    g.fillAll (Colours::ContentFill);
}

void KeyboardComponent::resized()
{
    // The strip's controls have fixed positions and reach to x 1263. Only the header picture and
    // the area below it follow the panel's size.
    const auto bounds = getLocalBounds();
    headerImage.setBounds (bounds.getX(), bounds.getY(), bounds.getWidth(), 61);
    keyboardToggle.setBounds (0, 0, 50, 48);
    fretboardToggle.setBounds (51, 0, 50, 48);
    motionToggle.setBoundsWithMargin ({ 121, 19, 10, 10 }, 10);
    motionHeading.setBounds (134, 15, 68, 17);
    // The name runs from 200 to 312 and would cover the arrows, which start at 262, so it ends at
    // 264 while they show.
    motionName.setBounds (200, 15, arrowsShown ? 64 : 112, 17);
    // Same bounds as the expression timing below, so whichever is visible fills the slot.
    arpeggioTiming.setBounds (310, 7, 39, 32);
    expressionTiming.setBounds (310, 7, 39, 32);
    // Spans x 120 to 350, from the motion toggle to the end of the timing control at 349, so the
    // arrows stay while the pointer moves among these controls.
    motionHoverArea = { 120.0f, 0.0f, 230.0f, 48.0f };
    previousMotion->setBounds (262, 11, 24, 24);
    nextMotion->setBounds (286, 11, 24, 24);
    humanizeToggle.setBoundsWithMargin ({ 383, 19, 10, 10 }, 10);
    humanizeHeading.setBounds (400, 15, 78, 17);
    humanizeType.setBounds (466, 15, 112, 17);
    humanizeDivision.setBounds (545, 7, 39, 32);
    humanizeAmount.setBounds (593, 7, 39, 32);
    keysLockToggle.setBoundsWithMargin ({ 669, 19, 10, 10 }, 10);
    keysLockHeading.setBounds (684, 15, 79, 17);
    keysLockType.setBounds (751, 15, 112, 17);
    voiceGroupingToggle.setBoundsWithMargin ({ 891, 19, 10, 10 }, 10);
    voiceGroupingHeading.setBounds (908, 15, 108, 17);
    voiceGroupingType.setBounds (1025, 15, 112, 17);
    semitoneHeading.setBounds (1168, 9, 49, 29);
    minusButton.setBounds (1215, 12, 24, 24);
    plusButton.setBounds (1239, 12, 24, 24);
    // One pixel is left free at the bottom: a panel 150 high gives a keyboard of 99. Taking the
    // maximum with 1 before subtracting keeps the height from going below zero.
    keyboard.setBounds (bounds.getX(), bounds.getY() + 50, bounds.getWidth(), juce::jmax (1, bounds.getHeight() - 50) - 1);
    // 58 wide, of which the last 8 pixels lie under the fretboard.
    guitarColumn.setBounds (bounds.getX(), bounds.getY() + 50, 58, juce::jmax (0, bounds.getHeight() - 50));
    // Limited to the panel's width, so the fretboard's width cannot become negative: a panel 30
    // wide gives an offset of 30 and a width of 0.
    const auto fretboardX = juce::jmin (bounds.getWidth(), 50);
    fretboard.setBounds (bounds.getX() + fretboardX, bounds.getY() + 50, bounds.getWidth() - fretboardX,
                         juce::jmax (0, bounds.getHeight() - 50));
}
} // namespace Tonvia::UI::Layout
