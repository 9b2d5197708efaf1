/*
 * Sets up a small set of game records and builds scenes from them. The constructor registers the
 * classes, fills the definitions and loads them, after which the static helpers make entities in a
 * TestGalaxy by definition name, so the names used in both halves must agree. Players come first
 * in a scene, since ships are given a player index; entities are then placed, and a flush
 * registers them. Only PlaceSmallGame flushes by itself: after the other helpers that is left to
 * the caller.
 */
#include "Support/TestGalaxyRecords.h"

#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Entity/Types/Buff.h"
#include "Game/Entity/Types/BuffDef.h"
#include "Game/Entity/Types/CannonShell.h"
#include "Game/Entity/Types/CannonShellDef.h"
#include "Game/Entity/Types/Fleet.h"
#include "Game/Entity/Types/FleetDef.h"
#include "Game/Entity/Types/Formation.h"
#include "Game/Entity/Types/FormationDef.h"
#include "Game/Entity/Types/Frigate.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/MissionDef.h"
#include "Game/Entity/Types/Mission_AttackPlanet.h"
#include "Game/Entity/Types/Mission_Raid.h"
#include "Game/Entity/Types/Planet.h"
#include "Game/Entity/Types/PlanetConnection.h"
#include "Game/Entity/Types/PlanetConnectionDef.h"
#include "Game/Entity/Types/PlanetDef.h"
#include "Game/Entity/Types/Player.h"
#include "Game/Entity/Types/PlayerDef.h"
#include "Game/Entity/Types/ResearchSubject.h"
#include "Game/Entity/Types/ResearchSubjectDef.h"
#include "Game/Entity/Types/Star.h"
#include "Game/Entity/Types/StarDef.h"
#include "Game/Galaxy/GalaxyGenerator.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Space/GalaxyBasis.h"

#include "Game/Entity/Interfaces/BuffTestSetup.h"
#include "Support/ReportCapture.h"
#include "Support/TestGalaxy.h"
#include "Support/TestRoutes.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

