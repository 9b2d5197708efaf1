// The travel lines: the pulse and the fades on a hand-driven clock, clipping
// at the near plane, far lines in screen space, markers, and the order lines
// of real capital ships, all read back from the line strips the recording
// device was handed by a camera with a fixed basis.

#include "Game/Render/MoveToRenderer.h"

#include "Engine/Math/Math.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Prim2D.h"
#include "Engine/Render/Prim3D.h"
#include "Engine/Render/Texture/FileTexture.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanetConnection.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Entity/Types/CapitalShip.h"
#include "Game/Entity/Types/CapitalShipDef.h"
#include "Game/Entity/Types/Ability.h"
#include "Game/Entity/Types/AbilityDef.h"
#include "Game/Entity/Types/Weapon.h"
#include "Game/Entity/Types/WeaponDef.h"
#include "Game/Entity/Interfaces/CombatTestSetup.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Entity/Types/Planet.h"
#include "Game/Entity/Types/PlanetModuleOrbit_StandardDef.h"
#include "Game/Entity/Types/PlanetDef.h"
#include "Game/Entity/Types/Star.h"
#include "Game/Entity/Types/StarDef.h"
#include "Game/Render/GalaxyCamera.h"
#include "Game/Space/GalaxyBasis.h"
#include "Game/Window/HUDColor.h"

