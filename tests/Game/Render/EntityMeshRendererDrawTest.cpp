/*
 * Drives the entity mesh renderer against a device that logs its calls, and compares the log with
 * the effect parameters, passes and mesh draws expected. A typical test builds a one-triangle
 * mesh, declares the effects, gives the entities a mesh and a camera distance, fills the
 * renderer's caches and then renders; asteroid fields and elevator stations are rendered directly,
 * without the caches. Light positions, brightening and the colonise flash are checked by value,
 * with no device. Settings, the sky and the effect system are global, so tests set what they
 * depend on and clear the sky records they add.
 */
#include "Game/Render/EntityMeshRenderer.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Render/PipelineEffect/PipelineEffect.h"
#include "Engine/Render/PipelineEffect/PipelineEffectID.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Prim3D.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Interfaces/BuffTestSetup.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Engine/DataStructures/Pool.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Render/AsteroidField.h"
#include "Game/Render/CoronaSystem.h"
#include "Game/Render/GalaxyCamera.h"
#include "Game/Render/Particle/GameParticleServices.h"
#include "Game/Render/PlanetElevatorSet.h"
#include "Game/Render/PostProcess.h"
#include "Game/Render/SkyboxRenderer.h"

#include "Support/RecordingDeviceScope.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedSettings.h"
#include "Support/TempFolder.h"
#include "Support/TestGalaxyView.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        const std::vector<std::string> LIGHT_PARAMETERS = {
            "g_Light0_Position",  "g_Light0_DiffuseLite", "g_Light0_DiffuseDark",     "g_Light_AmbientLite",
            "g_Light_AmbientDark", "g_Light0_Specular",   "g_TextureEnvironmentCube"};

        // The first list is taken by value, so the caller's list, often the shared light
        // parameters, stays unchanged while the copy grows.
        std::vector<std::string> With(std::vector<std::string> parameters, const std::vector<std::string>& more)
        {
            parameters.insert(parameters.end(), more.begin(), more.end());
            return parameters;
        }

        RecordingDeviceSetup MeshEffectsDeclared()
        {
            RecordingDeviceSetup setup;
            const std::vector<std::string> unit =
                With(LIGHT_PARAMETERS, {"g_World", "g_WorldViewProjection", "g_TeamColor", "g_MinShadow",
                                        "colorMultiplier", "g_Time", "g_TextureNoise3D", "g_buildPercentage",
                                        "g_minExtents", "g_maxExtents"});
            // The five mesh effects share one technique and one parameter list, which lets a test
            // expect the same lines from the normal and the bloom effect. The shield effect
            // declares its own, shorter list without the light colours.
            for (const char16_t* name : {u"GS_Ship.fx", u"GS_ShipBloom.fx", u"GS_ShipPhasedOut.fx",
                                         u"GS_ShipBuilding.fx", u"GS_Asteroid.fx"})
            {
                setup.effects[name] = RecordingDeviceScope::Effect({"RenderWithPixelShader"}, unit);
            }
            setup.effects[u"GS_Shield.fx"] = RecordingDeviceScope::Effect(
                {"RenderWithPixelShader"},
                {"g_World", "g_WorldViewProjection", "g_GlowColor", "g_ShieldPercent", "g_TextureEnvironmentCube"});
            return setup;
        }

        // One triangle, so that a draw shows in the log.
        void MakeDrawable(Mesh& mesh)
        {
            // One material and one triangle that uses index 0 are the reason why a drawn mesh
            // shows up as exactly one "Mesh.DrawSubset 0" in each pass.
            mesh.GetData().GetVertices().SetSize(3);
            mesh.GetData().GetMaterials().SetSize(1);
            mesh.GetData().GetTriangles().SetSize(1);
            mesh.GetData().GetTriangles()[0] = MeshTriangle{0, 1, 2, 0};
        }

        std::vector<std::string> EffectLines(const RecordingGraphicsDevice& device, const std::string& effect)
        {
            std::vector<std::string> lines;
            for (const std::string& line : device.Log())
            {
                // Searching backwards from position 0 matches only at the start of the line, so
                // this is a prefix test. For "GS_Ship.fx", the line "GS_Ship.fx.Begin" becomes
                // "Begin", and lines of "GS_ShipBloom.fx" are dropped. Mesh draws are logged
                // without an effect name, so they are kept whichever effect made them, in log
                // order.
                if (line.rfind(effect + ".", 0) == 0)
                {
                    lines.push_back(line.substr(effect.size() + 1));
                }
                else if (line.rfind("Mesh.DrawSubset", 0) == 0)
                {
                    lines.push_back(line);
                }
            }
            return lines;
        }

        // The ship effect's own check of a mesh without textures is the mesh's
        // report, not the renderer's; nothing else may be reported.
        void TakeAllButErrors(ReportCapture& capture)
        {
            // Taking the reports also empties the capture. A report without the texture's name
            // fails the test, while having no report at all passes.
            for (const CapturedReport& report : capture.TakeAll())
            {
                EXPECT_NE(std::u16string::npos, report.text.find(u"m_SelfIlluminationTexturePtrs"))
                    << ToUtf8(report.text);
            }
        }

        class EntityMeshRendererDrawTest : public ::testing::Test
        {
        protected:
            TestEntity& Ship(Mesh* mesh)
            {
                TestEntity& ship = world.Create(TestKind::Frigate | TestKind::Mesh);
                // The flag and the pointer are set together, so a null mesh gives a ship that says
                // it has none. The radius of 100 and the default distance of 1000 put the camera
                // ten radii away.
                ship.hasMesh = mesh != nullptr;
                ship.currentMesh = mesh;
                ship.radius = 100.0f;
                Stamp(ship);
                return ship;
            }

            // This frame's render basis and camera distance.
            void Stamp(TestEntity& entity, float distance = 1000.0f)
            {
                // Both frame numbers come from the test's camera, so the basis and the distance
                // count as taken in the frame being rendered.
                RenderVisibility& visibility = entity.GetVisibility(CameraID::Main);
                visibility.m_RenderBasisFrame = view.frame;
                visibility.m_DistanceFrame = view.frame;
                visibility.m_DistanceToCamera = distance;
            }

            ReportCapture capture;
            // These are the two settings that the tests of this fixture change.
            ScopedSettings settings{Settings::Index::ShowMeshTeamColor, Settings::Index::IsShipBrighteningEnabled};
            TestCamera view;
            TestWorld world{2};
            // Declared before the renderer, which takes its address: members are built in this
            // order and destroyed in reverse, so the camera outlives the renderer.
            GalaxyCamera camera;
            EntityMeshRenderer renderer{0, &camera};
        };
    }

    TEST_F(EntityMeshRendererDrawTest, AShipIsLitPlacedColouredAndDrawnOncePerPassInTheNormalAndTheGlowPass)
    {
        // The mesh is declared before the device scope and therefore outlives it. That is why its
        // render data is released by hand at the end, while the device is still there.
        Mesh mesh{Mesh::TextureOptions()};
        MakeDrawable(mesh);
        RecordingDeviceScope device({&g_PipelineEffectSystem, &g_Prim3D}, MeshEffectsDeclared());
        // With both settings off, the team colour is expected as 0 0 0 0 and g_MinShadow as 0 in
        // the log below.
        g_Settings.SetBool(Settings::Index::ShowMeshTeamColor, false);
        g_Settings.SetBool(Settings::Index::IsShipBrighteningEnabled, false);
        TestEntity& ship = Ship(&mesh);
        world.Tick();
        // Discards the reports made during set-up, so that the later expectation sees only those
        // of the draw.
        capture.TakeAll();
        PostProcess multipliers;
        multipliers.shipColorMultiplier = 1.5f;
        // The sources are handed over in the order coronas, post-process multipliers, running
        // flag. Only the multipliers are given here; their 1.5 comes back as colorMultiplier, the
        // first value set after Begin.
        renderer.SetSources({nullptr, &multipliers, nullptr});

        // Render draws what was sorted into the caches, so they are filled first. The log is
        // cleared after that, which leaves only the lines of the render itself.
        renderer.UpdateCaches({&ship}, {}, -1);
        device.Device().ClearLog();
        renderer.Render(false);
        // The order matters as well as the content: the colour multiplier and the light come once
        // after Begin, then the values of the ship. The first CommitChanges belongs to placing the
        // ship and the second to the mesh's draw inside the pass. The lights are white and the
        // cube map is NULL because no sky record has been set.
        const std::vector<std::string> expected = {
            "Begin",
            "SetFloat colorMultiplier 1.5",
            "SetRawValue g_Light0_Position 0 12",
            "SetVector g_Light0_DiffuseLite 1 1 1 1",
            "SetVector g_Light0_DiffuseDark 1 1 1 1",
            "SetVector g_Light_AmbientLite 1 1 1 1",
            "SetVector g_Light_AmbientDark 1 1 1 1",
            "SetVector g_Light0_Specular 1 1 1 1",
            "SetTexture g_TextureEnvironmentCube NULL",
            "SetMatrix g_World",
            "SetMatrix g_WorldViewProjection",
            "SetVector g_TeamColor 0 0 0 0",
            "SetFloat g_MinShadow 0",
            "CommitChanges",
            "BeginPass 0",
            "CommitChanges",
            "Mesh.DrawSubset 0",
            "EndPass",
            "End"};
        EXPECT_EQ(expected, EffectLines(device.Device(), "GS_Ship.fx"));
        // The ship effect's own check of the mesh's materials.
        capture.Expect({u"pPipelineEffect != g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::GS_SHIP) || "
                        u"m_SelfIlluminationTexturePtrs.At(attributeID) != NULL"});

        // The glow pass: the same parameters on the bloom effect.
        device.Device().ClearLog();
        // The caches are still filled from before, so one update serves both passes. The count of
        // 0 below shows that the glow pass leaves the normal ship effect alone.
        renderer.Render(true);
        EXPECT_EQ(expected, EffectLines(device.Device(), "GS_ShipBloom.fx"));
        EXPECT_EQ(0, device.Device().Count("GS_Ship.fx."));
        renderer.EmptyCaches();
        mesh.ReleaseRenderData();
        // The glow pass adds no report although the texture is still missing: the mesh's check is
        // made only for GS_SHIP, and here the first half of its condition already holds.
        capture.ExpectNone();
    }

    TEST_F(EntityMeshRendererDrawTest, AMeshThatGoesAwayBeforeTheDrawCommitsAndDrawsNothing)
    {
        Mesh mesh{Mesh::TextureOptions()};
        MakeDrawable(mesh);
        RecordingDeviceScope device({&g_PipelineEffectSystem, &g_Prim3D}, MeshEffectsDeclared());
        TestEntity& ship = Ship(&mesh);
        world.Tick();
        capture.TakeAll();
        renderer.UpdateCaches({&ship}, {}, -1);
        // The ship is already in a cache when its mesh goes away, so the renderer has to ask again
        // at draw time instead of relying on what it saw in UpdateCaches.
        ship.hasMesh = false;
        device.Device().ClearLog();
        renderer.Render(false);
        // The single commit is the one for the ship's own parameters. The second commit of a
        // normal draw comes inside a pass, and no pass is begun here.
        EXPECT_EQ(1, device.Device().Count("GS_Ship.fx.CommitChanges"));
        EXPECT_EQ(0, device.Device().Count("GS_Ship.fx.BeginPass"));
        EXPECT_EQ(0, device.Device().Count("Mesh.DrawSubset"));
        renderer.EmptyCaches();
        mesh.ReleaseRenderData();
        capture.ExpectNone();
    }

    TEST_F(EntityMeshRendererDrawTest, ALightSourceLightsFromItsPlaceAndAPlanetFromAboveItsStarsPlane)
    {
        TestEntity& star = world.Create(TestKind::Star);
        star.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(0.0f, 0.0f, 0.0f));
        TestEntity& planet = world.Create(TestKind::Planet);
        planet.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(1000.0f, 0.0f, 0.0f));
        planet.SetParent(&star);
        TestEntity& ship = world.Create(TestKind::Frigate);
        ship.basis.m_Position = planet.basis.m_Position;
        ship.SetParent(&planet);
        TestEntity& squad = world.Create(TestKind::Squad);
        squad.SetParent(&planet);
        capture.TakeAll();

        // A star is its own light source, a planet finds it in its parent, and the ship finds it
        // two steps up, through the planet. The squad has the same parent as the ship but gets no
        // source, so the kind of the entity decides as well as the chain of parents.
        EXPECT_EQ(&star, star.GetLightSource());
        EXPECT_EQ(&star, planet.GetLightSource());
        EXPECT_EQ(&star, ship.GetLightSource());
        EXPECT_EQ(nullptr, squad.GetLightSource());

        // The vector runs from the zero position, where the star stands, so it reads directly as
        // the offset from the star. The planet is 1000 away, and 1000 x 0.57735 gives the height
        // of 577.35. The light is above the star, not above the planet, hence x stays 0.
        const Vector3 planetLight =
            GalaxyPosition().GetVectorToPrecise(renderer.ComputeLightPosition(&star, &planet, planet.basis.m_Position));
        EXPECT_NEAR(0.0f, planetLight.x, 0.01f);
        EXPECT_NEAR(577.35f, planetLight.y, 0.01f) << "1000 x tan 30 along the star's up row";
        EXPECT_NEAR(0.0f, planetLight.z, 0.01f);
        // The ship stands exactly where the planet does, so the different result comes from its
        // kind and not from its place.
        const Vector3 shipLight =
            GalaxyPosition().GetVectorToPrecise(renderer.ComputeLightPosition(&star, &ship, ship.basis.m_Position));
        EXPECT_NEAR(0.0f, shipLight.GetLength(), 0.01f) << "a ship is lit from the star's centre";
        // The position passed in is (5, 5, 5), which shows that without a source the result does
        // not fall back to the entity's own place.
        const Vector3 squadLight = GalaxyPosition().GetVectorToPrecise(
            renderer.ComputeLightPosition(nullptr, &squad, GalaxyPosition(0, 0, 0, Vector3(5.0f, 5.0f, 5.0f))));
        EXPECT_NEAR(0.0f, squadLight.GetLength(), 0.01f) << "no source: the zero position";
        capture.ExpectNone();
    }

    TEST_F(EntityMeshRendererDrawTest, BrighteningRunsFromMinShadowNearTheCameraToMaxShadowFarAway)
    {
        // The ship has no mesh and no device is set up: brightening and team colour depend only on
        // the radius, the render definition, the distance and the settings.
        TestEntity& ship = world.Create(TestKind::Frigate | TestKind::Mesh);
        ship.radius = 100.0f;
        ship.renderDefinition.minShadow = 0.2f;
        ship.renderDefinition.maxShadow = 0.8f;
        capture.TakeAll();
        struct Row
        {
            float distance;
            bool isOn;
            float brightening;
        };
        // With a radius of 100 the ends of the ramp are 2 x 100 = 200 and 100 + 20000 = 20100. The
        // rows beyond either end must keep the end's value. The last row repeats the distance
        // 20100, so its drop from 0.8 to 0 is due to the setting alone, and off means 0 rather
        // than minShadow.
        const Row rows[] = {
            {200.0f, true, 0.2f},     // 2r
            {20100.0f, true, 0.8f},   // r + 20000
            {90000.0f, true, 0.8f},   // farther: clamped
            {10.0f, true, 0.2f},      // nearer than the radius: clamped
            {20100.0f, false, 0.0f},  // the setting off
        };
        for (const Row& row : rows)
        {
            g_Settings.SetBool(Settings::Index::IsShipBrighteningEnabled, row.isOn);
            Stamp(ship, row.distance);
            EXPECT_NEAR(row.brightening, renderer.GetBrightening(ship), 1e-5f) << row.distance << " " << row.isOn;
        }
        g_Settings.SetBool(Settings::Index::ShowMeshTeamColor, false);
        const Color none = EntityMeshRenderer::GetTeamColor(ship);
        // The colours are compared in packed form, so alpha has to be 0 as well.
        EXPECT_EQ(Color(0.0f, 0.0f, 0.0f, 0.0f).GetPacked(), none.GetPacked());
        capture.ExpectNone();
    }

    // Needs no fixture, since the alpha is computed by a static function from the four times
    // passed in.
    TEST(EntityMeshRendererFlash, TheColoniseFlashFadesInHoldsAndFadesOut)
    {
        struct Row
        {
            float t;
            float alpha;
        };
        // Fade in 1 s, solid 2 s, fade out 1 s.
        const Row rows[] = {{0.5f, 0.5f}, {1.0f, 1.0f}, {3.0f, 1.0f}, {3.5f, 0.5f}, {4.0f, 0.0f}, {5.0f, -1.0f}};
        for (const Row& row : rows)
        {
            // The fade out starts at 1 + 2 = 3 s, where alpha is still 1. At 3.5 s it is 1 - 0.5 /
            // 1 = 0.5 and at 4 s it is 0. At 5 s the expected value is 1 - 2 / 1 = -1, so a caller
            // has to be ready for an alpha below zero once the flash is over.
            EXPECT_NEAR(row.alpha, EntityMeshRenderer::GetColonizeFlashAlpha(row.t, 1.0f, 2.0f, 1.0f), 1e-6f) << row.t;
        }
    }
}

