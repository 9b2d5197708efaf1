#pragma once
// The two debug menu toggles the sound code reads: the "Stop all sounds"
// request, which the sound system carries out and clears, and "Show valid
// music tracks", which adds the candidate tracks to the music debug text.
// The debug tools implement it; without them both are off.

namespace Kvar
{
    class SoundDebugOptions
    {
    public:
        virtual bool IsStopAllSoundsRequested() const = 0;
        virtual void ClearStopAllSoundsRequest() = 0;
        virtual bool IsShowValidMusicTracksOn() const = 0;

    protected:
        ~SoundDebugOptions() = default;
    };
}
