#include "Game/Entity/Types/EntityTypeCatalogue.h"

namespace Kvar::EntityTypeCatalogue
{
    namespace
    {
        using enum RecordKind;
        using enum Allocation;
        using T = EntityType::Enum;

        constexpr Table TABLE = {{
            {T::Ability, u"AbilityDef", Own, u"Ability", Pool},
            {T::Buff, u"BuffDef", Forwarding, u"Buff", Pool},
            {T::EmpireWindowNode, u"EmpireWindowNodeDef", Own, u"EmpireWindowNode", Pool},
            {T::Fighter, u"FighterDef", Own, u"Fighter", Pool},
            {T::Squad, u"SquadDef", Own, u"Squad", Pool},
            {T::Debris, u"DebrisDef", Own, u"Debris", Pool},
            {T::Weapon, u"WeaponDef", Empty, u"Weapon", Pool},
            {T::CannonShell, u"CannonShellDef", Own, u"CannonShell", Pool},
            {T::CapitalShip, u"CapitalShipDef", Own, u"CapitalShip", Pool},
            {T::EntryVehicle, u"EntryVehicleDef", Own, u"EntryVehicle", Pool},
            {T::Fleet, u"FleetDef", Forwarding, u"Fleet", Pool},
            {T::Formation, u"FormationDef", Empty, u"Formation", Pool},
            {T::Frigate, u"FrigateDef", Own, u"Frigate", Pool},
            {T::MissionAttackPlanet, u"Mission_AttackPlanetDef", Forwarding, u"Mission_AttackPlanet", Pool},
            {T::MissionCaptureResources, u"Mission_CaptureResourcesDef", Forwarding, u"Mission_CaptureResources", Pool},
            {T::MissionColonize, u"Mission_ColonizeDef", Forwarding, u"Mission_Colonize", Pool},
            {T::MissionBuildStarBase, u"Mission_BuildStarBaseDef", Forwarding, u"Mission_BuildStarBase", Pool},
            {T::MissionBuildMines, u"Mission_BuildMinesDef", Forwarding, u"Mission_BuildMines", Pool},
            {T::MissionExplore, u"Mission_ExploreDef", Forwarding, u"Mission_Explore", Pool},
            {T::MissionRaid, u"Mission_RaidDef", Forwarding, u"Mission_Raid", Pool},
            {T::PipCloud, u"PipCloudDef", Forwarding, u"PipCloud", Pool},
            {T::Planet, u"PlanetDef", Own, u"Planet", Heap},
            {T::PlanetBonus, u"PlanetBonusDef", Own, u"PlanetBonus", Pool},
            {T::PlanetConnection, u"PlanetConnectionDef", Empty, u"PlanetConnection", Pool},
            {T::PlanetModuleHangarDefense, u"PlanetModuleOrbit_HangarDefenseDef", Own,
             u"PlanetModuleOrbit_HangarDefense", ModulePool},
            {T::PlanetModuleShipFactory, u"PlanetModuleOrbit_ShipFactoryDef", Own, u"PlanetModuleOrbit_ShipFactory",
             ModulePool},
            {T::PlanetModuleStandard, u"PlanetModuleOrbit_StandardDef", Own, u"PlanetModuleOrbit_Standard",
             ModulePool},
            {T::PlanetModuleTradePort, u"PlanetModuleOrbit_TradePortDef", Own, u"PlanetModuleOrbit_TradePort",
             ModulePool},
            {T::PlanetModuleRefinery, u"PlanetModuleOrbit_RefineryDef", Own, u"PlanetModuleOrbit_Refinery",
             ModulePool},
            {T::PlanetModuleSpaceMine, nullptr, None, nullptr, NotCreated},
            {T::PlanetModuleUserAbilityModule, nullptr, None, nullptr, NotCreated},
            {T::PlanetModuleWeaponDefense, u"PlanetModuleOrbit_WeaponDefenseDef", Own,
             u"PlanetModuleOrbit_WeaponDefense", ModulePool},
            {T::Player, u"PlayerDef", Forwarding, u"Player", Heap},
            {T::Quest, u"QuestDef", Forwarding, u"Quest", Pool},
            {T::ResearchSubject, u"ResearchSubjectDef", Own, u"ResearchSubject", Heap},
            {T::ResourceAsteroid, u"ResourceAsteroidDef", Own, u"ResourceAsteroid", Pool},
            {T::SpaceMine, u"SpaceMineDef", Own, u"SpaceMine", Pool},
            {T::Star, u"StarDef", Own, u"Star", Heap},
            {T::StarBase, u"StarBaseDef", Own, u"StarBase", Pool},
            {T::StarBaseUpgrade, u"StarBaseUpgradeDef", Own, u"StarBaseUpgrade", Pool},
            {T::MissionFosterRelationships, u"Mission_FosterRelationshipsDef", Forwarding,
             u"Mission_FosterRelationships", Pool},
        }};

        constexpr bool IsInValueOrder()
        {
            for (int i = 0; i < EntityType::EnumSize; ++i)
            {
                if (TABLE[size_t(i)].type != i)
                {
                    return false;
                }
            }
            return true;
        }
        static_assert(IsInValueOrder(), "one row per EntityType, in value order");
    }

    const Row* Find(int type)
    {
        return type >= 0 && type < EntityType::EnumSize ? &TABLE[size_t(type)] : nullptr;
    }

    const Table& GetTable() { return TABLE; }
}
