#include "Plugin/ParameterManagerAttachment.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <vector>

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

    void add (ParameterManagerAttachment& attachment) { attachments.push_back (&attachment); }

    // During a pass the entry is only blanked: an observer may destroy attachments.
    void remove (ParameterManagerAttachment& attachment)
    {
        const auto found = std::find (attachments.begin(), attachments.end(), &attachment);

        if (found == attachments.end())
            return;

        if (delivering)
            *found = nullptr;
        else
            attachments.erase (found);
    }

private:
    static constexpr int deliveryIntervalMs = 20;

    void timerCallback() override
    {
        delivering = true;

        // By index: attachments created during the pass are appended.
        for (std::size_t i = 0; i < attachments.size(); ++i)
            if (auto* attachment = attachments[i])
                attachment->deliverPendingUpdate();

        delivering = false;
        attachments.erase (std::remove (attachments.begin(), attachments.end(), nullptr), attachments.end());
    }

    std::vector<ParameterManagerAttachment*> attachments;
    bool delivering = false;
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