#include "Support/FakeClock.h"
#include "Support/MissionGame.h"
#include "Support/TestCultureStep.h"
#include "Support/PointMeshFolder.h"
#include "Support/RecordDefinitions.h"
#include "Support/RecordingDeviceScope.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        using Strip = RecordingGraphicsDevice::TransformedLine;

        // Two opaque colours with no channel in common but alpha: a strip's packed colour tells
        // which part of a line it is, and any loss of strength shows in its alpha.
        const Color BASE(1.0f, 0.0f, 0.0f, 1.0f);
        const Color PULSE(0.0f, 0.0f, 1.0f, 1.0f);

        // Some callers pass a wider tolerance, where the expected value includes a ship's render
        // radius.
        void ExpectNear(const Vector3& expected, const Vector3& actual, float tolerance = 0.05f)
        {
            EXPECT_NEAR(expected.x, actual.x, tolerance);
            EXPECT_NEAR(expected.y, actual.y, tolerance);
            EXPECT_NEAR(expected.z, actual.z, tolerance);
        }

        // Declared here because LineView's constructor needs it; the definition follows the
        // struct.
        RecordingDeviceSetup DiscEffect();

        // Camera 0 at the galaxy's origin looking along +z (near plane 10,
        // a 45 degree view over an 800 x 600 viewport), the recording device
        // under g_Prim2D, and the travel line colours set for the test.
        struct LineView
        {
            // The body overwrites the global line colours, so the initializer list copies them
            // first and the destructor puts them back. Without that, later tests in the same
            // process would draw with the colours of this one.
            LineView()
                : scope({&g_PipelineEffectSystem, &g_Prim2D, &g_Prim3D}, DiscEffect()), savedBase(g_HUDColor.travelLineBaseColor),
                  savedPulse(g_HUDColor.travelLinePulseColor)
            {
                camera.SetProjection(GalaxyCamera::DEFAULT_FIELD_OF_VIEW, 10.0f, 10000000.0f);
                camera.SetViewport({0, 0, 800, 600, 0.0f, 1.0f});
                camera.SetBasis(GalaxyBasis());
                // The view refers to this object's own camera, so a test can turn the camera
                // through v.camera after it has built a renderer.
                view.camera = &camera;
                view.isCameraActive = true;
                view.isShown = true;
                view.isSimulationRunning = true;
                view.localPlayerIndex = 0;
                // Every line type gets the same two colours, so a test need not know which type a
                // line was drawn as.
                for (int type = 0; type < TravelLineType::EnumSize; ++type)
                {
                    g_HUDColor.travelLineBaseColor[type] = BASE;
                    g_HUDColor.travelLinePulseColor[type] = PULSE;
                }
                // The pulse measures from now on.
                g_MoveToPulseTimer.Start();
                Device().ClearLog();
            }
            ~LineView()
            {
                g_HUDColor.travelLineBaseColor = savedBase;
                g_HUDColor.travelLinePulseColor = savedPulse;
            }

            // Makes a renderer from the view as it is now. Tests that change a field of the view
            // call this again instead of going on with the renderer they had.
            MoveToRenderer Renderer() const { return MoveToRenderer(view); }
            RecordingGraphicsDevice& Device() const { return scope.Device(); }
            // A reference into the device's own record: strips, or pointers to them, must not be
            // used after the next Clear.
            const std::vector<Strip>& Strips() const { return Device().TransformedLines(); }
            // Screen-space lines are found in the device's log, while strips have a record of
            // their own, so a line drawn one way does not show up in the count of the other.
            int ScreenLines() const { return Device().Count("Line.Draw "); }
            // The log and the strips are two separate records; clearing only one would carry lines
            // of the previous step into the next count.
            void Clear()
            {
                Device().ClearLog();
                Device().ClearTransformedLines();
            }

            // The order of these members matters: the capture and the clock are built before the
            // device scope and destroyed after it, so both are there while the scope starts and
            // stops its systems.
            ReportCapture capture;
            FakeClock clock;
            RecordingDeviceScope scope;
            GalaxyCamera camera;
            MoveToRenderer::View view;
            FixedArray<Color, TravelLineType::EnumSize> savedBase;
            FixedArray<Color, TravelLineType::EnumSize> savedPulse;
        };

        // The galaxy position of a plain vector from the origin, which is also the camera's
        // position until a test moves it.
        GalaxyPosition Spot(float x, float y, float z) { return GalaxyPosition(0, 0, 0, Vector3(x, y, z)); }

        // The gravity-well disc's effect, so its quad is drawn.
        RecordingDeviceSetup DiscEffect()
        {
            RecordingDeviceSetup setup;
            setup.effects[u"Particle_Additive.fx"] = RecordingDeviceScope::Effect(
                {"RenderWithPixelShader"}, {"g_WorldViewProjection", "g_TextureDiffuse0"});
            return setup;
        }
    }

    TEST(MoveToRenderer, ThePulseSweepsOncePerSecondAndCutsTheLineIntoItsPieces)
    {
        struct Case
        {
            float seconds;
            float a, b, c;
        };
        // a, b and c are fractions of the line and never decrease in that order. At 0 and at 1
        // second all three coincide, so no bright stretch is left between them; at 0.25 seconds
        // only c has left the start.
        for (const Case& c : {Case{0.0f, 0.0f, 0.0f, 0.0f}, Case{0.5f, 0.2f, 0.4f, 0.5f},
                              Case{1.0f, 1.0f, 1.0f, 1.0f}, Case{0.25f, 0.0f, 0.0f, 0.1f}})
        {
            const MoveToRenderer::Pulse pulse = MoveToRenderer::GetPulseAt(c.seconds);
            EXPECT_NEAR(c.a, pulse.a, 1e-5f) << c.seconds;
            EXPECT_NEAR(c.b, pulse.b, 1e-5f) << c.seconds;
            EXPECT_NEAR(c.c, pulse.c, 1e-5f) << c.seconds;
        }

        LineView v;
        const MoveToRenderer renderer = v.Renderer();
        // At t = 0 nothing is bright: one base-coloured piece.
        v.clock.SetRealTime(0);
        g_MoveToPulseTimer.Start();
        // The line is 1000 units long, from z = 100 to 1100, so a fraction of the line times 1000
        // is an offset in the strip.
        renderer.DrawTravelLine(Spot(0, 0, 100), Spot(0, 0, 1100), MoveToRenderer::NEAR_LINE, 0, 0, BASE, PULSE, true);
        ASSERT_EQ(1u, v.Strips().size());
        EXPECT_EQ(BASE.GetPacked(), v.Strips()[0].color);
        // At t = 0.5: 1 + 15 + 15 + 1 pieces; the bright middle is the pulse colour.
        v.Clear();
        v.clock.SetRealTime(500);
        renderer.DrawTravelLine(Spot(0, 0, 100), Spot(0, 0, 1100), MoveToRenderer::NEAR_LINE, 0, 0, BASE, PULSE, true);
        ASSERT_EQ(32u, v.Strips().size());
        EXPECT_EQ(BASE.GetPacked(), v.Strips()[0].color);
        // Strip 0 is the plain part before a, strips 1 to 15 run from a to b and 16 to 30 from b
        // to c, so 16 is the first piece after b, where the pulse is at full colour. Strip 31 is
        // the plain rest.
        EXPECT_EQ(PULSE.GetPacked(), v.Strips()[16].color);
        EXPECT_EQ(BASE.GetPacked(), v.Strips()[31].color);
        // The first piece ends at A = 0.2 of the line, the last starts at C = 0.5.
        ExpectNear(Vector3(0, 0, 200), v.Strips()[0].points.back());
        ExpectNear(Vector3(0, 0, 500), v.Strips()[31].points.front());
        // Past a second the timer restarts: the phase is 0 again.
        v.Clear();
        // The timer was started at 0, so 1.6 seconds have passed. Drawing restarts it at the
        // current time, not at a whole second, which is what the start time below checks.
        v.clock.SetRealTime(1600);
        renderer.DrawTravelLine(Spot(0, 0, 100), Spot(0, 0, 1100), MoveToRenderer::NEAR_LINE, 0, 0, BASE, PULSE, true);
        EXPECT_EQ(1u, v.Strips().size());
        EXPECT_FLOAT_EQ(1.6f, g_MoveToPulseTimer.GetStartTime());
        // Without pulse a line is one piece whatever the phase.
        v.Clear();
        // The timer restarted at 1.6, so this is again phase 0.5, where the pulsing line had 32
        // pieces. One piece here can only come from the pulse being switched off.
        v.clock.SetRealTime(2100);
        renderer.DrawTravelLine(Spot(0, 0, 100), Spot(0, 0, 1100), MoveToRenderer::NEAR_LINE, 0, 0, BASE, PULSE, false);
        EXPECT_EQ(1u, v.Strips().size());
        v.capture.ExpectNone();
    }

    // ClipSegmentToNearPlane is called with 15 steps here. It does not compute the crossing point
    // but keeps the stretch between the first and the last sample in front of the plane, so a
    // clipped end can lie up to one step beyond the plane.
    TEST(MoveToRenderer, ASegmentIsKeptFromItsFirstToItsLastSampleInFrontOfTheNearPlane)
    {
        LineView v;
        const MoveToRenderer renderer = v.Renderer();
        struct Case
        {
            const char* name;
            Vector3 a, b;
            bool visible;
            Vector3 clippedA, clippedB;
        };
        // The crossing rows run over the same points in both directions, which shows that the
        // order of the ends is kept. In the last row the samples are 10 apart from -135, so 5 is
        // still behind the plane and 15 is the only one in front.
        const Case cases[] = {
            {"wholly behind", Vector3(0, 0, -100), Vector3(0, 0, -50), false, {}, {}},
            // Samples every 10 units from -45: 5 is behind the plane, 15 beyond it.
            {"crossing", Vector3(0, 0, -45), Vector3(0, 0, 105), true, Vector3(0, 0, 15), Vector3(0, 0, 105)},
            {"crossing backwards", Vector3(0, 0, 105), Vector3(0, 0, -45), true, Vector3(0, 0, 105),
             Vector3(0, 0, 15)},
            {"in front", Vector3(5, 0, 11), Vector3(0, 7, 900), true, Vector3(5, 0, 11), Vector3(0, 7, 900)},
            // Only one sample in front is no segment.
            {"one sample in front", Vector3(0, 0, -135), Vector3(0, 0, 15), false, {}, {}},
        };
        for (const Case& c : cases)
        {
            MoveToRenderer::PointBuffer buffer;
            Vector3 a = c.a;
            Vector3 b = c.b;
            EXPECT_EQ(c.visible, renderer.ClipSegmentToNearPlane(GalaxyPosition(), a, b, 15, buffer, true))
                << c.name;
            if (c.visible)
            {
                ASSERT_EQ(2, buffer.Size()) << c.name;
                ExpectNear(c.clippedA, buffer[0]);
                ExpectNear(c.clippedB, buffer[1]);
            }
            else
            {
                // A segment that is refused must leave the buffer as it was, since the same buffer
                // may already hold a strip.
                EXPECT_EQ(0, buffer.Size()) << c.name;
            }
        }
        // The first point only when asked for: strips continue.
        MoveToRenderer::PointBuffer buffer;
        // Both ends are in front of the plane, so nothing is clipped, and the one point added is
        // the far end. Adding the near end again would repeat the last point of the strip being
        // continued.
        Vector3 a(0, 0, 50);
        Vector3 b(0, 0, 60);
        EXPECT_TRUE(renderer.ClipSegmentToNearPlane(GalaxyPosition(), a, b, 15, buffer, false));
        EXPECT_EQ(1, buffer.Size());

        // A drawn line behind the camera adds no strip; one across the plane starts in front.
        renderer.DrawTravelLine(Spot(0, 0, -500), Spot(0, 0, -100), MoveToRenderer::NEAR_LINE, 0, 0, BASE, PULSE, false);
        EXPECT_TRUE(v.Strips().empty());
        // The line is 1500 long, so its samples are 100 apart. The one at z = 0 is behind the
        // plane and the one at 100 is the first in front, 100 - (-500) = 600 from the start.
        renderer.DrawTravelLine(Spot(0, 0, -500), Spot(0, 0, 1000), MoveToRenderer::NEAR_LINE, 0, 0, BASE, PULSE, false);
        ASSERT_EQ(1u, v.Strips().size());
        // Offsets from the line's start; samples every 100 units from -500.
        ExpectNear(Vector3(0, 0, 600), v.Strips()[0].points.front());
        ExpectNear(Vector3(0, 0, 1500), v.Strips()[0].points.back());
        v.capture.ExpectNone();
    }

    // Lines and markers build their transform from rows kept between lines:
    // each must still be the whole transform of its own start, to the bit,
    // after the camera has turned and moved under the same renderer.
    TEST(MoveToRenderer, EveryStripHasTheTransformOfItsStartAfterTheCameraMoves)
    {
        LineView v;
        // One renderer is used before and after the camera moves. A new one for each step would
        // have nothing kept from earlier lines and could not show a stale row.
        const MoveToRenderer renderer = v.Renderer();
        const auto expectOwnTransforms = [&](const GalaxyPosition& lineStart, const GalaxyPosition& marker) {
            v.Clear();
            renderer.DrawTravelLine(lineStart, Spot(300, 0, 2000), MoveToRenderer::NEAR_LINE, 0, 0, BASE, PULSE,
                                    false);
            // The marker follows the line from another start, so the second strip would be wrong
            // if it took over the first one's translation.
            GalaxyBasis basis;
            basis.m_Position = marker;
            renderer.DrawTriangle(basis, 100.0f, BASE);
            ASSERT_EQ(2u, v.Strips().size());
            const Matrix44 expected[2] = {renderer.ComputeLineTransform(lineStart),
                                          renderer.ComputeLineTransform(marker)};
            for (int i = 0; i < 2; ++i)
            {
                // Compared as bytes, so a difference in the last bit, or in the sign of a zero,
                // fails too.
                EXPECT_EQ(0, std::memcmp(&expected[i], &v.Strips()[size_t(i)].transform, sizeof(Matrix44)))
                    << "strip " << i;
            }
        };
        expectOwnTransforms(Spot(0, 0, 500), Spot(0, 0, 1500));
        // Turned a little and moved back: every row of the product changes.
        GalaxyBasis eye;
        eye.Set(Spot(-200, 100, -1000), Vector3(0.1f, -0.05f, 1.0f).GetNormalized(), Vector3(0, 1, 0));
        v.camera.SetBasis(eye);
        expectOwnTransforms(Spot(50, -20, 600), Spot(-40, 10, 1800));
        v.capture.ExpectNone();
    }

    TEST(MoveToRenderer, LongLegsAreScreenSpaceLinesDrawnFromTheirVisibleEnd)
    {
        // The limit itself already counts as far.
        EXPECT_FALSE(MoveToRenderer::IsFarLine(Spot(0, 0, 0), Spot(249999.0f, 0, 0)));
        EXPECT_TRUE(MoveToRenderer::IsFarLine(Spot(0, 0, 0), Spot(250000.0f, 0, 0)));

        LineView v;
        const MoveToRenderer renderer = v.Renderer();
        struct Case
        {
            const char* name;
            GalaxyPosition a, b;
            int screenLines;
        };
        // A far line needs an end that projects. When the other end does not, the line is drawn
        // from the visible end to a point further along, and that point has to fall off the
        // screen. The last row is the row before it with the ends swapped, so it must not matter
        // which end is the visible one.
        const Case cases[] = {
            {"both ends on screen", Spot(0, 0, 1000), Spot(100, 0, 300000), 1},
            {"neither end projects", Spot(0, 0, -1000), Spot(0, 0, -300000), 0},
            // The point 0.9 of the way to the camera along the line lands
            // in the middle of the screen: nothing is drawn.
            {"the step lands inside", Spot(0, 0, 1000), Spot(0, 0, -300000), 0},
            // It lands far to the right, off the screen: a line to it.
            {"the step leaves the screen", Spot(500, 0, 1000), Spot(5000, 0, -1000), 1},
            {"the other end is the visible one", Spot(5000, 0, -1000), Spot(500, 0, 1000), 1},
        };
        for (const Case& c : cases)
        {
            v.Clear();
            renderer.DrawFarLine(c.a, c.b, BASE);
            EXPECT_EQ(c.screenLines, v.ScreenLines()) << c.name;
            EXPECT_TRUE(v.Strips().empty()) << c.name;
        }
        // A travel line in far mode never pulses: one screen line.
        v.Clear();
        // The pulse is asked for and the line still comes out as one piece, without strips.
        renderer.DrawTravelLine(Spot(0, 0, 1000), Spot(100, 0, 300000), MoveToRenderer::FAR_LINE, 0, 0, BASE, PULSE, true);
        EXPECT_EQ(1, v.ScreenLines());
        EXPECT_TRUE(v.Strips().empty());
        v.capture.ExpectNone();
    }

    TEST(MoveToRenderer, MarkersAreClosedOutlinesBrokenWhereTheyLeaveTheView)
    {
        LineView v;
        const MoveToRenderer renderer = v.Renderer();
        GalaxyBasis basis;
        basis.m_Position = Spot(0, 0, 1000);
        // Three corners and the first one again make four points. They are offsets from the
        // marker's position, not galaxy positions.
        renderer.DrawTriangle(basis, 50.0f, BASE);
        ASSERT_EQ(1u, v.Strips().size());
        ASSERT_EQ(4u, v.Strips()[0].points.size());
        // The first corner lies along the basis's forward axis; the outline closes.
        ExpectNear(Vector3(0, 0, 50), v.Strips()[0].points.front());
        ExpectNear(Vector3(0, 0, 50), v.Strips()[0].points.back());

        v.Clear();
        renderer.DrawCircle(basis, 50.0f, BASE);
        ASSERT_EQ(1u, v.Strips().size());
        // A whole circle is one strip of 71 points; later tests recognise circles by this count.
        EXPECT_EQ(71u, v.Strips()[0].points.size());

        // A circle around the camera's position: only its front half is drawn,
        // and nothing of it lies behind the near plane.
        v.Clear();
        basis.m_Position = Spot(0, 0, 0);
        renderer.DrawCircle(basis, 1000.0f, BASE);
        ASSERT_FALSE(v.Strips().empty());
        // Points are added up over all strips, because a clipped circle may fall into more than
        // one.
        size_t points = 0;
        for (const Strip& strip : v.Strips())
        {
            for (const Vector3& point : strip.points)
            {
                // The circle's centre is the camera's position and the camera looks along +z, so
                // the z of an offset is also its depth and can be held against the near plane at
                // 10.
                EXPECT_GT(point.z, 10.0f);
            }
            points += strip.points.size();
        }
        EXPECT_LT(points, 71u);

        // A line with a triangle marker stops half the radius short of it.
        v.Clear();
        // The line from x = -1000 to 1000 is 2000 long. With a radius of 40 the triangle takes
        // away 40 / 2 = 20 and leaves 1980, while the circle further down takes the full 40 and
        // leaves 1960.
        renderer.DrawLineWithMarker(40.0f, Spot(-1000, 0, 1000), 0.0f, Spot(1000, 0, 1000), Vector3(0, 1, 0), BASE, PULSE,
                                    false, false);
        ASSERT_EQ(2u, v.Strips().size());
        ExpectNear(Vector3(1980, 0, 0), v.Strips()[0].points.back());
        // The triangle points along the direction of travel.
        ExpectNear(Vector3(40, 0, 0), v.Strips()[1].points.front());
        // A circle marker: the line stops at its rim.
        v.Clear();
        renderer.DrawLineWithMarker(40.0f, Spot(-1000, 0, 1000), 0.0f, Spot(1000, 0, 1000), Vector3(0, 1, 0), BASE, PULSE,
                                    false, true);
        ASSERT_EQ(2u, v.Strips().size());
        ExpectNear(Vector3(1960, 0, 0), v.Strips()[0].points.back());
        EXPECT_EQ(71u, v.Strips()[1].points.size());
        v.capture.ExpectNone();
    }

    TEST(MoveToRenderer, ALegKindOutsideTheThreeNamesNoColourAndDrawsNothing)
    {
        ReportCapture capture;
        // None of the three known kinds gives RallyPoint, so finding it again later shows that the
        // output was not written.
        TravelLineType::Enum type = TravelLineType::RallyPoint;
        struct Case
        {
            int kind;
            bool known;
            TravelLineType::Enum type;
        };
        for (const Case& c : {Case{1, true, TravelLineType::Moving}, Case{2, true, TravelLineType::Hyperspacing},
                              Case{3, true, TravelLineType::Attacking}})
        {
            EXPECT_TRUE(MoveToRenderer::GetTravelLineType(c.kind, type));
            EXPECT_EQ(c.type, type);
        }
        // The loop left Attacking in here, so the marker value is set again before the kinds just
        // below and above the range are tried.
        type = TravelLineType::RallyPoint;
        EXPECT_FALSE(MoveToRenderer::GetTravelLineType(0, type));
        EXPECT_FALSE(MoveToRenderer::GetTravelLineType(4, type));
        EXPECT_EQ(TravelLineType::RallyPoint, type);
        // Each refused kind raises one report.
        capture.Expect({u"false", u"false"});
    }

    namespace
    {
        // Real capital ships ("CapitalA", mesh radius 40, a gun of range
        // 5000) of players 0 and 1, enemies, in the well of a planet 20000
        // units in front of the camera.
        struct OrderLines : LineView
        {
            // The order is fixed: entity types are registered, definitions and meshes added,
            // everything loaded, and only then is the world made that creates units from those
            // definitions. That is why the world is a pointer and not a plain member.
            OrderLines()
            {
                records.Register<CapitalShip, CapitalShipDef>(EntityType::CapitalShip);
                records.Register<Weapon, WeaponDef>(EntityType::Weapon);
                records.Add<WeaponDef>(EntityType::Weapon, u"Weapon");
                meshes.Add("HullA", {u"Weapon-0"}, 40.0f);
                // "CapitalBuilder" is the same ship whose first ability places a
                // star base needing 600 units of room, "CapitalCaster" one whose
                // first ability touches a target at any distance.
                for (const char16_t* name : {u"CapitalA", u"CapitalBuilder", u"CapitalCaster"})
                {
                    CapitalShipDef& def = records.Add<CapitalShipDef>(EntityType::CapitalShip, name);
                    def.weaponOwnerDef.m_weaponDefs.Add(Gun(40.0f, 5000.0f));
                    // One target for the front bank and a range of 5000 give the ship a gun that
                    // can attack, which the weapon ring test asserts before it relies on it.
                    def.weaponOwnerDef.m_TargetCountPerBank[WeaponBank::FRONT] = 1;
                    def.weaponOwnerDef.m_PrimaryAttackType = AttackType::ANTIHEAVY;
                    def.capitalShipDef.MaxHullPoints.StartValue = 500.0f;
                    def.shipPhysicsDef.maxSpeedLinear = 500.0f;
                    def.shipPhysicsDef.maxAccelerationLinear = 50.0f;
                    MeshNameInfo<10>& mesh = def.changeMeshDef.meshNameInfos.AddEmpty();
                    mesh.meshName = u"HullA";
                    mesh.criteriaType = MeshLevelSourceType::None;
                    // "Capital" has seven letters, so index 7 is the first letter after it: A, B
                    // or C tells the three names apart.
                    if (name[7] == u'B')
                    {
                        def.abilityContainerDef.abilities[0] = EntityDefName(u"AbilityStarBase");
                    }
                    if (name[7] == u'C')
                    {
                        def.abilityContainerDef.abilities[0] = EntityDefName(u"AbilityTouch");
                    }
                }
                records.Register<Ability, AbilityDef>(EntityType::Ability);
                IAbilityDef& starBase = records.Add<AbilityDef>(EntityType::Ability, u"AbilityStarBase").abilityDef;
                starBase.m_levelSourceType = LevelSourceType::FixedLevel0;
                starBase.m_maxNumLevels = 1;
                starBase.m_buffApplyAction.buffInstantActionType = BuffInstantActionType::CreateStarBase;
                // This range is the room the star base needs; the preview draws it as the radius
                // of its circle.
                starBase.m_buffApplyAction.range.SetValue(0, 600.0f);
                IAbilityDef& touch = records.Add<AbilityDef>(EntityType::Ability, u"AbilityTouch").abilityDef;
                touch.m_levelSourceType = LevelSourceType::FixedLevel0;
                touch.m_maxNumLevels = 1;
                touch.m_buffApplyAction.buffInstantActionType = BuffInstantActionType::ApplyBuffToTargetNoFilterNoRange;
                records.Load();
                world = std::make_unique<TestWorld>(2);
                planet = &world->Create(TestKind::Planet);
                planet->radius = 500.0f;
                planet->basis.m_Position = Spot(0, 0, 20000);
                // Each player lists the other: hostility is set on both sides.
                world->Player(0).enemies = {1};
                world->Player(1).enemies = {0};
                view.galaxy = world.get();
                // Reports and draw calls of the setup are dropped, so a test starts with empty
                // records.
                capture.TakeAll();
                Clear();
            }
            ~OrderLines()
            {
                // The world is ended here rather than by its member's destructor, so that reports
                // raised while the units go are taken by the line after it.
                world.reset();
                capture.TakeAll();
            }

            // The position is given as an offset from the planet, whose child the ship becomes.
            // FinishNewShip comes last, once owner, parent and position are set.
            CapitalShip& MakeShip(const Vector3& at, int player = 0, const char16_t* name = u"CapitalA")
            {
                CapitalShip& ship = world->Create<CapitalShip>(name);
                ship.SetPlayerIndex(player, 0);
                ship.SetParent(planet);
                ship.GetModifiableBasis().m_Position = planet->basis.m_Position + at;
                ship.FinishNewShip();
                return ship;
            }

            // Meshes, then records, then world: destruction runs the other way, so the definitions
            // outlive the units made from them.
            PointMeshFolder meshes;
            RecordDefinitions records;
            std::unique_ptr<TestWorld> world;
            TestEntity* planet = nullptr;
        };
    }

    TEST(MoveToRenderer, WeaponRingsShowForHeavyOrPointedAtUnitsAndForEnemiesOnlyWhereSeen)
    {
        OrderLines v;
        const Color savedRange = g_HUDColor.attackRangeColor;
        // With opaque white as the range colour, the rings of the cases differ only in the alpha
        // that the renderer puts on them.
        g_HUDColor.attackRangeColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
        CapitalShip& own = v.MakeShip(Vector3(0, 0, 0));
        CapitalShip& enemy = v.MakeShip(Vector3(0, 0, 0), 1);
        const float range = own.GetIAttackerPtr()->GetAttackRange();
        ASSERT_GT(range, 0.0f);
        ASSERT_TRUE(CanEntityAttack(&own));
        struct Case
        {
            const char* name;
            CapitalShip* ship;
            bool isHeld;
            bool isHovered;
            int rings;
            float alpha;
        };
        // Holding the key shows a capital ship's ring at a quarter of its strength, and pointing
        // at the ship raises it to full. For the enemy both conditions are met and the ring is
        // still missing, so it is the lack of sight that hides it.
        const Case cases[] = {
            {"not held", &own, false, false, 0, 0.0f},
            {"a capital ship", &own, true, false, 1, 0.25f},
            {"hovered", &own, true, true, 1, 1.0f},
            {"an enemy not seen now", &enemy, true, true, 0, 0.0f},
        };
        for (const Case& c : cases)
        {
            v.Clear();
            v.view.isShowWeaponRangesHeld = c.isHeld;
            v.view.entityUnderCursor = c.isHovered ? c.ship : nullptr;
            // Weapon rings belong to the first call, with false, while order lines are drawn in
            // the second.
            v.Renderer().RenderEntity(false, c.ship);
            ASSERT_EQ(size_t(c.rings), v.Strips().size()) << c.name;
            if (c.rings == 1)
            {
                EXPECT_EQ(71u, v.Strips()[0].points.size()) << c.name;
                // The strip's points are offsets from the ring's centre, so the length of any of
                // them is the radius.
                EXPECT_NEAR(range, v.Strips()[0].points.front().GetLength(), 1.0f) << c.name;
                EXPECT_EQ(Color(1, 1, 1, c.alpha).GetPacked(), v.Strips()[0].color) << c.name;
            }
        }
        g_HUDColor.attackRangeColor = savedRange;
        v.capture.ExpectNone();
    }

    TEST(MoveToRenderer, AMoveOrderDrawsItsLegAndATriangleOfTheUnitsRadius)
    {
        OrderLines v;
        CapitalShip& ship = v.MakeShip(Vector3(-1000, 0, 0));
        // The target is an offset from the planet. The ship stands at x = -1000 and the target at
        // 1000, so the leg is 2000 long, and the strip's points are measured from the ship.
        ship.PushMoveArbitraryOrder(Vector3(1000, 0, 0), v.planet, 0);
        const float radius = ship.GetIRenderPtr()->GetRenderRadius();
        ASSERT_GT(radius, 0.0f);
        v.view.subSelectedEntity = &ship;
        v.Clear();
        v.Renderer().RenderOrderLines(ship, 1.0f);
        // Sub-selected and first: the line pulses (at phase 0, one piece) and ends in the marker.
        ASSERT_EQ(2u, v.Strips().size());
        ExpectNear(Vector3(2000 - 0.5f * radius, 0, 0), v.Strips()[0].points.back(), 0.5f);
        ASSERT_EQ(4u, v.Strips()[1].points.size());
        ExpectNear(Vector3(radius, 0, 0), v.Strips()[1].points.front(), 0.5f);
        EXPECT_EQ(BASE.GetPacked(), v.Strips()[0].color);

        // Not sub-selected, outside any formation: half strength.
        v.view.subSelectedEntity = nullptr;
        v.Clear();
        v.Renderer().RenderOrderLines(ship, 1.0f);
        ASSERT_EQ(2u, v.Strips().size());
        // The base colour's alpha of 1 is halved and the colour itself stays.
        EXPECT_EQ(Color(1, 0, 0, 0.5f).GetPacked(), v.Strips()[0].color);
        v.capture.ExpectNone();
    }

    // Three move orders are drawn without removing any of them. Between legs there is no marker
    // and no gap, so three legs and one triangle give four strips.
    TEST(MoveToRenderer, QueuedOrdersChainTheirLegsAndOnlyTheLastEndsInAMarker)
    {
        OrderLines v;
        CapitalShip& ship = v.MakeShip(Vector3(-1000, 0, 0));
        ship.PushMoveArbitraryOrder(Vector3(1000, 0, 0), v.planet, 0);
        // Pushed with 2 as the last argument, these orders join the queue behind the first one, as
        // the count of 3 confirms.
        ship.PushMoveArbitraryOrder(Vector3(1000, 1000, 0), v.planet, 2);
        ship.PushMoveArbitraryOrder(Vector3(0, 1000, 0), v.planet, 2);
        ASSERT_EQ(3, ship.GetIOrderPtr()->GetOrderCount());
        const float radius = ship.GetIRenderPtr()->GetRenderRadius();
        v.Clear();
        v.Renderer().RenderOrderLines(ship, 1.0f);
        // Each leg runs from where the one before ended; the last stops short
        // of its marker.
        ASSERT_EQ(4u, v.Strips().size());
        // Each strip is measured from the start of its own leg: from (-1000, 0) to (1000, 0) is
        // 2000 along x, on to (1000, 1000) is 1000 along y, and on to (0, 1000) is -1000 along x,
        // shortened by half the radius for the triangle.
        ExpectNear(Vector3(2000, 0, 0), v.Strips()[0].points.back(), 0.5f);
        ExpectNear(Vector3(0, 1000, 0), v.Strips()[1].points.back(), 0.5f);
        ExpectNear(Vector3(-1000 + 0.5f * radius, 0, 0), v.Strips()[2].points.back(), 0.5f);
        EXPECT_EQ(4u, v.Strips()[3].points.size());
        // Drawing walks through the queue and must leave it as it found it.
        EXPECT_EQ(3, ship.GetIOrderPtr()->GetOrderCount());
        v.capture.ExpectNone();
    }

    TEST(MoveToRenderer, AnAbilityWithoutRangeIsOneScreenLineToItsTarget)
    {
        OrderLines v;
        CapitalShip& caster = v.MakeShip(Vector3(-1000, 0, 0), 0, u"CapitalCaster");
        CapitalShip& enemy = v.MakeShip(Vector3(1000, 0, 0), 1);
        caster.PushUseAbilityOrder(u"AbilityTouch", Vector3(), &enemy, false, 0);
        ASSERT_EQ(1, caster.GetOrderCount());
        // The order must have found the ability in the caster's first slot; otherwise the line
        // below would be that of some other order.
        ASSERT_EQ(0, caster.GetFirstOrderSegment()->m_abilityIndex);
        v.Clear();
        v.Renderer().RenderOrderLines(caster, 1.0f);
        // The target is 2000 units away, far less than the 250000 from which a leg counts as far,
        // so the screen line comes from the kind of ability and not from the distance.
        EXPECT_EQ(1, v.ScreenLines());
        EXPECT_TRUE(v.Strips().empty());
        v.capture.ExpectNone();
    }

    TEST(MoveToRenderer, AnAttackIsPlainLinesWithoutAMarker)
    {
        OrderLines v;
        CapitalShip& ship = v.MakeShip(Vector3(-1000, 0, 0));
        CapitalShip& enemy = v.MakeShip(Vector3(1000, 0, 0), 1);
        ship.PushAttackOrder(&enemy, 0);
        v.view.subSelectedEntity = &ship;
        v.Clear();
        v.Renderer().RenderOrderLines(ship, 1.0f);
        ASSERT_FALSE(v.Strips().empty());
        for (const Strip& strip : v.Strips())
        {
            // A triangle would be a strip of 4 points and a circle one of 71, so two points in
            // every strip rule out a marker of either shape.
            EXPECT_EQ(2u, strip.points.size());
        }
        v.capture.ExpectNone();
    }

    // OrderLines sets players 0 and 1 up as enemies, so shared vision is what opens the other
    // player's lines here. A grant in one direction is not enough, whichever side gives it.
    TEST(MoveToRenderer, AnAllysLinesShowOnlyWithExternalVisionGrantedBothWays)
    {
        OrderLines v;
        CapitalShip& ally = v.MakeShip(Vector3(-1000, 0, 0), 1);
        ally.PushMoveArbitraryOrder(Vector3(1000, 0, 0), v.planet, 0);
        struct Case
        {
            bool localGrants;
            bool allyGrants;
            bool drawn;
        };
        for (const Case& c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, false},
                              Case{true, true, true}})
        {
            // The world is shared by all four cases, so grants left over from the case before have
            // to be removed first.
            v.world->Player(0).sharedVision.clear();
            v.world->Player(1).sharedVision.clear();
            if (c.localGrants)
            {
                v.world->Player(0).sharedVision.insert(1);
            }
            if (c.allyGrants)
            {
                v.world->Player(1).sharedVision.insert(0);
            }
            v.Clear();
            v.Renderer().RenderOrderLines(ally, 1.0f);
            EXPECT_EQ(c.drawn, !v.Strips().empty()) << c.localGrants << c.allyGrants;
        }
        // No local player sees nobody's lines.
        v.view.localPlayerIndex = -1;
        v.Clear();
        v.Renderer().RenderOrderLines(ally, 1.0f);
        EXPECT_TRUE(v.Strips().empty());
        v.capture.ExpectNone();
    }

    TEST(MoveToRenderer, LinesFadeOverThreeSecondsAndTheFramePassNeedsItsSwitchAndARunningGame)
    {
        OrderLines v;
        CapitalShip& ship = v.MakeShip(Vector3(-1000, 0, 0));
        ship.PushMoveArbitraryOrder(Vector3(1000, 0, 0), v.planet, 0);
        IUserInterface& ui = *ship.GetIUserInterfacePtr();
        // The clock stands at 10 seconds. An order given at 7.0 is exactly three seconds old and
        // has faded out completely, while one at 7.001 still leaves a trace that is drawn.
        v.clock.SetRealTime(10000);
        // Not selected, so the age of the last order is all that decides.
        ui.isSelected = false;
        struct Case
        {
            float lastOrder;
            bool drawn;
        };
        for (const Case& c : {Case{7.0f, false}, Case{6.0f, false}, Case{7.001f, true}, Case{9.5f, true}})
        {
            ui.lastOrderTime = c.lastOrder;
            v.Clear();
            v.Renderer().RenderEntity(true, &ship);
            EXPECT_EQ(c.drawn, !v.Strips().empty()) << c.lastOrder;
        }
        // A selection keeps them for three seconds after it.
        ui.lastOrderTime = 0.0f;
        ui.isSelected = true;
        ui.selectedTime = 8.0f;
        // Selected two seconds ago: 1 - 2 / 3 leaves a third. The last order at 0 is long past and
        // adds nothing.
        EXPECT_NEAR(1.0f / 3.0f, MoveToRenderer::GetFade(ship), 1e-3f);
        // Units draw in the second call only.
        v.Clear();
        v.Renderer().RenderEntity(false, &ship);
        EXPECT_TRUE(v.Strips().empty());

        // The frame pass: the unit is in the mesh list and the lines are held shown.
        ui.isSelected = false;
        // The view holds only the address of this list, so the list has to live as long as frames
        // are rendered from it.
        const std::vector<Entity*> meshes{&ship};
        v.view.meshList = &meshes;
        // With the selection gone and the last order ten seconds old, the held switch is the only
        // reason left to show the lines.
        v.view.isShowTravelLinesHeld = true;
        struct Gate
        {
            bool isShown;
            bool isRunning;
            bool drawn;
        };
        // Each of the last two rows turns off one condition, and either one alone is enough to
        // stop the pass. With both on, only the call after the scene draws.
        for (const Gate& g : {Gate{true, true, true}, Gate{false, true, false}, Gate{true, false, false}})
        {
            v.view.isShown = g.isShown;
            v.view.isSimulationRunning = g.isRunning;
            for (bool afterScene : {false, true})
            {
                v.Clear();
                v.Renderer().Render(afterScene);
                EXPECT_EQ(g.drawn && afterScene, !v.Strips().empty()) << g.isShown << g.isRunning << afterScene;
            }
        }
        v.capture.ExpectNone();
    }
}

