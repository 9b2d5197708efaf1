/*
 * Builds a three-player game in which attack missions can be started against planets, ships and
 * modules made on demand. The constructor registers classes, adds records, lets the test add its
 * own, starts the game and gives each player a MissionManagement. The other methods then create
 * entities in the running world or start missions through a player's manager. Records have to be
 * complete before the game starts, while entities can be made only afterwards. Reports caused by
 * the set-up are taken from the shared capture and dropped, so they do not mix with what a test
 * goes on to provoke.
 */
#include "Support/MissionGame.h"

#include "Engine/String/StringSystem.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Entity/Types/CapitalShip.h"
#include "Game/Entity/Types/CapitalShipDef.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Entity/Types/Frigate.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/Mission_AttackPlanet.h"
#include "Game/Entity/Types/Planet.h"
#include "Game/Entity/Types/PlanetDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_Standard.h"
#include "Game/Entity/Types/PlanetModuleOrbit_StandardDef.h"
#include "Game/Entity/Types/PlayerDef.h"
#include "Game/Entity/Types/Star.h"
#include "Game/Entity/Types/StarDef.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Support/MissionRecords.h"
#include "Support/TestAttackPlanetMission.h"

#include <stdexcept>

namespace Kvar::Test
{
    namespace
    {
        // Gives the common base of the frigates; what a caller adds to the returned record sets
        // them apart: a role, the ability to bomb or a cargo.
        FrigateDef& AddMissionFrigate(RecordDefinitions& records, const char16_t* name)
        {
            FrigateDef& def = records.Add<FrigateDef>(EntityType::Frigate, name);
            def.frigateDef.MaxHullPoints.SetAllLevels(100.0f);
            def.shipPhysicsDef.maxAccelerationLinear = 10.0f;
            def.maxAntiMatter = 0.0f;
            def.antiMatterRestoreRate = 0.0f;
            return def;
        }
    }

    MissionGame::MissionGame(AttackClass attackClass, const std::function<void(RecordDefinitions&)>& addRecords)
    {
        RecordDefinitions& records = game.Records();
        records.Register<Frigate, FrigateDef>(EntityType::Frigate);
        records.Register<Kvar::Planet, PlanetDef>(EntityType::Planet);
        records.Register<Kvar::Star, StarDef>(EntityType::Star);
        AddMissionRecords(records, attackClass);
        PlanetDef& planet = records.Add<PlanetDef>(EntityType::Planet, u"PlanetA");
        planet.orbitBodyDef.moveAreaRadius = 6000.0f;
        // Meshless planets: a load binds each as a null mesh of this radius.
        planet.planetDef.meshInfos[0].nullMeshRadius = 5.0f;
        records.Add<StarDef>(EntityType::Star, u"StarA");
        records.Register<PlanetModuleOrbit_Standard, PlanetModuleOrbit_StandardDef>(EntityType::PlanetModuleStandard);
        PlanetModuleOrbit_StandardDef& factory =
            records.Add<PlanetModuleOrbit_StandardDef>(EntityType::PlanetModuleStandard, u"ModuleFactory");
        factory.planetModuleDef.planetUpgradeSlotType = PlanetUpgradeModuleSlotType::Civilian;
        factory.planetModuleDef.planetModuleRoleType = PlanetModuleRoleType::FRIGATEFACTORY;
        factory.planetModuleDef.maxHullPoints = 100.0f;
        factory.maxAntiMatter = 0.0f;
        // The planets have no exit radius: a module may stand up to 1000 from the centre.
        factory.planetModuleDef.farPlacementDistOffset = -1000.0f;
        // Each definition in this table has one role, so a test picks a ship's role by its
        // definition's name.
        const std::pair<const char16_t*, FrigateRoleType::Enum> roles[] = {
            {u"FrigateColony", FrigateRoleType::Colony},         {u"FrigateMiner", FrigateRoleType::MineLayer},
            {u"FrigateScout", FrigateRoleType::Scout},           {u"FrigateAntiModule", FrigateRoleType::AntiModule},
            {u"FrigateAntiMine", FrigateRoleType::AntiMine},     {u"FrigateEnvoy", FrigateRoleType::Envoy},
            {u"FrigateCapturer", FrigateRoleType::ResourceCapturer}, {u"FrigateCarrier", FrigateRoleType::Carrier},
            {u"FrigateRaider", FrigateRoleType::Raider},
            // The explorers that stand in for a scout.
            {u"FrigateAntiFighter", FrigateRoleType::AntiFighter},   {u"FrigateLight", FrigateRoleType::Light},
        };
        for (const auto& [name, role] : roles)
        {
            AddMissionFrigate(records, name).frigateDef.roles.Add(role);
        }
        AddMissionFrigate(records, u"FrigateBomber").bombPlanetDef.canBomb = true;
        // The raiders' prey.
        AddMissionFrigate(records, u"FrigateCargo").cargoShipDef.cargoType = CargoType::TradeCredits;
        // The last chance to add or change records, as the game starts next; an empty function is
        // allowed.
        if (addRecords)
        {
            addRecords(records);
        }
        // The loops over 0 to 2 here, in Planet and in Star rely on this count of players.
        game.Start(3);
        game.Player(PIRATE).SetPirateRaider(true);
        for (int i = 0; i < 3; ++i)
        {
            // The players exist only once the game has started, so the managers cannot be made
            // earlier; missions[i] serves player i.
            missions[size_t(i)] = std::make_unique<MissionManagement>(World().GetPlayer(i));
        }
        capture.TakeAll();
    }

