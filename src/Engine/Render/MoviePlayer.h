#pragma once
// Plays the intro and cinematic movies. Playback belongs to the graphics
// device layer, which this build does not have.

#include "Engine/DirectX/D3D9DeviceChangeCallback.h"

namespace Kvar
{
    class MoviePlayer : public D3D9DeviceChangeCallback
    {
    public:
        MoviePlayer() = default;
        virtual ~MoviePlayer() = default;
        MoviePlayer(const MoviePlayer&) = delete;
        MoviePlayer& operator=(const MoviePlayer&) = delete;

        void OnDeviceCreated() override {}
        void OnDeviceDestroyed() override {}
        void OnDeviceReset() override {}
        void OnDeviceLost() override {}
    };
}
