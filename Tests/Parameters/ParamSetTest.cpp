/*
 * Pins down the parameter sets: the ids, names, types, defaults and choice counts that each set
 * offers, in index order. The table tests hand their expected rows to one helper and then check
 * single choices, flags and text conversions. The scale filter test derives its expected sizes
 * from the shipped scale catalogue instead of fixed numbers. The last test covers the choice texts
 * and the conversions between float and bool values that go through std::any.
 */
#include "Parameters/GlobalParamSet.h"
#include "Parameters/PlaybackParamSet.h"
#include "Sequencer/Transforms/Arpeggio.h"
#include "Sequencer/Transforms/ValueConversions.h"
#include "Sequencer/Transforms/VoiceGrouping.h"
#include "State/AllScalesFilters.h"
#include "Suggest/ParamSet.h"
#include "MusicTheory/ScalesData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using ParamData = ParameterManager::ParamData;

// One expected parameter. The row's position is the parameter's index, so reordering a set breaks
// its table. numChoices is 0 for a parameter without choice texts; a Bool may have two.
struct Row
{
    const char* identifier;
    const char* name;
    ParamData::Type type;
    float defaultValue;
    int numChoices;
};

void expectRows (const Tonvia::Parameters::ParamSet& set, const std::vector<Row>& rows)
{
    // A size mismatch ends only this helper, not the test that called it. It keeps the loop from
    // comparing rows with parameters that do not exist.
    ASSERT_EQ (set.getParams().size(), rows.size());

    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        const auto& description = set.getParam (static_cast<int> (i));
        // Adds the expected identifier to each failure message, since the checks in this loop
        // otherwise look the same for every row.
        SCOPED_TRACE (rows[i].identifier);
        EXPECT_EQ (description.paramID, rows[i].identifier);
        EXPECT_EQ (description.name, rows[i].name);
        EXPECT_EQ (description.type, rows[i].type);
        EXPECT_EQ (description.defaultValue, rows[i].defaultValue);
        EXPECT_EQ (description.choices.size(), rows[i].numChoices);

        if (description.type == ParamData::Choice)
        {
            // A choice's value is its index, so 18 choices need a range that ends at 17.
            EXPECT_EQ (description.range.end, static_cast<float> (rows[i].numChoices - 1));
        }
    }
}
} // namespace

TEST (ParamSetTest, OutsideIndicesGiveTheFallbacks)
{
    Tonvia::Parameters::GlobalParamSet global;
    Tonvia::Playback::ParamSet playback;

    // The global set has 11 parameters, so index 11 is the first one past the end. Addresses are
    // compared: below and above the range, getParam returns the same fallback object.
    EXPECT_EQ (&global.getParam (-1), &global.getParam (11));
    // The getParam fallback differs between these two sets, while _getParam returns one that both
    // share, as the address checks below show.
    EXPECT_NE (&global.getParam (-1), &playback.getParam (-1));
    EXPECT_EQ (global.getParam (11).paramID, "");
    EXPECT_EQ (global.getParam (11).type, ParamData::Float);
    EXPECT_EQ (&global._getParam (11), &playback._getParam (-5));
    EXPECT_NE (&global._getParam (11), &global.getParam (11));

    auto calls = 0;
    global.setParameterCallback (3, [&calls] (float) { ++calls; });
    // The callback is called through the stored parameter, which shows that setParameterCallback
    // changes the set's own entry and not a copy.
    global.getParam (3).parameterCallback (1.0f);
    EXPECT_EQ (calls, 1);
}

// The set is const here, so the rows describe it as constructed.
TEST (ParamSetTest, GlobalSet)
{
    const Tonvia::Parameters::GlobalParamSet set;
    expectRows (set, { { "global_motion_power", "Global Motion", ParamData::Bool, 0.0f, 0 },
                       { "global_motion_arp_timing", "Timing", ParamData::Choice, 9.0f, 18 },
                       { "global_motion_expression_timing", "Resolution", ParamData::Choice, 2.0f, 5 },
                       { "global_humanize_power", "Global Humanize Power", ParamData::Bool, 0.0f, 0 },
                       { "global_humanize_type", "Global Humanize Type", ParamData::Choice, 4.0f, 6 },
                       { "global_humanize_timing", "Global Humanize Timing", ParamData::Choice, 8.0f, 18 },
                       { "global_humanize_amount", "Global Humanize Amount", ParamData::Float, 1.0f, 0 },
                       { "global_keys_lock_power", "Global Keys Lock Power", ParamData::Bool, 0.0f, 0 },
                       { "global_keys_lock_type", "Global Keys Lock Type", ParamData::Choice, 0.0f, 6 },
                       { "global_voice_grouping_power", "Global Voice Grouping Power", ParamData::Bool, 0.0f, 0 },
                       { "global_voice_grouping_type", "Global Voice Grouping Type", ParamData::Choice, 1.0f, 15 } });

    for (const auto& description : set.getParams())
    {
        EXPECT_TRUE (description.isHostParameter);
        // Every parameter in this set is visible to the host, but only the global motion switch
        // may be automated.
        EXPECT_EQ (description.isAutomatable, description.paramID == "global_motion_power");
        // The conversion function is set for Bool parameters and left empty for the others, so
        // code has to test it before calling it.
        EXPECT_EQ (static_cast<bool> (description.floatToDataValue), description.type == ParamData::Bool);
    }

    // Indices 9 and 8 are the defaults of the two timing parameters, so these lines also fix which
    // note values the defaults stand for.
    EXPECT_EQ (set.getParam (1).choices[9], "1/8");
    EXPECT_EQ (set.getParam (5).choices[8], "1/4t");
    // The last of the 15 choices, at index 14.
    EXPECT_EQ (set.getParam (10).choices[14], "Extracted");
    EXPECT_EQ (set.getParam (6).range.interval, 0.01f);
}

