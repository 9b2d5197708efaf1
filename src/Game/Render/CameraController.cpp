/*
 * Turns wheel, cursor, strafe and rotation input into the basis of a camera that looks at a target
 * point from some distance. The input methods add to velocities, a zoom speed or a drag offset;
 * Update spends these later and lets the speeds decay. The target basis, the distance and the zoom
 * focus are shared state: zoom, follow and strafe move them, then UpdateRotation runs last and
 * places the camera behind the target. In front end mode just the transition and the rotation run.
 * StartUp has to supply a galaxy before wells can be found, and the galaxy must be let go before
 * destruction.
 */
#include "Game/Render/CameraController.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/InputState.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IMainViewIcon.h"
#include "Game/Entity/Interfaces/IModuleConstructor.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrbitBodyDefinition.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Entity/LocalState.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Game/HUD/MainViewInterface.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Render/GalaxyDebugDraw.h"
#include "Game/Render/GalaxyCamera.h"
#include "Game/Render/GalaxyViewCamera.h"
#include "Game/Render/GalaxyViewDebugOptions.h"
#include "Game/Tutorial/GalaxyTutorialEventType.h"
#include "Game/Tutorial/GalaxyTutorialNotices.h"

#include <algorithm>
#include <iterator>
#include <cmath>

namespace Kvar
{
    namespace
    {
        // The update step and the shake both take their stamps from this one clock, so the
        // differences between them are meaningful.
        float RealTime() { return g_TimeSystem.GetRealTime(); }

        bool IsFrontEndOpen() { return MainViewInterface::Get().IsFrontEndScreenActive(); }

        bool IsModifierHeld() { return MainViewInterface::Get().IsModifierKeyHeld(); }

        // The signed angle from a to b about the axis.
        float SignedAngle(const Vector3& a, const Vector3& b, const Vector3& axis)
        {
            // The length of the cross product is never negative, so the arctangent yields 0 to pi
            // and the axis supplies the sign. For a along x, b along y and the axis along z the
            // result is +pi/2; with the axis turned round it is -pi/2. Both arguments grow alike
            // with the lengths of a and b, so neither needs to be a unit vector.
            const Vector3 cross = Vector3::Cross(a, b);
            const float angle = Math::ArcTan2(cross.GetLength(), Vector3::Dot(a, b));
            return Vector3::Dot(cross, axis) < 0.0f ? -angle : angle;
        }

        const GalaxyBasis& RenderBasisOf(const Entity& entity, int cameraID)
        {
            // The pointer is used untested, so callers make sure beforehand that the entity has a
            // render interface.
            const IRender* render = entity.GetIRenderPtr();
            return render->GetBasisForRender(render->GetVisibility(CameraID::Enum(cameraID)));
        }

        float Distance(const GalaxyPosition& a, const GalaxyPosition& b)
        {
            // A position is a sector index plus an offset within that sector, so the difference
            // has to come from the class and not from subtracting the offsets.
            return a.GetVectorToPrecise(b).GetLength();
        }
    }

    // One template serves the reader and the writer, which keeps both on the same fields in the
    // same order. A new field belongs here once, outside the branch, unless it is an entity
    // pointer.
    template <class IO>
    void CameraController::ZoomFocusPos::Transfer(IO& io)
    {
        io.Bool(u"isValid", isValid);
        io.Object(u"pos", pos);
        // Reading hands over the addresses of the members themselves so that they can be set.
        // Writing hands over the addresses of const copies instead.
        if constexpr (IO::IS_READING)
        {
            ArchivableEntityPtr orbitBodyPtr(u"entityID", &orbitBody);
            io.Object(u"orbitBody", orbitBodyPtr);
            ArchivableEntityPtr zoomTargetPtr(u"entityID", &zoomTarget);
            io.Object(u"zoomTarget", zoomTargetPtr);
        }
        else
        {
            const Entity* const constOrbitBody = orbitBody;
            ArchivableEntityPtr orbitBodyPtr(u"entityID", &constOrbitBody);
            io.Object(u"orbitBody", orbitBodyPtr);
            const Entity* const constZoomTarget = zoomTarget;
            ArchivableEntityPtr zoomTargetPtr(u"entityID", &constZoomTarget);
            io.Object(u"zoomTarget", zoomTargetPtr);
        }
        io.Float(u"screenDistance", screenDistance);
        io.Enum(u"type", type);
    }

    void CameraController::ZoomFocusPos::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void CameraController::ZoomFocusPos::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    bool CameraController::ZoomFocusPos::IsEntityFocus() const
    {
        // All three are tested because OnEntityReleased can clear the target and leave the type
        // and the valid flag as they were.
        return isValid && type == ZoomFocusType::Entity && zoomTarget != nullptr;
    }

    CameraController::CameraController(int cameraID, GalaxyCamera* camera)
        : m_CameraID(cameraID), m_pCamera(camera)
    {
        // Started at once because UpdateRotation reads the elapsed time whenever a front end
        // screen is open, even if no transition was ever begun.
        m_TransitionTimer.Start();
    }

    CameraController::~CameraController()
    {
        VerifyText(m_galaxy == nullptr, u"m_galaxy == NULL");
    }

