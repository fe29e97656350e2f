#pragma once

#include "Plugin/IAttachment.h"

namespace Tonvia::Sequencer
{
class UndoManager;
}

/** An attachment over a value of its own, outside the parameter manager: the value of a transform
    parameter or an engine control. It records nothing itself; its observers write the value into
    their model and take the undo grouping from `startsNewStep`. Message thread only. */
class DynamicAttachment : public IAttachment
{
public:
    /** Keeps a copy of the description; the value starts at its defaults. */
    DynamicAttachment (Tonvia::Sequencer::UndoManager& undoManager, const ParameterManager::ParamData& description);

    /** As above, taking over a temporary description. */
    DynamicAttachment (Tonvia::Sequencer::UndoManager& undoManager, ParameterManager::ParamData&& description);

    /** Stores the value (a float or int in `value`, 16 bytes in `bigValue`) and, with
        `notifyObservers`, tells the observers; `notifyHost` is not used. */
    void setValue (ParamValue value, bool notifyObservers, bool notifyHost) override;

    /** Its own description, holding the current value. */
    const ParameterManager::ParamData& getParamData() const override;

    /** `beginGesture`, `setValue (value, true, true)`, `endGesture`. */
    void setValueAsCompleteGesture (float value) override;

    /** Tells the observers the current value with undo recording suspended, so an observer that
        writes it into its model leaves no undo step. */
    void sendInitialUpdate() override;

    void beginGesture() override;
    void endGesture() override;

protected:
    Tonvia::Sequencer::UndoManager& undoManager;
    bool inGesture = false;
    bool changedInGesture = false;
    ParameterManager::ParamData paramData;

private:
    void startAtDefaults() noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DynamicAttachment)
};
