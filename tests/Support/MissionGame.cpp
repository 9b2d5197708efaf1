#include "Support/MissionGame.h"

#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Entity/Types/Frigate.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/Mission_AttackPlanet.h"
#include "Game/Entity/Types/Planet.h"
#include "Game/Entity/Types/PlanetDef.h"
#include "Game/Entity/Types/Star.h"
#include "Game/Entity/Types/StarDef.h"
#include "Game/Player/AllPlayerOrbitBodyInfo.h"
#include "Support/MissionRecords.h"
#include "Support/TestAttackPlanetMission.h"

namespace Kvar::Test
{
    namespace
    {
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
        const std::pair<const char16_t*, FrigateRoleType::Enum> roles[] = {
            {u"FrigateColony", FrigateRoleType::Colony},         {u"FrigateMiner", FrigateRoleType::MineLayer},
            {u"FrigateScout", FrigateRoleType::Scout},           {u"FrigateAntiModule", FrigateRoleType::AntiModule},
            {u"FrigateAntiMine", FrigateRoleType::AntiMine},     {u"FrigateEnvoy", FrigateRoleType::Envoy},
            {u"FrigateCapturer", FrigateRoleType::ResourceCapturer}, {u"FrigateCarrier", FrigateRoleType::Carrier},
            {u"FrigateRaider", FrigateRoleType::Raider},
        };
        for (const auto& [name, role] : roles)
        {
            AddMissionFrigate(records, name).frigateDef.roles.Add(role);
        }
        AddMissionFrigate(records, u"FrigateBomber").bombPlanetDef.canBomb = true;
        if (addRecords)
        {
            addRecords(records);
        }
        game.Start(3);
        game.Player(PIRATE).SetPirateRaider(true);
        for (int i = 0; i < 3; ++i)
        {
            missions[size_t(i)] = std::make_unique<MissionManagement>(World().GetPlayer(i));
        }
        capture.TakeAll();
    }

    MissionGame::~MissionGame()
    {
        for (std::unique_ptr<MissionManagement>& playerMissions : missions)
        {
            playerMissions->ReleaseAllMissions();
        }
        World().ProcessReleases();
        capture.TakeAll();
    }

    Entity& MissionGame::Planet(int ownerIndex, float x, Entity* star)
    {
        Kvar::Planet& planet = World().Create<Kvar::Planet>(u"PlanetA");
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
            auto& mission = dynamic_cast<Class&>(*entity);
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
}
