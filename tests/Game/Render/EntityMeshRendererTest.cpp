/*
 * Sorts one frame's entities into the renderer's caches and checks where each lands. A single test
 * builds five frigates that differ in mesh, buff and shield mesh, hands them to UpdateCaches with
 * a list of near planets, and looks each one up by address in the caches it should and should not
 * be in. The calls follow the life of a frame: UpdateCaches fills, EmptyCaches clears, and a
 * second fill without the clear is provoked on purpose. One ReportCapture collects the reports and
 * is matched stage by stage, so a report nobody expected fails the test as well.
 */
#include "Game/Render/EntityMeshRenderer.h"

#include "Engine/Render/Mesh/Mesh.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Interfaces/BuffTestSetup.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Render/GalaxyCamera.h"

#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        using Cache = EntityMeshRenderer::Cache;

        // Searches by address, so two units in the same state are still told apart.
        bool IsIn(const EntityMeshRenderer& renderer, Cache cache, const Entity& entity)
        {
            const std::vector<const Entity*>& list = renderer.GetCache(cache);
            return std::find(list.begin(), list.end(), &entity) != list.end();
        }

        // The caches of one frame over units of the test world (the mesh
        // renderer alone: the entities stand in for units of mesh kind 2).
        TEST(EntityMeshRenderer, EachListedUnitGoesToTheCachesOfItsKindAndTheFramesEndEmptiesThem)
        {
            // Declared first and therefore destroyed last, so it still exists while the renderer,
            // the world and the definitions are torn down.
            ReportCapture capture;
            BuffDefinitions definitions;
            // Each of the two buffs adds a single bool modifier to the plain buff, so a unit that
            // changes cache does so because of that modifier.
            IBuffDef phase = PlainBuff();
            phase.entityBoolModifiers.Add(BuffEntityBoolModifierType::PhaseOut);
            definitions.Add("Buff_Phase", phase);
            IBuffDef shieldShown = PlainBuff();
            shieldShown.entityBoolModifiers.Add(BuffEntityBoolModifierType::HasShieldMeshEffect);
            definitions.Add("Buff_ShieldShown", shieldShown);
            definitions.Load();
            TestWorld world(2);
            GalaxyCamera camera;
            EntityMeshRenderer renderer(0, &camera);
            Mesh shieldMesh{Mesh::TextureOptions()};

            // All five units have the same kind flags; what tells them apart is set one property
            // at a time below.
            const unsigned unit = TestKind::Frigate | TestKind::Mesh | TestKind::Buffs | TestKind::Shield;
            TestEntity& finished = world.Create(unit);
            TestEntity& meshless = world.Create(unit);
            TestEntity& phased = world.Create(unit);
            TestEntity& shielded = world.Create(unit);
            TestEntity& shieldWithoutEffect = world.Create(unit);
            // The unit named meshless is left out of this loop on purpose.
            for (TestEntity* entity : {&finished, &phased, &shielded, &shieldWithoutEffect})
            {
                entity->hasMesh = true;
            }
            shielded.shieldMesh = &shieldMesh;
            // This unit has the shield mesh but never gets the buff, which shows that the mesh
            // alone does not put a unit in the shield cache.
            shieldWithoutEffect.shieldMesh = &shieldMesh;
            phased.GetIBuffContainerPtr()->ApplyBuff(EntityDefName(u"Buff_Phase"), nullptr, nullptr, nullptr, nullptr,
                                                     0, 0.0f, 0.0f);
            shielded.GetIBuffContainerPtr()->ApplyBuff(EntityDefName(u"Buff_ShieldShown"), nullptr, nullptr, nullptr,
                                                       nullptr, 0, 0.0f, 0.0f);
            world.Tick();
            // Takes away whatever the setup reported, so the Expect below matches the reports of
            // UpdateCaches alone.
            capture.TakeAll();

            const std::vector<Entity*> meshList = {&finished, &meshless, &phased, &shielded, &shieldWithoutEffect};
            // The same frigate stands in both lists: the near-planet cache takes its list as
            // given, whatever kind the entity is.
            const std::vector<Entity*> nearPlanets = {&finished};
            renderer.UpdateCaches(meshList, nearPlanets, -1);
            // The unit without a mesh is asked to draw without one, which a
            // frigate cannot (its base reports); it enters no cache.
            capture.Expect({u"false"});
            struct Row
            {
                const char* what;
                const Entity* entity;
                bool ships;
                bool phasedOut;
                bool shield;
            };
            // The caches are not all exclusive: a unit with a shown shield is in Ships and in
            // ShieldEntities, while a phased-out one leaves Ships for ShipsPhasedOut.
            const Row rows[] = {
                {"finished", &finished, true, false, false},
                {"no mesh", &meshless, false, false, false},
                {"phased out", &phased, false, true, false},
                {"shield shown", &shielded, true, false, true},
                {"shield mesh, no effect", &shieldWithoutEffect, true, false, false},
            };
            for (const Row& row : rows)
            {
                EXPECT_EQ(row.ships, IsIn(renderer, EntityMeshRenderer::Ships, *row.entity)) << row.what;
                EXPECT_EQ(row.phasedOut, IsIn(renderer, EntityMeshRenderer::ShipsPhasedOut, *row.entity)) << row.what;
                EXPECT_EQ(row.shield, IsIn(renderer, EntityMeshRenderer::ShieldEntities, *row.entity)) << row.what;
                EXPECT_FALSE(IsIn(renderer, EntityMeshRenderer::StructuresBuilding, *row.entity)) << row.what;
            }
            EXPECT_EQ(std::vector<const Entity*>{&finished}, renderer.GetCache(EntityMeshRenderer::NearPlanets));

            // Filled twice without the frame's end: reported, and appended to.
            renderer.UpdateCaches(meshList, nearPlanets, -1);
            // One report for each cache that still holds something, then the meshless unit's own
            // report again. StructuresBuilding was empty, so it is not among them.
            capture.Expect({u"m_CachedShips.Size() == 0", u"m_CachedShipsPhasedOut.Size() == 0",
                            u"m_CachedShieldEntities.Size() == 0", u"m_CachedNearPlanets.Size() == 0", u"false"});
            // Three units (finished, shielded, shieldWithoutEffect) entered Ships in each of the
            // two fills: 3 * 2 = 6.
            EXPECT_EQ(6u, renderer.GetCache(EntityMeshRenderer::Ships).size());

            renderer.EmptyCaches();
            for (int cache = 0; cache < EntityMeshRenderer::CacheCount; ++cache)
            {
                EXPECT_TRUE(renderer.GetCache(Cache(cache)).empty()) << cache;
            }
            capture.ExpectNone();

            // Buffs that end or start between frames move their units in
            // the next frame: the phase moves over, the shield effect ends.
            phased.GetIBuffContainerPtr()->RemoveBuffOfType(EntityDefName(u"Buff_Phase"));
            finished.GetIBuffContainerPtr()->ApplyBuff(EntityDefName(u"Buff_Phase"), nullptr, nullptr, nullptr,
                                                       nullptr, 0, 0.0f, 0.0f);
            shielded.GetIBuffContainerPtr()->RemoveBuffOfType(EntityDefName(u"Buff_ShieldShown"));
            world.Tick();
            capture.TakeAll();
            // The meshless unit is not listed this time, so this fill raises no report and the
            // closing ExpectNone can hold.
            renderer.UpdateCaches({&finished, &phased, &shielded}, {}, -1);
            EXPECT_EQ(std::vector<const Entity*>{&finished}, renderer.GetCache(EntityMeshRenderer::ShipsPhasedOut));
            // The whole vector is compared, so the order counts too: units stand in the cache in
            // the order of the mesh list.
            EXPECT_EQ((std::vector<const Entity*>{&phased, &shielded}), renderer.GetCache(EntityMeshRenderer::Ships));
            EXPECT_TRUE(renderer.GetCache(EntityMeshRenderer::ShieldEntities).empty());
            renderer.EmptyCaches();
            capture.ExpectNone();
        }
    }
}