TEST (ParamSetTest, HumanizeAmountShowsAWholePercentage)
{
    const Tonvia::Parameters::GlobalParamSet set;
    const auto& amount = set.getParam (Tonvia::Parameters::GlobalParamSet::HumanizeAmount);

    // The percentage is cut off, not rounded: 0.999 gives 99.9 and shows "99%", so "100%" appears
    // only at the full value. Reading "50%" back divides by 100 again.
    EXPECT_EQ (amount.stringFromValue (0.004f, 0, amount), "0%");
    EXPECT_EQ (amount.stringFromValue (0.999f, 0, amount), "99%");
    EXPECT_EQ (amount.stringFromValue (0.5f, 0, amount), "50%");
    EXPECT_EQ (amount.stringFromValue (1.0f, 0, amount), "100%");
    EXPECT_EQ (amount.valueFromString ("50%"), 0.5f);
}

TEST (ParamSetTest, PlaybackSet)
{
    const Tonvia::Playback::ParamSet set;
    expectRows (set, { { "globalPlayback_chordDuration", "Chord Preview Duration", ParamData::Choice, 4.0f, 10 },
                       { "globalPlayback_defaultVelocity", "Tonvia UI Velocity", ParamData::Float, 110.0f, 0 },
                       { "globalPlayback_syncToDaw", "Sync To Daw", ParamData::Bool, 1.0f, 2 },
                       { "midiInput_play_quantize", "Play Quantize", ParamData::Bool, 0.0f, 2 },
                       { "midiInput_play_quantize_to", "Play Quantize To", ParamData::Bool, 0.0f, 2 },
                       { "midiInput_retrigger", "Perform Mode", ParamData::Bool, 1.0f, 2 },
                       { "midiInput_latch", "Latch", ParamData::Bool, 0.0f, 2 },
                       { "midiInput_chordsOnly", "Motion on Bound Chords Only", ParamData::Bool, 0.0f, 2 },
                       { "bind_zone", "Bind Zone", ParamData::Choice, 0.0f, 50 },
                       { "bind_mode", "Active Bind Keys", ParamData::Choice, 0.0f, 4 },
                       { "bind_octave", "Bind Octave", ParamData::Int, 2.0f, 0 },
                       { "bind_semi_transpose", "Bind Semi transpose", ParamData::Int, 0.0f, 0 },
                       { "keys_lock_chord_mute", "Keys Lock Chord Mute", ParamData::Bool, 0.0f, 2 } });

    // The bind zone is the only playback parameter that the host sees.
    for (const auto& description : set.getParams())
        EXPECT_EQ (description.isHostParameter, description.paramID == "bind_zone");

    const auto& zones = set.getParam (8).choices;
    // The zone's value is an index into this list, so inserting a name shifts the meaning of those
    // after it. The indices checked here include both ends of the last block: 38 to 49 hold the 12
    // arrange tracks 0 to 11.
    EXPECT_EQ (zones[10], "CreateModalIntTrack1");
    EXPECT_EQ (zones[37], "CreateSketchTrack7");
    EXPECT_EQ (zones[38], "ArrangeTrack_0");
    EXPECT_EQ (zones[49], "ArrangeTrack_11");
    EXPECT_EQ (set.getParam (4).choices[1], "ChordDuration");
    EXPECT_EQ (set.getParam (11).range.start, -12.0f);

    const auto& velocity = set.getParam (1);
    // The velocity text drops the fraction as well, so 109.9 shows "109".
    EXPECT_EQ (velocity.stringFromValue (109.9f, 0, velocity), "109");
    // The steps are not even: the list goes from 8 straight to 16 beats. The default index 4
    // stands for "4 Beats".
    EXPECT_EQ (Tonvia::Playback::getChordDurationDescription(),
               juce::StringArray ({ "1/2 Beats", "1 Beats", "2 Beats", "3 Beats", "4 Beats", "5 Beats", "6 Beats", "7 Beats",
                                    "8 Beats", "16 Beats" }));
}