namespace Kvar::Test
{
    namespace
    {
        // The user interface's answers about a well, as the test sets them.
        struct SetWells final : MoveToWellQueries
        {
            // The answers ignore which entity is asked about, so every well in a test gets the
            // same ones.
            bool IsGravityWellShown(const Entity&) const override { return isWellShown; }
            bool IsTacticalGridShown(const Entity&) const override { return isGridShown; }
            float GetTacticalPlaneHeight(const Entity&) const override { return height; }
            void GetGravityWellRingRadii(const Entity&, float& innerOut, float& outerOut) const override
            {
                innerOut = inner;
                outerOut = outer;
            }

            bool isWellShown = false;
            bool isGridShown = false;
            float height = 0.0f;
            float inner = 0.0f;
            float outer = 0.0f;
        };

        // A real planet (move area 3000, hyperspace exit 1000) of a real
        // star, 20000 units in front of the camera; grid lines every 100.
        struct Wells : LineView
        {
            // As in OrderLines, types and definitions are complete and loaded before the world
            // creates the star and the planet from them.
            Wells()
            {
                records.Register<Planet, PlanetDef>(EntityType::Planet);
                records.Register<Star, StarDef>(EntityType::Star);
                records.Add<StarDef>(EntityType::Star, u"StarA");
                PlanetDef& def = records.Add<PlanetDef>(EntityType::Planet, u"PlanetA");
                def.planetDef.meshInfos[0].nullMeshRadius = 5.0f;
                def.orbitBodyDef.moveAreaRadius = 3000.0f;
                def.orbitBodyDef.hyperspaceExitRadius = 1000.0f;
                records.Load();
                world = std::make_unique<TestWorld>(2);
                star = &world->Create<Star>(u"StarA");
                planet = &world->Create<Planet>(u"PlanetA");
                planet->SetParent(star);
                planet->GetModifiableBasis().m_Position = Spot(0, 0, 20000);
                star->GetModifiableBasis().m_Position = Spot(0, 0, 20000);
                view.galaxy = world.get();
                // The view keeps a pointer to the answers, so a test can change v.wells between
                // calls and go on with the same renderer.
                view.wellQueries = &wells;
                view.tacticalGridLineSpacing = 100.0f;
                capture.TakeAll();
                Clear();
            }
            ~Wells()
            {
                // Ended by hand so that the reports of the teardown can be taken right after it.
                world.reset();
                capture.TakeAll();
            }

