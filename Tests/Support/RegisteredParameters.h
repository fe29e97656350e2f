/*
 * Builds one parameter manager on a bare processor and logs what reaches the callbacks of the
 * three parameter sets. The constructor gathers every description into one list and registers it
 * in a single call. From then on each set parameter's callback appends its value to a map keyed by
 * parameter ID, which tests read through callbacksOf and empty through clearCallbacks. One mutex
 * guards that map, so callbacks may arrive on a different thread from the reader's.
 */
#pragma once

#include "Parameters/GlobalParamSet.h"
#include "Parameters/PlaybackParamSet.h"
#include "State/AllScalesFilters.h"
#include "Suggest/ParamSet.h"
#include "Utilities/Constants.h"

#include "Support/BareAudioProcessor.h"

#include <map>
#include <mutex>
#include <vector>

namespace Tonvia::Test
{
/** A bare processor with what the plug-in registers: its power and bypass, the three parameter
    sets with a logging callback on every index, the scale filters, and any further descriptions
    given. Needs the parameters, suggestion and state libraries. */
class RegisteredParameters
{
public:
    using ParamData = ParameterManager::ParamData;

    explicit RegisteredParameters (const juce::Array<ParamData>& further = {})
    {
        // These two get no logging callback here, so callbacksOf ("power") stays empty however
        // often the value changes.
        juce::Array<ParamData> list { makeBool ("power", "Power", false, 1.0f), makeBool ("host_bypass", "Host Bypass", true, 0.0f) };

        for (auto* set : std::initializer_list<Parameters::ParamSet*> { &global, &playback, &suggest })
        {
            for (auto index = 0; index < static_cast<int> (set->getParams().size()); ++index)
            {
                // The ID is captured by value and the object by pointer; the mutex member makes
                // the class impossible to copy or move, so that pointer holds for the object's
                // whole life.
                set->setParameterCallback (index, [this, identifier = set->getParam (index).paramID] (float value)
                                           {
                                               const std::scoped_lock lock (mutex);
                                               callbacks[identifier].push_back (value);
                                           });
                list.add (set->getParam (index));
            }
        }

        State::AllScalesFilters::addParameters (list);
        list.addArray (further);
        manager.addParams (list, processor, Plugin::Constants::STATE_ID, nullptr);
    }

    /** The values the identifier's callback received so far. */
    std::vector<float> callbacksOf (const juce::String& identifier)
    {
        const std::scoped_lock lock (mutex);
        // Returns a copy, usable after the lock is released: values 0 then 1 give { 0, 1 }, and an
        // ID without calls gives an empty vector.
        return callbacks[identifier];
    }

    // Call it just before the step under test, so that values logged earlier, during set-up for
    // instance, don't count.
    void clearCallbacks()
    {
        const std::scoped_lock lock (mutex);
        callbacks.clear();
    }

    BareAudioProcessor processor;
    ParameterManager manager;
    Parameters::GlobalParamSet global;
    Playback::ParamSet playback;
    Suggest::ParamSet suggest;

    // Static, so a test can build further descriptions before the object exists.
    static ParamData makeBool (const char* identifier, const char* name, bool isHost, float defaultValue)
    {
        ParamData description;
        description.type = ParamData::Bool;
        description.paramID = identifier;
        description.name = name;
        description.isHostParameter = isHost;
        description.defaultValue = defaultValue;
        return description;
    }

    // Leaves defaultValue as ParamData initialises it.
    static ParamData makeChoice (const char* identifier, const char* name, const juce::StringArray& choices)
    {
        ParamData description;
        description.type = ParamData::Choice;
        description.paramID = identifier;
        description.name = name;
        description.isHostParameter = false;
        description.choices = choices;
        return description;
    }

private:
    std::mutex mutex;
    std::map<juce::String, std::vector<float>> callbacks;
};
} // namespace Tonvia::Test
