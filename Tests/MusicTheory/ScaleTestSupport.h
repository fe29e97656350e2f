#pragma once

#include "MusicTheory/Chord.h"
#include "MusicTheory/Note.h"
#include "MusicTheory/Scale.h"

#include <memory>
#include <vector>

namespace Tonvia::MusicTheory::Testing
{
// Catalogue objects by name; the test fails when the name is unknown.
std::shared_ptr<Note> note (const juce::String& name);
std::shared_ptr<Scale> scale (const juce::String& name);
// The scale of a family's mode on a root, whatever the type is called.
std::shared_ptr<Scale> mode (const juce::String& rootName, const juce::String& family, int modeNumber);
std::shared_ptr<Chord> chord (const juce::String& rootName, const juce::String& typeName);

std::vector<std::shared_ptr<Note>> notes (std::initializer_list<const char*> names);
juce::StringArray namesOf (const std::vector<std::shared_ptr<Note>>& notes);
} // namespace Tonvia::MusicTheory::Testing
