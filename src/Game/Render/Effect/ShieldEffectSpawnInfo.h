#pragma once
// What a hit asks of a shield flash, copied into it: the owner, the impact
// point relative to it, one value kept without being read, and the impact
// sound (the empty name for none; the caller's text, kept for the flash's
// life).

#include "Engine/Math/Vector3.h"

namespace Kvar
{
    class Entity;

    class ShieldEffectSpawnInfo
    {
    public:
        void Init(Entity* owner, const Vector3& impactPoint, float extra, const char16_t* soundName);

        Entity* owner = nullptr;
        Vector3 impactPoint;
        float extra = 0.0f;
        const char16_t* soundName = u"";
    };
}
