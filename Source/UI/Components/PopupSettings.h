#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace Tonvia::UI::Components
{
class TransformHighlightCombo;

/** What the code opening a pop-up hands over: the track, arrangement, clips, engine or insert slot
    the pop-up acts on, a few flags and a callback. Copying copies the callback. */
struct PopupSettings
{
    /** The plug-ins pop-up lists instruments ("Sounds") when true, effects ("Effects") when false. */
    bool isInstrument = true;

    /** The track to act on (0: none): the motion pop-up's target, the piano settings' engine. */
    unsigned int trackUid = 0;

    /** The arrangement to act on (0: none), read by the motion and colours pop-ups. */
    unsigned int arrangementUid = 0;

    /** The clips the motion pop-up applies its selection to, when not empty. */
    std::vector<unsigned int> clipUids;

    /** A combo the motion pop-up updates after applying a motion. Kept between openings, so it
        must not outlive the combo: it turns null when the combo goes. */
    juce::Component::SafePointer<TransformHighlightCombo> transformCombo;

    /** The playback engine whose instrument or insert the plug-ins pop-up fills. */
    int engineUid = 0;

    /** The insert slot the plug-ins pop-up fills; -1 means the engine's instrument. */
    int insertIndex = -1;

    /** Set by the current-scale panel when it opens the colours pop-up. */
    bool fromScalePanel = false;

    /** Handed to the motion pop-up's chord-follow option when it opens. */
    bool showChordFollowMotion = false;

    /** Set when a transform combo opens or steps the motion pop-up. */
    bool fromTransformCombo = false;

    /** Called by the motion pop-up after it applied a selection and closed itself. */
    std::function<void()> onSelectionApplied;
};
} // namespace Tonvia::UI::Components
