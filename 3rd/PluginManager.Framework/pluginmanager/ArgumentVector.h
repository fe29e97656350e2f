#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace pluginmanager
{
/** A program's path and arguments as the exec functions take them: argv[0] is the path, each
    argument follows exactly as given, and a null pointer ends the list. Built before a child
    is started, so that nothing needs allocating after a fork. */
class ArgumentVector
{
public:
    ArgumentVector (const juce::File& executable, const juce::StringArray& arguments);

    /** The executable's full path. */
    const char* getPath() const noexcept { return strings.front().c_str(); }

    /** The null-terminated list, the path first. */
    char* const* get() const noexcept { return pointers.data(); }

private:
    std::vector<std::string> strings;
    std::vector<char*> pointers;
};
} // namespace pluginmanager
