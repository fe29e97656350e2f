/*
 * Turns a position in quarter notes into bar and beat text, kept as an attributed string that
 * paint() merely draws. setCurrentPpq() remembers its last input and returns early when nothing
 * changed, so frequent calls stay cheap.
 */
#include "UI/Components/TransportLabelComponent.h"

#include "Plugin/PluginProcessor.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"

#include <cmath>
#include <limits>

namespace Tonvia::UI::Components
{
namespace Colours = Stylesheet::Colours;

namespace
{
bool samePosition (float a, float b)
{
    // The tolerance grows with the values, about 0.000012 at 100; the tiny fixed limit covers two
    // values at or next to zero.
    const auto difference = std::abs (a - b);
    return difference <= std::numeric_limits<float>::min()
           || difference <= std::numeric_limits<float>::epsilon() * juce::jmax (std::abs (a), std::abs (b));
}

int orCommonTime (int number) { return number < 1 ? 4 : number; }
} // namespace

TransportLabelComponent::TransportLabelComponent (Plugin::PluginAudioProcessor& processorToUse) : processor (processorToUse) {}

void TransportLabelComponent::setCurrentPpq (float position)
{
    // The transport hands a host's time signature on as it comes.
    const auto signature = processor.getTransport().getTimeSignature();
    const auto numerator = orCommonTime (signature.numerator), denominator = orCommonTime (signature.denominator);

    if (! std::isfinite (position))
        position = 0.0f;

    if (numerator == lastNumerator && denominator == lastDenominator && samePosition (position, lastPosition))
        return;

    // Beats are counted in the denominator's unit. In 6/8, position 9.5 gives 19 eighths: the
    // remainder 1 makes beat 2, and 3 full bars make bar 4, shown as "004.2". Bar numbers of three
    // or more digits get no zeros.
    const auto beats = std::floor (static_cast<double> (denominator) * static_cast<double> (position) * 0.25);
    const auto beatText = juce::String (std::fmod (beats, static_cast<double> (numerator)) + 1.0, 0);
    const auto barText = juce::String (std::floor (beats / static_cast<double> (numerator)) + 1.0, 0);
    const auto zeros = juce::String::repeatedString ("0", juce::jmax (0, 3 - barText.length()));

    display.clear();
    display.setJustification (juce::Justification::centredLeft);
    display.append (zeros, Stylesheet::getInterSemiBold().withHeight (15.0f).withExtraKerningFactor (0.1f), Colours::LabelDefaultDisabled);
    display.append (barText + "." + beatText, Stylesheet::getInterMedium().withHeight (15.0f).withExtraKerningFactor (0.1f), Colours::LabelDefault);

    // The remembered signature starts at -1, which orCommonTime() never returns, so the first call
    // always builds the text.
    lastPosition = position;
    lastNumerator = numerator;
    lastDenominator = denominator;
    repaint();
}

void TransportLabelComponent::paint (juce::Graphics& g)
{
    display.draw (g, getLocalBounds().toFloat());
}
} // namespace Tonvia::UI::Components
