#include "UI/Style/Stylesheet.h"

#include <FontsData.h>
#include <ImagesData.h>

namespace Tonvia::UI::Stylesheet
{
namespace
{
juce::Font fontFrom (const char* data, int size)
{
    return juce::Font (juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size)));
}

juce::Image imageFrom (const char* data, int size)
{
    return juce::ImageCache::getFromMemory (data, size);
}

// A cursor holds an X cursor of the display connection, which the framework closes when a host
// deletes the last plug-in instance but keeps the library loaded: the cursors therefore go at
// the framework's shutdown and are made again by the next request.
class Cursors : public juce::DeletedAtShutdown
{
public:
    Cursors() = default;
    ~Cursors() override { clearSingletonInstance(); }

    std::optional<juce::MouseCursor> cut, glue, pencil, erase;

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (Cursors)
};

JUCE_IMPLEMENT_SINGLETON (Cursors)

const juce::MouseCursor& cursorFrom (std::optional<juce::MouseCursor>& cursor, const juce::Image& image,
                                     juce::Point<int> hotSpot)
{
    if (! cursor.has_value())
        cursor.emplace (image, hotSpot.x, hotSpot.y, cursorImageScale);

    return *cursor;
}
} // namespace

juce::Font getInterRegular()
{
    static const juce::Font font = fontFrom (Assets::Fonts::InterRegular_ttf, Assets::Fonts::InterRegular_ttfSize);
    return font;
}

juce::Font getInterMedium()
{
    static const juce::Font font = fontFrom (Assets::Fonts::InterMedium_ttf, Assets::Fonts::InterMedium_ttfSize);
    return font;
}

juce::Font getInterSemiBold()
{
    static const juce::Font font = fontFrom (Assets::Fonts::InterSemiBold_ttf, Assets::Fonts::InterSemiBold_ttfSize);
    return font;
}

juce::Font getNotoMusicRegular()
{
    static const juce::Font font = fontFrom (Assets::Fonts::NotoMusicRegular_ttf,
                                             Assets::Fonts::NotoMusicRegular_ttfSize);
    return font;
}

const juce::MouseCursor& getCutCursor()
{
    const auto image = imageFrom (Assets::Images::cut_on_icon_png, Assets::Images::cut_on_icon_pngSize);
    const auto hotSpot = juce::Point<int> (static_cast<int> (static_cast<float> (image.getWidth()) * 0.5f / cursorImageScale),
                                           static_cast<int> (static_cast<float> (image.getHeight()) * 0.5f / cursorImageScale));
    return cursorFrom (Cursors::getInstance()->cut, image, hotSpot);
}

const juce::MouseCursor& getGlueCursor()
{
    const auto image = imageFrom (Assets::Images::glue_on_icon_png, Assets::Images::glue_on_icon_pngSize);
    return cursorFrom (Cursors::getInstance()->glue, image, { 16, 35 });
}

const juce::MouseCursor& getPencilCursor()
{
    const auto image = imageFrom (Assets::Images::draw_on_icon_png, Assets::Images::draw_on_icon_pngSize);
    return cursorFrom (Cursors::getInstance()->pencil, image, { 16, 34 });
}

const juce::MouseCursor& getEraseCursor()
{
    const auto image = imageFrom (Assets::Images::erase_on_icon_png, Assets::Images::erase_on_icon_pngSize);
    return cursorFrom (Cursors::getInstance()->erase, image, { 26, 38 });
}
} // namespace Tonvia::UI::Stylesheet
