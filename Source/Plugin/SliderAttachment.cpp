/*
 * Keeps a juce::Slider and one parameter attachment in step. The constructor copies the
 * description's conversions, default and range onto the slider, asks the attachment for its first
 * value and only then starts listening. After that a slider change goes through sliderValueChanged
 * to the attachment, and an attachment change comes back through onAttachmentParameterChanged.
 * Both paths raise ignoreCallbacks, which breaks the loop between them.
 */
#include "Plugin/SliderAttachment.h"

#include "Plugin/ParameterManagerAttachment.h"
#include "Utilities/SaturatingTruncate.h"

namespace
{
using ParamData = ParameterManager::ParamData;

void installTextConversions (juce::Slider& slider, const ParamData& source)
{
    // The lambdas share this copy, so they stay valid for as long as the slider keeps them, even
    // after the attachment is gone.
    const auto description = std::make_shared<const ParamData> (source);

    switch (description->type)
    {
        case ParamData::Float:
            slider.valueFromTextFunction = [description] (const juce::String& text) { return description->valueFromString (text); };
            slider.textFromValueFunction = [description] (double value)
            { return description->stringFromValue (static_cast<float> (value), 0, *description); };
            break;

        case ParamData::Choice:
            slider.valueFromTextFunction = [description] (const juce::String& text) { return description->intFromString (text, *description); };
            slider.textFromValueFunction = [description] (double value)
            { return description->stringFromInt (Tonvia::Utilities::saturatingTruncate (static_cast<float> (value)), 0, *description); };
            break;

        case ParamData::Bool:
            slider.valueFromTextFunction = [description] (const juce::String& text) { return description->boolFromString (text) ? 1.0 : 0.0; };
            slider.textFromValueFunction = [description] (double value) { return description->stringFromBool (value != 0.0, 0); };
            break;

        // Nothing is installed here, so the slider keeps the conversions it already has.
        case ParamData::Int:
        case ParamData::Big:
            break;
    }
}

// A double range whose mappings evaluate the description's float range, custom functions included.
juce::NormalisableRange<double> toSliderRange (const juce::NormalisableRange<float>& source)
{
    juce::NormalisableRange<double> range (
        source.start, source.end,
        [source] (double, double, double proportion) { return static_cast<double> (source.convertFrom0to1 (static_cast<float> (proportion))); },
        [source] (double, double, double value) { return static_cast<double> (source.convertTo0to1 (static_cast<float> (value))); },
        [source] (double, double, double value) { return static_cast<double> (source.snapToLegalValue (static_cast<float> (value))); });

    // The mappings come from the lambdas above; these fields are copied for code that reads them
    // directly, such as the slider working out its decimal places from the interval.
    range.interval = source.interval;
    range.skew = source.skew;
    range.symmetricSkew = source.symmetricSkew;
    return range;
}
} // namespace

SliderAttachment::SliderAttachment (std::shared_ptr<IAttachment> attachmentToUse, juce::Slider& sliderToUse)
    : slider (sliderToUse), attachment (std::move (attachmentToUse)), observer (*this, *attachment)
{
    const auto& description = attachment->getParamData();
    installTextConversions (slider, description);
    slider.setDoubleClickReturnValue (true, description.defaultValue, juce::ModifierKeys::altModifier);
    slider.setNormalisableRange (toSliderRange (description.range));

    attachment->sendInitialUpdate();
    // Setting an unchanged value notifies nobody, so a slider subclass is told once here. The
    // listener is added after this, so the first value is not sent back.
    slider.valueChanged();
    slider.addListener (this);
}

SliderAttachment::SliderAttachment (ParameterManager& manager, const juce::String& paramID, juce::Slider& sliderToUse)
    : SliderAttachment (std::make_shared<ParameterManagerAttachment> (manager, paramID), sliderToUse)
{
}

SliderAttachment::~SliderAttachment()
{
    // The slider is held by reference, so it must still exist here.
    slider.removeListener (this);
}

void SliderAttachment::sliderValueChanged (juce::Slider*)
{
    if (ignoreCallbacks)
        return;

    const juce::ScopedValueSetter<bool> ignore (ignoreCallbacks, true);
    attachment->setValue (static_cast<float> (slider.getValue()), true, true);
}

void SliderAttachment::sliderDragStarted (juce::Slider*)
{
    attachment->beginGesture();
}

void SliderAttachment::sliderDragEnded (juce::Slider*)
{
    attachment->endGesture();
}

void SliderAttachment::onAttachmentParameterChanged (IAttachment&, float value, bool)
{
    const juce::ScopedValueSetter<bool> ignore (ignoreCallbacks, true);
    // The synchronous notification runs while the flag is up. An asynchronous one would arrive
    // after the flag was restored and go back to the attachment as a user's change.
    slider.setValue (value, juce::sendNotificationSync);
}
