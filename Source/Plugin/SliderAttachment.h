#pragma once

#include "Plugin/IAttachment.h"
#include "Sequencer/ScopedObserver.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Binds a slider to an attachment both ways: the slider takes the description's range (custom
    mappings included), text conversions and default, shows every value the attachment reports and
    sends its own changes, with drags as gestures. A value that comes from the attachment is not
    sent back. Message thread only. */
class SliderAttachment : private juce::Slider::Listener,
                         public IAttachment::Observer
{
public:
    /** The attachment must not be null. */
    SliderAttachment (std::shared_ptr<IAttachment> attachment, juce::Slider& slider);

    /** Binds the slider to a new attachment of the manager's parameter. */
    SliderAttachment (ParameterManager& manager, const juce::String& paramID, juce::Slider& slider);

    ~SliderAttachment() override;

    void onAttachmentParameterChanged (IAttachment& source, float value, bool startsNewStep) override;

private:
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    juce::Slider& slider;
    std::shared_ptr<IAttachment> attachment;
    Tonvia::Sequencer::ScopedObserver<SliderAttachment, IAttachment> observer;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderAttachment)
};