TEST (ParamSetTest, SuggestSetIsFourHiddenSwitches)
{
    const Tonvia::Suggest::ParamSet set;
    expectRows (set, { { "suggestmode", "Mode", ParamData::Bool, 0.0f, 2 },
                       { "suggestautodetect", "Auto Detect", ParamData::Bool, 0.0f, 2 },
                       { "suggestlive", "Live", ParamData::Bool, 0.0f, 2 },
                       { "suggestminimizemovement", "Minimize Movement", ParamData::Bool, 0.0f, 2 } });

    // Although the parameter is a Bool, its two states carry texts: index 0 is "Tonal" and index 1
    // "Per Scale".
    EXPECT_EQ (set.getParam (0).choices, juce::StringArray ({ "Tonal", "Per Scale" }));

    for (const auto& description : set.getParams())
        EXPECT_FALSE (description.isHostParameter);
}

TEST (ParamSetTest, ScaleFiltersFollowTheCatalogue)
{
    using Filters = Tonvia::State::AllScalesFilters;
    // The number of filters depends on this catalogue, so new parent scales or style words change
    // the list's size without making the test fail.
    const auto& scales = Tonvia::MusicTheory::ScalesData::get();

    juce::Array<ParamData> list;
    Filters::addParameters (list);

    const auto numParents = static_cast<int> (scales.parentScaleNames.size());
    const auto numStyles = static_cast<int> (scales.styleWords.size());
    // 12 key switches come first, then the root key, then one switch per parent scale and one per
    // style word. The indices used below follow from this order.
    ASSERT_EQ (list.size(), 12 + 1 + numParents + numStyles);

    EXPECT_EQ (list[0].paramID, "is_key_selected0");
    EXPECT_EQ (list[11].paramID, "is_key_selected11");
    EXPECT_EQ (list[12].paramID, "root_key");
    // The name ends in an index even though this parameter's id has none.
    EXPECT_EQ (list[12].name, "Root key0");
    // The default of -1 lies below the key indices 0 to 11, and the range has to start there to
    // admit it.
    EXPECT_EQ (list[12].defaultValue, -1.0f);
    EXPECT_EQ (list[12].range.start, -1.0f);
    // The id carries an index only when there is more than one parent scale. The list and
    // getParameterId must agree on this.
    EXPECT_EQ (list[13].paramID, numParents > 1 ? "is_parent_scale_selected0" : "is_parent_scale_selected");
    // Style switches close the list, and their numbering starts at 0, so the last one is numStyles
    // - 1.
    EXPECT_EQ (list.getLast().name, "Scale Style Selected" + juce::String (numStyles - 1));
    EXPECT_EQ (Filters::getParameterId (Filters::IsParentScaleSelected, 0), numParents > 1 ? "is_parent_scale_selected0" : "is_parent_scale_selected");
    EXPECT_EQ (Filters::getParameterId (static_cast<Filters::ParameterType> (4), 0), "");

    for (const auto& description : list)
    {
        EXPECT_FALSE (description.isHostParameter);
        // Each filter must already have a callback once addParameters returns.
        EXPECT_TRUE (static_cast<bool> (description.parameterCallback));
    }
}

TEST (ParamSetTest, TransformTextsAndBoolConversions)
{
    using namespace Tonvia::Sequencer;

    EXPECT_EQ (Arpeggio::getStepSizeDescription().size(), 18);
    // Both calls must return the same object, so the list is not rebuilt for each call and
    // references to it stay usable.
    EXPECT_EQ (&Arpeggio::getStepSizeDescription(), &Arpeggio::getStepSizeDescription());
    EXPECT_EQ (Arpeggio::getStepSizeDescription()[17], "1/32t");
    EXPECT_EQ (Voicing::modeToDescription().size(), 15);
    EXPECT_EQ (Voicing::modeToDescription()[13], "Drop 2 & 3 Voicing");

    EXPECT_FALSE (std::any_cast<bool> (Transforms::floatToBoolData (0.0f)));
    // Anything other than zero counts as true, negative values included. NaN does too, because it
    // compares unequal to zero.
    EXPECT_TRUE (std::any_cast<bool> (Transforms::floatToBoolData (-0.5f)));
    EXPECT_TRUE (std::any_cast<bool> (Transforms::floatToBoolData (std::numeric_limits<float>::quiet_NaN())));
    // Only an std::any that holds a bool true gives 1. An empty one gives 0, and so does the int
    // 1, because the stored type must be exactly bool.
    EXPECT_EQ (Transforms::boolDataToFloat (std::any()), 0.0f);
    EXPECT_EQ (Transforms::boolDataToFloat (std::any (true)), 1.0f);
    EXPECT_EQ (Transforms::boolDataToFloat (std::any (false)), 0.0f);
    EXPECT_EQ (Transforms::boolDataToFloat (std::any (1)), 0.0f);
}
