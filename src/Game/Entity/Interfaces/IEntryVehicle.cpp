/*
 * Flies a vehicle from a launcher to a point on a planet and releases it on impact.
 * CreateEntryVehicle makes and places the entity, then Launch sets the target, registers the
 * vehicle with the planet and queues the move. Update advances the state from APPROACHING to
 * IN_ATMOSPHERE, and once the move has run out, Impact spawns the effect and ReleaseSelf takes the
 * vehicle out of the planet's list and the galaxy. If the planet goes first, OnEntityReleased
 * clears the pointer and the next Update releases the vehicle.
 */
#include "Game/Entity/Interfaces/IEntryVehicle.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/LineMarker.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IEntryVehicleDefinition.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IRigidBody.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Render/Effect/AttachedEffectSpawnInfo.h"
#include "Game/Render/Effect/EffectSystems.h"
#include "Game/Render/Effect/SoundAtEntity.h"
#include "Game/Space/GalaxyBasis.h"

namespace Kvar
{
    namespace
    {
        // A missing entity, mesh part or mesh counts as radius 0, so the distance sums below need
        // no null checks of their own.
        float MeshRadiusOf(const Entity* entity)
        {
            const IMesh* mesh = entity != nullptr ? entity->GetIMeshPtr() : nullptr;
            return mesh != nullptr && mesh->HasMesh() ? mesh->GetMeshRadius() : 0.0f;
        }

        const ISpatial* SpatialOf(const Entity* entity)
        {
            return entity != nullptr ? entity->GetISpatialPtr() : nullptr;
        }
    }

    // Placement, velocity and parent are settled before Launch runs, so the OnLaunch hook and the
    // queued move start from the final state. The result is null when the launcher has no galaxy
    // or nothing was created.
    Entity* IEntryVehicle::CreateEntryVehicle(const EntityDefName& type, Entity& launcher, Entity* targetPlanet,
                                              const GalaxyPositionOffset& launchOffset,
                                              const Matrix33& launchOrientation,
                                              const GalaxyPositionOffset& impactPointOffset)
    {
        Galaxy* galaxy = launcher.GetGalaxy();
        Entity* made = galaxy != nullptr ? galaxy->CreateEntity(type) : nullptr;
        IEntryVehicle* vehicle = made != nullptr ? made->GetIEntryVehiclePtr() : nullptr;
        // An entity without an entry vehicle part is handed back as created: neither placed,
        // reparented nor launched.
        if (vehicle == nullptr)
        {
            return made;
        }
        if (IShipPhysics* physics = made->GetIShipPhysicsPtr())
        {
            physics->StopSteering();
        }
        if (IRigidBody* body = made->GetIRigidBodyPtr())
        {
            const IRigidBody* launcherBody = launcher.GetIRigidBodyPtr();
            // The vehicle starts with the launcher's own velocity, or at rest if the launcher has
            // no rigid body.
            body->SetLinearVelocity(launcherBody != nullptr ? launcherBody->GetLinearVelocity() : Vector3());
        }
        const ISpatial* launcherSpatial = launcher.GetISpatialPtr();
        if (ISpatialModification* modification = made->GetISpatialModificationPtr();
            modification != nullptr && launcherSpatial != nullptr)
        {
            GalaxyBasis& basis = modification->GetModifiableBasis();
            // The launch offset is resolved against the launcher's position and orientation.
            // Without a spatial part on the launcher this block is skipped and the vehicle stays
            // where it was created.
            basis.m_Position = launchOffset.GetPosition(launcherSpatial->GetPosition(), launcherSpatial->GetOrientation());
            basis.m_Orientation = launcherSpatial->GetOrientation() * launchOrientation;
            basis.m_Orientation.Orthonormalize();
        }
        // The vehicle becomes a child of the target planet. It leaves the old parent before
        // joining the new one, so it is not listed under both; with a null target it is only
        // removed.
        if (IChild* child = made->GetIChildPtr(); child != nullptr && child->GetParent() != targetPlanet)
        {
            if (Entity* parent = child->GetParent())
            {
                if (IParent* parentPart = parent->GetIParentPtr())
                {
                    parentPart->RemoveChild(made);
                }
            }
            if (IParent* planetPart = targetPlanet != nullptr ? targetPlanet->GetIParentPtr() : nullptr)
            {
                planetPart->AddChild(made);
            }
        }
        vehicle->Launch(targetPlanet, &launcher, impactPointOffset);
        return made;
    }

