#pragma once

#include "State/Browse.h"
#include "State/ColourSettings.h"
#include "UI/Components/PopUpComponent.h"
#include "UI/Components/PopUpMenuComponent.h"
#include "UI/Components/ViewportWithScrollbar.h"

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Layout
{
/** The chord-colouring chooser of one chord row (the Browse page's scale chord set or a Colors row
    of the Create page, named by the settings' arrangement uid): categories on the left, the chosen
    category's subcategories on the right. Choosing a subcategory stores the setting, regenerates
    the row's chords and closes the pop-up. Pop-up type 8 of the pop-up manager, titled "Colors". */
class ColoursPopUpComponent : public Components::PopUpComponent,
                              public State::Browse::Listener
{
public:
    /** The frame with its 800 × 538 window, listening to the Browse state. */
    explicit ColoursPopUpComponent (Plugin::PluginAudioProcessor& processor);
    ~ColoursPopUpComponent() override;

    /** On showing: selects the category and subcategory of the row's current setting. */
    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** The Variation rows follow the scale. */
    void selectedScaleChanged (State::Browse::ScalePtr scale) override;

    /** Applies the selected category and subcategory to the row; a choice no generator knows (a
        Variation row past the seventh degree) applies nothing. */
    void performSelectionAction();

    /** The degree's prefix and the note name ("VAR: Tonic: C"); empty for a value past the seventh degree. */
    static juce::String getVariationMenuEntry (int subcategory, const juce::String& noteName);

    /** The left and right menus. */
    Components::PopUpMenuComponent& getCategoryMenu() noexcept { return categoryMenu; }
    Components::PopUpMenuComponent& getSubcategoryMenu() noexcept { return subcategoryMenu; }
    /** The texts of the right menu's rows. */
    juce::StringArray getSubcategoryEntries() const;

private:
    void selectCategory (int row);
    void selectSubcategory (int row);

    Plugin::PluginAudioProcessor& processor;
    Components::ViewportWithScrollbar categoryColumn { false, false, "ColourCategories" };
    Components::PopUpMenuComponent categoryMenu;
    Components::ViewportWithScrollbar subcategoryColumn { false, false, "ColourSubcategories" };
    Components::PopUpMenuComponent subcategoryMenu;
    juce::ValueTree categoryMarker;
    int selectedCategory = -1;
    int selectedSubcategory = -1;
    bool editsScaleChordSet = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColoursPopUpComponent)
};
} // namespace Tonvia::UI::Layout
