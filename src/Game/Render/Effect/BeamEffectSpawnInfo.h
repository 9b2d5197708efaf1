#pragma once
// What a weapon asks of a beam, copied into it: two textures (the ribbon
// and its glow) with their colours, the width, the source and target
// entities with an offset on each, the duration, a sound, and one value the
// beam keeps without reading. The names are the caller's, kept for the
// beam's life.

#include "Engine/Render/Color.h"
#include "Game/Space/GalaxyPositionOffset.h"

namespace Kvar
{
    class Entity;

    class BeamEffectSpawnInfo
    {
    public:
        void Init(const char16_t* textureNameA, const char16_t* textureNameB, const Color& colorA,
                  const Color& colorB, float width, Entity* source, const GalaxyPositionOffset& sourceOffset,
                  Entity* target, const GalaxyPositionOffset& targetOffset, float duration, const char16_t* soundName,
                  float extra);

        const char16_t* textureNameA = nullptr;
        const char16_t* textureNameB = nullptr;
        Color colorA = Color(0.0f, 0.0f, 0.0f, 0.0f);
        Color colorB = Color(0.0f, 0.0f, 0.0f, 0.0f);
        float width = -1.0f;
        Entity* source = nullptr;
        GalaxyPositionOffset sourceOffset;
        Entity* target = nullptr;
        GalaxyPositionOffset targetOffset;
        float duration = -1.0f;
        const char16_t* soundName = nullptr;
        float extra = 0.0f;
    };
}