            // The radii of the drawn circles (71-point strips), in drawing order.
            std::vector<float> Circles() const
            {
                std::vector<float> radii;
                for (const Strip& strip : Strips())
                {
                    // Only circles have 71 points, so the two-point lines of the tactical grid are
                    // skipped. The points are offsets from the centre, which makes the first one's
                    // length the radius.
                    if (strip.points.size() == 71)
                    {
                        radii.push_back(strip.points.front().GetLength());
                    }
                }
                return radii;
            }
            // The well's disc is an indexed quad and leaves no strip, so it is counted in the
            // device's log instead.
            int Quads() const { return Device().Count("DrawIndexedPrimitive"); }

            SetWells wells;
            RecordDefinitions records;
            std::unique_ptr<TestWorld> world;
            Star* star = nullptr;
            Planet* planet = nullptr;
        };

        void ExpectRadii(const std::vector<float>& expected, const std::vector<float>& actual, const char* name)
        {
            // The counts are asserted first, because the loop indexes both lists by the length of
            // the expected one.
            ASSERT_EQ(expected.size(), actual.size()) << name;
            for (size_t i = 0; i < expected.size(); ++i)
            {
                EXPECT_NEAR(expected[i], actual[i], 1.0f) << name << " circle " << i;
            }
        }
    }

