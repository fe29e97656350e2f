/*
 * Runs the bar above the MIDI editor and mixer, and keeps its controls in step with the selected
 * clips and notes and with the "arrange_edit_mode" parameter. A selection change tears down the
 * humanize and velocity controls and builds new ones, bound to the clips' transforms or, when
 * notes are selected in a single clip, to those notes' velocities. A mode change creates nothing:
 * it switches visibility through one refresh, which the constructor also runs. The velocity slider
 * for notes edits the sequence directly, inside an undo transaction that lasts as long as the
 * drag.
 */
#include "UI/Layout/EditorMixerWrapper.h"

#include "Plugin/MultiDynamicAttachment.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/Transforms/Humanize.h"
#include "Sequencer/Transforms/Modifiers/Velocity.h"
#include "UI/Layout/EditorMixerComponent.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"
#include "UI/Style/Tooltips.h"

#include <ImagesData.h>

namespace Tonvia::UI::Layout
{
namespace
{
const juce::String editModeID { "arrange_edit_mode" };
constexpr Sequencer::ActionContext userEdit { true, true, true, true };
// Buttons with the same parent and this group number switch one another off, so one tool is on at
// a time.
constexpr int toolRadioGroup = 1618;
using AttachmentList = std::list<std::shared_ptr<IAttachment>>;

Components::IconButton::IconSet icons (const char* off, int offSize, const char* on, int onSize, int width, int height)
{
    return Components::IconButton::makeIconSet (off, offSize, on, onSize, width, height);
}

// A sequence without the property counts as not detached; the two helpers below treat a missing
// property the same way.
bool isDetached (const Sequencer::NoteSequence& sequence)
{
    return sequence.properties.getOrDefault ("detached", false);
}

bool isChord (const Sequencer::NoteSequence& sequence)
{
    return sequence.properties.getOrDefault ("isChord", false);
}

bool isGlobal (const Sequencer::Transform& transform)
{
    return transform.properties.getOrDefault ("global", false);
}

// One clip's transform of the type, combined position by position into the list; the first clip
// of the set decides how many combined attachments there are.
bool collectAttachments (Sequencer::UndoManager& undoManager, std::type_index type, const Sequencer::NoteSequence& sequence,
                         std::vector<std::shared_ptr<MultiDynamicAttachment>>& combined, bool first)
{
    // Locking the weak pointer keeps the transform alive while its attachments are walked.
    const auto transform = sequence.getTransformOfType (type, false).lock();

    // A global transform is treated like a missing one: it adds nothing to the combined list, and
    // the caller learns that this clip had none of its own.
    if (transform == nullptr || isGlobal (*transform))
        return false;

    size_t index = 0;

    // Attachments are matched by position, not by identifier. If the first clip has three and a
    // later clip four, the fourth finds no combined attachment at its index and is passed over.
    for (const auto& attachment : transform->getAttachments())
    {
        if (first)
            combined.push_back (std::make_shared<MultiDynamicAttachment> (undoManager));

        if (index < combined.size())
            combined[index]->addAttachment (attachment);

        ++index;
    }

    return true;
}

AttachmentList asList (const std::vector<std::shared_ptr<MultiDynamicAttachment>>& combined)
{
    return { combined.begin(), combined.end() };
}

// A missing or global transform gives an empty list, from which the build methods make no
// controls, so callers need no check of their own.
AttachmentList ownAttachments (const std::shared_ptr<Sequencer::Transform>& transform)
{
    return transform != nullptr && ! isGlobal (*transform) ? transform->getAttachments() : AttachmentList {};
}
} // namespace

using EditorMixerWrapper = ArrangeComponent::EditorMixerWrapper;
using namespace Assets::Images;

// Members are initialised in the order of their declaration in the class, not of this list. The
// note selection is declared before the content, so the pointer handed over here refers to a
// finished object, and the content is destroyed before it. The constrainer likewise comes before
// the edge resizer that takes its address.
EditorMixerWrapper::EditorMixerWrapper (Plugin::PluginAudioProcessor& owner, TrackSelection* track, ClipSelection* clips)
    : processor (owner),
      selectedTrack (track),
      clipSelection (clips),
      editMode (owner.getParameterManager(), editModeID),
      topEdge (*this, Components::EdgeResizer::topEdge, true, false, &constrainer),
      content (std::make_unique<EditorMixerComponent> (owner, track, clips, &noteSelection)),
      notePreviewToggle (icons (sound_off_icon_png, sound_off_icon_pngSize, sound_on_icon_png, sound_on_icon_pngSize, 32, 32)),
      chordNotesToggle (icons (keyboard_off_icon_png, keyboard_off_icon_pngSize, keyboard_on_icon_png, keyboard_on_icon_pngSize, 18, 16))
{
    noteObservation.emplace (*this, noteSelection);
    auto& parameters = processor.getParameterManager();
    editModeObservation.emplace (*this, editMode);

    // The callback is looked up when the content calls, not copied now, so the page can set it
    // after the pane is built.
    content->onDeleteTrack = [this] {
        if (onDeleteTrack)
            onDeleteTrack();
    };

    addAndMakeVisible (barImage);
    barImage.setInterceptsMouseClicks (false, false);

    addBarLabel (trackName, "No Track", 15.0f, Stylesheet::Colours::LabelActive);
    addBarLabel (keyboardViewLabel, "Keyboard View:", 12.0f, Stylesheet::Colours::LabelDefault);
    addBarLabel (velocityLabel, "Velocity", 12.0f, Stylesheet::Colours::LabelDefault);
    addBarLabel (humanizeLabel, "Humanize", 12.0f, Stylesheet::Colours::LabelDefault);
    addBarLabel (resolutionLabel, "Resolution", 12.0f, Stylesheet::Colours::LabelDefault);
    addBarLabel (depthLabel, "Depth", 12.0f, Stylesheet::Colours::LabelDefault);

    keyboardViewCombo = std::make_unique<Components::PopUpComboBox> (parameters, "fold_keys");
    keyboardViewCombo->setTooltip (Tooltips::MIDIEditKeyView);
    addAndMakeVisible (*keyboardViewCombo);

    notePreviewToggle.setTooltip (Tooltips::MIDIEditSpeaker);
    // The parameter is read once for the starting state, without notification, so that building
    // the pane does not write the value back.
    notePreviewToggle.setToggleState (parameters.getValue ("midi_note_preview") > 0.5f, juce::dontSendNotification);
    notePreviewToggle.onClick = [this] {
        processor.getParameterManager().setValue ("midi_note_preview", notePreviewToggle.getToggleState() ? 1 : 0, true);
    };
    addAndMakeVisible (notePreviewToggle);

    const std::array<Components::IconButton::IconSet, 4> toolIcons {
        icons (pointer_off_icon_png, pointer_off_icon_pngSize, pointer_on_icon_png, pointer_on_icon_pngSize, 32, 32),
        icons (erase_off_icon_png, erase_off_icon_pngSize, erase_on_icon_png, erase_on_icon_pngSize, 32, 32),
        icons (draw_off_icon_png, draw_off_icon_pngSize, draw_on_icon_png, draw_on_icon_pngSize, 32, 32),
        icons (cut_off_icon_png, cut_off_icon_pngSize, cut_on_icon_png, cut_on_icon_pngSize, 32, 32)
    };
    const std::array<juce::String, 4> toolTips { Tooltips::MIDIEditPointer, Tooltips::MIDIEditEraser, Tooltips::MIDIEditPencil,
                                                 Tooltips::MIDIEditScissor };

    // The index is also the value of the cursor mode, so the order of the icons and tooltips above
    // must match the enumeration.
    for (size_t mode = 0; mode < tools.size(); ++mode)
    {
        auto& tool = tools[mode];
        tool = std::make_unique<Components::IconToggle> (toolIcons[mode]);
        tool->setRadioGroupId (toolRadioGroup);
        tool->setClickingTogglesState (true);
        tool->setTooltip (toolTips[mode]);
        tool->onClick = [this, mode] {
            // Switching one tool on switches the others off, which can run their click handlers
            // too. The test keeps a button that has just gone off from setting its own mode.
            if (tools[mode]->getToggleState())
                content->getMidiEditor().setCursorMode (static_cast<MIDINotesComponent::CursorMode> (mode));
        };
        addAndMakeVisible (*tool);
    }

    // Matches the button to the pointer mode without notification, so no cursor mode is set on the
    // MIDI editor here.
    tools[0]->setToggleState (true, juce::dontSendNotification);

    chordNotesToggle.setTooltip (Tooltips::MIDIEditShowChords);
    chordNotesAttachment = std::make_unique<ButtonAttachment> (parameters, "display_chord_notes", chordNotesToggle);
    // Added hidden: whether it shows depends on the selected clips as well as on the mode.
    addChildComponent (chordNotesToggle);

    addAndMakeVisible (*content);
    // Added after the content and the bar's image, so that it lies in front of them and gets the
    // mouse at the pane's top edge.
    addAndMakeVisible (topEdge);
    // Makes a double click on the edge arrive in mouseDoubleClick, which puts the split back.
    topEdge.addMouseListener (this, false);

    // These parts live as long as the pane, so plain pointers to them stay valid. The velocity
    // slider and the humanize controls are left out because a rebuild destroys them;
    // handleAsyncUpdate deals with them separately.
    for (auto* component : std::initializer_list<juce::Component*> { keyboardViewCombo.get(), &keyboardViewLabel, tools[0].get(), tools[1].get(),
                                                                      tools[2].get(), tools[3].get(), &velocityLabel, &resolutionLabel,
                                                                      &humanizeLabel, &depthLabel })
        midiEditorOnly.add (component);

    // Run directly for the first state. It comes last because it touches the bar's image, the
    // labels, the tools and the list filled above.
    handleAsyncUpdate();
}

EditorMixerWrapper::~EditorMixerWrapper()
{
    // The observation goes first, so that no new update can be posted through it after the pending
    // one is cancelled.
    editModeObservation.reset();
    cancelPendingUpdate();
    topEdge.removeMouseListener (this);

    if (listeningToVelocity && velocitySlider != nullptr)
        velocitySlider->juce::Slider::removeListener (this);

    // Closes an undo step still open if the pane goes away in the middle of a drag.
    dragTransaction.reset();
}

void EditorMixerWrapper::addBarLabel (juce::Label& label, const juce::String& text, float height, juce::Colour colour)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centredLeft);
    label.setFont (Stylesheet::getInterMedium().withHeight (height));
    label.setColour (juce::Label::textColourId, colour);
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);
}

