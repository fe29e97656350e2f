#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Tonvia::UI::Style
{
/** The editor's look-and-feel: the framework's dark scheme with the editor's own pop-up menus,
    settings combo boxes, the sidebar, suggest and radio drawings chosen per component by the
    style identifiers, a dashed lasso and the border of resizable windows.

    Editors share one instance through TonviaLnf::Shared, which is the process default while
    it exists. */
class TonviaLnf : public juce::LookAndFeel_V4
{
public:
    class Shared;

    /** Sets the colour entries and makes Inter Medium the default sans-serif face. */
    TonviaLnf();
    ~TonviaLnf() override;

    /** No framework background for the sidebar and suggest buttons. */
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** The sidebar and suggest drawings, else the framework's text. */
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    /** The radio pair for toggles with the radio-toggle property, else the framework's toggle. */
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    /** A dashed outline in the lasso's outline colour, no fill. */
    void drawLasso (juce::Graphics&, juce::Component& lassoComp) override;

    /** A dark rounded panel with two outlines; the rest of the menu window stays transparent. */
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;

    /** Highlight, tick, sub-menu arrow, text and a 1-pixel line at the bottom of each item. */
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;

    /** No window flags: no native drop shadow behind the rounded panel. */
    int getMenuWindowFlags() override;

    /** A plain pill for settings combo boxes, else the framework's box. */
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;

    /** Inter Medium 12 for settings combo boxes. */
    juce::Font getComboBoxFont (juce::ComboBox&) override;

    /** Settings combo boxes: the label inset by 2 pixels. */
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    /** The header colour outside the content, with 1-pixel outlines. */
    void drawResizableWindowBorder (juce::Graphics&, int w, int h, const juce::BorderSize<int>& border,
                                    juce::ResizableWindow&) override;

    /** The sidebar's selector image with centred text; a faint pill while pressed. */
    static void drawSidebarTextButton (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                                       bool shouldDrawButtonAsDown);

    /** A pill outline with centred text, both in the suggest pop-up's off colour. */
    static void drawSuggestTextButton (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                                       bool shouldDrawButtonAsDown);

private:
    std::unique_ptr<juce::Drawable> checkIcon;
    std::unique_ptr<juce::Drawable> arrowIcon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TonviaLnf)
};

/** The instance the open editors share (hold it as juce::SharedResourcePointer<TonviaLnf::Shared>).
    One instance per editor would not do: closing the newest editor would reset the default
    look-and-feel, and with it the default typeface of the other editors' text. */
class TonviaLnf::Shared : public TonviaLnf
{
public:
    /** Becomes the process default. */
    Shared();

    /** Stops being the default before it goes. */
    ~Shared() override;
};
} // namespace Tonvia::UI::Style
