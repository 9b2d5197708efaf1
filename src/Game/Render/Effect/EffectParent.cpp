/*
 * Keeps the two ends of the parent and child link in step: a change to the list goes with a change
 * to the child's m_pParent. A dying child calls RemoveChild and a dying parent ReleaseChildren, so
 * neither leaves a pointer to itself behind.
 */
#include "Game/Render/Effect/EffectParent.h"

#include "Engine/DataStructures/AlgorithmLibrary.h"
#include "Engine/Debug/Verify.h"
#include "Game/Render/Effect/EffectChild.h"

namespace Kvar
{
    EffectParent::~EffectParent()
    {
        ReleaseChildren();
    }

    bool EffectParent::AddChild(EffectChild* child)
    {
        // The null test must come first, since the last test reads the child; the first failure
        // ends the chain.
        if (!VerifyText(child != nullptr, u"pChild != NULL") ||
            !VerifyText(Algorithm::Find(m_Children.Begin(), m_Children.End(), child) == m_Children.End(),
                        u"Algorithm::Find( m_Children.ConstBegin(), m_Children.ConstEnd(), pChild ) == "
                        u"m_Children.ConstEnd()") ||
            !VerifyText(m_Children.Size() < MAX_SIZE, u"m_CurrentSize < MAX_SIZE") ||
            !VerifyText(child->m_pParent == nullptr, u"pParent == NULL || m_pParent == NULL"))
        {
            return false;
        }
        m_Children.Add(child);
        child->m_pParent = this;
        return true;
    }

    void EffectParent::RemoveChild(EffectChild* child)
    {
        EffectChild** found = Algorithm::Find(m_Children.Begin(), m_Children.End(), child);
        if (!VerifyText(found != m_Children.End(), u"iFind != m_Children.End()"))
        {
            return;
        }
        child->m_pParent = nullptr;
        m_Children.RemoveAt(found);
    }

    void EffectParent::ReleaseChildren()
    {
        while (!m_Children.IsEmpty())
        {
            // The link is cleared before the removal, because afterwards index 0 is the next
            // child.
            m_Children[0]->m_pParent = nullptr;
            m_Children.RemoveAt(m_Children.Begin());
        }
    }
}
