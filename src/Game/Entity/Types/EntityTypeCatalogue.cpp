/*
 * Holds the constant table that maps each entity type to its record, entity class and allocation,
 * and hands out its rows. A type's value is its index in the table, so Find needs no search. That
 * shortcut rests on the row order, which a compile-time check walks and enforces. The table is
 * never changed at run time, so pointers and references to it stay valid for the whole program.
 */
#include "Game/Entity/Types/EntityTypeCatalogue.h"

namespace Kvar::EntityTypeCatalogue
{
    namespace
    {
        using enum RecordKind;
        using enum Allocation;
        using T = EntityType::Enum;
        namespace P = EntityPoolKind;

        // A new type needs its row at the position of its enumeration value, which is why the last
        // mission row stands apart from the others. The two types that are not created keep rows
        // with null names, so that the rows after them do not shift. Where there is a record, the
        // entity class is its name without "Def", while the enumerator may differ:
        // PlanetModuleHangarDefense goes with PlanetModuleOrbit_HangarDefense. Several types can
        // share one pool, as the missions and the planet modules do.
        constexpr Table TABLE = {{
            {T::Ability, u"AbilityDef", Own, u"Ability", Pool, P::Ability},
            {T::Buff, u"BuffDef", Forwarding, u"Buff", Pool, P::Buff},
            {T::EmpireWindowNode, u"EmpireWindowNodeDef", Own, u"EmpireWindowNode", Pool, P::EmpireWindowNode},
            {T::Fighter, u"FighterDef", Own, u"Fighter", Pool, P::Fighter},
            {T::Squad, u"SquadDef", Own, u"Squad", Pool, P::Squad},
            {T::Debris, u"DebrisDef", Own, u"Debris", Pool, P::Debris},
            {T::Weapon, u"WeaponDef", Empty, u"Weapon", Pool, P::Weapon},
            {T::CannonShell, u"CannonShellDef", Own, u"CannonShell", Pool, P::CannonShell},
            {T::CapitalShip, u"CapitalShipDef", Own, u"CapitalShip", Pool, P::CapitalShip},
            {T::EntryVehicle, u"EntryVehicleDef", Own, u"EntryVehicle", Pool, P::EntryVehicle},
            {T::Fleet, u"FleetDef", Forwarding, u"Fleet", Pool, P::Fleet},
            {T::Formation, u"FormationDef", Empty, u"Formation", Pool, P::Formation},
            {T::Frigate, u"FrigateDef", Own, u"Frigate", Pool, P::Frigate},
            {T::MissionAttackPlanet, u"Mission_AttackPlanetDef", Forwarding, u"Mission_AttackPlanet", Pool, P::Mission},
            {T::MissionCaptureResources, u"Mission_CaptureResourcesDef", Forwarding, u"Mission_CaptureResources", Pool,
             P::Mission},
            {T::MissionColonize, u"Mission_ColonizeDef", Forwarding, u"Mission_Colonize", Pool, P::Mission},
            {T::MissionBuildStarBase, u"Mission_BuildStarBaseDef", Forwarding, u"Mission_BuildStarBase", Pool,
             P::Mission},
            {T::MissionBuildMines, u"Mission_BuildMinesDef", Forwarding, u"Mission_BuildMines", Pool, P::Mission},
            {T::MissionExplore, u"Mission_ExploreDef", Forwarding, u"Mission_Explore", Pool, P::Mission},
            {T::MissionRaid, u"Mission_RaidDef", Forwarding, u"Mission_Raid", Pool, P::Mission},
            {T::PipCloud, u"PipCloudDef", Forwarding, u"PipCloud", Pool, P::PipCloud},
            {T::Planet, u"PlanetDef", Own, u"Planet", Heap, P::None},
            {T::PlanetBonus, u"PlanetBonusDef", Own, u"PlanetBonus", Pool, P::PlanetBonus},
            {T::PlanetConnection, u"PlanetConnectionDef", Empty, u"PlanetConnection", Pool, P::PlanetConnection},
            {T::PlanetModuleHangarDefense, u"PlanetModuleOrbit_HangarDefenseDef", Own,
             u"PlanetModuleOrbit_HangarDefense", Pool, P::PlanetModule},
            {T::PlanetModuleShipFactory, u"PlanetModuleOrbit_ShipFactoryDef", Own, u"PlanetModuleOrbit_ShipFactory",
             Pool, P::PlanetModule},
            {T::PlanetModuleStandard, u"PlanetModuleOrbit_StandardDef", Own, u"PlanetModuleOrbit_Standard", Pool,
             P::PlanetModule},
            {T::PlanetModuleTradePort, u"PlanetModuleOrbit_TradePortDef", Own, u"PlanetModuleOrbit_TradePort", Pool,
             P::PlanetModule},
            {T::PlanetModuleRefinery, u"PlanetModuleOrbit_RefineryDef", Own, u"PlanetModuleOrbit_Refinery", Pool,
             P::PlanetModule},
            {T::PlanetModuleSpaceMine, nullptr, None, nullptr, NotCreated, P::None},
            {T::PlanetModuleUserAbilityModule, nullptr, None, nullptr, NotCreated, P::None},
            {T::PlanetModuleWeaponDefense, u"PlanetModuleOrbit_WeaponDefenseDef", Own,
             u"PlanetModuleOrbit_WeaponDefense", Pool, P::PlanetModule},
            {T::Player, u"PlayerDef", Forwarding, u"Player", Heap, P::None},
            {T::Quest, u"QuestDef", Forwarding, u"Quest", Pool, P::Quest},
            {T::ResearchSubject, u"ResearchSubjectDef", Own, u"ResearchSubject", Heap, P::None},
            {T::ResourceAsteroid, u"ResourceAsteroidDef", Own, u"ResourceAsteroid", Pool, P::ResourceAsteroid},
            {T::SpaceMine, u"SpaceMineDef", Own, u"SpaceMine", Pool, P::SpaceMine},
            {T::Star, u"StarDef", Own, u"Star", Heap, P::None},
            {T::StarBase, u"StarBaseDef", Own, u"StarBase", Pool, P::StarBase},
            {T::StarBaseUpgrade, u"StarBaseUpgradeDef", Own, u"StarBaseUpgrade", Pool, P::StarBaseUpgrade},
            {T::MissionFosterRelationships, u"Mission_FosterRelationshipsDef", Forwarding,
             u"Mission_FosterRelationships", Pool, P::Mission},
        }};

        // Runs in the compiler through the static_assert below, so a misplaced row stops the build
        // rather than giving a type another type's data.
        constexpr bool IsInValueOrder()
        {
            for (int i = 0; i < EntityType::EnumSize; ++i)
            {
                // If the Debris and Weapon rows were swapped, index 5 would hold type 6 and the
                // check would fail there. A row left out fails too, because the array's unfilled
                // tail has type 0.
                if (TABLE[size_t(i)].type != i)
                {
                    return false;
                }
            }
            return true;
        }
        static_assert(IsInValueOrder(), "one row per EntityType, in value order");
    }

    // Takes a plain int so that a value from outside the enumeration can be tested, and callers
    // must handle null. A type that is not created still gets a row, so a non-null result does not
    // mean that its record and class names are set.
    const Row* Find(int type)
    {
        // The sign is tested before the cast, since -1 as a size_t would be a huge index. EnumSize
        // itself is already out of range.
        return type >= 0 && type < EntityType::EnumSize ? &TABLE[size_t(type)] : nullptr;
    }

    const Table& GetTable()
    {
        // Gives the table itself, not a copy, with the row for value n at index n.
        return TABLE;
    }
}
