#pragma once

#include "Plugin/ParameterManager.h"
#include "Sequencer/ISubject.h"

#include <array>
#include <cstdint>

/** The binding between one control and one value. Observers are called on the message thread. */
class IAttachment : public Tonvia::Sequencer::ISubject
{
public:
    /** Hears of the attachment's value changes. */
    class Observer : public Tonvia::Sequencer::IObserver
    {
    public:
        virtual ~Observer() = default;

        /** `startsNewStep` is false for the later changes of one gesture, so a drag is one undo step. */
        virtual void onAttachmentParameterChanged (IAttachment& source, float value, bool startsNewStep)
        {
            juce::ignoreUnused (source, value, startsNewStep);
        }

        /** A 16-byte value changed. */
        virtual void onAttachmentParameterBigValueChanged (IAttachment& source, const std::array<uint8_t, 16>& value)
        {
            juce::ignoreUnused (source, value);
        }
    };

    ~IAttachment() override = default;

    /** Sets the value; each implementation uses one of the two flags. */
    virtual void setValue (ParamValue value, bool notifyObservers, bool notifyHost) = 0;

    /** The description of the value, with its current value. */
    virtual const ParameterManager::ParamData& getParamData() const = 0;

    /** One complete user gesture that sets the value. */
    virtual void setValueAsCompleteGesture (float value) = 0;

    /** Tells every observer the current value. */
    virtual void sendInitialUpdate() = 0;

    /** Starts a gesture; by default nothing. */
    virtual void beginGesture() {}

    /** Ends a gesture; by default nothing. */
    virtual void endGesture() {}
};
