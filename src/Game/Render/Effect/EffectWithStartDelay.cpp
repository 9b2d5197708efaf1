/*
 * Checks a start delay on its way in; NaN fails the comparison too and becomes 0.
 */
#include "Game/Render/Effect/EffectWithStartDelay.h"

#include "Engine/Debug/Verify.h"

namespace Kvar
{
    void EffectWithStartDelay::SetStartDelay(float startDelay)
    {
        m_StartDelay = VerifyText(startDelay >= 0.0f, u"startDelay >= 0.f") ? startDelay : 0.0f;
    }
}
