#pragma once

#include "Data/ExpressionSet.h"
#include "Sequencer/Transforms/MotionTransform.h"

#include <array>
#include <memory>
#include <vector>

namespace Tonvia::Sequencer::Expression
{
/** What an expression motion plays, taken once: the resolved set, its forms for slices of one
    to `maxPreparedNotes` notes (the set itself, or the set extended to that many notes) with
    their event groups, and the speed factor. Applying it reads neither the transform nor the
    library, and allocates nothing once the workspace fits. */
class ExpressionSnapshot : public MotionTransform::Pattern
{
public:
    /** The largest slice whose form is made in advance; larger slices play the largest form. */
    static constexpr size_t maxPreparedNotes = 16;

    /** The set as played over a slice of `notes` notes, with its events grouped by position. */
    struct Phrase
    {
        std::shared_ptr<const Data::ExpressionSet> set;         ///< the set or its extended form
        std::vector<std::vector<Data::ExpressionEvent>> groups; ///< its events in runs of one position
    };

    /** The set as played over `notes` notes: the set itself, or its extended form when it has
        fewer note numbers. */
    static std::shared_ptr<const Data::ExpressionSet> getPlayedSet (const std::shared_ptr<const Data::ExpressionSet>& set, size_t notes);

    /** Takes the motion's settings and makes the set's forms; without a set nothing plays. */
    void prepare (const MotionTransform::Settings& settings, const std::shared_ptr<const Data::ExpressionSet>& set, double speedFactor);

    /** As the expression motion: false, with the slice unchanged, without a set or when the
        slice's notes do not share one chord (or all lack one); otherwise `playPhrase`. */
    bool makePattern (std::vector<TransformedNote>& slice, MotionTransform::Workspace& workspace) const final;

    /** The whole motion over the notes. */
    bool apply (std::vector<TransformedNote>& notes, MotionTransform::Workspace& workspace) const;

    MotionTransform::Settings motion; ///< what the motion base reads of the motion
    double speedFactor = 1.0;         ///< divides the phrase's time: 2 plays twice as fast

protected:
    /** Plays the phrase over the slice, as the motion's applyExpressionTransform does. */
    virtual bool playPhrase (std::vector<TransformedNote>& slice, const Phrase& phrase, MotionTransform::Workspace& workspace) const = 0;

private:
    std::vector<Phrase> phrases;                          // each distinct form once
    std::array<unsigned char, maxPreparedNotes> formOf {}; // the form for n notes at n - 1
};
} // namespace Tonvia::Sequencer::Expression
