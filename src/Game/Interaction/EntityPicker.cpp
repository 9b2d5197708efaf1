/*
 * Finds the entity the mouse points at, collects the entities inside a band box, and marks
 * selected and boxed entities for highlighting. UpdateHover drives the pick:
 * UpdateEntityUnderCursor drops the last result, tests the rendered entities against a ray from
 * the camera, then lets the icons of the main view replace what the meshes gave. Two slots are
 * filled side by side, one for the cursor and one for zooming, and both passes offer their
 * candidates to AcceptEntityUnderCursor. The band box and highlight methods work apart from the
 * pick, on a GroupSelection the caller supplies. Entities are held as plain pointers, so
 * OnEntityReleased must be called when one goes.
 */
#include "Game/Interaction/EntityPicker.h"

#include "Engine/Core/Settings.h"
#include "Engine/Math/PrimitiveIntersector.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntitySortOrder.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IPipCloud.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/IResourceAsteroid.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Game/HUD/InfoCardWindow.h"
#include "Game/Interaction/GroupSelection.h"
#include "Game/Interaction/Selection.h"
#include "Game/Render/Effect/AttachedEffectSpawnInfo.h"
#include "Game/Render/Effect/EffectSystems.h"
#include "Game/Render/GalaxyDebugDraw.h"
#include "Game/Render/GalaxyViewCamera.h"
#include "Game/Render/GalaxyViewCameraControl.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionRef.h"
#include "Game/Tutorial/GalaxyTutorialEventType.h"
#include "Game/Tutorial/GalaxyTutorialNotices.h"

#include <cfloat>
#include <cmath>

namespace Kvar
{
    namespace
    {
        // The hover card's contexts: one entity, or a list.
        constexpr int CARD_CONTEXT_ENTITY = 1;
        constexpr int CARD_CONTEXT_LIST = 5;
        // A band box narrower or lower than this is a click.
        constexpr int MIN_BAND_BOX_SIZE = 3;

        // The interface pointer tells the kind of entity. A null entity gives false, so callers
        // need no check of their own.
        bool IsPipCloud(const Entity* entity) { return entity != nullptr && entity->GetIPipCloudPtr() != nullptr; }
        bool IsFleet(const Entity* entity) { return entity != nullptr && entity->GetIFleetPtr() != nullptr; }

        bool IsSelectableEntity(const Entity* entity)
        {
            const IUserInterface* ui = entity != nullptr ? entity->GetIUserInterfacePtr() : nullptr;
            return ui != nullptr && ui->IsSelectable(entity);
        }

        // Straight-line distance on the screen: (10, 10) and (13, 14) differ by 3 and 4, which
        // gives 5.
        float PixelDistance(Point a, Point b)
        {
            const float dx = float(a.x - b.x);
            const float dy = float(a.y - b.y);
            return std::sqrt(dx * dx + dy * dy);
        }

        // All four edges belong to the rectangle: one from 10 to 20 takes both x = 10 and x = 20.
        bool IsInside(Point p, const Rectangle& r) { return r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom; }

        // Drawn by the camera in its current frame and marked visible there,
        // with the camera rendering.
        bool IsDrawnThisFrame(const RenderVisibility& visibility, const GalaxyViewCamera& camera)
        {
            // A stamp from another pass means the stored screen point and rectangle do not
            // describe the current view, so they must not be compared with the cursor or a box.
            return visibility.IsScreenSpaceFrameValid() && visibility.m_FrustumHitFrame == camera.GetPassStamp() &&
                   camera.IsActive();
        }

        // Fetches the main camera and its control together. Either may be null, so IsThere must be
        // asked before the pointers are used.
        struct CameraZero
        {
            const GalaxyViewCamera* camera = GalaxyViewCamera::Get(CameraID::Main);
            const GalaxyViewCameraControl* control = GalaxyViewCameraControl::Get();

            bool IsThere() const { return camera != nullptr && control != nullptr; }
        };

        // The sphere hit; false when the ray passes it. entry: where the ray
        // enters it (0 from inside).
        bool HitsSphere(const Vector3& direction, const Vector3& centre, float radius, float& entry)
        {
            // The ray starts at the origin, so centre has to be given relative to the camera.
            IntersectionResult<2> hits;
            if (!PrimitiveIntersector::RaySphere(Ray(Vector3(), direction), Sphere(centre, radius), &hits))
            {
                return false;
            }
            // Two points are the entry and the exit, and the first is used. With any other count
            // the ray is taken to start inside.
            entry = hits.m_IntersectionPoints.Size() == 2 ? hits.m_IntersectionPoints[0] : 0.0f;
            return true;
        }