void EditorMixerWrapper::mouseDoubleClick (const juce::MouseEvent&)
{
    if (onResetSplit)
        onResetSplit();
}

void EditorMixerWrapper::resized()
{
    const auto bounds = getLocalBounds();
    const auto width = bounds.getWidth();

    // The edge stops 12 pixels short of both sides.
    topEdge.setBounds (bounds.getX() + 12, bounds.getY(), juce::jmax (0, width - 24), 10);
    barImage.setBounds (0, 0, width, 53);
    trackName.setBounds (15, 8, 168, 31);
    notePreviewToggle.setBounds (200, 8, 32, 32);
    keyboardViewLabel.setBounds (256, 9, 102, 29);
    keyboardViewCombo->setBounds (350, 9, 105, 29);

    // The four tools stand side by side, at x 489, 521, 553 and 585.
    for (size_t mode = 0; mode < tools.size(); ++mode)
        tools[mode]->setBounds (489 + 32 * static_cast<int> (mode), 8, 32, 32);

    velocityLabel.setBounds (684, 9, 67, 29);

    if (velocitySlider != nullptr)
        velocitySlider->setBounds (747, 18, 72, 14);

    // The content begins at 48 while the bar's image is 53 high, so it covers the image's lowest 5
    // pixels.
    content->setBounds (bounds.getX(), bounds.getY() + 48, width, juce::jmax (0, bounds.getHeight() - 48));
    chordNotesToggle.setBounds (getX() + width - 46, 8, 36, 32);

    // From x 865 on, controls share what width is left, and those further left are served first.
    // At a width of 1000 there are 135 pixels: the humanize label takes 70 and its combo 60, the
    // gap gets the last 5, and the resolution label gets 0. All have their wanted size from a
    // width of 1189.
    auto remaining = juce::jmax (0, width - 865);
    const auto take = [&remaining] (int wanted) {
        const auto taken = juce::jmin (remaining, wanted);
        remaining -= taken;
        return taken;
    };
    auto x = 865;

    // A control that does not exist takes no width, so those after it move left. That is why a
    // rebuild has to lay the pane out again.
    if (humanizeModeCombo != nullptr)
    {
        const auto label = take (70), combo = take (60);
        humanizeLabel.setBounds (865, 14, label, 19);
        humanizeModeCombo->setBounds (860 + label, 9, combo + 10, 29);
        x = 865 + label + combo;
    }

    x += take (15);

    if (resolutionCombo != nullptr)
    {
        const auto label = take (70), combo = take (22);
        resolutionLabel.setBounds (x, 14, label, 19);
        resolutionCombo->setBounds (x + label - 5, 9, combo + 10, 29);
        x += label + combo;
    }

    if (depthSlider != nullptr)
    {
        const auto gap = take (15), label = take (50), slider = take (22);
        depthLabel.setBounds (x + gap, 14, label, 19);
        depthSlider->setBounds (x + gap + label - 5, 9, slider + 10, 29);
    }
}

