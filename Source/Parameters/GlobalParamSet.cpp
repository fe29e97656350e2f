/*
 * Fills the base class's fixed list with the global transform parameters. Each index first gets
 * its identifier and name through define, and the reference that returns goes to a helper that
 * sets the kind, default and any conversions. Automation is settled last, for the whole list at
 * once.
 */
#include "Parameters/GlobalParamSet.h"

#include "Parameters/ParameterKinds.h"
#include "Sequencer/Transforms/Arpeggio.h"
#include "Sequencer/Transforms/ValueConversions.h"
#include "Sequencer/Transforms/VoiceGrouping.h"
#include "Utilities/SaturatingTruncate.h"

namespace Tonvia::Parameters
{
namespace
{
using ParamData = ParameterManager::ParamData;

// The switches of the global transforms convert to and from their on/off property.
void setTransformSwitch (ParamData& description)
{
    // setBool touches only type, texts and default, so the converters for the on/off property are
    // added separately.
    setBool (description, 0.0f);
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
    // The percentage is truncated, not rounded: 0.255 becomes 25.5 and shows as "25%".
    description.stringFromValue = [] (float value, int, const ParamData&)
    { return juce::String (Utilities::saturatingTruncate (value * 100.0f)) + "%"; };
    // Reading stops at the first character that is not part of the number, so "75%" and "75" both
    // give 0.75; text without a leading number gives 0.
    description.valueFromString = [] (const juce::String& text) { return text.getFloatValue() / 100.0f; };
}
} // namespace

GlobalParamSet::GlobalParamSet() : ParamSet (NumParameters)
{
    // Adds the common prefix, so "motion_power" is registered as "global_motion_power". The
    // reference points into the list, so the helpers below edit the stored description itself.
    const auto defineGlobal = [this] (int index, const char* key, const juce::String& name) -> ParamData&
    { return ParamSet::define (index, juce::String ("global_") + key, name); };

    setTransformSwitch (defineGlobal (MotionPower, "motion_power", "Global Motion"));
    // The 9 is a position in the arpeggio's step-size list, so reordering that list changes this
    // default, and likewise the 8 of the humanize timing.
    setChoices (defineGlobal (MotionArpTiming, "motion_arp_timing", "Timing"), Sequencer::Arpeggio::getStepSizeDescription(), 9);
    setChoices (defineGlobal (MotionExpressionTiming, "motion_expression_timing", "Resolution"),
                { "x0.5", "x0.75", "x1", "x1.5", "x2" }, 2);
    setTransformSwitch (defineGlobal (HumanizePower, "humanize_power", "Global Humanize Power"));
    // Positions count from 0, so 4 selects "Swing"; the separate power switch still starts off.
    setChoices (defineGlobal (HumanizeType, "humanize_type", "Global Humanize Type"),
                { "Off", "Velocity", "Timing", "Both", "Swing", "Quantize" }, 4);
    setChoices (defineGlobal (HumanizeTiming, "humanize_timing", "Global Humanize Timing"), Sequencer::Arpeggio::getStepSizeDescription(), 8);
    setHumanizeAmount (defineGlobal (HumanizeAmount, "humanize_amount", "Global Humanize Amount"));
    setTransformSwitch (defineGlobal (KeysLockPower, "keys_lock_power", "Global Keys Lock Power"));
    // The texts must keep the order of KeysLockType, whose numbers are these positions: "Chord
    // Notes" is 3 in both.
    setChoices (defineGlobal (KeysLockTypeIndex, "keys_lock_type", "Global Keys Lock Type"),
                { "Scale Notes Mapped", "Scale Notes Only", "Scale White Keys", "Chord Notes", "Chord Extensions", "Chord Scales" },
                0);
    setTransformSwitch (defineGlobal (VoiceGroupingPower, "voice_grouping_power", "Global Voice Grouping Power"));
    setChoices (defineGlobal (VoiceGroupingType, "voice_grouping_type", "Global Voice Grouping Type"),
                Sequencer::Voicing::modeToDescription(), 1);

    for (auto& description : getParams())
        description.isAutomatable = false;

    // Must follow the loop, which would otherwise clear this one exception again.
    _getParam (MotionPower).isAutomatable = true;
}
} // namespace Tonvia::Parameters
