#pragma once
// The pending targeted action and what it needs when the click comes: the
// acting entity and ability slot of UseAbility, the planet and module type of
// PlaceModule. Entering a mode drops the data of the previous one, so a
// record never holds an entity its mode does not name. This machine's alone:
// never sent nor saved. Its holder lets go of a released entity through
// OnEntityReleased (a mode that needs the entity ends with it).
//
// Constant-initialised: it sits inside g_UserActionSystem, which no
// constructor builds.

#include "Game/Entity/EntityDefName.h"
#include "Game/Interaction/CursorActionMode.h"

namespace Kvar
{
    class Entity;

    class CursorActionRecord
    {
    public:
        CursorActionMode::Enum GetMode() const { return m_Mode; }
        // Modes without data: the entity, slot, planet and type are cleared.
        // UseAbility and PlaceModule need their own setters (a report, and
        // the mode None, for them here).
        void SetMode(CursorActionMode::Enum mode);
        void SetUseAbility(Entity* abilityUser, int abilitySlot);
        void SetPlaceModule(Entity* planet, const EntityDefName& moduleType);

        // UseAbility: the ability user and the slot (-1 otherwise).
        Entity* GetActingEntity() const { return m_pActingEntity; }
        int GetAbilitySlot() const { return m_AbilitySlot; }
        // PlaceModule: the planet and the module's definition name.
        Entity* GetPlanet() const { return m_pPlanet; }
        const EntityDefName& GetModuleType() const { return m_ModuleType; }

        // A mode that names the entity ends (mode None).
        void OnEntityReleased(const Entity& entity);

    private:
        void Clear();

        CursorActionMode::Enum m_Mode = CursorActionMode::None;
        Entity* m_pActingEntity = nullptr;
        int m_AbilitySlot = -1;
        Entity* m_pPlanet = nullptr;
        EntityDefName m_ModuleType;
    };
}
