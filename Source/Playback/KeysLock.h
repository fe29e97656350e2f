#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

namespace Tonvia::Playback
{
/** Locks incoming keys to the scale or chord. Minimal for now: it keeps the editor's bypass and
    passes the block's MIDI on unchanged. */
class KeysLock
{
public:
    /** Audio thread: true while the editor shows a page whose keys the lock must not touch. */
    void setBypassFromGui (bool shouldBypass) noexcept { bypassFromGui = shouldBypass; }

    /** The editor's bypass. */
    bool isBypassedFromGui() const noexcept { return bypassFromGui; }

    /** Audio thread: remaps the block's notes. */
    void process (juce::MidiBuffer&) noexcept {}

private:
    std::atomic<bool> bypassFromGui { false };
};
} // namespace Tonvia::Playback