namespace Kvar::Test
{
    TestGalaxyRecords::TestGalaxyRecords()
    {
        // Registration comes first: it ties each entity type to its entity class and definition
        // class, and the Add calls below name the same definition class for the same type.
        m_Records.Register<Kvar::Player, PlayerDef>(EntityType::Player);
        m_Records.Register<ResearchSubject, ResearchSubjectDef>(EntityType::ResearchSubject);
        m_Records.Register<Star, StarDef>(EntityType::Star);
        m_Records.Register<Planet, PlanetDef>(EntityType::Planet);
        m_Records.Register<Frigate, FrigateDef>(EntityType::Frigate);
        m_Records.Register<Buff, BuffDef>(EntityType::Buff);
        m_Records.Register<CannonShell, CannonShellDef>(EntityType::CannonShell);
        m_Records.Register<PlanetConnection, PlanetConnectionDef>(EntityType::PlanetConnection);
        m_Records.Register<Fleet, FleetDef>(EntityType::Fleet);
        m_Records.Register<Formation, FormationDef>(EntityType::Formation);
        m_Records.Register<Mission_AttackPlanet, Mission_AttackPlanetDef>(EntityType::MissionAttackPlanet);
        m_Records.Register<Mission_Raid, Mission_RaidDef>(EntityType::MissionRaid);
        PlayerDef& race = m_Records.Add<PlayerDef>(EntityType::Player, u"RaceA");
        IResearchSubjectDefinition& subject =
            m_Records.Add<ResearchSubjectDef>(EntityType::ResearchSubject, u"SubjectA").researchSubjectDef;
        subject.researchField = ResearchField::Combat;
        subject.maxNumResearchLevels = 2;
        subject.baseUpgradeTime = 1.0f;
        subject.nameStringID = u"SubjectA";
        // The race refers to its subject by name alone, so this text must match the record added
        // above; AddPlayers later looks the subject up by it. Note that race is written to after
        // another record was added, so the references Add returns have to stay valid as more
        // records come.
        race.playerDef.entities.researchInfo.names.Add(EntityDefName(u"SubjectA"));
        m_Records.Add<StarDef>(EntityType::Star, u"StarA");
        PlanetDef& planet = m_Records.Add<PlanetDef>(EntityType::Planet, u"PlanetA");
        planet.planetDef.meshInfos[0].nullMeshRadius = 5.0f;
        PlanetUpgradePathDef& infrastructure =
            planet.planetDef.planetUpgradeDef.GetPath(PlanetUpgradePathType::Infrastructure);
        // AddEmpty returns the new slot and the assignment fills it, which is what makes stages[0]
        // valid on the next line.
        infrastructure.stages.AddEmpty() = PlanetUpgradePathStageDef(PlanetUpgradePathType::Infrastructure);
        infrastructure.stages[0].maxHealth = 1000.0f;
        // Only the first element spells out std::pair: it fixes the element type of the list, and
        // the braced ones after it convert to that type. The three frigates differ in name and
        // supply alone.
        for (const auto& [name, supply] : {std::pair{u"FrigateA", 0.0f}, {u"FrigateB", 3.0f}, {u"FrigateC", 1.0f}})
        {
            FrigateDef& frigate = m_Records.Add<FrigateDef>(EntityType::Frigate, name);
            frigate.frigateDef.MaxHullPoints.SetValue(0, 100.0f);
            frigate.frigateDef.slotCount = supply;
            frigate.maxAntiMatter = 50.0f;
            frigate.antiMatterRestoreRate = 1.0f;
        }
        // Each buff starts from PlainBuff and gets a single modifier, so whatever a test sees
        // changing beyond the plain buff comes from that one entry.
        IBuffDef buff = PlainBuff();
        buff.entityModifiers.Add(Modifier(BuffEntityModifierType::MaxHullPoints, 50.0f));
        m_Records.Add<BuffDef>(EntityType::Buff, u"BuffA").buffDef = buff;
        IBuffDef sensor = PlainBuff();
        sensor.entityBoolModifiers.Add(BuffEntityBoolModifierType::ProxySensor);
        m_Records.Add<BuffDef>(EntityType::Buff, u"BuffSensorA").buffDef = sensor;
        CannonShellDef& shell = m_Records.Add<CannonShellDef>(EntityType::CannonShell, u"ShellA");
        shell.cannonShellDef.startingSpeed = 5.0f;
        shell.cannonShellDef.maxSpeed = 20.0f;
        m_Records.Add<PlanetConnectionDef>(EntityType::PlanetConnection, u"PlanetConnection");
        m_Records.Add<FleetDef>(EntityType::Fleet, u"Fleet");
        m_Records.Add<FormationDef>(EntityType::Formation, u"Formation");
        m_Records.Add<Mission_AttackPlanetDef>(EntityType::MissionAttackPlanet, u"MissionAttackPlanet");
        m_Records.Add<Mission_RaidDef>(EntityType::MissionRaid, u"MissionRaid");
        // Loading comes last, when each definition above has its values; a record added or changed
        // after this line would not be part of the load.
        m_Records.Load();
    }

    // The slots are marked as AI and handed over before any player is made, so that each player is
    // created with its slot already set. Slots from count upwards keep the status PlayerSetup
    // gives them by default. The caller still has to call OnPlayersCreated, as AddPlayers does.
    void TestGalaxyRecords::CreateComputerPlayers(PlayerSystem& players, int count)
    {
        PlayerSetup setup;
        for (int i = 0; i < count; ++i)
        {
            setup.GetSlot(i).status = PlayerSetupSlotStatus::AI;
        }
        players.SetPlayerSetup(setup);
        for (int i = 0; i < count; ++i)
        {
            players.CreateNormalPlayer(i, u"RaceA");
        }
    }

