#pragma once

#include "Plugin/FavoritesManager.h"
#include "Plugin/PresetManager.h"
#include "UI/Components/IconButton.h"
#include "UI/Components/LinkedFavouritesToggle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Tonvia::UI::Components
{
/** The editor's preset header: the current preset's name with its favourite star and, while the
    mouse is over it, save, previous and next buttons; a save or a step that fails says why in an
    alert window. A click on the name calls the owner, which opens the preset browser. */
class PresetCombo : public juce::Component,
                    public juce::SettableTooltipClient,
                    public PresetManager::PresetManagerListener
{
public:
    PresetCombo (PresetManager& presets, FavoritesManager& favourites);
    ~PresetCombo() override;

    /** Called by a press on the name (not on the star, the buttons or the rightmost 44 pixels). */
    std::function<void()> onClick;

    /** The name shown. */
    juce::String getText() const { return label.getText(); }

    /** The parts, for owners and tests. */
    LinkedFavouritesToggle& getFavouriteToggle() noexcept { return favourite; }
    IconButton& getSaveButton() noexcept { return save; }
    IconButton& getPreviousButton() noexcept { return previous; }
    IconButton& getNextButton() noexcept { return next; }
    juce::Rectangle<int> getLabelBounds() const { return label.getBounds(); }

    /** Shows the preset's name and binds the star to it. */
    void presetChanged (const PresetManager::Preset& preset) override;
    void presetListChanged() override {}

    /** What the save button's save ends with: a failure is shown in an alert window. */
    void saveFinished (const juce::Result& result);

    void resized() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    void showButtons (bool shouldShow);
    static void showFailure (const juce::String& title, const juce::Result& result);

    PresetManager& presets;
    PresetManager::Preset current { {}, "NONE" };
    LinkedFavouritesToggle favourite;
    juce::Label label;
    juce::Rectangle<int> restingBounds;
    IconButton save, previous, next;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetCombo)
};
} // namespace Tonvia::UI::Components