    void IEntryVehicle::Launch(Entity* targetPlanet, Entity* launcher, const GalaxyPositionOffset& impactPointOffset)
    {
        // A vehicle takes one target: a second launch while one is set is reported and returns
        // before anything changes.
        if (!VerifyText(m_pTargetPlanet == nullptr, u"m_pTargetPlanet == NULL"))
        {
            return;
        }
        m_pTargetPlanet = targetPlanet;
        if (IPlanet* planet = targetPlanet != nullptr ? targetPlanet->GetIPlanetPtr() : nullptr)
        {
            // This entry in the planet's list is balanced by the removal in ReleaseSelf.
            planet->AddIncomingEntryVehicle(*m_pOwner);
        }
        m_impactPointOffset = impactPointOffset;
        // GetImpactPoint reads both the target and the offset, so the two members must be set
        // before this call.
        const GalaxyPosition impactPoint = GetImpactPoint();
        // With a null target the state still becomes APPROACHING, and the first Update then finds
        // no planet and releases the vehicle.
        m_entryState = APPROACHING;
        if (IMove* move = m_pOwner->GetIMovePtr(); move != nullptr && targetPlanet != nullptr)
        {
            const ISpatial* planetSpatial = SpatialOf(targetPlanet);
            // The goal is passed as a vector from the planet's centre to the impact point, with
            // the planet as its reference.
            const Vector3 way =
                planetSpatial != nullptr ? planetSpatial->GetPosition().GetVectorTo(impactPoint) : Vector3();
            move->PushGoToPosition(way, targetPlanet);
        }
        OnLaunch(launcher);
        if (m_pDefinition != nullptr && launcher != nullptr)
        {
            // The sound plays at the launcher and not at the vehicle, so a launch without a
            // launcher is silent.
            PlaySoundAtEntity(m_pDefinition->LaunchSoundID.GetName(), launcher, GalaxyPositionOffset());
        }
    }

    float IEntryVehicle::GetAtmosphereEntryDistance() const
    {
        const ISpatial* planet = SpatialOf(m_pTargetPlanet);
        if (planet == nullptr)
        {
            return 0.0f;
        }
        // Three quarters of the gap between the planet's mesh and its spatial radius: a radius of
        // 1000 and a mesh radius of 600 give 300.
        return (planet->GetRadius() - MeshRadiusOf(m_pTargetPlanet)) * 0.75f;
    }

    GalaxyPosition IEntryVehicle::GetImpactPoint() const
    {
        const ISpatial* planet = SpatialOf(m_pTargetPlanet);
        if (planet == nullptr)
        {
            // With no planet to measure from, the vehicle's own position stands in for the impact
            // point.
            const ISpatial* own = SpatialOf(m_pOwner);
            return own != nullptr ? own->GetPosition() : GalaxyPosition();
        }
        return m_impactPointOffset.GetPosition(planet->GetPosition(), planet->GetOrientation());
    }

    void IEntryVehicle::GetImpactEffectPlacement(Vector3& offset, Matrix33& orientation) const
    {
        const ISpatial* planet = SpatialOf(m_pTargetPlanet);
        const Matrix33 planetOrientation = planet != nullptr ? planet->GetOrientation() : Matrix33();
        Vector3 way = planet != nullptr ? planet->GetPosition().GetVectorTo(GetImpactPoint()) : Vector3();
        // An impact point at the planet's centre gives no direction to orient the effect by, so
        // the x axis is used instead.
        if (way.GetLength() <= 0.01f)
        {
            way = Vector3(1.0f, 0.0f, 0.0f);
        }
        // The transpose of a rotation is its inverse, so this turns the vector from galaxy axes
        // into the planet's own. Impact passes the result on as LOCAL_SPACE.
        way.Transform(Matrix33::Transpose(planetOrientation));
        offset = way;
        orientation = Matrix33::CreateOrientation(way, planetOrientation.GetUp());
    }

    void IEntryVehicle::Update()
    {
        // This check must come first: the states below dereference the target without testing it.
        if (m_entryState != NOT_LAUNCHED && m_pTargetPlanet == nullptr)
        {
            // Its planet is gone: nothing left to land on.
            if (IMove* move = m_pOwner->GetIMovePtr())
            {
                move->Stop();
            }
            m_entryState = NOT_LAUNCHED;
            ReleaseSelf();
            return;
        }
        IMove* move = m_pOwner->GetIMovePtr();
        // Moving first lets the state checks below work with this update's position and remaining
        // segments.
        if (move != nullptr)
        {
            move->Update();
        }
        switch (m_entryState)
        {
        case APPROACHING:
        {
            const float centres = m_pOwner == m_pTargetPlanet ? 0.0f : GetEntityOffset(*m_pOwner, *m_pTargetPlanet).GetLength();
            // The distance between the two mesh surfaces. With an entry distance of 300, a planet
            // mesh of 600 and a vehicle mesh of 20, the state changes once the centres are 920
            // apart or closer (920 - 600 - 20 = 300).
            const float gap = centres - MeshRadiusOf(m_pTargetPlanet) - MeshRadiusOf(m_pOwner);
            if (GetAtmosphereEntryDistance() >= gap)
            {
                m_entryState = IN_ATMOSPHERE;
            }
            // At most one state change happens per update, so the impact comes in a later update
            // than the atmosphere entry.
            break;
        }
        case IN_ATMOSPHERE:
            // Impact is decided by the move running out of segments, not by distance. A vehicle
            // without a move part lands at its first update in this state.
            if (move == nullptr || !move->HasMoveSegments())
            {
                Impact();
            }
            break;
        // Reached when a vehicle is updated without having been launched, or after Impact has put
        // it back to NOT_LAUNCHED.
        default:
            Verify(false);
            break;
        }
    }