    TEST(MoveToRendererWells, AWellShowsItsDiscAndRingsOnlyAsTheInterfaceSays)
    {
        Wells v;
        const MoveToRenderer renderer = v.Renderer();
        // Not shown: nothing, in either pass.
        for (bool afterScene : {false, true})
        {
            renderer.RenderEntity(afterScene, v.planet);
        }
        EXPECT_EQ(0, v.Quads());
        EXPECT_TRUE(v.Strips().empty());
        // The disc alone, drawn after the scene only.
        v.wells.isWellShown = true;
        // The disc must be missing in the first call and present in the second; the quad count
        // goes from 0 to 1 without a Clear in between.
        renderer.RenderGravityWell(*v.planet, false, 1.0f);
        EXPECT_EQ(0, v.Quads());
        renderer.RenderGravityWell(*v.planet, true, 1.0f);
        EXPECT_EQ(1, v.Quads());
        EXPECT_TRUE(v.Strips().empty());
        // With the grid: the inner ring, the exit ring, the move area and the grid.
        v.Clear();
        v.wells.isGridShown = true;
        v.wells.inner = 500.0f;
        v.wells.outer = 2000.0f;
        renderer.RenderGravityWell(*v.planet, true, 1.0f);
        // The three radii are the inner ring, the hyperspace exit and the move area. The outer
        // ring of 2000 is not drawn as a circle while the plane is flat.
        ExpectRadii({500.0f, 1000.0f, 3000.0f}, v.Circles(), "flat");
        // No simulation: nothing.
        v.Clear();
        // The well is still switched on; stopping the simulation alone must remove disc, rings and
        // grid. A new renderer is made because a field of the view has changed.
        v.view.isSimulationRunning = false;
        v.Renderer().RenderGravityWell(*v.planet, true, 1.0f);
        EXPECT_EQ(0, v.Quads());
        EXPECT_TRUE(v.Strips().empty());
        v.capture.ExpectNone();
    }