        // Seen from above or below, the half of an orbit body beyond its
        // plane is not its own: the ray meets the plane before the sphere.
        bool IsBehindOrbitPlane(const Vector3& direction, const Vector3& centre, const Matrix33& orientation,
                                float entry)
        {
            // Row 1 of the orientation serves as the plane's normal, and the plane runs through
            // the body's centre.
            IntersectionResult<1> hit;
            if (!PrimitiveIntersector::RayPlane(Ray(Vector3(), direction), Plane(orientation.GetRow(1), centre), &hit))
            {
                return false;
            }
            const float t = hit.m_IntersectionPoints[0];
            // If the sphere is entered at 80 and the plane was met at 60, the ray has already
            // crossed the plane and strikes the far half, so the hit is refused. With the plane at
            // 100 the near half is struck first and the hit counts. From inside the sphere entry
            // is 0, no t can satisfy both tests, and the body is kept.
            return t >= 0.0f && t < entry;
        }
    }

    void EntityPicker::UpdateHover(Point cursor, bool isBandBoxOn, bool isGalaxyView, bool isModifierHeld,
                                   InfoCardWindow* infoCard)
    {
        // Runs before the early returns, so the targets are up to date even when no card is shown.
        UpdateEntityUnderCursor(cursor, isBandBoxOn, m_IsMarkingHits);
        if (!isGalaxyView || m_pEntityUnderCursor == nullptr || infoCard == nullptr ||
            !(g_Settings.GetBool(Settings::Index::ShowInfoCards) || isModifierHeld))
        {
            return;
        }
        Entity* mouseOver = GetMouseOverEntity();
        if (mouseOver == nullptr)
        {
            return;
        }
        // Judged by the entity that was picked and not by mouseOver, which can be the extractor
        // standing in for its asteroid.
        const bool isList = IsPipCloud(m_pEntityUnderCursor) || IsFleet(m_pEntityUnderCursor);
        infoCard->ShowHoverCard(*mouseOver, isList ? CARD_CONTEXT_LIST : CARD_CONTEXT_ENTITY);
    }

    void EntityPicker::UpdateEntityUnderCursor(Point cursor, bool isBandBoxOn, bool markHits)
    {
        m_NearestEntityDistance = FLT_MAX;
        m_pNearestEntityToCursor = nullptr;
        ClearTargets();
        // Nothing is under the cursor while a band box is dragged.
        if (isBandBoxOn)
        {
            return;
        }
        // The slots keep separate scores because the units differ: squared pixels from the cursor
        // for zooming, squared distance from the camera for the cursor.
        float zoomBest = FLT_MAX;
        float cursorBest = FLT_MAX;
        // Meshes must come before icons: PickMeshes leaves a filled slot alone, while PickIcons
        // overwrites it.
        PickMeshes(Slot::ZoomToCursor, zoomBest, cursor, false);
        PickMeshes(Slot::Cursor, cursorBest, cursor, markHits);
        if (m_pEntityUnderCursor != nullptr)
        {
            // The cursor pass can test the mesh itself, whereas the zoom pass goes by the bounding
            // sphere, so the cursor's result takes over here. An icon may still replace it below.
            m_pEntityUnderCursorForZoomToCursor = m_pEntityUnderCursor;
        }
        PickIcons(Slot::ZoomToCursor, zoomBest, cursor, true);
        // With trackNearest false the score is not consulted: an accepted icon that contains the
        // cursor wins over a mesh, however near that mesh is.
        PickIcons(Slot::Cursor, cursorBest, cursor, false);
    }

    void EntityPicker::ClearTargets()
    {
        // The HUD's entity is left alone here, because GetMouseOverEntity falls back on it when
        // nothing in the view is under the cursor.
        m_pEntityUnderCursor = nullptr;
        m_pEntityUnderCursorForZoomToCursor = nullptr;
        m_PickSource = PICK_SOURCE_NONE;
    }

