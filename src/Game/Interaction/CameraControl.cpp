/*
 * Turns mouse, key and screen-edge input into calls on the main camera's control, and turns the
 * cursor into a target for a pending order. Camera and control are looked up afresh on each use
 * and checked for null, so nothing here caches them. Focus changes go through FocusCameraOnEntity,
 * which refuses entities the player may not look at. Targeting runs from PickEntityUnderCursor
 * through GetPlacementRadii to the ray and plane test, and the result is stored in
 * m_LastCursorTarget. That stored target is what a later call returns while the right button is
 * held, so OnEntityReleased must clear it when one of its entities goes away.
 */
#include "Game/Interaction/CameraControl.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/PrimitiveIntersector.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GameplayConstantsSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IAbilityDef.h"
#include "Game/Entity/Interfaces/IFighter.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IModuleConstructor.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrbitBodyDefinition.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Game/Interaction/CursorActionRecord.h"
#include "Game/Interaction/EntityPicker.h"
#include "Game/Interaction/GroupSelection.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Interaction/UserInputSystem.h"
#include "Game/Render/GalaxyViewCamera.h"
#include "Game/Render/GalaxyViewCameraControl.h"
#include "Game/Tutorial/GalaxyTutorialEventType.h"
#include "Game/Tutorial/GalaxyTutorialNotices.h"

#include <cfloat>

namespace Kvar
{
    namespace
    {
        // Valid preset levels are 0 to 2. Each one also needs its own tutorial event, numbered
        // consecutively from CameraZoomLevel0, because ZoomInstant adds the level to that value.
        constexpr int ZOOM_LEVEL_COUNT = 3;

        GalaxyViewCameraControl* Control() { return GalaxyViewCameraControl::Get(); }
        const GalaxyViewCamera* Camera() { return GalaxyViewCamera::Get(CameraID::Main); }

        bool IsInputDown(UserInputID::Enum id)
        {
            const UserInput* input = g_UserInputSystem.GetUserInput(id);
            return input != nullptr && input->IsDown();
        }

        const GalaxyPosition* PositionOf(const Entity* entity)
        {
            const ISpatial* spatial = entity != nullptr ? entity->GetISpatialPtr() : nullptr;
            return spatial != nullptr ? &spatial->GetPosition() : nullptr;
        }

        // Squared lengths order the same way as lengths, so the nearest searches can compare them
        // without a square root. Don't compare the result with a plain distance such as a
        // visibility range.
        float DistanceSquared(const GalaxyPosition& a, const GalaxyPosition& b)
        {
            return a.GetVectorTo(b).GetLengthSquared();
        }

        // In these modes the grid needs a key, the modifier or the setting. In any other mode
        // ShouldShowTacticalGrid counts the mode itself as the request.
        bool IsModifierFreeGridMode(CursorActionMode::Enum mode)
        {
            return mode == CursorActionMode::None || mode == CursorActionMode::Ping ||
                   mode == CursorActionMode::PingAllyAttack || mode == CursorActionMode::PingAllyDefend;
        }

        // Follows the chain from acting entity to ability container, slot, ability and definition.
        // A break anywhere in it gives false, so an ability that can't be resolved is not reported
        // as rangeless.
        bool IsAbilityWithoutRange(const CursorActionRecord& pending)
        {
            const Entity* user = pending.GetActingEntity();
            const IAbilityContainer* abilities = user != nullptr ? user->GetIAbilityContainerPtr() : nullptr;
            const Entity* ability = abilities != nullptr ? abilities->GetAbility(pending.GetAbilitySlot()) : nullptr;
            const IAbility* part = ability != nullptr ? ability->GetIAbilityPtr() : nullptr;
            const IAbilityDef* definition = part != nullptr ? part->GetAbilityDef() : nullptr;
            return definition != nullptr && !definition->m_buffApplyAction.HasRange();
        }
    }

    CameraControl::CameraControl(const Selection& selection, const EntityPicker& picker)
        : m_Selection(selection), m_Picker(picker)
    {
    }

    // The user actions, the focus interface and the order queries hold a pointer to this object
    // while it is installed, so it has to leave them before it is destroyed.
    CameraControl::~CameraControl() { Uninstall(); }

