/*
 * Checks the effects a structure shows at points of its mesh while it builds something, and the
 * single effect shown during its own construction. A holder's Setup scans the carrier's mesh
 * points into a table that holders can share, SetCurrentRequest tells whether something is being
 * built, and UpdateBuildEffects starts or renews the effects to match. Effect and owner point at
 * each other, so the tests end one side and look at the other. Stopped effects leave the pool at
 * the next RenderAll, which is why counts are read after it.
 */
#include "Engine/Render/Mesh/Mesh.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IBuildEffectHolder.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Render/Effect/EffectTestFixture.h"
#include "Game/Render/Particle/ParticleRunFixture.h"
#include "Game/Render/Particle/ParticleSimulationDefinition.h"

#include <string>

namespace Kvar::Test
{
    namespace
    {
        // The kinds are joined as flags. Mesh is among them, yet a new entity has no mesh to scan
        // until hasMesh and currentMesh are set.
        constexpr unsigned STRUCTURE = TestKind::StarBase | TestKind::Damage | TestKind::Buffs | TestKind::Mesh;

        class BuildEffectTest : public EffectTest
        {
        protected:
            BuildEffectTest()
            {
                // The simulation does not run out, so an effect that ends in a test was ended by
                // its holder, its pool or its entity.
                glow.m_HasInfiniteLifeTime = true;
                ParticleRun::AddStillPoint(glow, 10.0f);
                // Registered as Glow, the part of the point name Build-Glow that follows the dash.
                simulations.Add(glow, u"Glow");
            }

            // Points of the names at x = index, facing along the carrier's axes.
            void SetPoints(std::initializer_list<const char16_t*> names)
            {
                // The file name turns up again in the report about extra points. The points
                // themselves are replaced below.
                mesh.GetData().LoadFromFile(u"Dock.mesh");
                auto& points = mesh.GetData().GetPoints();
                points.SetSize(int(names.size()));
                int i = 0;
                for (const char16_t* name : names)
                {
                    points[i].m_Name = name;
                    // The index as x lets a test tell which point an effect or a ship came from.
                    points[i].m_Position = Vector3(float(i), 0.0f, 0.0f);
                    points[i].m_Orientation = Matrix33();
                    ++i;
                }
                // Drops what was reported so far, so later checks see what the test itself causes.
                // A test has to check its own reports before it calls this again.
                capture.TakeAll();
            }

            // The entity points at the fixture's mesh and does not own one, so a later SetPoints
            // call also changes the mesh of carriers that exist already.
            TestEntity& Carrier()
            {
                TestEntity& carrier = world.Create(STRUCTURE);
                carrier.hasMesh = true;
                carrier.currentMesh = &mesh;
                return carrier;
            }

            ParticleSimulationDefinition glow;
            Mesh mesh{Mesh::TextureOptions()};
            // The fixture is made anew for each test, so this table starts unset. It is shared by
            // passing it to several holders.
            IBuildEffectHolder::EffectTable table;
            // Stands for the ship builder's request.
            const int request = 1;
        };
    }

