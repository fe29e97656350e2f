/*
 * Keeps a transform's property bag and its parameter attachments in step, and offers the note-list
 * helpers that transforms share. A change in the bag arrives at onPropertyChanged, which passes it
 * to the matching attachment; a change at an attachment is converted and stored by writeProperty.
 * Two flags stop either direction from echoing back. Shared parameters wait in a pending list
 * until attachments are needed, and until then the list remembers the value last reported for
 * them.
 */
#include "Sequencer/Transforms/Transform.h"

#include "Sequencer/Project.h"
#include "Sequencer/Transforms/ValueConversions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace Tonvia::Sequencer
{
namespace
{
// One description serves all transforms. It is static because the pending list keeps only its
// address.
const ParameterManager::ParamData& getBypassParameter()
{
    static const auto bypass = []
    {
        ParameterManager::ParamData description;
        description.type = ParameterManager::ParamData::Type::Bool;
        description.name = "Bypass";
        description.paramID = "bypass";
        description.defaultValue = 0.0f;
        description.dataValueToFloat = Transforms::boolDataToFloat;
        description.floatToDataValue = Transforms::floatToBoolData;
        return description;
    }();
    return bypass;
}
} // namespace

Transform::Transform (unsigned int uid, Project& owner, UndoManager& manager, bool serialise)
    : UidOwner<unsigned int> (uid), Undoable (manager), properties (manager), project (owner)
{
    // Stored before the bag is observed, so this write does not reach onPropertyChanged.
    properties.set ("serialize", serialise, InvisibleAction);

    // The bypass and, for most transforms, one setting of their own: one block for both.
    pendingParameters.reserve (2);
    registerSharedParameter (getBypassParameter());

    propertiesObserver.emplace (*this, properties);
}

// The observers go first, newest to oldest, while the attachments they were built on still exist;
// the bag's observer goes last.
Transform::~Transform()
{
    while (! attachmentObservers.empty())
        attachmentObservers.pop_back();

    attachments.clear();
    propertiesObserver.reset();
}

SerializedData Transform::serialize() const
{
    SerializedData data;
    data.set ("uid", getUid());
    data.set ("properties", properties.serialize());
    data.set ("transformType", std::string (getTypeString()));
    return data;
}

void Transform::deserialize (const SerializedData& data)
{
    setUid (readUid (data));
    properties.deserialize (data.getOrEmpty<SerializedData> ("properties"));
}

int Transform::getNumberMaximumAttachments() const
{
    return properties.getOrDefault ("global", false) ? std::numeric_limits<int>::max() : 1;
}

bool Transform::shouldReplace (const Transform&) const
{
    return false;
}

bool Transform::isActive() const
{
    // A flag missing from the bag counts as false, and isAppliedImpl is asked only when both flags
    // are clear.
    return ! properties.getOrDefault ("detachedClip", false) && ! properties.getOrDefault ("bypass", false) && isAppliedImpl();
}

bool Transform::apply (std::vector<TransformedNote>& notes, bool forced) const
{
    if (forced || isActive())
        return applyImpl (notes);

    return false;
}

void Transform::reset (const ActionContext& context) const
{
    const auto resetAll = [this]
    {
        // Asking through getAttachments builds pending parameters first, so a Bypass that no
        // control has used yet is reset too.
        for (const auto& attachment : getAttachments())
            attachment->setValue (attachment->getParamData().defaultValue, true, true);
    };

    if (context.newTransaction)
    {
        const UndoManager::ScopedTransaction transaction (undoManager, "Transform::reset");
        resetAll();
    }
    else
    {
        // Must stay alive while resetAll runs, as the undo manager is suspended only for its
        // lifetime.
        const UndoManager::ScopedSuspend suspend (undoManager);
        resetAll();
    }
}

unsigned int Transform::clone (ActionContext context) const
{
    const auto newUid = project.createTransform (getUid(), context);
    const auto copy = project.getTransform (newUid).lock();

    // The project hands out a weak pointer, which locks to null when no transform was made.
    if (copy == nullptr)
        return InvalidUid;

    properties.copyTo (copy->properties, context);
    return newUid;
}

double Transform::getBpm() const
{
    return project.bpm.load();
}

std::pair<int, int> Transform::getTimeSignature() const
{
    return { project.timeSigNumerator.load(), project.timeSigDenominator.load() };
}

std::string Transform::getName() const
{
    return properties.getOrDefault ("name", std::string {});
}

bool Transform::shouldSerialize() const
{
    return properties.getOrDefault ("serialize", true);
}

std::weak_ptr<DynamicAttachment> Transform::registerParameter (const ParameterManager::ParamData& description)
{
    // Pending parameters are built before this one joins the list, which keeps registration order:
    // with Bypass pending, a subclass's first own parameter lands behind it. It also keeps the
    // rule that nothing is built while something is pending.
    buildSharedAttachments();
    return adoptAttachment (std::make_shared<DynamicAttachment> (undoManager, description));
}

std::weak_ptr<DynamicAttachment> Transform::registerParameter (ParameterManager::ParamData&& description)
{
    buildSharedAttachments();
    return adoptAttachment (std::make_shared<DynamicAttachment> (undoManager, std::move (description)));
}

void Transform::registerSharedParameter (const ParameterManager::ParamData& description)
{
    // Behind a built attachment it is built at once, so that the list keeps registration order.
    if (attachments.empty())
        pendingParameters.push_back ({ &description, std::nullopt });
    else
        adoptAttachment (std::make_shared<DynamicAttachment> (undoManager, description));
}

const std::list<std::shared_ptr<IAttachment>>& Transform::getAttachments() const
{
    // Building them late changes nothing anyone can see but their identity.
    const_cast<Transform*> (this)->buildSharedAttachments();
    return attachments;
}

void Transform::buildSharedAttachments()
{
    // The list is emptied before the loop, so a nested call finds nothing left to build and no
    // parameter gets two attachments.
    for (const auto& pending : std::exchange (pendingParameters, {}))
    {
        const auto attachment = adoptAttachment (std::make_shared<DynamicAttachment> (undoManager, *pending.description)).lock();

        // What the built attachment would have heard from the bag since construction.
        if (pending.reported.has_value())
        {
            // Without the flag, setting the attachment would come back through
            // onAttachmentParameterChanged and be stored as a fresh edit.
            const juce::ScopedValueSetter<bool> echo (ignoreAttachmentChanges, true);
            attachment->setValue (*pending.reported, true, true);
        }
    }
}

std::weak_ptr<DynamicAttachment> Transform::adoptAttachment (std::shared_ptr<DynamicAttachment> attachment)
{
    // The observer list is a std::list, so adding one never moves those already there. The
    // reference stays valid because the next line shares ownership of the attachment.
    attachmentObservers.emplace_back (*this, *attachment);
    attachments.push_back (attachment);
    return attachment;
}

void Transform::notifyNeedsReapply()
{
    notify<Observer> ([this] (Observer* observer) { observer->onTransformNeedsReapply (*this); });
}

void Transform::onPropertyChanged (const Properties&, const std::string& key, const std::any& value, const std::optional<std::any>& oldValue)
{
    // The attachment already holds this value, and writeProperty asks for the reapply itself.
    if (writingControlValue)
        return;

    const auto notifyPropertyChanged = [&]
    { notify<Observer> ([&] (Observer* observer) { observer->onTransformPropertyChanged (*this, key, value, oldValue); }); };

    // An empty result means another key or no converter, and the search moves on to the next
    // parameter.
    const auto reportedValue = [&key, &value] (const ParameterManager::ParamData& description) -> std::optional<ParamValue>
    {
        if (description.paramID != juce::StringRef (key.c_str()))
            return std::nullopt;

        if (description.type == ParameterManager::ParamData::Type::Big)
            return description.dataValueToBig (value);

        if (description.dataValueToFloat)
            return description.dataValueToFloat (value);

        return std::nullopt;
    };

    // The first parameter of the key that converts the value takes it: a pending one keeps it
    // for its attachment to come.
    for (auto& pending : pendingParameters)
    {
        if (auto reported = reportedValue (*pending.description))
        {
            pending.reported = std::move (reported);
            notifyNeedsReapply();
            notifyPropertyChanged();
            return;
        }
    }

    for (const auto& attachment : attachments)
    {
        if (const auto reported = reportedValue (attachment->getParamData()))
        {
            {
                // The flag covers only this call. It is restored before the observers are told, so
                // a control they change in response is still stored.
                const juce::ScopedValueSetter<bool> echo (ignoreAttachmentChanges, true);
                attachment->setValue (*reported, true, true);
            }

            notifyNeedsReapply();
            notifyPropertyChanged();
            return;
        }
    }

    // Keys that no parameter takes, such as "name", are reported as property changes without
    // asking for a reapply.
    notifyPropertyChanged();
}

void Transform::writeProperty (const ParameterManager::ParamData& description, const std::any& stored)
{
    // Notified, so that its undo and redo, which repeat the edit's choices, reach the notes and
    // the attachments too; the edit itself tells only that the transform needs reapplying.
    {
        const juce::ScopedValueSetter<bool> writing (writingControlValue, true);
        properties.setAny (description.paramID.toStdString(), stored, { true, true, true, true });
    }
    // Sent after the writing flag is restored, so properties that observers change in response are
    // handled as usual.
    notifyNeedsReapply();
}

void Transform::onAttachmentParameterChanged (IAttachment& attachment, float value, bool)
{
    // The value came from the bag in the first place, so storing it again would only repeat it.
    if (ignoreAttachmentChanges)
        return;

    const auto& description = attachment.getParamData();

    if (! description.floatToDataValue)
        return;

    const auto stored = description.floatToDataValue (value);

    // Runs before the store, so the callback still finds the old value in the bag.
    if (description.parameterCallback)
        description.parameterCallback (value);

    writeProperty (description, stored);
}

void Transform::onAttachmentParameterBigValueChanged (IAttachment& attachment, const std::array<uint8_t, 16>& value)
{
    if (ignoreAttachmentChanges)
        return;

    const auto& description = attachment.getParamData();
    // Only the conversion and the store happen here; parameterCallback takes no part for 16-byte
    // values.
    writeProperty (description, description.bigToDataValue (value));
}

bool Transform::compareNotes (const TransformedNote& first, const TransformedNote& second)
{
    if (std::isnan (first.timeStart) || std::isnan (second.timeStart))
        return false;

    if (first.timeStart != second.timeStart)
        return first.timeStart < second.timeStart;

    // Notes that start together are ordered by pitch, lowest first.
    return first.noteKey < second.noteKey;
}

bool Transform::compareNotesByEndTime (const TransformedNote& first, const TransformedNote& second)
{
    return first.timeStart + first.timeLength < second.timeStart + second.timeLength;
}

void Transform::sortNotes (std::vector<TransformedNote>& notes, bool reverse)
{
    // Descending order swaps the arguments instead of reversing the sorted list, which would also
    // turn round notes that compare equal.
    if (reverse)
        std::stable_sort (notes.begin(), notes.end(), [] (const auto& a, const auto& b) { return compareNotes (b, a); });
    else
        std::stable_sort (notes.begin(), notes.end(), compareNotes);
}

void Transform::removeDuplicates (std::vector<TransformedNote>& notes)
{
    // std::unique drops only neighbours, so equal notes must be brought together first. Pitches
    // 60, 64, 60 at one start become 60, 60, 64 and then 60, 64; the stable sort makes the
    // survivor the one that came first in the list.
    sortNotes (notes, false);
    const auto sameNote = [] (const TransformedNote& kept, const TransformedNote& next)
    { return kept.timeStart == next.timeStart && kept.noteKey == next.noteKey; };
    notes.erase (std::unique (notes.begin(), notes.end(), sameNote), notes.end());
}

void Transform::removeInvalidNotes (std::vector<TransformedNote>& notes)
{
    std::erase_if (notes, [] (const TransformedNote& note) { return note.noteKey < 12 || note.noteKey > 127; });
}

void Transform::adjustNoteLength (std::vector<TransformedNote>& notes, bool extend)
{
    for (auto note = notes.begin(); note != notes.end(); ++note)
    {
        // Searches forward in list order only, so the notes should already be sorted by time. The
        // last note of each pitch finds no successor and keeps its length.
        const auto next = std::find_if (note + 1, notes.end(), [key = note->noteKey] (const auto& other) { return other.noteKey == key; });

        if (next == notes.end())
            continue;

        auto distance = next->timeStart - note->timeStart;

        // With the next note 240 later, a length of 100 becomes 240 when extending and stays 100
        // otherwise; a length of 300 becomes 240 either way.
        if (! extend)
            distance = std::min (distance, note->timeLength);

        // A successor at the same or an earlier start gives no positive distance, and the note
        // keeps its length.
        if (distance > 0.0)
            note->timeLength = distance;
    }
}

bool Transform::containsNoteWithKey (const std::vector<TransformedNote>& notes, unsigned char key)
{
    return std::any_of (notes.begin(), notes.end(), [key] (const auto& note) { return note.noteKey == key; });
}

std::vector<std::vector<TransformedNote>> Transform::getChords (const std::vector<TransformedNote>& notes)
{
    std::vector<std::vector<TransformedNote>> chords;

    for (auto first = notes.begin(); first != notes.end();)
    {
        const auto chord = first->chord.lock();

        // One expired chord discards the runs already collected as well, so callers get a complete
        // split or nothing.
        if (chord == nullptr)
            return {};

        // The first note matches its own chord, so each run holds at least one note and the loop
        // moves on. Only neighbours are joined: notes of chords A, A, B, A give three runs.
        const auto end = std::find_if (first, notes.end(), [&chord] (const auto& note) { return note.chord.lock() != chord; });
        chords.emplace_back (first, end);
        first = end;
    }

    return chords;
}
} // namespace Tonvia::Sequencer