    void CameraControl::Install()
    {
        // A second pass would save this object as its own predecessor, and Uninstall would then
        // put it back instead of the earlier holder.
        if (m_IsInstalled)
        {
            return;
        }
        m_pPreviousFocus = UserInterfaceCameraFocus::Install(this);
        m_pPreviousQueries = EntityOrderQueries::Install(this);
        g_UserActionSystem.SetCameras(this);
        m_IsInstalled = true;
    }

    void CameraControl::Uninstall()
    {
        if (!m_IsInstalled)
        {
            return;
        }
        // The two saved holders return to their places, null included. The user actions' cameras
        // are set to null because Install keeps no earlier value for them.
        UserInterfaceCameraFocus::Install(m_pPreviousFocus);
        EntityOrderQueries::Install(m_pPreviousQueries);
        g_UserActionSystem.SetCameras(nullptr);
        m_IsInstalled = false;
    }

    void CameraControl::OnCursorMoveX(float delta, const Buttons& buttons)
    {
        GalaxyViewCameraControl* control = Control();
        if (control == nullptr)
        {
            return;
        }
        // Both buttons must be tested before the right one alone, or the third axis could never be
        // reached. A delta of 50 becomes a rotation of 50 * 0.02 = 1.0, while panning passes the
        // 50 on unscaled.
        if (buttons.right && buttons.left)
        {
            control->RotateThirdAxis(delta * ROTATION_SCALE);
        }
        else if (buttons.right)
        {
            control->RotateHorizontal(delta * ROTATION_SCALE);
        }
        else if (buttons.middle)
        {
            control->PanHorizontal(delta);
        }
    }

    void CameraControl::OnCursorMoveY(float delta, const Buttons& buttons)
    {
        GalaxyViewCameraControl* control = Control();
        if (control == nullptr)
        {
            return;
        }
        // With left and right both down the drag belongs to the third axis, which OnCursorMoveX
        // drives, so the vertical part must not tilt the view at the same time.
        if (buttons.right && !buttons.left)
        {
            control->RotateVertical(delta * ROTATION_SCALE);
        }
        else if (buttons.middle)
        {
            control->PanVertical(delta);
        }
    }

    void CameraControl::UpdateKeyboardCamera(const ScrollState& state)
    {
        if (!state.isKeyboardTaken)
        {
            ScrollCamera(state);
        }
    }

    void CameraControl::ScrollCamera(const ScrollState& state)
    {
        GalaxyViewCameraControl* control = Control();
        if (state.isScrollBlocked || control == nullptr)
        {
            return;
        }
        using ID = UserInputID;
        if (IsInputDown(ID::ActionCameraStrafeLeft))
        {
            control->StrafeHorizontal(-1);
        }
        if (IsInputDown(ID::ActionCameraStrafeRight))
        {
            control->StrafeHorizontal(+1);
        }
        if (IsInputDown(ID::ActionCameraStrafeUp))
        {
            control->StrafeVertical(+1);
        }
        if (IsInputDown(ID::ActionCameraStrafeDown))
        {
            control->StrafeVertical(-1);
        }
        // Not while the right button turns the camera.
        if (!state.isRightDown && g_Settings.GetBool(Settings::Index::EnableAutoStrafe))
        {
            // The border is area pixels wide on each side. With an area of 5 and a screen 1920
            // wide, x from 0 to 5 strafes left and x from 1915 up strafes right. The axes are
            // tested separately, so a corner moves the camera along both.
            const int area = g_Settings.GetInt(Settings::Index::AutoStrafeAreaSize);
            const Point cursor = state.cursor;
            if (cursor.x <= area)
            {
                control->StrafeHorizontal(-1);
            }
            else if (cursor.x >= state.screenSize.x - area)
            {
                control->StrafeHorizontal(+1);
            }
            // Screen y grows downward, so a small y is the top edge and strafes up with +1.
            if (cursor.y <= area)
            {
                control->StrafeVertical(+1);
            }
            else if (cursor.y >= state.screenSize.y - area)
            {
                control->StrafeVertical(-1);
            }
        }
        if (IsInputDown(ID::ActionCameraZoomIn))
        {
            control->ZoomStep(true);
        }
        if (IsInputDown(ID::ActionCameraZoomOut))
        {
            control->ZoomStep(false);
        }
    }

    int CameraControl::GetSelectionCategory(const Entity& entity) const { return GroupSelection::GetPriority(&entity); }

    bool CameraControl::IsFocusableEntity(const Entity& entity) const { return IsFocusable(&entity); }

