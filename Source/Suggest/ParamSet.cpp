/*
 * Defines the suggestion parameters from one table, giving each row the same two-state setup with
 * its own pair of texts.
 */
#include "Suggest/ParamSet.h"

#include "Parameters/ParameterKinds.h"

namespace Tonvia::Suggest
{
ParamSet::ParamSet() : Tonvia::Parameters::ParamSet (NumParameters)
{
    struct Row
    {
        Index index;
        const char* key;
        const char* name;
        juce::StringArray texts;
    };

    const juce::StringArray offOn { "Off", "On" };
    // Tonal stands first because Model::getSuggestions reads mode 0 as tonal and 1 as scale
    // degrees.
    const Row rows[] { { Mode, "mode", "Mode", { "Tonal", "Per Scale" } },
                       { AutoDetect, "autodetect", "Auto Detect", offOn },
                       { Live, "live", "Live", offOn },
                       { MinimizeMovement, "minimizemovement", "Minimize Movement", offOn } };

    for (const auto& row : rows)
    {
        // The key completes the identifier: "mode" becomes "suggestmode".
        auto& description = define (row.index, juce::String ("suggest") + row.key, row.name);
        Tonvia::Parameters::setBool (description, 0.0f, row.texts);
        description.isHostParameter = false;
    }
}
} // namespace Tonvia::Suggest
