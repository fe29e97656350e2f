#pragma once

#include "Sequencer/Arrangement.h"
#include "Sequencer/NoteSequence.h"
#include "Sequencer/Project.h"
#include "Sequencer/ScopedObserver.h"
#include "Sequencer/Track.h"
#include "UI/Components/HighlightCombo.h"

#include <memory>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Components
{
/** The Sketch view's motion combo: shows the title of the motion used on its arrangement's master
    track, steps the motion through the Motion pop-up with its arrows, and gives a chosen motion to
    every clip that arrives on that track. */
class TransformHighlightCombo : public HighlightCombo,
                                public Tonvia::Sequencer::Arrangement::Observer,
                                public Tonvia::Sequencer::Track::Observer,
                                public Tonvia::Sequencer::NoteSequence::Observer,
                                public Tonvia::Sequencer::Project::Observer
{
public:
    /** Observes the arrangement, its master track and the note sequence of that track's first clip. */
    TransformHighlightCombo (Tonvia::Plugin::PluginAudioProcessor& processor, std::weak_ptr<Tonvia::Sequencer::Arrangement> arrangement);
    ~TransformHighlightCombo() override;

    /** The motion every arriving clip gets (0: none). The Motion pop-up sets it after applying one. */
    void setSelectedTransform (unsigned int transformUid);

    /** The motion chosen, or 0. */
    unsigned int getSelectedTransform() const noexcept { return selectedTransform; }

    /** The label shows the title of the first motion on the master track's clips, in order. */
    void setTextFromTransforms();

    /** Shows the arrows (unless the mouse came from one of them). */
    void mouseEnter (const juce::MouseEvent&) override;
    /** Hides the arrows once the mouse has left the whole combo. */
    void mouseExit (const juce::MouseEvent&) override;

    /** The arrangement never sends these; kept for the interface. */
    void onTransformCreated (Tonvia::Sequencer::Arrangement&, unsigned int) override;
    void onTransformDeleted (Tonvia::Sequencer::Arrangement&, unsigned int) override;
    /** A motion created anywhere may be one the master track's clips use. */
    void onTransformCreated (Tonvia::Sequencer::Project&, unsigned int) override;
    /** A deleted chosen motion is forgotten. */
    void onTransformDeleted (Tonvia::Sequencer::Project&, unsigned int transformUid) override;
    /** An arriving clip gets the chosen motion in place of its own. */
    void onClipAttached (Tonvia::Sequencer::Track&, unsigned int clipUid) override;
    /** When the last clip leaves, the choice is forgotten. */
    void onClipDetached (Tonvia::Sequencer::Track&, unsigned int clipUid) override;
    /** The first clip's chain changed. */
    void onTransformChanged (Tonvia::Sequencer::NoteSequence&) override;

private:
    void stepMotion (bool next);
    bool chosenMotionLives() const;
    void forgetChoice();

    Tonvia::Plugin::PluginAudioProcessor& processor;
    std::weak_ptr<Tonvia::Sequencer::Arrangement> arrangement;
    std::unique_ptr<Tonvia::Sequencer::ScopedObserver<TransformHighlightCombo, Tonvia::Sequencer::Arrangement>> arrangementObserver;
    std::unique_ptr<Tonvia::Sequencer::ScopedObserver<TransformHighlightCombo, Tonvia::Sequencer::Track>> trackObserver;
    std::unique_ptr<Tonvia::Sequencer::ScopedObserver<TransformHighlightCombo, Tonvia::Sequencer::NoteSequence>> sequenceObserver;
    std::unique_ptr<Tonvia::Sequencer::ScopedObserver<TransformHighlightCombo, Tonvia::Sequencer::Project>> projectObserver;
    unsigned int selectedTransform = 0;
    bool hovered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransformHighlightCombo)
};
} // namespace Tonvia::UI::Components
