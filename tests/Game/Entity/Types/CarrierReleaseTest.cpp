// A carrier and its squad let go in one release batch, in either order, with
// and without a fighter in the squad: no squad reads its carrier once the
// carrier is gone, and no squad is asked for twice. And a real carrier builds
// the squad it requested.

#include "Game/Entity/Interfaces/IRelease.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Types/Fighter.h"
#include "Game/Entity/Types/FighterDef.h"
#include "Game/Entity/Types/Frigate.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/Squad.h"
#include "Game/Entity/Types/SquadDef.h"
#include "Support/PointMeshFolder.h"
#include "Support/RecordDefinitions.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // "FrigateCarrier" with room for one "SquadA" of "FighterA"s, at a
        // star, owned by player 0.
        class CarrierReleaseTest : public ::testing::Test
        {
        protected:
            CarrierReleaseTest()
            {
                meshes.Add("HullA", {}, 10.0f);
                records.Register<Frigate, FrigateDef>(EntityType::Frigate);
                records.Register<Squad, SquadDef>(EntityType::Squad);
                records.Register<Fighter, FighterDef>(EntityType::Fighter);
                FrigateDef& carrier = records.Add<FrigateDef>(EntityType::Frigate, u"FrigateCarrier");
                carrier.frigateDef.MaxHullPoints.SetAllLevels(100.0f);
                carrier.maxNumCommandPoints = 1;
                carrier.squadOwnerDef.squadTypes[0].squadTypeEntityDef = EntityDefName(u"SquadA");
                MeshNameInfo<10>& mesh = carrier.changeMeshDef.meshNameInfos.AddEmpty();
                mesh.meshName = u"HullA";
                mesh.criteriaType = MeshLevelSourceType::None;
                records.Add<SquadDef>(EntityType::Squad, u"SquadA");
                records.Add<FighterDef>(EntityType::Fighter, u"FighterA");
                records.Load();
                world = std::make_unique<TestWorld>(2);
                star = &world->Create(TestKind::Star);
                reports.TakeAll();
            }

            ~CarrierReleaseTest() override { world.reset(); }

            // The carrier at the star with its squad; the squad with one
            // fighter when asked.
            void Make(bool withFighter)
            {
                carrier = &world->Create<Frigate>(u"FrigateCarrier");
                carrier->UpdateMesh(*carrier);
                carrier->SetParent(star);
                carrier->SetPlayerIndex(0, 0);
                squad = &world->Create<Squad>(u"SquadA");
                carrier->AddSquad(squad);
                if (withFighter)
                {
                    fighter = &world->Create<Fighter>(u"FighterA");
                    squad->AddFighter(fighter);
                }
                reports.TakeAll();
            }

            PointMeshFolder meshes;
            ReportCapture reports;
            RecordDefinitions records;
            std::unique_ptr<TestWorld> world;
            TestEntity* star = nullptr;
            Frigate* carrier = nullptr;
            Squad* squad = nullptr;
            Fighter* fighter = nullptr;
        };
    }

    // Whether construction is off is the buffs' own answer for a carrier: asking
    // the bare modifier is refused with a report on every squad step.
    TEST_F(CarrierReleaseTest, ARealCarrierBuildsItsRequestedSquadQuietly)
    {
        carrier = &world->Create<Frigate>(u"FrigateCarrier");
        carrier->SetParent(star);
        carrier->SetPlayerIndex(0, 0);
        reports.TakeAll();
        ISquadOwner& owner = *carrier;
        ASSERT_TRUE(owner.AddSquadRequest(0, 0));
        EXPECT_TRUE(owner.CanBuildSquads());
        owner.Update(0.0f);
        EXPECT_EQ(1, owner.GetSquads().Size());
        reports.ExpectNone();
    }

    // The galaxy's flush: every released entity is detached (its IRelease
    // asks for what belongs to it) before any is destroyed.
    TEST_F(CarrierReleaseTest, ACarrierAndItsSquadGoInOneFlushInEitherOrder)
    {
        struct Case
        {
            const char* name;
            bool carrierFirst;
            bool withFighter;
        };
        for (const Case& c : {Case{"carrier first, empty squad", true, false},
                              Case{"carrier first, a fighter", true, true},
                              Case{"squad first, empty squad", false, false},
                              Case{"squad first, a fighter", false, true}})
        {
            SCOPED_TRACE(c.name);
            Make(c.withFighter);
            const size_t before = world->Entities().size();
            std::vector<Entity*> batch{carrier, squad};
            if (!c.carrierFirst)
            {
                std::swap(batch[0], batch[1]);
            }
            for (Entity* entity : batch)
            {
                world->ReleaseEntity(*entity);
            }
            for (Entity* entity : batch)
            {
                if (IRelease* release = entity->GetIReleasePtr())
                {
                    release->Release();
                }
            }
            EXPECT_EQ(nullptr, squad->GetOwner()) << "the carrier's release disowns its squad";
            EXPECT_TRUE(carrier->GetSquads().IsEmpty());
            world->ProcessReleases();
            EXPECT_EQ(before - 2, world->Entities().size());
            // Nothing destroyed is left queued.
            world->ProcessReleases();
            if (fighter != nullptr)
            {
                EXPECT_EQ(nullptr, fighter->GetSquad());
                EXPECT_TRUE(fighter->IsDead()) << "a destroyed squad's fighters die";
            }
            fighter = nullptr;
            EXPECT_TRUE(reports.TakeAll().empty());
        }
    }

    // A carrier's release alone: an empty squad goes with it, one with a
    // fighter flies on without owner. And a carrier destroyed without that
    // step still leaves no squad pointing at it.
    TEST_F(CarrierReleaseTest, ACarrierReleasedAloneLetsAnEmptySquadGoAndAMannedOneFliesOn)
    {
        Make(false);
        carrier->Release();
        EXPECT_TRUE(world->IsEntityBeingReleased(*squad));
        world->ReleaseEntity(*carrier);
        world->ProcessReleases();

        Make(true);
        world->ReleaseEntity(*carrier);
        world->ProcessReleases();
        EXPECT_EQ(nullptr, squad->GetOwner());
        EXPECT_FALSE(world->IsEntityBeingReleased(*squad));
        // The fighter's death leaves the squad without owner or fighter.
        world->ReleaseEntity(*squad);
        world->ProcessReleases();
        EXPECT_TRUE(fighter->IsDead());
        EXPECT_TRUE(reports.TakeAll().empty());
    }
}
