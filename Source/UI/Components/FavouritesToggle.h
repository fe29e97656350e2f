#pragma once

#include "UI/Components/KeylessToggleButton.h"

#include <memory>

namespace Tonvia::UI::Components
{
/** A favourite star, outlined while off and filled while on, drawn 12 × 10 in the middle of its
    bounds and lighter while the mouse is over it. */
class FavouritesToggle : public KeylessToggleButton
{
public:
    FavouritesToggle();
    ~FavouritesToggle() override;

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    std::unique_ptr<juce::Drawable> off, on;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FavouritesToggle)
};
} // namespace Tonvia::UI::Components
