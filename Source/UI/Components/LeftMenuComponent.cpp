/*
 * Shows a column of icon pairs, one entry per view, where selection is a matter of which icon of a
 * pair is visible. The base class holds the selected index, and selectionChanged turns it into
 * visibility. Both images of a pair are loaded once and share the same bounds, so a change of
 * selection needs no new layout.
 */
#include "UI/Components/LeftMenuComponent.h"

#include <ImagesData.h>

namespace Tonvia::UI::Components
{
namespace Images = Assets::Images;

namespace
{
// Points to embedded image data, which it does not own.
struct Icons
{
    const char* off;
    int offSize;
    const char* on;
    int onSize;
};

// In the order of the Create views.
const std::array<Icons, ParameterTabMenu::numEntries> icons {
    Icons { Images::circle_off_icon_png, Images::circle_off_icon_pngSize, Images::circle_on_icon_png, Images::circle_on_icon_pngSize },
    Icons { Images::mod_off_icon_png, Images::mod_off_icon_pngSize, Images::mod_on_icon_png, Images::mod_on_icon_pngSize },
    Icons { Images::explore_off_icon_png, Images::explore_off_icon_pngSize, Images::explore_on_icon_png, Images::explore_on_icon_pngSize },
    Icons { Images::colour_off_icon_png, Images::colour_off_icon_pngSize, Images::colour_on_icon_png, Images::colour_on_icon_pngSize },
    Icons { Images::sketch_off_icon_png, Images::sketch_off_icon_pngSize, Images::sketch_on_icon_png, Images::sketch_on_icon_pngSize },
};

constexpr int entryHeight = 102;
} // namespace

LeftMenuComponent::LeftMenuComponent (ParameterManager& parameters, juce::String identifier)
    : ParameterTabMenu (parameters, std::move (identifier))
{
    // With only alignment flags the image keeps its aspect ratio, is scaled to fit and sits at the
    // top centre.
    background.setImage (juce::ImageCache::getFromMemory (Images::create_menu_bg_png, Images::create_menu_bg_pngSize),
                         juce::RectanglePlacement::xMid | juce::RectanglePlacement::yTop);
    background.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (background);

    for (size_t i = 0; i < icons.size(); ++i)
    {
        offIcons[i].setImage (juce::ImageCache::getFromMemory (icons[i].off, icons[i].offSize));
        onIcons[i].setImage (juce::ImageCache::getFromMemory (icons[i].on, icons[i].onSize));

        for (auto* icon : { &offIcons[i], &onIcons[i] })
        {
            // The icons lie over the entries and must let clicks through.
            icon->setInterceptsMouseClicks (false, false);
            addChildComponent (*icon);
        }
    }

    // The icons were added hidden, so this call makes one of each pair visible whatever
    // readParameter does next. It has to run here: during the base constructor a virtual call
    // would not reach this class's override.
    selectionChanged();
    readParameter();
}

void LeftMenuComponent::selectionChanged()
{
    for (size_t i = 0; i < icons.size(); ++i)
    {
        // Exactly one icon of each pair shows. An index outside the entries leaves them all on
        // their off icon.
        const auto chosen = static_cast<int> (i) == getSelectedIndex();
        onIcons[i].setVisible (chosen);
        offIcons[i].setVisible (! chosen);
    }
}

void LeftMenuComponent::resized()
{
    const auto bounds = getLocalBounds();
    background.setBounds (bounds.getX(), bounds.getY(), bounds.getWidth(), 608);
    // Entries stop 7 px short of the right edge: a width of 100 gives 93, and below 8 they get 0.
    const auto width = bounds.getWidth() < 8 ? 0 : bounds.getWidth() - 7;

    for (auto i = 0; i < numEntries; ++i)
    {
        // Entry 2 spans y = 204 to 306. The same rectangle goes to both icons and to the base's
        // entry, so the three stay aligned.
        const juce::Rectangle<int> entry { bounds.getX(), bounds.getY() + entryHeight * i, width, entryHeight };
        offIcons[static_cast<size_t> (i)].setBounds (entry);
        onIcons[static_cast<size_t> (i)].setBounds (entry);
        setEntryBounds (i, entry);
    }
}
} // namespace Tonvia::UI::Components
