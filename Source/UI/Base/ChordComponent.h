#pragma once

#include "UI/Base/ClipComponent.h"

namespace Tonvia::UI::Components
{
/** The view of a chord clip on a master track: a tile with the chord's name, drawn round on
    the Explore circle. */
class ChordComponent : public ClipComponent,
                       public juce::SettableTooltipClient
{
public:
    /** With keep-visible-while-dragging set, a drag never hides the dragged views. */
    ChordComponent (Plugin::PluginAudioProcessor& processorToUse, const ClipPtr& clip, Utility::MultiSelectedItem<ClipPtr>* selection,
                    Utility::HoveredItem<ClipPtr>* hover, bool keepVisibleWhileDragging);
    ~ChordComponent() override;

    /** Whether the view stands on the main arrangement's master track. */
    void setIsMaster (bool isMaster);

    /** Whether the tile is drawn round. */
    void setIsRound (bool isRound);

    /** Whether the view stands on a Sketch row. */
    void setIsSketch (bool isSketch);

    /** The flags last set. */
    bool getIsMaster() const noexcept { return master; }
    bool getIsRound() const noexcept { return round; }
    bool getIsSketch() const noexcept { return sketch; }
    bool getKeepVisibleWhileDragging() const noexcept { return keepVisible; }

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;

private:
    bool keepVisible;
    bool master = false, round = false, sketch = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordComponent)
};
} // namespace Tonvia::UI::Components
