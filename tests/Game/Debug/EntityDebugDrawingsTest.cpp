// The planet markers of the debug drawings: each asteroid of a planet's field
// and each dust particle of its cloud marked on the device where the galaxy
// view draws it, relative to camera 0, and only while its switch is on.

#include "Game/Debug/EntityDebugDrawings.h"

#include "Engine/DataStructures/Pool.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Prim3D.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Debug/GameDebugMenu.h"
#include "Game/Render/PlanetLayers.h"
#include "Support/RecordingDeviceScope.h"
#include "Support/ReportCapture.h"
#include "Support/TestEntity.h"
#include "Support/TestGalaxyView.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Copies the first vertices out of the device's raw bytes. The caller must have drawn at
        // least that many before, as the count is not checked against what is there.
        std::vector<Prim3DVertex> Vertices(const RecordingGraphicsDevice& device, size_t count)
        {
            std::vector<Prim3DVertex> vertices(count);
            std::memcpy(vertices.data(), device.VertexBytes().data(), count * sizeof(Prim3DVertex));
            return vertices;
        }
    }

    TEST(EntityDebugDrawingsTest, APlanetsAsteroidsAndDustParticlesAreMarkedWhereTheyAreDrawn)
    {
        ReportCapture capture;
        RecordingDeviceSetup setup;
        setup.effects[u"Prim3D_Primative.fx"] =
            RecordingDeviceScope::Effect({"RenderWithPixelShader"}, {"g_WorldViewProjection"});
        RecordingDeviceScope device({&g_PipelineEffectSystem, &g_Prim3D}, setup);
        TestCamera camera;
        // The camera stands off the origin only in z, so a marker at world z 0 must come out at 0
        // - (-10) = 10, which tells relative positions from absolute ones.
        camera.position = GalaxyPosition(0, 0, 0, Vector3(0.0f, 0.0f, -10.0f));
        TestWorld world;
        TestEntity& planet = world.Create(TestKind::Planet);
        planet.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(100.0f, 0.0f, 0.0f));
        PlanetLayers& layers = planet.MakeLayers();
        Pool asteroidPool(sizeof(Asteroid), 4);
        // Offsets from the planet at x 100: the asteroids lie at 105 and 95.
        for (const float x : {5.0f, -5.0f})
        {
            Asteroid* asteroid = layers.asteroidField.Take(asteroidPool);
            ASSERT_NE(nullptr, asteroid);
            asteroid->x = x;
        }
        Pool dustPool(sizeof(DustParticle), 4);
        // Two names give two texture places, so each particle should get a colour of its own.
        for (const char16_t* name : {u"DustA", u"DustB"})
        {
            const int texture = layers.dustCloud.FindOrAddTexture(name);
            ASSERT_LE(0, texture);
            DustParticle* particle = layers.dustCloud.Take(texture, dustPool);
            ASSERT_NE(nullptr, particle);
            particle->y = 7.0f;
            particle->width = 4.0f;
        }
        // The made-up dust textures are not in the data folder.
        capture.TakeAll();
        GalaxyGame game;
        GameDebugMenu menu{game};
        // Built while the switches are still off. Turning them on later takes effect, so they are
        // read at each drawing and not kept from here.
        const EntityDebugDrawings drawings(menu);

        // Switched off: nothing.
        device.Device().ClearLog();
        drawings.RenderPlanetAsteroids(planet);
        drawings.RenderPlanetDustCloud(planet);
        EXPECT_TRUE(device.Device().Matching("DrawPrimitive").empty());

        // An unrotated red frame at each asteroid.
        menu.GetSwitch(GameDebugMenu::Switch::ShowAsteroids).m_Value = true;
        device.Device().ClearLog();
        drawings.RenderPlanetAsteroids(planet);
        // Both asteroids go out in a single call of six lines. That is three lines or six vertices
        // each, so the second frame starts at vertex 6.
        EXPECT_EQ((std::vector<std::string>{"DrawPrimitive LineList 0 6"}), device.Device().Matching("DrawPrimitive"));
        const std::vector<Prim3DVertex> frame = Vertices(device.Device(), 12);
        // 100 for the planet plus 5 for the asteroid, with the camera at x 0.
        EXPECT_EQ(105.0f, frame[0].x);
        EXPECT_EQ(10.0f, frame[0].z);
        EXPECT_EQ(Color(1.0f, 0.0f, 0.0f, 1.0f).GetPacked(), frame[0].diffuse);
        EXPECT_EQ(95.0f, frame[6].x);

        // A cross of the particle's width through each particle, in the
        // named colour of its texture's place.
        menu.GetSwitch(GameDebugMenu::Switch::ShowDustClouds).m_Value = true;
        device.Device().ClearLog();
        drawings.RenderPlanetDustCloud(planet);
        // Again one call for both particles: three lines per cross, one along each axis, with the
        // second cross starting at vertex 6.
        EXPECT_EQ((std::vector<std::string>{"DrawPrimitive LineList 0 6"}), device.Device().Matching("DrawPrimitive"));
        const std::vector<Prim3DVertex> crosses = Vertices(device.Device(), 12);
        // The first line runs half the width of 4 to either side of the centre: 100 - 2 = 98 to
        // 100 + 2 = 102, at the particle's height of 7.
        EXPECT_EQ(98.0f, crosses[0].x);
        EXPECT_EQ(102.0f, crosses[1].x);
        EXPECT_EQ(7.0f, crosses[0].y);
        EXPECT_EQ(Color::GetNamedColor(0).GetPacked(), crosses[0].diffuse);
        EXPECT_EQ(Color::GetNamedColor(1).GetPacked(), crosses[6].diffuse);

        // The pools are declared after the world and so destroyed before it. The layers must give
        // up their asteroids and particles while the memory behind them still exists.
        layers.asteroidField.Clear();
        layers.dustCloud.Clear();
        capture.ExpectNone();
    }
}
