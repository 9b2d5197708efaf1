#include "Game/Galaxy/MoveSystem.h"
#include "Game/Galaxy/OrderSystem.h"
#include "Game/Galaxy/SpatialSystem.h"

#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Support/ReportCapture.h"
#include "Support/TestGalaxy.h"
#include "Support/TestGalaxyRecords.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

namespace Kvar::Test
{
    namespace
    {
        std::vector<Entity*> MoveTargets(const TestEntity& mover)
        {
            std::vector<Entity*> targets;
            for (const IMove::MoveSegment& segment : mover.GetIMovePtr()->GetMoveSegments())
            {
                targets.push_back(segment.m_target);
            }
            return targets;
        }
    }

    // A mover whose target goes loses the segment that leads to it and goes
    // on with the next; the removed mover's own queue is cleared and it
    // leaves the list.
    TEST(MoveSystem, ARemovedTargetLeavesEveryMoveQueueAndARemovedMoverItsOwn)
    {
        ReportCapture capture;
        TestWorld world;
        TestEntity& star = world.Create(TestKind::Star | TestKind::Parent);
        TestEntity& doomed = world.Create(TestKind::Frigate | TestKind::Move);
        TestEntity& next = world.Create(TestKind::Frigate);
        TestEntity& mover = world.Create(TestKind::Frigate | TestKind::Move);
        for (TestEntity* ship : {&doomed, &next, &mover})
        {
            ship->SetParent(&star);
        }
        // A push without clearing goes ahead of what is queued.
        mover.PushMoveToPosition(&next, true, 1.0f, false, true, false);
        mover.PushMoveToPosition(&doomed, true, 1.0f, false, false, false);
        doomed.PushMoveToPosition(&next, true, 1.0f, false, true, false);
        MoveSystem moves;
        moves.AddEntity(doomed);
        moves.AddEntity(mover);
        EXPECT_EQ((std::vector<Entity*>{&doomed, &next}), MoveTargets(mover));

        moves.RemoveEntity(doomed);
        EXPECT_EQ(std::vector<int>{mover.GetEntityID()}, IDs(moves.GetEntities()));
        EXPECT_FALSE(doomed.GetIMovePtr()->HasMoveSegments());
        EXPECT_EQ(std::vector<Entity*>{&next}, MoveTargets(mover));

        // Losing targetability: the mover's own queue goes, as does every
        // segment aimed at it.
        moves.OnEntityLostTargetability(mover);
        EXPECT_FALSE(mover.GetIMovePtr()->HasMoveSegments());
        moves.RemoveEntity(mover);
        EXPECT_TRUE(moves.GetEntities().IsEmpty());
        capture.ExpectNone();
    }

    TEST(OrderSystem, ARemovedTargetLeavesEveryOrderQueueAndARemovedHolderItsOwn)
    {
        ReportCapture capture;
        TestWorld world(1);
        TestEntity& star = world.Create(TestKind::Star | TestKind::Parent);
        TestEntity& target = world.Create(TestKind::Frigate | TestKind::Orders | TestKind::Move);
        TestEntity& holder = world.Create(TestKind::Frigate | TestKind::Orders | TestKind::Move);
        for (TestEntity* ship : {&target, &holder})
        {
            ship->SetParent(&star);
            ship->SetPlayerIndex(0, 0);
        }
        holder.PushForceHyperspaceOrder(&target);
        OrderSystem orders;
        orders.AddEntity(target);
        orders.AddEntity(holder);
        ASSERT_EQ(1, holder.GetOrderCount());

        orders.RemoveEntity(target);
        EXPECT_TRUE(target.HasBeenDetachedFromEntity());
        EXPECT_EQ(0, holder.GetOrderCount());
        EXPECT_EQ(std::vector<int>{holder.GetEntityID()}, IDs(orders.GetEntities()));
        orders.RemoveEntity(holder);
        EXPECT_TRUE(orders.GetEntities().IsEmpty());
        capture.ExpectNone();
    }

