/*
 * Holds one value in its own description and reports changes to observers, telling them where an
 * undo step begins. Two flags carry that grouping: one marks an open gesture, the other that a
 * value was already set in it. Callers bracket a drag with beginGesture and endGesture, while a
 * lone setValue counts as a step of its own.
 */
#include "Plugin/DynamicAttachment.h"

#include "Sequencer/UndoManager.h"

#include <algorithm>
#include <utility>

DynamicAttachment::DynamicAttachment (Tonvia::Sequencer::UndoManager& undoManagerToUse,
                                      const ParameterManager::ParamData& description)
    : undoManager (undoManagerToUse), paramData (description)
{
    startAtDefaults();
}

DynamicAttachment::DynamicAttachment (Tonvia::Sequencer::UndoManager& undoManagerToUse,
                                      ParameterManager::ParamData&& description)
    : undoManager (undoManagerToUse), paramData (std::move (description))
{
    startAtDefaults();
}

// Overwrites whatever current value the description arrived with, in both its plain and its
// 16-byte form.
void DynamicAttachment::startAtDefaults() noexcept
{
    paramData.value = paramData.defaultValue;
    paramData.bigValue = paramData.defaultBigValue;
}

void DynamicAttachment::setValue (ParamValue value, bool notifyObservers, bool)
{
    if (const auto* big = std::get_if<ParameterManager::BigValue> (&value))
    {
        paramData.bigValue = *big;
        // A 16-byte change carries no step flag to its observers, but it still counts as the
        // gesture's first change, so a number set later in the same gesture continues the step.
        changedInGesture = true;

        if (notifyObservers)
            notify<Observer> ([this] (Observer* observer) { observer->onAttachmentParameterBigValueChanged (*this, paramData.bigValue); });

        return;
    }

    const auto* whole = std::get_if<int> (&value);
    const auto number = whole != nullptr ? static_cast<float> (*whole) : std::get<float> (value);
    paramData.value = number;

    // Three values set within one gesture report true, false, false; outside a gesture each one
    // reports true. It must be read before the flag below is set.
    const auto startsNewStep = ! (inGesture && changedInGesture);
    changedInGesture = true;

    if (notifyObservers)
        notify<Observer> ([this, number, startsNewStep] (Observer* observer)
                          { observer->onAttachmentParameterChanged (*this, number, startsNewStep); });
}

const ParameterManager::ParamData& DynamicAttachment::getParamData() const
{
    return paramData;
}

void DynamicAttachment::setValueAsCompleteGesture (float value)
{
    beginGesture();
    setValue (value, true, true);
    endGesture();
}

void DynamicAttachment::sendInitialUpdate()
{
    const Tonvia::Sequencer::UndoManager::ScopedSuspend suspend (undoManager);

    const auto isZero = [] (const ParameterManager::BigValue& bytes)
    { return std::all_of (bytes.begin(), bytes.end(), [] (auto byte) { return byte == 0; }); };

    // Each observer gets just one kind of call. A description not typed Big still sends its 16
    // bytes when either the default or the current ones are non-zero.
    const auto sendsBigValue = paramData.type == ParameterManager::ParamData::Big || ! isZero (paramData.defaultBigValue)
                               || ! isZero (paramData.bigValue);

    notify<Observer> ([this, sendsBigValue] (Observer* observer)
                      {
                          if (sendsBigValue)
                              observer->onAttachmentParameterBigValueChanged (*this, paramData.bigValue);
                          else
                              observer->onAttachmentParameterChanged (*this, paramData.value, true);
                      });
}

void DynamicAttachment::beginGesture()
{
    inGesture = true;
    // A value set outside a gesture leaves this flag true; without the reset, the first change of
    // the new gesture would be reported as a continuation.
    changedInGesture = false;
}

void DynamicAttachment::endGesture()
{
    inGesture = false;
    changedInGesture = false;
}
