#pragma once
// Follows the "Gamma" setting and hands the display's gamma ramp to the
// graphics device: when a device is created and when the setting changes.
// Core owns the one instance; it listens to the settings from the core's
// start-up to its shut-down.

#include "Engine/Core/SettingsCallback.h"
#include "Engine/DirectX/D3D9DeviceChangeCallback.h"

namespace Kvar
{
    struct GammaRampTable;

    class GammaRamp : public SettingsCallback, public D3D9DeviceChangeCallback
    {
    public:
        GammaRamp() = default;
        virtual ~GammaRamp() = default;
        GammaRamp(const GammaRamp&) = delete;
        GammaRamp& operator=(const GammaRamp&) = delete;

        // The ramp of the "Gamma" setting to the device, when there is one.
        void Apply();
        // Entry i of each channel is i x (512 x gamma), so 0.5 is the
        // identity ramp; entries beyond the 16-bit range are held at its top.
        static void ComputeRamp(float gamma, GammaRampTable& ramp);

        void OnSettingChanged(int index) override;

        void OnDeviceCreated() override { Apply(); }
        void OnDeviceDestroyed() override {}
        void OnDeviceReset() override {}
        void OnDeviceLost() override {}
    };
}