namespace Kvar::Test
{
    TEST_F(EntityMeshRendererDrawTest, TheKindsAreDrawnInTheirFixedOrderEachWithItsEffect)
    {
        Mesh mesh{Mesh::TextureOptions()};
        MakeDrawable(mesh);
        mesh.GetData().SetBoundingRadius(10.0f);
        RecordingDeviceSetup setup = MeshEffectsDeclared();
        // The star, the planet and both coronas need effects of their own besides the common ones,
        // and the billboards go through Prim3D, so these are declared too.
        for (const char16_t* name : {u"GS_Star.fx", u"GS_StarCorona.fx", u"GS_Planet.fx", u"GS_PlanetCorona.fx",
                                     u"Prim3D_Primative.fx"})
        {
            setup.effects[name] = RecordingDeviceScope::Effect(
                {"RenderWithPixelShader"}, With(LIGHT_PARAMETERS, {"g_World", "g_WorldViewProjection", "g_Time"}));
        }
        RecordingDeviceScope device({&g_PipelineEffectSystem, &g_Prim3D}, setup);
        // The category, not only the kind, picks the effect: the ship and the asteroid are both
        // created as frigates, but category 2 is drawn with GS_Ship and category 1 with
        // GS_Asteroid.
        const auto add = [&](unsigned kinds, int category, float x) -> TestEntity& {
            TestEntity& entity = world.Create(kinds | TestKind::Mesh);
            entity.hasMesh = true;
            entity.currentMesh = &mesh;
            entity.meshCategory = category;
            entity.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(x, 0.0f, 1000.0f));
            Stamp(entity);
            return entity;
        };
        // Listed in another order than they are drawn.
        TestEntity& planet = add(TestKind::Planet, 3, 100.0f);
        TestEntity& ship = add(TestKind::Frigate, 2, 200.0f);
        TestEntity& star = add(TestKind::Star, 4, 300.0f);
        TestEntity& asteroid = add(TestKind::Frigate, 1, 400.0f);
        world.Tick();
        for (TestEntity* entity : {&planet, &ship, &star, &asteroid})
        {
            // Stamped once more after the tick, so that the basis and the distance stand for the
            // current frame whatever the tick did to them.
            Stamp(*entity);
        }
        capture.TakeAll();
        CoronaSystem coronas;
        coronas.starInfo.radiusMultiplier = 2.0f;
        coronas.planetInfo.radiusMultiplier = 1.5f;
        renderer.SetSources({&coronas, nullptr, nullptr});
        renderer.UpdateCaches({&planet, &ship, &star, &asteroid}, {}, -1);
        // Makes sure the planet reached its cache, so that a wrong sorting fails here and not as a
        // puzzling gap in the draw order.
        ASSERT_EQ(1u, renderer.GetCache(EntityMeshRenderer::Planets).size());

