/*
 * Maps an entity type to the row of its class and creates entities through that row's create
 * function. Each KVAR_ENTITY_CLASS line ties one type to a row defined elsewhere, and the table is
 * built from these ties at compile time. Create goes through GetCreateFunction and GetRow to that
 * table, so a row swapped in by Replace takes effect from the next call on.
 */
#include "Game/Entity/EntityClassFactory.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"

#include <array>
#include <utility>

namespace Kvar::EntityClassFactory::Detail
{
    // A type without a row has no entity class.
    template <int TYPE>
    inline constexpr const Row* CLASS = nullptr;
}

// Opens a namespace itself, so it must be used at global scope, and before MakeTable reads CLASS
// for that type. It only declares the row: a type listed here without a ROW_ definition in the
// program fails at link time.
#define KVAR_ENTITY_CLASS(Type)                                            \
    namespace Kvar::EntityClassFactory::Detail                             \
    {                                                                      \
        extern const Row ROW_##Type;                                       \
        template <>                                                        \
        inline constexpr const Row* CLASS<EntityType::Type> = &ROW_##Type; \
    }

// One row per EntityType, in value order (see EntityClassFactory.h); every
// type has its entity class.

KVAR_ENTITY_CLASS(Ability)

KVAR_ENTITY_CLASS(Buff)

KVAR_ENTITY_CLASS(EmpireWindowNode)

KVAR_ENTITY_CLASS(Fighter)

KVAR_ENTITY_CLASS(Squad)

KVAR_ENTITY_CLASS(Debris)

KVAR_ENTITY_CLASS(Weapon)

KVAR_ENTITY_CLASS(CannonShell)

KVAR_ENTITY_CLASS(CapitalShip)

KVAR_ENTITY_CLASS(EntryVehicle)

KVAR_ENTITY_CLASS(Fleet)

KVAR_ENTITY_CLASS(Formation)

KVAR_ENTITY_CLASS(Frigate)

KVAR_ENTITY_CLASS(MissionAttackPlanet)

KVAR_ENTITY_CLASS(MissionCaptureResources)

KVAR_ENTITY_CLASS(MissionColonize)

KVAR_ENTITY_CLASS(MissionBuildStarBase)

KVAR_ENTITY_CLASS(MissionBuildMines)

KVAR_ENTITY_CLASS(MissionExplore)

KVAR_ENTITY_CLASS(MissionRaid)

KVAR_ENTITY_CLASS(PipCloud)

KVAR_ENTITY_CLASS(Planet)

KVAR_ENTITY_CLASS(PlanetBonus)

KVAR_ENTITY_CLASS(PlanetConnection)

KVAR_ENTITY_CLASS(PlanetModuleHangarDefense)

KVAR_ENTITY_CLASS(PlanetModuleShipFactory)

KVAR_ENTITY_CLASS(PlanetModuleStandard)

KVAR_ENTITY_CLASS(PlanetModuleTradePort)

KVAR_ENTITY_CLASS(PlanetModuleRefinery)

// PlanetModuleSpaceMine and PlanetModuleUserAbilityModule have no entity class.

KVAR_ENTITY_CLASS(PlanetModuleWeaponDefense)

KVAR_ENTITY_CLASS(Player)

KVAR_ENTITY_CLASS(Quest)

KVAR_ENTITY_CLASS(ResearchSubject)

KVAR_ENTITY_CLASS(ResourceAsteroid)

KVAR_ENTITY_CLASS(SpaceMine)

KVAR_ENTITY_CLASS(Star)

KVAR_ENTITY_CLASS(StarBase)

KVAR_ENTITY_CLASS(StarBaseUpgrade)

KVAR_ENTITY_CLASS(MissionFosterRelationships)

namespace Kvar::EntityClassFactory
{
    namespace
    {
        // Expands to one CLASS entry per type value from 0 up, so a row's slot comes from its enum
        // value and not from the order of the lines above. A type without a line gets NULL.
        template <int... TYPES>
        constexpr std::array<const Row*, sizeof...(TYPES)> MakeTable(std::integer_sequence<int, TYPES...>)
        {
            return {{Detail::CLASS<TYPES>...}};
        }

        // Constant initialisation fills the table before any dynamic initialiser runs, so code
        // running at start-up already finds the rows. It is not const because Replace writes to
        // it.
        constinit std::array<const Row*, EntityType::EnumSize> s_Classes =
            MakeTable(std::make_integer_sequence<int, EntityType::EnumSize>{});

        bool IsType(int type) { return type >= 0 && type < EntityType::EnumSize; }
    }

    const Row* GetRow(int type)
    {
        // The range test comes before the cast, which would turn a negative type into a huge
        // index.
        return IsType(type) ? s_Classes[size_t(type)] : nullptr;
    }

    CreateFunction GetCreateFunction(int type)
    {
        const Row* row = GetRow(type);
        return row != nullptr ? row->create : nullptr;
    }

    // Answers NULL when the definition's type is out of range, has no row, or has a row without a
    // create function, so callers must test the result.
    Entity* Create(EntityDef& def)
    {
        const CreateFunction create = GetCreateFunction(def.type);
        return create != nullptr ? create(def) : nullptr;
    }

    // Returns the previous row so that a caller can put it back later. The table stores the
    // pointer itself, so the row must live as long as it is installed; NULL leaves the type
    // without a class. An answer of NULL can mean either a type out of range or a slot that was
    // empty.
    const Row* Replace(EntityType::Enum type, const Row* row)
    {
        if (!Verify(IsType(type)))
        {
            return nullptr;
        }
        return std::exchange(s_Classes[size_t(type)], row);
    }
}