    MissionGame::~MissionGame()
    {
        // The missions go first, while the world is still there for ProcessReleases to finish
        // their release.
        for (std::unique_ptr<MissionManagement>& playerMissions : missions)
        {
            playerMissions->ReleaseAllMissions();
        }
        World().ProcessReleases();
        capture.TakeAll();
    }

    // Places the planet x along the axis from a default GalaxyPosition. A null star leaves it
    // without a parent, and an ownerIndex of -1 leaves it with the owner a new planet has.
    Entity& MissionGame::Planet(int ownerIndex, float x, Entity* star, const char16_t* definition)
    {
        Kvar::Planet& planet = World().Create<Kvar::Planet>(definition);
        planet.GetModifiableBasis().m_Position = GalaxyPosition() + Vector3(x, 0.0f, 0.0f);
        EntityList players;
        for (int i = 0; i < 3; ++i)
        {
            players.PushBack(World().GetPlayer(i));
        }
        planet.GetAllPlayerOrbitBodyInfo()->Init(players);
        if (star != nullptr)
        {
            planet.SetParent(star);
        }
        if (ownerIndex != -1)
        {
            planet.SetPlayerIndex(ownerIndex, 0);
        }
        return planet;
    }

    Entity& MissionGame::Star()
    {
        Kvar::Star& star = World().Create<Kvar::Star>(u"StarA");
        EntityList players;
        for (int i = 0; i < 3; ++i)
        {
            players.PushBack(World().GetPlayer(i));
        }
        star.GetAllPlayerOrbitBodyInfo()->Init(players);
        // The record names no mesh; what the star says of that is not the missions' business.
        capture.TakeAll();
        return star;
    }

    // The offset counts only with a body: the ship is then a child of the body and stands that far
    // from its position along x. Without one it stays where the builder puts it.
    Entity& MissionGame::Ship(const char16_t* definition, int playerIndex, Entity* body, float offset)
    {
        Entity* ship = IShipBuilder::CreateShipEntity(World(), EntityDefName(definition), playerIndex);
        if (body != nullptr)
        {
            ship->GetIChildPtr()->SetParent(body);
            ship->GetISpatialModificationPtr()->GetModifiableBasis().m_Position =
                body->GetISpatialPtr()->GetPosition() + Vector3(offset, 0.0f, 0.0f);
        }
        World().FlushCreatedEntities();
        return *ship;
    }

    namespace
    {
        template <class Class>
        Class& StartMissionGameAttack(MissionManagement& missions, int playerIndex, Entity* target,
                                      AIAttackType::Enum type, float priority)
        {
            Entity* entity = missions.StartAttackPlanetMission(target, type, playerIndex, false);
            // The template argument does not choose what is made, it only states what the caller
            // expects. A mission of another class makes this cast to a reference throw
            // std::bad_cast, so StandInAttack needs a game whose attack missions are
            // TestAttackPlanetMission.
            auto& mission = dynamic_cast<Class&>(*entity);
            // Set after the start, so the caller's priority replaces whatever the mission began
            // with.
            mission.SetPriority(priority);
            return mission;
        }
    }

