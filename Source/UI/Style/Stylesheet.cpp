/*
 * Hands out the fonts and tool cursors from one lazily created holder, Resources. Each getter
 * fetches the singleton and passes one of its empty slots together with the embedded data; font()
 * or cursor() fills the slot on the first request, under a lock, and later requests reuse it. The
 * holder is deleted at the framework's shutdown, after which the next getter call builds a new
 * one.
 */
#include "UI/Style/Stylesheet.h"

#include <FontsData.h>
#include <ImagesData.h>

namespace Tonvia::UI::Stylesheet
{
namespace
{
juce::Image imageFrom (const char* data, int size)
{
    return juce::ImageCache::getFromMemory (data, size);
}

// Cursors hold X cursors of the display connection, which the framework closes when a host
// deletes the last plug-in instance but keeps the library loaded; typefaces kept past the
// framework's shutdown would outlive its leak checks. Both therefore go at the framework's
// shutdown and are made again by the next request.
class Resources : public juce::DeletedAtShutdown
{
public:
    Resources() = default;
    // Without this the singleton pointer would still lead to the deleted object, and the next
    // getInstance() would return it.
    ~Resources() override { clearSingletonInstance(); }

    // Takes the slot by reference so that the check and the creation happen under one lock; two
    // threads asking at once cannot both create the typeface. The returned Font holds its own
    // counted reference to it.
    juce::Font font (juce::Typeface::Ptr& typeface, const char* data, int size)
    {
        const juce::ScopedLock sl (lock);

        if (typeface == nullptr)
            typeface = juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));

        return juce::Font (typeface);
    }

    // The image and hot spot matter only on the call that fills the slot. The reference stays
    // valid after the lock is released, because a filled slot is not changed again, but it ends
    // with this object at shutdown, so it should not be kept beyond that.
    const juce::MouseCursor& cursor (std::optional<juce::MouseCursor>& cursor, const juce::Image& image,
                                     juce::Point<int> hotSpot)
    {
        const juce::ScopedLock sl (lock);

        if (! cursor.has_value())
            cursor.emplace (image, hotSpot.x, hotSpot.y, cursorImageScale);

        return *cursor;
    }

    juce::Typeface::Ptr interRegular, interMedium, interSemiBold, notoMusicRegular;
    std::optional<juce::MouseCursor> cut, glue, pencil, erase;

    // False permits a new instance after the old one was deleted, which a host that reopens the
    // plug-in without unloading the library depends on.
    JUCE_DECLARE_SINGLETON (Resources, false)

private:
    // Guards the slots above; they are to be filled only through font() and cursor().
    juce::CriticalSection lock;
};

JUCE_IMPLEMENT_SINGLETON (Resources)
} // namespace

juce::Font getInterRegular()
{
    auto& resources = *Resources::getInstance();
    return resources.font (resources.interRegular, Assets::Fonts::InterRegular_ttf, Assets::Fonts::InterRegular_ttfSize);
}

juce::Font getInterMedium()
{
    auto& resources = *Resources::getInstance();
    return resources.font (resources.interMedium, Assets::Fonts::InterMedium_ttf, Assets::Fonts::InterMedium_ttfSize);
}

juce::Font getInterSemiBold()
{
    auto& resources = *Resources::getInstance();
    return resources.font (resources.interSemiBold, Assets::Fonts::InterSemiBold_ttf,
                           Assets::Fonts::InterSemiBold_ttfSize);
}

juce::Font getNotoMusicRegular()
{
    auto& resources = *Resources::getInstance();
    return resources.font (resources.notoMusicRegular, Assets::Fonts::NotoMusicRegular_ttf,
                           Assets::Fonts::NotoMusicRegular_ttfSize);
}

const juce::MouseCursor& getCutCursor()
{
    const auto image = imageFrom (Assets::Images::cut_on_icon_png, Assets::Images::cut_on_icon_pngSize);
    // The hot spot is in on-screen units while the image is larger by cursorImageScale, hence the
    // division: an image 50 pixels wide shows 40 wide and gets its hot spot at 50 * 0.5 / 1.25 =
    // 20. Fractions are cut off.
    const auto centre = juce::Point<int> (static_cast<int> (static_cast<float> (image.getWidth()) * 0.5f / cursorImageScale),
                                          static_cast<int> (static_cast<float> (image.getHeight()) * 0.5f / cursorImageScale));
    auto& resources = *Resources::getInstance();
    return resources.cursor (resources.cut, image, centre);
}

const juce::MouseCursor& getGlueCursor()
{
    // The image is looked up on each call, even when the cursor exists already; the image cache
    // keeps that cheap. The pencil and eraser getters work the same way.
    auto& resources = *Resources::getInstance();
    return resources.cursor (resources.glue, imageFrom (Assets::Images::glue_on_icon_png, Assets::Images::glue_on_icon_pngSize),
                             { 16, 35 });
}

const juce::MouseCursor& getPencilCursor()
{
    auto& resources = *Resources::getInstance();
    return resources.cursor (resources.pencil, imageFrom (Assets::Images::draw_on_icon_png, Assets::Images::draw_on_icon_pngSize),
                             { 16, 34 });
}

const juce::MouseCursor& getEraseCursor()
{
    auto& resources = *Resources::getInstance();
    return resources.cursor (resources.erase, imageFrom (Assets::Images::erase_on_icon_png, Assets::Images::erase_on_icon_pngSize),
                             { 26, 38 });
}
} // namespace Tonvia::UI::Stylesheet
