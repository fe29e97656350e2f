#pragma once

#include "Playback/ExternalPluginWindow.h"

#include "pluginmanager/PluginInstance.h"

namespace Tonvia::Test
{
/** Installs a window factory for hosted plug-ins' editors while it lives (by default the
    plug-in's own, ExternalPluginWindow); the plain window again afterwards. */
struct ScopedWindowFactory
{
    explicit ScopedWindowFactory (pluginmanager::PluginInstance::WindowFactory factory = &Playback::ExternalPluginWindow::create)
    {
        pluginmanager::PluginInstance::setWindowFactory (std::move (factory));
    }

    ~ScopedWindowFactory() { pluginmanager::PluginInstance::setWindowFactory ({}); }
};
} // namespace Tonvia::Test
