/*
 * Ties one camera slot, with its controller, visibility lists, icons, mesh renderer and exhaust
 * trails, to the rest of the game. StartUp installs the slot as the current view, view control,
 * icon queue and sound listener and remembers what stood there; ShutDown puts that back. Each
 * frame Update builds the visibility lists, then the icons and mesh caches that depend on them;
 * the Render calls read those results, and EndFrame empties them for the next frame. User input
 * passes through the slot to the controller, which shares the slot's camera.
 */
#include "Game/Render/CameraSystem.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/DebugMenu.h"
#include "Engine/Debug/Verify.h"
#include "Engine/DirectX/GraphicsDevice.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/Window/PaintItems.h"
#include "Engine/Window/InputState.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IMainViewIcon.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/LocalState.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/MainViewInterface.h"
#include "Game/Render/Effect/ExhaustTrailEffectSystem.h"
#include "Game/Render/FarStarSystem.h"
#include "Game/Render/MainViewIconQueue.h"
#include "Game/Render/Starscape.h"
#include "Game/Window/WindowDefs.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // Passed to WindowDefs when the overlay definition is registered; taking it out again goes
        // by the object's address, not by this name.
        constexpr const char16_t* OVERLAYS_DEF_NAME = u"MainViewOverlays";
    }

    // The controller and the mesh renderer are given the address of this slot's own camera, so the
    // slot has to stay where it is built for as long as they use that pointer.
    CameraSystem::CameraInfo::CameraInfo(int id)
        : cameraController(id, &camera), visibility(id), meshRenderer(id, &camera), icons(id), cameraID(id)
    {
    }

    CameraSystem::CameraInfo::~CameraInfo() = default;

    // Reads the two objects in the order Write puts them down; a change to one needs the same
    // change in the other.
    void CameraSystem::CameraInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Object(u"camera", camera);
        io.Object(u"cameraController", cameraController);
    }

    void CameraSystem::CameraInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        // Both branches write one camera object under the same key, so the layout is the same
        // either way and Read needs no knowledge of which kind it gets.
        if (g_IsWritingLocalState)
        {
            io.Object(u"camera", camera);
        }
        else
        {
            // What the machines compare holds no one's camera.
            GalaxyCamera neutral;
            io.Object(u"camera", neutral);
        }
        io.Object(u"cameraController", cameraController);
    }

    ViewCamera::TiledScreenShot CameraSystem::CameraInfo::GetTiledScreenShot() const
    {
        TiledScreenShot tiling;
        tiling.isOn = camera.IsTiled();
        tiling.column = camera.GetTileColumn();
        tiling.row = camera.GetTileRow();
        // Outside a tiled shot the factor is 1, whatever tile count the camera holds, so a size
        // multiplied by it stays as it was.
        tiling.factor = camera.IsTiled() ? float(camera.GetTileCount()) : 1.0f;
        return tiling;
    }

    Matrix44 CameraSystem::CameraInfo::GetTransformForCenter(const Vector3& center) const
    {
        // The placement at the center stands left of the view-projection, so points given relative
        // to the center are moved into place first and projected after.
        return Matrix44(Matrix33(), center) * camera.GetViewProjection();
    }

    // Grows a connected line by one segment. The first segment adds both its ends, each later one
    // only its far end: a-b, b-c, c-d leave a, b, c, d in the run. A caller therefore has to pass
    // segments end to end, since a later "from" is not stored or compared. On false the segment
    // was not completed and the run is not cleared; starting a new one is left to the caller.
    bool CameraSystem::CameraInfo::ProjectSegment(const Vector3& center, const Vector3& from, const Vector3& to,
                                                  PointRun& run) const
    {
        // A segment reaching behind the camera cannot be drawn through the
        // projection: the run breaks there.
        if (!camera.IsInFront(center + from) || !camera.IsInFront(center + to))
        {
            return false;
        }
        // The points are stored relative to the center, not as seen from the camera. The test for
        // a full run covers one without any capacity, which is empty and full at once.
        if (run.IsEmpty() && !run.IsFull())
        {
            run.Add(from);
        }
        // Tested again after the first point, which may have taken the last free place.
        if (run.IsFull())
        {
            return false;
        }
        run.Add(to);
        return true;
    }

    // When the point cannot be projected, the result keeps the defaults of Projection. A point
    // that projects outside the screen area still gets its screen point and depth, so callers have
    // to look at isOnScreen before they take it as visible.
    GalaxyViewCamera::Projection CameraSystem::CameraInfo::Project(const Vector3& fromCamera) const
    {
        Projection projection;
        Point point;
        float depth = -1.0f;
        if (camera.ProjectToScreen(fromCamera, point, &depth))
        {
            const Rectangle area = camera.GetScreenArea();
            // Left and top belong to the area, right and bottom do not: with left 0 and right 800,
            // x = 799 is on screen and x = 800 is not.
            projection.isOnScreen =
                point.x >= area.left && point.x < area.right && point.y >= area.top && point.y < area.bottom;
            projection.screenPoint = point;
            projection.depth = depth;
        }
        return projection;
    }

    // Measures a sphere's height in pixels by projecting the two points one radius above and below
    // its center along the camera's up axis. With those at y = 200 and y = 260 the size is 60. If
    // either point cannot be projected the size is 0, even when the other one can.
    int CameraSystem::CameraInfo::GetSphereScreenSize(const Vector3& fromCamera, float radius) const
    {
        const Vector3 up = camera.GetOrientation().GetRow(1) * radius;
        Point top;
        Point bottom;
        if (!camera.ProjectToScreen(fromCamera + up, top, nullptr) ||
            !camera.ProjectToScreen(fromCamera - up, bottom, nullptr))
        {
            return 0;
        }
        return std::abs(top.y - bottom.y);
    }

    Point CameraSystem::CameraInfo::GetScreenOffset(const Vector3& vector) const
    {
        // The vector seen flat on the screen plane: right is +x, up is -y.
        const Matrix33& axes = camera.GetOrientation();
        // Converting a float beyond the range of int is undefined in C++, so both parts are held
        // to one billion, which fits a 32-bit int. The conversion drops the fraction: 2.7 to the
        // right and 1.5 up gives (2, -1).
        constexpr float LIMIT = 1.0e9f;
        return Point(int(std::clamp(Vector3::Dot(vector, axes.GetRow(0)), -LIMIT, LIMIT)),
                     int(std::clamp(-Vector3::Dot(vector, axes.GetRow(1)), -LIMIT, LIMIT)));
    }

    // Writing through the cast is allowed only as long as the slot itself is not a const object,
    // which holds for the system's own member.
    void CameraSystem::CameraInfo::Shake(const GalaxyPosition& at, float maxSize, float strength,
                                         float duration) const
    {
        // The controller is this slot's own; a shake is the view's, not the camera's state.
        const_cast<CameraController&>(cameraController).Shake(nullptr, at, maxSize, strength, duration);
    }

    Vector3 CameraSystem::CameraInfo::GetPickRayDirection(Point screenPoint) const
    {
        return camera.GetPickRayDirection(screenPoint);
    }

    // The span looks straight into the visibility's vector without a copy, so it must not be kept
    // across a change of that list, such as the next Update or EndFrame.
    std::span<Entity* const> CameraSystem::CameraInfo::GetRenderedEntities() const
    {
        const std::vector<Entity*>& meshes = visibility.GetMeshList();
        return std::span<Entity* const>(meshes.data(), meshes.size());
    }

    // Shows the copy made by CollectIcons; each run of that method clears and refills the vector,
    // so the span is good only until then.
    std::span<const GalaxyViewCameraControl::Icon> CameraSystem::CameraInfo::GetMainViewIcons() const
    {
        return std::span<const Icon>(m_ControlIcons.data(), m_ControlIcons.size());
    }

    void CameraSystem::CameraInfo::CollectIcons()
    {
        // Cleared before the queue is tested, so that a missing queue leaves no icons instead of
        // those of the last call.
        m_ControlIcons.clear();
        const MainViewIconList* queue = icons.GetQueue();
        if (queue == nullptr)
        {
            return;
        }
        const int count = queue->GetQueuedCount(CameraID::Enum(cameraID));
        // Clearing keeps the vector's memory, so after the first call this reserve costs nothing,
        // and the pushes need no new memory while the count stays within MAX_ICONS.
        m_ControlIcons.reserve(MainViewIconList::MAX_ICONS);
        for (int i = 0; i < count; ++i)
        {
            const MainViewIconList::Icon& queued = queue->GetIcon(CameraID::Enum(cameraID), i);
            m_ControlIcons.push_back(Icon{queued.entity, queued.rectangle});
        }
    }

    // Null when the view is centred on a mere point and not on an entity.
    Entity* CameraSystem::CameraInfo::GetFocusEntity() const
    {
        const CameraController::ZoomFocusPos& focus = cameraController.GetZoomFocus();
        return focus.IsEntityFocus() ? focus.zoomTarget : nullptr;
    }

    GalaxyPosition CameraSystem::CameraInfo::GetCenterPoint() const
    {
        return cameraController.GetTargetBasis().m_Position;
    }

    // Asks the controller which focus a zoom by this factor would have, not which one it has now.
    // Null when that focus is not valid.
    Entity* CameraSystem::CameraInfo::GetZoomFocusEntity(float factor) const
    {
        const CameraController::ZoomFocusPos focus = cameraController.GetZoomFocusPos(factor);
        return focus.isValid ? focus.zoomTarget : nullptr;
    }

    // Busy means either a move to an entity is under way or the zoom speed is above zero.
    bool CameraSystem::CameraInfo::IsBusy() const
    {
        return cameraController.IsMovingToEntity() || cameraController.GetZoomSpeed() > 0.0f;
    }

    float CameraSystem::CameraInfo::GetDesiredZoomDistance() const { return cameraController.GetDistanceToTarget(); }

    void CameraSystem::CameraInfo::SetDesiredZoomDistance(float distance)
    {
        cameraController.SetDistanceToTarget(distance);
        // Stops a zoom still running, which would otherwise carry the distance away from the value
        // just set.
        cameraController.SetZoomSpeed(0.0f);
    }

    // Goes to the entity without a transition; with the distance switch off, the 0.0f only fills
    // the last parameter. The controller is updated at once, since CameraSystem::Update makes no
    // such call itself, and the icons are told to recentre after that.
    void CameraSystem::CameraInfo::ZoomToEntity(Entity& entity)
    {
        cameraController.ZoomToEntity(entity, false, false, 0.0f);
        cameraController.Update();
        icons.SetRecentre();
    }

    void CameraSystem::CameraInfo::ZoomStep(bool zoomIn) { cameraController.BeginWheelZoom(zoomIn); }

    void CameraSystem::CameraInfo::RotateHorizontal(float angle)
    {
        cameraController.AddHorizontalRotationInput(angle);
    }

    void CameraSystem::CameraInfo::RotateVertical(float angle) { cameraController.AddVerticalRotationInput(angle); }

    void CameraSystem::CameraInfo::RotateThirdAxis(float angle)
    {
        // Roll input is dropped while a front end screen is active. CameraSystem::Roll comes
        // through here too and so keeps the same rule.
        if (!MainViewInterface::Get().IsFrontEndScreenActive())
        {
            cameraController.AddRollInput(angle);
        }
    }

    void CameraSystem::CameraInfo::PanHorizontal(float delta)
    {
        // Axis 0 goes with the cursor's x and axis 1, in PanVertical, with its y. The cursor is
        // read at the moment of the call, not when the motion happened.
        cameraController.AddCursorMotion(delta, 0, InputState::Get().GetCursorPosition().x);
    }

    void CameraSystem::CameraInfo::PanVertical(float delta)
    {
        cameraController.AddCursorMotion(delta, 1, InputState::Get().GetCursorPosition().y);
    }

    void CameraSystem::CameraInfo::StrafeHorizontal(int direction)
    {
        cameraController.AddStrafeInput(0, float(direction));
    }

    void CameraSystem::CameraInfo::StrafeVertical(int direction)
    {
        cameraController.AddStrafeInput(1, float(direction));
    }

    void CameraSystem::CameraInfo::SetStartView(Entity* planet)
    {
        // Without a planet the view stays as it is and the icons are not recentred.
        if (planet != nullptr)
        {
            cameraController.FocusAtGameStart(*planet);
            icons.SetRecentre();
        }
    }

    CameraSystem::CameraSystem() : m_CameraInfo(0) {}

    // ShutDown has to run before destruction: until then the view, the control and the sound
    // listener point at the slot inside this object.
    CameraSystem::~CameraSystem() { Verify(!m_IsStarted); }

    void CameraSystem::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Object(u"cameraInfo", m_CameraInfo);
    }

    void CameraSystem::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        io.Object(u"cameraInfo", m_CameraInfo);
    }

    // May be called again without a ShutDown between: the galaxy, the controller and the active
    // list are set up anew, but the installing is done once.
    void CameraSystem::StartUp(Galaxy& galaxy, WindowDefs& windowDefs)
    {
        windowDefs.Register(&m_OverlaySystemDef, nullptr, OVERLAYS_DEF_NAME);
        // Kept so that ShowGalaxy can return to this galaxy when it is given none.
        m_pStartUpGalaxy = &galaxy;
        m_CameraInfo.cameraController.StartUp(&galaxy);
        m_CameraInfo.meshRenderer.StartUp();
        m_CameraInfo.icons.StartUp();
        // Emptied first, so that a repeated start leaves camera 0 in the list once and not twice.
        m_ActiveCameras.Clear();
        m_ActiveCameras.Add(0);
        m_CameraInfo.isActive = true;
        // On a second start the installed objects are already this system's own. Saving them again
        // would overwrite m_Previous with them, and ShutDown would then put back pointers to this
        // system instead of its predecessors.
        if (!m_IsStarted)
        {
            m_Previous.camera = GalaxyViewCamera::Install(&m_CameraInfo);
            m_Previous.control = GalaxyViewCameraControl::Install(&m_CameraInfo);
            m_Previous.iconQueue = MainViewIconQueue::Install(m_CameraInfo.icons.GetQueue());
            // The old listener has to be read before the next line replaces it.
            m_Previous.listener = g_SoundSystem.GetListener();
            g_SoundSystem.SetListener(&m_CameraInfo);
            m_Previous.overlays = MainViewOverlaySystemDef::Install(&m_OverlaySystemDef);
        }
        m_IsStarted = true;
    }

    void CameraSystem::ShutDown(WindowDefs& windowDefs)
    {
        windowDefs.Unregister(&m_OverlaySystemDef);
        m_pStartUpGalaxy = nullptr;
        m_CameraInfo.cameraController.ShutDown();
        m_CameraInfo.meshRenderer.ShutDown();
        m_CameraInfo.exhaustTrails.Clear();
        // Puts back what StartUp found. Without a start before it there is nothing saved, and
        // installing the empty values would push out whatever is in place.
        if (m_IsStarted)
        {
            GalaxyViewCamera::Install(m_Previous.camera);
            GalaxyViewCameraControl::Install(m_Previous.control);
            MainViewIconQueue::Install(m_Previous.iconQueue);
            g_SoundSystem.SetListener(m_Previous.listener);
            MainViewOverlaySystemDef::Install(m_Previous.overlays);
            m_Previous = Previous();
        }
        m_IsStarted = false;
    }

    void CameraSystem::LoadControllerSettings() { m_CameraInfo.cameraController.LoadConstants(); }

    void CameraSystem::Update(Galaxy* galaxy)
    {
        // Without a galaxy nothing moves on, not even the visibility's frame.
        if (galaxy == nullptr)
        {
            return;
        }
        CameraInfo& info = m_CameraInfo;
        // The frame advances even while the camera is inactive; the lists below are then left
        // alone.
        info.visibility.AdvanceFrame();
        if (!IsCameraActive(0))
        {
            return;
        }
        // The order matters: the icons are worked out from the fresh visibility, CollectIcons
        // copies the queue the icons have just filled, and the mesh caches are sorted out from the
        // same visibility.
        info.visibility.Update(info.cameraController, *galaxy, info);
        info.icons.Update(info.visibility, info.cameraController, *galaxy, info);
        info.CollectIcons();
        info.meshRenderer.UpdateCaches(info.visibility, galaxy->GetGame().GetLocalPlayerIndex());
    }

    void CameraSystem::EndFrame()
    {
        CameraInfo& info = m_CameraInfo;
        info.visibility.EndFrame();
        info.meshRenderer.EmptyCaches();
        info.icons.EndFrame();
        info.exhaustTrails.Clear();
        // Run again after the icons' own EndFrame, so that GetMainViewIcons follows the queue and
        // does not go on showing the icons of the frame just closed.
        info.CollectIcons();
    }

    void CameraSystem::SetViewport(int width, int height)
    {
        GalaxyCamera::Viewport viewport;
        // A negative size is raised to 0 before the cast; -1 would otherwise become 4294967295.
        viewport.width = unsigned(std::max(width, 0));
        viewport.height = unsigned(std::max(height, 0));
        viewport.minDepth = 0.0f;
        viewport.maxDepth = 1.0f;
        m_CameraInfo.camera.SetViewport(viewport);
    }

    void CameraSystem::OnEntityReleased(Entity& entity)
    {
        // The controller's zoom focus holds a plain entity pointer, so it has to hear of the
        // release while the entity can still be referred to.
        m_CameraInfo.cameraController.OnEntityReleased(entity);
    }

    bool CameraSystem::TakeHighResScreenShot(FixedString<260>& fileName)
    {
        return m_CameraInfo.camera.TakeHighResScreenshot(g_Core.GetD3D9(), fileName);
    }

    CameraSystem::CameraInfo& CameraSystem::GetCameraInfo(int cameraID)
    {
        // The ID is only checked, not used to choose: every accessor built on this method gives
        // the one slot there is.
        VerifyText(IsCameraEnabled(cameraID), u"IsCameraEnabled( cameraID )");
        return m_CameraInfo;
    }

    GalaxyCamera& CameraSystem::GetCamera(int cameraID) { return GetCameraInfo(cameraID).camera; }

    CameraController& CameraSystem::GetCameraController(int cameraID)
    {
        return GetCameraInfo(cameraID).cameraController;
    }

    bool CameraSystem::IsCameraActive(int cameraID) const
    {
        const bool isActive = std::find(m_ActiveCameras.begin(), m_ActiveCameras.end(), cameraID) != m_ActiveCameras.end();
        // An ID in the active list has to be an enabled one as well; an inactive ID passes without
        // that test.
        VerifyText(!isActive || IsCameraEnabled(cameraID), u"!isActive || IsCameraEnabled( cameraID )");
        return isActive;
    }

    // Leaves transition and distance to the caller, where the slot's own ZoomToEntity fixes both;
    // the update and the recentring follow in the same order.
    void CameraSystem::ZoomToEntity(int cameraID, Entity& entity, bool transition, bool useDistance, float distance)
    {
        CameraInfo& info = GetCameraInfo(cameraID);
        info.cameraController.ZoomToEntity(entity, transition, useDistance, distance);
        info.cameraController.Update();
        info.icons.SetRecentre();
    }

    void CameraSystem::EnterFrontEnd() { m_CameraInfo.cameraController.EnterFrontEnd(); }

    void CameraSystem::LeaveFrontEnd() { m_CameraInfo.cameraController.LeaveFrontEnd(); }

    void CameraSystem::ShowGalaxy(Galaxy* galaxy)
    {
        // The controller is shut down and started again instead of being pointed elsewhere, so
        // nothing set up for the old galaxy is carried on by this class. Null means the galaxy
        // given to StartUp, which is itself null after ShutDown.
        m_CameraInfo.cameraController.ShutDown();
        m_CameraInfo.cameraController.StartUp(galaxy != nullptr ? galaxy : m_pStartUpGalaxy);
    }

    void CameraSystem::RotateHorizontally(float amount) { m_CameraInfo.RotateHorizontal(amount); }

    void CameraSystem::RotateVertically(float amount) { m_CameraInfo.RotateVertical(amount); }

    void CameraSystem::Roll(float amount) { m_CameraInfo.RotateThirdAxis(amount); }

    void CameraSystem::ScrollZoom(bool zoomIn, float factor)
    {
        CameraController& controller = m_CameraInfo.cameraController;
        controller.BeginWheelZoom(zoomIn);
        // Scales the speed as it stands after the wheel step, so the step has to come first: a
        // speed of 2 with a factor of 0.5 becomes 1.
        controller.SetZoomSpeed(controller.GetZoomSpeed() * factor);
    }

    void CameraSystem::ApplyViewport()
    {
        // The device takes no viewport of its own here: it draws to its whole back buffer.
    }

    void CameraSystem::RenderMeshes(bool meshOnly)
    {
        VerifyText(IsCameraActive(0), u"IsCameraActive(cameraID)");
        m_CameraInfo.meshRenderer.Render(meshOnly);
    }

    void CameraSystem::RenderNearPlanets()
    {
        VerifyText(IsCameraActive(0), u"IsCameraActive(cameraID)");
        const GalaxyPosition& cameraPosition = m_CameraInfo.camera.GetPosition();
        for (Entity* entity : m_CameraInfo.visibility.GetNearPlanets())
        {
            IPlanet* planet = entity != nullptr ? entity->GetIPlanetPtr() : nullptr;
            const ISpatial* spatial = entity != nullptr ? entity->GetISpatialPtr() : nullptr;
            if (planet == nullptr || spatial == nullptr)
            {
                // List entries may be null or lack one of the two interfaces; they are passed over
                // and the rest still get drawn.
                continue;
            }
            const float distance = cameraPosition.GetVectorToPrecise(spatial->GetPosition()).GetLength();
            const IMesh* mesh = entity->GetIMeshPtr();
            // From inside the planet its elevators would fill the view.
            const bool isCameraInside = mesh != nullptr && mesh->GetMeshRadius() > distance;
            planet->UpdateRender(isCameraInside);
        }
    }

    // Draws one of two groups: unit icons when overMeshes is true, the others when it is false.
    // Calling it once with each value covers every queued icon that has an entity, and none twice.
    void CameraSystem::RenderIcons(bool overMeshes)
    {
        VerifyText(IsCameraActive(0), u"IsCameraActive(cameraID)");
        const MainViewIconList* queue = m_CameraInfo.icons.GetQueue();
        if (queue == nullptr)
        {
            return;
        }
        // One list reused for every icon: the painter copies what it queues.
        LayeredItem list;
        const int count = queue->GetIconCount(CameraID::Main);
        for (int i = 0; i < count; ++i)
        {
            const MainViewIconList::Icon& icon = queue->GetIcon(CameraID::Main, i);
            if (icon.entity == nullptr || icon.isUnitIcon != overMeshes)
            {
                continue;
            }
            // The queued alpha is only the starting value; the icon system works out the one to
            // draw with for this entity and view.
            const float alpha = m_CameraInfo.icons.GetIconAlpha(*icon.entity, icon.alpha, m_CameraInfo);
            IMainViewIcon::AddLayeredItemsForCamera(*icon.entity, list, CameraID::Main, icon.cacheValue, alpha);
        }
    }

    void CameraSystem::RenderExhaustTrails()
    {
        VerifyText(IsCameraActive(0), u"IsCameraActive(cameraID)");
        ExhaustTrailEffectSystem::RenderTrails(m_CameraInfo.exhaustTrails, CameraID::Main);
        // Emptied right after drawing, so a second call draws nothing until new trails are added.
        // EndFrame clears them as well, for frames in which this method is not called.
        m_CameraInfo.exhaustTrails.Clear();
    }

    void CameraSystem::RenderMainViewOverlays()
    {
        VerifyText(IsCameraActive(0), u"IsCameraActive(cameraID)");
        const std::vector<Entity*>& meshes = m_CameraInfo.visibility.GetMeshList();
        const std::vector<Entity*>& icons = m_CameraInfo.visibility.GetIconList();
        IMainViewIcon::RenderOverlays(CameraID::Main, meshes, icons);
    }

    // Copies the star points into the slot's own lists. Null empties every cloud but leaves the
    // two scales and the icon size at their last values.
    void CameraSystem::CameraInfo::SetFarStars(const FarStarSystem* farStars)
    {
        for (int cloud = 0; cloud < FAR_STAR_CLOUD_COUNT; ++cloud)
        {
            m_FarStars[cloud].clear();
            if (farStars != nullptr)
            {
                for (const FarStarPoint& point : farStars->points[cloud])
                {
                    m_FarStars[cloud].push_back(FarStar{Vector3(point.x, point.y, point.z), point.width});
                }
            }
            // Handed over after the last push, since points added later could be missed by the
            // settings.
            m_StarSettings.farStarClouds[cloud] = m_FarStars[cloud];
        }
        if (farStars != nullptr)
        {
            m_StarSettings.starDistanceScale = farStars->info.starPseudoCameraSpaceMultiplier;
            m_StarSettings.planetIconOffsetScale = farStars->info.planetPseudoCameraSpaceMultiplier;
            m_StarSettings.starIconSize = farStars->info.starIconWidth;
        }
    }

    void CameraSystem::RenderStarField(const Starscape& starscape)
    {
        VerifyText(IsCameraActive(0), u"IsCameraActive(cameraID)");
        // Just the camera's axes are passed and not its position, so the field turns with the view
        // but does not shift as the camera travels.
        starscape.Render(m_CameraInfo.GetAxes());
    }

    // Draws the flare of the star nearest to the camera, dimmed by the entities that stand before
    // it on screen. The early returns come before UpdateIntensity, so in those frames the flare's
    // intensity is not brought forward either.
    void CameraSystem::RenderLensFlare(LensFlare& flare, Galaxy& galaxy)
    {
        VerifyText(IsCameraActive(0), u"IsCameraActive(cameraID)");
        CameraInfo& info = m_CameraInfo;
        Entity* star = galaxy.FindNearestStar(info.GetPosition());
        const IRender* starRender = star != nullptr ? star->GetIRenderPtr() : nullptr;
        // No flare for a star the camera is itself zoomed on, nor for one without a render
        // interface.
        if (starRender == nullptr || info.cameraController.GetZoomFocus().zoomTarget == star)
        {
            return;
        }
        const RenderVisibility& starVisibility = starRender->GetVisibility(CameraID::Main);
        if (!starRender->IsScreenSpaceInfoValid(starVisibility))
        {
            return;
        }
        const std::vector<Entity*>& meshes = info.visibility.GetMeshList();
        // Kept as a member and cleared here, so its memory serves again in the next frame.
        m_FlareOccluders.clear();
        for (const Entity* entity : meshes)
        {
            // The star is left out of the list, as it would otherwise count as covering its own
            // flare.
            const IRender* render = entity != nullptr && entity != star ? entity->GetIRenderPtr() : nullptr;
            if (render == nullptr)
            {
                continue;
            }
            const RenderVisibility& visibility = render->GetVisibility(CameraID::Main);
            // An entity without valid screen data has no usable rectangle and is not counted as an
            // occluder.
            if (render->IsScreenSpaceInfoValid(visibility))
            {
                m_FlareOccluders.push_back(LensFlare::Occluder{visibility.m_ScreenRectangle, flare.GetSizeScale(*entity)});
            }
        }
        // Without a graphics device the size stays 0 by 0, and both calls below receive it like
        // that.
        int width = 0;
        int height = 0;
        if (GraphicsDevice* device = g_Core.GetGraphicsDevice())
        {
            device->GetBackBufferSize(width, height);
        }
        const float intensity =
            flare.UpdateIntensity(!meshes.empty(), starVisibility.m_ScreenPoint, starVisibility.m_ScreenRectangle,
                                  m_FlareOccluders, width, height,
                                  DebugVariables::GetFloat(DebugVariable::LensFlareOverrideAlpha));
        flare.RenderHalos(starVisibility.m_ScreenPoint, width, height, intensity);
    }
}
