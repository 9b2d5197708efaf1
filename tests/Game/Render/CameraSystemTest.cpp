/*
 * Runs the camera system through its life on a small galaxy: StartUp installs camera 0 for the
 * rest of the game, Update fills the frame's visibility lists, icon queue and mesh caches, the
 * render calls draw from them, EndFrame empties them and ShutDown gives the installed objects
 * back. Tests compare those results with the same questions asked afresh, entity by entity, and
 * with calls recorded by a test device. Each Update after the start has to be matched by an
 * EndFrame before the next one. The installed objects are shared by the whole program, so the
 * tests put back what they change.
 */
#include "Game/Render/CameraSystem.h"

#include "Engine/Render/ViewCamera.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IMainViewIcon.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/LocalState.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Game/Galaxy/SensorSystem.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/HUD/MainViewInterface.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Render/VisibilitySystem.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Prim3D.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IStar.h"
#include "Game/Render/BackgroundLayers.h"
#include "Game/Render/GalaxyViewDebugOptions.h"
#include "Game/Render/PlanetLayers.h"
#include "Game/Render/MainViewIconQueue.h"
#include "Support/WindowDataFolder.h"
#include "Game/Window/WindowDefs.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/FakeClock.h"
#include "Support/MiniGalaxy.h"
#include "Support/RecordingDeviceScope.h"
#include "Support/ReportCapture.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace Kvar
{
    namespace
    {
        // The debug menu's switches, every mesh forced visible (the mini
        // galaxy's constants draw no mesh at any distance).
        class ForcedMeshes final : public GalaxyViewDebugOptions
        {
        public:
            // Install hands back what was installed before, which the destructor puts back.
            // Objects of this class may nest, but have to end in the reverse order of their
            // making.
            ForcedMeshes() : m_pPrevious(Install(this)) {}
            ~ForcedMeshes() override { Install(m_pPrevious); }
            bool IsMeshForcedVisible(ForcedMesh) const override { return true; }

        private:
            const GalaxyViewDebugOptions* m_pPrevious;
        };

        // A camera system started on the mini galaxy as the game starts it,
        // with the content set's overlay settings in the data folder.
        class CameraSystemTest : public ::testing::Test
        {
        protected:
            CameraSystemTest()
            {
                // Opened as binary so that the text reaches the data folder byte for byte. If it
                // cannot be opened the copy is empty, and the checks of the overlay values would
                // fail.
                std::ifstream in(std::string(KVAR_TEST_SOURCE_DIR) + "/../samples/Game/Window/MainViewOverlays.window",
                                 std::ios::binary);
                data.AddWindowFile("MainViewOverlays.window", std::string(std::istreambuf_iterator<char>(in), {}));
                // Needed by the start test, which expects the mesh renderer to hold a ring texture
                // once started.
                data.AddTexture("PlanetRings.dds");
            }

            void SetUp() override
            {
                ASSERT_TRUE(mini.Start());
                // Brings the list of potentially visible entities up to date, from which the
                // camera system's pass picks what to show.
                mini.World().UpdateVisibility();
                capture.TakeAll();
            }

            // Not part of SetUp, so that a test can look at the state before the start or install
            // something first.
            void StartUp()
            {
                cameras.StartUp(mini.World(), defs);
                // Set before the zoom and before the first frame, so that the frustum and the
                // projections have a size to work with.
                cameras.SetViewport(1024, 768);
                // Look at the western star from far off, so the whole system is in view.
                Entity& star = **mini.World().GetStarEntities()->begin();
                cameras.ZoomToEntity(0, star, false, true, 60000.0f);
            }

            // Advances the clock and runs the pass, but leaves the frame open, so the lists can be
            // looked at. The caller ends it with EndFrame.
            void Frame()
            {
                now += 16;
                clock.SetRealTime(now);
                cameras.Update(&mini.World());
            }

            Kvar::Test::ReportCapture capture;
            Kvar::Test::FakeClock clock;
            Kvar::Test::WindowDataFolder data;
            Kvar::Test::MiniGalaxy mini;
            // Declared before the camera system, which takes references in it at the start and
            // gives them up again in ShutDown.
            WindowDefs defs;
            CameraSystem cameras;
            uint32_t now = 1000;
        };

        TEST_F(CameraSystemTest, StartUpInstallsCameraZeroEverywhereAndShutDownGivesEverythingBack)
        {
            // What was installed before is remembered, because ShutDown has to bring back these
            // very objects, not merely clear the places.
            const GalaxyViewCamera* camera = GalaxyViewCamera::Get(CameraID::Main);
            const ViewCamera* camera0 = ViewCamera::GetCamera0();
            GalaxyViewCameraControl* control = GalaxyViewCameraControl::Get();
            MainViewIconQueue* queue = MainViewIconQueue::Get();
            const SoundListener* listener = g_SoundSystem.GetListener();
            const MainViewOverlaySystemDef* overlays = &MainViewOverlaySystemDef::Get();
            EXPECT_FALSE(cameras.IsCameraActive(0));

            StartUp();
            CameraSystem::CameraInfo& info = cameras.GetCameraInfo(0);
            EXPECT_TRUE(cameras.IsCameraActive(0));
            // One CameraInfo serves as camera, camera control and sound listener, so the same
            // object is expected behind each of these. The cast picks the base that camera 0 is
            // kept as.
            EXPECT_EQ(&info, GalaxyViewCamera::Get(CameraID::Main));
            EXPECT_EQ(static_cast<const ViewCamera*>(&info), ViewCamera::GetCamera0());
            EXPECT_EQ(&info, GalaxyViewCameraControl::Get());
            EXPECT_EQ(cameras.GetCameraInfo(0).icons.GetQueue(), MainViewIconQueue::Get());
            EXPECT_EQ(&info, g_SoundSystem.GetListener());
            // The listener follows camera 0.
            EXPECT_EQ(cameras.GetCamera(0).GetOrientation(), g_SoundSystem.GetListener()->GetOrientation());
            EXPECT_EQ(cameras.GetCameraController(0).GetDistanceToTarget(), g_SoundSystem.GetListener()->GetDistance());
            // The content set's overlay settings are read and installed.
            EXPECT_EQ(&cameras.GetOverlaySystemDef(), &MainViewOverlaySystemDef::Get());
            // These values come from the overlay file that the fixture copied; they show that it
            // was read, not just that a definition was installed.
            EXPECT_EQ(Point(16, 16), MainViewOverlaySystemDef::Get().iconSizes.frigate);
            EXPECT_EQ(u"IconOverlayFleetLeader",
                      std::u16string(MainViewOverlaySystemDef::Get().iconOverlayDef.fleetLeader.GetName()));
            EXPECT_EQ(Point(0, -14), MainViewOverlaySystemDef::Get().fleetLeaderIconOffset);
            EXPECT_NE(nullptr, cameras.GetEntityMeshRenderer(0).GetRingTexture());

            cameras.ShutDown(defs);
            EXPECT_EQ(camera, GalaxyViewCamera::Get(CameraID::Main));
            EXPECT_EQ(camera0, ViewCamera::GetCamera0());
            EXPECT_EQ(control, GalaxyViewCameraControl::Get());
            EXPECT_EQ(queue, MainViewIconQueue::Get());
            EXPECT_EQ(listener, g_SoundSystem.GetListener());
            EXPECT_EQ(overlays, &MainViewOverlaySystemDef::Get());
            // Counts the references left on the first definition file; with no file loaded at all
            // there is nothing left to count, and 0 is right as well.
            EXPECT_EQ(0, defs.GetFileCount() > 0 ? defs.GetFile(0).refs.Size() : 0);
            EXPECT_EQ(nullptr, cameras.GetEntityMeshRenderer(0).GetRingTexture());
            // Stopping leaves camera 0 active, and a second start does not assert.
            EXPECT_TRUE(cameras.IsCameraActive(0));
            // The same object is started again after its stop, so ShutDown has to leave it in a
            // state that StartUp accepts.
            cameras.StartUp(mini.World(), defs);
            cameras.ShutDown(defs);
            capture.ExpectNone();
        }

        TEST_F(CameraSystemTest, TheFrameFillsTheListsAndTheQueueAndItsEndEmptiesThem)
        {
            // Before the start the pass only moves the frame on.
            const int first = cameras.GetCameraInfo(0).GetFrame();
            Frame();
            EXPECT_EQ(first + 1, cameras.GetCameraInfo(0).GetFrame());
            EXPECT_TRUE(cameras.GetCameraInfo(0).visibility.GetMeshList().empty());
            // No galaxy: nothing at all, not even the frame.
            cameras.Update(nullptr);
            EXPECT_EQ(first + 1, cameras.GetCameraInfo(0).GetFrame());

            // Made before the frame, as the mesh tests ask for it during the pass; without it the
            // mesh list of this galaxy would be empty.
            ForcedMeshes forced;
            StartUp();
            Frame();
            CameraSystem::CameraInfo& info = cameras.GetCameraInfo(0);
            const VisibilitySystem& visibility = info.visibility;
            // Two stars and six planets, all drawn near the camera; the
            // western system is in view.
            EXPECT_EQ(8u, visibility.GetNearPlanets().size());
            EXPECT_FALSE(visibility.GetMeshList().empty());
            // Every listed entity has its render basis and screen space of this frame.
            for (const std::vector<Entity*>* list : {&visibility.GetMeshList(), &visibility.GetIconList()})
            {
                for (Entity* entity : *list)
                {
                    const RenderVisibility& record = entity->GetIRenderPtr()->GetVisibility(CameraID::Main);
                    EXPECT_TRUE(record.IsRenderBasisValid());
                    EXPECT_TRUE(record.IsScreenSpaceFrameValid());
                    EXPECT_TRUE(record.IsDistanceToCameraValid());
                }
            }
            // Icons farthest first.
            const std::vector<Entity*>& icons = visibility.GetIconList();
            // The comparison is strict, so two icons at the same distance pass in either order.
            EXPECT_TRUE(std::is_sorted(icons.begin(), icons.end(), [](Entity* a, Entity* b) {
                return a->GetIRenderPtr()->GetVisibility(CameraID::Main).m_DistanceToCamera >
                       b->GetIRenderPtr()->GetVisibility(CameraID::Main).m_DistanceToCamera;
            }));
            // Each listed mesh counts as rendered once, so the two sizes have to agree.
            EXPECT_EQ(visibility.GetMeshList().size(), info.GetRenderedEntities().size());
            // The mesh renderer's caches: a star by its kind, a planet
            // without a mesh (the mini galaxy's) in none, the near planets copied.
            const EntityMeshRenderer& meshes = info.meshRenderer;
            const auto isIn = [&meshes](EntityMeshRenderer::Cache cache, const Entity* entity) {
                const std::vector<const Entity*>& list = meshes.GetCache(cache);
                return std::find(list.begin(), list.end(), entity) != list.end();
            };
            for (Entity* entity : visibility.GetMeshList())
            {
                // Membership is checked both ways: an entity has to be in the cache that fits it
                // and missing from the one that does not. The mesh is looked at first, since
                // without one an entity belongs in neither.
                const bool hasMesh = entity->GetIMeshPtr()->GetMesh() != nullptr;
                EXPECT_EQ(hasMesh && entity->GetIStarPtr() != nullptr, isIn(EntityMeshRenderer::Stars, entity));
                EXPECT_EQ(hasMesh && entity->GetIPlanetPtr() != nullptr,
                          isIn(EntityMeshRenderer::ColonizedPlanets, entity));
            }
            // Without this the loop above could pass with each answer false.
            EXPECT_FALSE(meshes.GetCache(EntityMeshRenderer::Stars).empty());
            EXPECT_EQ(visibility.GetNearPlanets().size(), meshes.GetCache(EntityMeshRenderer::NearPlanets).size());

            // The references taken above point into the camera system, so the checks that follow
            // see the same lists, now emptied.
            cameras.EndFrame();
            EXPECT_TRUE(visibility.GetMeshList().empty());
            EXPECT_TRUE(visibility.GetNearPlanets().empty());
            EXPECT_TRUE(visibility.GetIconList().empty());
            EXPECT_TRUE(visibility.GetFleetList().empty());
            EXPECT_EQ(0, info.icons.GetQueue()->GetQueuedCount(CameraID::Main));
            // Goes by the enum's count, so a cache added later is covered as well.
            for (int cache = 0; cache < EntityMeshRenderer::CacheCount; ++cache)
            {
                EXPECT_TRUE(meshes.GetCache(EntityMeshRenderer::Cache(cache)).empty()) << cache;
            }
            EXPECT_TRUE(info.GetMainViewIcons().empty());
            EXPECT_TRUE(info.exhaustTrails.groups.IsEmpty());
            EXPECT_EQ(nullptr, info.icons.GetCameraGravityWell());

            // A second pass without the frame's end reports and goes on.
            Frame();
            Frame();
            // Taken out of the capture here, since the reports are expected; only their presence
            // is checked, not their wording.
            const std::vector<Kvar::Test::CapturedReport> reports = capture.TakeAll();
            EXPECT_FALSE(reports.empty());
            cameras.EndFrame();
            cameras.ShutDown(defs);
        }

        // A still camera hands its entities' frustum tests and projections
        // on from frame to frame (KeptProjection). Whatever a record keeps
        // for the camera's stamp of the moment must be what the plain tests
        // give now: after still frames, and after the camera turns, moves to
        // another planet or gets a new viewport.
        TEST_F(CameraSystemTest, KeptFrustumTestsAndProjectionsAreTheFreshOnes)
        {
            ForcedMeshes forced;
            StartUp();
            CameraSystem::CameraInfo& info = cameras.GetCameraInfo(0);
            // The check walks the same sensor list as the pass, so an entity it never considered
            // is not asked about.
            const GalaxySystems* systems = mini.World().GetSystems();
            ASSERT_NE(nullptr, systems);
            const auto frameKeepsFreshAnswers = [&](const char* what) {
                SCOPED_TRACE(what);
                Frame();
                // The stamp names the camera state that kept answers belong to; an answer with
                // another stamp is out of date and is not to be used.
                const uint64_t stamp = info.GetProjectionStamp();
                // Counts the answers compared, so that a pass which keeps nothing cannot slip
                // through with no comparison made.
                int kept = 0;
                for (Entity* entity : systems->sensors.GetPotentiallyVisibleEntities())
                {
                    IRender* render = entity != nullptr ? entity->GetIRenderPtr() : nullptr;
                    if (render == nullptr)
                    {
                        continue;
                    }
                    const RenderVisibility& record = render->GetVisibility(CameraID::Main);
                    const KeptProjection& keptAnswers = record.m_KeptProjection;
                    const GalaxyPosition& at = record.m_RenderBasis.m_Position;
                    const float radius = render->GetRenderRadius();
                    // Stamp, position and radius all have to match before the kept answer is
                    // compared. An entity that moved or changed size simply has no answer for this
                    // question.
                    if (keptAnswers.IsFrustumTestOf(stamp, at, radius))
                    {
                        ++kept;
                        // The kept flag has to agree with a frustum test made now. Only wholly
                        // outside counts; a sphere cut by the frustum's edge is not outside.
                        EXPECT_EQ(info.camera.GetFrustum().TestSphere(at, radius) == GalaxyFrustrum::Outside,
                                  keptAnswers.IsOutsideFrustum());
                    }
                    // The projection depends on the stamp and the position alone, so it can be
                    // valid where the frustum test is not. The size depends on the radius too and
                    // is asked about separately below.
                    if (keptAnswers.IsProjectionOf(stamp, at))
                    {
                        ++kept;
                        const Vector3 fromCamera = info.GetPosition().GetVectorToPrecise(at);
                        const GalaxyViewCamera::Projection projection = info.Project(fromCamera);
                        // Compared for exact equality: a kept answer has to be the very result a
                        // new projection gives, not one near it.
                        EXPECT_EQ(projection.isOnScreen, keptAnswers.IsOnScreen());
                        EXPECT_EQ(projection.screenPoint, keptAnswers.GetScreenPoint());
                        EXPECT_EQ(projection.depth, keptAnswers.GetDepth());
                        if (keptAnswers.IsSizeOf(radius))
                        {
                            EXPECT_EQ(info.GetSphereScreenSize(fromCamera, radius), keptAnswers.GetSize());
                        }
                    }
                }
                EXPECT_GT(kept, 0);
                // Every listed mesh was tested and sized this frame with its own radius.
                for (Entity* entity : info.visibility.GetMeshList())
                {
                    const IRender* render = entity->GetIRenderPtr();
                    const RenderVisibility& record = render->GetVisibility(CameraID::Main);
                    const float radius = render->GetRenderRadius();
                    EXPECT_TRUE(record.m_KeptProjection.IsFrustumTestOf(stamp, record.m_RenderBasis.m_Position, radius))
                        << entity->GetEntityID();
                    // A size is required only of a mesh that is on the screen.
                    EXPECT_TRUE(!record.m_IsOnScreen || record.m_KeptProjection.IsSizeOf(radius))
                        << entity->GetEntityID();
                }
                // Comes last, since ending the frame empties the mesh list that was just walked.
                cameras.EndFrame();
                return stamp;
            };
            // The stamp of this frame is not used, as the camera has only just been placed; the
            // comparison starts with the second frame.
            frameKeepsFreshAnswers("the first frame");
            const uint64_t stillStamp = frameKeepsFreshAnswers("a still frame");
            // The clock moved by 16 ms, yet the stamp is the same: it follows the camera, not the
            // time.
            EXPECT_EQ(stillStamp, frameKeepsFreshAnswers("another still frame"));
            cameras.RotateHorizontally(1.5f);
            // Turning alone has to change the stamp. The position may stay near the same target,
            // but the directions to all entities on the screen are different.
            EXPECT_NE(stillStamp, frameKeepsFreshAnswers("turned"));
            frameKeepsFreshAnswers("turned, a frame on");
            // From 4:3 to 1:3, so both the frustum's sides and the screen points change while the
            // camera itself need not move.
            cameras.SetViewport(300, 900);
            frameKeepsFreshAnswers("a narrow viewport");
            cameras.ZoomToEntity(0, mini.Planet(u"East1"), false, true, 3000.0f);
            frameKeepsFreshAnswers("at another planet");
            cameras.ShutDown(defs);
            capture.ExpectNone();
        }

        // The pass decides each entity's mesh and icon tests in one walk.
        // Asked again after the frame, one entity at a time, the rules must
        // list the same entities in the same order: the mesh list in the
        // galaxy's order of those in the frustum, the icons farthest first,
        // from far off, near a system and near a planet, with and without
        // the debug menu's forced meshes.
        TEST_F(CameraSystemTest, EachFrameListsWhatTheRulesDecideEntityByEntity)
        {
            StartUp();
            CameraSystem::CameraInfo& info = cameras.GetCameraInfo(0);
            const GalaxySystems* systems = mini.World().GetSystems();
            ASSERT_NE(nullptr, systems);
            // The icon rules depend on the local player, so the check has to ask them for the same
            // player as the pass does.
            const int localPlayerIndex = mini.World().GetGame().GetLocalPlayerIndex();
            // Runs the pass, builds the expected lists from the rules alone, and returns their
            // sizes. It ends its own frame, so a caller that wants to see the lists needs a frame
            // more.
            const auto expectTheRulesLists = [&](const char* what) {
                SCOPED_TRACE(what);
                // The second frame: the camera has settled.
                Frame();
                // Closes the first of the two frames, so that the second starts with empty lists
                // and reports nothing.
                cameras.EndFrame();
                Frame();
                const bool isFrontEndOpen = MainViewInterface::Get().IsFrontEndScreenActive();
                std::vector<Entity*> meshes;
                std::vector<Entity*> icons;
                for (Entity* entity : systems->sensors.GetPotentiallyVisibleEntities())
                {
                    IRender* render = entity->GetIRenderPtr();
                    if (render == nullptr)
                    {
                        continue;
                    }
                    const RenderVisibility& record = render->GetVisibility(CameraID::Main);
                    // First the rule for the entity itself, then the frustum, with the position
                    // the pass has just recorded. Walking the sensor list in its order gives the
                    // order expected of the mesh list.
                    if (VisibilitySystem::IsMeshCandidate(*entity, CameraID::Main, isFrontEndOpen) &&
                        info.camera.GetFrustum().TestSphere(record.m_RenderBasis.m_Position,
                                                            render->GetRenderRadius()) != GalaxyFrustrum::Outside)
                    {
                        meshes.push_back(entity);
                    }
                    const IMainViewIcon* icon = entity->GetIMainViewIconPtr();
                    if (icon == nullptr)
                    {
                        continue;
                    }
                    // The rule's answer is compared with the flag that the pass stored, before the
                    // list itself is looked at.
                    const bool isShown = VisibilitySystem::PassesIconTest(*entity, CameraID::Main, localPlayerIndex);
                    EXPECT_EQ(isShown, icon->GetVisibility(CameraID::Main).isVisible);
                    // An icon that no longer passes is still listed while its alpha is above 0, so
                    // that it can fade out. Leaving these out would make the expected list too
                    // short in the frames after a change.
                    if (isShown || icon->GetVisibility(CameraID::Main).fadeAlpha > 0.0f)
                    {
                        icons.push_back(entity);
                    }
                }
                std::vector<Entity*> scratch;
                // Sorted only after the walk is done, while the mesh list keeps the order of the
                // walk.
                VisibilitySystem::SortFarthestFirst(icons, scratch, CameraID::Main);
                EXPECT_EQ(meshes, info.visibility.GetMeshList());
                EXPECT_EQ(icons, info.visibility.GetIconList());
                cameras.EndFrame();
                // The sizes come from the local lists, so it does not matter that the frame has
                // ended.
                return std::make_pair(meshes.size(), icons.size());
            };
            Entity& star = **mini.World().GetStarEntities()->begin();
            // Beyond ten of the smallest system radii every star is culled:
            // its icon stands for its system.
            const float farOff = 20.0f * IStar::MIN_SYSTEM_RADIUS;
            size_t meshes = 0;
            size_t icons = 0;
            for (const bool isForced : {false, true})
            {
                // Holds the switches for the second round only. They are taken away at the end of
                // the round, so neither round sees the other's setting.
                std::optional<ForcedMeshes> forced;
                if (isForced)
                {
                    forced.emplace();
                }
                cameras.ZoomToEntity(0, star, false, true, farOff);
                const auto far = expectTheRulesLists(isForced ? "forced, far off" : "far off");
                cameras.ZoomToEntity(0, star, false, true, 60000.0f);
                const auto system = expectTheRulesLists(isForced ? "forced, at a system" : "at a system");
                cameras.ZoomToEntity(0, mini.Planet(u"East1"), false, true, 3000.0f);
                const auto planet = expectTheRulesLists(isForced ? "forced, at a planet" : "at a planet");
                // Added up over all the views, since one of them may rightly list nothing of a
                // kind.
                meshes += far.first + system.first + planet.first;
                icons += far.second + system.second + planet.second;
            }
            // The rules listed something of both kinds.
            EXPECT_GT(meshes, 0u);
            EXPECT_GT(icons, 0u);

            // The pass keeps what it read of the viewer's list while the list
            // stays: a frame after the list lost a planet, and one after a
            // pass for another viewer, list from the list as it is now.
            ForcedMeshes forced;
            cameras.ZoomToEntity(0, star, false, true, 60000.0f);
            expectTheRulesLists("forced, at a system, before the list changes");
            Entity& west1 = mini.Planet(u"West1");
            // Taken straight out of the sensor list, with no visibility update after it; the pass
            // has to notice the change on its own.
            mini.World().GetSystems()->sensors.RemoveEntity(west1);
            expectTheRulesLists("a planet left the list");
            // The check above has ended its frame and emptied the lists, so one more is run to
            // look for the planet by name.
            Frame();
            const std::vector<Entity*>& listed = info.visibility.GetMeshList();
            EXPECT_EQ(listed.end(), std::find(listed.begin(), listed.end(), &west1));
            cameras.EndFrame();
            // Read after the planet was removed, so that the comparison below is with the list as
            // it stood just before the viewer changed.
            const int potentials = systems->sensors.GetPotentiallyVisibleEntities().Size();
            const int viewer = mini.World().GetActivePlayerIndex();
            mini.World().GetPlayerSystem()->SetActivePlayerIndex(0);
            // Builds the list for the new viewer; changing the index alone is not enough for the
            // test. What this reports is dropped.
            mini.World().UpdateVisibility();
            capture.TakeAll();
            // Makes sure the two viewers really have lists of different size, as the next check
            // would otherwise prove little.
            EXPECT_NE(potentials, systems->sensors.GetPotentiallyVisibleEntities().Size());
            expectTheRulesLists("another viewer's list");
            // Goes back to the first viewer and its list before the shutdown.
            mini.World().GetPlayerSystem()->SetActivePlayerIndex(viewer);
            mini.World().UpdateVisibility();
            capture.TakeAll();
            cameras.ShutDown(defs);
            capture.ExpectNone();
        }

        // The icon pass draws each queued icon of its layer (before or over
        // the meshes) as one layered item through its entity.
        TEST_F(CameraSystemTest, TheIconPassDrawsEachQueuedIconInItsLayer)
        {
            StartUp();
            Frame();
            MainViewIconList& queue = *cameras.GetCameraInfo(0).icons.GetQueue();
            // The frame has already queued icons of its own, which would upset the count.
            queue.Clear(CameraID::Main);
            // Every planet's icon, each drawn before the meshes.
            int planets = 0;
            for (Entity* planet : *mini.World().GetPlanetEntities())
            {
                // A planet whose icon record is already valid is passed over and not counted, so
                // the number expected is what was really queued.
                if (planet->GetIMainViewIconPtr()->GetVisibility(CameraID::Main).IsCacheValid())
                {
                    continue;
                }
                queue.AddMainViewIcon(CameraID::Main, *planet, Rectangle(0, 0, 20, 20), 1.0f, 0.0f, 1.0f, 0);
                ++planets;
            }
            // With nothing queued the counts below would agree at 0 and show nothing.
            ASSERT_GT(planets, 0);
            ASSERT_EQ(planets, queue.GetIconCount(CameraID::Main));
            // Empties the painter, so that its item count starts from 0.
            g_WindowPainter.Flush();
            // The pass over the meshes comes first and has to draw none of these icons. Asked in
            // this order, its 0 cannot come from a queue that the other pass had already used up.
            cameras.RenderIcons(true);
            EXPECT_EQ(0, g_WindowPainter.GetLayeredItemCount());
            cameras.RenderIcons(false);
            EXPECT_EQ(planets, g_WindowPainter.GetLayeredItemCount());
            g_WindowPainter.Flush();
            cameras.EndFrame();
            cameras.ShutDown(defs);
            capture.TakeAll();
        }

        TEST_F(CameraSystemTest, ASnapshotHoldsNoOnesCameraAndASaveHoldsThisOne)
        {
            StartUp();
            Frame();
            cameras.EndFrame();
            // Written while local state is on, so the names of the camera's own parts have to be
            // in the text.
            const std::string saved = Kvar::Test::WriteArchiveFile(cameras, u"cameraSystem", ArchiveForm::Text, true);
            EXPECT_NE(std::string::npos, saved.find("cameraInfo"));
            EXPECT_NE(std::string::npos, saved.find("cameraController"));
            EXPECT_NE(std::string::npos, saved.find("zoomFocusPosition"));

            CameraSystem other;
            // Gives the second system a camera far from the first one's. If a snapshot held any of
            // the camera's place, the two would differ.
            GalaxyBasis elsewhere;
            elsewhere.m_Position = GalaxyPosition(3, 1, 2, Vector3(5.0f, 6.0f, 7.0f));
            other.GetCamera(0).SetBasis(elsewhere);
            // The switch between a save and a snapshot: with local state off, a started system and
            // one that was never started have to write the same bytes.
            g_IsWritingLocalState = false;
            std::string snapshots[2];
            // Both forms are tried, since a text and a binary archive are written in different
            // ways.
            for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
            {
                snapshots[0] = Kvar::Test::WriteArchiveFile(cameras, u"cameraSystem", form, true);
                snapshots[1] = Kvar::Test::WriteArchiveFile(other, u"cameraSystem", form, true);
                EXPECT_EQ(snapshots[0], snapshots[1]);
            }
            // A global that other tests rely on, so it goes back to true as soon as the snapshots
            // are written.
            g_IsWritingLocalState = true;
            EXPECT_NE(saved, snapshots[0]);
            cameras.ShutDown(defs);
            capture.ExpectNone();
        }
    
        // The near-planet pass hands each near planet to its render hooks,
        // which draw its asteroid field with camera 0's mesh renderer: one
        // lit asteroid batch per planet, one placement per asteroid.
        TEST_F(CameraSystemTest, TheNearPlanetPassDrawsEachNearPlanetsAsteroidField)
        {
            ForcedMeshes forced;
            Kvar::Test::RecordingDeviceSetup setup;
            // The test effect offers one technique and these four parameters, among them the light
            // and the matrix counted below.
            setup.effects[u"GS_Asteroid.fx"] = Kvar::Test::RecordingDeviceScope::Effect(
                {"RenderWithPixelShader"}, {"g_World", "g_WorldViewProjection", "g_MinShadow", "g_Light0_Position"});
            Kvar::Test::RecordingDeviceScope device({&g_PipelineEffectSystem, &g_Prim3D}, setup);
            BackgroundLayers layers;
            layers.StartUpDefinitions();
            // Wraps the asteroid definitions so that the text reader, which fills an Archivable,
            // can pass its archive on to ReadDefs. It is never written, so Write does nothing.
            class Defs final : public Archivable
            {
            public:
                explicit Defs(Asteroids& asteroids) : m_Asteroids(asteroids) {}
                void Read(Archive& archive) override { m_Asteroids.ReadDefs(archive); }
                void Write(Archive&) override {}

            private:
                Asteroids& m_Asteroids;
            } asteroidDefs(layers.asteroids);
            // One template named Pair with a single cluster of 2 asteroids, which sets the numbers
            // expected below. Its mesh group lists no mesh names, so no mesh file is needed.
            ASSERT_TRUE(Kvar::Test::ReadTextBody(
                asteroidDefs, "meshGroupCount 1\r\nmeshGroup\r\n\tname \"Rocks\"\r\n\tmeshNameCount 0\r\n"
                      "templateCount 1\r\ntemplate\r\n\tname \"Pair\"\r\n\tclusterCount 1\r\n"
                      "\tcluster\r\n\t\tmeshGroupName \"Rocks\"\r\n\t\tasteroidCount 2\r\n\t\tminDistance 0.1\r\n"
                      "\t\tmaxDistance 0.2\r\n\t\tmaxZOffset 0.1\r\n\t\tminAngle 0.0\r\n\t\tmaxAngle 360.0\r\n"
                      "\t\tminAngularSpeed 0.1\r\n\t\tmaxAngularSpeed 0.5\r\n"));
            // Set before the system starts, so the galaxy has its layers when the first frame
            // runs.
            mini.World().SetViewData(&layers);
            StartUp();
            // Can only be done now that camera 0 is running, as the layers draw with that camera's
            // own mesh renderer.
            layers.SetMeshRenderer(&cameras.GetCameraInfo(0).meshRenderer);
            // Fills the list of near planets, which both the loop below and the render pass read.
            // The frame stays open until both are done.
            Frame();
            std::vector<Entity*> planets;
            RandomStream stream;
            stream.Seed(3);
            for (Entity* entity : cameras.GetCameraInfo(0).visibility.GetNearPlanets())
            {
                // The near list holds the two stars as well, 8 entries in all; only the 6 planets
                // are given a field.
                if (entity->GetIPlanetPtr() != nullptr)
                {
                    layers.RebuildPlanetLayer(*entity, GalaxyViewData::PlanetLayer::AsteroidField, u"Pair", stream);
                    planets.push_back(entity);
                }
            }
            ASSERT_EQ(6u, planets.size());
            capture.TakeAll();

            // Clears the calls recorded so far, so that only the render pass is counted.
            device.Device().ClearLog();
            cameras.RenderNearPlanets();
            // One Begin, one light position and one End for each of the 6 planets, and 6 * 2 = 12
            // matrices, one for each asteroid.
            EXPECT_EQ(6, device.Device().Count("GS_Asteroid.fx.Begin"));
            EXPECT_EQ(6, device.Device().Count("GS_Asteroid.fx.SetRawValue g_Light0_Position"));
            EXPECT_EQ(12, device.Device().Count("GS_Asteroid.fx.SetMatrix g_WorldViewProjection"));
            EXPECT_EQ(6, device.Device().Count("GS_Asteroid.fx.End"));

            // Without the renderer the fields still turn but nothing is drawn.
            layers.SetMeshRenderer(nullptr);
            device.Device().ClearLog();
            cameras.RenderNearPlanets();
            EXPECT_EQ(0, device.Device().Count("GS_Asteroid.fx."));

            cameras.EndFrame();
            cameras.ShutDown(defs);
            for (Entity* planet : planets)
            {
                // The fields were built by hand on the galaxy's planets, so they are cleared by
                // hand, before the definitions they were made from are shut down.
                Asteroids::ClearField(planet->GetIPlanetPtr()->GetLayers()->asteroidField);
            }
            // The layers are a local of this test and the galaxy outlives them, so it must not
            // keep the pointer.
            mini.World().SetViewData(nullptr);
            layers.ShutDownDefinitions();
            capture.ExpectNone();
        }
    }
}