void EditorMixerWrapper::onSelectedItemChanged (const std::shared_ptr<Sequencer::Track>& track)
{
    // Without a track the name becomes empty; the "No Track" text stands until the first call.
    trackName.setText (track != nullptr ? juce::String (track->properties.getOrDefault<std::string> ("name", {})) : juce::String(),
                       juce::dontSendNotification);
    repaint();
}

void EditorMixerWrapper::onSelectedItemsChanged (const std::shared_ptr<Sequencer::Clip>&, bool)
{
    const auto [sequence, single] = getSingleSelectionNoteSequence();
    // Recorded before the rebuild, which compares against it. A clip that was already detached
    // when selected is then not mistaken for one that has just become so. Testing the flag first
    // also keeps a null sequence from being dereferenced.
    detachedAtSelection = single && isDetached (*sequence);
    rebuildClipDependentControls();
    setBackgroundChordNotesToggleVisibility();
    // The rebuild can return before it lays anything out, so the layout is done here in any case.
    resized();
}

void EditorMixerWrapper::onSelectedItemsChanged (const std::shared_ptr<Components::NoteComponent>&, bool)
{
    // The note slider works from velocities captured for the selected notes, so a changed note
    // selection needs a new slider.
    rebuildClipDependentControls();
}

std::pair<std::shared_ptr<Sequencer::NoteSequence>, bool> EditorMixerWrapper::getSingleSelectionNoteSequence() const
{
    if (clipSelection == nullptr || clipSelection->getItems().size() != 1)
        return { nullptr, false };

    const auto& clip = *clipSelection->getItems().begin();

    // A true flag in the result promises a sequence that is not null; callers dereference it on
    // that promise.
    if (clip->getType() != 1 || clip->getNoteSequence() == nullptr)
        return { nullptr, false };

    return { clip->getNoteSequence(), true };
}

