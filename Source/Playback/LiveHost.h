#pragma once

#include "Playback/EngineHost.h"

#include <memory>

class ParameterManager;

namespace Tonvia::Sequencer
{
class Project;
}

namespace Tonvia::State
{
class Browse;
class CreateArrangementManager;
} // namespace Tonvia::State

namespace Tonvia::Bind
{
class Model;
}

namespace Tonvia::Playback
{
class LivePlaybackEngine;
class Transport;

/** What live playing uses of the processor: the bound keys, the keys lock, the live playback
    engine and the key states reach the models through it. The processor implements it; tests
    hand in a small double. */
class LiveHost : public EngineHost
{
public:
    /** The project document. */
    virtual Sequencer::Project& getProject() = 0;

    /** The playback clock. */
    virtual Transport& getTransport() = 0;

    /** The Browse page's model, which holds the selected scale. */
    virtual State::Browse& getBrowse() = 0;

    /** The parameters, for listeners by identifier. */
    virtual ParameterManager& getParameterManager() = 0;

    /** The key-binding model. */
    virtual Bind::Model& getBindModel() = 0;

    /** The engine that plays clips and chords outside the timeline. */
    virtual LivePlaybackEngine& getLivePlaybackEngine() = 0;

    /** The Create page's arrangements; null until they exist. */
    virtual std::shared_ptr<State::CreateArrangementManager> getCreateArrangementManager() const = 0;

    /** The chord-set row's arrangement. */
    virtual std::shared_ptr<Sequencer::Arrangement> getChordSetArrangement() const = 0;

    /** The scale-chords row's arrangement. */
    virtual std::shared_ptr<Sequencer::Arrangement> getScaleChordSetArrangement() const = 0;

    /** The arrangement of the live suggestions; null when there is none. */
    virtual std::shared_ptr<Sequencer::Arrangement> getSuggestArrangement() const = 0;

    /** Whether the Create page shows the Circle of Fifths. */
    virtual bool isInCircleOfFifthMode() const = 0;
};
} // namespace Tonvia::Playback
