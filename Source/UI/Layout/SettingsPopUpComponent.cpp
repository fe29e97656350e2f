/*
 * Builds the settings pop-up: a tab menu on the left, one scrolling page of labelled controls per
 * tab, and a button that stores the current values as defaults. The tab parameter decides which
 * page shows: a menu click only writes it, and the attachment's callback then leads to
 * showSelectedTab, so a change from elsewhere takes the same path. Rows are made once, in the
 * constructor, from the parameter descriptions, and each page places its own rows when resized()
 * gives it a new size. Menu rows, pages and parameter values share one index, so their order has
 * to agree.
 */
#include "UI/Layout/SettingsPopUpComponent.h"

#include "Plugin/PluginProcessor.h"
#include "UI/Components/ArrowComboComponent.h"
#include "UI/Components/TextPillButton.h"
#include "UI/Components/TextSlider.h"
#include "UI/Style/Colours.h"
#include "UI/Style/StyleIdentifiers.h"
#include "UI/Style/Stylesheet.h"
#include "UI/Style/Tooltips.h"
#include "Utilities/Constants.h"

namespace Tonvia::UI::Layout
{
namespace
{
    namespace Colours = Stylesheet::Colours;

    const juce::String tabParameter { "selected_settings_tab" };
    constexpr int menuWidth = 256, rowHeight = 44, controlWidth = 128, controlHeight = 24, saveStripHeight = 58;
} // namespace

void SettingsPopUpComponent::Separator::paint (juce::Graphics& g)
{
    g.fillAll (Colours::SettingsBlackSeparator);
}

SettingsPopUpComponent::MenuComponent::MenuComponent()
{
    // The viewport is a member of the page it shows, so it must not own that page: with true it
    // would delete the object it is part of.
    viewport.setViewedComponent (this, false);
}

void SettingsPopUpComponent::MenuComponent::resized()
{
    auto y = 0;
    for (auto& row : rows)
    {
        // In a page 490 wide the control takes x 362 to 490 and the label the 362 pixels before
        // it; without a control the label gets the full width. The row is 43 high plus one pixel
        // of separator, so the second row starts at y 44.
        const juce::Rectangle<int> area (0, y, getWidth(), rowHeight - 1);
        const auto labelWidth = row.control != nullptr ? area.getWidth() - controlWidth : area.getWidth();
        if (row.control != nullptr)
            row.control->setBounds (area.withLeft (area.getRight() - controlWidth).withSizeKeepingCentre (controlWidth, controlHeight));
        row.label->setBounds (area.withWidth (labelWidth).withSizeKeepingCentre (labelWidth, controlHeight));
        row.separator->setBounds (0, area.getBottom(), getWidth(), 1);
        y += rowHeight;
    }
}

SettingsPopUpComponent::SettingsPopUpComponent (Plugin::PluginAudioProcessor& processorToUse)
    : Components::PopUpComponent (processorToUse),
      processor (processorToUse),
      menu (processorToUse),
      tabAttachment (processorToUse.getParameterManager(), tabParameter)
{
    setWindowSize (800, 538);
    setTitleLabel ("Settings");

    menu.entriesProvider = [this] { return menuNames; };
    menu.onRowSelected = [this] (int row) { processor.getParameterManager().setValueFloat (tabParameter, static_cast<float> (row), true); };
    addAndMakeVisible (menu);

    for (auto& page : pages)
    {
        page = std::make_unique<MenuComponent>();
        // Added hidden, until showSelectedTab reveals one at the end of the constructor. The
        // viewport is the child here, not the page, because the page already sits inside it.
        addChildComponent (page->viewport);
    }

    using Index = Playback::ParamSet::Index;
    const auto& playback = processor.getPlaybackParamSet();
    // The first element spells out std::pair so that the list's type can be deduced; the others
    // may then be plain braces. The map has to be filled before addRows, which looks the texts up
    // by parameter ID.
    for (const auto& [index, text] : { std::pair { Index::ChordDuration, Tooltips::SettingChordDur },
                                       { Index::DefaultVelocity, Tooltips::SettingUiVelocity },
                                       { Index::PlayQuantize, Tooltips::SettingPlayQuantize },
                                       { Index::PlayQuantizeTo, Tooltips::SettingPlayQuantizeTo },
                                       { Index::Retrigger, Tooltips::SettingRetrigger },
                                       { Index::Latch, Tooltips::SettingLatch },
                                       { Index::ChordsOnly, Tooltips::SettingChordsOnly },
                                       { Index::BindMode, Tooltips::SettingActiveBind },
                                       { Index::BindOctave, Tooltips::SettingBindOctave },
                                       { Index::BindSemiTranspose, Tooltips::SettingBindSemi },
                                       { Index::KeysLockChordMute, Tooltips::SettingKeyLockMute } })
        tooltips[playback.getParam (index).paramID] = text;
    tooltips["show_tooltips"] = Tooltips::SettingTooltips;
    tooltips["show_bass_inversion"] = Tooltips::SettingBassInv;

    addRows (*pages[0], processor.getPlaybackParamSet().getParams());
    addRows (*pages[1], processor.getPreferenceParameters());
    addRescanRow (*pages[1]);

    addAndMakeVisible (columnSeparator);
    addAndMakeVisible (saveButton);
    saveButton.onClick = [this] { saveAsDefaults(); };

    menu.menuEntriesChanged();
    // The pages are all hidden up to here, so this call gives the pop-up its first visible page.
    showSelectedTab();
}

SettingsPopUpComponent::~SettingsPopUpComponent() = default;

void SettingsPopUpComponent::addRows (MenuComponent& page, const std::vector<ParameterManager::ParamData>& descriptions)
{
    for (const auto& description : descriptions)
    {
        // A skipped parameter gets no row, yet saveAsDefaults still stores it, as that method
        // walks the full lists. A standalone run has no host to sync to.
        if (description.paramID == "bind_zone" || (description.paramID == "globalPlayback_syncToDaw" && processor.isStandalone()))
            continue;

        auto control = createControl (description);
        // The cast gives null for a missing control as well as for one that takes no tooltip. An
        // ID without a text in the map gets an empty tip.
        if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (control.get()))
            client->setTooltip (tooltips.count (description.paramID) > 0 ? tooltips.at (description.paramID) : juce::String());
        addRow (page, std::move (control), description.name);
    }
}

