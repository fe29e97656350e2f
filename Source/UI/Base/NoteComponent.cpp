/*
 * Draws one note as a bar and passes its mouse gestures and edge resizes on to the editor. Calls
 * that hand over a shared pointer first lock weak_from_this, so a view without a shared owner
 * forwards none of them. The selection reports back through onSelectedItemsChanged, which only
 * switches the outline.
 */
#include "UI/Base/NoteComponent.h"

#include "UI/Style/Colours.h"

namespace Tonvia::UI::Components
{
NoteComponent::NoteComponent (Editor& editorToUse, const Sequencer::TransformedNote& noteToShow, Selection& selection)
    : editor (editorToUse),
      note (noteToShow),
      leftHandle (*this, EdgeResizer::leftEdge, false, false, &constrainer),
      rightHandle (*this, EdgeResizer::rightEdge, false, false, &constrainer)
{
    // A view no shared pointer owns (a placeholder) cannot name itself to the editor.
    constrainer.boundsCallback = [this] (juce::Rectangle<int> bounds, juce::Rectangle<int> previous, bool left, bool right) {
        // Passes the view by reference, so the bounds check needs no shared owner, unlike the
        // resize start and end.
        return editor.onConstrainerCheckBounds (bounds, previous, left, right, *this);
    };
    constrainer.resizeEndCallback = [this] {
        if (const auto view = weak_from_this().lock())
            editor.onConstrainerResizeEnd (view);
    };
    constrainer.resizeStartCallback = [this] {
        if (const auto view = weak_from_this().lock())
            editor.onConstrainedResizeStart (view);
    };
    constrainer.setMinimumWidth (4);
    addAndMakeVisible (leftHandle);
    addAndMakeVisible (rightHandle);
    selectionObservation.emplace (*this, selection);
    setRepaintsOnMouseActivity (true);
}

NoteComponent::~NoteComponent()
{
    // Ends the selection notifications before the rest of the view is torn down. The callbacks are
    // cleared next because they capture this.
    selectionObservation.reset();
    constrainer.boundsCallback = nullptr;
    constrainer.resizeStartCallback = nullptr;
    constrainer.resizeEndCallback = nullptr;
}

void NoteComponent::mouseDown (const juce::MouseEvent& event)
{
    juce::Component::mouseDown (event);

    if (const auto view = weak_from_this().lock())
        editor.mouseDownNoteComponent (event, view);
}

void NoteComponent::mouseDrag (const juce::MouseEvent& event)
{
    juce::Component::mouseDrag (event);
    // Keeps drag events coming every 3 ms while the button is held, so the editor is also called
    // when the mouse rests.
    beginDragAutoRepeat (3);

    if (const auto view = weak_from_this().lock())
        editor.mouseDragNoteComponent (event, view);
}

void NoteComponent::mouseUp (const juce::MouseEvent& event)
{
    juce::Component::mouseUp (event);

    if (const auto view = weak_from_this().lock())
        editor.mouseUpNoteComponent (event, view);
}

void NoteComponent::mouseDoubleClick (const juce::MouseEvent& event)
{
    juce::Component::mouseDoubleClick (event);

    if (const auto view = weak_from_this().lock())
        editor.mouseDoubleClickNoteComponent (event, view);
}

void NoteComponent::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto base = detached ? Stylesheet::Colours::NoteDetachedBackground : Stylesheet::Colours::NoteDefaultBackground;
    g.setColour (base.brighter (isMouseOverOrDragging() ? 0.25f : 0.0f));
    g.fillRoundedRectangle (bounds, 1.0f);

    // Velocity 1 gives no line and 127 the full width less 2 pixels at each side. In a bar 67
    // wide, velocity 64 gives 63 * 63 / 126 = 31.5. Velocity 0 would be negative and is clamped.
    const auto lineWidth = juce::jmax (0.0f, static_cast<float> (note.noteVelocity - 1) * (bounds.getWidth() - 4.0f) / 126.0f);
    g.setColour (Stylesheet::Colours::NoteLine);
    g.fillRect (bounds.getX() + 2.0f, bounds.getY() + (bounds.getHeight() - 2.0f) / 2.0f, lineWidth, 2.0f);

    if (selected)
    {
        g.setColour (Stylesheet::Colours::NoteSelectedStroke);
        // The half pixel inset keeps the 1 pixel stroke inside the bounds.
        g.drawRoundedRectangle ({ bounds.getX() + 0.5f, bounds.getY() + 0.5f, juce::jmax (0.0f, bounds.getWidth() - 1.0f),
                                  juce::jmax (0.0f, bounds.getHeight() - 1.0f) },
                                1.0f, 1.0f);
    }
}

void NoteComponent::resized()
{
    const auto bounds = getLocalBounds();
    const auto width = bounds.getWidth();
    // Narrow notes shrink their handles to leave a middle to grab: width 5 gives two handles of 2
    // and 1 pixel between, while width 7 gives 3, 1 and 3.
    const auto handleWidth = width < 7 ? static_cast<int> (static_cast<float> (width) * 0.4f) : 3;
    const auto inset = static_cast<int> (static_cast<float> (bounds.getHeight()) * 0.05f);
    const auto handleHeight = juce::jmax (0, bounds.getHeight() - 2 * inset);
    const auto leftWidth = juce::jmax (0, juce::jmin (width, handleWidth));
    const auto rightWidth = juce::jmax (0, juce::jmin (handleWidth, width - leftWidth));

    leftHandle.setBounds (bounds.getX(), bounds.getY() + inset, leftWidth, handleHeight);
    rightHandle.setBounds (bounds.getRight() - rightWidth, bounds.getY() + inset, rightWidth, handleHeight);
}

void NoteComponent::onSelectedItemsChanged (const std::shared_ptr<NoteComponent>& item, bool isNowSelected)
{
    // The notification names the view that changed, which may be another note's.
    if (item.get() != this)
        return;

    selected = isNowSelected;
    repaint();
}
} // namespace Tonvia::UI::Components