    // Needs a target planet, which Update has checked before calling. The effect is placed before
    // ReleaseSelf, while the vehicle is still registered with the planet and the galaxy.
    void IEntryVehicle::Impact()
    {
        Galaxy* galaxy = m_pOwner->GetGalaxy();
        if (m_pDefinition != nullptr && m_pDefinition->HasSurfaceImpactEffect)
        {
            Vector3 offset;
            Matrix33 orientation;
            GetImpactEffectPlacement(offset, orientation);
            AttachedEffectSpawnInfo spawnInfo;
            // Offset and orientation are given in the planet's local space because the effect is
            // attached to the planet.
            spawnInfo.Init(GalaxyPositionOffset(GalaxyPositionOffset::LOCAL_SPACE, offset), 0,
                           &m_pDefinition->SurfaceImpactEffectName, m_pTargetPlanet,
                           GalaxyOrientation(GalaxyOrientation::LOCAL_SPACE, orientation),
                           m_pDefinition->SurfaceImpactSoundID.GetName());
            // No effect is attached to a planet that is itself being released; the vehicle is
            // still released below.
            if (galaxy == nullptr || !galaxy->IsEntityBeingReleased(*m_pTargetPlanet))
            {
                g_AttachedExplosionEffectSystem.CreateEffect(0.0f, spawnInfo);
            }
        }
        m_entryState = NOT_LAUNCHED;
        ReleaseSelf();
    }

    void IEntryVehicle::ReleaseSelf()
    {
        // The planet drops the vehicle from its list before the galaxy releases it, so the list
        // does not keep an entity that is going away. If the planet is already gone, only the
        // second step runs.
        if (IPlanet* planet = m_pTargetPlanet != nullptr ? m_pTargetPlanet->GetIPlanetPtr() : nullptr)
        {
            planet->RemoveIncomingEntryVehicle(*m_pOwner);
        }
        if (Galaxy* galaxy = m_pOwner->GetGalaxy())
        {
            galaxy->ReleaseEntity(*m_pOwner);
        }
    }

    void IEntryVehicle::OnEntityReleased(const Entity& entity)
    {
        if (m_pTargetPlanet == &entity)
        {
            // Only the pointer is cleared here; the state stays as it is, which is how the next
            // Update recognises a launched vehicle that has lost its planet.
            m_pTargetPlanet = nullptr;
        }
    }

    void IEntryVehicle::Load(Archive& archive)
    {
        // The old target is cleared before the read, and the wrapper gets the member's address so
        // that it can fill it in.
        m_pTargetPlanet = nullptr;
        ArchivableEntityPtr target(u"entityID", &m_pTargetPlanet);
        archive.ReadObject(u"TargetPlanet", target);
        archive.ReadObject(u"ImpactPointOffset", m_impactPointOffset);
        // The state is an int in memory but unsigned in the archive, so it is converted on the way
        // in and out.
        unsigned int state = unsigned(m_entryState);
        archive.ReadUnsignedInt(u"EntryState", state);
        m_entryState = int(state);
    }

    void IEntryVehicle::Save(Archive& archive) const
    {
        ArchivableEntityPtr target(u"entityID", &std::as_const(m_pTargetPlanet));
        archive.WriteObject(u"TargetPlanet", target);
        // The member is const in this method, so a modifiable copy is written.
        GalaxyPositionOffset offset = m_impactPointOffset;
        archive.WriteObject(u"ImpactPointOffset", offset);
        unsigned int state = unsigned(m_entryState);
        archive.WriteUnsignedInt(u"EntryState", state);
    }

    uint32_t IEntryVehicle::GetCheckSum() const
    {
        // The entity ID stands in for the pointer, whose value would differ between machines; no
        // target counts as 0.
        const uint32_t target = m_pTargetPlanet != nullptr ? uint32_t(m_pTargetPlanet->GetEntityID()) : 0u;
        return target + uint32_t(m_impactPointOffset.m_Space) + CalculateVector3CheckSum(m_impactPointOffset.m_Offset) +
               uint32_t(m_entryState);
    }

    void IEntryVehicle::RenderDebug(const GalaxyPosition& cameraPosition) const
    {
        const ISpatial* own = SpatialOf(m_pOwner);
        if (own == nullptr)
        {
            return;
        }
        LineMarker marker;
        marker.axis = Vector3(0.0f, 1.0f, 0.0f);
        marker.radial = Vector3(1.0f, 0.0f, 0.0f);
        // Marker centres are relative to the camera, so both circles are computed from the camera
        // position.
        marker.center = cameraPosition.GetVectorTo(own->GetPosition());
        marker.color = Color::GetNamedColor(9);
        DrawCircleMarker(marker, own->GetRadius());
        // The impact point is marked only while the vehicle is under way, and its circle uses the
        // vehicle's radius, not the planet's.
        if (m_entryState == APPROACHING || m_entryState == IN_ATMOSPHERE)
        {
            marker.center = cameraPosition.GetVectorTo(GetImpactPoint());
            marker.color = Color::GetNamedColor(50);
            DrawCircleMarker(marker, own->GetRadius());
        }
    }
}
