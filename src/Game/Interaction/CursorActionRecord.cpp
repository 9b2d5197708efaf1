/*
 * Holds the one targeted action that waits for a click, together with the data its mode needs.
 * Each setter first calls Clear and fills the fields only when its input passes the check, so a
 * refused call also ends the action that was pending. The entity pointers are not owned, which is
 * why OnEntityReleased must hear of an entity before it goes.
 */
#include "Game/Interaction/CursorActionRecord.h"

#include "Engine/Debug/Verify.h"

namespace Kvar
{
    void CursorActionRecord::Clear()
    {
        m_Mode = CursorActionMode::None;
        m_pActingEntity = nullptr;
        m_AbilitySlot = -1;
        m_pPlanet = nullptr;
        m_ModuleType = EntityDefName();
    }

    void CursorActionRecord::SetMode(CursorActionMode::Enum mode)
    {
        Clear();
        // UseAbility and PlaceModule carry data that only their setters give.
        if (!VerifyText(mode >= CursorActionMode::None && mode < CursorActionMode::EnumSize &&
                            mode != CursorActionMode::UseAbility && mode != CursorActionMode::PlaceModule,
                        u"mode without data"))
        {
            return;
        }
        m_Mode = mode;
    }

    void CursorActionRecord::SetUseAbility(Entity* abilityUser, int abilitySlot)
    {
        Clear();
        if (!Verify(abilityUser != nullptr))
        {
            return;
        }
        // Mode and data are set together after the check, so UseAbility comes with an entity that
        // is not null.
        m_Mode = CursorActionMode::UseAbility;
        m_pActingEntity = abilityUser;
        m_AbilitySlot = abilitySlot;
    }

    void CursorActionRecord::SetPlaceModule(Entity* planet, const EntityDefName& moduleType)
    {
        Clear();
        if (!Verify(planet != nullptr))
        {
            return;
        }
        m_Mode = CursorActionMode::PlaceModule;
        m_pPlanet = planet;
        m_ModuleType = moduleType;
    }

    void CursorActionRecord::OnEntityReleased(const Entity& entity)
    {
        // Only addresses are compared; the entity's contents are not read.
        if (m_pActingEntity == &entity || m_pPlanet == &entity)
        {
            Clear();
        }
    }
}
