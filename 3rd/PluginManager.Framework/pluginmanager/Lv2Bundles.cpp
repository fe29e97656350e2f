/*
 * Finds the LV2 plug-ins installed in given folders by letting lilv load those folders and
 * checking where each bundle lies. keepPluginsUnder uses that result to filter a list of
 * identifiers. Nothing is kept between calls, so each one reads the folders afresh.
 */
#include "pluginmanager/Lv2Bundles.h"

#include <lilv/lilv.h>

#include <memory>

namespace pluginmanager
{
juce::StringArray Lv2Bundles::findPluginsUnder (const juce::FileSearchPath& folders)
{
    juce::Array<juce::File> roots;
    juce::StringArray paths;

    for (int i = 0; i < folders.getNumPaths(); ++i)
    {
        if (const auto folder = folders[i]; folder.isDirectory())
        {
            roots.add (folder);
            paths.add (folder.getFullPathName());
        }
    }

    if (roots.isEmpty())
        return {};

    // A world of its own that reads only these folders.
    const std::unique_ptr<LilvWorld, decltype (&lilv_world_free)> world (lilv_world_new(), &lilv_world_free);
    const std::unique_ptr<LilvNode, decltype (&lilv_node_free)> path (lilv_new_string (world.get(), paths.joinIntoString (":").toRawUTF8()),
                                                                       &lilv_node_free);
    // The path must be set before lilv_world_load_all, which reads it to decide which folders to
    // load.
    lilv_world_set_option (world.get(), LILV_OPTION_LV2_PATH, path.get());
    lilv_world_load_all (world.get());

    juce::StringArray found;
    const auto* plugins = lilv_world_get_all_plugins (world.get());

    LILV_FOREACH (plugins, i, plugins)
    {
        const auto* plugin = lilv_plugins_get (plugins, i);
        // lilv allocates the parsed path, so it goes back through lilv_free; a URI that is no file
        // URI gives null and the plug-in is left out.
        const std::unique_ptr<char, decltype (&lilv_free)> bundle (
            lilv_file_uri_parse (lilv_node_as_uri (lilv_plugin_get_bundle_uri (plugin)), nullptr), &lilv_free);

        if (bundle == nullptr)
            continue;

        const juce::File bundleFolder (juce::String::fromUTF8 (bundle.get()));

        for (const auto& root : roots)
        {
            if (bundleFolder.isAChildOf (root))
            {
                found.add (juce::String::fromUTF8 (lilv_node_as_uri (lilv_plugin_get_uri (plugin))));
                // One matching root is enough: with roots /a and /a/b, a bundle /a/b/x.lv2 would
                // otherwise be listed twice.
                break;
            }
        }
    }

    return found;
}

juce::StringArray Lv2Bundles::keepPluginsUnder (const juce::StringArray& identifiers, const juce::FileSearchPath& folders)
{
    const auto inFolders = findPluginsUnder (folders);
    juce::StringArray kept;

    for (const auto& identifier : identifiers)
        if (inFolders.contains (identifier))
            kept.add (identifier);

    return kept;
}
} // namespace pluginmanager
