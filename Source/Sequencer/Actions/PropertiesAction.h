#pragma once

#include "Sequencer/Actions/SequencerAction.h"

namespace Tonvia::Sequencer
{
/** Base of the actions that edit a property bag. */
class PropertiesAction : public SequencerAction
{
public:
    using SequencerAction::SequencerAction;
};
} // namespace Tonvia::Sequencer
