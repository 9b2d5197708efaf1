#pragma once
// Plays the intro and cinematic movies. Playback belongs to the graphics
// device layer, which this build does not have; the player keeps the one
// callback of the screen that shows its movies.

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

        void OnDeviceCreated() override {}
        void OnDeviceDestroyed() override {}
        void OnDeviceReset() override {}
        void OnDeviceLost() override {}

    private:
        MoviePlayerCallback* m_pCallback = nullptr;
    };
}
