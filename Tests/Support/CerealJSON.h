#pragma once

#include "Sequencer/SerializedData.h"

#include <string>

namespace Tonvia::Test
{
/** The JSON text of a tree as cereal's JSON output archive writes it (precision 324, four
    spaces of indent): the reference that SerializedData::toJSONString matches byte for byte. */
std::string toCerealJSONString (const Sequencer::SerializedData& tree);

/** A tree read with cereal's JSON input archive: the reference for SerializedData::fromJSONString.
    `complete` tells whether the whole document was read; a failure keeps the entries read before. */
Sequencer::SerializedData fromCerealJSONString (const std::string& text, bool& complete);
} // namespace Tonvia::Test
