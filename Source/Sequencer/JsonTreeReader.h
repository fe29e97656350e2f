#pragma once

#include "Sequencer/SerializedData.h"

#include <string>

namespace Tonvia::Sequencer
{
/** Reads the JSON text of a tree. Never throws: a text that does not parse gives an empty
    tree; a structure that breaks off (missing member, unknown index, value of the wrong kind
    or out of range, trees nested deeper than SerializedData::maximumNesting) ends the reading
    and keeps the entries read before. */
class JsonTreeReader
{
public:
    static SerializedData read (const std::string& text);
};
} // namespace Tonvia::Sequencer
