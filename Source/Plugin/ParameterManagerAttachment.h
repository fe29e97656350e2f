#pragma once

#include "Plugin/IAttachment.h"

#include <atomic>
#include <memory>

/** An attachment over one parameter of the parameter manager. The manager may call it on any
    thread: on the message thread the observers hear of the change at once, from any other thread
    the value is stored and one shared message-thread timer delivers the latest value later, so
    nothing but atomics is touched there. Construction and destruction on the message thread. */
class ParameterManagerAttachment : public IAttachment,
                                   public ParameterManager::Listener
{
public:
    /** Listens to the identifier, starting from its current value; an unknown identifier gives a
        last value of 0 and setters that do nothing. */
    ParameterManagerAttachment (ParameterManager& manager, const juce::String& paramID);
    ~ParameterManagerAttachment() override;

    /** The manager's `setValue`, with `notifyHost` as its notify flag. */
    void setValue (ParamValue value, bool notifyObservers, bool notifyHost) override;

    /** The manager's description of the identifier. */
    const ParameterManager::ParamData& getParamData() const override;

    /** Begin gesture, set with host notification, end gesture. */
    void setValueAsCompleteGesture (float value) override;

    /** Runs `parameterChanged` with the last value. */
    void sendInitialUpdate() override;

    void beginGesture() override;
    void endGesture() override;

    /** Any thread: stores the value; on the message thread also tells the observers at once. */
    void parameterChanged (const juce::String& parameterID, float value) override;

    /** Message thread: tells every observer the last value. */
    virtual void handleAsyncUpdate();

private:
    class Deliveries;

    void deliverPendingUpdate();

    ParameterManager& manager;
    const juce::String paramID;
    std::atomic<float> lastValue;
    std::atomic<bool> updatePending { false };
    std::shared_ptr<Deliveries> deliveries;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterManagerAttachment)
};
