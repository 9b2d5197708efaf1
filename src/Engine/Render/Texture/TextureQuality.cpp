/*
 * Turns a quality choice into a valid quality step, and a step into the number of top mip levels
 * to drop.
 */
#include "Engine/Render/Texture/TextureQuality.h"

#include "Engine/Core/Settings.h"

namespace Kvar
{
    int TextureQuality::GetSkippedMipLevels(Enum quality)
    {
        // Clamped first, so a value outside the enum cannot give a negative count. Medium gives 2.
        const int clamped = quality < Low ? Low : quality > Highest ? Highest : quality;
        return Highest - clamped;
    }

    TextureQuality::Enum TextureQuality::FromSetting(int settingId, int settingValue, int fixedQuality)
    {
        using I = Settings::Index;
        int quality = settingValue;
        int highest = Highest;
        if (settingId == -1)
        {
            quality = fixedQuality == -1 ? int(Highest) : fixedQuality;
        }
        else if (settingId != I::TextureQualityForShipColor && settingId != I::TextureQualityForModuleColor &&
                 settingId != I::TextureQualityForPlanetColor)
        {
            // A stored value of Highest thus comes out as High here.
            highest = High;
        }
        return Enum(quality < Low ? Low : quality > highest ? highest : quality);
    }
}