    bool CameraControl::IsFocusable(const Entity* entity) const
    {
        // Only entities with a user interface part or a debris part can be focused. This also
        // rejects null, which lets callers pass on a failed search without checking it.
        if (entity == nullptr || (entity->GetIUserInterfacePtr() == nullptr && entity->GetIDebrisPtr() == nullptr))
        {
            return false;
        }
        const Galaxy* galaxy = entity->GetGalaxy();
        const GalaxySystems* systems = galaxy != nullptr ? galaxy->GetSystems() : nullptr;
        if (systems != nullptr && systems->sensors.IsPotentiallyVisible(*entity))
        {
            return true;
        }
        // An entity the sensors don't report can still be focused by its owner. The test for -1
        // matters because, with no active player, an entity whose owner index is also -1 would
        // otherwise count as owned.
        const int active = GroupSelection::GetActivePlayerIndex(galaxy);
        return active != -1 && IPlayerOwned::GetEntityPlayerOwnerIndex(entity) == active;
    }

    void CameraControl::FocusCameraOnEntity(Entity* entity)
    {
        GalaxyViewCameraControl* control = Control();
        // An entity that is null or not focusable leaves the camera where it is. The focus
        // functions below rely on this and do no checks of their own.
        if (control != nullptr && IsFocusable(entity))
        {
            control->ZoomToEntity(*entity);
        }
    }

    void CameraControl::FocusOnSelection()
    {
        // The sub-selected entity comes first, and the first entry of the selection stands in when
        // there is none. With an empty selection the pointer stays null and the camera does not
        // move.
        Entity* entity = m_Selection.GetSubSelectedEntity();
        if (entity == nullptr && !m_Selection.GetSelectedEntities().IsEmpty())
        {
            entity = *m_Selection.GetSelectedEntities().ConstBegin();
        }
        FocusCameraOnEntity(entity);
    }

    void CameraControl::TransferCameraFocus(Entity* newEntity, Entity* oldEntity)
    {
        GalaxyViewCameraControl* control = Control();
        // The focus moves only when the camera is following the old entity, so a replacement
        // elsewhere in the galaxy does not pull the view away from what the player is watching.
        if (control != nullptr && oldEntity != nullptr && control->GetFocusEntity() == oldEntity)
        {
            FocusCameraOnEntity(newEntity);
        }
    }

    void CameraControl::OnFighterDocked(Entity& fighter)
    {
        // Uses the same transfer rule, so docking has no effect on a camera that follows something
        // else. If the fighter has no squad owner, the null is refused and the view stays put.
        TransferCameraFocus(IFighter::GetFighterSquadOwner(&fighter), &fighter);
    }

    Entity* CameraControl::GetNearestPotentiallyVisible(const GalaxyPosition& position) const
    {
        const GalaxySystems* systems = m_pGalaxy != nullptr ? m_pGalaxy->GetSystems() : nullptr;
        if (systems == nullptr)
        {
            return nullptr;
        }
        Entity* nearest = nullptr;
        float best = FLT_MAX;
        for (Entity* entity : systems->sensors.GetPotentiallyVisibleEntities())
        {
            const GalaxyPosition* at = PositionOf(entity);
            if (at == nullptr)
            {
                continue;
            }
            const float distance = DistanceSquared(position, *at);
            // The first entity with a position is taken whatever its distance, so the result is
            // null only when no listed entity has a position. On equal distances the earlier one
            // in the list stays.
            if (nearest == nullptr || distance < best)
            {
                nearest = entity;
                best = distance;
            }
        }
        return nearest;
    }

    void CameraControl::EnsureCameraFocus()
    {
        GalaxyViewCameraControl* control = Control();
        if (control == nullptr)
        {
            return;
        }
        // An existing focus is kept but still sent through FocusCameraOnEntity, so the camera
        // zooms to it again. Only a missing focus starts the search, measured from the camera's
        // centre point and not from the camera itself.
        Entity* entity = control->GetFocusEntity();
        if (entity == nullptr)
        {
            entity = GetNearestPotentiallyVisible(control->GetCenterPoint());
        }
        FocusCameraOnEntity(entity);
    }

