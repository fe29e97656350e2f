#pragma once

#include "Plugin/PluginProcessor.h"
#include "UI/Base/MotionPreviewComponent.h"
#include "UI/Components/LinkedFavouritesToggle.h"
#include "UI/Components/List.h"

#include <any>
#include <functional>
#include <memory>

namespace Tonvia::UI::Components
{
/** The motion pop-up's menu of motions. */
class MotionPopUpMenu
{
public:
    /** One motion of the list. */
    struct PreviewListEntry
    {
        /** The motion's name: drawn in the row and the favourites key. */
        juce::String text;
        /** A further text of the pop-up's choosing; the row neither draws nor reads it. */
        juce::String secondText;
        /** What the pop-up needs to build the motion. */
        std::any payload;
    };

    class PreviewList;

    /** A row with the motion's name, a piano-roll preview of its clip and a favourite star; the
        preview clip exists only while the row is on screen. */
    class PreviewListRow : public ListRow<PreviewListEntry>,
                           public Plugin::PluginAudioProcessor::Observer
    {
    public:
        explicit PreviewListRow (PreviewList& list);
        /** A row the list deletes releases its preview clip. */
        ~PreviewListRow() override;

        /** A new name drops the contents, and builds them again when the row had them. */
        void setEntry (const PreviewListEntry& newEntry) override;
        /** On screen the row builds its contents; off screen it drops them. */
        void visibilityUpdate (bool visible) override;
        /** A restored state rebuilt the preview arrangement: the old clip is gone. */
        void onStateLoaded (Plugin::PluginAudioProcessor& processor) override;

        /** Makes the preview clip, the preview and the favourite star. */
        void createContents();

        /** The uid of the row's preview clip, 0 when it has none. */
        unsigned int getClipUid() const noexcept { return clipUid; }

        /** The preview, null while the row is off screen. */
        MotionPreviewComponent* getPreview() const noexcept { return preview.get(); }

        void paint (juce::Graphics& g) override;
        void resized() override;

    private:
        void dropContents();

        PreviewList& list;
        Sequencer::ScopedObserver<PreviewListRow, Plugin::PluginAudioProcessor> processorObservation;
        unsigned int clipUid = 0;
        std::unique_ptr<MotionPreviewComponent> preview;
        std::unique_ptr<LinkedFavouritesToggle> favourite;
    };

    /** The list of motions, 44-pixel rows, with the functions that make and delete preview clips. */
    class PreviewList : public List<PreviewListRow>
    {
    public:
        using CreateFunction = std::function<unsigned int (const PreviewListEntry&)>;
        using ReleaseFunction = std::function<bool (unsigned int)>;

        PreviewList (Plugin::PluginAudioProcessor& processor, CreateFunction create, ReleaseFunction release);
        /** Every row releases its preview clip before the release function goes. */
        ~PreviewList() override;

        PreviewListRow* createNewListRow (const PreviewListEntry& entry) override;
        void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}

        Plugin::PluginAudioProcessor& processor;
        /** Rows show the entries' text (the full path) when true, else their second text. */
        bool showFullPath = true;
        CreateFunction createClip;
        ReleaseFunction releaseClip;
    };
};
} // namespace Tonvia::UI::Components