    // Build points are entered in mesh order until the table holds 10. Points 0 to 9 fill it, so
    // Build-Spark at index 11 finds no room and is reported, while Exhaust is no build point and
    // is passed over.
    TEST_F(BuildEffectTest, TheFirstCarrierFillsTheSharedTableAndExtraPointsAreReportedOnce)
    {
        SetPoints({u"Build-Glow", u"Build-Glow", u"Build-Glow", u"Build-Glow", u"Build-Glow", u"Build-Glow",
                   u"Build-Glow", u"Build-Glow", u"Build-Glow", u"Build-Glow", u"ShipBuild", u"Build-Spark",
                   u"Exhaust", u"ShipBuild"});
        TestEntity& first = Carrier();
        IBuildEffectHolder holder(&first, &table);
        holder.Setup();
        EXPECT_TRUE(table.isSetUp);
        ASSERT_EQ(10, table.effectDefs.Size());
        EXPECT_EQ(9, table.effectDefs[9].meshPointIndex);
        EXPECT_EQ(u"Glow", std::u16string(table.effectDefs[9].definition.GetName().Get()));
        EXPECT_EQ(10, holder.GetBuildEffectCount());
        // Two points are named ShipBuild, at 10 and 13, and the first one wins.
        EXPECT_EQ(10, holder.GetShipBuildPointIndex());
        capture.Expect({u"*** No more room for 'Build' effect.\n\nEntity: " +
                        std::u16string(first.GetDef()->name.GetText()) +
                        u"\nMesh: Dock.mesh\nMesh Point: Build-Spark\nEffect Name: Spark\nMax Count: 10\n"});

        // A second carrier of the definition takes the table as it is.
        TestEntity& second = Carrier();
        // The mesh still has eleven build points, so another scan would report Build-Spark again.
        // The empty capture shows that none took place.
        IBuildEffectHolder other(&second, &table);
        other.Setup();
        EXPECT_EQ(10, table.effectDefs.Size());
        EXPECT_EQ(10, other.GetBuildEffectCount());
        capture.ExpectNone();
    }

    // Marking the table as set up without a mesh would leave it empty for the later holders that
    // share it. It stays unset, so the next Setup does the scan.
    TEST_F(BuildEffectTest, WithoutAMeshTheTableStaysUnsetAndALaterSetUpScans)
    {
        TestEntity& carrier = world.Create(STRUCTURE);
        {
            IBuildEffectHolder holder(&carrier, &table);
            holder.Setup();
            EXPECT_FALSE(table.isSetUp);
            EXPECT_EQ(0, holder.GetBuildEffectCount());
            // No ship build point is told by -1, since 0 is a valid index.
            EXPECT_EQ(-1, holder.GetShipBuildPointIndex());
        }
        SetPoints({u"Build-Glow"});
        carrier.hasMesh = true;
        carrier.currentMesh = &mesh;
        IBuildEffectHolder holder(&carrier, &table);
        holder.Setup();
        EXPECT_TRUE(table.isSetUp);
        EXPECT_EQ(1, holder.GetBuildEffectCount());
        capture.ExpectNone();
    }

    // With no request an update starts nothing. With one it starts an effect for each table entry,
    // and further updates renew those.
    TEST_F(BuildEffectTest, EffectsRunWhileARequestIsBuiltAndStopWithIt)
    {
        SetPoints({u"Hull", u"Build-Glow", u"Build-Glow"});
        TestEntity& carrier = Carrier();
        IBuildEffectHolder holder(&carrier, &table);
        holder.Setup();
        holder.UpdateBuildEffects();
        EXPECT_EQ(0, g_AttachedBuffEffectSystem.GetNumEffects());

        holder.SetCurrentRequest(&request);
        holder.UpdateBuildEffects();
        ASSERT_EQ(2, g_AttachedBuffEffectSystem.GetNumEffects());
        // Hull is no build point, so entry 1 of the table is mesh point 2, which gives the offset
        // of (2, 0, 0) below.
        AttachedEffect* effect = holder.GetBuildEffect(1);
        ASSERT_NE(nullptr, effect);
        EXPECT_TRUE(effect->NeedsToBeKeptAlive());
        EXPECT_EQ(&carrier, effect->GetSpawnInfo().entity);
        EXPECT_EQ(Vector3(2.0f, 0.0f, 0.0f), effect->GetSpawnInfo().offset.m_Offset);
        // Comparing addresses shows that the effect uses the table's definition itself and not an
        // equal copy, so the table has to stay in place while effects run.
        EXPECT_EQ(&holder.GetBuildEffect(0)->GetSpawnInfo().definition->GetName(),
                  &table.effectDefs[0].definition.GetName());
        EffectSystems::RenderAll();
        holder.UpdateBuildEffects();
        EXPECT_EQ(2, simulations.GetLiveCount());
        // Renewed, not started again.
        EXPECT_EQ(2, g_AttachedBuffEffectSystem.GetNumEffects());

        // The request is done: the builder clears it and stops the effects.
        holder.SetCurrentRequest(nullptr);
        // Finishes the effects and drops the holder's references, but the objects stay in the pool
        // until RenderAll. That is why effect is still read below, and not after that call.
        holder.StopBuildEffects();
        EXPECT_EQ(nullptr, holder.GetBuildEffect(0));
        EXPECT_EQ(nullptr, holder.GetBuildEffect(1));
        EXPECT_TRUE(effect->IsFinished());
        EffectSystems::RenderAll();
        EXPECT_EQ(0, g_AttachedBuffEffectSystem.GetNumEffects());
        capture.ExpectNone();
    }

