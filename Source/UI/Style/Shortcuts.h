#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::UI::Shortcuts
{
/** The standalone application's transport keys: space starts or stops, return rewinds. */
inline const int PlaybackStartStop = juce::KeyPress::spaceKey;
inline const int PlaybackRewind = juce::KeyPress::returnKey;

/** The Arrange page's delete keys: backspace and forward delete, as the platform reports them. */
inline const int ArrangeClipOrTrackDelete = juce::KeyPress::backspaceKey;
inline const int ArrangeClipOrTrackDeleteAlt = juce::KeyPress::deleteKey;

/** The MIDI editor's keys: delete the selected notes, move them a semitone up or down. */
inline const int ArrangeMidiNoteDelete = juce::KeyPress::backspaceKey;
inline const int ArrangeMidiNoteDeleteAlt = juce::KeyPress::deleteKey;
inline const int ArrangeMidiMoveNoteUp = juce::KeyPress::upKey;
inline const int ArrangeMidiMoveNoteDown = juce::KeyPress::downKey;
} // namespace Tonvia::UI::Shortcuts