    TEST(MoveToRendererWells, ARaisedPlaneCutsTheRingsAndSkipsThoseItLiesAbove)
    {
        Wells v;
        // With the well itself switched off, everything drawn here comes from the grid's side of
        // the interface.
        v.wells.isWellShown = false;
        v.wells.isGridShown = true;
        v.wells.inner = 500.0f;
        v.wells.outer = 2000.0f;
        v.view.isAlternateZInterfaceOn = true;
        // The camera-facing disc's circle: d tan(asin(R / d)) with d = 20000, R = 3000.
        const float seen = 20000.0f * 0.15f / Math::Sqrt(1.0f - 0.15f * 0.15f);
        struct Case
        {
            const char* name;
            float height;
            std::vector<float> radii;
        };
        // A plane at height h cuts a sphere of radius r in a circle of radius sqrt(r * r - h * h).
        // At 600 the outer 2000 shrinks to about 1908 and the exit's 1000 to 800, while the inner
        // 500 is not reached. At 1000 the exit's circle has shrunk to nothing and is left out. The
        // move area keeps its 3000 at every height, and the height's sign does not matter for the
        // cut.
        const Case cases[] = {
            {"in the plane", 0.0f, {500.0f, 1000.0f, 3000.0f}},
            {"above the inner ring", 600.0f, {seen, Math::Sqrt(2000.0f * 2000.0f - 360000.0f), 800.0f, 3000.0f}},
            {"at the exit ring", 1000.0f, {seen, Math::Sqrt(2000.0f * 2000.0f - 1000000.0f), 3000.0f}},
            {"below every ring but the area", -2500.0f, {seen, 3000.0f}},
        };
        for (const Case& c : cases)
        {
            v.Clear();
            v.wells.height = c.height;
            v.Renderer().RenderGravityWell(*v.planet, true, 1.0f);
            ExpectRadii(c.radii, v.Circles(), c.name);
        }
        // Off, a height changes nothing.
        v.Clear();
        // The height of 600 is set again, but without the alternate interface the flat plane's
        // three circles come back.
        v.view.isAlternateZInterfaceOn = false;
        v.wells.height = 600.0f;
        v.Renderer().RenderGravityWell(*v.planet, true, 1.0f);
        ExpectRadii({500.0f, 1000.0f, 3000.0f}, v.Circles(), "switch off");
        v.capture.ExpectNone();
    }

    TEST(MoveToRendererWells, TheTacticalGridNeedsTwoLinesAndNeverCrossesTheInnerCircle)
    {
        Wells v;
        GalaxyBasis basis;
        basis.m_Position = Spot(0, 0, 20000);
        const Color grid(0.0f, 1.0f, 0.0f, 1.0f);
        struct Case
        {
            const char* name;
            float spacing;
            float outer;
            float inner;
            size_t edges; // 0: none; else at least one
        };
        // A spacing or a radius of 0 has to give an empty grid, and so does an outer radius that
        // leaves room for just one line. The last two rows cover both parities of the line count,
        // because the hole in the middle must hold for either.
        const Case cases[] = {
            {"no spacing read", 0.0f, 1000.0f, 0.0f, 0},
            {"negative spacing", -5.0f, 1000.0f, 0.0f, 0},
            {"one line", 100.0f, 100.0f, 0.0f, 0},
            {"no radius", 100.0f, 0.0f, 0.0f, 0},
            // Two lines each way: the four edges of one cell.
            {"two lines", 100.0f, 150.0f, 0.0f, 4},
            {"odd count with a hole", 100.0f, 450.0f, 150.0f, 1},
            {"even count with a hole", 100.0f, 1000.0f, 333.0f, 1},
        };
        for (const Case& c : cases)
        {
            v.Clear();
            v.view.tacticalGridLineSpacing = c.spacing;
            v.Renderer().DrawTacticalGrid(basis, c.outer, c.inner, 1.0f, grid);
            if (c.edges == 0)
            {
                EXPECT_TRUE(v.Strips().empty()) << c.name;
            }
            else if (c.inner == 0.0f)
            {
                EXPECT_EQ(c.edges, v.Strips().size()) << c.name;
            }
            else
            {
                EXPECT_FALSE(v.Strips().empty()) << c.name;
            }
            float brightest = 0.0f;
            for (const Strip& strip : v.Strips())
            {
                ASSERT_EQ(2u, strip.points.size()) << c.name;
                // The grid's colour has an alpha of 1, so a strip's alpha is the fade alone.
                brightest = Math::Max(brightest, Color::FromPacked(strip.color).a);
                const Vector3 a = strip.points[0];
                const Vector3 ab = strip.points[1] - a;
                // Finds the edge's point nearest to the centre, which is the origin of the strip's
                // offsets. For an edge from (-100, 0, 200) to (100, 0, 200), t = 20000 / 40000 =
                // 0.5 and the nearest point is (0, 0, 200), 200 away. Clamping t keeps the point
                // on the edge. Checking the ends alone would miss an edge that crosses the hole.
                const float t = Math::Clamp(-Vector3::Dot(a, ab) / ab.GetLengthSquared(), 0.0f, 1.0f);
                // A thousandth of the radius is allowed for rounding where an edge ends on the
                // circle.
                EXPECT_GE((a + ab * t).GetLength(), c.inner * 0.999f) << c.name;
            }
            // Bright at the inner circle, fading out toward the outer radius.
            if (c.inner > 0.0f)
            {
                EXPECT_GT(brightest, 0.5f) << c.name;
            }
        }
        v.capture.ExpectNone();
    }
}

namespace Kvar::Test
{
    namespace
    {
        // Compares element by element with a tolerance, because the callers work out the expected
        // start with their own sums, and those may round differently from the renderer's.
        bool SameTransform(const Matrix44& a, const Matrix44& b)
        {
            for (int row = 0; row < 4; ++row)
            {
                for (int column = 0; column < 4; ++column)
                {
                    if (Math::Abs(a.m_Elements[row][column] - b.m_Elements[row][column]) > 1e-3f)
                    {
                        return false;
                    }
                }
            }
            return true;
        }
    }

    TEST(MoveToRendererPreviews, TheCursorModeChoosesThePreview)
    {
        OrderLines v;
        CapitalShip& ship = v.MakeShip(Vector3(-1000, 0, 0));
        // A complete pick for a move within the ship's own well: a unit to act, the planet as
        // target and a point 1000 from its centre. The cases change only the mode, the card and
        // the call.
        v.view.cursorPick.actingEntity = &ship;
        v.view.cursorPick.targetEntity = v.planet;
        v.view.cursorPick.isLocation = true;
        v.view.cursorPick.offset = Vector3(1000, 0, 0);
        struct Case
        {
            const char* name;
            CursorActionMode::Enum mode;
            bool hasInfoCard;
            bool afterScene;
            size_t strips;
        };
        // A move preview is a line and a triangle, hence two strips. An info card hides it but
        // leaves the rally point's triangle alone.
        const Case cases[] = {
            {"move", CursorActionMode::Move, false, true, 2},
            {"move, first call", CursorActionMode::Move, false, false, 0},
            {"move under a card", CursorActionMode::Move, true, true, 0},
            {"placing a module", CursorActionMode::PlaceModule, false, true, 0},
            // The rally triangle alone, card or not.
            {"rally point under a card", CursorActionMode::SetRallyPoint, true, true, 1},
        };
        for (const Case& c : cases)
        {
            v.Clear();
            v.view.cursorMode = c.mode;
            v.view.hasInfoCardEntity = c.hasInfoCard;
            v.Renderer().RenderCursorPreview(c.afterScene);
            EXPECT_EQ(c.strips, v.Strips().size()) << c.name;
        }
        // Nothing without a unit to act or a target.
        v.Clear();
        v.view.cursorMode = CursorActionMode::Move;
        v.view.hasInfoCardEntity = false;
        // The target is still set, so the missing unit alone has to be enough to draw nothing.
        v.view.cursorPick.actingEntity = nullptr;
        v.Renderer().RenderCursorPreview(true);
        EXPECT_TRUE(v.Strips().empty());
        v.capture.ExpectNone();
    }

