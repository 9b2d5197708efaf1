/*
 * Fills a shield flash request; the owner and the sound name are kept as pointers, so neither is
 * copied.
 */
#include "Game/Render/Effect/ShieldEffectSpawnInfo.h"

namespace Kvar
{
    void ShieldEffectSpawnInfo::Init(Entity* owner_, const Vector3& impactPoint_, float extra_,
                                     const char16_t* soundName_)
    {
        owner = owner_;
        impactPoint = impactPoint_;
        extra = extra_;
        soundName = soundName_ != nullptr ? soundName_ : u"";
    }
}
