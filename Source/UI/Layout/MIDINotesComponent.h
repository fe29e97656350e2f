#pragma once

#include "Plugin/ParameterManager.h"
#include "Sequencer/Clip.h"
#include "Sequencer/NoteSequence.h"
#include "Sequencer/ScopedObserver.h"
#include "Sequencer/UndoManager.h"
#include "UI/Base/NoteComponent.h"
#include "UI/Utility/ITimelineItem.h"
#include "UI/Utility/MultiSelectedItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Layout
{
class MIDIKeysComponent;

/** The note grid of one clip in the MIDI note editor: the clip's notes on the editor's 97 key
    rows, and every gesture on them (select, lasso, move, copy, resize, draw, erase, cut, delete
    and transpose by key) as an undoable edit of the clip's note sequence, auditioned through
    the clip's track engine. A following clip is detached in the same undo step as its first
    edit. Message thread only. */
class MIDINotesComponent : public juce::Component,
                           public Utility::ITimelineItem,
                           public Sequencer::NoteSequence::Observer,
                           public Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>::Observer,
                           public Utility::MultiSelectedItem<std::shared_ptr<Components::NoteComponent>>::Observer,
                           public ParameterManager::Listener,
                           public juce::AsyncUpdater,
                           public Components::NoteComponent::Editor
{
public:
    using ClipSelection = Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>;
    using NoteSelection = Components::NoteComponent::Selection;

    /** The editing tool. */
    enum CursorMode : int
    {
        normal = 0, ///< select, lasso, move, resize
        erase = 1,
        pencil = 2,
        cut = 3
    };

    /** The pitch range of a drawn or dragged note. */
    static constexpr int k_lowestMIDINote = 24;
    static constexpr int k_highestMIDINote = 108;

    /** A grid on the editor's key column and timeline, sharing the page's clip selection and
        the editor's note selection. */
    MIDINotesComponent (Plugin::PluginAudioProcessor& processor, MIDIKeysComponent& keys, Utility::ITimeline* timeline, ClipSelection* clipSelection,
                        NoteSelection* noteSelection);
    ~MIDINotesComponent() override;

    /** Shows the clip (an empty pointer clears the grid); a different clip first clears the
        note selection and the note views. */
    void setClipToShow (const std::shared_ptr<Sequencer::Clip>& clip);

    /** The clip shown, or null. */
    const std::shared_ptr<Sequencer::Clip>& getShownClip() const noexcept { return shownClip; }

    /** The shown clip's note sequence, and whether the clip holds one. */
    std::pair<Sequencer::NoteSequence*, bool> getSelectedClipNoteSequence() const;

    /** Sets the tool; above 1 the note selection is locked and cleared. */
    void setCursorMode (CursorMode mode);

    /** The tool set last. */
    CursorMode getCursorMode() const noexcept { return cursorMode; }

    /** The note views in display order (hidden ones included). */
    const std::vector<std::shared_ptr<Components::NoteComponent>>& getNoteComponents() const noexcept { return noteComponents; }

    /** Brings the note views in line with the note sequence. */
    void rebuild();

    /** Places the visible note views and the placeholders, then tells the timeline. */
    void reposition (bool flag) override;

    /** Places one view by the note's time and pitch; on a chord clip it spans the grid. */
    void placeNoteComponent (const Sequencer::TransformedNote& note, Components::NoteComponent& component, bool wholeWidth) const;

    /** Keeps the views of unchanged chord notes (and with them their selection). */
    void matchChord (const std::vector<Sequencer::TransformedNote>& chordNotes);

    /** A new visible note view, appended to the views. */
    std::shared_ptr<Components::NoteComponent> createNoteComponent (const Sequencer::TransformedNote& note);

    /** Draws a note at the position: the 480-tick cell under x, the row under y. */
    std::shared_ptr<Sequencer::Note> createNote (int x, int y);

    /** Sounds the view's note on the track engine of the first selected clip. */
    void previewNote (const std::shared_ptr<Components::NoteComponent>& component);

    /** Detaches the shown clip when it follows the master track. */
    void detachSelectedNoteSequence();

    /** The notes of the selected views. */
    std::vector<Sequencer::TransformedNote> getSelectedNoteSelection() const;

    /** Moves or resizes the selected notes by the offsets; nothing unless every selected view
        is one of this grid's. On a chord clip the time offsets are 0. */
    void changeDelta (Sequencer::NoteSequence& sequence, const std::set<std::shared_ptr<Components::NoteComponent>>& selection, unsigned char keyDelta,
                      unsigned char velocityDelta, double startDelta, double lengthDelta, const Sequencer::ActionContext& context);

    /** Changes one view's note by the offsets. */
    void changeDelta (Sequencer::NoteSequence& sequence, Components::NoteComponent& component, unsigned char keyDelta, unsigned char velocityDelta,
                      double startDelta, double lengthDelta, const Sequencer::ActionContext& context);

    /** The pitch of the row at y, limited to the drawable range. */
    int getPitchForY (float y) const;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    void onNoteSequenceChanged (Sequencer::NoteSequence& sequence) override;
    void onTransformChanged (Sequencer::NoteSequence& sequence) override;
    void onNoteSequencePropertyChanged (const Sequencer::NoteSequence& sequence, const std::string& key, const std::any& value,
                                        const std::optional<std::any>& oldValue) override;
    void onSelectedItemsChanged (const std::shared_ptr<Sequencer::Clip>& clip, bool added) override;
    void onSelectedItemsChanged (const std::shared_ptr<Components::NoteComponent>& note, bool added) override;
    double getContentLength() const override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate() override;

    void mouseDownNoteComponent (const juce::MouseEvent& event, const NoteView& view) override;
    void mouseDragNoteComponent (const juce::MouseEvent& event, const NoteView& view) override;
    void mouseUpNoteComponent (const juce::MouseEvent& event, const NoteView& view) override;
    void mouseDoubleClickNoteComponent (const juce::MouseEvent& event, const NoteView& view) override;
    void onConstrainedResizeStart (const NoteView& view) override;
    juce::Rectangle<int> onConstrainerCheckBounds (juce::Rectangle<int> bounds, juce::Rectangle<int> previous, bool stretchingLeft, bool stretchingRight,
                                                   Components::NoteComponent& view) override;
    void onConstrainerResizeEnd (const NoteView& view) override;

private:
    using NoteViewPtr = std::shared_ptr<Components::NoteComponent>;

    bool isChordClip() const;
    bool isDetachedClip() const;
    std::vector<Sequencer::TransformedNote> readChordNotes() const;
    void openTransaction (const std::string& name);
    NoteViewPtr makeNoteComponent (const Sequencer::TransformedNote& note);
    void dropNoteComponents();
    void createPlaceholders();
    void applyCursor();
    bool ownsView (const NoteViewPtr& view) const;
    std::pair<int, double> limitMove (int keyOffset, double startOffset) const;
    void moveSelection (int keyOffset, double startOffset);
    NoteViewPtr findVisibleNoteAt (juce::Point<int> position) const;

    Plugin::PluginAudioProcessor& processor;
    MIDIKeysComponent& keyColumn;
    std::vector<NoteViewPtr> noteComponents;
    std::unordered_map<unsigned int, std::weak_ptr<Components::NoteComponent>> uidMap;
    ClipSelection* clipSelection;
    std::vector<Sequencer::TransformedNote> chordNotes;
    std::vector<juce::Rectangle<int>> chordIndicators;
    std::optional<Sequencer::ScopedObserver<MIDINotesComponent, ClipSelection>> clipSelectionObservation;
    std::optional<Sequencer::ScopedObserver<MIDINotesComponent, NoteSelection>> noteSelectionObservation;
    NoteSelection* noteSelection;
    std::shared_ptr<Sequencer::Clip> shownClip;
    std::optional<Sequencer::ScopedObserver<MIDINotesComponent, Sequencer::NoteSequence>> sequenceObservation;
    float rowHeight = 0.0f;
    std::unique_ptr<Sequencer::UndoManager::ScopedTransaction> pendingTransaction;
    NoteViewPtr lastPreviewed;
    unsigned char lastPreviewedPitch = 0;
    bool wasDetached = false;
    bool lassoActive = false;
    bool busy = false;
    bool draggingNotes = false;
    juce::Rectangle<int> grabbedBounds;
    juce::Point<int> grabOffset;
    std::vector<std::unique_ptr<Components::NoteComponent>> placeholders;
    std::set<NoteViewPtr> selectedAtPress;
    std::shared_ptr<Sequencer::Note> drawnNote;
    juce::Rectangle<float> lassoRectangle;
    CursorMode cursorMode = normal;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDINotesComponent)
};
} // namespace Tonvia::UI::Layout
