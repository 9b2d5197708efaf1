/*
 * Hands out icon brushes by asking the definition on each call; the definition is borrowed, not
 * owned.
 */
#include "Game/Entity/Interfaces/IHUD.h"

#include "Game/Entity/Interfaces/IHUDDefinition.h"

namespace Kvar
{
    // Pure virtual in the class, but derived destructors still call it, so it needs this body.
    IHUD::~IHUD() = default;

    Brush* IHUD::GetHUDIcon() const { return m_pDefinition != nullptr ? m_pDefinition->GetHUDIcon().GetBrush() : nullptr; }

    Brush* IHUD::GetSmallHUDIcon() const
    {
        return m_pDefinition != nullptr ? m_pDefinition->GetSmallHUDIcon().GetBrush() : nullptr;
    }

    Brush* IHUD::GetInfoCardIcon() const
    {
        return m_pDefinition != nullptr ? m_pDefinition->GetInfoCardIcon().GetBrush() : nullptr;
    }
}
