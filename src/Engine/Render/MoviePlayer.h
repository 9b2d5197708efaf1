#pragma once
// Plays the intro and cinematic movies. Playback belongs to the graphics
// device layer, which this build does not have; the player keeps the one
// callback of the screen that shows its movies. Play shows nothing here: a
// started movie is reported finished at the next Update (once per frame),
// unless its callback was given up before. Tests put in their own player
// that records the file and finishes when asked.

#include "Engine/DirectX/D3D9DeviceChangeCallback.h"

namespace Kvar
{
    // Implemented by the movie screens.
    class MoviePlayerCallback
    {
    public:
        virtual void OnMovieFinished() = 0;

    protected:
        ~MoviePlayerCallback() = default;
    };

    class MoviePlayer : public D3D9DeviceChangeCallback
    {
    public:
        MoviePlayer() = default;
        virtual ~MoviePlayer() = default;
        MoviePlayer(const MoviePlayer&) = delete;
        MoviePlayer& operator=(const MoviePlayer&) = delete;

        // One screen at a time: while a callback is set, only NULL (giving
        // it up) is accepted without a report.
        void SetCallback(MoviePlayerCallback* callback);
        MoviePlayerCallback* GetCallback() const { return m_pCallback; }
        // The full path of the movie; the callback (set as by SetCallback)
        // hears when it ends.
        virtual void Play(const char16_t* path, MoviePlayerCallback* callback);
        virtual void Update();
        bool IsPlaying() const { return m_IsPlaying; }

        void OnDeviceCreated() override {}
        void OnDeviceDestroyed() override {}
        void OnDeviceReset() override {}
        void OnDeviceLost() override {}

    protected:
        // Ends the movie and tells the callback, if one is still set.
        void Finish();

    private:
        MoviePlayerCallback* m_pCallback = nullptr;
        bool m_IsPlaying = false;
    };
}
