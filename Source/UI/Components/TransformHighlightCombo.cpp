/*
 * Keeps a combo's label in step with the motions on one track's clips and puts a chosen motion on
 * clips that arrive there. Observers of the arrangement, project, track and first clip's sequence
 * call the handlers, which search for the title afresh or drop the choice. The choice is shared
 * state: setSelectedTransform() stores it, onClipAttached() applies it and forgetChoice() clears
 * it. The arrows hand the stepping over to the Motion pop-up.
 */
#include "UI/Components/TransformHighlightCombo.h"

#include "Plugin/PluginProcessor.h"
#include "Sequencer/Clip.h"
#include "Sequencer/Transforms/MotionTransform.h"
#include "UI/Components/PopUpOpener.h"

namespace Tonvia::UI::Components
{
namespace Sequencer = Tonvia::Sequencer;

namespace
{
// Detaching a clip's own motions is its own undo step; it updates the notes but tells nobody.
constexpr Sequencer::ActionContext motionSwap { true, false, true, true };

// A transform that no longer exists locks to null, and the cast of null is null, so it counts as
// no motion. chosenMotionLives() relies on this.
bool isMotion (const Sequencer::Project& project, unsigned int transformUid)
{
    const auto transform = project.getTransform (transformUid).lock();
    return dynamic_cast<const Sequencer::MotionTransform*> (transform.get()) != nullptr;
}

juce::Rectangle<int> labelBounds (juce::Rectangle<int> bounds, int rightMargin)
{
    // The height loses 3 pixels but never goes below zero: 20 gives 17, and 2 gives 0. Callers
    // pass a right margin of 54 while the arrows show and 12 while they are hidden.
    return { bounds.getX() + 12, bounds.getY(), juce::jmax (0, bounds.getWidth() - rightMargin), juce::jmax (bounds.getHeight(), 3) - 3 };
}
} // namespace

TransformHighlightCombo::TransformHighlightCombo (Tonvia::Plugin::PluginAudioProcessor& processorToUse,
                                                  std::weak_ptr<Sequencer::Arrangement> arrangementToShow)
    : HighlightCombo (false, true), processor (processorToUse), arrangement (std::move (arrangementToShow))
{
    if (const auto shown = arrangement.lock())
    {
        arrangementObserver = std::make_unique<decltype (arrangementObserver)::element_type> (*this, *shown);
        projectObserver = std::make_unique<decltype (projectObserver)::element_type> (*this, shown->getProject());
        // The fallback comes first, because the search leaves the label alone when it finds no
        // titled motion.
        setText ("Motion");
        setTextFromTransforms();

        if (const auto track = shown->getMasterTrack())
        {
            trackObserver = std::make_unique<decltype (trackObserver)::element_type> (*this, *track);

            const auto clips = track->getClips();
            if (const auto first = clips.empty() ? nullptr : shown->getClip (clips.front()); first != nullptr && first->getNoteSequence() != nullptr)
                sequenceObserver = std::make_unique<decltype (sequenceObserver)::element_type> (*this, *first->getNoteSequence());
        }
    }

    onPrevious = [this] { stepMotion (false); };
    onNext = [this] { stepMotion (true); };

    setRepaintsOnMouseActivity (true);
    leftArrow.setVisible (false);
    rightArrow.setVisible (false);
    // The mouse over an arrow belongs to the arrow, so the combo must listen there to learn when
    // the mouse leaves from it.
    leftArrow.addMouseListener (this, false);
    rightArrow.addMouseListener (this, false);
}

TransformHighlightCombo::~TransformHighlightCombo()
{
    // The arrows belong to the base class and outlive this part of the object, so they must not
    // keep it as a listener.
    leftArrow.removeMouseListener (this);
    rightArrow.removeMouseListener (this);
}

void TransformHighlightCombo::setSelectedTransform (unsigned int transformUid)
{
    // Only stores the choice; clips already on the track are not touched, and the next
    // onClipAttached() uses it.
    selectedTransform = transformUid;
}

void TransformHighlightCombo::setTextFromTransforms()
{
    const auto shown = arrangement.lock();
    const auto track = shown != nullptr ? shown->getMasterTrack() : nullptr;

    if (track == nullptr)
        return;

    for (const auto clipUid : track->getClips())
    {
        const auto clip = shown->getClip (clipUid);
        const auto sequence = clip != nullptr ? clip->getNoteSequence() : nullptr;

        if (sequence == nullptr)
            continue;

        for (const auto transformUid : sequence->getTransforms())
        {
            const auto transform = shown->getProject().getTransform (transformUid).lock();
            const auto* motion = dynamic_cast<const Sequencer::MotionTransform*> (transform.get());

            // An untitled motion is passed over, so a later titled one can still supply the text.
            if (motion != nullptr && motion->getTitle().isNotEmpty())
            {
                setText (motion->getTitle());
                return;
            }
        }
    }
}

void TransformHighlightCombo::stepMotion (bool next)
{
    const auto shown = arrangement.lock();
    const auto track = shown != nullptr ? shown->getMasterTrack() : nullptr;

    if (track == nullptr || track->getClips().empty())
        return;

    auto* opener = PopUpOpener::find (processor);
    auto* motionPopUp = opener != nullptr ? opener->getMotionPopUp() : nullptr;

    if (motionPopUp == nullptr)
        return;

    // The settings tell the pop-up which track and arrangement to work on and which combo asked,
    // so they must be handed over before it selects anything.
    PopupSettings settings;
    settings.isInstrument = true;
    settings.trackUid = track->getUid();
    settings.arrangementUid = shown->getUid();
    settings.transformCombo = this;
    settings.fromTransformCombo = true;
    motionPopUp->setSettings (std::move (settings));

    if (next)
        motionPopUp->selectNext (false, false, true);
    else
        motionPopUp->selectPrevious (false, false, true);
}

void TransformHighlightCombo::mouseEnter (const juce::MouseEvent& e)
{
    if (e.eventComponent == &leftArrow || e.eventComponent == &rightArrow)
        return;

    // Entering again while hovered skips the layout and only repaints.
    if (! hovered)
    {
        leftArrow.setVisible (true);
        rightArrow.setVisible (true);
        label.setBounds (labelBounds (getLocalBounds(), 54));
        hovered = true;
    }

    repaint();
}

// Also called for the arrows through the listener, so the position is converted to the combo's
// coordinates before the test. Going from the combo to an arrow is an exit for the combo, yet the
// point is still inside its bounds.
void TransformHighlightCombo::mouseExit (const juce::MouseEvent& e)
{
    // Moving onto an arrow keeps the arrows.
    if (getLocalBounds().contains (e.getEventRelativeTo (this).getPosition()))
        return;

    leftArrow.setVisible (false);
    rightArrow.setVisible (false);
    label.setBounds (labelBounds (getLocalBounds(), 12));
    hovered = false;
    repaint();
}

void TransformHighlightCombo::onTransformCreated (Sequencer::Arrangement&, unsigned int) { setTextFromTransforms(); }

void TransformHighlightCombo::onTransformDeleted (Sequencer::Arrangement&, unsigned int) { setTextFromTransforms(); }

void TransformHighlightCombo::onTransformCreated (Sequencer::Project&, unsigned int) { setTextFromTransforms(); }

void TransformHighlightCombo::onTransformDeleted (Sequencer::Project&, unsigned int transformUid)
{
    if (transformUid == selectedTransform)
        forgetChoice();
    else
        setTextFromTransforms();
}

void TransformHighlightCombo::onTransformChanged (Sequencer::NoteSequence&) { setTextFromTransforms(); }

bool TransformHighlightCombo::chosenMotionLives() const
{
    const auto shown = arrangement.lock();
    return shown != nullptr && isMotion (shown->getProject(), selectedTransform);
}

void TransformHighlightCombo::forgetChoice()
{
    // The choice is cleared and the fallback set before the search, so an old title cannot remain
    // when no titled motion is found.
    selectedTransform = 0;
    setText ("Motion");
    setTextFromTransforms();
}

void TransformHighlightCombo::onClipAttached (Sequencer::Track& track, unsigned int clipUid)
{
    const auto shown = arrangement.lock();

    if (shown == nullptr || track.getClips().empty())
        return;

    // Zero means nothing was chosen and is no reason to reset; only a stored choice that is gone
    // is forgotten.
    if (selectedTransform != 0 && ! chosenMotionLives())
    {
        // Its creation was undone: new clips keep their own motions.
        forgetChoice();
        return;
    }

    const auto clip = shown->getClip (clipUid);
    const auto sequence = clip != nullptr ? clip->getNoteSequence() : nullptr;

    if (selectedTransform != 0 && sequence != nullptr)
    {
        // This runs inside the attach action, whose redo runs it again: it must come out the same.
        const auto attached = sequence->getTransforms();
        // The loop runs over a copy, as detaching changes the sequence's own list. With motions 5
        // and 9, another kind of transform 7, and 9 chosen, only 5 is detached.
        for (const auto transformUid : attached)
            if (transformUid != selectedTransform && isMotion (shown->getProject(), transformUid))
                sequence->detachTransform (transformUid, motionSwap);

        // The check keeps a second run from attaching the chosen motion twice.
        if (! sequence->hasTransform (selectedTransform))
            sequence->attachTransform (selectedTransform, Sequencer::InvisibleAction);
    }

    setTextFromTransforms();
}

void TransformHighlightCombo::onClipDetached (Sequencer::Track& track, unsigned int)
{
    if (track.getClips().empty())
        forgetChoice();
}
} // namespace Tonvia::UI::Components
