/*
 * Turns an instrument or insert identifier into a kind and a display name, and uses that same
 * classification to decide whether the editor request opens the settings pop-up or goes to the
 * engine's instrument window.
 */
#include "UI/Components/SlotName.h"

#include "Plugin/PluginProcessor.h"
#include "UI/Components/PopUpOpener.h"

#include <pluginmanager/PluginManager.h>

namespace Tonvia::UI::Components
{
SlotName SlotName::of (Tonvia::Plugin::PluginAudioProcessor& processor, const juce::String& id)
{
    if (id.isEmpty())
        return {};

    if (const auto description = processor.getPluginManager().findDescriptionFromUniqueString (id))
        return { hosted, description->name };

    // A uid of 0 means the string names no built-in sound, so the lookup falls through to
    // unavailable.
    if (const auto uid = Sampler::SoundManager::getUidFromInternalUidStr (id.toStdString()); uid != 0)
        return { builtIn, processor.getSoundManager().getNameForUid (uid) };

    return { unavailable, {} };
}

void SlotName::openInstrumentEditor (Tonvia::Plugin::PluginAudioProcessor& processor, Tonvia::Playback::PlaybackEngine& engine,
                                     unsigned int trackUid)
{
    // Empty and unavailable identifiers take this branch too, not only hosted plug-ins.
    if (of (processor, engine.getInstrumentId()).kind != builtIn)
    {
        engine.showExternalInstrumentWindow();
        return;
    }

    if (auto* opener = PopUpOpener::find (processor))
    {
        PopupSettings settings;
        settings.isInstrument = false;
        settings.trackUid = trackUid;
        settings.arrangementUid = processor.getArrangement()->getUid();
        opener->openPopUp (PopUpOpener::pianoSettings, settings);
    }
}
} // namespace Tonvia::UI::Components
