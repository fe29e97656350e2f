#pragma once

namespace Tonvia::Data
{
/** The phrase library of the expression and passage motions, owned by the processor and
    alive as long as the project; the project hands it to the transforms. */
class ExpressionSets
{
};
} // namespace Tonvia::Data
