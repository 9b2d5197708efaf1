/*
 * Keeps a list of slots in step with the shared point list, so that slot i belongs to
 * meshPointIndices[i], and holds an attached effect in each. Setup takes a share of the point list
 * and makes the slots, Update fills empty ones, sets the emission limit and renews the effects,
 * and Teardown gives everything back. An effect that goes empties its slot through
 * OnEffectReleased, and a later Update may spawn another there.
 */
#include "Game/Render/Effect/ExhaustParticleEffect.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/String/String.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/IRigidBody.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Render/Effect/EffectSystems.h"
#include "Game/Render/Effect/ExhaustParticleEffectMeshDefData.h"
#include "Game/Render/Particle/ParticleSimulation.h"

namespace Kvar
{
    namespace
    {
        const Mesh* GetCurrentMesh(const Entity* owner)
        {
            const IMesh* mesh = owner != nullptr ? owner->GetIMeshPtr() : nullptr;
            return mesh != nullptr ? mesh->GetMesh() : nullptr;
        }
    }

    ExhaustParticleEffect::ExhaustParticleEffect(Entity* owner)
        : m_pOwner(owner)
    {
    }

    ExhaustParticleEffect::~ExhaustParticleEffect()
    {
        Teardown();
    }

    // Tearing down first returns the count taken by an earlier call, so a repeated set-up counts
    // this holder once. Without a loaded mesh or shared data it leaves no slots and takes no
    // count, and Teardown then has nothing to give back.
    void ExhaustParticleEffect::Setup(ExhaustParticleEffectMeshDefData* sharedData,
                                      const ParticleSimulationDefinitionRef* definition)
    {
        Teardown();
        m_pDefinition = definition;
        const Mesh* mesh = GetCurrentMesh(m_pOwner);
        if (mesh == nullptr || !mesh->GetData().IsLoaded() || !Verify(sharedData != NULL))
        {
            return;
        }
        VerifyText(m_pMeshDefData == nullptr, u"exhaustParticleEffectMeshDefData == NULL");
        m_pMeshDefData = sharedData;
        // Only the first holder searches the mesh; while the count is above 0 the indices already
        // found are used as they are.
        if (sharedData->setupReferenceCount == 0)
        {
            sharedData->meshPointIndices.Clear();
            const auto& points = mesh->GetData().GetPoints();
            // With 12 matching points the search stops after the tenth. MAX_SLOTS is also 10, so
            // each index found gets a slot.
            for (int i = 0; i < points.Size() && !sharedData->meshPointIndices.IsFull(); ++i)
            {
                if (String::IsEqual(points[i].m_Name.Get(), u"Exhaust"))
                {
                    sharedData->meshPointIndices.Add(i);
                }
            }
        }
        ++sharedData->setupReferenceCount;
        for (int i = 0; i < sharedData->meshPointIndices.Size(); ++i)
        {
            m_Slots.Add(nullptr);
        }
    }

    // The slots are cleared only after the effects were stopped and detached, since both steps
    // reach the effects through them. A second call finds no slots and a null m_pMeshDefData and
    // changes nothing.
    void ExhaustParticleEffect::Teardown()
    {
        StopEffects();
        // The stopped effects go in the next render pass; they must not tell
        // a holder that may be gone by then.
        for (AttachedEffect* effect : m_Slots)
        {
            if (effect != nullptr)
            {
                effect->Detach(this);
            }
        }
        m_Slots.Clear();
        if (m_pMeshDefData != nullptr)
        {
            --m_pMeshDefData->setupReferenceCount;
            VerifyText(m_pMeshDefData->setupReferenceCount >= 0,
                       u"exhaustParticleEffectMeshDefData->setupReferenceCount >= 0");
            // The last holder empties the list, so the next Setup searches the mesh as it is then.
            if (m_pMeshDefData->setupReferenceCount <= 0)
            {
                m_pMeshDefData->meshPointIndices.Clear();
            }
            m_pMeshDefData = nullptr;
        }
    }