    // Offers the slot the entities that the pick ray hits, lowest score first in rank. The winning
    // score goes back through best, where the icon pass of the zoom slot uses it as a limit.
    void EntityPicker::PickMeshes(Slot slot, float& best, Point cursor, bool markHits)
    {
        const CameraZero zero;
        if (!zero.IsThere() || SlotEntity(slot) != nullptr)
        {
            return;
        }
        const bool isZoomPass = slot == Slot::ZoomToCursor;
        const GalaxyViewCamera& camera = *zero.camera;
        const Vector3 direction = zero.control->GetPickRayDirection(cursor);
        const Vector3 viewDirection = camera.GetViewDirection();
        for (Entity* entity : zero.control->GetRenderedEntities())
        {
            const IRender* render = entity != nullptr ? entity->GetIRenderPtr() : nullptr;
            if (render == nullptr)
            {
                continue;
            }
            const IMesh* mesh = entity->GetIMeshPtr();
            // Zooming considers only entities with a loaded mesh. The cursor pass lets the others
            // through, and their sphere decides.
            if (isZoomPass && (mesh == nullptr || mesh->GetMesh() == nullptr))
            {
                continue;
            }
            const RenderVisibility& visibility = render->GetVisibility(CameraID::Main);
            const GalaxyBasis& basis = render->GetBasisForCamera(visibility);
            // From here on the geometry is relative to the camera, which is what lets HitsSphere
            // and IsBehindOrbitPlane start their rays at the origin.
            const Vector3 v = camera.GetPosition().GetVectorTo(basis.m_Position);
            // The centre must lie in front of the camera. One exactly level with it gives 0 and is
            // dropped too.
            if (!(Vector3::Dot(v, viewDirection) > 0.0f))
            {
                continue;
            }
            // Stays at FLT_MAX when the centre projects off the screen. As best is never above
            // FLT_MAX, the comparison at the end of the loop then fails and the entity cannot take
            // the zoom slot.
            float score = FLT_MAX;
            if (isZoomPass)
            {
                const GalaxyViewCamera::Projection projection = camera.Project(v);
                if (projection.isOnScreen)
                {
                    const float w = PixelDistance(projection.screenPoint, cursor);
                    score = w * w;
                    // Recorded before the ray test, so the nearest entity can be one the ray
                    // misses.
                    if (w < m_NearestEntityDistance)
                    {
                        m_NearestEntityDistance = w;
                        m_pNearestEntityToCursor = entity;
                    }
                }
            }
            else
            {
                // Measured to the centre, not to the point where the ray enters. The squares order
                // entities just as the distances would, without a square root.
                score = v.GetLengthSquared();
            }
            float entry = 0.0f;
            if (!HitsSphere(direction, v, render->GetRenderRadius(), entry))
            {
                continue;
            }
            // The cheap sphere test has already thinned out the candidates, so the mesh is tested
            // for few of them, and only in the cursor pass.
            if (!isZoomPass &&
                !HitTestMeshPrecisely(*entity, visibility, v, basis.m_Orientation, direction, camera, markHits))
            {
                continue;
            }
            if (entity->GetIOrbitBodyPtr() != nullptr && IsBehindOrbitPlane(direction, v, basis.m_Orientation, entry))
            {
                continue;
            }
            // The score moves only when the slot took the entity. Otherwise a near entity that
            // cannot be picked would shut out a pickable one behind it.
            if (score < best && AcceptEntityUnderCursor(slot, entity, PICK_SOURCE_MESH))
            {
                best = score;
            }
        }
    }

    bool EntityPicker::HitTestMeshPrecisely(Entity& entity, const RenderVisibility& visibility,
                                            const Vector3& fromCamera, const Matrix33& orientation,
                                            const Vector3& direction, const GalaxyViewCamera& camera, bool markHits)
    {
        // Small on screen: the sphere is as good as the mesh and far cheaper.
        if (!IsDrawnThisFrame(visibility, camera) ||
            visibility.m_ScreenRectangle.right - visibility.m_ScreenRectangle.left <= PRECISE_PICK_MIN_WIDTH)
        {
            return true;
        }
        const IMesh* meshPart = entity.GetIMeshPtr();
        const Mesh* mesh = meshPart != nullptr ? meshPart->GetMesh() : nullptr;
        if (mesh == nullptr)
        {
            // With no mesh to test, the sphere hit that led here stands.
            return true;
        }
        // Into the mesh's own space: from the entity's centre, turned back.
        const Matrix33 inverse = Matrix33::Transpose(orientation);
        // Seen from the entity's centre the camera lies at minus fromCamera. The transpose undoes
        // the orientation because a rotation's transpose is its inverse, so the orientation must
        // carry no scale.
        Vector3 origin = -fromCamera;
        origin.Transform(inverse);
        Vector3 localDirection = direction;
        localDirection.Transform(inverse);
        float distance = 0.0f;
        if (!mesh->GetData().IntersectRay(Ray(origin, localDirection), &distance, nullptr))
        {
            return false;
        }
        if (markHits)
        {
            // Turning and moving the ray does not change lengths, so the distance needs no
            // conversion. The point is in the entity's own axes; for the stored mark it is turned
            // back by the orientation and moved out to the entity's position.
            const Vector3 localPoint = origin + localDirection * distance;
            MarkPickHit(entity, localPoint);
            Vector3 offset = localPoint;
            offset.Transform(orientation);
            m_LastPickMark = camera.GetPosition() + fromCamera + offset;
            m_HasPickMark = true;
        }
        return true;
    }

