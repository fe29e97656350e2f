#include "Plugin/DynamicAttachment.h"

#include <algorithm>

DynamicAttachment::DynamicAttachment (Tonvia::Sequencer::UndoManager& manager, const ParameterManager::ParamData& description)
    : undoManager (manager), paramData (description)
{
    paramData.value = paramData.defaultValue;
    paramData.bigValue = paramData.defaultBigValue;
}

bool DynamicAttachment::takeStartsNewStep() noexcept
{
    const auto startsNewStep = ! (inGesture && changedInGesture);
    changedInGesture = true;
    return startsNewStep;
}

void DynamicAttachment::setValue (ParamValue value, bool notifyObservers, bool)
{
    if (const auto* bytes = std::get_if<std::array<uint8_t, 16>> (&value))
    {
        paramData.bigValue = *bytes;
        changedInGesture = true;

        if (notifyObservers)
            notify<Observer> ([this] (Observer* observer) { observer->onAttachmentParameterBigValueChanged (*this, paramData.bigValue); });

        return;
    }

    paramData.value = std::holds_alternative<int> (value) ? static_cast<float> (std::get<int> (value)) : std::get<float> (value);
    const auto startsNewStep = takeStartsNewStep();

    if (notifyObservers)
        notify<Observer> ([this, startsNewStep] (Observer* observer) { observer->onAttachmentParameterChanged (*this, paramData.value, startsNewStep); });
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
    const auto isZero = [] (const std::array<uint8_t, 16>& bytes) { return std::all_of (bytes.begin(), bytes.end(), [] (uint8_t b) { return b == 0; }); };
    const auto sendsBig = paramData.type == ParameterManager::ParamData::Type::Big || ! isZero (paramData.defaultBigValue) || ! isZero (paramData.bigValue);

    notify<Observer> ([this, sendsBig] (Observer* observer)
                      {
                          if (sendsBig)
                              observer->onAttachmentParameterBigValueChanged (*this, paramData.bigValue);
                          else
                              observer->onAttachmentParameterChanged (*this, paramData.value, true);
                      });
}

void DynamicAttachment::beginGesture()
{
    inGesture = true;
    changedInGesture = false;
}

void DynamicAttachment::endGesture()
{
    inGesture = false;
    changedInGesture = false;
}
