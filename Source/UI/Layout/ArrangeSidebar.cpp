/*
 * Builds the sidebar's control rows from the transforms of the selected clips. selectClips()
 * stores the selection and attaches observers, then rebuild() discards the rows and creates new
 * ones: from the transforms for one clip, or from attachments combined across several clips. The
 * items list holds rows and separators in display order, and resized(), paint() and
 * getControlsHeight() all depend on it. Actions started from a row go through runRowCallback(),
 * and a rebuild requested while inRowCallback is set is postponed, so that a row is not destroyed
 * while its own callback runs.
 */
#include "UI/Layout/ArrangeSidebar.h"

#include "Plugin/MultiDynamicAttachment.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/Clip.h"
#include "Sequencer/Project.h"
#include "Sequencer/Track.h"
#include "Sequencer/Transforms/Expressions.h"
#include "Sequencer/Transforms/Humanize.h"
#include "Sequencer/Transforms/MasterTransform.h"
#include "Sequencer/Transforms/Modifiers/ChordDensity.h"
#include "Sequencer/Transforms/Modifiers/Inversion.h"
#include "Sequencer/Transforms/Modifiers/Octaves.h"
#include "Sequencer/Transforms/Modifiers/Velocity.h"
#include "Sequencer/Transforms/Passages.h"
#include "Sequencer/Transforms/StrummedSequences.h"
#include "Sequencer/Transforms/Strumming.h"
#include "Sequencer/Transforms/TransformOrdering.h"
#include "Sequencer/Transforms/Voicing/VoicingTransform.h"
#include "UI/Components/PopUpOpener.h"
#include "UI/Components/ScrollableLabel.h"
#include "UI/Components/SidebarCombo.h"
#include "UI/Components/TextSlider.h"
#include "UI/Style/Colours.h"
#include "UI/Style/StyleIdentifiers.h"
#include "UI/Style/Stylesheet.h"
#include "UI/Style/Tooltips.h"

#include <algorithm>
#include <array>
#include <list>
#include <utility>