std::unique_ptr<juce::Component> SettingsPopUpComponent::createControl (const ParameterManager::ParamData& description)
{
    auto& parameters = processor.getParameterManager();
    switch (description.type)
    {
        case ParameterManager::ParamData::Int:
            return std::make_unique<Components::ArrowComboComponent> (parameters, description.paramID);
        case ParameterManager::ParamData::Float:
        {
            auto slider = std::make_unique<Components::TextSlider> (parameters, description.paramID);
            slider->setUseBgImage (false);
            return slider;
        }
        case ParameterManager::ParamData::Bool:
        case ParameterManager::ParamData::Choice:
        {
            auto box = std::make_unique<juce::ComboBox> (description.name);
            box->getProperties().set (Style::settingsComboBox, true);
            box->setJustificationType (juce::Justification::centred);
            box->setColour (juce::ComboBox::textColourId, Colours::SettingsTextActive);
            // The attachment is bound to this box, which ends up owned by a page row, so a row
            // must not be dropped while its attachment remains in comboAttachments.
            comboAttachments.push_back (std::make_unique<ComboBoxAttachment> (parameters, description.paramID, *box));
            return box;
        }
        case ParameterManager::ParamData::Big:
            // Ends in the null return below, so a parameter of this type appears as a label
            // without a control.
            break;
    }
    return {};
}

void SettingsPopUpComponent::addRow (MenuComponent& page, std::unique_ptr<juce::Component> control, const juce::String& name)
{
    MenuComponent::Row row { std::move (control), std::make_unique<juce::Label> (name, name), std::make_unique<Separator>() };
    row.label->setFont (Stylesheet::getInterRegular().withHeight (15.0f));
    row.label->setJustificationType (juce::Justification::centredLeft);
    row.label->setColour (juce::Label::textColourId, Colours::SettingsTextLabel);
    row.label->setBorderSize ({});

    if (row.control != nullptr)
        page.addAndMakeVisible (*row.control);
    page.addAndMakeVisible (*row.label);
    page.addAndMakeVisible (*row.separator);
    // Moving the row moves its unique_ptrs and not the components, so the child pointers the page
    // holds stay valid when the vector grows.
    page.rows.push_back (std::move (row));
}