    void CameraControl::KeepCameraFocusValid()
    {
        // The system has one camera: camera 0 is the active list.
        GalaxyViewCameraControl* control = Control();
        // While the control is busy its focus is left alone. The check runs again next frame, so a
        // focus that became invalid in the meantime is handled then.
        if (control == nullptr || control->IsBusy())
        {
            return;
        }
        const Entity* focus = control->GetFocusEntity();
        // A camera with no focus is left free here, unlike in EnsureCameraFocus. A replacement is
        // sought only when there is a focus and the player may no longer look at it, for example
        // after it drops out of sensor view.
        if (focus != nullptr && !IsFocusable(focus))
        {
            FocusCameraOnEntity(GetNearestPotentiallyVisible(control->GetCenterPoint()));
        }
    }

    void CameraControl::ZoomInstant(int level)
    {
        // This has to come first, because level 0 derives its distance from the focused entity.
        EnsureCameraFocus();
        GalaxyViewCameraControl* control = Control();
        const GameplayConstantsSystem& constants = g_GameplayConstantsSystem;
        float distance = 0.0f;
        if (level == 0)
        {
            // The constant is the fallback for a camera without a focus, or with one that has no
            // user interface part, such as plain debris.
            distance = constants.GetZoomDistanceLevel(0);
            const Entity* focus = control != nullptr ? control->GetFocusEntity() : nullptr;
            if (const IUserInterface* ui = focus != nullptr ? focus->GetIUserInterfacePtr() : nullptr)
            {
                const bool isPlanetOrStar = focus->GetIPlanetPtr() != nullptr || focus->GetIStarPtr() != nullptr;
                const float scalar = isPlanetOrStar ? constants.GetZoomDistanceLevel0ScalarForPlanets()
                                                    : constants.GetZoomDistanceLevel0ScalarForNonPlanets();
                // Scales level 0 to the size of the thing looked at. With a scalar of 2 and a
                // minimum zoom distance of 300, the camera goes to 600. Levels 1 and 2 use fixed
                // distances whatever the focus is.
                distance = scalar * ui->GetMinZoomDistance();
            }
        }
        else if (level > 0 && level < ZOOM_LEVEL_COUNT)
        {
            distance = constants.GetZoomDistanceLevel(level);
        }
        else
        {
            VerifyText(false, u"false");
        }
        // The range is tested again so that a bad level can't be turned into some unrelated event
        // number. Level 2 sends CameraZoomLevel0 + 2. The event goes out even when there is no
        // camera control.
        if (level >= 0 && level < ZOOM_LEVEL_COUNT && m_pGalaxy != nullptr)
        {
            m_pGalaxy->GetTutorialNotices().NotifyTutorialEvent(GalaxyTutorialEventType::CameraZoomLevel0 + level,
                                                                EntityDefName(), GroupSelection::GetActivePlayerIndex(m_pGalaxy));
        }
        if (control != nullptr)
        {
            control->SetDesiredZoomDistance(distance);
        }
    }

    bool CameraControl::IsCameraFar() const
    {
        const GalaxyViewCameraControl* control = Control();
        // Compares the desired distance, not the one reached so far, so the answer changes as soon
        // as a zoom is ordered. A distance equal to the threshold counts as near, and so does a
        // missing control.
        return control != nullptr && g_GameplayConstantsSystem.GetNearFarThreshold() < control->GetDesiredZoomDistance();
    }

    // Toggles between two presets: a far camera goes to level 1 and a near one to level 2. With a
    // threshold of 1000, a desired distance of 1500 picks level 1 and one of 800 picks level 2.
    void CameraControl::ZoomInstantWithContext() { ZoomInstant(IsCameraFar() ? 1 : 2); }

    void CameraControl::SetMainCameraFreeRotate(bool isOn)
    {
        if (GalaxyViewCameraControl* control = Control())
        {
            control->SetFreeRotate(isOn);
        }
    }

    Entity* CameraControl::GetOrbitBodyAtPosition(const GalaxyPosition& position) const
    {
        // The search takes the nearest star first and then looks only among that star's children.
        // A body of another star is not found, even if it lies closer to the position.
        Entity* star = m_pGalaxy != nullptr ? m_pGalaxy->FindNearestStar(position) : nullptr;
        const GalaxyPosition* starAt = PositionOf(star);
        if (starAt == nullptr)
        {
            // Covers both a missing star, where this returns null, and a star without a position,
            // which is returned as the best answer available.
            return star;
        }
        Entity* nearest = star;
        float best = DistanceSquared(position, *starAt);
        const IParent* parent = star->GetIParentPtr();
        if (parent == nullptr)
        {
            return star;
        }
        for (Entity* child : parent->GetChildren())
        {
            // Children that are not orbit bodies get a null position here and are skipped below,
            // as are orbit bodies without a position.
            const GalaxyPosition* at = child != nullptr && child->GetIOrbitBodyPtr() != nullptr ? PositionOf(child)
                                                                                                 : nullptr;
            if (at == nullptr)
            {
                continue;
            }
            const float distance = DistanceSquared(position, *at);
            // The comparison is strict, so on a tie the star keeps its place over a child, and an
            // earlier child over a later one.
            if (distance < best)
            {
                nearest = child;
                best = distance;
            }
        }
        return nearest;
    }