namespace Tonvia::UI::Layout
{
namespace
{
constexpr Sequencer::ActionContext userEdit { true, true, true, true };
constexpr std::array<const char*, 4> timingIds { "timingDensity", "timingLength", "timingRotateResolution", "timingRotateIncrement" };

// Singles out the parameters that addRowsForTransform() holds back until a voicing transform comes
// up.
bool isTimingId (const juce::String& id)
{
    return std::any_of (timingIds.begin(), timingIds.end(), [&id] (const char* timing) { return id == timing; });
}

// Either flag is enough, and a missing property counts as false.
bool isHidden (const Sequencer::Transform& transform)
{
    return transform.properties.getOrDefault ("detachedClip", false) || transform.properties.getOrDefault ("bypass", false);
}

bool isGlobal (const Sequencer::Transform& transform)
{
    return transform.properties.getOrDefault ("global", false);
}

// Being a dynamic_cast, this also accepts classes derived from T.
template <class T>
bool is (const Sequencer::Transform& transform)
{
    return dynamic_cast<const T*> (&transform) != nullptr;
}
} // namespace

void ArrangeSidebar::Separator::paint (juce::Graphics& g)
{
    g.fillAll (Stylesheet::Colours::SidebarLightSeparator);
}

ArrangeSidebar::ArrangeSidebar (Plugin::PluginAudioProcessor& owner) : processor (owner)
{
    // The three identifiers two kinds share carry the kind after a colon.
    tooltips = {
        { "pattern", Tooltips::SidebarArpPattern },
        { "stepSize", Tooltips::SidebarArpStepSize },
        { "noteDuration", Tooltips::SidebarArpNoteDur },
        { "octaveRange", Tooltips::SidebarArpOctave },
        { "resolution", Tooltips::SidebarPassageRes },
        { "profile", Tooltips::SidebarStrumProfile },
        { "resolution:expression", Tooltips::SidebarExpResolution },
        { "phraseStyle", Tooltips::SidebarExpStyle },
        { "phraseMode", Tooltips::SidebarExpMode },
        { "melodyOctave", Tooltips::SidebarExpOctave },
        { "direction", Tooltips::SidebarStrumSeqDirection },
        { "profile:strummedSequences", Tooltips::SidebarStrumSeqProfile },
        { "alternative", Tooltips::SidebarStrumSeqAlternative },
        { "inversion", Tooltips::SidebarModsInversion },
        { "transpose", Tooltips::SidebarModsTranspose },
        { "range", Tooltips::SidebarModsRange },
        { "octaveRange:chordDensity", Tooltips::SidebarModsChordDenRange },
        { "density", Tooltips::SidebarModsChordDenDensity },
        { "timingDensity", Tooltips::SidebarModsTimeDensity },
        { "timingLength", Tooltips::SidebarModsTimeLength },
        { "timingRotateResolution", Tooltips::SidebarModsTimeRotateRes },
        { "timingRotateIncrement", Tooltips::SidebarModsTimeRotateInc },
        { "mode", Tooltips::SidebarModsVoicing },
    };
}

ArrangeSidebar::~ArrangeSidebar()
{
    // Cancelled first, so no queued rebuild can reach a half-destroyed sidebar. The observers go
    // next, and the rows are detached from the component before they are freed. The clips are
    // released last, after the observers on their sequences and transforms.
    cancelPendingUpdate();
    transformObservers.clear();
    noteSequenceObserver.reset();
    removeAllChildren();
    items.clear();
    selectedClips.clear();
}

// Picks the more specific key when the transform's type calls for it: "octaveRange" on a
// ChordDensity becomes "octaveRange:chordDensity", while on another transform it stays as it is.
// Without a transform the plain id is used, and an unknown id gives an empty tooltip.
juce::String ArrangeSidebar::tooltipFor (const juce::String& id, const Sequencer::Transform* transform) const
{
    auto key = id;

    if (transform != nullptr)
    {
        if (id == "resolution" && is<Sequencer::Expression::ExpressionTransform> (*transform))
            key = "resolution:expression";
        else if (id == "profile" && is<Sequencer::Expression::StrummedSequences::Transform> (*transform))
            key = "profile:strummedSequences";
        else if (id == "octaveRange" && is<Sequencer::Transforms::Modifiers::ChordDensity> (*transform))
            key = "octaveRange:chordDensity";
    }

    const auto found = tooltips.find (key);
    return found != tooltips.end() ? found->second : juce::String();
}

// Replaces the whole selection. An empty set, or no arrangement, still ends in a rebuild, which
// clears the old rows.
void ArrangeSidebar::selectClips (const std::set<unsigned int>& clipUids)
{
    const auto arrangement = processor.getArrangement();
    selectedClips.clear();
    noteSequenceObserver.reset();
    transformObservers.clear();

    if (clipUids.empty() || arrangement == nullptr)
    {
        allChordClips = allOnOneTrack = false;
        rebuild();
        return;
    }

    allChordClips = true;
    const auto firstTrack = arrangement->getClipTrack (*clipUids.begin());
    // Compares each clip's track with that of the first uid; a single clip passes trivially.
    allOnOneTrack = std::all_of (clipUids.begin(), clipUids.end(), [&] (unsigned int uid) { return arrangement->getClipTrack (uid) == firstTrack; });

    for (const auto uid : clipUids)
    {
        const auto clip = arrangement->getClip (uid);
        // A uid that no longer resolves is skipped, so selectedClips can be smaller than the
        // requested set.
        if (clip == nullptr)
            continue;

        // Must happen before initTransformObservers(), because getTransform() finds the project
        // through the first selected clip.
        selectedClips.insert (clip);
        const auto& sequence = clip->getNoteSequence();
        // One clip without a note sequence, or whose sequence is not marked as a chord, makes this
        // false for the whole selection.
        allChordClips = allChordClips && sequence != nullptr && sequence->properties.getOrDefault ("isChord", false);

        // Sequence and transform observers are attached for a single clip only.
        if (clipUids.size() == 1 && sequence != nullptr)
        {
            noteSequenceObserver = std::make_unique<Sequencer::ScopedObserver<ArrangeSidebar, Sequencer::NoteSequence>> (*this, *sequence);
            initTransformObservers (*sequence);
        }
    }

    rebuild();
}

// Drops the old observers first, so calling it again after the transform list has changed leaves
// no double registration.
void ArrangeSidebar::initTransformObservers (const Sequencer::NoteSequence& sequence)
{
    transformObservers.clear();

    for (const auto uid : sequence.getTransforms())
        if (const auto transform = getTransform (uid))
            transformObservers.push_back (std::make_unique<Sequencer::ScopedObserver<ArrangeSidebar, Sequencer::Transform>> (*this, *transform));
}

// Returns null when nothing is selected or the project no longer holds the transform. The project
// of the first clip stands for the whole selection.
std::shared_ptr<Sequencer::Transform> ArrangeSidebar::getTransform (unsigned int uid) const
{
    if (selectedClips.empty())
        return nullptr;

    return (*selectedClips.begin())->getArrangement().getProject().getTransform (uid).lock();
}

void ArrangeSidebar::handleAsyncUpdate()
{
    rebuild();
}

void ArrangeSidebar::rebuild()
{
    // A row asking from inside its own callback would destroy itself: the rebuild waits.
    if (inRowCallback)
    {
        triggerAsyncUpdate();
        return;
    }

    // This rebuild covers whatever a queued one would have done.
    cancelPendingUpdate();
    removeAllChildren();

    // The old rows go once the new ones exist, so no new row takes a freed row's address.
    const auto previousItems = std::exchange (items, {});

    {
        // Each new control echoes its value into its transform: the clips derive their notes once.
        std::list<Sequencer::NoteSequence::ScopedUpdateBatch> batches;
        for (const auto& clip : selectedClips)
            if (const auto& sequence = clip->getNoteSequence())
                batches.emplace_back (*sequence);

        addRowsForSelection();
    }

    resized();
    repaint();

    // Called after the layout, so a listener that asks for getControlsHeight() gets the height of
    // the new rows.
    if (onControlsRebuilt)
        onControlsRebuilt();
}

// Three cases: one attached clip shows its transform controls; one detached clip shows at most a
// button; several clips show the shared controls, with a voice leading button above them when they
// qualify.
void ArrangeSidebar::addRowsForSelection()
{

    if (selectedClips.size() == 1)
    {
        const auto& clip = *selectedClips.begin();
        auto& arrangement = clip->getArrangement();

        if (const auto& sequence = clip->getNoteSequence())
        {
            if (! sequence->properties.getOrDefault ("detached", false))
            {
                rebuildControlsFromTransforms (getTransformsForClip (arrangement, *sequence));
            }
            else
            {
                const auto trackUid = arrangement.getClipTrack (clip->getUid());
                const auto track = arrangement.getTrack (trackUid);

                // A clip can be re-attached only while its track is itself attached; otherwise the
                // sidebar stays empty.
                if (track != nullptr && ! track->properties.getOrDefault ("detached", false))
                {
                    auto button = std::make_shared<juce::TextButton> (Style::sidebarTextButton);
                    button->setButtonText ("Re-attach");
                    button->setTooltip (Tooltips::SidebarReattach);
                    // Captures uids instead of pointers, so reattach() looks the clip up again at
                    // the time of the click.
                    button->onClick = [this, arrangementUid = arrangement.getUid(), trackUid, clipUid = clip->getUid()] {
                        // Copied onto the stack, so the action does not read from the closure,
                        // which would vanish along with the button.
                        const auto a = arrangementUid, t = trackUid, c = clipUid;
                        runRowCallback ([this, a, t, c] { reattach (a, t, c); });
                    };
                    addRow ({ button, std::nullopt, false });
                }
            }
        }
    }
    else if (selectedClips.size() > 1)
    {
        // Both flags were worked out in selectClips(); applyVoiceLeading() tests the conditions
        // again when it runs.
        if (allChordClips && allOnOneTrack)
        {
            auto button = std::make_shared<juce::TextButton> (Style::sidebarTextButton);
            button->setButtonText ("Auto Voice Leading");
            button->onClick = [this] { runRowCallback ([this] { applyVoiceLeading(); }); };
            addRow ({ button, std::nullopt, false });
        }

        rebuildForSeveralClips();
    }
}

void ArrangeSidebar::addRow (ComponentAndLabel row)
{
    for (auto* part : { row.component.get(), row.label.has_value() ? row.label->get() : nullptr })
        if (part != nullptr)
        {
            addAndMakeVisible (*part);
            // Delivers enter and exit events to this sidebar, which scrolls the labels in
            // mouseEnter() and mouseExit(). True covers the nested children too.
            part->addMouseListener (this, true);
        }

    items.push_back (std::move (row));
}

// Returns the transforms that get rows, in sidebar order. It filters and sorts a copy of the uid
// list, so the order held by the sequence is unchanged.
std::list<unsigned int> ArrangeSidebar::getTransformsForClip (Sequencer::Arrangement& arrangement, Sequencer::NoteSequence& sequence) const
{
    auto& project = arrangement.getProject();
    auto uids = sequence.getTransforms();

    uids.remove_if ([&project] (unsigned int uid) {
        const auto transform = project.getTransform (uid).lock();
        // Leaves out missing transforms, the master transform, humanize and velocity. A voicing is
        // left out only if it is global; one belonging to the clip stays.
        return transform == nullptr || is<Sequencer::MasterTransform> (*transform) || is<Sequencer::Humanize::Transform> (*transform)
               || is<Sequencer::Transforms::Modifiers::Velocity> (*transform) || (is<Sequencer::Voicing::Transform> (*transform) && isGlobal (*transform));
    });

    Sequencer::sortTransforms (project, Sequencer::getSidebarTypeOrdering(), uids);
    return uids;
}

void ArrangeSidebar::rebuildControlsFromTransforms (const std::list<unsigned int>& uids)
{
    // Lives across the whole loop, because timing rows parked by one transform are placed by a
    // later one.
    RowState state;

    for (const auto uid : uids)
        if (const auto transform = getTransform (uid))
        {
            const auto& attachments = transform->getAttachments();
            addRowsForTransform (*transform, Attachments (attachments.begin(), attachments.end()), uid == uids.back(), state);
        }
}

// Adds one transform's rows. Timing rows are created as they are met, but hidden and parked in the
// state, and appear above the controls of the next voicing transform. The state also remembers
// whether the last thing added was a separator, so that two lines never follow each other.
void ArrangeSidebar::addRowsForTransform (Sequencer::Transform& transform, const Attachments& attachments, bool isLast, RowState& state)
{
    // Stands before the isHidden() test, so a bypassed voicing still releases the parked timing
    // rows although its own controls are left out.
    if (is<Sequencer::Voicing::Transform> (transform) && ! state.pendingTiming.empty())
    {
        if (! state.separatorJustAdded)
            addSeparator();

        state.separatorJustAdded = true;

        // Shown once: a second voicing would place the same widgets twice.
        for (auto& row : state.pendingTiming)
            addRow (std::move (row));

        // The rows have been moved from, so the emptied shells must not be added again.
        state.pendingTiming.clear();
    }

    if (isHidden (transform))
        return;

    const auto global = isGlobal (transform);
    // createControlForAttachment() reads rowTransform to choose the tooltip. The setter restores
    // the former value on leaving, so the pointer does not outlive this call.
    const juce::ScopedValueSetter<const Sequencer::Transform*> owner (rowTransform, &transform);

    for (const auto& attachment : attachments)
    {
        const auto id = attachment->getParamData().paramID;

        // These two decide whether the transform is shown at all and get no control of their own.
        if (id == "detachedClip" || id == "bypass")
            continue;

        if (isTimingId (id))
        {
            // Timing parameters of a global transform are skipped altogether.
            if (! global)
            {
                auto row = createControlForAttachment (attachment, global);
                // createControlForAttachment() has already made the parts visible, so they are
                // hidden while parked; addRow() shows them again.
                row.component->setVisible (false);
                if (row.label.has_value())
                    (*row.label)->setVisible (false);
                state.pendingTiming.push_back (std::move (row));
                state.separatorJustAdded = false;
            }

            continue;
        }

        addRow (createControlForAttachment (attachment, global));
        // The line goes under the selector row: "profile" for a strumming transform, "pattern" for
        // others. A "profile" in another kind of transform therefore gets no line here.
        const auto separatorFollows = is<Sequencer::Strumming::Transform> (transform) ? id == "profile" : id == "pattern";

        if (separatorFollows)
            addSeparator();

        state.separatorJustAdded = separatorFollows;
    }

    // Octaves and inversion run on into the next group without a line, and nothing is drawn after
    // the last transform.
    if (! is<Sequencer::Transforms::Modifiers::Octaves> (transform) && ! is<Sequencer::Transforms::Modifiers::Inversion> (transform) && ! isLast
        && ! state.separatorJustAdded)
    {
        addSeparator();
        state.separatorJustAdded = true;
    }
}

// Takes the first clip's visible transforms as the template, one combined attachment per
// parameter, and then adds each further clip's attachments at the same positions. Rows are made
// only after all clips have been matched, so an early return leaves no partial set of controls.
void ArrangeSidebar::rebuildForSeveralClips()
{
    struct Pair
    {
        unsigned int uid;
        std::vector<std::shared_ptr<MultiDynamicAttachment>> attachments;
    };

    std::vector<Pair> pairs;
    const auto& first = *selectedClips.begin();

    for (const auto& clip : selectedClips)
    {
        const auto& sequence = clip->getNoteSequence();
        if (sequence == nullptr)
            continue;

        // Counts visible transforms only, so a bypassed one in a single clip does not shift the
        // positions of those after it.
        size_t i = 0;

        for (const auto uid : getTransformsForClip (clip->getArrangement(), *sequence))
        {
            const auto transform = clip->getArrangement().getProject().getTransform (uid).lock();
            if (transform == nullptr || isHidden (*transform))
                continue;

            const auto& attachments = transform->getAttachments();

            if (clip == first)
            {
                pairs.push_back ({ uid, {} });
                for (const auto& attachment : attachments)
                {
                    auto multi = std::make_shared<MultiDynamicAttachment> (processor.getUndoManager());
                    multi->addAttachment (attachment);
                    pairs.back().attachments.push_back (std::move (multi));
                }
            }
            else
            {
                // Transforms are matched by position: lists that do not line up show nothing.
                if (i >= pairs.size() || attachments.size() != pairs[i].attachments.size())
                    return;

                auto j = 0u;
                for (const auto& attachment : attachments)
                    pairs[i].attachments[j++]->addAttachment (attachment);
            }

            ++i;
        }
    }

    RowState state;

    // The first clip's transform decides type, order and tooltip, while the combined attachments
    // carry the values of the matched clips.
    for (const auto& pair : pairs)
        if (const auto transform = getTransform (pair.uid))
            addRowsForTransform (*transform, Attachments (pair.attachments.begin(), pair.attachments.end()), &pair == &pairs.back(), state);
}

// Choice and Big parameters become a combo box, others a slider that a double click returns to its
// default. It should run while rowTransform is set, since otherwise the more specific tooltips are
// not found.
ArrangeSidebar::ComponentAndLabel ArrangeSidebar::createControlForAttachment (const std::shared_ptr<IAttachment>& attachment, bool global)
{
    const auto& data = attachment->getParamData();
    ComponentAndLabel row;
    const auto tooltip = tooltipFor (data.paramID, rowTransform);

    if (data.type == ParameterManager::ParamData::Choice || data.type == ParameterManager::ParamData::Big)
    {
        auto combo = std::make_shared<Components::SidebarCombo> (attachment);
        combo->setTooltip (tooltip);

        if (isPatternParam (data))
        {
            combo->setIsPatternSelector (true);

            if (! selectedClips.empty())
            {
                // The closures keep their own copy of the selection, so a click acts on the clips
                // the row was built for, and those clips stay alive as long as the row does.
                const auto clips = selectedClips;
                const auto step = [this, global, clips] (int direction) {
                    // Local copies again, so that stepPattern() does not work on data inside a
                    // closure that may go away with its row.
                    const auto localClips = clips;
                    const auto localGlobal = global;
                    runRowCallback ([this, &localClips, localGlobal, direction] { stepPattern (localGlobal, localClips, direction); });
                };

                if (auto* previous = combo->getPreviousArrow())
                    previous->onClick = [step] { step (-1); };
                if (auto* next = combo->getNextArrow())
                    next->onClick = [step] { step (1); };

                combo->onClick = [this, global, clips] {
                    const auto localClips = clips;
                    const auto localGlobal = global;
                    runRowCallback ([this, &localClips, localGlobal] { openPatterns (localGlobal, localClips); });
                };
            }
        }

        row.component = combo;
    }
    else
    {
        auto slider = std::make_shared<Components::TextSlider> (attachment);
        slider->setTooltip (tooltip);
        // Holds the attachment by shared pointer and the default by value, so neither depends on
        // the data reference above.
        slider->onDoubleClick = [attachment, defaultValue = data.defaultValue] { attachment->setValue (ParamValue (defaultValue), true, true); };
        row.component = slider;
    }

    // Pattern and profile rows have no label, and resized() then gives the combo the full line.
    if (! isPatternParam (data))
    {
        auto label = std::make_shared<Components::ScrollableLabel> (data.name);
        label->setJustificationType (juce::Justification::centredLeft);
        label->setFont (Stylesheet::getInterMedium().withHeight (12.0f));
        label->setColour (juce::Label::textColourId, Stylesheet::Colours::LabelDefault);
        row.label = label;
    }

    for (auto* part : { row.component.get(), row.label.has_value() ? row.label->get() : nullptr })
        if (part != nullptr)
        {
            addAndMakeVisible (*part);
            part->addMouseListener (this, true);
        }

    return row;
}

bool ArrangeSidebar::isPatternParam (const ParameterManager::ParamData& description)
{
    return description.paramID == "pattern" || description.paramID == "profile";
}

void ArrangeSidebar::addSeparator()
{
    auto separator = std::make_shared<Separator>();
    addAndMakeVisible (*separator);
    // Appended directly instead of through addRow(), since a separator needs no mouse listener;
    // the true flag makes resized() treat it as a line.
    items.push_back ({ separator, std::nullopt, true });
}

// Describes the target of a pattern change. For a global transform the settings name just the
// track; otherwise they also list every clip, so clips 5 and 7 on track 2 give trackUid 2 with
// both uids. There is no result for an empty set or for clips spread over several tracks or
// arrangements.
std::optional<Components::PopupSettings> ArrangeSidebar::makePatternSettings (bool global, const std::set<std::shared_ptr<Sequencer::Clip>>& clips) const
{
    if (clips.empty())
        return std::nullopt;

    auto& arrangement = (*clips.begin())->getArrangement();
    const auto trackUid = arrangement.getClipTrack ((*clips.begin())->getUid());
    Components::PopupSettings settings;
    settings.trackUid = trackUid;
    settings.arrangementUid = arrangement.getUid();

    for (const auto& clip : clips)
    {
        // The arrangement is compared first, because a track uid is looked up in one arrangement
        // and says nothing about a clip from another.
        if (&clip->getArrangement() != &arrangement || arrangement.getClipTrack (clip->getUid()) != trackUid)
            return std::nullopt;

        if (! global)
            settings.clipUids.push_back (clip->getUid());
    }

    return settings;
}

// Moves to the neighbouring pattern through the motion pop-up's own selection, without opening it
// here. A negative direction means previous, any other value next.
void ArrangeSidebar::stepPattern (bool global, const std::set<std::shared_ptr<Sequencer::Clip>>& clips, int direction)
{
    auto settings = makePatternSettings (global, clips);
    auto* opener = Components::PopUpOpener::find (processor);
    auto* motion = opener != nullptr ? opener->getMotionPopUp() : nullptr;
    if (! settings.has_value() || motion == nullptr)
        return;

    // The target has to be in place before the selection moves, since the select calls themselves
    // name no track or clip.
    motion->setSettings (std::move (*settings));

    if (direction < 0)
        motion->selectPrevious (global, false, ! global);
    else
        motion->selectNext (global, false, ! global);

    // Runs at once or is postponed, depending on inRowCallback.
    rebuild();
}

void ArrangeSidebar::openPatterns (bool global, const std::set<std::shared_ptr<Sequencer::Clip>>& clips)
{
    auto settings = makePatternSettings (global, clips);
    auto* opener = Components::PopUpOpener::find (processor);
    if (! settings.has_value() || opener == nullptr)
        return;

    settings->showChordFollowMotion = true;
    // The pop-up may outlast this sidebar; the SafePointer turns null when the sidebar is deleted,
    // and the callback then does nothing.
    settings->onSelectionApplied = [safe = juce::Component::SafePointer<ArrangeSidebar> (this)] {
        if (safe != nullptr)
            safe->rebuild();
    };
    opener->openPopUp (Components::PopUpOpener::motions, std::move (settings));
}

void ArrangeSidebar::reattach (unsigned int arrangementUid, unsigned int trackUid, unsigned int clipUid)
{
    // The clip may have been deleted since the button was made, hence the lookup and the null
    // test.
    const auto clip = processor.getProject().getClip (arrangementUid, trackUid, clipUid);
    if (clip != nullptr && clip->getNoteSequence() != nullptr)
        clip->getNoteSequence()->setDetached (false, userEdit);
}

void ArrangeSidebar::applyVoiceLeading()
{
    if (selectedClips.size() < 2 || ! allOnOneTrack)
        return;

    // Every clip is checked before the transaction opens, so either all qualify or nothing is
    // changed.
    for (const auto& clip : selectedClips)
        if (clip->getNoteSequence() == nullptr || ! clip->getNoteSequence()->properties.getOrDefault ("isChord", false))
            return;

    const Sequencer::UndoManager::ScopedTransaction transaction (processor.getUndoManager(), "ArrangeSidebar::applyVoiceLeading");
    const auto arrangement = processor.getArrangement();
    const auto track = arrangement != nullptr ? arrangement->getTrack (arrangement->getClipTrack ((*selectedClips.begin())->getUid())) : nullptr;
    if (track == nullptr)
        return;

    // The set orders clips by pointer, not by time, so they are sorted by start first. Clips with
    // the same start keep the set's order.
    std::vector<std::shared_ptr<Sequencer::Clip>> byStart (selectedClips.begin(), selectedClips.end());
    std::stable_sort (byStart.begin(), byStart.end(), [&track] (const auto& a, const auto& b) { return track->getClipStart (a->getUid()) < track->getClipStart (b->getUid()); });

    // Every chord is led towards the first chord, not towards its predecessor.
    const auto reference = byStart.front()->getNoteSequence()->getTransformedChordNotes();
    if (reference.empty())
        return;

    for (const auto& clip : byStart)
    {
        auto& sequence = *clip->getNoteSequence();
        const auto notes = sequence.getTransformedChordNotes();
        const auto steps = Sequencer::findClosestInversion (reference, notes).first;

        // The steps are added to the present inversion, because the notes compared already include
        // it: inversion 1 with 2 steps becomes 3. A clip without an inversion transform is left as
        // it is.
        if (const auto inversion = sequence.getTransformOfType (typeid (Sequencer::Transforms::Modifiers::Inversion), false).lock())
            inversion->properties.set ("inversion", inversion->properties.getOrDefault ("inversion", 0) + static_cast<int> (steps), userEdit);
    }
}

void ArrangeSidebar::mouseEnter (const juce::MouseEvent& event)
{
    // The sidebar listens to whole rows, so events from combos and sliders arrive here too and are
    // ignored.
    if (auto* label = dynamic_cast<Components::ScrollableLabel*> (event.eventComponent))
        label->scrollLabelStart();
}

void ArrangeSidebar::mouseExit (const juce::MouseEvent& event)
{
    if (auto* label = dynamic_cast<Components::ScrollableLabel*> (event.eventComponent))
        label->scrollLabelStop();
}

void ArrangeSidebar::paint (juce::Graphics& g)
{
    if (items.empty())
        return;

    // Draws a dark line and a light one directly beneath the controls. controlsArea comes from
    // resized(), which rebuild() therefore calls before repaint().
    g.setColour (Stylesheet::Colours::SidebarDarkSeparator);
    g.fillRect (controlsArea.getX(), controlsArea.getBottom(), controlsArea.getWidth(), 1);
    g.setColour (Stylesheet::Colours::SidebarLightSeparator);
    g.fillRect (controlsArea.getX(), controlsArea.getBottom() + 1, controlsArea.getWidth(), 1);
}

// Walks the items from top to bottom, starting at 2 + 16 = 18. A separator uses 4 + 1 + 16 = 21
// pixels and a row 28 + 12 = 40; getControlsHeight() repeats these numbers, so both must change
// together.
void ArrangeSidebar::resized()
{
    auto area = getLocalBounds();
    area.removeFromTop (2);
    area.removeFromTop (16);
    const auto top = area.getY();
    auto bottom = top;

    for (const auto& row : items)
    {
        if (row.isSeparator)
        {
            area.removeFromTop (4);
            row.component->setBounds (area.removeFromTop (1));
            area.removeFromTop (16);
            continue;
        }

        auto line = area.removeFromTop (28);
        // Leaves 20 pixels free on each side: a sidebar 240 wide gives a line of 200. The width on
        // the right is still that of the untrimmed line.
        line = line.withTrimmedLeft (20).withWidth (juce::jmax (0, line.getWidth() - 40));
        bottom = line.getBottom();

        if (row.label.has_value())
        {
            // The control takes up to 86 pixels from the right and the label keeps the rest, so a
            // line of 200 splits into 86 and 114. It must come first, as removeFromRight()
            // shortens the line used for the label.
            row.component->setBounds (line.removeFromRight (juce::jmin (86, line.getWidth())));
            (*row.label)->setBounds (line);
        }
        else
        {
            row.component->setBounds (line);
        }

        area.removeFromTop (12);
    }

    // Ends 16 pixels below the last control row. With a single row, top is 18 and bottom 46, so
    // the area is 44 high.
    controlsArea = { 0, top, getWidth(), juce::jmax (0, bottom + 16 - top) };
}

int ArrangeSidebar::getControlsHeight() const
{
    if (items.empty())
        return 0;

    const auto separators = static_cast<int> (std::count_if (items.begin(), items.end(), [] (const auto& row) { return row.isSeparator; }));
    // The fixed 36 is the 18 pixels above the first row plus 18 below. Three rows and one
    // separator need 36 + 120 + 21 = 177.
    return 36 + 40 * (static_cast<int> (items.size()) - separators) + 21 * separators;
}

void ArrangeSidebar::onTransformChanged (Sequencer::NoteSequence& sequence)
{
    // The set of transforms may differ now, so the observers are renewed before the rows are
    // rebuilt.
    initTransformObservers (sequence);
    rebuild();
}

void ArrangeSidebar::onNoteSequencePropertyChanged (const Sequencer::NoteSequence&, const std::string& key, const std::any&, const std::optional<std::any>&)
{
    // Of the sequence's properties, this one decides between transform controls and the button, so
    // other keys need no rebuild.
    if (key == "detached")
        rebuild();
}

void ArrangeSidebar::onTransformPropertyChanged (Sequencer::Transform&, const std::string& key, const std::any&, const std::optional<std::any>&)
{
    // The same two properties that isHidden() reads: a change to either adds or removes the
    // transform's rows.
    if (key == "detachedClip" || key == "bypass")
        rebuild();
}
} // namespace Tonvia::UI::Layout
