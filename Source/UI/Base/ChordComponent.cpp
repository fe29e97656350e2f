#include "UI/Base/ChordComponent.h"

#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"

namespace Tonvia::UI::Components
{
ChordComponent::ChordComponent (Plugin::PluginAudioProcessor& processorToUse, const ClipPtr& clipToShow, Utility::MultiSelectedItem<ClipPtr>* selection,
                                Utility::HoveredItem<ClipPtr>* hover, bool keepVisibleWhileDragging)
    : ClipComponent (processorToUse, clipToShow, selection, hover, false), keepVisible (keepVisibleWhileDragging)
{
}

ChordComponent::~ChordComponent() = default;

void ChordComponent::setIsMaster (bool isMaster)
{
    master = isMaster;
}

void ChordComponent::setIsRound (bool isRound)
{
    round = isRound;
    repaint();
}

void ChordComponent::setIsSketch (bool isSketch)
{
    sketch = isSketch;
}

void ChordComponent::paint (juce::Graphics& g)
{
    const auto bounds = getDrawnBounds();
    const auto corner = round ? juce::jmin (bounds.getWidth(), bounds.getHeight()) * 0.5f : 4.0f;
    g.setColour (isSelected() ? Stylesheet::Colours::ChordSelectedBackground : Stylesheet::Colours::ChordSetDefaultBackground);
    g.fillRoundedRectangle (bounds, corner);
    g.setColour (Stylesheet::Colours::ChordSetLightStroke);
    g.drawRoundedRectangle (bounds.reduced (0.5f), corner, 1.0f);

    const auto shown = getSequencerClip();
    const auto sequence = shown != nullptr ? shown->getNoteSequence() : nullptr;

    if (sequence == nullptr)
        return;

    g.setColour (Stylesheet::Colours::LabelActive);
    g.setFont (Stylesheet::getInterMedium().withHeight (12.0f));
    g.drawFittedText (sequence->getChordName (true), bounds.reduced (4.0f).toNearestInt(), juce::Justification::centred, 2);
}

void ChordComponent::paintOverChildren (juce::Graphics& g)
{
    if (! isSelected())
        return;

    const auto bounds = getDrawnBounds().reduced (0.5f);
    g.setColour (Stylesheet::Colours::ChordSelectedStroke);
    g.drawRoundedRectangle (bounds, round ? juce::jmin (bounds.getWidth(), bounds.getHeight()) * 0.5f : 4.0f, 1.0f);
}
} // namespace Tonvia::UI::Components