// Leaves no clip-dependent control and no state of the note slider behind, and can be called when
// none exist.
void EditorMixerWrapper::removeClipDependentControls()
{
    if (listeningToVelocity && velocitySlider != nullptr)
        velocitySlider->juce::Slider::removeListener (this);

    listeningToVelocity = false;
    // A rebuild in the middle of a drag ends the drag's undo step with the slider.
    dragTransaction.reset();
    // The map shares ownership of the note views, so clearing it also lets go of views that are no
    // longer selected.
    referenceVelocities.clear();

    for (auto* control : std::initializer_list<juce::Component*> { humanizeModeCombo.get(), resolutionCombo.get(), depthSlider.get(),
                                                                   velocitySlider.get() })
        if (control != nullptr)
            removeChildComponent (control);

    humanizeModeCombo.reset();
    humanizeModeAttachment.reset();
    resolutionCombo.reset();
    depthSlider.reset();
    velocitySlider.reset();
}

void EditorMixerWrapper::rebuildClipDependentControls()
{
    // Comes before the early returns, so controls of a former selection never outlive it.
    removeClipDependentControls();

    if (clipSelection == nullptr)
        return;

    // A copy, so that the loops below see the same clips even if the selection changes meanwhile.
    const auto clips = clipSelection->getItems();
    const auto forEachSequence = [&clips] (auto&& call) {
        for (const auto& clip : clips)
            if (clip->getType() == 1 && clip->getNoteSequence() != nullptr)
                call (*clip->getNoteSequence());
    };

    // Held on while the controls are built and taken back at the end. A path that sets it must
    // reach the matching call with false.
    forEachSequence ([] (Sequencer::NoteSequence& sequence) { sequence.ignoreTransformReapply (true); });

    if (clips.size() > 1)
    {
        std::vector<std::shared_ptr<MultiDynamicAttachment>> humanize, velocity;
        auto anyHumanize = false, anyVelocity = false;
        auto& undoManager = processor.getUndoManager();

        for (const auto& clip : clips)
        {
            if (clip->getType() != 1 || clip->getNoteSequence() == nullptr)
                continue;

            const auto first = clip == *clips.begin();
            const auto& sequence = *clip->getNoteSequence();
            // The call stands to the left of the "or" on purpose. The other way round, it would be
            // skipped once one clip had the transform, and later clips would be missing from the
            // combined attachments.
            anyHumanize = collectAttachments (undoManager, typeid (Sequencer::Humanize::Transform), sequence, humanize, first) || anyHumanize;
            anyVelocity = collectAttachments (undoManager, typeid (Sequencer::Transforms::Modifiers::Velocity), sequence, velocity, first)
                          || anyVelocity;
        }

        if (anyHumanize)
            buildHumanizeControls (asList (humanize));

        if (anyVelocity)
            buildTransformVelocitySlider (asList (velocity));
    }
    else if (const auto [sequence, single] = getSingleSelectionNoteSequence(); single)
    {
        const auto humanize = sequence->getTransformOfType (typeid (Sequencer::Humanize::Transform), false).lock();
        const auto velocity = sequence->getTransformOfType (typeid (Sequencer::Transforms::Modifiers::Velocity), false).lock();
        buildHumanizeControls (ownAttachments (humanize));

        // True when the clip was not detached at the last record but is now, as after the first
        // move of the note slider on an ordinary clip.
        const auto justDetached = ! detachedAtSelection && isDetached (*sequence);

        // Without selected notes the slider scales the whole clip through its transform; with
        // selected notes it shifts those notes. The rebuild that first finds the clip detached
        // makes no velocity slider for them, and the record below lets the next one do so.
        if (noteSelection.getItems().empty())
            buildTransformVelocitySlider (ownAttachments (velocity));
        else if (! justDetached)
            buildNoteVelocitySlider();

        detachedAtSelection = isDetached (*sequence);
    }
    else if (clips.size() == 1)
    {
        // A single clip without a usable sequence: the loop above set no flag on it, so there is
        // none to take back.
        return;
    }

    forEachSequence ([] (Sequencer::NoteSequence& sequence) { sequence.ignoreTransformReapply (false); });
    setHumanizeControlsVisibility();
    resized();
    repaint();
}

