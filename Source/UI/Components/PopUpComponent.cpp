/*
 * Lays out and paints a window inside a dimmed frame. The resized method computes windowBounds and
 * contentBounds, and painting, hit testing and the press handler all work from these. A size or
 * offset set afterwards moves nothing until resized runs again. Closing only hides the component,
 * so its settings stay until the next setSettings.
 */
#include "UI/Components/PopUpComponent.h"

#include "UI/Style/Stylesheet.h"

namespace Tonvia::UI::Components
{
namespace Colours = Stylesheet::Colours;

namespace
{
constexpr float cornerSize = 12.0f, titleBandHeight = 66.0f, contentMargin = 16.0f;
} // namespace

PopUpComponent::PopUpComponent (Tonvia::Plugin::PluginAudioProcessor&)
{
    titleLabel.setText ("NO TITLE SET", juce::dontSendNotification);
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setFont (Stylesheet::getInterMedium().withHeight (20.0f).withExtraKerningFactor (-0.04f));
    titleLabel.setColour (juce::Label::textColourId, Colours::LabelActive);
    addAndMakeVisible (titleLabel);

    closeButton.onClick = [this] { setVisible (false); };
    addAndMakeVisible (closeButton);

    // Brought to the front, the frame holds the keys itself: a search field inside waits for a click.
    setWantsKeyboardFocus (true);
}

PopUpComponent::~PopUpComponent() = default;

void PopUpComponent::setSettings (PopupSettings newSettings)
{
    settings = std::move (newSettings);
}

void PopUpComponent::setWindowSize (int width, int height)
{
    windowWidth = width;
    windowHeight = height;
}

void PopUpComponent::setTitleLabel (juce::String title)
{
    titleLabel.setText (title, juce::dontSendNotification);
}

void PopUpComponent::resized()
{
    const auto bounds = getLocalBounds().toFloat();
    const auto w = static_cast<float> (windowWidth), h = static_cast<float> (windowHeight);
    const auto left = bounds.getX() + bounds.getWidth() * 0.5f - w * 0.5f;
    const auto top = positionOffset ? 71.0f : bounds.getY() + bounds.getHeight() * 0.5f - h * 0.5f;

    // Nothing is clamped: a window larger than the frame may start above or left of it.
    windowBounds = { left, top, w, h };
    // In a frame of 1000 by 700, a window of 600 by 400 starts at 200, 150 (or 200, 71 with the
    // offset). Its content area then starts at 216, 216 and measures 568 by 318: a margin at the
    // left, right and bottom, the title band at the top.
    contentBounds = { left + contentMargin, top + titleBandHeight, juce::jmax (0.0f, w - 2.0f * contentMargin),
                      juce::jmax (0.0f, juce::jmax (0.0f, h - titleBandHeight) - contentMargin) };

    const auto l = juce::roundToInt (left), t = juce::roundToInt (top), wr = juce::roundToInt (w);
    titleLabel.setBounds (l, t, wr, static_cast<int> (titleBandHeight));
    // From 19 down, a button 28 high has its centre at 33, the middle of the 66-pixel title band;
    // its right edge lies 34 pixels inside the window's.
    closeButton.setBounds (l + wr - 62, t + 19, 28, 28);
}

void PopUpComponent::paint (juce::Graphics& g)
{
    // The order matters: each layer covers the one before, first the dimming, then the window,
    // then the content area.
    g.fillAll (Colours::PopUpOverlay);

    g.setColour (Colours::PopUpFill);
    g.fillRoundedRectangle (windowBounds, cornerSize);
    g.setColour (Colours::PopUpOuterStroke);
    g.drawRoundedRectangle (windowBounds.reduced (1.0f), cornerSize, 1.0f);
    g.setColour (Colours::PopUpInnerStroke);
    g.drawRoundedRectangle (windowBounds.reduced (2.0f), cornerSize, 1.0f);

    g.setColour (Colours::PopUpContentFill);
    g.fillRoundedRectangle (contentBounds, cornerSize);
    g.setColour (Colours::PopUpContentOuterStroke);
    g.drawRoundedRectangle (contentBounds.reduced (0.5f), cornerSize, 1.0f);
}

void PopUpComponent::paintOverChildren (juce::Graphics& g)
{
    g.setColour (Colours::PopUpInnerStroke.withAlpha (0.05f));
    g.drawRoundedRectangle (contentBounds.reduced (1.5f), cornerSize, 1.0f);

    // The ring between the two shapes hides what scrolled children draw past the rounded corners.
    juce::Path ring;
    ring.addRectangle (contentBounds.expanded (5.0f));
    ring.addRoundedRectangle (contentBounds.reduced (0.5f), 14.0f);
    // Under the even-odd rule the rounded shape cuts a hole into the larger rectangle, so only the
    // band between them is filled and the content stays visible.
    ring.setUsingNonZeroWinding (false);
    g.setColour (Colours::PopUpFill);
    g.fillPath (ring);
}

bool PopUpComponent::hitTest (int x, int y)
{
    // Returning false lets JUCE offer the press to what lies behind. The mouseDown below then gets
    // no press from outside the window, which is why the pop-up stays open.
    if (allowClicksUnder)
        return windowBounds.contains (static_cast<float> (x), static_cast<float> (y));

    return getLocalBounds().contains (x, y);
}

void PopUpComponent::mouseDown (const juce::MouseEvent& e)
{
    if (! windowBounds.contains (e.position))
        setVisible (false);
}
} // namespace Tonvia::UI::Components
