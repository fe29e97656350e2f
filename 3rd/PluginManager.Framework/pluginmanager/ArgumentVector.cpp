/*
 * Copies the path and arguments into owned strings, then builds a null-terminated pointer list
 * into them.
 */
#include "pluginmanager/ArgumentVector.h"

namespace pluginmanager
{
ArgumentVector::ArgumentVector (const juce::File& executable, const juce::StringArray& arguments)
{
    strings.push_back (executable.getFullPathName().toStdString());
    for (const auto& argument : arguments)
        strings.push_back (argument.toStdString());

    // Pointers are taken only after the last push_back, because a growing vector may move its
    // strings.
    for (auto& string : strings)
        pointers.push_back (string.data());
    pointers.push_back (nullptr);
}
} // namespace pluginmanager
