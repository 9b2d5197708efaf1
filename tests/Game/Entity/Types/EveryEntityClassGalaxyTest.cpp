// A galaxy holding one entity of every class the game builds: saved in both
// archive forms, loaded into a fresh galaxy and saved again, it gives the
// same bytes, the same checksum and the same sync log.

#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/Types/Ability.h"
#include "Game/Entity/Types/AbilityDef.h"
#include "Game/Entity/Types/Buff.h"
#include "Game/Entity/Types/BuffDef.h"
#include "Game/Entity/Types/CannonShell.h"
#include "Game/Entity/Types/CannonShellDef.h"
#include "Game/Entity/Types/CapitalShip.h"
#include "Game/Entity/Types/CapitalShipDef.h"
#include "Game/Entity/Types/Debris.h"
#include "Game/Entity/Types/DebrisDef.h"
#include "Game/Entity/Types/EmpireWindowNode.h"
#include "Game/Entity/Types/EmpireWindowNodeDef.h"
#include "Game/Entity/Types/EntryVehicle.h"
#include "Game/Entity/Types/EntryVehicleDef.h"
#include "Game/Entity/Types/Fighter.h"
#include "Game/Entity/Types/FighterDef.h"
#include "Game/Entity/Types/Fleet.h"
#include "Game/Entity/Types/FleetDef.h"
#include "Game/Entity/Types/Formation.h"
#include "Game/Entity/Types/FormationDef.h"
#include "Game/Entity/Types/Frigate.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/PipCloud.h"
#include "Game/Entity/Types/PipCloudDef.h"
#include "Game/Entity/Types/Planet.h"
#include "Game/Entity/Types/PlanetDef.h"
#include "Game/Entity/Types/PlanetBonus.h"
#include "Game/Entity/Types/PlanetBonusDef.h"
#include "Game/Entity/Types/PlanetConnection.h"
#include "Game/Entity/Types/PlanetConnectionDef.h"
#include "Game/Entity/Types/Quest.h"
#include "Game/Entity/Types/QuestDef.h"
#include "Game/Entity/Types/ResourceAsteroid.h"
#include "Game/Entity/Types/ResourceAsteroidDef.h"
#include "Game/Entity/Types/SpaceMine.h"
#include "Game/Entity/Types/SpaceMineDef.h"
#include "Game/Entity/Types/Squad.h"
#include "Game/Entity/Types/SquadDef.h"
#include "Game/Entity/Types/Star.h"
#include "Game/Entity/Types/StarDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_HangarDefense.h"
#include "Game/Entity/Types/PlanetModuleOrbit_HangarDefenseDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_Refinery.h"
#include "Game/Entity/Types/PlanetModuleOrbit_RefineryDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_ShipFactory.h"
#include "Game/Entity/Types/PlanetModuleOrbit_ShipFactoryDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_Standard.h"
#include "Game/Entity/Types/PlanetModuleOrbit_StandardDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_TradePort.h"
#include "Game/Entity/Types/PlanetModuleOrbit_TradePortDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_WeaponDefense.h"
#include "Game/Entity/Types/PlanetModuleOrbit_WeaponDefenseDef.h"
#include "Game/Entity/Types/StarBase.h"
#include "Game/Entity/Types/StarBaseDef.h"
#include "Game/Entity/Types/StarBaseUpgrade.h"
#include "Game/Entity/Types/StarBaseUpgradeDef.h"
#include "Game/Entity/Types/Weapon.h"
#include "Game/Entity/Types/WeaponDef.h"
#include "Game/Research/ResearchField.h"

#include "Support/ReportCapture.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <optional>

namespace Kvar
{
    using namespace Kvar::Test;

    namespace
    {
        template <class Class, class Record>
        Record& AddClass(RecordDefinitions& records, EntityType::Enum type, const char16_t* name)
        {
            records.Register<Class, Record>(type);
            return records.Add<Record>(type, name);
        }
    }

