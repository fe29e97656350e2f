#pragma once

#include <memory>

class ParameterManager;

namespace Tonvia::Data
{
class TonviaData;
}

namespace Tonvia::Sequencer
{
class Arrangement;
class Project;
class UndoManager;
} // namespace Tonvia::Sequencer

namespace Tonvia::State
{
class Browse;
class Create;
class CreateArrangementManager;

/** What the Browse and Create page models use of the processor that owns them. The processor
    implements it; tests hand the models a small double. Message thread, except where noted. */
class StateHost
{
public:
    virtual ~StateHost() = default;

    /** The parameters, the page models' switches among them ("chord_set_lock", "main_tabs"). */
    virtual ParameterManager& getParameterManager() = 0;

    /** The content library: chord sets, Explore sets and voicing sets. */
    virtual Data::TonviaData& getTonviaData() = 0;

    /** The project that holds every arrangement of the pages. */
    virtual Sequencer::Project& getProject() = 0;

    /** The instance's undo manager. */
    virtual Sequencer::UndoManager& getUndoManager() = 0;

    /** The Browse page's model. */
    virtual Browse& getBrowseState() = 0;

    /** The Create page's model. */
    virtual Create& getCreateState() = 0;

    /** The manager of the Create rows; null until it exists. */
    virtual std::shared_ptr<CreateArrangementManager> getCreateArrangementManager() const = 0;

    /** The Browse page's scale-chords arrangement. */
    virtual std::shared_ptr<Sequencer::Arrangement> getScaleChordSetArrangement() const = 0;

    /** The chord preview duration in quarter notes. */
    virtual float getChordDurationInPpq() const = 0;
};
} // namespace Tonvia::State
