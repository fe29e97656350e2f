/*
 * Keeps a project's arrangements and transforms in tables by uid, and turns edits into undoable
 * actions around them. A creation takes a uid, builds the object and hands it to an action;
 * addArrangement, addTransform and their remove counterparts change only the tables and notify.
 * Each transform in the table carries a write listener that keeps globalTransforms in step with
 * its "global" property, and getGlobalTransforms reads nothing but that index. The scale lives as
 * text in the property bag, so undo and restore reach its followers through onPropertyChanged.
 * Restoring fills the transform table before the arrangement table, then attaches the master
 * transforms and refreshes the arrangements.
 */
#include "Sequencer/Project.h"

#include "Sequencer/Actions/ProjectActions.h"
#include "Sequencer/SortedKeys.h"
#include "Sequencer/Transforms/MasterTransform.h"
#include "Sequencer/Transforms/TransformFactory.h"

namespace Tonvia::Sequencer
{
// The header declares properties ahead of propertiesObserver, so the bag exists before the
// observer is tied to it and is destroyed after it. Reordering the members would break that.
Project::Project (UndoManager& manager, Data::ExpressionSets& sets)
    : Undoable (manager), properties (manager), propertiesObserver (*this, properties), expressionSets (sets)
{
}

Project::~Project()
{
    // The listeners capture this, so they are removed here, while the tables still exist.
    clearTransforms();
}

std::weak_ptr<Arrangement> Project::createArrangement (const Arrangement::Args& args, const ActionContext& context)
{
    // The uid belongs to the arrangement itself, so undoing and redoing the creation brings it
    // back under the same number. The caller gets a weak pointer: once this function returns, its
    // own shared pointer is gone and others must keep the arrangement alive.
    const auto uid = UidOwner<unsigned int>::takeNextUid (nextArrangementUid);
    auto arrangement = std::make_shared<Arrangement> (*this, uid, undoManager, args, context);
    performAction (std::make_unique<ProjectAddArrangementAction> (*this, arrangement, context), "Project::createArrangement");
    return arrangement;
}

std::shared_ptr<Arrangement> Project::getArrangement (unsigned int uid) const
{
    return Utilities::safeGetFromMapPtr (arrangements, uid);
}

std::shared_ptr<Clip> Project::getClip (unsigned int arrangementUid, unsigned int, unsigned int clipUid) const
{
    const auto arrangement = getArrangement (arrangementUid);
    return arrangement != nullptr ? arrangement->getClip (clipUid) : nullptr;
}

void Project::addArrangement (const ActionContext& context, const std::shared_ptr<Arrangement>& arrangement)
{
    const auto uid = arrangement->getUid();
    arrangements.try_emplace (uid, arrangement);

    if (context.notify)
        notify<Observer> ([this, uid] (Observer* observer) { observer->onArrangementCreated (*this, uid); });
}

void Project::removeArrangement (const ActionContext& context, const std::shared_ptr<Arrangement>& arrangement)
{
    // The uid is copied first, because the reference passed in may be the table's own pointer,
    // which the erase destroys.
    const auto uid = arrangement->getUid();
    arrangements.erase (uid);

    if (context.notify)
        notify<Observer> ([this, uid] (Observer* observer) { observer->onArrangementDeleted (*this, uid); });
}

void Project::addTransform (const ActionContext& context, const std::shared_ptr<Transform>& transform)
{
    const auto uid = transform->getUid();

    // A taken uid leaves the first transform, its listener and its index entry untouched. The
    // listener captures the uid and not the shared pointer, since a transform holding itself
    // through its own properties would never be freed.
    if (transforms.try_emplace (uid, transform).second)
    {
        transform->properties.setWriteListener ([this, uid] (std::string_view key)
                                                {
                                                    if (key == "global")
                                                        updateGlobalIndex (uid);
                                                });
        // "global" may have been written before the listener was in place, as when readTransforms
        // deserializes a transform and only then adds it, so the index is brought up to date once
        // by hand.
        updateGlobalIndex (uid, *transform);
    }

    if (context.notify)
        notify<Observer> ([this, uid] (Observer* observer) { observer->onTransformCreated (*this, uid); });
}

void Project::removeTransform (const ActionContext& context, const std::shared_ptr<Transform>& transform)
{
    const auto uid = transform->getUid();

    if (const auto entry = transforms.find (uid); entry != transforms.end())
    {
        // A removed transform may live on elsewhere. Without its listener, a later write to its
        // "global" no longer reaches this project's index.
        entry->second->properties.setWriteListener ({});
        transforms.erase (entry);
        globalTransforms.erase (uid);
    }

    if (context.notify)
        notify<Observer> ([this, uid] (Observer* observer) { observer->onTransformDeleted (*this, uid); });
}

void Project::performAddTransform (const std::shared_ptr<Transform>& transform, const ActionContext& context)
{
    // An unrecorded transform needs no action, such as each one that equips a placed clip.
    if (performIfUnrecorded (context, [&] { addTransform (context, transform); }))
        return;

    // The transform comes in fully built, so the recorded and the unrecorded path both add the
    // same object.
    performAction (std::make_unique<ProjectAddTransformAction> (*this, transform, context), "Project::createTransform");
}

unsigned int Project::createTransform (unsigned int sourceUid, const ActionContext& context)
{
    // The locked pointer keeps the source alive while its type, pattern and save flag are read. An
    // unknown source returns before a uid is taken, whereas a type that cannot be built has
    // already used one up.
    const auto source = getTransform (sourceUid).lock();

    if (source == nullptr)
        return InvalidUid;

    const auto uid = UidOwner<unsigned int>::takeNextUid (nextTransformUid);
    // Only the phrase and passage motions keep a "pattern"; every other type reads the nil UUID.
    const auto pattern = source->properties.getOrDefault ("pattern", juce::Uuid::null());
    auto transform = createTransformUnmanaged (*this, undoManager, source->getTypeString(), uid, pattern, source->shouldSerialize());

    if (transform == nullptr)
        return InvalidUid;

    performAddTransform (transform, context);
    return uid;
}

unsigned int Project::createTransformUsingFactory (const TransformFactory& factory, bool serialise, const ActionContext& context)
{
    const auto uid = UidOwner<unsigned int>::takeNextUid (nextTransformUid);
    auto transform = factory.createTransform (*this, uid, serialise);

    if (transform == nullptr)
        return InvalidUid;

    performAddTransform (transform, context);
    return uid;
}

void Project::deleteTransform (unsigned int uid, const ActionContext& context)
{
    // Holding the pointer keeps the transform and its attachment count readable during the walk,
    // whatever the detaching releases.
    const auto transform = getTransform (uid).lock();

    if (transform == nullptr)
        return;

    // The sequences count the chains holding the transform, never too few: once none holds it,
    // the rest of the walk would detach nothing. Rows of a hundred clips delete several
    // transforms per clip.
    for (const auto& [arrangementUid, arrangement] : arrangements)
        for (const auto& [clipUid, clip] : arrangement->clips)
        {
            // This leaves only the clips of the current arrangement. The outer loop goes on, and
            // each later arrangement that has clips stops at its first one.
            if (transform->attachmentCount <= 0)
                break;

            if (const auto& sequence = clip->getNoteSequence())
                sequence->detachTransform (uid, context);
        }

    // Only the copy is changed, so the detaches above keep the caller's choice of undo step. The
    // removal comes after them, so undoing in reverse order puts the transform back in the table
    // before any sequence takes it again.
    auto joining = context;
    joining.newTransaction = false;
    performAction (std::make_unique<ProjectRemoveTransformAction> (*this, transform, joining), "Project::deleteTransform");
}

std::vector<unsigned int> Project::getGlobalTransforms() const
{
    // The result is a copy, so a caller can delete transforms while walking it, although each
    // deletion changes the set.
    return { globalTransforms.begin(), globalTransforms.end() };
}

void Project::updateGlobalIndex (unsigned int uid)
{
    // The listener knows only the uid, so the transform is looked up again here; a uid that has
    // left the table also leaves the index.
    if (const auto transform = getTransform (uid).lock())
        updateGlobalIndex (uid, *transform);
    else
        globalTransforms.erase (uid);
}

void Project::updateGlobalIndex (unsigned int uid, const Transform& transform)
{
    // A missing "global", or one that is not a bool, counts as false. Repeating either branch
    // changes nothing, so this may run after every write.
    if (transform.properties.getOrDefault ("global", false))
        globalTransforms.insert (uid);
    else
        globalTransforms.erase (uid);
}

// The uid counter is left as it is, so transforms created afterwards do not start again from 1.
void Project::clearTransforms()
{
    // A transform can outlive the project in the undo history: it must not reach the index.
    for (const auto& [uid, transform] : transforms)
        transform->properties.setWriteListener ({});

    transforms.clear();
    globalTransforms.clear();
}

// Expects globalsBefore to be taken before the new transform was created, so that it cannot be
// compared with itself. With 3 and 5 global before and 8 new, where 8 replaces only 3, transform 3
// is deleted and the index ends as 5 and 8.
unsigned int Project::completeGlobalTransform (unsigned int uid, const std::vector<unsigned int>& globalsBefore, const ActionContext& context)
{
    const auto transform = getTransform (uid).lock();

    if (transform == nullptr)
        return InvalidUid;

    // This write also enters the uid in the index, through the listener that addTransform
    // installed.
    transform->properties.set ("global", true, globalContext);

    for (const auto oldUid : globalsBefore)
        if (const auto old = getTransform (oldUid).lock(); old != nullptr && transform->shouldReplace (*old))
            deleteTransform (oldUid, globalContext);

    for (const auto& [arrangementUid, arrangement] : arrangements)
    {
        // An arrangement without a master track, or one that declines global motion, is passed
        // over; the transform stays global all the same.
        const auto master = arrangement->getMasterTrack();

        if (! arrangement->shouldApplyGlobalMotionTransform() || master == nullptr)
            continue;

        // The track lists clip uids only, so each is resolved through the arrangement, and one
        // without a clip or a note sequence is skipped.
        for (const auto clipUid : master->getClips())
            if (const auto clip = arrangement->getClip (clipUid); clip != nullptr && clip->getNoteSequence() != nullptr)
                clip->getNoteSequence()->attachTransform (uid, globalContext);
    }

    // The caller's context decides only this notification; the steps above run with globalContext.
    if (context.notify)
        notify<Observer> ([this, uid] (Observer* observer) { observer->onGlobalTransformCreated (*this, uid); });

    return uid;
}

MusicTheory::ScaleId Project::getScaleId() const
{
    // Every chord a derivation takes asks for it: the text is parsed again only once it changed.
    static const std::string noText;
    // The pointer avoids copying the text. A missing or non-string value falls back to noText,
    // which is static so that the returned reference stays valid.
    const auto* stored = properties.get<std::string> ("scaleId");
    const auto& text = stored != nullptr ? *stored : noText;

    // The cache is keyed by the text itself, so a change by setter, undo or restore is noticed
    // here without anyone having to reset it. The first call parses even an empty text, because
    // the cache holds nothing yet.
    if (! parsedScaleId.has_value() || parsedScaleId->first != text)
        parsedScaleId.emplace (text, MusicTheory::ScaleId (juce::String (text)));

    return parsedScaleId->second;
}

void Project::setScaleId (const MusicTheory::ScaleId& scaleId)
{
    // The text is stored as std::string, the exact type that getScaleId and onPropertyChanged ask
    // for; any other type would read as missing.
    properties.set ("scaleId", scaleId.toString().toStdString(), { true, true, true, true });
}

void Project::onPropertyChanged (const Properties&, const std::string& key, const std::any& value, const std::optional<std::any>&)
{
    if (key != "scaleId")
        return;

    // A value of another type gives null here, and then nobody is told.
    if (const auto* text = std::any_cast<std::string> (&value))
    {
        const auto scaleId = MusicTheory::ScaleId (juce::String (*text));
        scaleFollowers.tell (*this, scaleId);
        notify<Observer> ([this, &scaleId] (Observer* observer) { observer->onScaleChanged (*this, scaleId); });
    }
}

void Project::setExtractedVoicing (const Voicing::Data& voicing)
{
    extractedVoicing = voicing;
}

void Project::setDefaultNormVelocity (float velocity) noexcept
{
    // For example, 1.2 is stored as 1 and -0.5 as 0. The store is atomic, so another thread can
    // read the value without a lock.
    defaultNormVelocity.store (juce::jlimit (0.0f, 1.0f, velocity));
}

bool Project::isSavedTransform (const Transform& transform) const
{
    if (! transform.shouldSerialize())
        return false;

    if (transform.getType() != typeid (MasterTransform))
        return true;

    // A master transform is saved only along with the arrangement it names, so that no saved one
    // refers to an arrangement left out of the data.
    const auto arrangement = getArrangement (transform.properties.getOrDefault ("arrangementUid", InvalidUid));
    return arrangement != nullptr && arrangement->shouldSerialize();
}

SerializedData Project::serialize() const
{
    std::vector<SerializedData> transformTrees;
    transformTrees.reserve (transforms.size());

    // The table is a hash map without a stable order, so the entries are sorted: uids 7, 2 and 5
    // are written as 2, 5 and 7.
    for (const auto* entry : getSortedEntries (transforms))
        if (const auto& transform = *entry->second; isSavedTransform (transform))
            transformTrees.push_back (transform.serialize());

    std::vector<SerializedData> arrangementTrees;
    arrangementTrees.reserve (arrangements.size());

    for (const auto* entry : getSortedEntries (arrangements))
        if (const auto& arrangement = *entry->second; arrangement.shouldSerialize())
            arrangementTrees.push_back (arrangement.serialize());

    SerializedData data;
    data.set ("properties", properties.serialize());
    data.set ("transforms", std::move (transformTrees));
    data.set ("arrangements", std::move (arrangementTrees));
    data.set ("extractedVoicing", extractedVoicing.serialize());
    return data;
}

void Project::readTransforms (const std::vector<SerializedData>& trees)
{
    for (const auto& tree : trees)
    {
        const auto typeName = tree.getOrDefault ("transformType", std::string {});
        // The invalid uid and nil pattern only fill the arguments until deserialize has run. A
        // tree that brings no uid leaves the invalid one in place and is dropped below.
        auto transform = createTransformUnmanaged (*this, undoManager, typeName, InvalidUid, juce::Uuid::null(), true);

        if (transform == nullptr)
            continue;

        transform->deserialize (tree);

        if (transform->getUid() == InvalidUid)
            continue;

        addTransform (InvisibleAction, transform);
        // The counter moves past the restored uid. Otherwise a later creation could take the same
        // number, and try_emplace would keep the restored transform and leave the new one out of
        // the table.
        UidOwner<unsigned int>::continueAfter (nextTransformUid, transform->getUid());
    }
}

void Project::readArrangements (const std::vector<SerializedData>& trees)
{
    for (const auto& tree : trees)
    {
        // As with transforms, the uid is valid only after deserialize, so the table and the
        // arrangement counter are touched after that.
        auto arrangement = std::make_shared<Arrangement> (*this, InvalidUid, undoManager, Arrangement::Args {}, InvisibleAction);
        arrangement->deserialize (tree);

        if (arrangement->getUid() == InvalidUid)
            continue;

        addArrangement (InvisibleAction, arrangement);
        UidOwner<unsigned int>::continueAfter (nextArrangementUid, arrangement->getUid());
    }
}

void Project::deserialize (const SerializedData& data)
{
    // The tables are emptied first because reading the properties tells the scale followers and
    // observers at once, before the new content is in.
    clearTransforms();
    arrangements.clear();

    properties.deserialize (data.getOrEmpty<SerializedData> ("properties"));
    extractedVoicing.deserialize (data.getOrEmpty<SerializedData> ("extractedVoicing"));

    // Transforms first: the note sequences of the arrangements attach them by uid.
    readTransforms (data.getOrEmpty<std::vector<SerializedData>> ("transforms"));
    readArrangements (data.getOrEmpty<std::vector<SerializedData>> ("arrangements"));

    // This waits until both tables are full, since a master transform refers to its arrangement by
    // uid. The exact type test leaves derived classes out, as isSavedTransform does.
    for (const auto& [uid, transform] : transforms)
        if (auto* master = dynamic_cast<MasterTransform*> (transform.get()); master != nullptr && transform->getType() == typeid (MasterTransform))
            master->attach();

    // Refreshing comes last, when the transforms, arrangements and master attachments are all in
    // place.
    for (const auto& [uid, arrangement] : arrangements)
        arrangement->refresh();
}
} // namespace Tonvia::Sequencer
