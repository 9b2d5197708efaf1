/*
 * Maps an entity type's number to the function that builds its empty record. Each row macro below
 * specialises a constant for one type, MakeTable gathers those constants at compile time into an
 * array indexed by type value, and the lookups read that array. Create goes through
 * GetCreateFunction, so the range check and a function put in by Replace apply to both.
 */
#include "Game/Entity/EntityDefFactory.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/EntityDef.h"

#include <array>
#include <utility>

namespace Kvar::EntityDefFactory::Detail
{
    // A type without a row has no record.
    template <int TYPE>
    inline constexpr CreateFunction RECORD = nullptr;
}

// A row is keyed by the enumerator's value, not by its place here: the Frigate row declares
// CreateFrigate and puts its address in RECORD<EntityType::Frigate>. Rows must precede the use of
// MakeTable, as a constant cannot be specialised once it has been instantiated.
#define KVAR_ENTITY_DEF_RECORD(Type)                                                \
    namespace Kvar::EntityDefFactory::Detail                                        \
    {                                                                               \
        EntityDef* Create##Type();                                                  \
        template <>                                                                 \
        inline constexpr CreateFunction RECORD<EntityType::Type> = &Create##Type;   \
    }

// One row per EntityType, in value order (see EntityDefFactory.h); every
// type has its record.

KVAR_ENTITY_DEF_RECORD(Ability)

KVAR_ENTITY_DEF_RECORD(Buff)

KVAR_ENTITY_DEF_RECORD(EmpireWindowNode)

KVAR_ENTITY_DEF_RECORD(Fighter)

KVAR_ENTITY_DEF_RECORD(Squad)

KVAR_ENTITY_DEF_RECORD(Debris)

KVAR_ENTITY_DEF_RECORD(Weapon)

KVAR_ENTITY_DEF_RECORD(CannonShell)

KVAR_ENTITY_DEF_RECORD(CapitalShip)

KVAR_ENTITY_DEF_RECORD(EntryVehicle)

KVAR_ENTITY_DEF_RECORD(Fleet)

KVAR_ENTITY_DEF_RECORD(Formation)

KVAR_ENTITY_DEF_RECORD(Frigate)

KVAR_ENTITY_DEF_RECORD(MissionAttackPlanet)

KVAR_ENTITY_DEF_RECORD(MissionCaptureResources)

KVAR_ENTITY_DEF_RECORD(MissionColonize)

KVAR_ENTITY_DEF_RECORD(MissionBuildStarBase)

KVAR_ENTITY_DEF_RECORD(MissionBuildMines)

KVAR_ENTITY_DEF_RECORD(MissionExplore)

KVAR_ENTITY_DEF_RECORD(MissionRaid)

KVAR_ENTITY_DEF_RECORD(PipCloud)

KVAR_ENTITY_DEF_RECORD(Planet)

KVAR_ENTITY_DEF_RECORD(PlanetBonus)

KVAR_ENTITY_DEF_RECORD(PlanetConnection)

KVAR_ENTITY_DEF_RECORD(PlanetModuleHangarDefense)

KVAR_ENTITY_DEF_RECORD(PlanetModuleShipFactory)

KVAR_ENTITY_DEF_RECORD(PlanetModuleStandard)

KVAR_ENTITY_DEF_RECORD(PlanetModuleTradePort)

KVAR_ENTITY_DEF_RECORD(PlanetModuleRefinery)

// PlanetModuleSpaceMine and PlanetModuleUserAbilityModule have no record.

KVAR_ENTITY_DEF_RECORD(PlanetModuleWeaponDefense)

KVAR_ENTITY_DEF_RECORD(Player)

KVAR_ENTITY_DEF_RECORD(Quest)

KVAR_ENTITY_DEF_RECORD(ResearchSubject)

KVAR_ENTITY_DEF_RECORD(ResourceAsteroid)

KVAR_ENTITY_DEF_RECORD(SpaceMine)

KVAR_ENTITY_DEF_RECORD(Star)

KVAR_ENTITY_DEF_RECORD(StarBase)

KVAR_ENTITY_DEF_RECORD(StarBaseUpgrade)

KVAR_ENTITY_DEF_RECORD(MissionFosterRelationships)

namespace Kvar::EntityDefFactory
{
    namespace
    {
        template <int... TYPES>
        constexpr std::array<CreateFunction, sizeof...(TYPES)> MakeTable(std::integer_sequence<int, TYPES...>)
        {
            // Expands to RECORD<0>, RECORD<1> and so on, so slot 5 holds the function for type 5,
            // or null where no row specialised it.
            return {{Detail::RECORD<TYPES>...}};
        }

        // Constant-initialised: filled before any code runs, changed only by Replace.
        constinit std::array<CreateFunction, EntityType::EnumSize> s_Records =
            MakeTable(std::make_integer_sequence<int, EntityType::EnumSize>{});

        bool IsType(int type) { return type >= 0 && type < EntityType::EnumSize; }
    }

    CreateFunction GetCreateFunction(int type)
    {
        // The check runs on the signed value; -1 turned into size_t first would become a huge
        // index.
        return IsType(type) ? s_Records[size_t(type)] : nullptr;
    }

    EntityDef* Create(int type)
    {
        const CreateFunction create = GetCreateFunction(type);
        return create != nullptr ? create() : nullptr;
    }

    CreateFunction Replace(EntityType::Enum type, CreateFunction create)
    {
        // An out-of-range type changes nothing, and its null result looks the same as that of a
        // type that had no function.
        if (!Verify(IsType(type)))
        {
            return nullptr;
        }
        // Handing the returned function back to Replace restores the slot; a null one makes Create
        // return null for the type.
        return std::exchange(s_Records[size_t(type)], create);
    }
}