    // Draws at a stored galaxy position, so the sphere stays where the hit was even if the entity
    // moves on.
    void EntityPicker::RenderPickMark() const
    {
        if (m_HasPickMark)
        {
            GalaxyDebugDraw::Sphere(m_LastPickMark, 1.0f, Color::GetNamedColor(137));
        }
    }

    // Expects the point in the entity's own space, as HitTestMeshPrecisely computes it, and spawns
    // the effect attached to the entity.
    void EntityPicker::MarkPickHit(Entity& entity, const Vector3& localPoint)
    {
        // Looks only: an effect of the visual systems, nothing simulated.
        static const ParticleSimulationDefinitionRef s_PickMark(u"WEAPON_PSISUPPORTBEAMLIGHT_TRAVEL");
        AttachedEffectSpawnInfo info;
        info.Init(GalaxyPositionOffset(GalaxyPositionOffset::LOCAL_SPACE, localPoint), 0, &s_PickMark, &entity,
                  GalaxyOrientation(), u"");
        info.alwaysCreate = true;
        g_AttachedWeaponsHitEffectSystem.CreateEffect(0.0f, info);
    }

    // The score is passed by value and not lowered here, so it is a fixed limit from the mesh
    // pass. Of several accepted icons that contain the cursor, the last in the array keeps the
    // slot.
    void EntityPicker::PickIcons(Slot slot, float best, Point cursor, bool trackNearest)
    {
        const GalaxyViewCameraControl* control = GalaxyViewCameraControl::Get();
        if (control == nullptr)
        {
            return;
        }
        for (const GalaxyViewCameraControl::Icon& icon : control->GetMainViewIcons())
        {
            Entity* entity = icon.entity;
            if (entity == nullptr)
            {
                continue;
            }
            const Rectangle& r = icon.rectangle;
            // Integer halves round down: an icon from 10 to 21 has its centre at 10 + 11 / 2 = 15.
            const Point centre(r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2);
            const float w = PixelDistance(cursor, centre);
            if (trackNearest)
            {
                // The distance first: the icons are a flat array, their
                // entities are not, and few icons come nearer than the best.
                if (w < m_NearestEntityDistance && (IsPipCloud(entity) || CanBeUnderCursor(entity)))
                {
                    // The distance is that of the icon itself, even when the entity stored beside
                    // it is a container's owner or a fleet's leader.
                    m_NearestEntityDistance = w;
                    m_pNearestEntityToCursor = StandInForNearest(entity);
                }
                // Squared to match the score of the mesh pass. A mesh centred 10 pixels away
                // leaves a limit of 100: an icon 12 away (144) is skipped, while one 8 away (64)
                // goes on to the rectangle test.
                if (w * w >= best)
                {
                    continue;
                }
            }
            if (IsInside(cursor, r))
            {
                AcceptEntityUnderCursor(slot, entity, PICK_SOURCE_ICON);
            }
        }
    }

    // A cloud gives the owner of its container here, unlike ResolveToSingleEntity, which picks one
    // of the cloud's members.
    Entity* EntityPicker::StandInForNearest(Entity* entity)
    {
        if (const IPipCloud* cloud = entity->GetIPipCloudPtr())
        {
            return cloud->GetContainerOwner();
        }
        if (const IFleet* fleet = entity->GetIFleetPtr())
        {
            return fleet->GetLeader();
        }
        return entity;
    }

