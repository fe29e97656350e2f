#pragma once

#include "Plugin/ParameterManager.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace Tonvia::Parameters
{
/** A fixed, ordered list of parameter descriptions addressed by index, each with its change
    callback. Built on the message thread; read-only, and readable from any thread, afterwards. */
class ParamSet
{
public:
    /** `count` fresh descriptions. */
    explicit ParamSet (std::size_t count);

    /** The descriptions in index order. */
    std::vector<ParameterManager::ParamData>& getParams() noexcept { return params; }
    const std::vector<ParameterManager::ParamData>& getParams() const noexcept { return params; }

    /** The description at `index`, or the set's own default description outside the list. */
    const ParameterManager::ParamData& getParam (int index) const;

    /** The writable description at `index`; outside the list a process-wide default that absorbs
        writes through a bad index. */
    ParameterManager::ParamData& _getParam (int index);

    /** Installs the change callback of the description at `index`, replacing the previous one. */
    void setParameterCallback (int index, std::function<void (float)> callback);

protected:
    /** The writable description at `index` with its identifier and name set. */
    ParameterManager::ParamData& define (int index, const juce::String& paramID, const juce::String& name);

private:
    bool contains (int index) const noexcept { return static_cast<std::size_t> (index) < params.size(); }

    std::vector<ParameterManager::ParamData> params;
    ParameterManager::ParamData fallback;
};
} // namespace Tonvia::Parameters