    Entity* CameraControl::GetOrbitBodyAtCamera() const
    {
        const GalaxyViewCamera* camera = Camera();
        return camera != nullptr ? GetOrbitBodyAtPosition(camera->GetPosition()) : nullptr;
    }

    Entity* CameraControl::GetOrbitBodyAtCameraFocus() const
    {
        const GalaxyViewCameraControl* control = Control();
        return control != nullptr ? GetOrbitBodyAtPosition(control->GetCenterPoint()) : nullptr;
    }

    Entity* CameraControl::GetCameraOrbitBody() const
    {
        // Without an active player there is no camera orbit body at all, even if the camera is
        // near one.
        if (GroupSelection::GetActivePlayerIndex(m_pGalaxy) == -1)
        {
            return nullptr;
        }
        const GalaxyViewCameraControl* control = Control();
        Entity* zoomFocus = control != nullptr ? control->GetZoomFocusEntity(1.0f) : nullptr;
        // An entity the control names as its zoom focus wins. Only without one does the camera's
        // own position decide.
        return zoomFocus != nullptr ? zoomFocus : GetOrbitBodyAtCamera();
    }

    bool CameraControl::IsCameraInsideOrbitBody(const Entity* orbitBody) const
    {
        const IOrbitBody* body = orbitBody != nullptr ? orbitBody->GetIOrbitBodyPtr() : nullptr;
        const GalaxyPosition* at = PositionOf(orbitBody);
        const GalaxyViewCamera* camera = Camera();
        if (body == nullptr || at == nullptr || camera == nullptr)
        {
            // Any missing part counts as outside, so the grid, the gravity well and location
            // targets all stay off for such a body.
            return false;
        }
        // The orbit body's camera range is its visibility distance.
        return camera->GetPosition().GetVectorTo(*at).GetLength() < body->GetVisibilityDistance();
    }