    // Fills the slot and tells the tutorial. Pip clouds are let in by their own test, because
    // CanBeUnderCursor makes an exception only for fleets. The slot is written before the notice
    // goes out.
    bool EntityPicker::AcceptEntityUnderCursor(Slot slot, Entity* entity, int pickSource)
    {
        if (entity == nullptr || !(IsPipCloud(entity) || CanBeUnderCursor(entity)))
        {
            return false;
        }
        SlotEntity(slot) = entity;
        m_PickSource = pickSource;
        if (const Galaxy* galaxy = entity->GetGalaxy())
        {
            galaxy->GetTutorialNotices().NotifyTutorialEvent(GalaxyTutorialEventType::EntityUnderCursor,
                                                             entity->GetDef()->name,
                                                             IPlayerOwned::GetEntityPlayerOwnerIndex(entity));
        }
        // Read again after the notice, so true means that the slot still holds this entity and the
        // caller may rely on it.
        return SlotEntity(slot) == entity;
    }

    // Fleets pass without a user-interface part; any other entity needs one that calls it
    // pickable.
    bool EntityPicker::CanBeUnderCursor(const Entity* entity)
    {
        if (entity == nullptr)
        {
            return false;
        }
        if (IsFleet(entity))
        {
            return true;
        }
        const IUserInterface* ui = entity->GetIUserInterfacePtr();
        return ui != nullptr && ui->IsPickable(entity);
    }

    // Chooses the entity the hover card describes. An asteroid gives way to the extractor on it,
    // and the HUD's entity serves when the view has none.
    Entity* EntityPicker::GetMouseOverEntity() const
    {
        if (m_pEntityUnderCursor == nullptr)
        {
            return m_pEntityUnderCursorForHUD;
        }
        const IResourceAsteroid* asteroid = m_pEntityUnderCursor->GetIResourceAsteroidPtr();
        Entity* extractor = asteroid != nullptr ? asteroid->GetExtractor() : nullptr;
        if (extractor != nullptr)
        {
            const IBuildOverTime* build = extractor->GetIBuildOverTimePtr();
            // An extractor that is still to be built counts only once construction has begun or
            // the local player can see it. One without a build part counts at once.
            if (build == nullptr || build->GetConstructionPerc() > 0.0f || build->IsVisibleToLocalPlayer())
            {
                return extractor;
            }
        }
        return m_pEntityUnderCursor;
    }

    Entity* EntityPicker::ResolveToSingleEntity(Entity* entity)
    {
        if (entity == nullptr)
        {
            return nullptr;
        }
        if (const IPipCloud* cloud = entity->GetIPipCloudPtr())
        {
            // The first in display order; of equals the earlier, as a stable sort keeps it.
            const EntitySortOrder order;
            Entity* first = nullptr;
            for (int i = 0; i < cloud->GetEntityCount(); ++i)
            {
                Entity* candidate = cloud->GetEntity(i);
                // A null member cannot become the result while a real one exists: it leaves first
                // null, or fails the second test. For members ranked 3, 1, 1 the second is
                // returned, since the third does not sort before it. An empty cloud gives null.
                if (first == nullptr || (candidate != nullptr && order(candidate, first)))
                {
                    first = candidate;
                }
            }
            return first;
        }
        if (const IFleet* fleet = entity->GetIFleetPtr())
        {
            return fleet->GetLeader();
        }
        return entity;
    }

    // Rebuilds the list from nothing on each call, so without a box, or with one too small, it
    // ends up empty.
    void EntityPicker::UpdateBandBoxedEntities(GroupSelection& bandBoxed, bool isBandBoxOn, const Rectangle& box)
    {
        bandBoxed.Clear();
        const CameraZero zero;
        // A box from 100 to 102 is 2 wide and counts as a click; from 100 to 103 it is 3 wide and
        // selects. A box whose right edge lies left of its left edge has a negative width and is
        // refused as well.
        if (!isBandBoxOn || !zero.IsThere() || box.right - box.left < MIN_BAND_BOX_SIZE ||
            box.bottom - box.top < MIN_BAND_BOX_SIZE)
        {
            return;
        }
        for (Entity* entity : zero.control->GetRenderedEntities())
        {
            const IRender* render = entity != nullptr ? entity->GetIRenderPtr() : nullptr;
            if (render == nullptr || entity->GetIUserInterfacePtr() == nullptr)
            {
                continue;
            }
            const RenderVisibility& visibility = render->GetVisibility(CameraID::Main);
            // A rendered entity is taken by its screen point alone, so a large mesh that merely
            // reaches into the box is not selected. Icons below need only overlap it.
            if (IsDrawnThisFrame(visibility, *zero.camera) && IsInside(visibility.m_ScreenPoint, box) &&
                IsSelectableEntity(entity))
            {
                bandBoxed.AddByPriority(entity, -1);
            }
        }
        for (const GalaxyViewCameraControl::Icon& icon : zero.control->GetMainViewIcons())
        {
            const Rectangle& r = icon.rectangle;
            // Touching edges overlap; a rectangle inside the box overlaps too.
            const bool overlaps = r.left <= box.right && box.left <= r.right && r.top <= box.bottom && box.top <= r.bottom;
            Entity* entity = icon.entity;
            // Icons that stand for a fleet or a cloud are passed over, so only single entities are
            // added from this loop.
            if (overlaps && entity != nullptr && !IsFleet(entity) && !IsPipCloud(entity) && IsSelectableEntity(entity))
            {
                bandBoxed.AddByPriority(entity, -1);
            }
        }
    }

