/*
 * Runs rows that each own a temporary preview clip, made and freed through two functions held by
 * the list. A row asks for its clip when it comes on screen and gives it back when it goes off,
 * takes an entry with another text or is deleted; a clipUid of 0 means it holds none. After a
 * state load the uid is dropped without a release and the contents are built anew.
 */
#include "UI/Base/MotionPopUpMenu.h"

#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"

namespace Tonvia::UI::Components
{
MotionPopUpMenu::PreviewList::PreviewList (Plugin::PluginAudioProcessor& processorToUse, CreateFunction create, ReleaseFunction release)
    : processor (processorToUse), createClip (std::move (create)), releaseClip (std::move (release))
{
    listBox.setRowHeight (44);
}

MotionPopUpMenu::PreviewList::~PreviewList()
{
    // The rows die with the base's list box, after the release function: they let go of their
    // clips now, as rows out of view do.
    visibleAreaChanged ({});
    // Without a model the list box cannot call back into this object once its derived part is
    // gone.
    listBox.setModel (nullptr);
}

MotionPopUpMenu::PreviewListRow* MotionPopUpMenu::PreviewList::createNewListRow (const PreviewListEntry&)
{
    return new PreviewListRow (*this);
}

//==============================================================================
MotionPopUpMenu::PreviewListRow::PreviewListRow (PreviewList& owner)
    : list (owner), processorObservation (*this, owner.processor)
{
}

MotionPopUpMenu::PreviewListRow::~PreviewListRow()
{
    dropContents();
}

void MotionPopUpMenu::PreviewListRow::setEntry (const PreviewListEntry& newEntry)
{
    if (newEntry.text == entry.text)
        return;

    // Has to be read before dropContents, which resets the preview. A row off screen takes the new
    // entry but makes no clip until it is shown.
    const auto hadContents = preview != nullptr;
    entry = newEntry;
    dropContents();

    if (hadContents)
        createContents();
}

void MotionPopUpMenu::PreviewListRow::visibilityUpdate (bool visible)
{
    if (visible && preview == nullptr)
        createContents();
    else if (! visible && preview != nullptr)
        dropContents();
}

void MotionPopUpMenu::PreviewListRow::createContents()
{
    if (list.createClip)
    {
        // createContents is public and may be called on a row that already holds a clip; that one
        // is released first so it is not left behind.
        if (clipUid != 0 && list.releaseClip)
            list.releaseClip (clipUid);

        clipUid = list.createClip (entry);
    }

    // With a uid of 0 the preview finds no clip and draws no notes, but the row still counts as
    // built.
    preview = std::make_unique<MotionPreviewComponent> (list.processor, clipUid);
    addAndMakeVisible (*preview);
    favourite = std::make_unique<LinkedFavouritesToggle> (entry.text, list.processor.getFavoritesMotions());
    addAndMakeVisible (*favourite);
    resized();
}

void MotionPopUpMenu::PreviewListRow::dropContents()
{
    // The preview goes before its clip: if it is destroyed while pressed, its destructor looks the
    // clip up to stop the sound, and finds nothing once the clip is released.
    favourite.reset();
    preview.reset();

    if (clipUid != 0 && list.releaseClip)
        list.releaseClip (clipUid);

    clipUid = 0;
    resized();
}

void MotionPopUpMenu::PreviewListRow::onStateLoaded (Plugin::PluginAudioProcessor&)
{
    if (preview == nullptr)
        return;

    // Cleared first so that createContents does not release a uid from before the load.
    clipUid = 0;
    preview.reset();
    favourite.reset();
    createContents();
}

void MotionPopUpMenu::PreviewListRow::resized()
{
    const auto width = getWidth(), height = getHeight();

    if (preview != nullptr)
    {
        preview->setBounds (20, 0, juce::jmax (juce::jmin (width, 147) - 20, 0), height);
        // The lambda captures the row, which is fine because the row owns the preview and outlives
        // it.
        preview->highlightQuery = [this] { return isHovered() || isSelected(); };
    }

    if (favourite != nullptr)
        favourite->setBounds (width - 48, 0, 44, 44);
}

void MotionPopUpMenu::PreviewListRow::paint (juce::Graphics& g)
{
    const auto width = getWidth(), height = getHeight();
    const auto hovered = isHovered();

    g.setColour (selected ? Stylesheet::Colours::PopUpMenuSelectedBackground
                          : hovered ? Stylesheet::Colours::PopUpMenuHoveredBackground : juce::Colours::transparentBlack);
    g.fillRect (1, 1, juce::jmax (width - 2, 0), juce::jmax (height - 2, 0));
    g.setColour (Stylesheet::Colours::PopUpMenuStroke);
    g.fillRect (0, height - 1, width, 1);

    const auto previewWidth = juce::jmin (width, 147);
    const auto rest = width - previewWidth;
    g.setColour (selected || hovered ? Stylesheet::Colours::LabelBlack : Stylesheet::Colours::LabelActiveDimmed);
    g.setFont (Stylesheet::getInterRegular().withHeight (12.0f));
    // In a row 300 wide the preview part takes 147, so the text starts at 167 and is 153 - 44 - 20
    // = 89 wide.
    g.drawText (list.showFullPath ? entry.text : entry.secondText, previewWidth + 20, 0, juce::jmax (rest - juce::jmin (rest, 44) - 20, 0), height, juce::Justification::centredLeft, true);
}
} // namespace Tonvia::UI::Components
