#include "Engine/Render/GammaRamp.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/DirectX/GraphicsDevice.h"

#include <cstdint>

namespace Kvar
{
    void GammaRamp::Apply()
    {
        GraphicsDevice* device = g_Core.GetGraphicsDevice();
        if (device == NULL)
        {
            return;
        }
        GammaRampTable ramp;
        ComputeRamp(g_Settings.GetFloat(Settings::Index::Gamma), ramp);
        device->SetGammaRamp(0, 0, ramp);
    }

    void GammaRamp::ComputeRamp(float gamma, GammaRampTable& ramp)
    {
        // A 16-bit entry would wrap above gamma 0.5 x 65535 / 65280 and
        // turn the bright end dark; it is held at white instead. The gamma
        // comes from the user's settings file, so anything not in a sane
        // range (NaN included) is brought into one before it is truncated.
        float g = gamma;
        if (!(g > 0.0f))
        {
            g = 0.0f;
        }
        else if (g > 256.0f)
        {
            g = 256.0f;
        }
        const int64_t step = int64_t(0.0f + (512.0f - 0.0f) * g);
        for (int i = 0; i < 256; ++i)
        {
            int64_t value = int64_t(i) * step;
            value = value < 0 ? 0 : (value > 0xFFFF ? 0xFFFF : value);
            ramp.red[i] = uint16_t(value);
            ramp.green[i] = uint16_t(value);
            ramp.blue[i] = uint16_t(value);
        }
    }

    void GammaRamp::OnSettingChanged(int index)
    {
        if (index == Settings::Index::Gamma)
        {
            Apply();
        }
    }
}