    CursorTarget CameraControl::PickEntityUnderCursor(CursorActionMode::Enum mode, Entity* orbitBody, Point cursor,
                                                      bool isRightDown, const CursorActionRecord& pending)
    {
        // The target holds still while the right button is down.
        if (isRightDown)
        {
            // Returns before anything is computed or stored, so a right-button drag that turns the
            // camera can't shift the target of the pending order.
            return m_LastCursorTarget;
        }
        CursorTarget target;
        using Kind = SelectionActionType::Enum;
        Entity* sub = m_Selection.GetSubSelectedEntity();
        // Each targeted mode looks for the entity that would carry out the order. Modes not listed
        // leave it null, which skips the target search below and stores an empty target.
        switch (mode)
        {
            case CursorActionMode::Attack: target.actingEntity = m_Selection.GetActingEntityForSelection(Kind::Attack); break;
            case CursorActionMode::Move: target.actingEntity = m_Selection.GetActingEntityForSelection(Kind::Move); break;
            case CursorActionMode::UseAbility:
                target.actingEntity = m_Selection.GetActingEntityForSelection(Kind::UseAbility);
                target.isAbilityWithoutRange = IsAbilityWithoutRange(pending);
                break;
            case CursorActionMode::PlaceModule:
                // A sub-selected planet that the local player controls places the module itself.
                // Otherwise a module constructor acts for its planet, and the planet, not the
                // constructor, becomes the acting entity. Control is then checked on the planet.
                if (sub != nullptr && sub->GetIPlanetPtr() != nullptr &&
                    m_Selection.IsControlledByLocalPlayer(sub, Kind::BuildPlanetModules))
                {
                    target.actingEntity = sub;
                }
                else if (const IModuleConstructor* constructor = sub != nullptr ? sub->GetIModuleConstructorPtr()
                                                                                 : nullptr)
                {
                    Entity* planet = constructor->IsModuleConstructor() ? constructor->GetConstructorPlanet() : nullptr;
                    if (planet != nullptr && m_Selection.IsControlledByLocalPlayer(planet, Kind::BuildPlanetModules))
                    {
                        target.actingEntity = planet;
                    }
                }
                break;
            case CursorActionMode::SetRallyPoint:
                // The sub-selected ship builder is preferred. If it doesn't qualify, the selection
                // is asked for another acting entity, which must pass the same two tests: being a
                // ship builder and being under local control.
                if (sub != nullptr && sub->GetIShipBuilderPtr() != nullptr &&
                    m_Selection.IsControlledByLocalPlayer(sub, Kind::SetRallyPoint))
                {
                    target.actingEntity = sub;
                }
                else if (Entity* builder = m_Selection.GetActingEntity(Kind::SetRallyPoint, sub);
                         builder != nullptr && builder->GetIShipBuilderPtr() != nullptr &&
                         m_Selection.IsControlledByLocalPlayer(builder, Kind::SetRallyPoint))
                {
                    target.actingEntity = builder;
                }
                break;
            default: break;
        }
        if (target.actingEntity != nullptr)
        {
            // An entity under the mouse takes precedence over a point on the plane. A location is
            // tried only when nothing is under the mouse and the camera is inside the orbit body's
            // range.
            if (Entity* mouseOver = m_Picker.GetMouseOverEntity())
            {
                target.targetEntity = EntityPicker::ResolveToSingleEntity(mouseOver);
            }
            else if (orbitBody != nullptr && IsCameraInsideOrbitBody(orbitBody))
            {
                float inner = 0.0f;
                float outer = 0.0f;
                GetPlacementRadii(*orbitBody, pending, inner, outer);
                target.targetEntity = orbitBody;
                target.isLocation = true;
                // Kept where the ray misses the plane.
                target.offset = m_LastCursorTarget.offset;
                target.height = GetTargetHeight(orbitBody, mode);
                GalaxyPosition point;
                Vector3 offset;
                if (IntersectCursorRayWithOrbitPlane(*orbitBody, target.height, inner, outer, true, cursor, point,
                                                     offset))
                {
                    target.offset = offset;
                }
            }
        }
        // Stored only at the end, because the location branch above still reads the previous
        // offset from it.
        m_LastCursorTarget = target;
        return target;
    }

    void CameraControl::GetPlacementRadii(const Entity& orbitBody, const CursorActionRecord& pending, float& inner,
                                          float& outer) const
    {
        inner = 0.0f;
        outer = 0.0f;
        const IOrbitBody* body = orbitBody.GetIOrbitBodyPtr();
        const IOrbitBodyDefinition* definition = body != nullptr ? body->GetDefinition() : nullptr;
        const IMesh* mesh = orbitBody.GetIMeshPtr();
        // The inner limit keeps points out of the body itself. It is dropped for an orbit body
        // that has neither a mesh nor a wormhole definition, so points right up to its centre are
        // allowed.
        const bool innerApplies = body == nullptr || (mesh != nullptr && mesh->GetMesh() != nullptr) ||
                                  (definition != nullptr && definition->isWormhole);
        if (pending.GetMode() == CursorActionMode::PlaceModule)
        {
            const IPlanet* planet = orbitBody.GetIPlanetPtr();
            const PlanetModules* modules = planet != nullptr ? planet->GetModules() : nullptr;
            if (modules != nullptr)
            {
                // The margin narrows the ring from both sides. Module bounds of 500 and 3000
                // become 600 and 2900, so a clamped point lies inside the bounds and not exactly
                // on them.
                if (innerApplies)
                {
                    inner = modules->GetMinPlacementDistance(pending.GetModuleType()) + PLACEMENT_MARGIN;
                }
                outer = modules->GetMaxPlacementDistance(pending.GetModuleType()) - PLACEMENT_MARGIN;
            }
            // Module placement must not fall through to the move area radii below. For a target
            // without planet modules both limits stay 0.
            return;
        }
        if (innerApplies)
        {
            const ISpatial* spatial = orbitBody.GetISpatialPtr();
            inner = spatial != nullptr ? spatial->GetRadius() : 0.0f;
        }
        // Orders other than module placement may reach as far as the move area of the body's
        // definition, or 0 without one.
        outer = definition != nullptr ? definition->moveAreaRadius : 0.0f;
    }