    Mission_AttackPlanet& MissionGame::Attack(int playerIndex, Entity* target, AIAttackType::Enum type, float priority)
    {
        return StartMissionGameAttack<Mission_AttackPlanet>(Missions(playerIndex), playerIndex, target, type, priority);
    }

    TestAttackPlanetMission& MissionGame::StandInAttack(int playerIndex, Entity* target, AIAttackType::Enum type,
                                                        float priority)
    {
        return StartMissionGameAttack<TestAttackPlanetMission>(Missions(playerIndex), playerIndex, target, type,
                                                               priority);
    }

    // Has to run before the game starts, so call it from the constructor's addRecords. Unlike
    // PlanetA, the record sets limits, one star base and ten mines per player, and a planet type
    // for research.
    PlanetDef& MissionGame::AddDefendedPlanetRecord(RecordDefinitions& records)
    {
        PlanetDef& planet = records.Add<PlanetDef>(EntityType::Planet, DEFENDED_PLANET);
        planet.orbitBodyDef.moveAreaRadius = 6000.0f;
        planet.orbitBodyDef.maxStarBaseCountPerPlayer = 1;
        planet.orbitBodyDef.maxSpaceMineCountPerPlayer = 10;
        planet.planetDef.meshInfos[0].nullMeshRadius = 5.0f;
        planet.planetDef.planetTypeForResearch = LinkedPlanetType::Terran;
        return planet;
    }

    // Registers the class as well, because the constructor itself does so only for frigates,
    // planets, stars and orbit modules; it too belongs in addRecords.
    void MissionGame::AddCapitalShipRecords(RecordDefinitions& records)
    {
        records.Register<CapitalShip, CapitalShipDef>(EntityType::CapitalShip);
        CapitalShipDef& capital = records.Add<CapitalShipDef>(EntityType::CapitalShip, u"CapitalA");
        capital.capitalShipDef.MaxHullPoints.StartValue = 500.0f;
        capital.shipPhysicsDef.maxAccelerationLinear = 10.0f;
        capital.capitalShipDef.MaxAntiMatter = ExperienceLevelFloatTable(0.0f, 0.0f);
    }

    void MissionGame::HearTaunts(int localPlayerIndex, std::initializer_list<int> senders)
    {
        // Changes the loaded record, so this runs after the start. A missing definition and one of
        // another class both end in the exception.
        auto* race = dynamic_cast<PlayerDef*>(game.Records().GetSystem().GetDef(EntityDefName(TestPlayerGame::RACE)));
        if (race == nullptr)
        {
            throw std::logic_error("the players' race was not loaded");
        }
        race->playerDef.raceNameParsePrefix = u"RACEA";
        race->playerDef.BuildTauntLists(g_StringSystem);
        // The world and the player system each take the local player's index, and the two have to
        // agree.
        World().localPlayerIndex = localPlayerIndex;
        World().playerSystem.SetActivePlayerIndex(localPlayerIndex);
        for (const int sender : senders)
        {
            IPlayer& player = game.Player(sender);
            player.SetPlayerAIControlActive(true);
            // The sender discovers the local player, not the other way round, and its sensor info
            // is set up first.
            player.InitSensorInfo(*World().GetPlayerEntities());
            player.MarkPlayerDiscovered(localPlayerIndex);
        }
        capture.TakeAll();
    }

    Entity& MissionGame::FactoryModule(Entity& planet)
    {
        // 500 from the centre keeps within the 1000 that the factory's record allows.
        const GalaxyPosition at = planet.GetISpatialPtr()->GetPosition() + Vector3(500.0f, 0.0f, 0.0f);
        Entity* module = planet.GetIPlanetPtr()->GetModules()->TryBuildModule(
            at, nullptr, EntityDefName(u"ModuleFactory"), true, true, false, true);
        if (module == nullptr)
        {
            throw std::logic_error("the planet built no factory");
        }
        World().FlushCreatedEntities();
        return *module;
    }
}
