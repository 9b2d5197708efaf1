/*
 * Gives access to a price's three parts by resource number and merges two prices part by part.
 */
#include "Game/Player/Price.h"

namespace Kvar
{
    float Price::GetAmount(int resource) const
    {
        switch (resource)
        {
        case Resource::Credits: return m_Credits;
        case Resource::Metal: return m_Metal;
        case Resource::Crystal: return m_Crystal;
        default: VerifyText(false, u"false"); return 0.0f;
        }
    }

    void Price::SetAmount(int resource, float value)
    {
        switch (resource)
        {
        case Resource::Credits: m_Credits = value; break;
        case Resource::Metal: m_Metal = value; break;
        case Resource::Crystal: m_Crystal = value; break;
        default: VerifyText(false, u"false"); break;
        }
    }

    // Each part is decided on its own, so the result may equal neither input: (100, 20, 0) merged
    // with (50, 30, 10) becomes (100, 30, 10).
    void Price::SetToMax(const Price& other)
    {
        m_Credits = m_Credits > other.m_Credits ? m_Credits : other.m_Credits;
        m_Metal = m_Metal > other.m_Metal ? m_Metal : other.m_Metal;
        m_Crystal = m_Crystal > other.m_Crystal ? m_Crystal : other.m_Crystal;
    }
}
