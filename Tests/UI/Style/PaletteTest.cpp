/*
 * Pins the exact colours, tooltip texts and style names that the rest of the interface relies on.
 * The tests read constants and need no component or message loop. Some of them compare values, and
 * one compares addresses, to tell equal constants from shared ones. An intended change to a colour
 * or text has to be made here as well.
 */
#include "UI/Style/Colours.h"
#include "UI/Style/StyleIdentifiers.h"
#include "UI/Style/Tooltips.h"

#include <gtest/gtest.h>

namespace Tonvia::UI
{
namespace
{
namespace Colours = Stylesheet::Colours;

TEST (Palette, AlphaFactorsReplaceTheBaseAlpha)
{
    struct Case
    {
        juce::Colour colour;
        // Alpha is the highest byte, followed by red, green and blue. The two products named below
        // are ties, 229.5 and 76.5, and go to the even neighbour: 230 is 0xE6 and 76 is 0x4C.
        // Rounding halves up would give 0x4D for the second.
        juce::uint32 argb;
    };

    // Expected values are the framework's own rounding: 0.9 of 255 gives 0xE6, 0.3 gives 0x4C.
    for (const auto& [colour, argb] : { Case { Colours::MainFill, 0xFF8A8A8A },
                                        Case { Colours::LabelActive, 0xE6FFFFFF },
                                        Case { Colours::LabelDefault, 0x73FFFFFF },
                                        Case { Colours::EditorStroke, 0xCC000000 },
                                        Case { Colours::ChordMutedOverlay, 0x80000000 },
                                        Case { Colours::ChordMutedBackground, 0x66000000 },
                                        Case { Colours::FretboardNoteBg, 0x00000000 },
                                        Case { Colours::FretboardFretNumber, 0xFF999999 },
                                        Case { Colours::FretboardNoteEmptyText, 0x4C999999 },
                                        Case { Colours::NoteSelectionFill, 0x1AFFFFFF },
                                        Case { Colours::PopUpMenuHoveredBackground, 0xBF5EADB2 },
                                        Case { Colours::ScrollbarThumb, 0x73FFFFFF },
                                        Case { Colours::BUTTON_TXT_ACTIVE, 0xFFFFFFFF },
                                        Case { Colours::SearchTextEditorOutline, 0x1AFFFFFF },
                                        Case { ::Stylesheet::PLUGIN_TITLEBAR_COLOR, 0xFF403643 } })
        EXPECT_EQ (colour.getARGB(), argb) << colour.toString();
}

TEST (Palette, EqualValuesAreSeparateColours)
{
    EXPECT_EQ (Colours::PopUpMenuSelectedBackground, Colours::SecHighlight);
    EXPECT_EQ (Colours::ScrollbarCircle, Colours::LabelActive);
    // Comparing addresses shows that neither name is a reference to the other, so one colour can
    // be changed without moving the other.
    EXPECT_NE (&Colours::PopUpMenuSelectedBackground, &Colours::SecHighlight);
}

TEST (Tooltips, ComposedEmptyAndUntrimmedTexts)
{
    // The bytes beyond ASCII have to go through CharPointer_UTF8, because a juce::String made from
    // a plain char pointer expects ASCII.
    EXPECT_EQ (Tooltips::Undo, juce::String (juce::CharPointer_UTF8 ("Undo last action : \xe2\x8c\x98Z")));
    EXPECT_EQ (Tooltips::Redo, juce::String (juce::CharPointer_UTF8 ("Redo last action : \xe2\x8c\x98\xe2\x87\xa7Z")));
    EXPECT_EQ (Tooltips::ChordExploreLight, "Light Side: Left click to preview chord, right click for more options");
    // The second half is taken from another tooltip, so editing ChordPreview changes this text
    // too.
    EXPECT_EQ (Tooltips::ChordExploreDark, "Dark Side: " + Tooltips::ChordPreview);
    EXPECT_TRUE (Tooltips::SidebarArpOctave.isEmpty());
    // The leading space belongs to the expected text, and trimming it in the constant would fail
    // here.
    EXPECT_EQ (Tooltips::ArrangeGrid, " Select a division resolution for editing chord and MIDI clips");
    EXPECT_EQ (Tooltips::SettingRescan, "Scan your computer for plugins to use with Tonvia 3");
}

TEST (Tooltips, SharedTexts)
{
    // These pairs are compared by content, so rewording one tooltip means rewording its partner.
    EXPECT_EQ (Tooltips::ProgPreview, Tooltips::CO5Preview);
    EXPECT_EQ (Tooltips::SecScalePreview, Tooltips::CO5Preview);
    EXPECT_EQ (Tooltips::SidebarModsRange, Tooltips::SidebarModsTranspose);
    EXPECT_EQ (Tooltips::SidebarModsChordDenDensity, Tooltips::SidebarModsTimeDensity);
}

TEST (StyleIdentifiers, Texts)
{
    // The first two are compared as they are and the next two through toString(). Their use
    // differs as well: TonviaLnf is tested with sidebarTextButton as a component name, and with
    // settingsComboBox and radioToggle as property keys.
    EXPECT_EQ (Style::sidebarTextButton, "sidebar-text-button");
    EXPECT_EQ (Style::suggestPatternButton, "suggest-pattern-button");
    EXPECT_EQ (Style::settingsComboBox.toString(), "settings-combo-box");
    // The pop-up tests look this property up by its literal text, so renaming it means changing
    // them too.
    EXPECT_EQ (Style::radioToggle.toString(), "radio-toggle");
}
} // namespace
} // namespace Tonvia::UI
