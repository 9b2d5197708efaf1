// The envoy missions a diplomacy keeps running toward its foster target,
// on real players, planets and foster-relationships missions.

#include "Game/AI/PlayerDiplomacyAI.h"
#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Entity/Types/Planet.h"
#include "Game/Entity/Types/PlanetDef.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/MissionManagement.h"

#include "Support/QuestGame.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // A planet kind nobody can ever colonise.
        void AddBarrenPlanet(TestPlayerGame& game)
        {
            PlanetDef& barren = game.Records().Add<PlanetDef>(EntityType::Planet, u"PlanetBarren");
            barren.planetDef.meshInfos[0].nullMeshRadius = 5.0f;
            barren.planetDef.isColonizable = false;
        }

        Entity& BarrenPlanet(QuestGame& q, int owner)
        {
            Kvar::Planet& planet = q.World().Create<Kvar::Planet>(u"PlanetBarren");
            planet.GetAllPlayerOrbitBodyInfo()->Init(*q.World().GetPlayerEntities());
            planet.SetPlayerIndex(owner, 0);
            return planet;
        }

        // The targets of the owner's running foster missions, in list order.
        std::vector<const Entity*> Courted(QuestGame& q, int owner)
        {
            EntityList fosters;
            q.Player(owner).GetMissionManagement().CollectMissions(fosters, MissionType::FosterRelationships);
            std::vector<const Entity*> targets;
            for (const Entity* mission : fosters)
            {
                if (!mission->GetIMissionPtr()->IsDone())
                {
                    targets.push_back(mission->GetIMissionPtr()->GetTarget());
                }
            }
            return targets;
        }
    }

    // Past the expansion gate, each step starts one envoy mission, to the
    // target's planets in list order, skipping a kind that can never be
    // colonised and a planet already courted; before the gate, or without
    // a target, nothing starts.
    TEST(PlayerDiplomacyAIEnvoys, OneMissionPerStepToEachPlanetOfTheTarget)
    {
        QuestGame q(AddBarrenPlanet);
        Entity& first = q.Planet(1);
        BarrenPlanet(q, 1);
        Entity& second = q.Planet(1);
        q.Planet(2);
        PlayerDiplomacyAI& d = q.Player(0).GetDiplomacyAI();
        d.UpdateFosterMissions();
        d.SetFosterTargetIndex(1);
        d.UpdateFosterMissions();
        EXPECT_TRUE(Courted(q, 0).empty());

        // 20 minutes of game time open the gate.
        QuestGame::SetTime(1200.5);
        d.UpdateFosterMissions();
        EXPECT_EQ((std::vector<const Entity*>{&first}), Courted(q, 0));
        d.UpdateFosterMissions();
        EXPECT_EQ((std::vector<const Entity*>{&first, &second}), Courted(q, 0));
        d.UpdateFosterMissions();
        EXPECT_EQ(2u, Courted(q, 0).size());
        q.capture.ExpectNone();
    }

    // Eight running missions are the most; a new target finishes every
    // running one, and courting starts over toward the new target.
    TEST(PlayerDiplomacyAIEnvoys, EightAtMostAndANewTargetFinishesTheRunningOnes)
    {
        QuestGame q;
        QuestGame::SetTime(1200.5);
        for (int i = 0; i < 9; ++i)
        {
            q.Planet(1);
        }
        Entity& other = q.Planet(2);
        PlayerDiplomacyAI& d = q.Player(0).GetDiplomacyAI();
        d.SetFosterTargetIndex(1);
        for (int step = 0; step < 9; ++step)
        {
            d.UpdateFosterMissions();
        }
        EXPECT_EQ(8u, Courted(q, 0).size());

        q.Player(0).ChangeAlliance(2, AllianceType::PeaceTreaty, true);
        q.Player(2).ChangeAlliance(0, AllianceType::PeaceTreaty, true);
        q.Player(2).GetDiplomacyAI().GetPlayerInfo(0)->relationshipMod[RelationshipModifier::Aggressiveness] = 3.0f;
        d.ChooseFosterTarget();
        EXPECT_EQ(2, d.GetFosterTargetIndex());
        EXPECT_TRUE(Courted(q, 0).empty());
        q.Player(0).GetMissionManagement().Update();
        d.UpdateFosterMissions();
        EXPECT_EQ((std::vector<const Entity*>{&other}), Courted(q, 0));

        // The same target again changes nothing.
        d.ChooseFosterTarget();
        EXPECT_EQ(1u, Courted(q, 0).size());
        q.capture.TakeAll();
    }

    // The diplomacy step itself: the foster target is chosen at the step
    // due every 600 s, and the envoy missions start at the steps after it.
    TEST(PlayerDiplomacyAIEnvoys, TheDiplomacyStepChoosesTheTargetAndSendsTheEnvoys)
    {
        QuestGame q;
        QuestGame::SetTime(1200.5);
        Entity& planet = q.Planet(3);
        q.Player(0).ChangeAlliance(3, AllianceType::CeaseFire, true);
        q.Player(3).ChangeAlliance(0, AllianceType::CeaseFire, true);
        q.Player(3).GetDiplomacyAI().GetPlayerInfo(0)->relationshipMod[RelationshipModifier::Aggressiveness] = 1.0f;
        PlayerDiplomacyAI& d = q.Player(0).GetDiplomacyAI();
        d.Update();
        EXPECT_EQ(3, d.GetFosterTargetIndex());
        EXPECT_TRUE(Courted(q, 0).empty());
        d.Update();
        EXPECT_EQ((std::vector<const Entity*>{&planet}), Courted(q, 0));
        q.capture.TakeAll();
    }
}
