#include "Suggest/ParamSet.h"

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
    const Row rows[] { { Mode, "mode", "Mode", { "Tonal", "Per Scale" } },
                       { AutoDetect, "autodetect", "Auto Detect", offOn },
                       { Live, "live", "Live", offOn },
                       { MinimizeMovement, "minimizemovement", "Minimize Movement", offOn } };

    for (const auto& row : rows)
    {
        auto& description = _getParam (row.index);
        description.paramID = juce::String ("suggest") + row.key;
        description.name = row.name;
        description.type = ParameterManager::ParamData::Bool;
        description.choices = row.texts;
        description.isHostParameter = false;
    }
}
} // namespace Tonvia::Suggest
