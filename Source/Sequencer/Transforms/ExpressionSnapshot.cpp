/*
 * Makes a set's playable forms ahead of time, so that playing a slice comes down to a table
 * lookup. `prepare` must run before `apply`, which hands the notes to the motion base with this
 * object as the pattern source; `makePattern` then picks a form by slice size and passes it to
 * `playPhrase`.
 */
#include "Sequencer/Transforms/ExpressionSnapshot.h"

#include "Sequencer/Transforms/Expressions.h"

namespace Tonvia::Sequencer::Expression
{
std::shared_ptr<const Data::ExpressionSet> ExpressionSnapshot::getPlayedSet (const std::shared_ptr<const Data::ExpressionSet>& set, size_t notes)
{
    if (set == nullptr || set->expressionsData.metaData.allNotesNumber.size() >= notes)
        return set;

    return std::make_shared<const Data::ExpressionSet> (set->extended (static_cast<int> (notes)));
}

void ExpressionSnapshot::prepare (const MotionTransform::Settings& settings, const std::shared_ptr<const Data::ExpressionSet>& set, double factor)
{
    motion = settings;
    speedFactor = factor;
    phrases.clear();

    if (set == nullptr)
        return;

    for (size_t notes = 1; notes <= maxPreparedNotes; ++notes)
    {
        const auto played = getPlayedSet (set, notes);

        // Up to the set's own note count every slice plays the set itself.
        if (phrases.empty() || played != phrases.back().set)
            phrases.push_back ({ played, MotionTransform::groupSimultaneousEvents (played->expressionsData.events) });

        // Sizes that play the same form share its index: a set with 3 note numbers gives 0, 0, 0,
        // 1, 2 for 1 to 5 notes.
        formOf[notes - 1] = static_cast<unsigned char> (phrases.size() - 1);
    }
}

bool ExpressionSnapshot::makePattern (std::vector<TransformedNote>& slice, MotionTransform::Workspace& workspace) const
{
    std::shared_ptr<Chord> chord;

    if (phrases.empty() || ! ExpressionTransform::getSliceChord (slice, chord))
        return false;

    // `getSliceChord` has already refused an empty slice, so the subtraction cannot wrap below
    // zero.
    return playPhrase (slice, phrases[formOf[std::min (slice.size(), maxPreparedNotes) - 1]], workspace);
}

bool ExpressionSnapshot::apply (std::vector<TransformedNote>& notes, MotionTransform::Workspace& workspace) const
{
    return MotionTransform::applyMotion (motion, notes, workspace, *this, nullptr);
}
} // namespace Tonvia::Sequencer::Expression
