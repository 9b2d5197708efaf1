/*
 * Unlinks a dying child from its parent; RemoveChild clears m_pParent, which the check then
 * confirms.
 */
#include "Game/Render/Effect/EffectChild.h"

#include "Engine/Debug/Verify.h"
#include "Game/Render/Effect/EffectParent.h"

namespace Kvar
{
    EffectChild::~EffectChild()
    {
        if (m_pParent != nullptr)
        {
            m_pParent->RemoveChild(this);
        }
        VerifyText(m_pParent == nullptr, u"m_pParent == NULL");
    }
}
