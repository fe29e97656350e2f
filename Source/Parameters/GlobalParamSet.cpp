#include "Parameters/GlobalParamSet.h"

#include "Parameters/ChoiceParameter.h"
#include "Sequencer/Transforms/Arpeggio.h"
#include "Sequencer/Transforms/ValueConversions.h"
#include "Sequencer/Transforms/VoiceGrouping.h"
#include "Utilities/SaturatingTruncate.h"

namespace Tonvia::Parameters
{
namespace
{
using ParamData = ParameterManager::ParamData;

void setBool (ParamData& description, float defaultValue)
{
    description.type = ParamData::Bool;
    description.defaultValue = defaultValue;
    description.dataValueToFloat = Sequencer::Transforms::boolDataToFloat;
    description.floatToDataValue = Sequencer::Transforms::floatToBoolData;
}

// The amount shows as a whole percentage, and a typed percentage reads back as the fraction.
void setHumanizeAmount (ParamData& description)
{
    description.type = ParamData::Float;
    description.label = "%";
    description.range = { 0.0f, 1.0f, 0.01f, 1.0f };
    description.defaultValue = 1.0f;
    description.stringFromValue = [] (float value, int, const ParamData&)
    { return juce::String (Utilities::saturatingTruncate (value * 100.0f)) + "%"; };
    description.valueFromString = [] (const juce::String& text) { return text.getFloatValue() / 100.0f; };
}
} // namespace

GlobalParamSet::GlobalParamSet() : ParamSet (NumParameters)
{
    const auto define = [this] (int index, const char* key, const juce::String& name) -> ParamData&
    {
        auto& description = _getParam (index);
        description.paramID = juce::String ("global_") + key;
        description.name = name;
        return description;
    };

    setBool (define (MotionPower, "motion_power", "Global Motion"), 0.0f);
    setChoices (define (MotionArpTiming, "motion_arp_timing", "Timing"), Sequencer::Arpeggio::getStepSizeDescription(), 9);
    setChoices (define (MotionExpressionTiming, "motion_expression_timing", "Resolution"),
                { "x0.5", "x0.75", "x1", "x1.5", "x2" }, 2);
    setBool (define (HumanizePower, "humanize_power", "Global Humanize Power"), 0.0f);
    setChoices (define (HumanizeType, "humanize_type", "Global Humanize Type"),
                { "Off", "Velocity", "Timing", "Both", "Swing", "Quantize" }, 4);
    setChoices (define (HumanizeTiming, "humanize_timing", "Global Humanize Timing"), Sequencer::Arpeggio::getStepSizeDescription(), 8);
    setHumanizeAmount (define (HumanizeAmount, "humanize_amount", "Global Humanize Amount"));
    setBool (define (KeysLockPower, "keys_lock_power", "Global Keys Lock Power"), 0.0f);
    setChoices (define (KeysLockTypeIndex, "keys_lock_type", "Global Keys Lock Type"),
                { "Scale Notes Mapped", "Scale Notes Only", "Scale White Keys", "Chord Notes", "Chord Extensions", "Chord Scales" },
                0);
    setBool (define (VoiceGroupingPower, "voice_grouping_power", "Global Voice Grouping Power"), 0.0f);
    setChoices (define (VoiceGroupingType, "voice_grouping_type", "Global Voice Grouping Type"),
                Sequencer::Voicing::modeToDescription(), 1);

    for (auto& description : getParams())
        description.isAutomatable = false;

    _getParam (MotionPower).isAutomatable = true;
}
} // namespace Tonvia::Parameters