    // Either side may go first. If the pool releases the effect, the holder's reference turns null
    // and the next update starts a new one, as the request is still set. If the holder goes, its
    // effects are stopped.
    TEST_F(BuildEffectTest, EffectsThePoolEndsAreRestartedAndNoneStartsForACarrierBeingReleased)
    {
        SetPoints({u"Build-Glow"});
        TestEntity& carrier = Carrier();
        // Held by pointer so that the test can destroy the holder while its effect runs.
        auto holder = std::make_unique<IBuildEffectHolder>(&carrier, &table);
        holder->Setup();
        holder->SetCurrentRequest(&request);
        holder->UpdateBuildEffects();
        ASSERT_NE(nullptr, holder->GetBuildEffect(0));
        EffectSystems::ReleaseAll();
        EXPECT_EQ(nullptr, holder->GetBuildEffect(0));
        holder->UpdateBuildEffects();
        EXPECT_NE(nullptr, holder->GetBuildEffect(0));

        // A holder that goes with its effects running leaves none pointing back.
        holder.reset();
        EffectSystems::RenderAll();
        EXPECT_EQ(0, g_AttachedBuffEffectSystem.GetNumEffects());

        IBuildEffectHolder late(&carrier, &table);
        late.Setup();
        late.SetCurrentRequest(&request);
        // The request is set and the table has an entry, so the pending release alone keeps the
        // update from starting an effect.
        world.ReleaseEntity(carrier);
        late.UpdateBuildEffects();
        EXPECT_EQ(nullptr, late.GetBuildEffect(0));
        EXPECT_EQ(0, g_AttachedBuffEffectSystem.GetNumEffects());
        capture.ExpectNone();
    }

