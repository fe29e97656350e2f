#pragma once

namespace Tonvia::UI::Utility
{
/** The editor part above the lanes that owns the detect panel's recording: told when a lane
    took the MIDI capture, so that the recording is discarded. The main editor implements it. */
class MidiCaptureListener
{
public:
    virtual ~MidiCaptureListener() = default;

    /** A lane took the capture (whether or not it made a clip of it). */
    virtual void clipCreatedFromMidiCapture() = 0;
};
} // namespace Tonvia::UI::Utility
