/*
 * Holds the pop-up windows as members and reaches them through one table of pointers, so that
 * hiding, lookup by type and layout all work on the same list. A request to open first hides the
 * whole table, then prepares the chosen window and hands it to one shared helper that shows it. A
 * state load closes just the two guitar windows and leaves the others as they are.
 */
#include "Plugin/PopUpManager.h"

#include "Plugin/PluginProcessor.h"

namespace Tonvia::Plugin
{
// The table's order must match the values of Type, which index it: exportWindow stands second, so
// exportPopUp has to be 1.
PopUpManager::PopUpManager (PluginAudioProcessor& processorToUse)
    : PopUpOpener (processorToUse),
      processor (processorToUse),
      communityWindow (processor),
      exportWindow (processor),
      motionWindow (processor),
      presetsWindow (processor),
      pluginsWindow (processor),
      pianoSettingsWindow (processor),
      guitarSettingsWindow (processor),
      settingsWindow (processor),
      coloursWindow (processor),
      guitarChordsWindow (processor),
      suggestWindow (processor),
      aboutWindow (processor),
      popUps { &communityWindow, &exportWindow,   &motionWindow,       &presetsWindow, &pluginsWindow, &pianoSettingsWindow,
               &guitarSettingsWindow, &settingsWindow, &coloursWindow, &guitarChordsWindow, &suggestWindow, &aboutWindow }
{
}

void PopUpManager::openPopUp (Type type, std::optional<UI::Components::PopupSettings> settings)
{
    for (auto* popUp : popUps)
        popUp->setVisible (false);

    switch (type)
    {
        case motions:
        case plugins:
        case colours:
        {
            // The hiding above has already happened, so a call without settings still closes
            // whatever was open.
            if (! settings.has_value())
                return;

            UI::Components::PopUpComponent* popUp = &coloursWindow;

            if (type == motions)
                popUp = &motionWindow;
            else if (type == plugins)
                popUp = &pluginsWindow;

            popUp->setSettings (*settings);

            if (type == motions)
                motionWindow.setShowChordFollowMotion (settings->showChordFollowMotion);

            show (*popUp);
            return;
        }

        // Without settings the window keeps the engine it was last attached to.
        case pianoSettings:
            // A track without an engine shows no controls rather than another track's.
            if (settings.has_value())
            {
                const auto engineManager = processor.getPlaybackEngine().lock();
                pianoSettingsWindow.attachToTrackEngine (engineManager != nullptr ? engineManager->getEngineForTrack (settings->trackUid) : nullptr);
            }

            show (pianoSettingsWindow);
            return;

        case community:
        case exportPopUp:
        case presets:
        case guitarSettings:
        case settingsPopUp:
        case guitarChords:
        case suggest:
        case about:
            // These windows take nothing from the settings, which are ignored if given.
            show (*popUps[type]);
            return;
    }
}

void PopUpManager::onStateLoaded (PluginAudioProcessor&)
{
    guitarSettingsWindow.setVisible (false);
    guitarChordsWindow.setVisible (false);
}

void PopUpManager::show (juce::Component& popUp)
{
    // Visible first, because a component that is not showing cannot take the keyboard focus
    // toFront asks for.
    popUp.setVisible (true);
    popUp.toFront (true);
}

void PopUpManager::setPopUpBounds (juce::Rectangle<int> bounds)
{
    // Hidden windows are sized too, so opening one needs no layout.
    for (auto* popUp : popUps)
        popUp->setBounds (bounds);
}
} // namespace Tonvia::Plugin