    // Without a ShipBuild point the basis is the carrier's own. With one, the point's local
    // position is turned by the carrier's orientation and added to the carrier's position.
    TEST_F(BuildEffectTest, ShipsAppearAtTheShipBuildPointPlacedInTheCarriersFrame)
    {
        TestEntity& carrier = Carrier();
        carrier.basis.m_Position = GalaxyPosition() + Vector3(100.0f, 0.0f, 0.0f);
        // Turned a quarter about the up axis: its cross axis is the galaxy's -z.
        carrier.basis.m_Orientation = Matrix33::CreateOrientation(Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
        SetPoints({u"Hull"});
        IBuildEffectHolder plain(&carrier, &table);
        plain.Setup();
        const GalaxyBasis own = plain.GetShipBuildBasis();
        EXPECT_EQ(carrier.basis.m_Position, own.m_Position);
        EXPECT_EQ(carrier.basis.m_Orientation, own.m_Orientation);

        // The first table is already set up from a mesh without a ShipBuild point and would not be
        // scanned again, so this case needs its own.
        IBuildEffectHolder::EffectTable otherTable;
        SetPoints({u"Hull", u"Hull", u"ShipBuild"});
        IBuildEffectHolder dock(&carrier, &otherTable);
        dock.Setup();
        const GalaxyBasis placed = dock.GetShipBuildBasis();
        const Vector3 offset = carrier.basis.m_Position.GetVectorTo(placed.m_Position);
        // ShipBuild is at index 2, so its local offset is (2, 0, 0). Turning it into the carrier's
        // frame keeps the length of 2.
        const Vector3 expected = GalaxyPositionOffset(GalaxyPositionOffset::LOCAL_SPACE, Vector3(2.0f, 0.0f, 0.0f))
                                     .GetOffsetVector(carrier.basis.m_Orientation);
        EXPECT_NEAR(2.0f, expected.GetLength(), 1e-5f);
        EXPECT_NEAR(expected.x, offset.x, 1e-4f);
        EXPECT_NEAR(expected.y, offset.y, 1e-4f);
        EXPECT_NEAR(expected.z, offset.z, 1e-4f);
        EXPECT_NEAR(1.0f, placed.m_Orientation.GetForward().GetLength(), 1e-5f);
        // The point has no turn of its own, so the ship faces as the carrier does, along x.
        EXPECT_NEAR(1.0f, placed.m_Orientation.GetForward().x, 1e-5f);
        capture.ExpectNone();
    }

    // The base's reference is emptied when the pool ends the effect. The effect in turn is stopped
    // when another replaces it or when construction finishes.
    TEST_F(BuildEffectTest, TheConstructionEffectStopsWhenConstructionEnds)
    {
        TestEntity& base = world.Create(STRUCTURE);
        base.baseMaxHullPoints = 100.0f;
        base.buildTime = 2.0f;
        auto start = [&] {
            AttachedEffect* effect = g_AttachedBuffEffectSystem.CreateEffect(0.0f, Record(&base, 1, nullptr));
            base.SetBuildEffect(effect);
            return effect;
        };
        AttachedEffect* first = start();
        ASSERT_EQ(first, base.GetBuildEffect());

        // Its pool ends it: the reference lets go.
        EffectSystems::ReleaseAll();
        EXPECT_EQ(nullptr, base.GetBuildEffect());

        // A replacement stops the one before it.
        AttachedEffect* second = start();
        AttachedEffect* third = start();
        EXPECT_TRUE(second->IsFinished());
        // The old effect has to lose its link too, or its later end could reach a reference that
        // now holds third.
        EXPECT_EQ(nullptr, second->GetReference());
        EXPECT_EQ(third, base.GetBuildEffect());

        world.Tick();
        // The build time is 2, so a first step of 1 leaves the base half done with its effect
        // running, and the second step finishes it.
        base.Progress(1.0f);
        EXPECT_FALSE(third->IsFinished());
        world.Tick();
        base.Progress(1.0f);
        ASSERT_TRUE(base.IsConstructionFinished());
        EXPECT_EQ(nullptr, base.GetBuildEffect());
        EXPECT_TRUE(third->IsFinished());
        EXPECT_EQ(nullptr, third->GetReference());
        EffectSystems::RenderAll();
        EXPECT_EQ(0, g_AttachedBuffEffectSystem.GetNumEffects());
        capture.ExpectNone();
    }

    // A reference is expected to be empty when it is destroyed. If it is not, it reports that,
    // clears the effect's link and finishes the effect, so nothing points at the dead reference.
    // Both reference types are put through this.
    TEST_F(BuildEffectTest, AReferenceThatGoesWhileHoldingAnEffectIsReportedAndLetsGo)
    {
        TestEntity& base = world.Create(STRUCTURE);
        AttachedEffect* effect = g_AttachedBuffEffectSystem.CreateEffect(0.0f, Record(&base, 1, nullptr));
        ASSERT_NE(nullptr, effect);
        {
            // The inner scope destroys the reference while its effect is alive. The tie has two
            // ends, and both are set by hand here.
            IBuildOverTime::BuildEffectRef reference;
            reference.effect = effect;
            effect->SetReference(&reference);
        }
        capture.ExpectWhat({u"effect == NULL"});
        EXPECT_EQ(nullptr, effect->GetReference());
        EXPECT_TRUE(effect->IsFinished());
        {
            IBuildEffectHolder::BuildEffectRef reference;
            AttachedEffect* other = g_AttachedBuffEffectSystem.CreateEffect(0.0f, Record(&base, 1, nullptr));
            reference.effect = other;
            other->SetReference(&reference);
        }
        capture.ExpectWhat({u"effect == NULL"});
        // The pool's release tells no one that is gone (the sanitizer sees it).
        EffectSystems::ReleaseAll();
        capture.ExpectNone();
    }
}