void EditorMixerWrapper::buildHumanizeControls (const std::list<std::shared_ptr<IAttachment>>& attachments)
{
    using Sequencer::Humanize::Transform;

    if (attachments.empty())
        return;

    humanizeModeCombo = findAttachmentAndMakeUnique<Components::PopUpComboBox> (attachments, "mode");
    humanizeModeAttachment = nullptr;

    // Takes the first "mode" attachment, the same one the combo is bound to. It is kept because
    // humanizeExtended reads the current mode from it.
    for (const auto& attachment : attachments)
        if (humanizeModeAttachment == nullptr && attachment->getParamData().paramID == "mode")
            humanizeModeAttachment = attachment;

    resolutionCombo = findAttachmentAndMakeUnique<Components::PopUpComboBox> (attachments, "resolution");
    depthSlider = findAttachmentAndMakeUnique<Components::SmallTextSlider> (attachments, "depth");

    if (humanizeModeCombo != nullptr)
    {
        humanizeModeCombo->setTooltip (Tooltips::MIDIEditHumanType);
        // Another mode may show or hide resolution and depth, so visibility is worked out again on
        // each change.
        humanizeModeCombo->onChange = [this] (int) { setHumanizeControlsVisibility(); };
        addChildComponent (*humanizeModeCombo);
    }

    if (resolutionCombo != nullptr)
    {
        resolutionCombo->setTooltip (Tooltips::MIDIEditHumanTime);
        addChildComponent (*resolutionCombo);
    }

    if (depthSlider != nullptr)
    {
        depthSlider->setTooltip (Tooltips::MIDIEditHumanAmount);
        addChildComponent (*depthSlider);
    }
}

