#pragma once

#include <memory>
#include <set>

namespace Tonvia::Sequencer
{
class Clip;
}

namespace Tonvia::UI::Utility
{
/** A pop-up with a clip selection of its own, which a drop of one of its clips takes instead of
    the page's selection. The suggestions pop-up implements it. */
class ClipSelectionSource
{
public:
    virtual ~ClipSelectionSource() = default;

    /** The clips selected in the pop-up, ordered by pointer. */
    virtual std::set<std::shared_ptr<Sequencer::Clip>> getSelectedClips() const = 0;
};
} // namespace Tonvia::UI::Utility
