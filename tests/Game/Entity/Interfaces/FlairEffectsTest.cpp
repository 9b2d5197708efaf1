/*
 * Tests the effects that a ship shows at the mesh points whose names begin with "Flair-".
 * UpdateMesh chooses a mesh entry, and FlairedMeshes passes that entry's flair table to its
 * FlairEffects, which holds one reference with a start delay for each effect. The table is shared
 * by the ships on that mesh and counted: the first user fills it from the mesh points and the last
 * one to leave empties it. Update starts an effect once its delay is over, and RenderAll removes
 * the finished ones, so the tests render before they count what is left.
 */
#include "Engine/Render/Mesh/Mesh.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IChangeMesh.h"
#include "Game/Entity/Support/FlairEffects.h"
#include "Game/Render/Effect/EffectSystems.h"
#include "Game/Render/Particle/ParticleRunFixture.h"
#include "Game/Render/Particle/ParticleSimulationDefinition.h"
#include "Support/ReportCapture.h"
#include "Support/TestEffectSimulations.h"
#include "Support/TestGalaxyView.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace Kvar::Test
{
    namespace
    {
        // An entity type's level meshes: the mesh of the entry in use is the
        // entity's, and its flair effects follow it.
        class FlairedMeshes final : public IChangeMesh<10>
        {
        public:
            // Neither the definition nor the entity is owned, so both must outlive this object.
            FlairedMeshes(const IChangeMeshDef<10>* definition, TestEntity& entity)
                : IChangeMesh<10>(definition)
                , m_pDefinition(definition)
                , m_Entity(entity)
            {
            }

            // A name that is not in the map leaves the entity without a mesh. The mesh has to be
            // set before ApplyMeshInfo runs, because Setup reads the entity's mesh and does
            // nothing if there is none.
            void LoadMesh(const char16_t* meshName) override
            {
                const auto found = meshes.find(meshName);
                m_Entity.hasMesh = found != meshes.end();
                m_Entity.currentMesh = m_Entity.hasMesh ? found->second : nullptr;
            }
            // Only lets go of the pointer: the meshes belong to the fixture and may be in use by
            // another ship.
            void ReleaseMesh() override
            {
                m_Entity.hasMesh = false;
                m_Entity.currentMesh = nullptr;
            }
            // The table is passed by address and lives in the definition, so ships on the same
            // entry share it and its count.
            void ApplyMeshInfo(int index) override
            {
                flair.Setup(&m_pDefinition->meshNameInfos[index].GetFlairEffectsDef(), m_Entity);
            }
            void ClearMeshInfo() override { flair.Clear(); }

            std::map<std::u16string, Mesh*> meshes;
            // Destroying this member gives the table back and ends its effects, so the definition
            // must still exist at that time.
            FlairEffects<10> flair;

        private:
            const IChangeMeshDef<10>* m_pDefinition;
            TestEntity& m_Entity;
        };

        // Sets up a definition with two mesh entries: Plain at index 0, free for everyone, and Lit
        // at index 1, which needs level 1 of a research subject.
        class FlairEffectsTest : public ::testing::Test
        {
        protected:
            FlairEffectsTest()
            {
                // Keeps the effects from ending by themselves, so each change in their number
                // comes from the code under test.
                glow.m_HasInfiniteLifeTime = true;
                ParticleRun::AddStillPoint(glow, 10.0f);
                simulations.Add(glow, u"Glow");
                // Hull is not a flair point. The two flair effects therefore sit at mesh points 1
                // and 2, not 0 and 1.
                SetPoints(plain, u"Plain.mesh", {u"Hull", u"Flair-Glow", u"Flair-Glow"});
                // Ten glow points fill the table, whose size is 10. The eleventh, Flair-Spark, no
                // longer fits and causes the report expected below.
                SetPoints(lit, u"Lit.mesh",
                          {u"Flair-Glow", u"Flair-Glow", u"Flair-Glow", u"Flair-Glow", u"Flair-Glow", u"Flair-Glow",
                           u"Flair-Glow", u"Flair-Glow", u"Flair-Glow", u"Flair-Glow", u"Flair-Spark"});
                MeshNameInfo<10> base;
                base.meshName = u"Plain";
                base.criteriaType = MeshLevelSourceType::None;
                def.meshNameInfos.Add(base);
                MeshNameInfo<10> researched;
                researched.meshName = u"Lit";
                researched.criteriaType = MeshLevelSourceType::Research;
                researched.prerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"Research_A"), 1));
                def.meshNameInfos.Add(researched);
            }
            ~FlairEffectsTest() override
            {
                // Effects go before the simulations they run on are destroyed.
                EffectSystems::ReleaseAll();
                simulations.DestroyAll();
            }

            // Points of the names at x = index.
            void SetPoints(Mesh& mesh, const char16_t* fileName, std::initializer_list<const char16_t*> names)
            {
                // The call is made for the name it gives the mesh data, which the report about the
                // full table prints; the points are then written by hand. Whatever loading reports
                // is dropped at the end.
                mesh.GetData().LoadFromFile(fileName);
                auto& points = mesh.GetData().GetPoints();
                points.SetSize(int(names.size()));
                int i = 0;
                for (const char16_t* name : names)
                {
                    points[i].m_Name = name;
                    // Lets a test tell the points apart by position: the effect at point 2 must
                    // have the offset (2, 0, 0).
                    points[i].m_Position = Vector3(float(i), 0.0f, 0.0f);
                    points[i].m_Orientation = Matrix33();
                    ++i;
                }
                capture.TakeAll();
            }

            // Makes a new entity for player 0 and the mesh holder for it. The world owns the
            // entity, and tests get at it as the last one in the list. No mesh is in use until
            // UpdateMesh is called.
            std::unique_ptr<FlairedMeshes> Ship()
            {
                TestEntity& ship = world.Create(TestKind::Frigate | TestKind::Mesh);
                ship.SetPlayerIndex(0, 0);
                auto meshes = std::make_unique<FlairedMeshes>(&def, ship);
                meshes->meshes = {{u"Plain", &plain}, {u"Lit", &lit}};
                return meshes;
            }

            ReportCapture capture;
            TestCamera camera;
            TestEffectSimulations simulations;
            TestWorld world{1};
            ParticleSimulationDefinition glow;
            Mesh plain{Mesh::TextureOptions()};
            Mesh lit{Mesh::TextureOptions()};
            IChangeMeshDef<10> def;
        };
    }

    // Takes one ship through start, restart and mesh change, then adds a second ship to check that
    // the table is shared. The steps build on the world time and counts left by those before.
    TEST_F(FlairEffectsTest, EffectsStartAfterTheirDelaysAndFollowTheLevelMesh)
    {
        std::unique_ptr<FlairedMeshes> first = Ship();
        Entity& ship = *world.Entities().back();
        first->UpdateMesh(static_cast<TestEntity&>(ship));
        const FlairEffectsDef<10>& plainFlair = def.meshNameInfos[0].GetFlairEffectsDef();
        ASSERT_EQ(2, plainFlair.effectDefs.Size());
        EXPECT_EQ(1, plainFlair.setupReferenceCount);
        // The second effect belongs to the third mesh point, as Hull takes index 0 and is skipped.
        EXPECT_EQ(2, plainFlair.effectDefs[1].meshPointIndex);
        EXPECT_EQ(u"Glow", std::u16string(plainFlair.effectDefs[1].definition.GetName().Get()));
        ASSERT_EQ(2, first->flair.GetCount());
        for (int i = 0; i < 2; ++i)
        {
            // The delay is at least 0 and under 10; the times given to TickUntil in both tests
            // follow from this range.
            EXPECT_GE(first->flair.GetReference(i).startDelay, 0.0f);
            EXPECT_LT(first->flair.GetReference(i).startDelay, 10.0f);
        }

        // Every delay is under 10 s: by then both effects run at their points.
        world.TickUntil(10.0);
        first->flair.Update();
        ASSERT_EQ(2, g_AttachedBuffEffectSystem.GetNumEffects());
        AttachedEffect* effect = first->flair.GetReference(1).effect;
        ASSERT_NE(nullptr, effect);
        EXPECT_TRUE(effect->NeedsToBeKeptAlive());
        EXPECT_EQ(&ship, effect->GetSpawnInfo().entity);
        EXPECT_EQ(Vector3(2.0f, 0.0f, 0.0f), effect->GetSpawnInfo().offset.m_Offset);
        EffectSystems::RenderAll();
        // A further update must not start effects that are already running, so the number stays at
        // 2.
        first->flair.Update();
        EXPECT_EQ(2, simulations.GetLiveCount());
        EXPECT_EQ(2, g_AttachedBuffEffectSystem.GetNumEffects());

        // The pool may end an effect: the next frame starts it again.
        EffectSystems::ReleaseAll();
        // Ending an effect clears the pointer in its reference. The next Update sees the gap and
        // fills it at once, without a new delay, as no time passes here.
        EXPECT_EQ(nullptr, first->flair.GetReference(1).effect);
        first->flair.Update();
        EXPECT_EQ(2, g_AttachedBuffEffectSystem.GetNumEffects());
        // Held so that the old effect can still be looked at after the mesh change. It is finished
        // then, but stays in the system until the next RenderAll.
        AttachedEffect* running = first->flair.GetReference(1).effect;
        ASSERT_NE(nullptr, running);

        // Research changes the mesh: the old mesh's effects end and its flair
        // table empties with its last user; the new mesh keeps ten points.
        world.Player(0).researchLevels = {{u"Research_A", 1}};
        first->UpdateMesh(static_cast<TestEntity&>(ship));
        EXPECT_TRUE(running->IsFinished());
        EXPECT_EQ(nullptr, running->GetReference());
        // This ship was the only user of the table, so the count falls from 1 to 0 and the entries
        // go.
        EXPECT_EQ(0, plainFlair.setupReferenceCount);
        EXPECT_EQ(0, plainFlair.effectDefs.Size());
        EffectSystems::RenderAll();
        EXPECT_EQ(0, g_AttachedBuffEffectSystem.GetNumEffects());
        const FlairEffectsDef<10>& litFlair = def.meshNameInfos[1].GetFlairEffectsDef();
        EXPECT_EQ(10, litFlair.effectDefs.Size());
        EXPECT_EQ(10, first->flair.GetCount());
        // Written when the table is filled from the mesh. The effect's name is the point's name
        // without its "Flair-" part.
        capture.Expect({u"*** No more room for 'Flair' effect.\n\nEntity: " + std::u16string(ship.GetDef()->name.GetText()) +
                        u"\nMesh: Lit.mesh\nMesh Point: Flair-Spark\nEffect Name: Spark\nMax Count: 10\n"});

        // A second ship on the same mesh takes the table without reading the mesh again.
        std::unique_ptr<FlairedMeshes> second = Ship();
        // Reading the mesh points again would repeat the report about the eleventh point, which
        // ExpectNone at the end would catch.
        second->UpdateMesh(static_cast<TestEntity&>(*world.Entities().back()));
        EXPECT_EQ(2, litFlair.setupReferenceCount);
        EXPECT_EQ(10, litFlair.effectDefs.Size());
        // Both ships took up this mesh at about 10 s and their delays are under 10 s, so by 20.5 s
        // all 2 * 10 = 20 effects are due.
        world.TickUntil(20.5);
        first->flair.Update();
        second->flair.Update();
        EXPECT_EQ(20, g_AttachedBuffEffectSystem.GetNumEffects());

        // A ship that goes with its effects running leaves none behind, and
        // the table stays for the other.
        second.reset();
        // The count falls from 2 to 1, which keeps the entries for the first ship.
        EXPECT_EQ(1, litFlair.setupReferenceCount);
        EXPECT_EQ(10, litFlair.effectDefs.Size());
        EffectSystems::RenderAll();
        EXPECT_EQ(10, g_AttachedBuffEffectSystem.GetNumEffects());
        // The last user leaves, so this time the table is emptied as well.
        first.reset();
        EffectSystems::RenderAll();
        EXPECT_EQ(0, g_AttachedBuffEffectSystem.GetNumEffects());
        EXPECT_EQ(0, litFlair.effectDefs.Size());
        capture.ExpectNone();
    }

    // Two cases where nothing may start: Setup without a mesh, and Update on an entity that is
    // being released.
    TEST_F(FlairEffectsTest, AnEntityWithoutALoadedMeshSetsNothingUpAndOneBeingReleasedStartsNothing)
    {
        TestEntity& ship = world.Create(TestKind::Frigate | TestKind::Mesh);
        FlairEffects<10> flair;
        FlairEffectsDef<10>& table = def.meshNameInfos[0].GetFlairEffectsDef();
        // The entity has no mesh yet, so Setup must neither keep the table nor count itself as a
        // user of it.
        flair.Setup(&table, ship);
        EXPECT_EQ(nullptr, flair.GetDef());
        EXPECT_EQ(0, table.setupReferenceCount);
        EXPECT_EQ(0, flair.GetCount());

        // Set by hand, as no FlairedMeshes is used here to do it.
        ship.hasMesh = true;
        ship.currentMesh = &plain;
        flair.Setup(&table, ship);
        EXPECT_EQ(2, flair.GetCount());
        // 11 s is past the longest delay, so only the release can be what keeps Update from
        // starting the two effects.
        world.TickUntil(11.0);
        // Only marks the entity. The release is not processed here, so the entity still exists
        // when Update looks at it.
        world.ReleaseEntity(ship);
        flair.Update();
        EXPECT_EQ(0, g_AttachedBuffEffectSystem.GetNumEffects());
        // The table is still held after the release, and it is Clear that takes the count from 1
        // back to 0.
        flair.Clear();
        EXPECT_EQ(0, table.setupReferenceCount);
        capture.ExpectNone();
    }
}
