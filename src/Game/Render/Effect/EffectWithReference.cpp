/*
 * Keeps the link between an effect and its one holder consistent from both ends: the effect calls
 * OnEffectReleased when it is destroyed or its holder is replaced, while a holder that leaves
 * first calls Detach and gets no call back.
 */
#include "Game/Render/Effect/EffectWithReference.h"

#include "Engine/Debug/Verify.h"
#include "Game/Render/Effect/ReferenceToEffect.h"

namespace Kvar
{
    EffectWithReference::~EffectWithReference()
    {
        if (m_pReference != nullptr)
        {
            // Cleared first: a holder that looks at the effect while it is
            // told sees it already without one.
            ReferenceToEffect* holder = m_pReference;
            m_pReference = nullptr;
            holder->OnEffectReleased(this);
        }
    }

    void EffectWithReference::SetReference(ReferenceToEffect* holder)
    {
        // Without the second test, setting the same holder again would tell it that it lost an
        // effect it still holds.
        if (holder == nullptr || holder == m_pReference)
        {
            return;
        }
        if (!VerifyText(m_pReference == nullptr, u"this->reference == NULL"))
        {
            ReferenceToEffect* previous = m_pReference;
            m_pReference = nullptr;
            previous->OnEffectReleased(this);
        }
        m_pReference = holder;
    }

    void EffectWithReference::Detach(ReferenceToEffect* holder)
    {
        if (VerifyText(m_pReference == holder, u"this->reference == _reference"))
        {
            m_pReference = nullptr;
        }
    }
}