void EditorMixerWrapper::buildTransformVelocitySlider (const std::list<std::shared_ptr<IAttachment>>& attachments)
{
    velocitySlider = findAttachmentAndMakeUnique<Components::HorizontalSlider> (attachments, "velocity-scale");

    if (velocitySlider == nullptr)
        return;

    velocitySlider->setColour (juce::Slider::trackColourId, Stylesheet::Colours::NoteDefaultBackground);
    velocitySlider->setTooltip (Tooltips::MIDIEditVelocity);
    addChildComponent (*velocitySlider);
    // While the mixer is shown the slider is built but stays hidden; a change of mode reveals it.
    // It works through its attachment, so this class does not listen to it.
    velocitySlider->setVisible (midiEditorShown);
}

void EditorMixerWrapper::buildNoteVelocitySlider()
{
    velocitySlider = std::make_unique<Components::HorizontalSlider> (juce::String());
    // The value is a shift relative to the captured velocities, not a velocity, so it starts at 0
    // and a double click returns it there.
    velocitySlider->setRange (-127.0, 127.0, 1.0);
    velocitySlider->setValue (0.0, juce::dontSendNotification);
    velocitySlider->setDoubleClickReturnValue (true, 0.0);
    velocitySlider->setColour (juce::Slider::trackColourId, Stylesheet::Colours::NoteDetachedBackground);
    velocitySlider->juce::Slider::addListener (this);
    listeningToVelocity = true;

    // Captured once per slider. Later values are all measured from these, not from the velocity
    // the last step produced.
    for (const auto& note : noteSelection.getItems())
        referenceVelocities[note] = note->getNote().noteVelocity;

    addChildComponent (*velocitySlider);
    velocitySlider->setVisible (midiEditorShown);
}

void EditorMixerWrapper::sliderDragStarted (juce::Slider*)
{
    // The old transaction must end before a new one begins. The assignment alone would construct
    // the new one first and destroy the old one afterwards.
    dragTransaction.reset();
    dragTransaction = std::make_unique<Sequencer::UndoManager::ScopedTransaction> (processor.getUndoManager(),
                                                                                   "EditorMixerWrapper::sliderDragStarted");
}

void EditorMixerWrapper::sliderDragEnded (juce::Slider*)
{
    dragTransaction.reset();
}

void EditorMixerWrapper::sliderValueChanged (juce::Slider* slider)
{
    const auto [sequence, single] = getSingleSelectionNoteSequence();

    if (! single)
        return;

    const auto delta = static_cast<int> (slider->getValue());

    // Velocities of single notes are changed on a detached sequence, or on a chord as it is.
    // Detaching has to come before the edits below, as it replaces the notes they look up.
    if (! isDetached (*sequence) && ! isChord (*sequence))
        sequence->setDetached (true, userEdit);

    // The views may be rebuilt by the edits: walk what the slider was built for.
    const auto references = referenceVelocities;

    // Each target starts from the captured velocity, so clipping is not lasting: a note at 100
    // shifted by 40 stops at 127, and moving the slider back to -10 gives 90. A group keeps its
    // differences in the same way.
    for (const auto& [view, reference] : references)
    {
        // A velocity of 0 would be a note-off: the model keeps 1 to 127.
        const auto target = juce::jlimit (1, 127, reference + delta);
        // The view shows the note as it was built; the sequence knows where the drag has taken it.
        // Detaching bakes the notes anew, under new uids: then the key and start find it.
        Sequencer::TransformedNote note = view->getNote();
        // Read again for each note, since the edit of the previous one may have changed the
        // sequence.
        const auto& current = sequence->getNotes();
        auto found = std::find_if (current.begin(), current.end(), [&note] (const auto& n) { return n.uid == note.uid; });

        if (found == current.end())
            found = std::find_if (current.begin(), current.end(), [&note] (const auto& n) {
                return n.noteKey == note.noteKey && juce::approximatelyEqual (n.timeStart, note.timeStart);
            });

        // If neither search finds it, the note as the view holds it is used.
        if (found != current.end())
            note = *found;

        // The edit takes a difference from the current velocity, with a negative one carried in an
        // unsigned byte. A note at 100 with the slider at -30 has the target 70, so -30 is passed
        // as 226; at -35 the note stands at 70, the target is 65, and -5 is passed as 251. With
        // velocities up to 127 the difference fits a signed byte.
        const auto change = static_cast<unsigned char> (static_cast<std::int8_t> (target - static_cast<int> (note.noteVelocity)));
        sequence->changeDelta (std::vector<Sequencer::TransformedNote> { note }, 0, change, 0.0, 0.0, userEdit);
    }
}

