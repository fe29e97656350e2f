#pragma once

#include "UI/Components/GuitarChordPositionSelector.h"
#include "UI/Components/ScrollableLabel.h"

#include <functional>
#include <memory>
#include <vector>

namespace Tonvia::Data
{
struct ChordPositionData;
struct InstrumentData;
} // namespace Tonvia::Data

namespace Tonvia::UI::Components
{
/** One chord as a guitar chord chart: strings and frets with the nut or the first fret's number,
    a dot with its finger for every fretted string, barres, crosses over muted and rings over open
    strings, under a label coloured by how the chord fits the scale. The pill below steps through
    the chord's shapes and reports each step to the owner. Reads no model. */
class GuitarChordComponent : public juce::Component
{
public:
    /** The label's colour: every note in the scale, one note outside it, two or more outside. */
    enum Type
    {
        InScale = 0,
        OutScale = 1,
        OutSet = 2
    };

    using Positions = std::vector<std::shared_ptr<const Data::ChordPositionData>>;

    /** A chart of the instrument's strings for the shapes, named `chordName`, standing for the
        clip `clipUid`. */
    GuitarChordComponent (std::shared_ptr<const Data::InstrumentData> instrument, Positions positions, juce::String chordName,
                          unsigned int clipUid);
    ~GuitarChordComponent() override;

    /** Called with the new shape index and the clip uid whenever the pill steps. */
    std::function<void (int, unsigned int)> onPositionChanged;

    /** Shows shape `index`; an index outside the shapes shows the first. */
    void setPositionIndex (int index);

    /** The label's colour; the owner sets it right after construction, so it does not repaint. */
    void setType (Type newType) noexcept { type = newType; }

    /** The shape shown. */
    int getPositionIndex() const noexcept { return positionIndex; }

    /** The number of shapes. */
    int getNumPositions() const noexcept { return static_cast<int> (positions.size()); }

    /** The chord's name and the clip the chart stands for. */
    const juce::String& getChordName() const noexcept { return chordName; }
    unsigned int getClipUid() const noexcept { return clipUid; }

    /** The pill under the chart. */
    GuitarChordPositionSelector& getSelector() noexcept { return selector; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    struct Grid;

    int stepPosition();
    const Data::ChordPositionData* shownPosition() const;
    void drawBaseFret (juce::Graphics&, const Grid&, const Data::ChordPositionData&) const;
    void drawBarres (juce::Graphics&, const Grid&, const Data::ChordPositionData&, const std::vector<int>& fingers) const;
    void drawStrings (juce::Graphics&, const Grid&, const Data::ChordPositionData&, const std::vector<int>& fingers) const;

    std::shared_ptr<const Data::InstrumentData> instrument;
    Positions positions;
    juce::String chordName;
    ScrollableLabel label;
    juce::Rectangle<int> labelArea;
    Type type = InScale;
    int positionIndex = 0;
    GuitarChordPositionSelector selector;
    unsigned int clipUid;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuitarChordComponent)
};
} // namespace Tonvia::UI::Components
