#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::UI::Shortcuts
{
/** The standalone application's transport keys: space starts or stops, return rewinds. */
inline const int PlaybackStartStop = juce::KeyPress::spaceKey;
inline const int PlaybackRewind = juce::KeyPress::returnKey;

/** The MIDI note editor's keys: either delete key removes the selected notes, the arrows move them a semitone. */
inline const int ArrangeMidiNoteDelete = juce::KeyPress::backspaceKey;
inline const int ArrangeMidiNoteDeleteAlt = juce::KeyPress::deleteKey;
inline const int ArrangeMidiMoveNoteUp = juce::KeyPress::upKey;
inline const int ArrangeMidiMoveNoteDown = juce::KeyPress::downKey;
} // namespace Tonvia::UI::Shortcuts