        device.Device().ClearLog();
        renderer.Render(false);
        std::vector<std::string> begun;
        for (const std::string& line : device.Device().Log())
        {
            const size_t dot = line.find(".fx.Begin");
            // The text must also end the line, or "GS_Ship.fx.BeginPass 0" would count as a second
            // beginning. For "GS_Ship.fx.Begin" the match is at 7, and the first 7 characters,
            // "GS_Ship", are kept.
            if (dot != std::string::npos && line.compare(dot, std::string::npos, ".fx.Begin") == 0)
            {
                begun.push_back(line.substr(0, dot));
            }
        }
        // The coronas' billboards begin their effect through Prim3D.
        EXPECT_EQ((std::vector<std::string>{"GS_StarCorona", "GS_Star", "GS_Ship", "GS_Asteroid", "GS_PlanetCorona",
                                            "GS_Planet"}),
                  begun);
        // The star's mesh gets no world matrix and no light; the planet both.
        const std::vector<std::string>& log = device.Device().Log();
        // The world matrix is counted by comparing whole lines, because "SetMatrix g_World" is
        // also the start of "SetMatrix g_WorldViewProjection", and a match on part of the line
        // would count both.
        EXPECT_EQ(0, std::count(log.begin(), log.end(), "GS_Star.fx.SetMatrix g_World"));
        EXPECT_EQ(1, std::count(log.begin(), log.end(), "GS_Star.fx.SetMatrix g_WorldViewProjection"));
        EXPECT_EQ(0, device.Device().Count("GS_Star.fx.SetRawValue g_Light0_Position"));
        EXPECT_EQ(1, device.Device().Count("GS_Planet.fx.SetRawValue g_Light0_Position"));
        renderer.EmptyCaches();
        mesh.ReleaseRenderData();
        // The ship drawn here has no textures, so the mesh's own report is allowed.
        TakeAllButErrors(capture);
    }

    // The colonise flash shows the owner's theme icon: an owned planet
    // whose owner has no theme, and an unowned one, draw no billboard while
    // the flash is up; a planet mesh without an "Above" point is not moved.
    TEST_F(EntityMeshRendererDrawTest, NoColoniseFlashIsDrawnWithoutAnOwnerOrItsThemeIcon)
    {
        Mesh mesh{Mesh::TextureOptions()};
        MakeDrawable(mesh);
        mesh.GetData().SetBoundingRadius(10.0f);
        RecordingDeviceSetup setup = MeshEffectsDeclared();
        // The billboard's particle effect is declared although it should not be used: if a flash
        // were drawn, its Begin would show in the log.
        for (const char16_t* name : {u"GS_Planet.fx", u"GS_PlanetCorona.fx", u"Particle_NotAdditive.fx"})
        {
            setup.effects[name] = RecordingDeviceScope::Effect(
                {"RenderWithPixelShader"}, With(LIGHT_PARAMETERS, {"g_World", "g_WorldViewProjection", "g_Time"}));
        }
        RecordingDeviceScope device({&g_PipelineEffectSystem, &g_Prim3D}, setup);
        std::vector<Entity*> planets;
        // Player 0 stands for an owner without a theme and -1 for no owner.
        for (int owner : {0, -1})
        {
            TestEntity& planet = world.Create(TestKind::Planet | TestKind::Mesh);
            planet.hasMesh = true;
            planet.currentMesh = &mesh;
            planet.meshCategory = 3;
            planet.SetPlayerIndex(owner, 0);
            planets.push_back(&planet);
        }
        world.Tick();
        for (Entity* planet : planets)
        {
            // The list holds Entity pointers because UpdateCaches takes them. The cast back is
            // valid since each element was created as a TestEntity just above.
            Stamp(static_cast<TestEntity&>(*planet));
        }
        capture.TakeAll();
        CoronaSystem coronas;
        // Up from the first instant for a minute.
        coronas.colonizePlanetInfo.solidDuration = 60.0f;
        coronas.colonizePlanetInfo.size = 50.0f;
        coronas.colonizePlanetInfo.distanceOffset = 5.0f;
        // The flag is passed by address, so it has to live until the render is done.
        const bool isRunning = true;
        renderer.SetSources({&coronas, nullptr, &isRunning});
        renderer.UpdateCaches(planets, {}, 0);
        // Both planets must be in the cache of colonised planets. Otherwise the count of 0 below
        // would hold simply because there was nothing to flash.
        ASSERT_EQ(2u, renderer.GetCache(EntityMeshRenderer::ColonizedPlanets).size());
        device.Device().ClearLog();
        renderer.Render(false);
        EXPECT_EQ(0, device.Device().Count("Particle_NotAdditive.fx.Begin"));
        // The distance asked for is 5, yet the offset is zero: without an "Above" point on the
        // mesh the distance is not applied.
        EXPECT_EQ(Vector3(), EntityMeshRenderer::GetColonizeFlashOffset(*planets[0], 5.0f));
        renderer.EmptyCaches();
        mesh.ReleaseRenderData();
        TakeAllButErrors(capture);
    }

    // A near planet's asteroids and stations share the planet's light, set
    // once; each is placed and committed, and only those with a mesh draw.
    TEST_F(EntityMeshRendererDrawTest, APlanetsAsteroidsAndStationsAreLitOnceAndOnlyTheirMeshesDraw)
    {
        Mesh mesh{Mesh::TextureOptions()};
        MakeDrawable(mesh);
        RecordingDeviceScope device({&g_PipelineEffectSystem, &g_Prim3D}, MeshEffectsDeclared());
        // Turned off so that g_MinShadow is 0 for the asteroids and the stations.
        g_Settings.SetBool(Settings::Index::IsShipBrighteningEnabled, false);
        TestEntity& planet = world.Create(TestKind::Planet);
        planet.radius = 100.0f;
        planet.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(0.0f, 0.0f, 1000.0f));
        world.Tick();
        Stamp(planet);
        capture.TakeAll();

        // The pool has room for four asteroids and three are taken, so Take is not expected to run
        // out. The middle one gets no mesh, which shows that a gap does not stop the ones after
        // it.
        Pool pool(sizeof(Asteroid), 4);
        AsteroidField field;
        for (Mesh* asteroidMesh : {&mesh, static_cast<Mesh*>(nullptr), &mesh})
        {
            Asteroid* asteroid = field.Take(pool);
            ASSERT_NE(nullptr, asteroid);
            asteroid->x = 150.0f;
            asteroid->mesh = asteroidMesh;
        }
        device.Device().ClearLog();
        renderer.RenderAsteroidField(planet, field);
        // The light lines appear once, before the first asteroid. What follows is added for each
        // asteroid in turn.
        std::vector<std::string> expected = {"Begin",
                                             "SetRawValue g_Light0_Position 0 12",
                                             "SetVector g_Light0_DiffuseLite 1 1 1 1",
                                             "SetVector g_Light0_DiffuseDark 1 1 1 1",
                                             "SetVector g_Light_AmbientLite 1 1 1 1",
                                             "SetVector g_Light_AmbientDark 1 1 1 1",
                                             "SetVector g_Light0_Specular 1 1 1 1",
                                             "SetTexture g_TextureEnvironmentCube NULL"};
        // The flags follow the mesh list above: mesh, none, mesh. Each asteroid is placed and
        // committed, but only the first and the third add a pass with a draw.
        for (bool isDrawn : {true, false, true})
        {
            for (const char* line : {"SetMatrix g_World", "SetMatrix g_WorldViewProjection", "SetFloat g_MinShadow 0",
                                     "CommitChanges"})
            {
                expected.push_back(line);
            }
            if (isDrawn)
            {
                for (const char* line : {"BeginPass 0", "CommitChanges", "Mesh.DrawSubset 0", "EndPass"})
                {
                    expected.push_back(line);
                }
            }
        }
        expected.push_back("End");
        EXPECT_EQ(expected, EffectLines(device.Device(), "GS_Asteroid.fx"));
        // The field does not own these meshes.
        for (int i = 0; i < field.Size(); ++i)
        {
            field[i].mesh = nullptr;
        }
        field.Clear();
        TakeAllButErrors(capture);

        // Two stations of a kind whose race named no mesh: placed, not drawn.
        PlanetElevatorSet set;
        RandomStream stream;
        // A fixed seed makes the stations' placement the same in every run.
        stream.Seed(5);
        // Only the first kind gets stations; the rest of the array is zero by initialisation.
        int counts[PlanetElevatorSet::KIND_COUNT] = {2};
        set.Update(counts, 1.0f, 100.0f, stream);
        ASSERT_EQ(2, set.GetStationCount());
        device.Device().ClearLog();
        renderer.RenderElevatorStations(planet, set);
        const std::vector<std::string> stations = EffectLines(device.Device(), "GS_Ship.fx");
        ASSERT_FALSE(stations.empty());
        EXPECT_EQ("Begin", stations.front());
        EXPECT_EQ("End", stations.back());
        // The light is set once for both stations. So is g_MinShadow, whereas the asteroids above
        // set it one by one.
        EXPECT_EQ(1, std::count(stations.begin(), stations.end(), "SetRawValue g_Light0_Position 0 12"));
        EXPECT_EQ(1, std::count(stations.begin(), stations.end(), "SetFloat g_MinShadow 0"));
        EXPECT_EQ(2, std::count(stations.begin(), stations.end(), "SetMatrix g_World"));
        // Two commits mean one for each station. A station with a mesh would add another inside
        // its pass.
        EXPECT_EQ(2, std::count(stations.begin(), stations.end(), "CommitChanges"));
        EXPECT_EQ(0, device.Device().Count("Mesh.DrawSubset"));
        mesh.ReleaseRenderData();
        capture.ExpectNone();
    }
}

