// The seven mission classes: what they answer, what they save and sum, and
// their lines of the sync log and the debug view.

#include "Engine/Archive/CheckSum.h"
#include "Game/Entity/Interfaces/IArchive.h"
#include "Game/Entity/Interfaces/ICheckSum.h"
#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Entity/Interfaces/IMissionBuildMines.h"
#include "Game/Entity/Interfaces/IMissionBuildStarBase.h"
#include "Game/Entity/Interfaces/IMissionCaptureResources.h"
#include "Game/Entity/Interfaces/IMissionColonize.h"
#include "Game/Entity/Interfaces/IMissionFosterRelationships.h"
#include "Game/Entity/Interfaces/IMissionRaid.h"
#include "Game/Entity/Interfaces/IMissionRosterMember.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/ISingleUnitMission.h"
#include "Game/Entity/Support/EntityArchive.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Entity/Types/Mission_AttackPlanet.h"
#include "Game/Entity/Types/Mission_Raid.h"
#include "Game/Player/IPlayer.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/MissionGame.h"
#include "Support/SavedEntityState.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar::Test
{
    namespace
    {
        // A player with a mission of every kind on its own list (the one its
        // record saves), some with rosters.
        struct EveryKind
        {
            EveryKind()
            {
                home = &m.Planet(0);
                target = &m.Planet(1, 10000.0f);
                MissionManagement& missions = Missions();
                Entity* colonize = missions.CreateMission(EntityDefName(u"MissionColonize"), target, 0, 13.0f);
                colonize->GetIMissionPtr()->Start();
                colonize->GetIMissionPtr()->AddToRoster(m.Ship(u"FrigateColony", 0));
                missions.CreateMission(EntityDefName(u"MissionCaptureResources"), target, 0, 12.5f)
                    ->GetIMissionPtr()
                    ->Start();
                missions.CreateMission(EntityDefName(u"MissionBuildStarBase"), home, 1, 11.0f);
                missions.StartBuildMinesMission(home);
                missions.StartExploreMission()->GetIMissionPtr()->AddToRoster(m.Ship(u"FrigateScout", 0));
                missions.StartFosterRelationshipsMission(target)->GetIMissionPtr()->AddToRoster(
                    m.Ship(u"FrigateEnvoy", 0));
                raid = missions.StartRaidMission(-1, target, home, true);
                raid->GetIMissionPtr()->AddToRoster(m.Ship(u"FrigateBomber", 0));
                missions.StartAttackPlanetMission(target, AIAttackType::AttackPlanet, 0, false)
                    ->GetIMissionPtr()
                    ->AddToRoster(m.Ship(u"FrigateCarrier", 0));
                m.capture.ExpectNone();
            }
            ~EveryKind() { Missions().ReleaseAllMissions(); }
            EveryKind(const EveryKind&) = delete;
            EveryKind& operator=(const EveryKind&) = delete;

            MissionManagement& Missions() { return m.World().GetPlayer(0)->GetIPlayerPtr()->GetMissionManagement(); }

            MissionGame m;
            Entity* home = nullptr;
            Entity* target = nullptr;
            Entity* raid = nullptr;
        };
    }

    // Saved in both forms, loaded into a fresh galaxy and saved again, the
    // player with its list and the missions give the same bytes, checksum and
    // galaxy dump (the computer player's line among it). Two galaxies built
    // alike agree on both.
    TEST(MissionEntities, EveryKindSavesLoadsAndSavesAlike)
    {
        uint32_t firstCheckSum = 0;
        std::string firstSyncLog;
        for (int build = 0; build < 2; ++build)
        {
            EveryKind every;
            EXPECT_EQ(8, every.Missions().GetMissions().Size());
            ExpectSaveLoadSave(every.m.World(), true);
            const std::string syncLog = every.m.World().CaptureGalaxyDump();
            const std::string playerLine =
                "PlayerAI: AI-0:0:0:0 MM[" +
                std::to_string(int32_t(CalculateEntityListCheckSum(every.Missions().GetMissions()))) + "]";
            EXPECT_NE(std::string::npos, syncLog.find(playerLine)) << syncLog;
            if (build == 0)
            {
                firstCheckSum = every.m.World().GetCheckSum();
                firstSyncLog = syncLog;
            }
            else
            {
                EXPECT_EQ(firstCheckSum, every.m.World().GetCheckSum());
                EXPECT_EQ(firstSyncLog, syncLog);
            }
            every.m.capture.ExpectNone();
        }
    }

    // A mission's sum is its priority's float sum, the done flag, the two
    // player indexes, the target's ID and its roster's IDs; the raid adds its
    // return planet, quest flag, raided player and state, the attack its two
    // times, roster flag (not complete here), attack type and state. Each writes its
    // class's sync line.
    TEST(MissionEntities, TheChecksumsAndSyncLinesOfEachKind)
    {
        EveryKind every;
        const std::pair<const char*, const char16_t*> lines[] = {
            {"Mission_Colonize", u"MissionColonize"},
            {"Mission_CaptureResources", u"MissionCaptureResources"},
            {"Mission_BuildStarBase", u"MissionBuildStarBase"},
            {"Mission_BuildMines", u"MissionBuildMines"},
            {"Mission_Explore", u"MissionExplore"},
            {"Mission_FosterRelationships", u"MissionFosterRelationships"},
            {"Mission_Raid", u"MissionRaid"},
            {"Mission_AttackPlanet", u"MissionAttackPlanet"},
        };
        const std::string log = every.m.World().CaptureSyncLog();
        for (const Entity* entity : every.Missions().GetMissions())
        {
            const IMission& mission = *entity->GetIMissionPtr();
            uint32_t sum = CalculateCheckSum(mission.GetPriority()) + (mission.IsDone() ? 1u : 0u) +
                           uint32_t(mission.GetSourcePlayerIndex()) + uint32_t(mission.GetPlayerOwnerIndex()) +
                           (mission.GetTarget() != nullptr ? uint32_t(mission.GetTarget()->GetEntityID()) : 0u);
            for (const Entity* member : mission.GetRoster())
            {
                sum += uint32_t(member->GetEntityID());
            }
            if (const IMissionRaid* raid = entity->GetIMissionRaidPtr())
            {
                sum += uint32_t(raid->GetReturnPlanet()->GetEntityID()) + 1u + uint32_t(raid->GetTargetPlayerIndex()) +
                       uint32_t(dynamic_cast<const Mission_Raid*>(entity)->GetState());
            }
            if (const auto* attack = dynamic_cast<const Mission_AttackPlanet*>(entity))
            {
                sum += CalculateCheckSum(attack->GetAttackStartTime()) +
                       CalculateCheckSum(attack->GetNextTimeToAssignAttackFleet()) + uint32_t(attack->GetAttackType()) +
                       uint32_t(attack->GetState());
            }
            EXPECT_EQ(sum, entity->GetICheckSumPtr()->GetCheckSum()) << Narrow(entity->GetDef()->name.GetText());
            std::string line;
            for (const auto& [prefix, name] : lines)
            {
                if (entity->GetDef()->name == EntityDefName(name))
                {
                    line = std::string(prefix) + ":" + std::to_string(int(sum)) + "\n";
                }
            }
            EXPECT_NE(std::string::npos, log.find(line)) << line;
        }
        every.m.capture.ExpectNone();
    }

    // Only the five single-unit kinds judge routes; foster relationships
    // never has a safe one. Without a route nothing is dangerous.
    TEST(MissionEntities, TheSingleUnitKindsAnswerTheirRoutes)
    {
        EveryKind every;
        const Entity& ship = **every.raid->GetIMissionPtr()->GetRoster().begin();
        int single = 0;
        for (const Entity* entity : every.Missions().GetMissions())
        {
            const ISingleUnitMission* route = entity->GetIMissionColonizePtr();
            route = route != nullptr ? route : entity->GetIMissionCaptureResourcesPtr();
            route = route != nullptr ? route : entity->GetIMissionBuildStarBasePtr();
            route = route != nullptr ? route : entity->GetIMissionBuildMinesPtr();
            const bool isFoster = entity->GetIMissionFosterRelationshipsPtr() != nullptr;
            route = route != nullptr ? route : entity->GetIMissionFosterRelationshipsPtr();
            if (route == nullptr)
            {
                continue;
            }
            ++single;
            EXPECT_FALSE(route->IsRouteDangerous(ship, false));
            EXPECT_FALSE(route->IsRouteDangerous(ship, true));
            EXPECT_EQ(!isFoster, route->HasSafeRoute(ship));
        }
        EXPECT_EQ(5, single);
        every.m.capture.ExpectNone();
    }

    // The debug view: the summary line, the raid's state, the roster size.
    TEST(MissionEntities, TheDebugLinesOfARaid)
    {
        EveryKind every;
        DebugTextRender::StringList lines;
        every.raid->GetIMissionPtr()->GetDebugLines(lines);
        ASSERT_EQ(3, lines.Size());
        const std::u16string name = every.target->GetINamePtr()->GetName().Get();
        const std::string summary = "Ships: 1 Target: " + Narrow(name) +
                                    " ID: " + std::to_string(every.target->GetEntityID()) +
                                    " Type: Raid Src: 0 Priority: 5.000000";
        EXPECT_EQ(summary, Narrow(lines[0].text.Get()));
        EXPECT_EQ("     Raid State: MoveToTarget", Narrow(lines[1].text.Get()));
        EXPECT_EQ("     Roster Size: 1", Narrow(lines[2].text.Get()));
        every.m.capture.ExpectNone();
    }

    // A roster ID that finds no entity on loading is reported by the loader
    // and leaves the roster; the target and the other members stay.
    TEST(MissionEntities, ARosterIDThatFindsNothingIsDropped)
    {
        MissionGame m;
        Entity& target = m.Planet(1);
        Entity* saved = m.Missions(0).StartBuildMinesMission(&target);
        Entity& kept = m.Ship(u"FrigateMiner", 0);
        Entity& gone = m.Ship(u"FrigateScout", 0);
        saved->GetIMissionPtr()->AddToRoster(gone);
        saved->GetIMissionPtr()->AddToRoster(kept);
        SavedEntityState savedState(*saved->GetIArchivePtr());
        const std::string bytes = WriteArchiveFile(savedState, u"mission", ArchiveForm::Text, true);

        Entity* loaded = m.World().Create(u"MissionBuildMines");
        ASSERT_NE(nullptr, loaded);
        g_EntityArchive.CreateUIDMap();
        g_EntityArchive.RegisterEntity(nullptr, -1);
        g_EntityArchive.RegisterEntity(&target, target.GetEntityID());
        g_EntityArchive.RegisterEntity(&kept, kept.GetEntityID());
        SavedEntityState loadedState(*loaded->GetIArchivePtr());
        ReadArchiveFile(bytes, loadedState, u"mission", true);
        g_EntityArchive.ResolveFixups();
        g_EntityArchive.DestroyUIDMap();
        m.capture.Expect({u"pInfo != 0"});
        IMission& mission = *loaded->GetIMissionPtr();
        mission.PostLoad();
        EXPECT_EQ(&target, mission.GetTarget());
        ASSERT_EQ(1, mission.GetRoster().Size());
        EXPECT_EQ(&kept, *mission.GetRoster().begin());

        // The copy goes as a released mission does; its member stays on the saved mission.
        mission.ClearRoster();
        m.capture.Expect({u"m_pMission == pMission"});
        EXPECT_EQ(saved, kept.GetIMissionRosterMemberPtr()->GetMission());
        mission.SetTarget(nullptr);
        mission.SetPriority(-1.0f);
        mission.SetPlayerOwnerIndex(-1);
        mission.SetSourcePlayerIndex(-1);
        m.capture.ExpectNone();
    }
}
