#pragma once

namespace Tonvia::Sequencer
{
/** What a model mutation does besides changing the model. Copied into every action, so that
    undo and redo repeat the choices of the original edit. */
struct ActionContext
{
    /** When false the action is performed at once and never reaches the undo history. */
    bool recordUndo = false;

    /** When true the changed object tells its observers. */
    bool notify = false;

    /** When true the changed object recomputes its derived data. */
    bool update = false;

    /** When true, and no scoped transaction is open, the action begins a new undo step. */
    bool newTransaction = false;
};

/** Building objects, reading documents, previews and edits nested inside another action. */
inline constexpr ActionContext InvisibleAction { false, false, false, false };

/** Previews that must show their derived data but are neither recorded nor notified. */
inline constexpr ActionContext InvisibleUpdate { false, false, true, false };

/** The context for the later actions of one edit: they join the step the first one began. */
constexpr ActionContext withoutNewTransaction (ActionContext context)
{
    context.newTransaction = false;
    return context;
}
} // namespace Tonvia::Sequencer
