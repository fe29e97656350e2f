/*
 * Fans each control operation out to a group of weakly held attachments, then applies it to the
 * inherited state. The first member added supplies that state, and later members are only compared
 * with it. Setting a value brings the members together, so it also ends the mixed state.
 */
#include "Plugin/MultiDynamicAttachment.h"

#include "Sequencer/UndoManager.h"

MultiDynamicAttachment::MultiDynamicAttachment (Tonvia::Sequencer::UndoManager& undoManagerToUse)
    : DynamicAttachment (undoManagerToUse, ParameterManager::ParamData())
{
}

template <typename Operation>
void MultiDynamicAttachment::forEachLiveMember (Operation&& operation) const
{
    for (const auto& member : members)
        if (const auto live = member.lock())
            operation (*live);
}

// With members at 0.5, 0.7 and 0.5, the second makes the selection mixed and the third does not
// undo that.
void MultiDynamicAttachment::addAttachment (std::shared_ptr<IAttachment> member)
{
    if (member == nullptr)
        return;

    const auto& description = member->getParamData();

    if (! initialised)
    {
        initialised = true;
        paramData = description;
    }

    // NaN compares unequal, so a NaN member marks the selection as mixed.
    if (! (description.value == paramData.value) || description.bigValue != paramData.bigValue)
        paramData.isConsistent = false;

    members.push_back (member);
}

void MultiDynamicAttachment::setValue (ParamValue value, bool notifyObservers, bool notifyHost)
{
    // Opened before the members are touched, so that their edits and the multi's own fall inside
    // it.
    const Tonvia::Sequencer::UndoManager::ScopedTransaction transaction (undoManager, "setValue");
    forEachLiveMember ([&] (IAttachment& member) { member.setValue (value, notifyObservers, notifyHost); });
    // The live members have just been given the same value, so the selection is no longer mixed.
    paramData.isConsistent = true;
    DynamicAttachment::setValue (value, notifyObservers, notifyHost);
}

void MultiDynamicAttachment::setValueAsCompleteGesture (float value)
{
    const Tonvia::Sequencer::UndoManager::ScopedTransaction transaction (undoManager, "setValueAsCompleteGesture");
    forEachLiveMember ([value] (IAttachment& member) { member.setValueAsCompleteGesture (value); });
    paramData.isConsistent = true;
    // These three calls reach this class's own overrides, so they pass over the live members again
    // before the base class acts.
    beginGesture();
    setValue (value, true, true);
    endGesture();
}

void MultiDynamicAttachment::sendInitialUpdate()
{
    forEachLiveMember ([] (IAttachment& member) { member.sendInitialUpdate(); });
    DynamicAttachment::sendInitialUpdate();
}

void MultiDynamicAttachment::beginGesture()
{
    forEachLiveMember ([] (IAttachment& member) { member.beginGesture(); });
    DynamicAttachment::beginGesture();
}

void MultiDynamicAttachment::endGesture()
{
    forEachLiveMember ([] (IAttachment& member) { member.endGesture(); });
    DynamicAttachment::endGesture();
}
