#pragma once

#include "UI/Components/HelpButton.h"
#include "UI/Layout/CreditEntry.h"

#include <array>
#include <memory>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Layout
{
/** The About pop-up's page area: the credits (logo, four entries, a notice line), the help
    buttons that have a page to open, or the read-only legal text, one page at a time. */
class AboutComponent : public juce::Component
{
public:
    /** The pages, in the menu's order. */
    enum Page
    {
        Credits = 0,
        Help,
        Legal
    };

    /** Builds every child hidden and shows the credits. */
    explicit AboutComponent (Plugin::PluginAudioProcessor& processor);
    ~AboutComponent() override;

    /** The page `updateMenu` shows. */
    int shownPage = Credits;

    /** Hides every child, then shows those of the shown page. */
    void updateMenu();

    /** The user guide in the shared data folder. */
    static juce::File getManualFile();

    /** Opens the user guide with the desktop's default application; false, and nothing started,
        when it is not installed or could not be opened. */
    bool openManual();

    /** This project's README in the shared data folder, where the plug-in's install puts it. */
    static juce::File getReadmeFile();

    /** Opens the README as `openManual` opens the guide; false when it is not installed. */
    bool openReadme();

    /** The help buttons, in order: "Our Website" (the README), "Video Tutorials", "Open Manual",
        "Community Forum", "FAQ"; only the website and the manual have a link and are shown. */
    std::array<std::unique_ptr<Components::HelpButton>, 5>& getHelpButtons() noexcept { return helpButtons; }
    /** The legal text. */
    juce::TextEditor& getLegalText() noexcept { return legalText; }

    void paint (juce::Graphics&) override {}
    void resized() override;

private:
    void fillCredits();
    void wireHelpButtons();
    void setUpLegalText();
    bool openInstalled (const juce::File& document);

    Plugin::PluginAudioProcessor& processor;
    juce::ImageComponent logo;
    std::array<CreditEntry, 4> credits;
    juce::Label notice;
    std::array<std::unique_ptr<Components::HelpButton>, 5> helpButtons;
    juce::TextEditor legalText;
    std::unique_ptr<juce::ChildProcess> manualOpener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutComponent)
};
} // namespace Tonvia::UI::Layout
