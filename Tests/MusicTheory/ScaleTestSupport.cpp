/*
 * Looks up notes, scales and chords in the shared catalogues by name and records a test failure
 * when a lookup finds nothing. The failure does not stop the test, so callers may still receive
 * null. A mode is first resolved to its type's name, which then goes through the scale lookup.
 */
#include "ScaleTestSupport.h"

#include "MusicTheory/ChordsData.h"
#include "MusicTheory/NotesData.h"
#include "MusicTheory/ScaleType.h"
#include "MusicTheory/ScalesData.h"

#include <gtest/gtest.h>

namespace Tonvia::MusicTheory::Testing
{
std::shared_ptr<Note> note (const juce::String& name)
{
    auto result = NotesData::get().getNoteFromName (name);
    EXPECT_NE (result, nullptr) << name;
    return result;
}

std::shared_ptr<Scale> scale (const juce::String& name)
{
    auto result = ScalesData::get().getScaleFromName (name);
    EXPECT_NE (result, nullptr) << name;
    return result;
}

std::shared_ptr<Scale> mode (const juce::String& rootName, const juce::String& family, int modeNumber)
{
    // The iterator from find points into this map, so the map stays in a local until the name has
    // been read.
    const auto types = ScalesData::get().getScaleFamilyFromScaleParentScaleName (family);
    const auto type = types.find (modeNumber);

    if (type == types.end())
    {
        ADD_FAILURE() << family << " has no mode " << modeNumber;
        return nullptr;
    }

    return scale (rootName + " " + type->second->name);
}

std::shared_ptr<Chord> chord (const juce::String& rootName, const juce::String& typeName)
{
    auto result = ChordsData::get().getChordFromName (rootName, typeName);
    EXPECT_NE (result, nullptr) << rootName << " " << typeName;
    return result;
}

std::vector<std::shared_ptr<Note>> notes (std::initializer_list<const char*> names)
{
    std::vector<std::shared_ptr<Note>> result;

    for (const auto* name : names)
        result.push_back (note (name));

    return result;
}

juce::StringArray namesOf (const std::vector<std::shared_ptr<Note>>& notesToName)
{
    juce::StringArray result;

    // A null entry is written as "null", so a failed lookup stays visible when lists are compared.
    for (const auto& each : notesToName)
        result.add (each != nullptr ? each->getName() : "null");

    return result;
}
} // namespace Tonvia::MusicTheory::Testing