    TEST(MoveToRendererPreviews, AMovePointIsALineShortOfATriangleInTheUnitsWellAndATriangleElsewhere)
    {
        OrderLines v;
        CapitalShip& ship = v.MakeShip(Vector3(-1000, 0, 0));
        const float radius = ship.GetIRenderPtr()->GetRenderRadius();
        CursorTarget pick;
        pick.actingEntity = &ship;
        pick.targetEntity = v.planet;
        pick.isLocation = true;
        pick.offset = Vector3(1000, 0, 0);
        v.view.cursorMode = CursorActionMode::Move;
        v.Renderer().RenderOrderPreview(pick);
        ASSERT_EQ(2u, v.Strips().size());
        ExpectNear(Vector3(2000 - 0.5f * radius, 0, 0), v.Strips()[0].points.back(), 0.5f);
        // A strip's points are offsets from its start, so they cannot tell where the line begins.
        // The start is in the transform, which is why it is compared here with that of the ship's
        // render position.
        EXPECT_TRUE(SameTransform(v.Renderer().ComputeLineTransform(ship.GetIRenderPtr()->GetRenderBasis().m_Position),
                                  v.Strips()[0].transform));
        ASSERT_EQ(4u, v.Strips()[1].points.size());

        // A point raised above the plane adds the line from the plane up to it.
        v.Clear();
        // The line and the triangle are drawn as before; the third strip rises by the pick's
        // height of 500.
        pick.height = 500.0f;
        v.Renderer().RenderOrderPreview(pick);
        ASSERT_EQ(3u, v.Strips().size());
        ExpectNear(Vector3(0, 500, 0), v.Strips()[2].points.back(), 0.5f);
        // Not with the alternate interface.
        v.Clear();
        v.view.isAlternateZInterfaceOn = true;
        v.Renderer().RenderOrderPreview(pick);
        EXPECT_EQ(2u, v.Strips().size());
        // Switch and height are put back, so the steps below start from a flat pick again.
        v.view.isAlternateZInterfaceOn = false;
        pick.height = 0.0f;

        // With the modifier key the line starts where the queue ends.
        ship.PushMoveArbitraryOrder(Vector3(0, 0, 3000), v.planet, 0);
        v.view.isModifierKeyHeld = true;
        v.Clear();
        v.Renderer().RenderOrderPreview(pick);
        ASSERT_EQ(2u, v.Strips().size());
        GalaxyPosition queueEnd = v.planet->basis.m_Position + Vector3(0, 0, 3000);
        // Brought into the normal form after the addition, as the transform is worked out from the
        // position's parts.
        queueEnd.Normalize();
        EXPECT_TRUE(SameTransform(v.Renderer().ComputeLineTransform(queueEnd), v.Strips()[0].transform));
        v.view.isModifierKeyHeld = false;

        // A point in another well: only the triangle there.
        TestEntity& other = v.world->Create(TestKind::Planet);
        // The ship stays a child of the first planet. Since the target is another planet, no
        // straight line from the ship is drawn, and only the marker is left.
        other.basis.m_Position = Spot(30000, 0, 20000);
        pick.targetEntity = &other;
        v.Clear();
        v.Renderer().RenderOrderPreview(pick);
        ASSERT_EQ(1u, v.Strips().size());
        EXPECT_EQ(4u, v.Strips()[0].points.size());
        v.capture.ExpectNone();
    }

    TEST(MoveToRendererPreviews, ARallyPointIsATrianglePointingOutOfTheWellOrARouteToItsEntity)
    {
        OrderLines v;
        CapitalShip& factory = v.MakeShip(Vector3(-1000, 0, 0));
        CapitalShip& ally = v.MakeShip(Vector3(1000, 0, 1000));
        CursorTarget pick;
        pick.actingEntity = &factory;
        pick.targetEntity = v.planet;
        pick.isLocation = true;
        // The point lies on the well's -z side, so pointing out of the well means pointing along
        // -z.
        pick.offset = Vector3(0, 0, -3000);
        v.Renderer().RenderRallyPointPreview(pick);
        ASSERT_EQ(1u, v.Strips().size());
        ASSERT_EQ(4u, v.Strips()[0].points.size());
        // One unit toward the axis, its first corner away from it.
        GalaxyPosition corner = v.planet->basis.m_Position + Vector3(0, 0, -2999);
        corner.Normalize();
        EXPECT_TRUE(SameTransform(v.Renderer().ComputeLineTransform(corner), v.Strips()[0].transform));
        ExpectNear(Vector3(0, 0, -1000), v.Strips()[0].points.front(), 0.5f);

        // On an entity of the same well no path is needed: one pulsing line (one piece at phase 0).
        pick.isLocation = false;
        pick.targetEntity = &ally;
        v.Clear();
        v.Renderer().RenderRallyPointPreview(pick);
        ASSERT_EQ(1u, v.Strips().size());
        // The ally stands at (1000, 0, 1000) and the factory at (-1000, 0, 0), so the line's end
        // is (2000, 0, 1000) from its start. It reaches the entity itself, with no gap for a
        // marker.
        ExpectNear(Vector3(2000, 0, 1000), v.Strips()[0].points.back(), 0.5f);
        // Without a local player nothing.
        v.view.localPlayerIndex = -1;
        v.Clear();
        v.Renderer().RenderRallyPointPreview(pick);
        EXPECT_TRUE(v.Strips().empty());
        // A route needs both ends.
        v.Renderer().RenderRoute(&factory, nullptr, Spot(0, 0, 0), 0, BASE, PULSE);
        v.capture.Expect({u"src != 0 && dst != 0"});
        EXPECT_TRUE(v.Strips().empty());
    }
}

namespace Kvar::Test
{
    TEST(MoveToRendererWells, ALaneIsSplitByTheCultureSpreadingFromItsEnds)
    {
        Wells v;
        Planet& far = v.world->Create<Planet>(u"PlanetA");
        far.SetParent(v.star);
        v.planet->GetModifiableBasis().m_Position = Spot(-5000, 0, 20000);
        far.GetModifiableBasis().m_Position = Spot(5000, 0, 20000);
        // The lane joins two planets of the same star, 10000 units apart. The planet that belongs
        // to the fixture is passed first, the new one second.
        TestEntity& lane = AddPlanetConnection(*v.world, *v.planet, far);
        IPlanetConnection& culture = *lane.GetIPlanetConnectionPtr();
        // Sets one end's culture. The current and the previous points are made equal, so a value
        // taken anywhere between the two is the same. With -1 there is no leader, and the index
        // must not be used to look up a player's entry.
        const auto spread = [&](IPlanetConnection::Side side, int player, float percent) {
            IPlanetConnection::PlayerCultureInfoWithLeader& infos = culture.GetPlayerCultureInfo(side);
            infos.leaderIndex = player;
            if (player != -1)
            {
                infos.At(player).playerIndex = player;
                infos.At(player).culturePoints = percent;
                infos.At(player).prevCulturePoints = percent;
            }
        };
        v.view.isShowConnectionsOn = true;
        struct Case
        {
            const char* name;
            bool explored;
            int playerA;
            float percentA;
            int playerB;
            float percentB;
            int lines;
        };
        // The count is the number of parts: each front with points above 0 is one, and whatever
        // lies between the fronts is another. 50 and 50 leave no middle, so 2; 25 on one side
        // leaves 75, so 2; 25 and 25 leave 50 between them, so 3. Without any culture the lane is
        // a single part.
        const Case cases[] = {
            {"unexplored", false, 0, 50.0f, 1, 50.0f, 0},
            {"no culture seen", true, -1, 0.0f, -1, 0.0f, 1},
            // The local player's own culture at 0 on both ends: the middle part alone.
            {"own culture at nothing", true, 0, 0.0f, -1, 0.0f, 1},
            {"fronts meeting in the middle", true, 0, 50.0f, 1, 50.0f, 2},
            {"one front and the rest", true, 0, 25.0f, -1, 0.0f, 2},
            {"both fronts and a gap", true, 0, 25.0f, 1, 25.0f, 3},
        };
        for (const Case& c : cases)
        {
            // Only the first planet's explored flag is changed, and for player 0, who is the local
            // player.
            v.planet->GetPlayerOrbitBodyInfo(0)->SetExplored(c.explored);
            spread(IPlanetConnection::Side::A, c.playerA, c.percentA);
            spread(IPlanetConnection::Side::B, c.playerB, c.percentB);
            v.Clear();
            v.Renderer().RenderPlanetConnections(false);
            // Screen lines and strips are added together, so the test counts the parts of the lane
            // and does not depend on which way each one is drawn.
            EXPECT_EQ(c.lines, v.ScreenLines() + int(v.Strips().size())) << c.name;
        }
        // Only in the first call, and only while asked for.
        v.Clear();
        v.Renderer().RenderPlanetConnections(true);
        v.view.isShowConnectionsOn = false;
        v.Renderer().RenderPlanetConnections(false);
        EXPECT_EQ(0, v.ScreenLines());
        EXPECT_TRUE(v.Strips().empty());
        v.capture.ExpectNone();
    }

