/*
 * Paints a volume fader in two layers, a stereo level meter below and a handle image on top. Timer
 * 1 polls the level source and asks for a repaint only when a level has moved; painting then reads
 * the levels again through readLevels instead of using the polled copies. Resizing prepares the
 * two bars and the gradient that painting relies on, and sets the drag distance to the handle's
 * travel.
 */
#include "UI/Components/VerticalSliderWithMeter.h"

#include "UI/Components/LevelMeterScale.h"
#include "UI/Style/Colours.h"

#include <ImagesData.h>

namespace Tonvia::UI::Components
{
namespace Colours = Stylesheet::Colours;

namespace
{
constexpr float meterWidth = 4.0f, meterHeight = 87.0f;
} // namespace

VerticalSliderWithMeter::VerticalSliderWithMeter (ParameterManager& manager, const juce::String& parameterID,
                                                  const juce::String& labelText)
    : LabelledSlider (LinearVertical, labelText)
{
    // With an empty identifier no attachment is made and no parameter property is set, so the
    // fader stays unbound until its owner installs an attachment.
    if (parameterID.isNotEmpty())
    {
        attachment = std::make_unique<SliderAttachment> (manager, parameterID, *this);
        getProperties().set (ParameterManager::COMPONENT_PARAM_ID, parameterID);
    }

    setLookAndFeel (&lnf);

    // A bound fader shows its parameter's value; only an unbound one starts at 7.5.
    if (attachment == nullptr)
        setValue (7.5, juce::dontSendNotification);

    // Being opaque means nothing behind is drawn, so paint must cover the whole bounds itself.
    setOpaque (true);
    setPaintingIsUnclipped (true);
    juce::MultiTimer::startTimer (1, 33);
}

VerticalSliderWithMeter::~VerticalSliderWithMeter()
{
    setLookAndFeel (nullptr);
    juce::MultiTimer::stopTimer (1);
}

// The levels to paint: silence while disabled, the source's two channels when one is installed,
// otherwise a fixed pair so that a fader without a source still shows bars.
std::pair<float, float> VerticalSliderWithMeter::readLevels() const
{
    if (! isEnabled())
        return { 0.0f, 0.0f };

    if (getChannelLevel)
        return { getChannelLevel (0), getChannelLevel (1) };

    return { 0.5f, 0.4f };
}

// The inherited slider's own tick, separate from the meter's timer 1, which uses the overload with
// an identifier. It repaints whether or not the levels changed.
void VerticalSliderWithMeter::timerCallback()
{
    LabelledSlider::timerCallback();
    repaint();
}

void VerticalSliderWithMeter::timerCallback (int timerID)
{
    if (timerID != 1)
        return;

    const auto previous = std::pair { lastLeft, lastRight };

    if (getChannelLevel)
        std::tie (lastLeft, lastRight) = std::pair { getChannelLevel (0), getChannelLevel (1) };

    // Zeroing after the read makes disabling count as a level change, so the meter is redrawn
    // empty once and then stays quiet.
    if (! isEnabled())
        lastLeft = lastRight = 0.0f;

    if (levelsDiffer (lastLeft, previous.first) || levelsDiffer (lastRight, previous.second))
        repaint();
}

void VerticalSliderWithMeter::resized()
{
    juce::Slider::resized();
    const auto meter = juce::Rectangle<float> ((static_cast<float> (getWidth()) - meterWidth) / 2.0f,
                                               (static_cast<float> (getHeight()) - meterHeight) / 2.0f, meterWidth,
                                               meterHeight);
    // The 4-pixel meter is split into two touching bars of 2 pixels each, left channel first.
    leftBar = meter.withWidth (2.0f);
    rightBar = meter.withTrimmedLeft (2.0f);
    // The gradient spans the whole meter, not the lit part, so a colour belongs to a height and a
    // louder level uncovers the upper ones. The stop at 0.5 repeats the bottom colour, which
    // leaves the lower half in a single tone.
    gradient = juce::ColourGradient::vertical (Colours::SliderMeterTopFill, meter.getY(), Colours::SliderMeterBottomFill,
                                               meter.getBottom());
    gradient.addColour (0.25, Colours::SliderMeterMidFill);
    gradient.addColour (0.5, Colours::SliderMeterBottomFill);

    // At a height of 111 the handle travels 111 - 2 * 12 = 87 pixels, exactly the meter's height;
    // elsewhere the two differ, because the meter does not scale.
    const auto normal = static_cast<float> (juce::jmax (0, getHeight() - 2 * VerticalSliderWithMeterLnf::thumbRadius));
    setDragDistancesFromTrack (normal);
}

void VerticalSliderWithMeter::paint (juce::Graphics& g)
{
    setAlpha (isEnabled() ? 1.0f : 0.5f);
    // Painting is unclipped: fillAll would cover the siblings too.
    g.setColour (Colours::ContentFill);
    g.fillRect (getLocalBounds());

    const auto [left, right] = readLevels();
    const auto meter = getMeterBounds();
    {
        // The rounded clip and the gradient apply to the meter only; the saved state drops both
        // before the slider paints its handle.
        const juce::Graphics::ScopedSaveState saved (g);
        juce::Path clip;
        clip.addRoundedRectangle (meter, 2.0f);
        g.reduceClipRegion (clip);
        g.setColour (Colours::SliderMeterBackground);
        g.fillRect (meter);
        g.setGradientFill (gradient);

        // Each bar keeps its bottom and lowers its top: a proportion of 0.5 moves the top down by
        // 0.5 * 87 = 43.5 pixels, and a proportion of 0 leaves nothing to fill.
        for (const auto& [bar, level] : { std::pair { leftBar, left }, std::pair { rightBar, right } })
            g.fillRect (bar.withTop (bar.getY() + (1.0f - levelToBarProportion (level)) * meterHeight));
    }

    juce::Slider::paint (g);
}

VerticalSliderWithMeter::VerticalSliderWithMeterLnf::VerticalSliderWithMeterLnf()
    : handle (juce::ImageCache::getFromMemory (Assets::Images::meter_slider_handle_png,
                                               Assets::Images::meter_slider_handle_pngSize))
{
}

juce::Slider::SliderLayout VerticalSliderWithMeter::VerticalSliderWithMeterLnf::getSliderLayout (juce::Slider& slider)
{
    const auto bounds = slider.getLocalBounds();
    return { bounds.withTrimmedTop (thumbRadius).withHeight (juce::jmax (0, bounds.getHeight() - 2 * thumbRadius)), {} };
}

int VerticalSliderWithMeter::VerticalSliderWithMeterLnf::getSliderThumbRadius (juce::Slider&) { return thumbRadius; }

void VerticalSliderWithMeter::VerticalSliderWithMeterLnf::drawLinearSlider (juce::Graphics& g, int x, int, int width, int,
                                                                            float sliderPos, float, float,
                                                                            juce::Slider::SliderStyle, juce::Slider&)
{
    const auto centre = juce::Point<float> (static_cast<float> (x) + static_cast<float> (width) / 2.0f, sliderPos);
    // The handle's square is as wide as two thumb radii and is rounded to whole coordinates before
    // it is drawn.
    g.drawImage (handle, juce::Rectangle<float> (24.0f, 24.0f).withCentre (centre).toNearestInt().toFloat(),
                 juce::RectanglePlacement::fillDestination);
}
} // namespace Tonvia::UI::Components
