/*
 * Shows a parameter as two adjoining halves and writes 0 or 1 when one is pressed. The selected
 * index drives the painting and is set both by presses and by parameter changes arriving through
 * the attachment. resized() computes the rectangles and outlines that painting and mouse handling
 * use, so it must run before them.
 */
#include "UI/Components/TwoOptionsToggle.h"

#include "Plugin/PluginProcessor.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"
#include "UI/Style/Tooltips.h"

namespace Tonvia::UI::Components
{
namespace Colours = Stylesheet::Colours;

TwoOptionsToggle::TwoOptionsToggle (Plugin::PluginAudioProcessor& processor, juce::String identifier)
    : manager (processor.getParameterManager()), parameterID (std::move (identifier))
{
    // Read directly so that the first paint is right before any change arrives; any value other
    // than zero counts as the second option.
    selected = manager.getValue (parameterID) != 0.0f ? 1 : 0;

    if (parameterID.isNotEmpty())
    {
        attachment.emplace (manager, parameterID);
        observer.emplace (*this, *attachment);
    }
}

TwoOptionsToggle::~TwoOptionsToggle()
{
    // The observer refers to this object and the attachment, so it goes first.
    observer.reset();
}

void TwoOptionsToggle::onAttachmentParameterChanged (IAttachment&, float value, bool)
{
    const auto option = value != 0.0f ? 1 : 0;

    // A press has already stored its option, so its own change coming back does nothing here.
    if (option != selected)
    {
        selected = option;
        repaint();
    }
}

void TwoOptionsToggle::resized()
{
    const auto bounds = getLocalBounds().toFloat();
    // The inset of 1 pixel leaves room for the outline's stroke. A width of 102 gives 100, split
    // into 45 and 55.
    const auto w = juce::jmax (0.0f, bounds.getWidth() - 2.0f), h = juce::jmax (0.0f, bounds.getHeight() - 2.0f);
    const auto leftWidth = 0.45f * w;
    options[0] = { bounds.getX() + 1.0f, bounds.getY() + 1.0f, leftWidth, h };
    options[1] = { bounds.getX() + 1.0f + leftWidth, bounds.getY() + 1.0f, w - leftWidth, h };

    const auto radius = h / 2.0f;
    for (size_t i = 0; i < outlines.size(); ++i)
    {
        const auto& r = options[i];
        const auto left = i == 0;
        outlines[i].clear();
        // The flags round only the outer corners, left ones for the first option and right ones
        // for the second, so the halves meet in a straight edge.
        outlines[i].addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), radius, radius, left, ! left, left, ! left);
    }
}

void TwoOptionsToggle::paint (juce::Graphics& g)
{
    g.setColour (Colours::SecHighlight);
    g.fillPath (outlines[static_cast<size_t> (selected)]);

    // The outlines are stroked after the fill so that it does not cover them.
    g.setColour (Colours::TwoOptionsOutline);
    for (const auto& outline : outlines)
        g.strokePath (outline, juce::PathStrokeType (1.0f));

    g.setFont (Stylesheet::getInterMedium().withHeight (12.0f));
    for (size_t i = 0; i < options.size(); ++i)
    {
        g.setColour (static_cast<int> (i) == selected ? Colours::LabelBlack : Colours::LabelDefault);
        g.drawText (labels[i], options[i], juce::Justification::centred, true);
    }
}

void TwoOptionsToggle::mouseDown (const juce::MouseEvent& e)
{
    // A press on the border outside both halves keeps the selection, and the same value is written
    // again.
    if (options[0].contains (e.position))
        selected = 0;
    else if (options[1].contains (e.position))
        selected = 1;

    manager.setValue (parameterID, selected == 1 ? 1.0f : 0.0f, false);
    repaint();
}

void TwoOptionsToggle::mouseMove (const juce::MouseEvent& e)
{
    // The tip follows the half under the mouse; outside both, the last one stays.
    if (options[0].contains (e.position))
        setTooltip (Tooltips::CO5ShowNotes);
    else if (options[1].contains (e.position))
        setTooltip (Tooltips::CO5ShowVelocity);
}
} // namespace Tonvia::UI::Components