void SettingsPopUpComponent::addRescanRow (MenuComponent& page)
{
    auto button = std::make_unique<Components::TextPillButton> ("Rescan");
    button->setColour (juce::TextButton::textColourOffId, Colours::LabelActive);
    button->setColour (juce::TextButton::textColourOnId, Colours::LabelActiveHover);
    button->setTooltip (Tooltips::SettingRescan);
    button->onClick = [this]
    {
        // The file is checked at each click and not when the row is built, so the outcome follows
        // what is on disk at that moment.
        if (! Plugin::Constants::getPluginScanner().existsAsFile())
            getLookAndFeel().playAlertSound();
        else
            processor.startPluginScanner();
    };
    addRow (page, std::move (button), "Rescan your plugins");
}

void SettingsPopUpComponent::saveAsDefaults() const
{
    auto& preferences = processor.getPreferences();
    const auto& parameters = processor.getParameterManager();
    // The value is read before the lock is taken, and the lock covers one property at a time, so
    // it is held briefly. Passing nullptr keeps the change out of any undo history.
    const auto store = [&] (const juce::String& name, const juce::var& value)
    {
        const juce::ScopedWriteLock scope (preferences.lock);
        preferences.tree.setProperty (name, value, nullptr);
    };

    for (const auto& description : processor.getPlaybackParamSet().getParams())
        store (description.paramID, static_cast<double> (parameters.getValue (description.paramID)));
    for (const auto& description : processor.getPreferenceParameters())
        store (description.paramID, static_cast<double> (parameters.getValue (description.paramID)));

    // The GUI scale is a property of the state tree and not a described parameter. When the state
    // lacks it, a scale stored earlier stays in the preferences.
    if (const auto* state = parameters.getAPVTS(); state != nullptr && state->state.hasProperty (Plugin::Constants::LOCAL_GUI_SCALE_ID))
        store (Plugin::Constants::LOCAL_GUI_SCALE_ID, state->state.getProperty (Plugin::Constants::LOCAL_GUI_SCALE_ID));
}

void SettingsPopUpComponent::showSelectedTab()
{
    const auto tab = static_cast<int> (processor.getParameterManager().getValue (tabParameter));
    // With two pages the valid values are 0 and 1; any other value leaves the menu and the visible
    // page as they were.
    if (tab < 0 || tab >= static_cast<int> (pages.size()))
        return;

    menu.setSelectedRow (tab, false);
    menu.repaint();
    for (size_t index = 0; index < pages.size(); ++index)
        pages[index]->viewport.setVisible (static_cast<int> (index) == tab);
}

void SettingsPopUpComponent::onAttachmentParameterChanged (IAttachment&, float, bool)
{
    showSelectedTab();
}

void SettingsPopUpComponent::paint (juce::Graphics& g)
{
    Components::PopUpComponent::paint (g);
}

void SettingsPopUpComponent::resized()
{
    // The base class lays itself out first, so contentBounds is read only after that.
    Components::PopUpComponent::resized();
    auto content = contentBounds.toNearestInt();

    auto column = content.removeFromLeft (juce::jmin (content.getWidth(), menuWidth));
    menu.setBounds (column.withHeight (rowHeight * menu.getNumMenuEntries()));
    columnSeparator.setBounds (column.getRight() - 1, column.getY(), 1, column.getHeight());

    auto pagesArea = content.withTrimmedLeft (20).withTrimmedRight (16);
    // The strip is cut off the bottom before the pages are placed, so the viewports end above the
    // button.
    saveButton.setBounds (pagesArea.removeFromBottom (saveStripHeight).withSizeKeepingCentre (155, 28));

    for (auto& page : pages)
    {
        page->viewport.setBounds (pagesArea);
        // With a content width of 800 the area is 800 - 256 - 20 - 16 = 508 and the page 490,
        // which leaves 18 pixels for a scrollbar. Eleven rows make the page 484 high, and it
        // scrolls once it is taller than the viewport.
        page->setSize (juce::jmax (0, pagesArea.getWidth() - 18), rowHeight * static_cast<int> (page->rows.size()));
    }
}
} // namespace Tonvia::UI::Layout
