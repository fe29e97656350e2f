/*
 * Sets up a real ParameterManager on a bare processor, so that widgets can be tested against live
 * parameters without the whole plug-in. The constructor describes the parameters through two small
 * helpers and registers them in a single addParams call, after which tests reach both public
 * members directly.
 */
#pragma once

#include "Plugin/ParameterManager.h"
#include "Utilities/Constants.h"

#include "Support/BareAudioProcessor.h"

namespace Tonvia::Test
{
/** A parameter manager with a few widgets' worth of parameters: "pan" −1 … 1, "six" 0 … 6,
    "small" 0 … 0.4, "page" a choice of three, "steps" an int 0 … 4, "gridsize" −4 … 0, "bpm" 20 … 300 and a time signature's
    "numerator" 1 … 16 and "denominator" 0 … 3. */
class WidgetParameters
{
public:
    using ParamData = ParameterManager::ParamData;

    WidgetParameters()
    {
        // A third number in a range is its step: 1 keeps the whole-number parameters on integers,
        // while the two-number ranges are continuous. The choice parameter passes an empty range
        // and gets its entries from withChoices.
        manager.addParams ({ make ("pan", ParamData::Float, { -1.0f, 1.0f }, 0.0f), make ("six", ParamData::Float, { 0.0f, 6.0f }, 3.0f),
                             make ("small", ParamData::Float, { 0.0f, 0.4f }, 0.0f),
                             withChoices (make ("page", ParamData::Choice, {}, 0.0f), { "Browse", "Create", "Arrange" }),
                             make ("steps", ParamData::Int, { 0.0f, 4.0f, 1.0f }, 2.0f),
                             make ("gridsize", ParamData::Int, { -4.0f, 0.0f, 1.0f }, -2.0f),
                             make ("bpm", ParamData::Float, { 20.0f, 300.0f }, 120.0f),
                             make ("numerator", ParamData::Int, { 1.0f, 16.0f, 1.0f }, 4.0f),
                             make ("denominator", ParamData::Int, { 0.0f, 3.0f, 1.0f }, 2.0f) },
                           processor, Plugin::Constants::STATE_ID, nullptr);
    }

    // Declared before the manager, which is given a reference to it: members are destroyed in
    // reverse order, so the processor outlives the manager.
    BareAudioProcessor processor;
    ParameterManager manager;

private:
    // The identifier doubles as name and label, so a test finds the same text wherever a widget
    // shows one of them.
    static ParamData make (const char* identifier, ParamData::Type type, juce::NormalisableRange<float> range, float defaultValue)
    {
        ParamData description;
        description.type = type;
        description.paramID = identifier;
        description.name = identifier;
        description.label = identifier;
        description.range = range;
        description.defaultValue = defaultValue;
        return description;
    }

    // Works on its own copy of the description and hands it back, so it can wrap a make call
    // inside the list.
    static ParamData withChoices (ParamData description, juce::StringArray choices)
    {
        description.choices = std::move (choices);
        return description;
    }
};
} // namespace Tonvia::Test
