#pragma once

#include "Plugin/IAttachment.h"
#include "Sequencer/ScopedObserver.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Keeps a button's toggle state and an attachment's value in step both ways: a click is one
    complete gesture setting 1 or 0, and a value above 0.5 turns the button on. Message thread only. */
class ButtonAttachment : private juce::Button::Listener,
                         public IAttachment::Observer
{
public:
    /** The attachment must not be null. */
    ButtonAttachment (std::shared_ptr<IAttachment> attachment, juce::Button& button);

    /** Binds the button to a new attachment of the manager's parameter. */
    ButtonAttachment (ParameterManager& manager, const juce::String& paramID, juce::Button& button);

    ~ButtonAttachment() override;

    void onAttachmentParameterChanged (IAttachment& source, float value, bool startsNewStep) override;

private:
    void buttonClicked (juce::Button*) override;

    juce::Button& button;
    std::shared_ptr<IAttachment> attachment;
    Tonvia::Sequencer::ScopedObserver<ButtonAttachment, IAttachment> observer;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonAttachment)
};
