#include "Data/FretboardTunings.h"

#include "Data/EmbeddedContent.h"
#include "Utilities/JsonReading.h"

#include <cstdlib>
#include <mutex>

namespace Tonvia::Data
{
namespace Json = Utilities::Json;

void FretboardTunings::initFretboardTuningsFromJSON()
{
    // Refilling on every new instance would empty the maps under a reader of another instance.
    static std::once_flag filled;
    std::call_once (filled, []
    {
        loadFretboardTunings (EmbeddedContent::getTuningsJson());

        // The maps were made before JUCE's leak counters, so they would end after them and be
        // reported as leaks when the plug-in is unloaded; emptied at exit, they end first.
        std::atexit ([]
        {
            fretboardTuningsById.clear();
            fretboardTuningsIdByUuid.clear();
        });
    });
}

void FretboardTunings::loadFretboardTunings (std::string_view json)
{
    fretboardTuningsById.clear();
    fretboardTuningsIdByUuid.clear();

    rapidjson::Document document;

    if (! Json::parse (document, json) || ! document.IsArray())
        return;

    for (const auto& element : document.GetArray())
    {
        if (! element.IsObject())
            continue;

        auto pitches = Json::getIntArray (element, "openStringMIDIPitchs");

        if (! pitches)
            continue;

        FretboardTuning tuning { Json::getText (element, "name"), Json::getText (element, "category"),
                                 Json::getUuid (element, "uuid"), Json::getInt (element, "id"), std::move (*pitches) };
        fretboardTuningsIdByUuid[tuning.uuid] = tuning.id;
        fretboardTuningsById[tuning.id] = std::move (tuning);
    }
}

FretboardTuning FretboardTunings::findTuning (int id)
{
    const auto found = fretboardTuningsById.find (id);
    return found != fretboardTuningsById.end() ? found->second : FretboardTuning {};
}

int FretboardTunings::findTuningId (const juce::Uuid& uuid)
{
    const auto found = fretboardTuningsIdByUuid.find (uuid);
    return found != fretboardTuningsIdByUuid.end() ? found->second : 0;
}
} // namespace Tonvia::Data