    bool CameraControl::IntersectCursorRayWithOrbitPlane(const Entity& orbitBody, float height, float inner,
                                                         float outer, bool clamp, Point cursor, GalaxyPosition& point,
                                                         Vector3& offset) const
    {
        const GalaxyViewCamera* camera = Camera();
        const GalaxyViewCameraControl* control = Control();
        const ISpatial* spatial = orbitBody.GetISpatialPtr();
        if (camera == nullptr || control == nullptr || spatial == nullptr)
        {
            return false;
        }
        // In camera space: the camera at the origin keeps the numbers small.
        const Vector3 normal = spatial->GetOrientation().GetRow(1);
        const Vector3 centre = camera->GetPosition().GetVectorTo(spatial->GetPosition()) + normal * height;
        const Ray ray(Vector3(), control->GetPickRayDirection(cursor));
        IntersectionResult<1> hit;
        // The hit value is the distance parameter along the ray. A negative one means the plane is
        // met behind the camera, which is rejected just like a ray that misses it.
        if (!PrimitiveIntersector::RayPlane(ray, Plane(normal, centre), &hit) || hit.m_IntersectionPoints[0] < 0.0f)
        {
            return false;
        }
        // Runs from the plane's centre to the hit and lies in the plane, so the clamp below
        // changes the distance from the centre but not the height.
        Vector3 v = ray.GetPoint(hit.m_IntersectionPoints[0]) - centre;
        if (clamp)
        {
            const float length = v.GetLength();
            // A zero length has no direction to scale along and would divide by zero, so a hit
            // exactly on the centre is left as it is, even below the inner limit.
            if (length > 0.0f && (length < inner || length > outer))
            {
                const float clamped = length < inner ? inner : outer;
                // Keeps the direction and changes only the length. With limits of 500 and 3000, a
                // hit at 250 is scaled by 2 to reach 500, and one at 4000 by 0.75 to reach 3000.
                v *= clamped / length;
            }
        }
        // The height is added back here because v is measured from the raised centre, while
        // callers expect an offset from the body's own position. On failure neither output is
        // written.
        offset = normal * height + v;
        point = spatial->GetPosition();
        point += offset;
        return true;
    }

    // Targets lie in the body's own plane in every mode, so both arguments are ignored.
    float CameraControl::GetTargetHeight(const Entity*, CursorActionMode::Enum) { return 0.0f; }

    bool CameraControl::IsTacticalGridRequested(bool isModifierHeld)
    {
        return IsInputDown(UserInputID::ShowTacticalGrid) || isModifierHeld;
    }

    bool CameraControl::ShouldShowTacticalGrid(CursorActionMode::Enum mode, const Entity* orbitBody,
                                               bool isModifierHeld) const
    {
        // A request by mode, key, modifier or setting is not enough by itself. The camera must
        // also be inside the body's range, and the local player must have explored it.
        const bool isShown = !IsModifierFreeGridMode(mode) || IsTacticalGridRequested(isModifierHeld) ||
                             g_Settings.GetBool(Settings::Index::ShowTacticalGrid);
        const IOrbitBody* body = orbitBody != nullptr ? orbitBody->GetIOrbitBodyPtr() : nullptr;
        return isShown && body != nullptr && IsCameraInsideOrbitBody(orbitBody) && body->IsExploredByLocalPlayer();
    }

    bool CameraControl::ShouldShowGravityWell(const Entity* entity, CursorActionMode::Enum mode,
                                              bool isModifierHeld) const
    {
        const IOrbitBody* body = entity != nullptr ? entity->GetIOrbitBodyPtr() : nullptr;
        if (body == nullptr)
        {
            return false;
        }
        // Selection, mouse-over, a visible tactical grid or the setting can each ask for the well.
        // The range and exploration tests below then apply to all four.
        const bool isShown = m_Selection.IsSelected(entity) || m_Picker.GetMouseOverEntity() == entity ||
                             ShouldShowTacticalGrid(mode, entity, isModifierHeld) ||
                             g_Settings.GetBool(Settings::Index::ShowGravWell);
        return isShown && IsCameraInsideOrbitBody(entity) && body->IsExploredByLocalPlayer();
    }

    void CameraControl::OnEntityReleased(const Entity& entity)
    {
        // The stored target holds plain pointers and would be handed out again during a
        // right-button drag. The whole record is reset, since an offset or an acting entity means
        // nothing without its partner.
        if (m_LastCursorTarget.actingEntity == &entity || m_LastCursorTarget.targetEntity == &entity)
        {
            m_LastCursorTarget = CursorTarget();
        }
    }
}
