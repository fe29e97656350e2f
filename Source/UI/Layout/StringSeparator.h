#pragma once

#include "Utilities/Constants.h"

namespace Tonvia::UI::Layout
{
/** Joins the parts of a list row's full text (" · "): the rows of the motion, plug-in and preset
    browsers and chord-set display names, whose full texts are also their favourites' keys. */
inline const juce::String k_stringSeparator { Plugin::Constants::MOTIONS_STRING_SEPARATOR };
} // namespace Tonvia::UI::Layout
