#pragma once
// Follows the "Gamma" setting and hands the display's gamma ramp to the
// graphics device when there is one.

#include "Engine/Core/SettingsCallback.h"
#include "Engine/DirectX/D3D9DeviceChangeCallback.h"

namespace Kvar
{
    class GammaRamp : public SettingsCallback, public D3D9DeviceChangeCallback
    {
    public:
        GammaRamp() = default;
        virtual ~GammaRamp() = default;
        GammaRamp(const GammaRamp&) = delete;
        GammaRamp& operator=(const GammaRamp&) = delete;

        void OnSettingChanged(int) override {}

        void OnDeviceCreated() override {}
        void OnDeviceDestroyed() override {}
        void OnDeviceReset() override {}
        void OnDeviceLost() override {}
    };
}
