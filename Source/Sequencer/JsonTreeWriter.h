#pragma once

#include "Sequencer/SerializedData.h"

#include <string>

namespace Tonvia::Sequencer
{
/** Writes a tree as pretty-printed JSON text in the layout of cereal's JSON output archive:
    {"value0": {"value0": [{"key": ..., "value": {"index": ..., "data": ...}}, ...]}}. */
class JsonTreeWriter
{
public:
    static std::string write (const SerializedData& tree);
};
} // namespace Tonvia::Sequencer
