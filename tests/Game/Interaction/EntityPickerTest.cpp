// The entity under the cursor from camera 0's drawn meshes and icons, the
// band box's contents and the selection marks, over scripted cameras.

#include "Game/Interaction/EntityPicker.h"

#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Interaction/GroupSelection.h"
#include "Game/Interaction/Selection.h"
#include "Game/Render/Effect/AttachedEffect.h"
#include "Game/Render/Effect/EffectSystems.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Support/ReportCapture.h"
#include "Support/TestEntity.h"
#include "Support/TestGalaxyView.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Kvar
{
    namespace
    {
        using Kvar::Test::TestEntity;
        namespace TestKind = Kvar::Test::TestKind;

        constexpr Point CURSOR{500, 400};

        // Camera 0 at the galaxy's origin looking along +z; the pick ray
        // goes straight ahead unless a test turns it. Player 0 is local.
        class EntityPickerTest : public ::testing::Test
        {
        protected:
            EntityPickerTest() { world.localPlayerIndex = 0; }

            // A pickable entity of the local player, centred on the ray at
            // the distance, of the render radius.
            TestEntity& Unit(float distance, float radius = 10.0f, unsigned kinds = TestKind::Frigate)
            {
                TestEntity& unit = world.Create(kinds);
                unit.hasUserInterface = true;
                unit.radius = radius;
                unit.basis.m_Position = GalaxyPosition() + Vector3(0.0f, 0.0f, distance);
                unit.SetPlayerIndex(0, 0);
                return unit;
            }

            // Drawn by camera 0 this frame at the screen rectangle.
            void Drawn(TestEntity& unit, const Rectangle& rectangle)
            {
                RenderVisibility& visibility = unit.GetVisibility(CameraID::Main);
                visibility.m_CameraID = CameraID::Main;
                visibility.m_ScreenSpaceFrame = camera.frame;
                visibility.m_FrustumHitFrame = camera.frame;
                visibility.m_IsOnScreen = true;
                visibility.m_ScreenRectangle = rectangle;
                visibility.m_ScreenPoint = rectangle.GetCenter();
                camera.renderedEntities.push_back(&unit);
            }

            Entity* Pick()
            {
                picker.UpdateEntityUnderCursor(CURSOR, false, false);
                return picker.GetEntityUnderCursor();
            }

            Kvar::Test::ReportCapture capture;
            Kvar::Test::TestWorld world{2};
            Kvar::Test::TestCamera camera;
            EntityPicker picker;
        };
    }

    TEST_F(EntityPickerTest, TheNearerMeshWinsAndAnIconBeatsTheMeshBehindIt)
    {
        TestEntity& far = Unit(300.0f);
        TestEntity& near = Unit(100.0f);
        camera.renderedEntities = {&far, &near};
        EXPECT_EQ(&near, Pick());
        EXPECT_EQ(EntityPicker::PICK_SOURCE_MESH, picker.GetPickSource());
        EXPECT_EQ(&near, picker.GetEntityUnderCursorForZoomToCursor());

        // Equally near: the earlier in the drawn list.
        TestEntity& twin = Unit(100.0f);
        camera.renderedEntities = {&far, &twin, &near};
        EXPECT_EQ(&twin, Pick());

        // Behind the camera, or beside the ray: nothing.
        camera.renderedEntities = {&Unit(-100.0f)};
        EXPECT_EQ(nullptr, Pick());
        camera.pickDirection = Vector3(1.0f, 0.0f, 0.0f);
        camera.renderedEntities = {&near};
        EXPECT_EQ(nullptr, Pick());
        camera.pickDirection = Vector3(0.0f, 0.0f, 1.0f);

        // An icon under the cursor takes the slot from the mesh.
        TestEntity& iconed = Unit(5000.0f);
        camera.icons = {{&iconed, Rectangle(490, 390, 510, 410)}, {&far, Rectangle(0, 0, 10, 10)}};
        EXPECT_EQ(&iconed, Pick());
        EXPECT_EQ(EntityPicker::PICK_SOURCE_ICON, picker.GetPickSource());
        // The nearest icon to the cursor is tracked for the zoom.
        EXPECT_EQ(&iconed, picker.GetNearestEntityToCursor());
        EXPECT_FLOAT_EQ(0.0f, picker.GetNearestEntityDistance());

        // Edges count; one pixel beyond does not.
        camera.renderedEntities.clear();
        camera.icons = {{&iconed, Rectangle(500, 400, 520, 420)}};
        EXPECT_EQ(&iconed, Pick());
        camera.icons = {{&iconed, Rectangle(501, 400, 520, 420)}};
        EXPECT_EQ(nullptr, Pick());

        // Nothing is under the cursor while a band box is dragged.
        camera.renderedEntities = {&near};
        picker.UpdateEntityUnderCursor(CURSOR, true, false);
        EXPECT_EQ(nullptr, picker.GetEntityUnderCursor());
        capture.ExpectNone();
    }

    TEST_F(EntityPickerTest, LargeOnScreenTheMeshItselfMustBeHit)
    {
        // The test mesh has no triangles: only the sphere can be hit.
        TestEntity& unit = Unit(100.0f, 10.0f, TestKind::Frigate | TestKind::Mesh);
        unit.hasMesh = true;
        for (const int width : {50, 51})
        {
            SCOPED_TRACE(width);
            camera.renderedEntities.clear();
            Drawn(unit, Rectangle(400, 300, 400 + width, 350));
            EXPECT_EQ(width == 50 ? &unit : nullptr, Pick());
        }
        // Not drawn this frame: the sphere suffices.
        camera.frame = 2;
        EXPECT_EQ(&unit, Pick());
        capture.ExpectNone();
    }

    // The developer's mesh-picking test: a precise mesh hit starts one pick
    // mark effect at the hit point, in the entity's own space; a pick
    // without marks starts none.
    TEST_F(EntityPickerTest, AMarkedMeshHitStartsOnePickEffectAtTheHitPoint)
    {
        // One square facing the camera through the entity's centre, wound
        // both ways.
        Mesh square{Mesh::TextureOptions()};
        DynamicArray<MeshVertex>& vertices = square.GetData().GetVertices();
        vertices.Resize(4);
        vertices[0].m_Position = Vector3(-50.0f, -50.0f, 0.0f);
        vertices[1].m_Position = Vector3(50.0f, -50.0f, 0.0f);
        vertices[2].m_Position = Vector3(50.0f, 50.0f, 0.0f);
        vertices[3].m_Position = Vector3(-50.0f, 50.0f, 0.0f);
        DynamicArray<MeshTriangle>& triangles = square.GetData().GetTriangles();
        triangles.Resize(4);
        triangles[0] = MeshTriangle{0, 1, 2, 0};
        triangles[1] = MeshTriangle{0, 2, 3, 0};
        triangles[2] = MeshTriangle{2, 1, 0, 0};
        triangles[3] = MeshTriangle{3, 2, 0, 0};
        TestEntity& unit = Unit(100.0f, 60.0f, TestKind::Frigate | TestKind::Mesh);
        unit.hasMesh = true;
        unit.currentMesh = &square;
        Drawn(unit, Rectangle(400, 300, 500, 400));
        ASSERT_EQ(&unit, Pick());
        EXPECT_EQ(0, g_AttachedWeaponsHitEffectSystem.GetNumEffects());

        picker.UpdateEntityUnderCursor(CURSOR, false, true);
        EXPECT_EQ(&unit, picker.GetEntityUnderCursor());
        ASSERT_EQ(1, g_AttachedWeaponsHitEffectSystem.GetNumEffects());
        const AttachedEffect* effect = *g_AttachedWeaponsHitEffectSystem.GetEffects()->begin();
        const AttachedEffectSpawnInfo& info = effect->GetSpawnInfo();
        EXPECT_EQ(&unit, info.entity);
        ASSERT_NE(nullptr, info.definition);
        EXPECT_EQ(std::u16string(u"WEAPON_PSISUPPORTBEAMLIGHT_TRAVEL"), std::u16string(info.definition->GetName().Get()));
        EXPECT_EQ(int(GalaxyPositionOffset::LOCAL_SPACE), info.offset.m_Space);
        const Vector3 at = info.offset.m_Offset;
        EXPECT_NEAR(0.0f, at.x, 1e-3f);
        EXPECT_NEAR(0.0f, at.y, 1e-3f);
        EXPECT_NEAR(0.0f, at.z, 1e-3f);
        EffectSystems::ReleaseAll();
        unit.currentMesh = nullptr;
        capture.ExpectNone();
    }

    TEST_F(EntityPickerTest, AnOrbitBodySeenFromAboveIsNotPickedBelowItsPlane)
    {
        // The planet's plane lies 30 below the camera.
        TestEntity& planet = world.Create(TestKind::Planet);
        planet.hasUserInterface = true;
        planet.radius = 50.0f;
        planet.basis.m_Position = GalaxyPosition() + Vector3(0.0f, -30.0f, 100.0f);
        camera.renderedEntities = {&planet};
        // Level with the plane the ray meets the sphere's upper half first.
        EXPECT_EQ(&planet, Pick());
        // Down at 45 degrees it crosses the plane before it enters the sphere.
        camera.pickDirection = Vector3(0.0f, -1.0f, 1.0f).GetNormalized();
        EXPECT_EQ(nullptr, Pick());
        capture.TakeAll();
    }

    TEST_F(EntityPickerTest, ABandBoxKeepsTheHighestPriorityItCovers)
    {
        TestEntity& ship = Unit(100.0f, 10.0f, TestKind::Frigate);
        TestEntity& outside = Unit(100.0f, 10.0f, TestKind::Frigate);
        TestEntity& planet = world.Create(TestKind::Planet);
        planet.hasUserInterface = true;
        Drawn(ship, Rectangle(110, 110, 130, 130));
        Drawn(outside, Rectangle(300, 300, 320, 320));
        // The planet's icon touches the box's edge.
        camera.icons = {{&planet, Rectangle(200, 150, 240, 190)}};
        GroupSelection boxed;
        EntityPicker::UpdateBandBoxedEntities(boxed, true, Rectangle(100, 100, 200, 200));
        ASSERT_EQ(1, boxed.GetEntities().Size());
        EXPECT_EQ(&ship, boxed.GetFirst());

        // The planet alone: it is kept.
        EntityPicker::UpdateBandBoxedEntities(boxed, true, Rectangle(150, 140, 220, 200));
        EXPECT_EQ(&planet, boxed.GetFirst());

        // Two pixels wide is a click; an inactive box holds nothing.
        EntityPicker::UpdateBandBoxedEntities(boxed, true, Rectangle(100, 100, 102, 200));
        EXPECT_TRUE(boxed.IsEmpty());
        EntityPicker::UpdateBandBoxedEntities(boxed, false, Rectangle(100, 100, 200, 200));
        EXPECT_TRUE(boxed.IsEmpty());

        // The marks: the band-boxed flag, and the selected flag (with its
        // times) for a selected entity whose flag is not set yet.
        EntityPicker::UpdateBandBoxedEntities(boxed, true, Rectangle(100, 100, 200, 200));
        Selection selection;
        selection.AddEntity(&outside);
        IUserInterface& outsideUI = *outside.GetIUserInterfacePtr();
        outsideUI.isSelected = false;
        EntityPicker::UpdateSelectionHighlights(selection, boxed, &world, 7.5f);
        const IUserInterface& shipUI = *ship.GetIUserInterfacePtr();
        EXPECT_TRUE(shipUI.isBoxMarked);
        EXPECT_FALSE(shipUI.boxMarkedThisUpdate);
        EXPECT_TRUE(outsideUI.isSelected);
        EXPECT_FLOAT_EQ(7.5f, outsideUI.selectedTime);
        EXPECT_FLOAT_EQ(7.5f, outsideUI.selectionChangeTime);
        EXPECT_FALSE(outsideUI.selectedThisUpdate);
        selection.SelectOnly(nullptr);
        selection.OnEntityReleased(&outside);
        capture.TakeAll();
    }

    TEST_F(EntityPickerTest, ReleasedEntitiesLeaveTheSlots)
    {
        TestEntity& unit = Unit(100.0f);
        camera.renderedEntities = {&unit};
        EXPECT_EQ(&unit, Pick());
        picker.SetEntityUnderCursorForHUD(&unit);
        picker.OnEntityReleased(unit);
        EXPECT_EQ(nullptr, picker.GetEntityUnderCursor());
        EXPECT_EQ(nullptr, picker.GetMouseOverEntity());
        EXPECT_EQ(nullptr, EntityPicker::ResolveToSingleEntity(nullptr));
        EXPECT_EQ(&unit, EntityPicker::ResolveToSingleEntity(&unit));
        capture.ExpectNone();
    }
}
