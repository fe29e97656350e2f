#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace Tonvia::Test
{
/** One glyph a component painted: the font's glyph number and where its baseline starts, in the
    coordinates of the component that drew it. */
struct PaintedGlyph
{
    int glyph;
    float x, baseline;
};

/** The glyphs a component (and its children) paints, in painting order, caught by a software
    renderer that notes every glyph before it draws it. */
inline std::vector<PaintedGlyph> paintedGlyphsOf (juce::Component& component)
{
    struct NotingRenderer : juce::LowLevelGraphicsSoftwareRenderer
    {
        using juce::LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;

        void drawGlyph (int glyph, const juce::AffineTransform& transform) override
        {
            glyphs.push_back ({ glyph, transform.getTranslationX(), transform.getTranslationY() });
            juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyph, transform);
        }

        std::vector<PaintedGlyph> glyphs;
    };

    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    NotingRenderer renderer (image);
    {
        juce::Graphics g (renderer);
        component.paintEntireComponent (g, true);
    }
    return renderer.glyphs;
}

/** Whether a label paints every letter of its text, in order, and nothing of it beyond its top or
    bottom edge: no ellipsis in place of letters, no line pushed out of the box. */
inline bool showsWholeText (const juce::Label& labelShown)
{
    // Painting changes nothing of the label; the framework only paints through a non-const one.
    auto& label = const_cast<juce::Label&> (labelShown);
    const auto font = label.getFont();
    juce::Array<int> wanted;
    juce::Array<float> offsets;
    const auto letters = label.getText().removeCharacters (" \t\r\n");
    font.getGlyphPositions (letters, wanted, offsets);

    const auto painted = paintedGlyphsOf (label);
    std::vector<int> shown;
    for (const auto& glyph : painted)
    {
        if (glyph.baseline - font.getAscent() < -1.0f || glyph.baseline + font.getDescent() > static_cast<float> (label.getHeight()) + 1.0f)
            return false;
        shown.push_back (glyph.glyph);
    }

    return shown == std::vector<int> (wanted.begin(), wanted.end());
}
} // namespace Tonvia::Test
