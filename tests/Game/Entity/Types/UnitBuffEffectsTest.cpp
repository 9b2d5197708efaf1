/*
 * Checks that updating the mesh state of a capital ship, frigate, fighter or space mine also
 * renews the persistent effects of the buffs it holds. The fixture loads plain records and builds
 * a world from them; the test then makes one unit of each kind, hangs a started effect on its buff
 * and watches the number of live particle simulations. World, effect systems and simulations are
 * shared by all four passes, so each pass compares against its own starting count.
 */
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Interfaces/IBuff.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Types/Buff.h"
#include "Game/Entity/Types/BuffDef.h"
#include "Game/Entity/Types/CapitalShip.h"
#include "Game/Entity/Types/CapitalShipDef.h"
#include "Game/Entity/Types/Fighter.h"
#include "Game/Entity/Types/FighterDef.h"
#include "Game/Entity/Types/Frigate.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/SpaceMine.h"
#include "Game/Entity/Types/SpaceMineDef.h"
#include "Game/Render/Effect/AttachedEffect.h"
#include "Game/Render/Effect/EffectSystems.h"
#include "Game/Render/Particle/ParticleSimulationDefinition.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionRef.h"

#include "Game/Entity/Interfaces/BuffTestSetup.h"
#include "Support/RecordDefinitions.h"
#include "Support/ReportCapture.h"
#include "Support/TestEffectSimulations.h"
#include "Support/TestGalaxyView.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace Kvar::Test
{
    namespace
    {
        // The four unit classes that carry buffs and draw a mesh, each made
        // from a plain record, and a buff whose persistent effect needs its
        // holder to renew it every drawn frame.
        class UnitBuffEffectsTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                // With no end to its lifetime the simulation cannot run out by itself between the
                // two mesh updates.
                glow.m_HasInfiniteLifeTime = true;
                simulations.Add(glow, u"Glow");
                // Order matters from here on: classes are registered, records are added under
                // them, and Load comes after the last Add.
                records.Register<Buff, BuffDef>(EntityType::Buff);
                records.Register<CapitalShip, CapitalShipDef>(EntityType::CapitalShip);
                records.Register<Frigate, FrigateDef>(EntityType::Frigate);
                records.Register<Fighter, FighterDef>(EntityType::Fighter);
                records.Register<SpaceMine, SpaceMineDef>(EntityType::SpaceMine);
                records.Add<BuffDef>(EntityType::Buff, u"BuffGlow").buffDef = PlainBuff();
                records.Add<CapitalShipDef>(EntityType::CapitalShip, u"CapitalShipA");
                records.Add<FrigateDef>(EntityType::Frigate, u"FrigateA");
                records.Add<FighterDef>(EntityType::Fighter, u"FighterA");
                records.Add<SpaceMineDef>(EntityType::SpaceMine, u"SpaceMineA");
                records.Load();
                // Built here and not as a plain member, so that it comes after the records are
                // loaded.
                world = std::make_unique<TestWorld>(2);
                capture.TakeAll();
            }

            void TearDown() override
            {
                // Effects go first because they were set up with pointers to units of the world.
                // Left to the destructors, the world, declared last, would be the first to go.
                EffectSystems::ReleaseAll();
                simulations.DestroyAll();
                world.reset();
            }

            // Gives the unit a merged buff holding a started, kept-alive effect.
            void GiveGlowingBuff(Entity& unit)
            {
                IBuffContainer& buffs = *unit.GetIBuffContainerPtr();
                buffs.ApplyBuff(EntityDefName(u"BuffGlow"), nullptr, nullptr, nullptr, nullptr, 0, 0.0f, 0.0f);
                // ApplyBuff only puts the buff on the container's added list; this step merges it
                // into the list that GetBuffs returns.
                world->BuffStep(0.1f);
                ASSERT_EQ(1, buffs.GetBuffs().Size());
                AttachedEffectSpawnInfo info;
                info.Init(GalaxyPositionOffset(), 1, &glowRef, &unit,
                          GalaxyOrientation(GalaxyOrientation::LOCAL_SPACE, Matrix33()), u"");
                info.alwaysCreate = true;
                AttachedEffect* effect = g_AttachedBuffEffectSystem.CreateEffect(0.0f, info);
                ASSERT_NE(nullptr, effect);
                (*buffs.GetBuffs().begin())->GetIBuffPtr()->GetEffectReference().HoldAttachedEffect(effect);
                // The first pass starts the effect; only a renewal plays it.
                EffectSystems::RenderAll();
            }

            ReportCapture capture;
            TestCamera camera;
            TestEffectSimulations simulations;
            ParticleSimulationDefinition glow;
            // Must carry the same name that SetUp gives to simulations.Add.
            const ParticleSimulationDefinitionRef glowRef{u"Glow"};
            RecordDefinitions records;
            std::unique_ptr<TestWorld> world;
        };
    }

    TEST_F(UnitBuffEffectsTest, ADrawnUnitRenewsItsBuffsPersistentEffects)
    {
        // The written return type keeps the reference; a deduced one would drop it and return by
        // value.
        const std::function<Entity&()> makers[] = {
            [&]() -> Entity& { return world->Create<CapitalShip>(u"CapitalShipA"); },
            [&]() -> Entity& { return world->Create<Frigate>(u"FrigateA"); },
            [&]() -> Entity& { return world->Create<Fighter>(u"FighterA"); },
            [&]() -> Entity& { return world->Create<SpaceMine>(u"SpaceMineA"); },
        };
        // Shown in failure messages as the index into makers: 0 is the capital ship, 3 the space
        // mine.
        int kind = 0;
        for (const auto& make : makers)
        {
            SCOPED_TRACE(kind++);
            Entity& unit = make();
            capture.TakeAll();
            GiveGlowingBuff(unit);
            // Counted after the helper's render pass. Effects of earlier units are not released
            // until TearDown, so the count need not be zero here.
            const int before = simulations.GetLiveCount();
            unit.GetIMeshPtr()->UpdateMeshState(CameraID::Main);
            EXPECT_EQ(before + 1, simulations.GetLiveCount());
            // Renewed again, the running simulation carries on.
            unit.GetIMeshPtr()->UpdateMeshState(CameraID::Main);
            // With 2 live before, the first update gives 3 and the second must leave it at 3; 4
            // would mean that renewal starts a second simulation.
            EXPECT_EQ(before + 1, simulations.GetLiveCount());
        }
        capture.ExpectNone();
    }
}
