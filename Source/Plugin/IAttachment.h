#pragma once

#include "Plugin/ParameterManager.h"
#include "Sequencer/ISubject.h"

#include <array>
#include <cstdint>

/** The one object through which a control and its value meet: a host parameter, an undoable value
    of a transform or engine, or several values at once. Observers are called on the message thread. */
class IAttachment : public Tonvia::Sequencer::ISubject
{
public:
    /** Hears of value changes of an attachment. */
    class Observer : public Tonvia::Sequencer::IObserver
    {
    public:
        virtual ~Observer() = default;

        /** `startsNewStep` is true outside a gesture and for a gesture's first change: observers that
            record undoable changes begin a new undo step with it, so one drag is one step. */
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

    /** Sets the bound value. Each implementation uses one of the flags: a parameter attachment tells
        the host when `notifyHost` is set, a dynamic one tells its observers when `notifyObservers` is. */
    virtual void setValue (ParamValue value, bool notifyObservers, bool notifyHost) = 0;

    /** The description of the bound value, with its current value and text functions. */
    virtual const ParameterManager::ParamData& getParamData() const = 0;

    /** One complete user gesture that sets the value. */
    virtual void setValueAsCompleteGesture (float value) = 0;

    /** Tells every observer the current value. */
    virtual void sendInitialUpdate() = 0;

    /** Bracket a drag. */
    virtual void beginGesture() {}
    virtual void endGesture() {}
};