    // Runs in three stages: make all players, announce them once, then prepare each one. The last
    // stage needs the full list, because the sensor summaries are built from the galaxy's player
    // entities, and a summary made earlier would miss the players still to come.
    void TestGalaxyRecords::AddPlayers(TestGalaxy& galaxy, int count, int otherCount)
    {
        PlayerSystem& players = *galaxy.GetPlayerSystem();
        CreateComputerPlayers(players, count);
        for (int i = 0; i < otherCount; ++i)
        {
            Entity& other = *galaxy.Make(u"RaceA");
            // The index is set before the player joins, and the loop at the end finds the player
            // by it again. With otherCount 2 the new players get the indices 10 and 11, right
            // after the normal ones at 0 to 9.
            other.GetIPlayerPtr()->SetIndex(PlayerAlliance::NORMAL_PLAYER_COUNT + i);
            players.AddNpcPlayer(other);
        }
        players.OnPlayersCreated();
        for (int i = 0; i < count; ++i)
        {
            IPlayer& player = *players.GetNormalPlayer(i)->GetIPlayerPtr();
            // This is the number of normal players only: with count 10 and otherCount 1 each
            // normal player is told 10, not 11.
            player.SetPlayerCount(count);
            // A full table of players is a generated galaxy's: its players
            // keep a sensor summary of every other, which the computer
            // players read.
            if (count == PlayerAlliance::NORMAL_PLAYER_COUNT)
            {
                player.InitSensorInfo(*galaxy.GetPlayerEntities());
            }
            player.CreateResearchSubjects();
            // The subjects have to be created first, as the lookup result is used without a check;
            // it relies on RaceA listing SubjectA.
            player.GetResearchSubject(EntityDefName(u"SubjectA"))->GetIResearchSubjectPtr()->StartUpgrade(true);
        }
        // The other players (the pirates) keep their summary too, as every
        // player of a generated galaxy does.
        if (count == PlayerAlliance::NORMAL_PLAYER_COUNT)
        {
            for (int i = 0; i < otherCount; ++i)
            {
                players.GetAnyPlayer(PlayerAlliance::NORMAL_PLAYER_COUNT + i)
                    ->GetIPlayerPtr()
                    ->InitSensorInfo(*galaxy.GetPlayerEntities());
            }
        }
    }

    // Writes the position straight into the new entity's basis, before the flush that registers
    // it. The result is a reference, so there is no null to return: an entity that could not be
    // made and one that has no modifiable basis both end in the exception.
    Entity& TestGalaxyRecords::Place(TestGalaxy& galaxy, const char16_t* definitionName, const GalaxyPosition& position)
    {
        Entity* entity = galaxy.Make(definitionName);
        ISpatialModification* spatial = entity != nullptr ? entity->GetISpatialModificationPtr() : nullptr;
        // The scene cannot go on without it: GoogleTest fails the test with this.
        if (spatial == nullptr)
        {
            throw std::logic_error("no placeable entity of that definition");
        }
        spatial->GetModifiableBasis().m_Position = position;
        return *entity;
    }
}

namespace Kvar::Test
{
    Entity& TestGalaxyRecords::PlaceFrigate(TestGalaxy& galaxy, int playerIndex, const GalaxyPosition& position)
    {
        Entity& entity = Place(galaxy, u"FrigateA", position);
        // The cast is unchecked and holds because the constructor registers the Frigate class for
        // the type FrigateA belongs to. The ship is initialized after Place, when its position is
        // already set.
        static_cast<Frigate&>(entity).InitializeNewShip(playerIndex, 0);
        return entity;
    }

    void TestGalaxyRecords::PlaceSmallGame(TestGalaxy& galaxy)
    {
        const auto at = [](float x) { return GalaxyPosition(0, 0, 0, Vector3(x, 0.0f, 0.0f)); };
        AddPlayers(galaxy, 2);
        Place(galaxy, u"StarA", at(100.0f));
        Place(galaxy, u"PlanetA", at(300.0f));
        for (int i = 0; i < 4; ++i)
        {
            PlaceFrigate(galaxy, i % 2, at(10.0f * float(i)));
        }
        // One flush serves the whole scene; until here the star, the planet and the frigates are
        // made but not registered.
        galaxy.FlushCreatedEntities();
    }

    void TestGalaxyRecords::AddExploredLane(TestGalaxy& galaxy, Entity& a, Entity& b, const std::vector<int>& explorers)
    {
        // The generator is a temporary used for this one lane, so no other part of a galaxy is
        // generated. Both ends are then marked for each explorer: {0, 1} gives four marks, and an
        // empty list leaves a lane that this call marks for nobody.
        GalaxyGenerator(galaxy).CreatePlanetConnection(a, b, PlanetConnectionType::PhaseLane);
        for (const int playerIndex : explorers)
        {
            MarkExplored(a, playerIndex);
            MarkExplored(b, playerIndex);
        }
    }

    void TestGalaxyRecords::TakeMeshReports(ReportCapture& capture)
    {
        for (const std::u16string& what : capture.TakeWhats())
        {
            // EXPECT_EQ does not stop the test, so each foreign report gets a failure of its own.
            // A capture with no reports passes, which means this does not prove that any mesh
            // report was made.
            EXPECT_EQ(u"m_pMesh != NULL", what);
        }
    }
}