namespace Kvar::Test
{
    TEST_F(EntityMeshRendererDrawTest, AShieldIsDrawnWithTheSkysCubeMapInWhiteWithoutAnOwner)
    {
        BuffDefinitions definitions;
        // The shield is drawn because of a buff: the definition carries the shield modifier and is
        // loaded before the ship applies it by name.
        IBuffDef shown = PlainBuff();
        shown.entityBoolModifiers.Add(BuffEntityBoolModifierType::HasShieldMeshEffect);
        definitions.Add("Buff_ShieldDrawn", shown);
        definitions.Load();
        TempFolder textures;
        // The file is empty and only has to be found under the search path; the size and format of
        // the image come from the device's declared images.
        textures.WriteBytes("SkyCube.dds", "");
        if (DataFileSystem* dataFiles = g_Core.GetDataFileSystem())
        {
            dataFiles->AddSearchPath(textures.Path().c_str());
        }
        Mesh mesh{Mesh::TextureOptions()};
        MakeDrawable(mesh);
        Mesh shieldMesh{Mesh::TextureOptions()};
        MakeDrawable(shieldMesh);
        RecordingDeviceSetup setup = MeshEffectsDeclared();
        setup.images[u"SkyCube.dds"] = DeviceImageInfo{DeviceFormat::A8R8G8B8, 8, 8, 1};
        {
            // The inner block ends the device scope before the reports are checked, so those made
            // while releasing are covered too.
            RecordingDeviceScope device({&g_PipelineEffectSystem, &g_Prim3D}, setup);
            // The sky's record with its cube map is the current one (no star is near).
            SkyboxRenderer::Properties record;
            record.skyboxName = u"SkyShield";
            record.cubeTexture = g_TextureSystem.GetFileCubeTexture(u"SkyCube");
            g_SkyboxRenderer.AddProperties(record);
            // Points at the list's own element, not at the local record, so it is taken after the
            // record has been added and must not be used once the list is cleared.
            g_SkyboxRenderer.SetBackdropProperties(&g_SkyboxRenderer.GetProperties()[0]);

            TestEntity& ship =
                world.Create(TestKind::Frigate | TestKind::Mesh | TestKind::Shield | TestKind::Buffs);
            ship.hasMesh = true;
            ship.currentMesh = &mesh;
            // The shield has a mesh of its own besides the ship's, and both are drawable, so two
            // draws are expected in the log.
            ship.shieldMesh = &shieldMesh;
            ship.GetIBuffContainerPtr()->ApplyBuff(EntityDefName(u"Buff_ShieldDrawn"), nullptr, nullptr, nullptr,
                                                   nullptr, 0, 0.0f, 0.0f);
            world.Tick();
            Stamp(ship);
            capture.TakeAll();
            renderer.UpdateCaches({&ship}, {}, -1);
            ASSERT_EQ(1u, renderer.GetCache(EntityMeshRenderer::ShieldEntities).size());

            device.Device().ClearLog();
            // The first expected line is the ship's draw, which the filter keeps because mesh
            // draws carry no effect name. The shield follows with its whole sequence, and its cube
            // map is the one from the sky record.
            renderer.Render(false);
            // The ship's own draw comes first.
            EXPECT_EQ((std::vector<std::string>{"Mesh.DrawSubset 0", "Begin", "SetFloat g_ShieldPercent 1",
                                                "SetTexture g_TextureEnvironmentCube SkyCube.dds",
                                                "SetMatrix g_World", "SetMatrix g_WorldViewProjection",
                                                "SetVector g_GlowColor 1 1 1 1", "CommitChanges", "BeginPass 0",
                                                "CommitChanges", "Mesh.DrawSubset 0", "EndPass", "End"}),
                      EffectLines(device.Device(), "GS_Shield.fx"));
            // The ship is lit from the same sky.
            EXPECT_EQ(1, device.Device().Count("GS_Ship.fx.SetTexture g_TextureEnvironmentCube SkyCube.dds"));
            renderer.EmptyCaches();
            mesh.ReleaseRenderData();
            shieldMesh.ReleaseRenderData();
            // Clean-up follows the dependencies: caches, render data and entities go first. The
            // cube texture is released before the records are cleared, because its pointer is read
            // from the record, and all of it happens while the device still exists.
            world.ReleaseAll();
            g_TextureSystem.ReleaseCubeTexture(g_SkyboxRenderer.GetProperties()[0].cubeTexture);
            g_SkyboxRenderer.ClearProperties();
        }
        TakeAllButErrors(capture);
    }
}

