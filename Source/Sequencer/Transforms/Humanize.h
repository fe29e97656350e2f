#pragma once

#include "Sequencer/Transforms/Transform.h"

namespace Tonvia::Sequencer::Humanize
{
/** What the humanize transform changes. */
enum Mode : int
{
    Off = 0,
    Velocity,
    Timing,
    Both,
    Swing,
    Quantize
};

/** The six mode texts, "Off" to "Quantize"; built once. */
const juce::StringArray& getModeDescriptions();

/** Loosens or tightens a performance: random velocities, random timing, both, swing or
    quantize. Every note draws from a generator seeded by its own uid, pitch and velocity, so
    re-applying gives the same result and equal notes move alike. */
class Transform : public Sequencer::Transform
{
public:
    /** Registers "Mode", "Resolution" and "Depth". */
    Transform (unsigned int uid, Project& project, UndoManager& undoManager, bool serialise);

    std::type_index getType() const override { return typeid (Transform); }

    /** "humanizeTransform". */
    std::string_view getTypeString() const override { return "humanizeTransform"; }

protected:
    /** Edits starts and velocities by mode; false for an unknown mode or a step of 0. */
    bool applyImpl (std::vector<TransformedNote>& notes) const override;
};
} // namespace Tonvia::Sequencer::Humanize
