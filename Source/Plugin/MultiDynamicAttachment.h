#pragma once

#include "Plugin/DynamicAttachment.h"

#include <memory>
#include <vector>

/** Drives several attachments from one control, for a multi-selection. It starts with the first
    member's description and value and is mixed (`isConsistent` false) when a later member holds
    another value. Every operation reaches the live members in the order added, inside one undo
    transaction, and then the multi itself. Members are held weakly; dead ones are skipped. */
class MultiDynamicAttachment : public DynamicAttachment
{
public:
    explicit MultiDynamicAttachment (Tonvia::Sequencer::UndoManager& undoManager);

    /** Adds a member; the first one gives the multi its description and value. */
    void addAttachment (std::shared_ptr<IAttachment> member);

    /** Sets every member and then itself, as one undo step named "setValue". */
    void setValue (ParamValue value, bool notifyObservers, bool notifyHost) override;

    /** A complete gesture on every member and then on itself, as one undo step named
        "setValueAsCompleteGesture". */
    void setValueAsCompleteGesture (float value) override;

    void sendInitialUpdate() override;
    void beginGesture() override;
    void endGesture() override;

private:
    template <typename Operation>
    void forEachLiveMember (Operation&& operation) const;

    std::vector<std::weak_ptr<IAttachment>> members;
    bool initialised = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiDynamicAttachment)
};
