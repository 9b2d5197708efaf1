/*
 * Copies the caller's arguments as they are, so a null texture or sound name stays null and the
 * beam has to test for it.
 */
#include "Game/Render/Effect/BeamEffectSpawnInfo.h"

namespace Kvar
{
    void BeamEffectSpawnInfo::Init(const char16_t* textureNameA_, const char16_t* textureNameB_,
                                   const Color& colorA_, const Color& colorB_, float width_, Entity* source_,
                                   const GalaxyPositionOffset& sourceOffset_, Entity* target_,
                                   const GalaxyPositionOffset& targetOffset_, float duration_,
                                   const char16_t* soundName_, float extra_)
    {
        // Only the pointer is stored, here and for the other names; soundName is read again when
        // the beam starts, after any delay.
        textureNameA = textureNameA_;
        textureNameB = textureNameB_;
        colorA = colorA_;
        colorB = colorB_;
        width = width_;
        source = source_;
        sourceOffset = sourceOffset_;
        target = target_;
        targetOffset = targetOffset_;
        duration = duration_;
        soundName = soundName_;
        extra = extra_;
    }
}