    // A dead entity stays sampled until its release takes it out.
    TEST(SpatialSystem, SamplesEveryPlacedEntityUntilItsRelease)
    {
        ReportCapture capture;
        TestWorld world;
        TestEntity& ship = world.Create(TestKind::Frigate);
        SpatialSystem spatial;
        spatial.AddEntity(ship);
        ship.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(5.0f, 0.0f, 0.0f));
        spatial.Update();
        EXPECT_EQ(5.0f, ship.GetCurrentSample().m_Position.GetVectorTo(GalaxyPosition()).GetLength());
        spatial.RemoveEntity(ship);
        EXPECT_TRUE(spatial.GetEntities().IsEmpty());
        capture.ExpectNone();
    }

    // The system walks only the entities due in the tick; each sample must
    // still be what the plain rule (every entity's SampleBasis every tick)
    // takes, for both intervals, across a release that moves a group's last
    // entry into the hole.
    TEST(SpatialSystem, SamplesWhatSamplingEveryEntityEveryTickSamples)
    {
        ReportCapture capture;
        TestWorld world;
        const unsigned kinds[] = {TestKind::Frigate, TestKind::Planet, TestKind::Frigate,
                                  TestKind::Planet,  TestKind::Frigate, TestKind::Star};
        std::vector<TestEntity*> scheduled;
        std::vector<TestEntity*> plain;
        SpatialSystem spatial;
        for (unsigned kind : kinds)
        {
            scheduled.push_back(&world.Create(kind));
            plain.push_back(&world.Create(kind));
            spatial.AddEntity(*scheduled.back());
        }
        const size_t released = 0;
        for (int tick = 1; tick <= 230; ++tick)
        {
            SCOPED_TRACE(tick);
            {
                ReportCapture announcement;
                g_TimeSystem.SetGameTime(tick, tick * 0.01);
                announcement.TakeAll();
            }
            if (tick == 120)
            {
                spatial.RemoveEntity(*scheduled[released]);
            }
            for (size_t i = 0; i < scheduled.size(); ++i)
            {
                const GalaxyPosition at(0, 0, 0, Vector3(float(tick), float(i), 0.0f));
                scheduled[i]->basis.m_Position = at;
                plain[i]->basis.m_Position = at;
                if (i != released || tick < 120)
                {
                    plain[i]->SampleBasis();
                }
            }
            spatial.Update();
            for (size_t i = 0; i < scheduled.size(); ++i)
            {
                EXPECT_EQ(plain[i]->GetLastSampleTick(), scheduled[i]->GetLastSampleTick()) << i;
                EXPECT_TRUE(plain[i]->GetCurrentSample().m_Position == scheduled[i]->GetCurrentSample().m_Position) << i;
                EXPECT_TRUE(plain[i]->GetPreviousBasis().m_Position == scheduled[i]->GetPreviousBasis().m_Position) << i;
            }
        }
        // The released frigate kept its last sample, from tick 110.
        EXPECT_EQ(110, scheduled[released]->GetLastSampleTick());
        {
            ReportCapture announcement;
            g_TimeSystem.SetGameTime(0, 0.0);
            announcement.TakeAll();
        }
        for (size_t i = 1; i < scheduled.size(); ++i)
        {
            spatial.RemoveEntity(*scheduled[i]);
        }
        EXPECT_TRUE(spatial.GetEntities().IsEmpty());
        capture.ExpectNone();
    }

    // The schedule keeps where each entity's spatial basis lies. The real
    // entity classes move their bases in place, so a sample after a move
    // takes the moved basis: a frigate every 10 ticks, a star and a planet
    // every 50, all moved before every sampling tick.
    TEST(SpatialSystem, ARealEntitySampleTakesItsBasisAsMoved)
    {
        ReportCapture capture;
        TestGalaxyRecords records;
        TestGalaxy galaxy;
        const auto setTick = [](int tick) {
            ReportCapture announcement;
            g_TimeSystem.SetGameTime(tick, tick * 0.01);
            announcement.TakeAll();
        };
        std::vector<Entity*> entities;
        {
            // Stars and planets without their meshes say so as they register.
            ReportCapture building;
            setTick(0);
            TestGalaxyRecords::AddPlayers(galaxy, 1);
            entities.push_back(&TestGalaxyRecords::Place(galaxy, u"StarA", GalaxyPosition()));
            entities.push_back(&TestGalaxyRecords::Place(galaxy, u"PlanetA", GalaxyPosition()));
            entities.push_back(&TestGalaxyRecords::PlaceFrigate(galaxy, 0, GalaxyPosition()));
            galaxy.FlushCreatedEntities();
            building.TakeAll();
        }
        for (int tick = 10; tick <= 100; tick += 10)
        {
            SCOPED_TRACE(tick);
            setTick(tick);
            for (size_t i = 0; i < entities.size(); ++i)
            {
                entities[i]->GetISpatialModificationPtr()->GetModifiableBasis().m_Position =
                    GalaxyPosition(0, 0, 0, Vector3(float(tick), float(i), 0.0f));
            }
            galaxy.GetSystems()->spatial.Update();
            for (size_t i = 0; i < entities.size(); ++i)
            {
                const IRender& render = *entities[i]->GetIRenderPtr();
                const bool due = tick % render.GetTicksPerBasisSample() == 0;
                EXPECT_EQ(due, render.GetLastSampleTick() == tick) << i;
                EXPECT_EQ(due, render.GetCurrentSample().m_Position == entities[i]->GetISpatialPtr()->GetPosition())
                    << i;
            }
        }
        setTick(0);
        galaxy.ShutDownAndEmpty();
        TestGalaxyRecords::TakeMeshReports(capture);
    }
}