    TEST(MoveToRendererWells, AWormholeShowsOnlyFromASelectedPlanet)
    {
        Wells v;
        Planet& far = v.world->Create<Planet>(u"PlanetA");
        far.SetParent(v.star);
        v.planet->GetModifiableBasis().m_Position = Spot(-5000, 0, 20000);
        far.GetModifiableBasis().m_Position = Spot(5000, 0, 20000);
        AddPlanetConnection(*v.world, *v.planet, far, PlanetConnectionType::Wormhole);
        // The connections are switched on and the near end is explored, which is enough for an
        // ordinary lane to be drawn. No planet is selected, so the wormhole must stay hidden.
        v.view.isShowConnectionsOn = true;
        v.planet->GetPlayerOrbitBodyInfo(0)->SetExplored(true);
        v.Renderer().RenderPlanetConnections(false);
        EXPECT_EQ(0, v.ScreenLines());
        EXPECT_TRUE(v.Strips().empty());
        v.capture.ExpectNone();
    }
}

namespace Kvar::Test
{
    namespace
    {
        // Standard modules of player 0's planet: a lab (placement radius 10)
        // and a space mine (10, which covers eight times that).
        void AddPreviewModules(RecordDefinitions& records)
        {
            // The two definitions differ in name and role only, so the larger ring of the mine can
            // only come from its role.
            for (const auto& [name, role] : {std::pair{u"ModuleLab", PlanetModuleRoleType::RESEARCHCOMBAT},
                                             std::pair{u"ModuleMine", PlanetModuleRoleType::SPACEMINE}})
            {
                PlanetModuleOrbit_StandardDef& def =
                    records.Add<PlanetModuleOrbit_StandardDef>(EntityType::PlanetModuleStandard, name);
                def.planetModuleDef.planetUpgradeSlotType = PlanetUpgradeModuleSlotType::Civilian;
                def.planetModuleDef.planetModuleRoleType = role;
                def.planetModuleDef.maxHullPoints = 100.0f;
                def.planetModuleDef.placementRadius = 10.0f;
                // These two offsets shape the band in which a module may stand; the test reads the
                // resulting distances from the planet's modules instead of working them out again.
                def.planetModuleDef.nearPlacementDistOffset = 100.0f;
                def.planetModuleDef.farPlacementDistOffset = -1000.0f;
                def.planetModuleDef.spawnCount = 1;
                def.maxAntiMatter = 0.0f;
            }
        }
    }

    TEST(MoveToRendererPreviews, APlacedModuleShowsTheBandItsOwnRingAndWhetherItFits)
    {
        LineView v;
        // The module definitions are handed over as a function, so that the game can add them to
        // its own records.
        MissionGame game(MissionGame::AttackClass::Real, AddPreviewModules);
        Entity& planet = game.Planet(0, 0.0f);
        GalaxyBasis eye;
        // The camera is moved back and up. From the origin, where LineView puts it, it would stand
        // in the middle of the rings, and they would be cut at the near plane.
        eye.m_Position = Spot(0, 3000, -6000);
        v.camera.SetBasis(eye);
        v.view.galaxy = &game.World();
        const Color savedPositive = g_HUDColor.positive;
        const Color savedNegative = g_HUDColor.negative;
        g_HUDColor.positive = Color(0, 1, 0, 1);
        g_HUDColor.negative = Color(1, 0, 0, 1);
        const PlanetModules& modules = *planet.GetIPlanetPtr()->GetModules();
        struct Case
        {
            const char16_t* module;
            float ring;
        };
        for (const Case& c : {Case{u"ModuleLab", 10.0f}, Case{u"ModuleMine", 80.0f}})
        {
            const EntityDefName type(c.module);
            v.Clear();
            v.Renderer().RenderModulePlacementPreview(false, planet, type, Spot(500, 0, 0));
            EXPECT_TRUE(v.Strips().empty());
            v.Renderer().RenderModulePlacementPreview(true, planet, type, Spot(500, 0, 0));
            // Takes pointers to all strips in drawing order, whatever their shape. They point into
            // the device's record and are valid only until the Clear further down.
            std::vector<const Strip*> circles;
            for (const Strip& strip : v.Strips())
            {
                circles.push_back(&strip);
            }
            ASSERT_GE(circles.size(), 3u);
            // The first three strips are the band's inner circle, its outer circle and the
            // module's own ring. The ring is 10 for the lab and 8 * 10 = 80 for the mine.
            EXPECT_NEAR(modules.GetMinPlacementDistance(type), circles[0]->points.front().GetLength(), 1.0f);
            EXPECT_NEAR(modules.GetMaxPlacementDistance(type), circles[1]->points.front().GetLength(), 1.0f);
            EXPECT_NEAR(c.ring, circles[2]->points.front().GetLength(), 0.1f);
            EXPECT_EQ(g_HUDColor.positive.GetPacked(), circles[2]->color);
            // Inside the band's inner circle it does not fit.
            v.Clear();
            v.Renderer().RenderModulePlacementPreview(true, planet, type, Spot(50, 0, 0));
            ASSERT_GE(v.Strips().size(), 3u);
            // The third strip is again the module's own ring. At 50 units from the centre it is
            // still drawn, in the negative colour.
            EXPECT_EQ(g_HUDColor.negative.GetPacked(), v.Strips()[2].color);
        }
        g_HUDColor.positive = savedPositive;
        g_HUDColor.negative = savedNegative;
        // The game brings a capture of its own, created after the view's, and this is the one that
        // is checked.
        game.capture.ExpectNone();
    }
}

namespace Kvar::Test
{
    TEST(MoveToRendererPreviews, AStarBaseSiteWithoutRoomIsDrawnInTheNegativeColour)
    {
        OrderLines v;
        CapitalShip& builder = v.MakeShip(Vector3(-1000, 0, 0), 0, u"CapitalBuilder");
        const Color savedNegative = g_HUDColor.negative;
        // The negative colour differs from the base colour of the lines, so the packed colours
        // below tell a clear site from a blocked one.
        g_HUDColor.negative = Color(1, 0, 1, 1);
        CursorTarget pick;
        pick.actingEntity = &builder;
        pick.targetEntity = v.planet;
        pick.isLocation = true;
        pick.offset = Vector3(1000, 0, 0);
        // The ability is chosen by its slot in the acting unit; slot 0 of "CapitalBuilder" holds
        // the star base ability.
        v.view.cursorMode = CursorActionMode::UseAbility;
        v.view.cursorAbilitySlot = 0;
        v.Renderer().RenderOrderPreview(pick);
        // A clear site: the line stops at the rim of a circle of the room needed.
        ASSERT_EQ(2u, v.Strips().size());
        EXPECT_EQ(BASE.GetPacked(), v.Strips()[0].color);
        ASSERT_EQ(71u, v.Strips()[1].points.size());
        EXPECT_NEAR(600.0f, v.Strips()[1].points.front().GetLength(), 0.5f);
        ExpectNear(Vector3(2000 - 600, 0, 0), v.Strips()[0].points.back(), 0.5f);

        // Another star base 200 units from the site leaves no room.
        TestEntity& other = v.world->Create(TestKind::StarBase);
        other.SetParent(v.planet);
        other.radius = 50.0f;
        // The site is at 1000 and the other base at 1200 on the same axis, well inside the 600
        // units of room that the ability asks for.
        other.basis.m_Position = v.planet->basis.m_Position + Vector3(1200, 0, 0);
        v.Clear();
        v.Renderer().RenderOrderPreview(pick);
        // A blocked site keeps both its line and its circle; only the colour of the two changes.
        ASSERT_EQ(2u, v.Strips().size());
        EXPECT_EQ(g_HUDColor.negative.GetPacked(), v.Strips()[0].color);
        EXPECT_EQ(g_HUDColor.negative.GetPacked(), v.Strips()[1].color);
        g_HUDColor.negative = savedNegative;
        v.capture.ExpectNone();
    }
}

namespace Kvar::Test
{
    TEST(MoveToRenderer, StartUpTakesTheWellTextureOnceAndShutDownGivesItBack)
    {
        ReportCapture capture;
        // The count is compared with its value from before, because the texture system is global
        // and may already hold other textures.
        const int before = g_TextureSystem.GetFileTextureCount();
        MoveToRenderer::StartUp();
        FileTexture* texture = MoveToRenderer::GetGravityWellTexture();
        ASSERT_NE(nullptr, texture);
        EXPECT_EQ(before + 1, g_TextureSystem.GetFileTextureCount());
        // Drops what the first start-up reported, so the Expect below sees the second one alone.
        capture.TakeAll();
        // A second start-up is reported and takes the texture again.
        MoveToRenderer::StartUp();
        capture.Expect({u"m_gravityWellTexture == NULL"});
        EXPECT_EQ(texture, MoveToRenderer::GetGravityWellTexture());
        // The second start-up took the texture a second time. That extra hold is given back by
        // hand, because ShutDown returns just one, and the count would otherwise not come back to
        // where it was.
        g_TextureSystem.ReleaseTexture(texture);
        MoveToRenderer::ShutDown();
        EXPECT_EQ(nullptr, MoveToRenderer::GetGravityWellTexture());
        EXPECT_EQ(before, g_TextureSystem.GetFileTextureCount());
        // A second shut-down finds no texture and must pass without a report.
        MoveToRenderer::ShutDown();
        capture.ExpectNone();
    }
}