    // Works by marking and sweeping: the selected and boxed entities are marked, the potentially
    // visible ones without a mark lose their highlight, and then the marks are removed. Both lists
    // must stay the same throughout, because the last loops find the marks through them.
    void EntityPicker::UpdateSelectionHighlights(const Selection& selection, const GroupSelection& bandBoxed,
                                                 const Galaxy* galaxy, float realTime)
    {
        for (Entity* entity : selection.GetSelectedEntities())
        {
            if (IUserInterface* ui = entity != nullptr ? entity->GetIUserInterfacePtr() : nullptr)
            {
                // The times are set only on the change to selected. Setting them on every update
                // would keep restarting whatever is timed from them.
                if (!ui->isSelected)
                {
                    ui->selectionChangeTime = realTime;
                    ui->selectedTime = realTime;
                    ui->isSelected = true;
                }
                ui->selectedThisUpdate = true;
            }
        }
        for (Entity* entity : bandBoxed.GetEntities())
        {
            if (IUserInterface* ui = entity != nullptr ? entity->GetIUserInterfacePtr() : nullptr)
            {
                ui->isBoxMarked = true;
                ui->boxMarkedThisUpdate = true;
            }
        }
        const GalaxySystems* systems = galaxy != nullptr ? galaxy->GetSystems() : nullptr;
        if (systems != nullptr)
        {
            // Only entities in this list can lose their highlight here. Without a galaxy or its
            // systems the sweep is left out and old highlights remain.
            for (Entity* entity : systems->sensors.GetPotentiallyVisibleEntities())
            {
                IUserInterface* ui = entity != nullptr ? entity->GetIUserInterfacePtr() : nullptr;
                if (ui == nullptr)
                {
                    continue;
                }
                // The change time is written only for an entity that was selected until now, so
                // one long unselected keeps its earlier time.
                if (!ui->selectedThisUpdate && ui->isSelected)
                {
                    ui->isSelected = false;
                    ui->selectionChangeTime = realTime;
                }
                if (!ui->boxMarkedThisUpdate)
                {
                    ui->isBoxMarked = false;
                }
            }
        }
        // The marks are removed through the selection and not in the sweep, since a selected
        // entity need not be among the potentially visible ones. A mark left behind would keep the
        // highlight on after the entity is deselected.
        for (Entity* entity : selection.GetSelectedEntities())
        {
            if (IUserInterface* ui = entity != nullptr ? entity->GetIUserInterfacePtr() : nullptr)
            {
                ui->selectedThisUpdate = false;
            }
        }
        for (Entity* entity : bandBoxed.GetEntities())
        {
            if (IUserInterface* ui = entity != nullptr ? entity->GetIUserInterfacePtr() : nullptr)
            {
                ui->boxMarkedThisUpdate = false;
            }
        }
    }

    void EntityPicker::OnEntityReleased(const Entity& entity)
    {
        // One entity can sit in several of these pointers at once, so the loop checks all four and
        // does not stop at the first match.
        for (Entity** slot : {&m_pEntityUnderCursor, &m_pEntityUnderCursorForZoomToCursor, &m_pEntityUnderCursorForHUD,
                              &m_pNearestEntityToCursor})
        {
            if (*slot == &entity)
            {
                *slot = nullptr;
            }
        }
    }

    // Returns a reference to the member itself, so AcceptEntityUnderCursor can assign through it.
    Entity*& EntityPicker::SlotEntity(Slot slot)
    {
        return slot == Slot::Cursor ? m_pEntityUnderCursor : m_pEntityUnderCursorForZoomToCursor;
    }
}