    // Takes the four entries in the order in which Write puts them out. Both branches of Write
    // give this same layout, so one reader fits either. Velocities and angles are not stored.
    void CameraController::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Object(u"zoomFocusPosition", m_ZoomFocus);
        io.Float(u"distanceToTarget", m_DistanceToTarget);
        io.Object(u"targetBasis", m_TargetBasis);
        io.Object(u"camera", *m_pCamera);
    }

    void CameraController::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        // Real values go out for the local state alone. Otherwise default values are written under
        // the same names, so the layout stays the same while the content does not depend on the
        // local view.
        if (g_IsWritingLocalState)
        {
            io.Object(u"zoomFocusPosition", m_ZoomFocus);
            io.Float(u"distanceToTarget", m_DistanceToTarget);
            io.Object(u"targetBasis", m_TargetBasis);
            io.Object(u"camera", *m_pCamera);
            return;
        }
        // What the machines compare holds no one's camera.
        ZoomFocusPos focus;
        float distance = 0.0f;
        GalaxyBasis basis;
        GalaxyCamera camera;
        io.Object(u"zoomFocusPosition", focus);
        io.Float(u"distanceToTarget", distance);
        io.Object(u"targetBasis", basis);
        io.Object(u"camera", camera);
    }

    // Accepts a galaxy only while none is held, puts the projection back to its defaults and drops
    // a transition still marked as running. The constants are not loaded here; LoadConstants does
    // that.
    void CameraController::StartUp(Galaxy* galaxy)
    {
        VerifyText(m_galaxy == nullptr, u"m_galaxy == NULL");
        m_galaxy = galaxy;
        m_pCamera->SetProjection(GalaxyCamera::DEFAULT_FIELD_OF_VIEW, GalaxyCamera::DEFAULT_NEAR_PLANE,
                                 GalaxyCamera::DEFAULT_FAR_PLANE);
        m_IsMovingToEntity = false;
    }

    bool CameraController::LoadConstants() { return m_Constants.Load(); }

    // From here on Update takes its short branch, without zoom, follow or strafe. The configured
    // tilt is in degrees while both angles are kept in radians.
    void CameraController::EnterFrontEnd()
    {
        m_IsFrontEndMode = true;
        m_VerticalAngle = m_Constants.frontEndVerticalDegreeAngle * DEGREES_TO_RADIANS;
        m_HorizontalAngle = 0.0f;
    }

    void CameraController::LeaveFrontEnd()
    {
        m_IsFrontEndMode = false;
        // UpdateTransition would clear this at the end of the flight, but it no longer runs once
        // front end mode is off, so an unfinished flight has to be ended here.
        m_IsMovingToEntity = false;
    }

    void CameraController::AddRotationVelocity(float& velocity, float amount)
    {
        // The limit holds in both directions: with a base speed of 2, a maximum of 5 and a
        // velocity of 4, an amount of 1 gives 5 and not 6.
        velocity = std::clamp(velocity + m_Constants.baseRotationSpeed * amount, -m_Constants.maxRotationSpeed,
                              m_Constants.maxRotationSpeed);
        // The tutorial hears of the input even when the velocity was already at its limit; an
        // amount of zero does not count as turning the camera.
        if (m_galaxy != nullptr && amount != 0.0f)
        {
            m_galaxy->GetTutorialNotices().RaiseTutorialEvent(GalaxyTutorialEventType::CameraRotated);
        }
    }

    void CameraController::AddHorizontalRotationInput(float amount)
    {
        // During a flight UpdateTransition sets the horizontal angle itself on each update, so
        // user input would work against it. Once the flight is over the view may be turned again.
        if (IsFrontEndOpen() && m_IsMovingToEntity)
        {
            return;
        }
        if (g_Settings.GetBool(Settings::Index::InvertCameraHorizontalRotation))
        {
            amount = -amount;
        }
        AddRotationVelocity(m_RotationVelocity[0], amount);
    }

    void CameraController::AddVerticalRotationInput(float amount)
    {
        // Tilting is refused for as long as a front end screen is open, whether or not a flight is
        // running, unlike the horizontal input above.
        if (IsFrontEndOpen())
        {
            return;
        }
        if (g_Settings.GetBool(Settings::Index::InvertCameraVerticalRotation))
        {
            amount = -amount;
        }
        AddRotationVelocity(m_RotationVelocity[1], amount);
    }

    // Roll knows no invert setting and no front end check. It shows only in the free rotate branch
    // of UpdateRotation; in the other branch the velocity just decays unused.
    void CameraController::AddRollInput(float amount) { AddRotationVelocity(m_RotationVelocity[2], amount); }

    void CameraController::AddStrafeInput(int axis, float amount)
    {
        // The mask keeps the index within the two velocities: 0 is the sideways one, 1 the forward
        // one, and an axis of 2 would land on 0 again.
        float& velocity = m_StrafeVelocity[axis & 1];
        velocity = std::clamp(velocity + m_Constants.baseStrafeSpeed * amount, -m_Constants.maxStrafeSpeed,
                              m_Constants.maxStrafeSpeed);
        // Rebuilding the focus at the same spot makes it a close focus and so lets go of a
        // followed entity. With an entity focus still in place UpdateStrafe would refuse to move
        // and UpdateFollow would keep the view on the entity.
        SetZoomFocusPosition(m_ZoomFocus.pos);
    }

    bool CameraController::IsZoomToCursorEnabled() const
    {
        const bool isOn = g_Settings.GetBool(Settings::Index::IsCameraZoomToCursor);
        // Holding the modifier turns the setting round for as long as it is held: on becomes off
        // and off becomes on.
        return IsModifierHeld() ? !isOn : isOn;
    }

    void CameraController::BeginWheelZoom(bool zoomIn)
    {
        m_IsZoomingIn = zoomIn;
        // The speed is set and not added to, so quick wheel steps restart the zoom instead of
        // piling up. UpdateZoomDistance takes off secondsPerZoom * 2.718 per second, so the zoom
        // lasts zoomMult / 2.718 seconds; with a zoomMult of 1 that is about 0.37 seconds,
        // whatever secondsPerZoom is.
        m_ZoomSpeed = m_Constants.zoomMult * m_Constants.secondsPerZoom;
        if (IsModifierHeld())
        {
            m_ZoomSpeed *= m_Constants.slowZoomMult;
        }
        // Zooming out does not pick a new aim at the cursor. Zooming in with the option off leaves
        // the flag as it was, and UpdateZoom looks at it only while the option is on.
        if (!zoomIn)
        {
            m_IsZoomToCursor = false;
        }
        else if (IsZoomToCursorEnabled())
        {
            m_IsZoomToCursor = true;
        }
    }

    void CameraController::AddCursorMotion(float motion, int axis, int cursorCoordinate)
    {
        const GalaxyCamera::Viewport& viewport = m_pCamera->GetViewport();
        const float size = float(axis == 0 ? viewport.width : viewport.height);
        // A viewport without size would lead to a division by zero below, and no motion means
        // there is nothing to drag.
        if (size == 0.0f || motion == 0.0f)
        {
            return;
        }
        const float half = size / 2.0f;
        const float f = m_pCamera->GetFieldOfView() * 0.6f;
        const float p = float(cursorCoordinate);
        // The cursor's old and new places are turned into angles from the middle of the view, and
        // their difference, times the distance, is the length to move. With a half width of 500, f
        // at 0.6, a distance of 1000 and a motion of 50 starting from the middle, that is 1000 *
        // atan(0.06), about 60 units.
        const float move = m_DistanceToTarget * (std::atan(f * (p + motion - half) / half) -
                                                 std::atan(f * (p - half) / half));
        if (move == 0.0f)
        {
            return;
        }
        const Matrix33& axes = m_pCamera->GetOrientation();
        // Sideways the target moves against the cursor, so the scene seems to be dragged along
        // with it. Several motions add up here until UpdateStrafe uses the sum and clears it.
        m_DragOffset += axis == 0 ? axes.GetRow(0) * -move : axes.GetRow(1) * move;
        // As with strafing, a drag lets go of a followed entity.
        SetZoomFocusPosition(m_ZoomFocus.pos);
    }

    // Anything without an orbit body or a definition has radius 0, so FindGravityWell could accept
    // it only for a position exactly at its centre.
    float CameraController::WellRadius(const Entity& well)
    {
        const IOrbitBody* body = well.GetIOrbitBodyPtr();
        const IOrbitBodyDefinition* definition = body != nullptr ? body->GetDefinition() : nullptr;
        return definition != nullptr ? definition->moveAreaRadius : 0.0f;
    }

    // Looks at the star nearest to the position and at that star's direct children, and picks the
    // body with the nearest centre among those whose radius reaches the position. If a star of
    // radius 100 is 90 away and a planet of radius 30 is 20 away, the planet is found. On a tie
    // the earlier one stays, the star being first. The result is NULL when the position lies in no
    // well.
    Entity* CameraController::FindGravityWell(const Galaxy& galaxy, const GalaxyPosition& position)
    {
        Entity* star = galaxy.FindNearestStar(position);
        if (star == nullptr)
        {
            return nullptr;
        }
        Entity* found = nullptr;
        float best = 0.0f;
        // Accepts NULL as well, so the children can be passed in unchecked; those without a place
        // in space or without an orbit body are passed over.
        const auto consider = [&](Entity* body) {
            const ISpatial* spatial = body != nullptr ? body->GetISpatialPtr() : nullptr;
            if (spatial == nullptr || body->GetIOrbitBodyPtr() == nullptr)
            {
                return;
            }
            const float distance = Distance(spatial->GetPosition(), position);
            if (distance <= WellRadius(*body) && (found == nullptr || distance < best))
            {
                found = body;
                best = distance;
            }
        };
        consider(star);
        if (const IParent* parent = star->GetIParentPtr())
        {
            for (Entity* child : parent->GetChildren())
            {
                consider(child);
            }
        }
        return found;
    }

    // Remembers where the camera is now, for RenderStoredPosition to mark later.
    void CameraController::StorePosition() { m_StoredPosition = m_pCamera->GetPosition(); }

    void CameraController::SetZoomFocusPosition(const GalaxyPosition& position)
    {
        // The new focus is built aside and assigned last because callers pass m_ZoomFocus.pos
        // itself as the position. Writing into the member directly would change the argument on
        // the way.
        ZoomFocusPos focus;
        focus.pos = position;
        focus.orbitBody = m_galaxy != nullptr ? FindGravityWell(*m_galaxy, position) : nullptr;
        // A close focus is valid only inside a well. The position is kept in any case, so strafing
        // can go on moving it and a later call can find a well there.
        focus.isValid = focus.orbitBody != nullptr;
        focus.type = ZoomFocusType::Close;
        m_ZoomFocus = focus;
    }

    // The debug switch wins over everything else. Otherwise an entity's own value replaces the
    // general minimum and is raised to its radius, so that the camera stays out of it: 50 with a
    // radius of 80 gives 80. An entity without a user interface keeps the general minimum. The
    // result is also stored, for PrintDebugText to show.
    float CameraController::GetMinimumDistance(const Entity* zoomTarget)
    {
        float distance = MIN_DISTANCE;
        if (GalaxyViewDebugOptions::Get().IsMinimumDistanceDisabled())
        {
            distance = MIN_DISTANCE_DISABLED;
        }
        else if (zoomTarget != nullptr)
        {
            if (const IUserInterface* ui = zoomTarget->GetIUserInterfacePtr())
            {
                distance = ui->GetMinZoomDistance();
                if (const ISpatial* spatial = zoomTarget->GetISpatialPtr())
                {
                    distance = std::max(distance, spatial->GetRadius());
                }
            }
        }
        m_MinimumDistance = distance;
        return distance;
    }

    float CameraController::GetZoomPowerConstant() const
    {
        const float s = g_Settings.GetFloat(Settings::Index::ZoomSensitivity);
        // The fourth power keeps the zoom gentle over much of the setting's range: with limits of
        // 2 and 10, a sensitivity of 0.5 gives 2 + 8 * 0.0625 = 2.5, while 1 gives the full 10.
        const float s4 = s * s * s * s;
        return m_Constants.minZoomPowerConstant + (m_Constants.maxZoomPowerConstant - m_Constants.minZoomPowerConstant) * s4;
    }

    void CameraController::ApplyDrag(float& velocity, float dt, float rate)
    {
        // The drag takes a share of the speed each time, which alone would only creep towards
        // zero, so a small remainder is cut off here.
        if (std::fabs(velocity) < DRAG_FLOOR)
        {
            velocity = 0.0f;
            return;
        }
        // At a velocity of 4, a rate of 2 and a step of 0.1 seconds this is 0.8, leaving 3.2. When
        // rate * dt exceeds 1 the step is larger than the velocity, and the limits at zero below
        // keep the motion from turning round.
        const float step = std::fabs(velocity) * rate * dt;
        if (velocity > 0.0f)
        {
            velocity = std::max(0.0f, velocity - step);
        }
        else
        {
            velocity = std::min(0.0f, velocity + step);
        }
    }

    void CameraController::Update()
    {
        if (GalaxyViewDebugOptions::Get().IsCameraLocked())
        {
            return;
        }
        const float now = RealTime();
        // A long gap, such as after a stall, the first update or a spell with the camera locked,
        // counts as MAX_UPDATE_SECONDS at most, so the camera does not leap. A clock that went
        // back counts as no time.
        const float dt = std::clamp(now - m_LastUpdateTime, 0.0f, MAX_UPDATE_SECONDS);
        m_LastUpdateTime = now;
        if (m_galaxy != nullptr && m_galaxy->GetGameOptions().IsLoadScreenShown())
        {
            // What the user did before the load screen came up must not
            // carry the camera on behind it.
            std::fill(std::begin(m_RotationVelocity), std::end(m_RotationVelocity), 0.0f);
            m_ZoomSpeed = 0.0f;
        }
        if (m_IsFrontEndMode)
        {
            // The transition sets the target, the distance and the horizontal angle that
            // UpdateRotation reads, so it has to come first.
            UpdateTransition();
            UpdateRotation(dt);
            return;
        }
        // These three move the target and the distance, so they run before UpdateRotation turns
        // the result into the camera's basis. The zoom measures from the camera's position as the
        // previous update left it.
        UpdateZoom(dt);
        UpdateFollow();
        UpdateStrafe(dt);
        UpdateRotation(dt);
    }

    void CameraController::UpdateFollow()
    {
        // OnEntityReleased can leave the type at Entity with no target, so both are checked before
        // the target is used.
        if (m_ZoomFocus.type != ZoomFocusType::Entity || m_ZoomFocus.zoomTarget == nullptr)
        {
            return;
        }
        // While zooming to the cursor is on, entities are followed only if the constants ask for
        // locking on to them.
        if (IsZoomToCursorEnabled() && !m_Constants.zoomToCursorLocksOnMovingEntities)
        {
            return;
        }
        if (m_ZoomFocus.zoomTarget->GetIRenderPtr() == nullptr)
        {
            return;
        }
        const GalaxyPosition& at = RenderBasisOf(*m_ZoomFocus.zoomTarget, m_CameraID).m_Position;
        const Vector3 moved = m_ZoomFocus.pos.GetVectorToPrecise(at);
        // Small moves are not lost: the focus keeps its old position until the gap exceeds 0.1. An
        // entity moving 0.06 per update is left alone the first time and caught up by 0.12 the
        // second.
        if (moved.GetLength() > 0.1f)
        {
            // The target gets the same shift as the focus, so the offset between the two stays as
            // it was. Positions in this class are normalized after being moved; keep to that for
            // any new move.
            m_TargetBasis.m_Position += moved;
            m_TargetBasis.m_Position.Normalize();
            m_ZoomFocus.pos = at;
        }
    }

    void CameraController::UpdateStrafe(float dt)
    {
        ApplyDrag(m_StrafeVelocity[0], dt, m_Constants.strafeDragRate);
        ApplyDrag(m_StrafeVelocity[1], dt, m_Constants.strafeDragRate);
        const float s = m_StrafeVelocity[0] * dt;
        const float f = m_StrafeVelocity[1] * dt;
        const Vector3 drag = m_DragOffset;
        // Taken and cleared before the early return below, so that a drag which cannot be used now
        // does not turn up later as a sudden jump.
        m_DragOffset = Vector3();
        if (m_ZoomFocus.IsEntityFocus() || m_galaxy == nullptr)
        {
            return;
        }
        // The steps grow with the distance, so strafing seen from far out covers more ground than
        // it does close up.
        const float k = m_Constants.strafeDistanceToTargetScale * m_DistanceToTarget;
        const Matrix33& axes = m_pCamera->GetOrientation();
        const Vector3 sideways = axes.GetRow(0);
        Vector3 forward;
        if (m_IsFreeRotate)
        {
            forward = axes.GetRow(1);
        }
        else
        {
            const Vector3 up = m_TargetBasis.m_Orientation.GetRow(1);
            // The view direction is flattened onto the plane of the target, so moving forward does
            // not change the height above it. Looking almost straight along the plane's normal
            // leaves next to nothing of it, and the camera's own up axis, flattened in the same
            // way, then takes its place.
            forward = axes.GetRow(2) - axes.GetRow(2).ProjectOnto(up);
            if (forward.GetLength() < 0.01f)
            {
                forward = axes.GetRow(1) - axes.GetRow(1).ProjectOnto(up);
            }
            forward = forward.GetNormalized();
        }
        const Vector3 sideStep = sideways * (s * k);
        const Vector3 forwardStep = forward * (f * k);
        GalaxyPosition candidate = m_TargetBasis.m_Position;
        candidate += sideStep;
        candidate.Normalize();
        candidate += forwardStep;
        candidate.Normalize();
        candidate += drag;
        candidate.Normalize();
        const GalaxyPosition& center = m_galaxy->GetCenter();
        const float oldDistance = Distance(center, m_TargetBasis.m_Position);
        const float newDistance = Distance(center, candidate);
        // Beyond the galaxy's radius only moves towards the centre are accepted. With a radius of
        // 1000, going from 990 to 1010 is refused, while a target already at 1200 may go to 1190
        // but not to 1210.
        if (newDistance < m_galaxy->GetSpatialRadius() || newDistance < oldDistance)
        {
            m_TargetBasis.m_Position = candidate;
            // The focus takes the same steps as the target, and only when the target did, so the
            // two stay together for the next zoom.
            m_ZoomFocus.pos += sideStep + forwardStep + drag;
            m_ZoomFocus.pos.Normalize();
        }
    }

    void CameraController::UpdateRotation(float dt)
    {
        ApplyDrag(m_RotationVelocity[2], dt, m_Constants.rotationDragRate);
        ApplyDrag(m_RotationVelocity[1], dt, m_Constants.rotationDragRate);
        ApplyDrag(m_RotationVelocity[0], dt, m_Constants.rotationDragRate);
        const float yaw = m_RotationVelocity[0] * dt;
        const float pitch = m_RotationVelocity[1] * dt;
        const float roll = m_RotationVelocity[2] * dt;
        Matrix33 orientation;
        const bool isFrontEndOpen = IsFrontEndOpen();
        // Free rotation is ignored while a front end screen is open, since those screens work with
        // the two stored angles.
        if (g_Settings.GetBool(Settings::Index::IsCameraFreeRotateEnabled) && !isFrontEndOpen)
        {
            // Each turn is about an axis of the orientation as it was before this update, and the
            // result builds on the camera's last orientation. There are no limits on the tilt
            // here.
            const Matrix33 before = m_pCamera->GetOrientation();
            orientation = before * Matrix33::CreateRotationAxisAngle(before.GetRow(1), -yaw) *
                          Matrix33::CreateRotationAxisAngle(before.GetRow(0), pitch) *
                          Matrix33::CreateRotationAxisAngle(before.GetRow(2), roll);
        }
        else
        {
            // The orientation is made anew from the target's axes and the two stored angles each
            // time. Only the tilt is limited, and roll plays no part, so the horizon stays level
            // with the target's plane.
            m_VerticalAngle = std::clamp(m_VerticalAngle + pitch,
                                         m_Constants.noFreeRotateMinVerticalAngle * DEGREES_TO_RADIANS,
                                         m_Constants.noFreeRotateMaxVerticalAngle * DEGREES_TO_RADIANS);
            m_HorizontalAngle -= yaw;
            const Matrix33& target = m_TargetBasis.m_Orientation;
            orientation = target * Matrix33::CreateRotationAxisAngle(target.GetRow(0), m_VerticalAngle) *
                          Matrix33::CreateRotationAxisAngle(target.GetRow(1), m_HorizontalAngle);
        }
        GalaxyPosition lookAt = m_TargetBasis.m_Position;
        if (isFrontEndOpen)
        {
            const float t = std::clamp(m_TransitionTimer.GetElapsedTime() / m_Constants.transitionTime, 0.0f, 1.0f);
            // The logo and cinematic screens look straight at the target; the
            // others shift the view aside to leave room for their panels.
            const int screen = MainViewInterface::Get().GetFrontEndScreenIndex();
            // The minimum and the maximum let the blend move one way only, so it does not jump
            // when the timer starts again. With the blend at 1 and t at 0.25 the first branch
            // gives 0.75, and it reaches 0 at t = 1; in the second branch a fresh t of 0 leaves
            // the blend as it was.
            if (screen >= 0 && screen <= 2)
            {
                m_FrontEndOffsetBlend = std::min(m_FrontEndOffsetBlend, 1.0f - t);
            }
            else
            {
                m_FrontEndOffsetBlend = std::max(m_FrontEndOffsetBlend, t);
            }
            // The shift is a share of the distance, so the target keeps its place on the screen at
            // any zoom.
            lookAt += (orientation.GetRow(0) * m_Constants.frontEndHorizontalOffsetPercentage +
                       orientation.GetRow(1) * m_Constants.frontEndVerticalOffsetPercentage) *
                      (m_FrontEndOffsetBlend * m_DistanceToTarget);
            lookAt.Normalize();
        }
        // Row 2 is the direction of view, so the camera stands that far behind the point it looks
        // at.
        GalaxyPosition position = lookAt + orientation.GetRow(2) * -m_DistanceToTarget;
        position.Normalize();
        if (m_galaxy != nullptr)
        {
            // Only noted here; the next UpdateZoomDistance refuses to zoom further out while it is
            // set. With a multiplier of 2 and a galaxy radius of 1000, that is when the camera
            // stands more than 2000 from the centre.
            m_IsZoomOutBlocked = Distance(m_galaxy->GetCenter(), position) >
                                 m_Constants.maxDistanceMult * m_galaxy->GetSpatialRadius();
        }
        GalaxyBasis basis;
        // Built again from the forward and up axes because the free rotate branch multiplies onto
        // its own earlier result, where rounding errors would otherwise add up.
        basis.m_Orientation = Matrix33::CreateOrientation(orientation.GetRow(2), orientation.GetRow(1));
        basis.m_Orientation.Orthonormalize();
        basis.m_Position = position;
        // The shake is laid over the finished basis, after the limit check above, and leaves the
        // target, the angles and the distance alone.
        ApplyShake(basis);
        m_pCamera->SetBasis(basis);
    }

    // While a zoom runs this picks a focus, slides the camera along the line to it and puts the
    // target ahead of the new place, so UpdateRotation ends up with the camera there. Without a
    // zoom only the minimum distance is enforced.
    void CameraController::UpdateZoom(float dt)
    {
        if (m_ZoomSpeed > 0.0f)
        {
            if (IsZoomToCursorEnabled())
            {
                float threshold = m_Constants.zoomSpeedTargettingThreshold;
                // The modifier also slowed the zoom in BeginWheelZoom, so the threshold shrinks by
                // the same factor; otherwise a slow zoom might never be fast enough to aim.
                if (IsModifierHeld())
                {
                    threshold *= m_Constants.slowZoomMult;
                }
                // The right button held turns the view; it does not aim.
                if (m_IsZoomToCursor && m_ZoomSpeed > threshold && !InputState::Get().IsCursorButtonDown(1))
                {
                    const ZoomFocusPos focus = GetZoomFocusPos(m_Constants.gravWellZoomMultiplier, true);
                    if (focus.isValid)
                    {
                        m_ZoomFocus = focus;
                    }
                }
            }
            else if (m_galaxy != nullptr && m_ZoomFocus.type != ZoomFocusType::Entity)
            {
                // Zooming at the view's centre: keep the focus on the plane of
                // the well that holds the target.
                Entity* well = FindGravityWell(*m_galaxy, m_TargetBasis.m_Position);
                const ISpatial* spatial = well != nullptr ? well->GetISpatialPtr() : nullptr;
                if (spatial != nullptr)
                {
                    const Vector3 offset = spatial->GetPosition().GetVectorToPrecise(m_ZoomFocus.pos);
                    // Row 1 is the normal of the well's plane, so this is the height of the focus
                    // above or below it. Up to one unit is let pass; beyond that the focus is set
                    // anew where the ray through the middle of the screen meets the plane.
                    if (std::fabs(Vector3::Dot(offset, spatial->GetOrientation().GetRow(1))) > 1.0f)
                    {
                        const Point centre = m_pCamera->GetScreenArea().GetCenter();
                        const ZoomFocusPos focus = BuildCloseFocus(well, m_pCamera->GetPickRayDirection(centre), centre,
                                                                   centre, CENTER_FOCUS_WELL_MULTIPLIER);
                        if (focus.isValid)
                        {
                            m_ZoomFocus = focus;
                        }
                    }
                }
            }
            // An entity once found ends the aiming for this wheel step, so later updates do not
            // trade it for something else under the cursor.
            if (m_ZoomFocus.isValid && m_ZoomFocus.type == ZoomFocusType::Entity)
            {
                m_IsZoomToCursor = false;
            }
            const float minimum = GetMinimumDistance(m_ZoomFocus.zoomTarget);
            if (m_ZoomFocus.isValid)
            {
                const GalaxyPosition& cameraAt = m_pCamera->GetPosition();
                const Vector3 toFocus = cameraAt.GetVectorToPrecise(m_ZoomFocus.pos);
                // From here on the distance is the one from the camera to the focus and not to the
                // old target, as the zoom has to close in on the focus.
                m_DistanceToTarget = toFocus.GetLength();
                UpdateZoomDistance(dt, minimum);
                const Vector3 u = toFocus.GetNormalized();
                Vector3 v = cameraAt.GetVectorToPrecise(m_TargetBasis.m_Position).GetNormalized();
                // Zooming out bends the line of sight a little towards the focus on each update,
                // so the focus drifts back to the middle of the screen. A locked entity that is no
                // orbit body, and so may be moving, has a factor of its own.
                if (!m_IsZoomingIn)
                {
                    const bool isLocked = m_Constants.zoomToCursorLocksOnMovingEntities &&
                                          m_ZoomFocus.type == ZoomFocusType::Entity &&
                                          m_ZoomFocus.zoomTarget != nullptr &&
                                          m_ZoomFocus.zoomTarget->GetIOrbitBodyPtr() == nullptr;
                    const float k = (isLocked ? m_Constants.entityRecenteringFactor
                                              : m_Constants.defaultRecenteringFactor) * dt;
                    v = (u * k + v).GetNormalized();
                }
                // The first step finds the camera's new place on the line to the focus, the second
                // puts the target ahead of it along the line of sight. If the distance goes from
                // 100 to 80, the camera comes 20 nearer to the focus and the target lies 80 in
                // front of it. The focus thus keeps its place on the screen while zooming in.
                GalaxyPosition target = m_ZoomFocus.pos + u * -m_DistanceToTarget;
                target.Normalize();
                target += v * m_DistanceToTarget;
                target.Normalize();
                m_TargetBasis.m_Position = target;
            }
            else
            {
                // No focus to aim at: the distance still follows the wheel
                // and the speed decays, so the zoom cannot hang.
                UpdateZoomDistance(dt, minimum);
            }
        }
        // Done without a zoom too, because other calls may have changed the focus and with it the
        // minimum.
        m_DistanceToTarget = std::max(m_DistanceToTarget, GetMinimumDistance(m_ZoomFocus.zoomTarget));
    }

    void CameraController::UpdateZoomDistance(float dt, float minimumDistance)
    {
        const float pc = GetZoomPowerConstant();
        // The logarithm of the base is divided by below, so a base of 1 would give a division by
        // zero and a smaller one would turn the direction round.
        if (Math::IsFinite(pc) && pc > 1.0f)
        {
            const float d = std::max(m_DistanceToTarget, minimumDistance);
            // The distance is seen as a power of the base and the zoom changes the exponent, so
            // equal steps change the distance by equal ratios. With a base of 2, a distance of 64
            // has the exponent 6; zooming in by half a step gives 2 to the 5.5, about 45.
            const float t = std::log(d) / std::log(pc);
            const float direction = m_IsZoomingIn ? -1.0f : 1.0f;
            const float next = std::pow(pc, t + m_ZoomSpeed * dt * direction);
            const float difference = next - m_DistanceToTarget;
            const float sign = difference >= 0.0f ? 1.0f : -1.0f;
            const bool isBlocked = next > m_DistanceToTarget && m_IsZoomOutBlocked;
            // The new distance counts only if it lies in the direction asked for. Zooming in at 50
            // with a minimum of 80 starts from 80 and may give 74.6, which is further out than 50,
            // so it is dropped and the last line raises the distance to the minimum instead.
            if (sign == direction && !isBlocked && Math::IsFinite(next))
            {
                m_DistanceToTarget = next;
            }
        }
        // The speed falls even when the step was refused, so a blocked zoom still comes to its
        // end.
        m_ZoomSpeed = std::max(0.0f, m_ZoomSpeed - m_Constants.secondsPerZoom * 2.7182817f * dt);
        m_DistanceToTarget = std::max(m_DistanceToTarget, minimumDistance);
    }

    // Finds where a ray from the camera meets the plane of the well. The focus comes back invalid
    // when there is no such point, or when the well is NULL, not explored by the local player or
    // without a place in space.
    CameraController::ZoomFocusPos CameraController::BuildCloseFocus(Entity* well, const Vector3& rayDirection,
                                                                     const Point& screenPoint, const Point& cursor,
                                                                     float multiplier) const
    {
        ZoomFocusPos focus;
        const IOrbitBody* body = well != nullptr ? well->GetIOrbitBodyPtr() : nullptr;
        const ISpatial* spatial = well != nullptr ? well->GetISpatialPtr() : nullptr;
        if (body == nullptr || spatial == nullptr || !body->IsExploredByLocalPlayer())
        {
            return focus;
        }
        const Vector3 normal = spatial->GetOrientation().GetRow(1);
        const Vector3 toWell = m_pCamera->GetPosition().GetVectorToPrecise(spatial->GetPosition());
        const float denominator = Vector3::Dot(rayDirection, normal);
        // The ray runs along the plane and would meet it nowhere or absurdly far away.
        if (std::fabs(denominator) < 1.0e-6f)
        {
            return focus;
        }
        // The height over the plane divided by how fast the ray loses it: 100 units above, with a
        // ray going down at 0.5 per unit, gives 200 units along the ray.
        const float along = Vector3::Dot(toWell, normal) / denominator;
        // Zero or less means the plane lies behind the camera or passes through it. Written as a
        // negation so that a value that is not a number is turned away too.
        if (!(along > 0.0f))
        {
            return focus;
        }
        Vector3 fromWell = rayDirection * along - toWell;
        // The point may not leave the well's radius times the multiplier. A ray that meets the
        // plane further out is pulled back to that edge along the line to the centre.
        fromWell.ClampLength(WellRadius(*well) * multiplier);
        focus.pos = spatial->GetPosition() + fromWell;
        focus.pos.Normalize();
        Point projected;
        // Because of that limit the point may lie away from the cursor, so its distance is
        // measured on the screen again. If it cannot be projected, the distance of the screen
        // point itself is used.
        focus.screenDistance = m_pCamera->ProjectGalaxyPosition(focus.pos, projected)
                                   ? Math::Length2D(float(projected.x - cursor.x), float(projected.y - cursor.y))
                                   : Math::Length2D(float(screenPoint.x - cursor.x), float(screenPoint.y - cursor.y));
        focus.orbitBody = well;
        focus.type = ZoomFocusType::Close;
        focus.isValid = true;
        return focus;
    }

    // Gathers up to three candidates, the entity under the cursor, a point on the plane of the
    // current well and another well on the screen, and chooses mainly by their distance from the
    // cursor in pixels. GetMouseOverEntity is asked only if the constants allow snapping to
    // entities.
    CameraController::ZoomFocusPos CameraController::GetZoomFocusPos(float multiplier, bool isZoomStep) const
    {
        const Point cursor = InputState::Get().GetCursorPosition();
        ZoomFocusPos entityFocus;
        if (m_Constants.zoomToCursorSnapsToEntities)
        {
            Entity* under = MainViewInterface::Get().GetMouseOverEntity();
            if (under != nullptr && under->GetIRenderPtr() != nullptr)
            {
                // An entity already being zoomed to keeps its focus as it is, with the screen
                // distance stored at the time it was chosen.
                if (m_IsZoomToCursor && m_ZoomFocus.IsEntityFocus() && m_ZoomFocus.zoomTarget == under)
                {
                    entityFocus = m_ZoomFocus;
                }
                else
                {
                    entityFocus.pos = RenderBasisOf(*under, m_CameraID).m_Position;
                    entityFocus.zoomTarget = under;
                    entityFocus.orbitBody = IMainViewIcon::FindOrbitBodyAncestor(*under);
                    entityFocus.type = ZoomFocusType::Entity;
                    entityFocus.isValid = true;
                    Point projected;
                    entityFocus.screenDistance =
                        m_pCamera->ProjectGalaxyPosition(entityFocus.pos, projected)
                            ? Math::Length2D(float(projected.x - cursor.x), float(projected.y - cursor.y))
                            : 0.0f;
                }
            }
        }
        Entity* well = m_ZoomFocus.orbitBody;
        if (m_galaxy != nullptr)
        {
            Entity* atCamera = FindGravityWell(*m_galaxy, m_pCamera->GetPosition());
            const bool isInsideFocusWell =
                well != nullptr && well->GetISpatialPtr() != nullptr &&
                Distance(well->GetISpatialPtr()->GetPosition(), m_pCamera->GetPosition()) < WellRadius(*well);
            // The focus's well is kept as long as the camera is inside it or is in no well at all.
            // Once the camera is in some well and outside the focus's, the camera's well takes
            // over.
            if (well == nullptr || (atCamera != nullptr && !isInsideFocusWell))
            {
                well = atCamera;
            }
        }
        const Vector3 ray = m_pCamera->GetPickRayDirection(cursor);
        const ZoomFocusPos closeFocus = BuildCloseFocus(well, ray, cursor, cursor, multiplier);
        // A point on the plane that was not pulled back lies right under the cursor, at about 0
        // pixels, so an entity would seldom win by distance alone. The last condition lets it win
        // within the snap distance if it belongs to the same well: with a snap distance of 30, an
        // entity at 25 is taken.
        if (entityFocus.isValid &&
            (!closeFocus.isValid || entityFocus.screenDistance < closeFocus.screenDistance ||
             (entityFocus.screenDistance < m_Constants.distanceToEntitySnap && entityFocus.orbitBody == well)))
        {
            return entityFocus;
        }
        const ZoomFocusPos farFocus = BuildFarFocus(cursor, isZoomStep);
        if (!closeFocus.isValid)
        {
            return farFocus;
        }
        if (!farFocus.isValid || farFocus.orbitBody == closeFocus.orbitBody)
        {
            return closeFocus;
        }
        // A point on the far well's own plane, which is invalid when that well has not been
        // explored.
        const ZoomFocusPos second = BuildCloseFocus(farFocus.orbitBody, ray, cursor, cursor, multiplier);
        // The far well wins if it is no further from the cursor than the close point and is either
        // within the tolerance or already the focus's well. With the close point at 40, the far
        // well at 12 and a tolerance of 20 it is taken. The point on its plane replaces it only if
        // more than 2 pixels nearer: at 9 it does, at 11 it does not.
        if (farFocus.screenDistance <= closeFocus.screenDistance &&
            (farFocus.screenDistance <= m_Constants.iconZoomTolerance ||
             (m_ZoomFocus.isValid && farFocus.orbitBody == m_ZoomFocus.orbitBody)))
        {
            return second.isValid && second.screenDistance < farFocus.screenDistance - 2.0f ? second : farFocus;
        }
        return second.isValid && second.screenDistance < closeFocus.screenDistance - 2.0f ? second : closeFocus;
    }

    // Looks for the star or planet whose point on the screen is nearest to the cursor, and may
    // hand over to a nearby unit at the end. Ties keep the earlier body, and stars come before
    // planets.
    CameraController::ZoomFocusPos CameraController::BuildFarFocus(const Point& cursor, bool isZoomStep) const
    {
        ZoomFocusPos focus;
        const GalaxyViewCamera* view = GalaxyViewCamera::Get(CameraID::Enum(m_CameraID));
        if (m_galaxy == nullptr || view == nullptr)
        {
            return focus;
        }
        // Only wells the last frame drew count: their screen points are that frame's.
        const int previousFrame = view->GetFrame() - 1;
        // Practically no limit. During a zoom step from inside a well, another well has to be
        // within a set number of pixels, so that a step near the edge does not throw the view out
        // to a distant icon.
        float limit = 3.4028235e38f;
        if (isZoomStep)
        {
            const Entity* atCamera = FindGravityWell(*m_galaxy, m_pCamera->GetPosition());
            if (atCamera != nullptr)
            {
                limit = FAR_FOCUS_PIXELS_INSIDE_WELL;
            }
        }
        const bool isAllShown = m_galaxy->IsFullVisibilityEnabled();
        const int localPlayer = m_galaxy->GetGame().GetLocalPlayerIndex();
        for (const EntityList* bodies : {m_galaxy->GetStarEntities(), m_galaxy->GetPlanetEntities()})
        {
            if (bodies == nullptr)
            {
                continue;
            }
            for (Entity* body : *bodies)
            {
                const IRender* render = body->GetIRenderPtr();
                IOrbitBody* orbitBody = body->GetIOrbitBodyPtr();
                if (render == nullptr || orbitBody == nullptr)
                {
                    continue;
                }
                const RenderVisibility& record = render->GetVisibility(CameraID::Enum(m_CameraID));
                // Both stamps are needed: one for having been in view, the other for the screen
                // point. If either is older, the point may be from where the body used to be.
                if (record.m_FrustumHitFrame != previousFrame || record.m_ScreenSpaceFrame != previousFrame)
                {
                    continue;
                }
                const PlayerOrbitBodyInfo* info =
                    localPlayer >= 0 ? orbitBody->GetConstPlayerOrbitBodyInfo(localPlayer) : nullptr;
                // Wells the local player does not know are not offered, as the zoom would give
                // them away. Without a local player there is no information, so nothing is offered
                // unless full visibility is on.
                if (!isAllShown && (info == nullptr || !info->IsKnownByConnection()))
                {
                    continue;
                }
                const float distance = Math::Length2D(float(record.m_ScreenPoint.x - cursor.x),
                                                      float(record.m_ScreenPoint.y - cursor.y));
                if (distance < limit && (!focus.isValid || distance < focus.screenDistance))
                {
                    focus.isValid = true;
                    focus.type = ZoomFocusType::Far;
                    focus.pos = record.m_RenderBasis.m_Position;
                    focus.orbitBody = body;
                    focus.screenDistance = distance;
                }
            }
        }
        // A zoom step towards a unit nearer the cursor than the well, in the
        // focus's well or in none, zooms to that unit instead.
        float entityDistance = 0.0f;
        Entity* nearest = isZoomStep ? MainViewInterface::Get().GetNearestEntityToCursor(entityDistance) : nullptr;
        const IRender* nearestRender = nearest != nullptr ? nearest->GetIRenderPtr() : nullptr;
        // A unit can only take the place of a well that was found; with no well within the limit
        // it is passed over.
        if (focus.isValid && nearestRender != nullptr && entityDistance < focus.screenDistance &&
            nearestRender->GetVisibility(CameraID::Enum(m_CameraID)).IsRenderBasisValid())
        {
            Entity* ancestor = IMainViewIcon::FindOrbitBodyAncestor(*nearest);
            if (ancestor == nullptr || ancestor == m_ZoomFocus.orbitBody)
            {
                focus.type = ZoomFocusType::Entity;
                focus.pos = RenderBasisOf(*nearest, m_CameraID).m_Position;
                focus.zoomTarget = nearest;
                focus.orbitBody = ancestor;
                focus.screenDistance = entityDistance;
            }
        }
        return focus;
    }

    // Moves the target straight to the entity. The entity must have a render and a spatial
    // interface, which ZoomToEntity has checked.
    void CameraController::FocusOnEntity(Entity& entity, bool useDistance, float distance)
    {
        m_TargetBasis = RenderBasisOf(entity, m_CameraID);
        if (!g_Settings.GetBool(Settings::Index::IsCameraFreeRotateEnabled) && m_galaxy != nullptr)
        {
            if (Entity* well = FindGravityWell(*m_galaxy, entity.GetISpatialPtr()->GetPosition()))
            {
                // Without free rotation the angles are counted from the target's axes. Taking
                // these from the well keeps the tilt relative to its plane and not to however the
                // entity happens to be turned.
                m_TargetBasis.m_Orientation = well->GetISpatialPtr()->GetOrientation();
                m_TargetBasis.m_Orientation.Orthonormalize();
            }
        }
        const float toEntity = Distance(m_pCamera->GetPosition(), entity.GetISpatialPtr()->GetPosition());
        // Without a given distance the camera never moves further out: from 500, an entity 300
        // away gives 300, while one 900 away leaves 500.
        m_DistanceToTarget = useDistance ? distance : std::min(m_DistanceToTarget, toEntity);
    }

    void CameraController::ZoomToEntity(Entity& requested, bool transition, bool useDistance, float distance)
    {
        Entity* entity = &requested;
        // A squad is shown through its first undocked fighter, if it has one; the focus, the
        // minimum distance and the tutorial notice below all then go by that fighter.
        if (const ISquad* squad = entity->GetISquadPtr())
        {
            if (Entity* fighter = squad->GetFirstUndockedFighter())
            {
                entity = fighter;
            }
        }
        if (entity->GetIRenderPtr() == nullptr || entity->GetISpatialPtr() == nullptr)
        {
            return;
        }
        // A flight is only recorded here and carried out by UpdateTransition, which runs in front
        // end mode alone. In all other cases the target jumps to the entity at once.
        if (m_IsFrontEndMode && transition)
        {
            m_IsMovingToEntity = true;
            m_TransitionTimer.Start();
            m_TransitionStartOrientation = m_pCamera->GetOrientation();
            m_TransitionStartBasis = m_TargetBasis;
            m_TransitionEndBasis = RenderBasisOf(*entity, m_CameraID);
            m_TransitionStartDistance = m_DistanceToTarget;
            m_TransitionEndDistance = useDistance ? distance : m_DistanceToTarget;
            // Expresses the present view as angles from the target's axes, so the flight begins
            // with the view the user has now even if it came from free rotation.
            DeriveAngles(m_TransitionStartOrientation);
        }
        else
        {
            FocusOnEntity(*entity, useDistance, distance);
        }
        m_DistanceToTarget = std::max(m_DistanceToTarget, GetMinimumDistance(entity));
        // A wheel zoom still running would carry on from the new place and change the distance
        // just set.
        m_ZoomSpeed = 0.0f;
        ZoomFocusPos focus;
        focus.pos = RenderBasisOf(*entity, m_CameraID).m_Position;
        focus.orbitBody = IMainViewIcon::FindOrbitBodyAncestor(*entity);
        focus.zoomTarget = entity;
        focus.type = ZoomFocusType::Entity;
        focus.isValid = true;
        m_ZoomFocus = focus;
        if (m_galaxy != nullptr && entity->GetDef() != nullptr)
        {
            const IPlayerOwned* owned = entity->GetIPlayerOwnedPtr();
            m_galaxy->GetTutorialNotices().NotifyTutorialEvent(GalaxyTutorialEventType::EntityFocused,
                                                               entity->GetDef()->name,
                                                               owned != nullptr ? owned->GetPlayerIndex() : -1);
        }
    }

    // Has to be called while the entity can still be read, since the shake's origin is worked out
    // from it one last time.
    void CameraController::OnEntityReleased(const Entity& entity)
    {
        if (m_Shake.entity == &entity)
        {
            // The shake keeps its origin where the entity was.
            m_Shake.origin = GetShakeOrigin();
            m_Shake.offset = Vector3();
            m_Shake.entity = nullptr;
        }
        if (m_ZoomFocus.zoomTarget == &entity)
        {
            // Only the target goes. The position stays as the focus, and IsEntityFocus is false
            // from now on, so strafing works again.
            m_ZoomFocus.zoomTarget = nullptr;
        }
        if (m_ZoomFocus.orbitBody == &entity)
        {
            // Without its well the focus as a whole is given up, including a target that still
            // exists.
            m_ZoomFocus = ZoomFocusPos();
        }
    }

    void CameraController::FocusAtGameStart(Entity& planet)
    {
        m_HorizontalAngle = 0.0f;
        m_VerticalAngle = 1.0471976f;
        // A ready module constructor at the planet, else its first child, else the planet.
        Entity* focus = &planet;
        if (const IParent* parent = planet.GetIParentPtr())
        {
            Entity* first = nullptr;
            Entity* constructor = nullptr;
            for (Entity* child : parent->GetChildren())
            {
                first = first != nullptr ? first : child;
                const IModuleConstructor* builder = child != nullptr ? child->GetIModuleConstructorPtr() : nullptr;
                if (builder != nullptr && builder->IsModuleConstructor())
                {
                    constructor = child;
                    break;
                }
            }
            focus = constructor != nullptr ? constructor : first != nullptr ? first : &planet;
        }
        const IUserInterface* ui = focus->GetIUserInterfacePtr();
        // The start distance is 25 times the minimum: a minimum of 40 gives 1000.
        const float distance = (ui != nullptr ? ui->GetMinZoomDistance() : MIN_DISTANCE) * 25.0f;
        m_DistanceToTarget = distance;
        const IPlayerOwned* owned = focus->GetIPlayerOwnedPtr();
        const bool isOwnedByActive =
            owned != nullptr && m_galaxy != nullptr && owned->GetPlayerIndex() == m_galaxy->GetActivePlayerIndex();
        const GalaxySystems* systems = m_galaxy != nullptr ? m_galaxy->GetSystems() : nullptr;
        // The view jumps to the entity only if the active player owns it or the sensors may see
        // it, so the start does not reveal something hidden.
        if (isOwnedByActive || (systems != nullptr && systems->sensors.IsPotentiallyVisible(*focus)))
        {
            ZoomToEntity(*focus, false, false, 0.0f);
        }
        // ZoomToEntity may have shortened the distance to that between the camera and the entity,
        // so the start distance is put back.
        m_DistanceToTarget = distance;
        m_ZoomSpeed = 0.0f;
        if (const ISpatial* spatial = focus->GetISpatialPtr())
        {
            // Replaces the entity focus just made with a fixed point, so the camera does not
            // follow the entity from the start and strafing works at once.
            SetZoomFocusPosition(spatial->GetPosition());
        }
        Update();
    }

    GalaxyPosition CameraController::GetShakeOrigin() const
    {
        if (m_Shake.entity != nullptr && m_Shake.entity->GetISpatialPtr() != nullptr)
        {
            // With an entity the origin is worked out anew on each call and so travels along with
            // it, keeping the offset it had when the shake began.
            GalaxyPosition origin = m_Shake.entity->GetISpatialPtr()->GetPosition() + m_Shake.offset;
            origin.Normalize();
            return origin;
        }
        return m_Shake.origin;
    }

    float CameraController::GetShakeFalloff(const GalaxyPosition& origin) const
    {
        const float d = Distance(m_pCamera->GetPosition(), origin);
        // The inner tenth of the radius shakes in full, beyond it the strength falls off in a
        // straight line. With a radius of 100, a distance of 5 gives 1, 50 gives 0.5 and 120 gives
        // 0.
        if (d <= m_Shake.radius / 10.0f)
        {
            return 1.0f;
        }
        // Guards the division below; a radius of zero only has an effect exactly at its origin,
        // through the test above.
        if (!(m_Shake.radius > 0.0f))
        {
            return 0.0f;
        }
        return std::clamp(1.0f - d / m_Shake.radius, 0.0f, 1.0f);
    }

    void CameraController::Shake(Entity* entity, const GalaxyPosition& origin, float radius, float strength,
                                 float duration)
    {
        if (entity != nullptr && entity->GetISpatialPtr() == nullptr)
        {
            return;
        }
        ShakeState shake;
        shake.entity = entity;
        shake.origin = origin;
        if (entity != nullptr)
        {
            shake.offset = entity->GetISpatialPtr()->GetPosition().GetVectorToPrecise(origin);
        }
        shake.radius = radius;
        shake.startTime = RealTime();
        shake.strength = 1.0f;
        // Stored before the duration is known because GetShakeOrigin and GetShakeFalloff read the
        // member. A new shake replaces the running one, along with the drift it had gathered.
        m_Shake = shake;
        // Zero asks for a duration worked out from the distance: with limits of 1 and 3 seconds, a
        // falloff of 0.5 and a strength of 2 it is (2 * 0.5 + 1) * 2 = 4 seconds.
        if (duration == 0.0f)
        {
            const float falloff = GetShakeFalloff(GetShakeOrigin());
            duration = ((m_Constants.shakeMaxDuration - m_Constants.shakeMinDuration) * falloff +
                        m_Constants.shakeMinDuration) *
                       strength;
        }
        m_Shake.duration = duration;
    }

    void CameraController::ApplyShake(GalaxyBasis& basis)
    {
        if (!g_Settings.GetBool(Settings::Index::ShakeCamera))
        {
            return;
        }
        const float now = RealTime();
        // Also leaves when the duration is zero, which keeps the division by it below from being
        // reached.
        if (!(now - m_Shake.startTime < m_Shake.duration))
        {
            return;
        }
        // New random values are drawn only after each shakeFrameTime. The updates in between use
        // the stored ones again, so the pace of the shaking does not depend on the frame rate.
        if (now - m_Shake.lastFrameTime > m_Constants.shakeFrameTime)
        {
            m_Shake.lastFrameTime = now;
            const float progress = std::min((now - m_Shake.startTime) / m_Shake.duration, 1.0f);
            RandomStream& stream = g_Core.GetRandomStream();
            const auto gaussian = [&stream](float x, float y, float z) {
                // Drawn into locals one by one, since the order in which function arguments are
                // evaluated is unspecified and the stream's values could otherwise go to different
                // axes.
                const float gx = stream.RandomGaussian();
                const float gy = stream.RandomGaussian();
                const float gz = stream.RandomGaussian();
                return Vector3(gx * x, gy * y, gz * z);
            };
            const Constants& c = m_Constants;
            m_Shake.translation = gaussian(c.shake_xtrans, c.shake_ytrans, c.shake_ztrans);
            // The plain shake is replaced with each draw, while the destabilising part adds to
            // what is there and so wanders. Both are scaled by the factor below.
            m_Shake.destabiliseTranslation +=
                gaussian(c.destabilise_xtrans, c.destabilise_ytrans, c.destabilise_ztrans);
            m_Shake.rotation = gaussian(c.shake_xrot, c.shake_yrot, c.shake_zrot);
            m_Shake.destabiliseRotation += gaussian(c.destabilise_xrot, c.destabilise_yrot, c.destabilise_zrot);
            const Entity* target = m_ZoomFocus.IsEntityFocus() ? m_ZoomFocus.zoomTarget : nullptr;
            if (target != nullptr && (target->GetISquadPtr() != nullptr || target->GetIFighterPtr() != nullptr))
            {
                m_Shake.translation *= c.translationReductionFactorForFighters;
                m_Shake.destabiliseTranslation *= c.translationReductionFactorForFighters;
            }
            const float fade = (1.0f - progress) * (1.0f - progress);
            // The weaker of distance and time decides. Halfway through, the fade is 0.5 * 0.5 =
            // 0.25, so a falloff of 0.5 no longer matters and the factor is 0.25.
            const float factor = std::min(GetShakeFalloff(GetShakeOrigin()), fade) * m_Shake.strength;
            m_Shake.translation *= factor;
            m_Shake.rotation *= factor;
            m_Shake.destabiliseTranslation *= factor;
            m_Shake.destabiliseRotation *= factor;
        }
        basis.m_Position += m_Shake.translation + m_Shake.destabiliseTranslation;
        basis.m_Position.Normalize();
        const Vector3 turn = m_Shake.rotation + m_Shake.destabiliseRotation;
        Matrix33& o = basis.m_Orientation;
        // All three axes come from the orientation before the shake, since the new value is
        // assigned only after the whole product is done.
        o = o * Matrix33::CreateRotationAxisAngle(o.GetRow(0), turn.x) *
            Matrix33::CreateRotationAxisAngle(o.GetRow(1), turn.y) *
            Matrix33::CreateRotationAxisAngle(o.GetRow(2), turn.z);
        o.Orthonormalize();
    }

    // Finds the horizontal angle that makes UpdateRotation look the way the given orientation
    // does. The view direction is flattened onto the target's plane and measured against the
    // target's forward axis, so m_TargetBasis has to be up to date first.
    void CameraController::DeriveHorizontalAngle(const Matrix33& orientation)
    {
        const Vector3 up = m_TargetBasis.m_Orientation.GetRow(1);
        const Vector3 forward = orientation.GetRow(2) - orientation.GetRow(2).ProjectOnto(up);
        m_HorizontalAngle = -SignedAngle(forward, m_TargetBasis.m_Orientation.GetRow(2), up);
    }

    void CameraController::DeriveAngles(const Matrix33& orientation)
    {
        DeriveHorizontalAngle(orientation);
        const Vector3 right = orientation.GetRow(0);
        const Vector3 targetUp = m_TargetBasis.m_Orientation.GetRow(1);
        // The part of the target's up axis along the camera's right axis is taken out, so that
        // both vectors lie in the plane of the tilt and the angle between them is the tilt alone.
        const Vector3 flattened = targetUp - targetUp.ProjectOnto(right);
        m_VerticalAngle = -SignedAngle(orientation.GetRow(1), flattened, right);
    }

    void CameraController::UpdateTransition()
    {
        if (!m_IsMovingToEntity)
        {
            return;
        }
        const float c = m_TransitionTimer.GetElapsedTime() / m_Constants.transitionTime;
        if (c > 1.0f)
        {
            m_IsMovingToEntity = false;
            m_TargetBasis = m_TransitionEndBasis;
            m_DistanceToTarget = m_TransitionEndDistance;
            // The end basis has axes of its own, so the old angle would now point elsewhere.
            // Deriving it from the camera's present orientation keeps the view from jumping as the
            // flight ends.
            DeriveHorizontalAngle(m_pCamera->GetOrientation());
            return;
        }
        // Eases in and out: a quarter of the time covers 0.125 of the way, half covers 0.5 and
        // three quarters cover 0.875.
        const float e = c < 0.5f ? 2.0f * c * c : 1.0f - 2.0f * (1.0f - c) * (1.0f - c);
        m_DistanceToTarget = m_TransitionStartDistance + (m_TransitionEndDistance - m_TransitionStartDistance) * e;
        const Vector3 d = m_TransitionStartBasis.m_Position.GetVectorToPrecise(m_TransitionEndBasis.m_Position);
        const float length = d.GetLength();
        if (!(length > 0.0f))
        {
            // Already at the entity: nothing to fly along, nothing to turn.
            return;
        }
        const Vector3 n = d / length;
        const float x = m_Constants.transitionSplineExtension * length;
        const Matrix33& start = m_TransitionStartOrientation;
        // Both vectors have unit length, so 0.5 means an entity within 60 degrees of the view
        // direction. The path then swings out wider than it does for one to the side or behind.
        const float g = Vector3::Dot(start.GetRow(2), n) >= 0.5f ? 7.0f : 2.0f;
        Vector3 p0 = start.GetRow(0) * (g * x);
        // The control point goes to the side away from the entity, which makes the path leave the
        // start towards the entity's side.
        if (Vector3::Dot(start.GetRow(0), n) > 0.0f)
        {
            p0 = -p0;
        }
        const Vector3 p3 = n * (length + x);
        const float e2 = e * e;
        const float e3 = e2 * e;
        // A Catmull-Rom curve taken relative to the start, whose own term is therefore zero and
        // left out. For e = 0 the offset is 0 and for e = 1 it is exactly d, while p0 and p3 only
        // shape the way between.
        const Vector3 offset = (p0 * (-e3 + 2.0f * e2 - e) + d * (-3.0f * e3 + 4.0f * e2 + e) + p3 * (e3 - e2)) * 0.5f;
        // Begins again from the recorded start on each update, because the offset is counted from
        // there and would otherwise add up.
        m_TargetBasis = m_TransitionStartBasis;
        m_TargetBasis.m_Position += offset;
        m_TargetBasis.m_Position.Normalize();
        // The view turns about its own up axis towards the line to the entity, by the same eased
        // share as the movement. The angle is derived only now because it is counted from the
        // target basis set just above.
        const float a = SignedAngle(start.GetRow(2), n, start.GetRow(1));
        const Matrix33 turned = start * Matrix33::CreateRotationAxisAngle(start.GetRow(1), a * e);
        DeriveHorizontalAngle(turned);
    }

    void CameraController::PrintDebugText(DebugTextRender::StringList& lines, int entityClosestToCursor) const
    {
        const auto sectorLine = [&lines](const char16_t* format, const GalaxyPosition& p) {
            DebugTextRender::PrintWithColors(lines, format, p.m_SectorIndexX, p.m_SectorIndexY, p.m_SectorIndexZ,
                                             double(p.m_SectorPosition.x), double(p.m_SectorPosition.y),
                                             double(p.m_SectorPosition.z));
        };
        sectorLine(u"Camera Sector     : [%d %d %d][%f %f %f]", m_pCamera->GetPosition());
        sectorLine(u"Target Sector     : [%d %d %d][%f %f %f]", m_TargetBasis.m_Position);
        sectorLine(u"ZoomTarget Sector : [%d %d %d][%f %f %f]", m_ZoomFocus.pos);
        DebugTextRender::PrintWithColors(lines, u"distanceToTarget: %.1f", double(m_DistanceToTarget));
        // The value that the last GetMinimumDistance call stored; nothing is worked out anew here.
        DebugTextRender::PrintWithColors(lines, u"minDistanceToTarget: %.1f", double(m_MinimumDistance));
        DebugTextRender::PrintWithColors(lines, u"zoomPowerConstant: %.1f", double(GetZoomPowerConstant()));
        DebugTextRender::PrintWithColors(lines, u"Angles: Horizontal %.1f Vertical %.1f", double(m_HorizontalAngle),
                                         double(m_VerticalAngle));
        DebugTextRender::PrintWithColors(lines, u"EntityClosestToCursor %d", entityClosestToCursor);
        DebugTextRender::PrintWithColors(lines, u"ZoomSpeed: %.2f", double(m_ZoomSpeed));
        DebugTextRender::PrintWithColors(lines, u"fov: %f", double(m_pCamera->GetFieldOfView()));
        // An id of -1 stands for no entity.
        DebugTextRender::PrintWithColors(
            lines, u"ZoomType: %s OrbitBody: %d Target: %d ScreenDist: %.1f IsValid: %s",
            ZoomFocusType::ToName(m_ZoomFocus.type),
            m_ZoomFocus.orbitBody != nullptr ? m_ZoomFocus.orbitBody->GetEntityID() : -1,
            m_ZoomFocus.zoomTarget != nullptr ? m_ZoomFocus.zoomTarget->GetEntityID() : -1,
            double(m_ZoomFocus.screenDistance), m_ZoomFocus.isValid ? u"True" : u"False");
    }

    void CameraController::RenderStoredPosition() const
    {
        GalaxyDebugDraw::Sphere(m_StoredPosition, DEBUG_MARKER_RADIUS, Color::GetNamedColor(135));
    }

    // Marks the focus, the target and the galaxy's centre, each in its own colour. With no valid
    // focus none of the three is drawn.
    void CameraController::RenderZoomPosition() const
    {
        if (!m_ZoomFocus.isValid)
        {
            return;
        }
        GalaxyDebugDraw::Sphere(m_ZoomFocus.pos, DEBUG_MARKER_RADIUS, Color::GetNamedColor(135));
        GalaxyDebugDraw::Sphere(m_TargetBasis.m_Position, DEBUG_MARKER_RADIUS, Color::GetNamedColor(9));
        if (m_galaxy != nullptr)
        {
            GalaxyDebugDraw::Sphere(m_galaxy->GetCenter(), DEBUG_MARKER_RADIUS, Color::GetNamedColor(112));
        }
    }
}
