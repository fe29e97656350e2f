#include "Plugin/ParameterManagerAttachment.h"

#include <juce_events/juce_events.h>

// One message-thread timer for all parameter attachments. The framework's asynchronous updater
// cannot be used from the audio thread: posting a message locks, may allocate and may write to a
// socket. The attachments only raise a flag there, and the timer collects the flags.
class ParameterManagerAttachment::Deliveries : private juce::Timer
{
public:
    // Message thread; shared while any attachment lives.
    static std::shared_ptr<Deliveries> getShared()
    {
        static std::weak_ptr<Deliveries> shared;
        auto instance = shared.lock();

        if (instance == nullptr)
        {
            instance = std::make_shared<Deliveries>();
            shared = instance;
        }

        return instance;
    }

    Deliveries() { startTimer (deliveryIntervalMs); }
    ~Deliveries() override { stopTimer(); }

    void add (ParameterManagerAttachment& attachment) { attachments.add (&attachment); }
    void remove (ParameterManagerAttachment& attachment) { attachments.remove (&attachment); }

private:
    static constexpr int deliveryIntervalMs = 20;

    // The list survives attachments removed by an observer during the pass.
    void timerCallback() override
    {
        attachments.call ([] (ParameterManagerAttachment& attachment) { attachment.deliverPendingUpdate(); });
    }

    juce::ListenerList<ParameterManagerAttachment> attachments;
};

ParameterManagerAttachment::ParameterManagerAttachment (ParameterManager& managerToUse, const juce::String& parameterID)
    : manager (managerToUse), paramID (parameterID), lastValue (managerToUse.getValue (parameterID)),
      deliveries (Deliveries::getShared())
{
    deliveries->add (*this);
    manager.addParameterListener (paramID, this);
}

ParameterManagerAttachment::~ParameterManagerAttachment()
{
    // Removing the listener waits for a call in progress on another thread.
    manager.removeParameterListener (paramID, this);
    deliveries->remove (*this);
}

void ParameterManagerAttachment::setValue (ParamValue value, bool, bool notifyHost)
{
    manager.setValue (paramID, value, notifyHost);
}

const ParameterManager::ParamData& ParameterManagerAttachment::getParamData() const
{
    return manager.getParamData (paramID);
}

void ParameterManagerAttachment::setValueAsCompleteGesture (float value)
{
    manager.beginChangeGesture (paramID);
    manager.setValue (paramID, value, true);
    manager.endChangeGesture (paramID);
}

void ParameterManagerAttachment::sendInitialUpdate()
{
    parameterChanged (paramID, lastValue);
}

void ParameterManagerAttachment::beginGesture()
{
    manager.beginChangeGesture (paramID);
}

void ParameterManagerAttachment::endGesture()
{
    manager.endChangeGesture (paramID);
}

void ParameterManagerAttachment::parameterChanged (const juce::String&, float value)
{
    lastValue = value;

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        updatePending = false;
        handleAsyncUpdate();
        return;
    }

    updatePending = true;
}

void ParameterManagerAttachment::handleAsyncUpdate()
{
    const float value = lastValue;
    notify<Observer> ([this, value] (Observer* observer) { observer->onAttachmentParameterChanged (*this, value, true); });
}

void ParameterManagerAttachment::deliverPendingUpdate()
{
    if (updatePending.exchange (false))
        handleAsyncUpdate();
}