// Neither argument is used: the refresh reads the parameter itself. Several changes merged into
// one asynchronous update therefore still end at the latest value.
void EditorMixerWrapper::parameterChanged (const juce::String&, float)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

bool EditorMixerWrapper::humanizeExtended() const
{
    if (humanizeModeCombo == nullptr || humanizeModeAttachment == nullptr)
        return true;

    const auto& description = humanizeModeAttachment->getParamData();
    // A parameter of the big type keeps its value in another form and brings its own conversion to
    // a number; others hold it as a float.
    const auto mode = description.type == ParameterManager::ParamData::Big && description.valueBigToInt
                          ? static_cast<float> (description.valueBigToInt (description.bigValue))
                          : description.value.load();
    // Modes 0 to 3 have no use for resolution and depth; from 4 on both are shown.
    return mode >= 4.0f;
}

// Must run after each rebuild and each mode change, because the controls are added hidden and the
// labels outlive them. Without a mode combo the labels stay hidden, while a depth or resolution
// control that exists still shows.
void EditorMixerWrapper::setHumanizeControlsVisibility()
{
    const auto extended = humanizeExtended();
    const auto comboExists = humanizeModeCombo != nullptr;

    if (humanizeModeCombo != nullptr)
        humanizeModeCombo->setVisible (midiEditorShown);

    if (depthSlider != nullptr)
        depthSlider->setVisible (midiEditorShown && extended);

    if (resolutionCombo != nullptr)
        resolutionCombo->setVisible (midiEditorShown && extended);

    humanizeLabel.setVisible (midiEditorShown && comboExists);
    depthLabel.setVisible (midiEditorShown && comboExists && extended);
    resolutionLabel.setVisible (midiEditorShown && comboExists && extended);
}

void EditorMixerWrapper::setBackgroundChordNotesToggleVisibility()
{
    if (clipSelection == nullptr || clipSelection->getItems().empty())
        return;

    // One clip whose sequence is not a chord is enough; clips without a sequence do not count.
    auto anyNonChord = false;

    for (const auto& clip : clipSelection->getItems())
        if (const auto& sequence = clip->getNoteSequence(); sequence != nullptr && ! isChord (*sequence))
            anyNonChord = true;

    chordNotesToggle.setVisible (midiEditorShown && anyNonChord);
}

void EditorMixerWrapper::onAttachmentParameterChanged (IAttachment&, float value, bool)
{
    // The attachment observed here is the one for this parameter, so its identifier can be filled
    // in.
    parameterChanged (editModeID, value);
}

void EditorMixerWrapper::handleAsyncUpdate()
{
    // Decides the view for the whole bar. The flag is stored because controls built later, on a
    // selection change, take their visibility from it.
    midiEditorShown = juce::roundToInt (processor.getParameterManager().getValue (editModeID)) == 0;
    barImage.setImage (midiEditorShown ? juce::ImageCache::getFromMemory (track_header2_png, track_header2_pngSize)
                                       : juce::ImageCache::getFromMemory (track_header_png, track_header_pngSize),
                       juce::RectanglePlacement::stretchToFit);

    // Has to come before the humanize step: this loop shows all three humanize labels in the MIDI
    // editor, and the next call hides those that do not apply.
    for (auto* component : midiEditorOnly)
        component->setVisible (midiEditorShown);

    setHumanizeControlsVisibility();
    setBackgroundChordNotesToggleVisibility();

    if (velocitySlider != nullptr)
        velocitySlider->setVisible (midiEditorShown);

    repaint();
}
} // namespace Tonvia::UI::Layout
