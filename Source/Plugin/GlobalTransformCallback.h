#pragma once

#include <functional>
#include <memory>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;

/** The change callback of a parameter that sets a property of the project's global transform
    of type T. Called on the audio thread, it only hands the value over; on the message thread
    the first global transform of type T (any global transform for the base type) gets
    `setter (transform, value)`. Without such a transform nothing happens. */
template <class T>
std::function<void (float)> globalTransformCallback (PluginAudioProcessor* processor,
                                                     std::function<void (const std::shared_ptr<T>&, float)> setter);
} // namespace Tonvia::Plugin