namespace Kvar::Test
{
    // A lit particle mesh takes the light of camera 0's sky through the
    // game's particle services.
    TEST_F(EntityMeshRendererDrawTest, TheParticleServicesLightAShipEffectFromTheSky)
    {
        RecordingDeviceScope device({&g_PipelineEffectSystem, &g_Prim3D}, MeshEffectsDeclared());
        SkyboxRenderer::Properties record;
        record.skyboxName = u"SkyParticles";
        // Three different channel values, unlike the white expected without a sky record, prove
        // that the light comes from this record and that the channels keep their order.
        record.diffuseLiteColor = Color(0.5f, 0.25f, 1.0f, 1.0f);
        g_SkyboxRenderer.AddProperties(record);
        g_SkyboxRenderer.SetBackdropProperties(&g_SkyboxRenderer.GetProperties()[0]);
        GameParticleServices services;
        PipelineEffect* effect = g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::GS_SHIP);
        ASSERT_NE(nullptr, effect);

        device.Device().ClearLog();
        // The first call has no renderer to take the light from and must leave the effect
        // untouched. The same call after SetMeshRenderer sets the light, so the renderer is what
        // makes the difference.
        services.SetUpShipEffect(*effect, nullptr);
        EXPECT_EQ(0, device.Device().Count("GS_Ship.fx.")) << "no renderer set: nothing";
        services.SetMeshRenderer(&renderer);
        services.SetUpShipEffect(*effect, nullptr);
        EXPECT_EQ((std::vector<std::string>{"GS_Ship.fx.SetVector g_Light0_DiffuseLite 0.5 0.25 1 1"}),
                  device.Device().Matching("GS_Ship.fx.SetVector g_Light0_DiffuseLite"));
        EXPECT_EQ(1, device.Device().Count("GS_Ship.fx.SetRawValue g_Light0_Position"));
        // The sky renderer is global. A record left behind would colour the light in tests that
        // expect white.
        g_SkyboxRenderer.ClearProperties();
        capture.ExpectNone();
    }
}
