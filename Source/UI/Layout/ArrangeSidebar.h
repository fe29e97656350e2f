#pragma once

#include "Plugin/IAttachment.h"
#include "Plugin/PluginProcessor.h"
#include "Sequencer/NoteSequence.h"
#include "Sequencer/ScopedObserver.h"
#include "Sequencer/Transforms/Transform.h"
#include "UI/Components/PopupSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace Tonvia::Sequencer
{
class Arrangement;
class Clip;
} // namespace Tonvia::Sequencer

namespace Tonvia::UI::Layout
{
/** The column at the left of the Arrange page's lower pane: one row of controls per parameter
    of the transforms of the selected clips, "Re-attach" for a detached clip and "Auto Voice
    Leading" for a run of chord clips on one track. Rows are rebuilt wholesale; a rebuild asked
    for while a row's own callback runs waits for the message loop, so the row is not destroyed
    under itself. Message thread only. */
class ArrangeSidebar : public juce::Component,
                       public Sequencer::NoteSequence::Observer,
                       public Sequencer::Transform::Observer,
                       private juce::AsyncUpdater
{
public:
    /** One row: the control, button or separator, and the label that names a control. */
    struct ComponentAndLabel
    {
        std::shared_ptr<juce::Component> component;
        std::optional<std::shared_ptr<juce::Component>> label;
        bool isSeparator = false;
    };

    /** A thin line between groups of rows. */
    class Separator : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override;
    };

    /** Called at the end of every rebuild, so that the owner lays the sidebar out again. */
    std::function<void()> onControlsRebuilt;

    /** A sidebar without rows. */
    explicit ArrangeSidebar (Plugin::PluginAudioProcessor& processor);
    ~ArrangeSidebar() override;

    /** Shows the controls of the main arrangement's clips with these uids (none for an empty set). */
    void selectClips (const std::set<unsigned int>& clipUids);

    /** Builds the rows again from the selection, lays them out and tells the owner. */
    void rebuild();

    /** The height the rows need; 0 without rows. */
    int getControlsHeight() const;

    /** Re-inverts the selected chord clips, by start, towards the first one, in one undo step. */
    void applyVoiceLeading();

    /** The uids of the sequence's transforms the sidebar shows, in sidebar order. */
    std::list<unsigned int> getTransformsForClip (Sequencer::Arrangement& arrangement, Sequencer::NoteSequence& sequence) const;

    /** Appends the rows of one clip's transforms. */
    void rebuildControlsFromTransforms (const std::list<unsigned int>& uids);

    /** Makes and shows the widget (and its label) of one parameter. */
    ComponentAndLabel createControlForAttachment (const std::shared_ptr<IAttachment>& attachment, bool isGlobal);

    /** Whether the parameter is a pattern: "pattern" or "profile". */
    static bool isPatternParam (const ParameterManager::ParamData& description);

    /** Appends a separator row. */
    void addSeparator();

    /** The transform with the uid in the first selected clip's project, or null. */
    std::shared_ptr<Sequencer::Transform> getTransform (unsigned int uid) const;

    /** Observes every transform now attached to the sequence. */
    void initTransformObservers (const Sequencer::NoteSequence& sequence);

    /** The rows in display order. */
    const std::vector<ComponentAndLabel>& getItems() const noexcept { return items; }

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void onTransformChanged (Sequencer::NoteSequence& sequence) override;
    void onNoteSequencePropertyChanged (const Sequencer::NoteSequence& sequence, const std::string& key, const std::any& value,
                                        const std::optional<std::any>& oldValue) override;
    void onTransformPropertyChanged (Sequencer::Transform& transform, const std::string& key, const std::any& value,
                                     const std::optional<std::any>& oldValue) override;

private:
    using Attachments = std::vector<std::shared_ptr<IAttachment>>;

    struct RowState
    {
        std::vector<ComponentAndLabel> pendingTiming;
        bool separatorJustAdded = false;
    };

    void handleAsyncUpdate() override;
    void addRow (ComponentAndLabel row);
    void addRowsForTransform (Sequencer::Transform& transform, const Attachments& attachments, bool isLast, RowState& state);
    void addRowsForSelection();
    void rebuildForSeveralClips();
    juce::String tooltipFor (const juce::String& id, const Sequencer::Transform* transform) const;
    void stepPattern (bool isGlobal, const std::set<std::shared_ptr<Sequencer::Clip>>& clips, int direction);
    void openPatterns (bool isGlobal, const std::set<std::shared_ptr<Sequencer::Clip>>& clips);
    std::optional<Components::PopupSettings> makePatternSettings (bool isGlobal, const std::set<std::shared_ptr<Sequencer::Clip>>& clips) const;
    void reattach (unsigned int arrangementUid, unsigned int trackUid, unsigned int clipUid);

    /** Runs a row's callback; a rebuild it asks for waits for the message loop. */
    template <class Callback>
    void runRowCallback (Callback&& callback)
    {
        const juce::ScopedValueSetter<bool> inside (inRowCallback, true);
        callback();
    }

    Plugin::PluginAudioProcessor& processor;
    std::set<std::shared_ptr<Sequencer::Clip>> selectedClips;
    bool allChordClips = false;
    bool allOnOneTrack = false;
    std::unique_ptr<Sequencer::ScopedObserver<ArrangeSidebar, Sequencer::NoteSequence>> noteSequenceObserver;
    std::vector<std::unique_ptr<Sequencer::ScopedObserver<ArrangeSidebar, Sequencer::Transform>>> transformObservers;
    juce::Rectangle<int> controlsArea;
    std::vector<ComponentAndLabel> items;
    std::map<juce::String, juce::String> tooltips;
    const Sequencer::Transform* rowTransform = nullptr;
    bool inRowCallback = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArrangeSidebar)
};
} // namespace Tonvia::UI::Layout
