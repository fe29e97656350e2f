/*
 * Strums a chord once, either live from a transform's properties and the project's tempo or from a
 * snapshot that copied both beforehand. The two paths meet in
 * MotionTransform::applyStrummingTransform, which does the sweep itself. Each strum starts with a
 * last direction of 0, so nothing carries over from one chord to the next.
 */
#include "Sequencer/Transforms/Strumming.h"

#include "Sequencer/Transforms/TransformParameters.h"

namespace Tonvia::Sequencer::Strumming
{
bool Snapshot::makePattern (std::vector<TransformedNote>& slice, MotionTransform::Workspace&) const
{
    // Neither 1 (downstroke) nor -1 (upstroke), so Alternate begins Down; the value written back
    // is dropped on return.
    auto lastDirection = 0;
    return MotionTransform::applyStrummingTransform (slice, direction, profile, tempo, lastDirection);
}

bool Snapshot::apply (std::vector<TransformedNote>& notes, MotionTransform::Workspace& workspace) const
{
    return MotionTransform::applyMotion (motion, notes, workspace, *this, nullptr);
}

Transform::Transform (unsigned int uid, Project& owner, UndoManager& manager, bool serialise, ProfileType profile)
    : MotionTransform (uid, owner, manager, serialise)
{
    // Must come before the registrations: getProfile reads this property back for the "Profile"
    // parameter and would otherwise fall back to Slow.
    properties.set ("profile", static_cast<int> (profile), InvisibleAction);

    using namespace Transforms;
    registerParameter (makeChoiceParameter<ProfileType> ("Profile",
                                                         "profile",
                                                         { "Slower", "Slow", "Medium", "Fast", "Faster", "Random Speed" },
                                                         static_cast<int> (getProfile())));
    registerParameter (makeChoiceParameter<Direction> ("Direction", "pattern", { "Alternate", "Down", "Up", "Random" }, static_cast<int> (getDirection())));
}

juce::String Transform::getTitle() const
{
    // The stored number may lie outside the enum, so it is checked against the list before
    // indexing.
    const auto profile = static_cast<int> (getProfile());
    return profile >= 0 && profile < titles.size() ? titles[profile] : juce::String();
}

bool Transform::applyMotionTransform (std::vector<TransformedNote>& slice) const
{
    auto lastDirection = 0;
    return applyStrummingTransform (slice, getDirection(), getProfile(), getBpm(), lastDirection);
}

Snapshot Transform::getSnapshot() const
{
    Snapshot snapshot;
    snapshot.motion = readMotionSettings();
    snapshot.direction = getDirection();
    snapshot.profile = getProfile();
    snapshot.tempo = getBpm();
    return snapshot;
}

Direction Transform::getDirection() const
{
    // The cast is unchecked here; applyStrummingTransform turns a direction or profile outside its
    // enum into Down or Slow.
    return static_cast<Direction> (properties.getOrDefault ("pattern", static_cast<int> (Direction::Down)));
}

ProfileType Transform::getProfile() const
{
    return static_cast<ProfileType> (properties.getOrDefault ("profile", static_cast<int> (ProfileType::Slow)));
}
} // namespace Tonvia::Sequencer::Strumming
