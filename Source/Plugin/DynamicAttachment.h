#pragma once

#include "Plugin/IAttachment.h"
#include "Sequencer/UndoManager.h"

/** An attachment over a value of its own, owned by a transform or a playback engine; it records
    nothing itself: its observers write the value into their model. */
class DynamicAttachment : public IAttachment
{
public:
    /** The current values start at the description's defaults. */
    DynamicAttachment (Tonvia::Sequencer::UndoManager& undoManager, const ParameterManager::ParamData& description);

    /** Stores the value and, with `notifyObservers`, tells the observers; `notifyHost` is unused. */
    void setValue (ParamValue value, bool notifyObservers, bool notifyHost) override;

    /** Its own description, holding the current value. */
    const ParameterManager::ParamData& getParamData() const override { return paramData; }

    /** beginGesture, setValue with both flags, endGesture. */
    void setValueAsCompleteGesture (float value) override;

    /** Tells every observer the current value with undo recording suspended, so that an
        observer writing it into its model leaves no undo step. */
    void sendInitialUpdate() override;

    void beginGesture() override;
    void endGesture() override;

private:
    bool takeStartsNewStep() noexcept;

    Tonvia::Sequencer::UndoManager& undoManager;
    bool inGesture = false;
    bool changedInGesture = false;
    ParameterManager::ParamData paramData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DynamicAttachment)
};