    void ExhaustParticleEffect::SpawnMissingEffects()
    {
        const Mesh* mesh = GetCurrentMesh(m_pOwner);
        for (int i = 0; i < m_Slots.Size(); ++i)
        {
            if (m_Slots[i] != nullptr || mesh == nullptr || m_pMeshDefData == nullptr ||
                i >= m_pMeshDefData->meshPointIndices.Size())
            {
                continue;
            }
            // A mesh that changed since the set-up may lack the point: no
            // exhaust there rather than one at the mesh's origin.
            const int pointIndex = m_pMeshDefData->meshPointIndices[i];
            if (pointIndex < 0 || pointIndex >= mesh->GetData().GetPoints().Size())
            {
                continue;
            }
            const Mesh::Point& point = mesh->GetPoint(pointIndex);
            GalaxyOrientation orientation;
            orientation.m_Space = GalaxyOrientation::LOCAL_SPACE;
            orientation.m_Orientation = point.m_Orientation;
            AttachedEffectSpawnInfo spawnInfo;
            spawnInfo.InitExhaust(GalaxyPositionOffset(GalaxyPositionOffset::LOCAL_SPACE, point.m_Position),
                                  orientation, m_pDefinition, m_pOwner);
            // The random delay keeps a ship's exhausts from all starting at the same moment. It is
            // drawn before the galaxy test, so the shared random stream moves on even when nothing
            // is spawned.
            const float startDelay = g_Core.GetRandomStream().RandomFloat(0.0f, 1.0f);
            const Galaxy* galaxy = m_pOwner->GetGalaxy();
            if (galaxy == nullptr || galaxy->IsEntityBeingReleased(*m_pOwner))
            {
                continue;
            }
            AttachedEffect* effect = g_AttachedExhaustEffectSystem.CreateEffect(startDelay, spawnInfo);
            // A null result leaves the slot empty, and the next Update tries again.
            m_Slots[i] = effect;
            if (effect != nullptr)
            {
                // The reference makes the effect report its end; without it the slot would keep
                // pointing at an effect that is gone. The colour is passed on here because
                // SetColor reaches only effects already in a slot.
                effect->SetReference(this);
                effect->GetSimulation().SetParticleColor(m_Color);
            }
        }
    }

    void ExhaustParticleEffect::Update(CameraID::Enum cameraID)
    {
        SpawnMissingEffects();
        const IRigidBody* rigidBody = m_pOwner != nullptr ? m_pOwner->GetIRigidBodyPtr() : nullptr;
        const float speed = rigidBody != nullptr ? rigidBody->GetLinearVelocity().GetLength() : 0.0f;
        // These values hold for a standing ship, or one without a rigid body: limited to 0
        // particles.
        bool isLimited = true;
        int limit = 0;
        if (speed > MOVING_SPEED)
        {
            const IRender* render = m_pOwner->GetIRenderPtr();
            const ISpatial* spatial = m_pOwner->GetISpatialPtr();
            const float distance = render != nullptr ? render->GetVisibility(cameraID).m_DistanceToCamera : 0.0f;
            const float radius = spatial != nullptr ? spatial->GetRadius() : 0.0f;
            // With a radius of 20 the border lies at 50 * 20 = 1000: at distance 1200 the limit of
            // 1 applies, at 800 isLimited is false. A missing render interface counts as distance
            // 0, a missing spatial one as radius 0.
            isLimited = distance > FAR_RADIUS_FACTOR * radius;
            limit = 1;
        }
        for (AttachedEffect* effect : m_Slots)
        {
            // An effect that is not running yet is passed over; the limit is set again in each
            // Update, so it gets one once it runs.
            if (effect != nullptr && effect->GetSimulation().IsRunning())
            {
                effect->GetSimulation().GetSimulation()->SetEmissionLimit(isLimited, limit);
            }
        }
        for (AttachedEffect* effect : m_Slots)
        {
            if (effect != nullptr)
            {
                effect->KeepAlive();
            }
        }
    }

    void ExhaustParticleEffect::SetColor(const Color& color)
    {
        m_Color = color;
        for (AttachedEffect* effect : m_Slots)
        {
            if (effect != nullptr)
            {
                effect->GetSimulation().SetParticleColor(color);
            }
        }
    }

    // The slots keep their stopped effects until each reports its release, so SpawnMissingEffects
    // does not replace them before that.
    void ExhaustParticleEffect::StopEffects()
    {
        for (AttachedEffect* effect : m_Slots)
        {
            if (effect != nullptr)
            {
                effect->Stop();
            }
        }
    }

    void ExhaustParticleEffect::OnEffectReleased(EffectWithReference* effect)
    {
        for (AttachedEffect*& slot : m_Slots)
        {
            // The slot is cast to the base type the caller passes, so that both sides are compared
            // as the same kind of pointer. An effect sits in one slot, so the search ends at the
            // first match.
            if (slot != nullptr && static_cast<EffectWithReference*>(slot) == effect)
            {
                slot = nullptr;
                return;
            }
        }
    }
}