    TEST(EveryEntityClass, AGalaxyWithOneOfEachSavesLoadsAndSavesAlike)
    {
        ReportCapture capture;
        // The game goes first: what its entities say of their missing
        // meshes as they go is not this test's business.
        std::optional<TestPlayerGame> holder(std::in_place);
        TestPlayerGame& game = *holder;
        game.AddSubject(u"SubjectA", ResearchField::Combat, 2);
        RecordDefinitions& records = game.Records();
        AddClass<Ability, AbilityDef>(records, EntityType::Ability, u"AbilityA");
        AddClass<Buff, BuffDef>(records, EntityType::Buff, u"BuffA");
        AddClass<Weapon, WeaponDef>(records, EntityType::Weapon, u"Weapon");
        CannonShellDef& shell = AddClass<CannonShell, CannonShellDef>(records, EntityType::CannonShell, u"ShellA");
        shell.cannonShellDef.startingSpeed = 5.0f;
        shell.cannonShellDef.maxSpeed = 20.0f;
        CapitalShipDef& capital =
            AddClass<CapitalShip, CapitalShipDef>(records, EntityType::CapitalShip, u"CapitalShipA");
        capital.capitalShipDef.MaxHullPoints.StartValue = 100.0f;
        FrigateDef& frigate = AddClass<Frigate, FrigateDef>(records, EntityType::Frigate, u"FrigateA");
        frigate.frigateDef.MaxHullPoints.SetValue(0, 100.0f);
        DebrisDef& debris = AddClass<Debris, DebrisDef>(records, EntityType::Debris, u"DebrisA");
        debris.debrisDef.averageLifetime = 30.0f;
        AddClass<EmpireWindowNode, EmpireWindowNodeDef>(records, EntityType::EmpireWindowNode, u"NodeA");
        AddClass<EntryVehicle, EntryVehicleDef>(records, EntityType::EntryVehicle, u"VehicleA");
        AddClass<Fighter, FighterDef>(records, EntityType::Fighter, u"FighterA").maxHullPoints = 10.0f;
        AddClass<Squad, SquadDef>(records, EntityType::Squad, u"SquadA").squadDef.fighterEntityDef =
            EntityDefName(u"FighterA");
        AddClass<Fleet, FleetDef>(records, EntityType::Fleet, u"Fleet");
        AddClass<Formation, FormationDef>(records, EntityType::Formation, u"Formation");
        AddClass<PipCloud, PipCloudDef>(records, EntityType::PipCloud, u"CloudA");
        PlanetDef& planet = AddClass<Planet, PlanetDef>(records, EntityType::Planet, u"PlanetA");
        planet.planetDef.meshInfos.Clear();
        planet.planetDef.meshInfos.AddEmpty().nullMeshRadius = 5.0f;
        AddClass<PlanetBonus, PlanetBonusDef>(records, EntityType::PlanetBonus, u"BonusA");
        AddClass<PlanetConnection, PlanetConnectionDef>(records, EntityType::PlanetConnection, u"LaneA");
        AddClass<Quest, QuestDef>(records, EntityType::Quest, u"QuestA");
        AddClass<ResourceAsteroid, ResourceAsteroidDef>(records, EntityType::ResourceAsteroid, u"AsteroidA");
        AddClass<SpaceMine, SpaceMineDef>(records, EntityType::SpaceMine, u"MineA");
        AddClass<Star, StarDef>(records, EntityType::Star, u"StarA");
        AddClass<StarBaseUpgrade, StarBaseUpgradeDef>(records, EntityType::StarBaseUpgrade, u"UpgradeA")
            .starBaseUpgradeDef.stages.AddEmpty()
            .upgradeTime = 1.0f;
        AddClass<PlanetModuleOrbit_HangarDefense, PlanetModuleOrbit_HangarDefenseDef>(
            records, EntityType::PlanetModuleHangarDefense, u"HangarA");
        AddClass<PlanetModuleOrbit_Refinery, PlanetModuleOrbit_RefineryDef>(records, EntityType::PlanetModuleRefinery,
                                                                            u"RefineryA");
        AddClass<PlanetModuleOrbit_ShipFactory, PlanetModuleOrbit_ShipFactoryDef>(
            records, EntityType::PlanetModuleShipFactory, u"FactoryA");
        AddClass<PlanetModuleOrbit_Standard, PlanetModuleOrbit_StandardDef>(records, EntityType::PlanetModuleStandard,
                                                                            u"LabA");
        AddClass<PlanetModuleOrbit_TradePort, PlanetModuleOrbit_TradePortDef>(
            records, EntityType::PlanetModuleTradePort, u"PortA");
        AddClass<PlanetModuleOrbit_WeaponDefense, PlanetModuleOrbit_WeaponDefenseDef>(
            records, EntityType::PlanetModuleWeaponDefense, u"GunA");
        AddClass<StarBase, StarBaseDef>(records, EntityType::StarBase, u"StarBaseA");
        game.Start(2);
        TestWorld& world = game.World();
        for (const char16_t* name :
             {u"StarA", u"PlanetA", u"AsteroidA", u"CloudA", u"BonusA", u"LaneA", u"UpgradeA", u"CapitalShipA",
              u"FrigateA", u"SquadA", u"FighterA", u"ShellA", u"VehicleA", u"DebrisA", u"MineA", u"AbilityA",
              u"BuffA", u"Weapon", u"Fleet", u"Formation", u"NodeA", u"QuestA", u"HangarA", u"RefineryA",
              u"FactoryA", u"LabA", u"PortA", u"GunA", u"StarBaseA"})
        {
            EXPECT_NE(nullptr, world.Create(name)) << Narrow(name);
        }
        // The meshes the records name are not there; what the classes say of
        // that is theirs to test.
        capture.TakeAll();
        ExpectSaveLoadSave(world);
        holder.reset();
        capture.TakeAll();
    }
}
