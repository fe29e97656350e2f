#pragma once

#include "Sequencer/Transforms/MotionTransform.h"
#include "Sequencer/Transforms/StrummingMethods.h"

#include <juce_core/juce_core.h>

namespace Tonvia::Sequencer::Strumming
{
/** A strumming motion's settings, taken once: it plays like the motion, but never reads the
    transform or the project again. Without the transform the timing stages are left out, as
    for a global motion. */
struct Snapshot : public MotionTransform::Pattern
{
    MotionTransform::Settings motion;        ///< what the motion base reads of the motion
    Direction direction = Direction::Down;   ///< the "pattern" property
    ProfileType profile = ProfileType::Slow; ///< the "profile" property
    double tempo = 120.0;                    ///< BPM; a player may follow the host's tempo here

    /** One strum of the slice, starting with no previous direction. */
    bool makePattern (std::vector<TransformedNote>& slice, MotionTransform::Workspace& workspace) const override;

    /** The whole motion over the notes; allocates nothing once the workspace fits. */
    bool apply (std::vector<TransformedNote>& notes, MotionTransform::Workspace& workspace) const;
};

/** Strums every held chord once, at the project's tempo. */
class Transform : public MotionTransform
{
public:
    /** Writes the profile invisibly, then registers "Profile" and "Direction" after the timing
        parameters. */
    Transform (unsigned int uid, Project& project, UndoManager& undoManager, bool serialise, ProfileType profile);

    std::type_index getType() const override { return typeid (Transform); }

    /** "strummingTransform". */
    std::string_view getTypeString() const override { return "strummingTransform"; }

    /** The profile's title, "Slower" to "Random"; empty for a profile outside them. */
    juce::String getTitle() const override;

    /** "Strumming". */
    juce::String getMainTitle() const override { return "Strumming"; }

    /** True: a strum outlasts its chord by its spread, so running on would strum every later
        chord late. */
    bool restartsOnEachChord() const override { return true; }

    /** One strum of the slice with the current direction and profile, at the project's tempo;
        every slice starts with no previous direction, so Alternate strums each chord Down. */
    bool applyMotionTransform (std::vector<TransformedNote>& slice) const override;

    /** The current settings and tempo, to be applied without the transform. */
    Snapshot getSnapshot() const;

private:
    Direction getDirection() const;
    ProfileType getProfile() const;

    const juce::StringArray titles { "Slower", "Slow", "Medium", "Fast", "Faster", "Random" };
};
} // namespace Tonvia::Sequencer::Strumming
