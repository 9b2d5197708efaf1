#pragma once
// The small particle effects a level mesh carries on its "Flair-" points.
// The entity's ApplyMeshInfo sets them up from the mesh's FlairEffectsDef<N>
// (N: 1 for shells, mines and stars, 10 for ships and modules, 25 for star
// bases) and its ClearMeshInfo clears them, so they follow the mesh in use.
//
// Each point gets a start delay drawn from Core's visual stream (never the
// simulation's) in [0, 10) s, so that a fleet's lights do not blink in step;
// once its delay has passed since the set-up, the entity's render step
// (Update) starts a kept-alive attached effect at the point, in the
// attached-effect pool, and renews it every frame after. Stopping or
// clearing ends every effect; the pool may end one at any time and tells
// its reference first, and the next Update starts it again.

#include "Engine/Core/Core.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Support/FlairEffectsDef.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Render/Effect/AttachedEffect.h"
#include "Game/Render/Effect/EffectSystems.h"
#include "Game/Render/Effect/MeshPointEffectCallback.h"
#include "Game/Render/Effect/ReferenceToEffect.h"
#include "Game/Space/GalaxyOrientation.h"
#include "Game/Space/GalaxyPositionOffset.h"

namespace Kvar
{
    template <int N>
    class FlairEffects final : public MeshPointEffectCallback
    {
    public:
        static constexpr float MAX_START_DELAY = 10.0f;

        // One point's effect: where it sits on the entity and when it may start.
        class Reference final : public ReferenceToEffect
        {
        public:
            Reference() = default;
            ~Reference() override { Stop(); }
            Reference(const Reference&) = delete;
            Reference& operator=(const Reference&) = delete;

            void OnEffectReleased(EffectWithReference* released) override
            {
                if (effect != nullptr && static_cast<EffectWithReference*>(effect) == released)
                {
                    effect = nullptr;
                }
            }

            void Stop()
            {
                if (effect != nullptr)
                {
                    effect->Stop();
                    effect->Detach(this);
                    effect = nullptr;
                }
            }

            AttachedEffect* effect = nullptr;
            int defIndex = -1;
            float startDelay = 0.0f;
            Vector3 position;
            Matrix33 orientation;
        };

        FlairEffects() = default;
        ~FlairEffects() { Clear(); }
        FlairEffects(const FlairEffects&) = delete;
        FlairEffects& operator=(const FlairEffects&) = delete;

        void Setup(FlairEffectsDef<N>* def, Entity& entity)
        {
            if (!VerifyText(m_pDef == nullptr, u"def == NULL"))
            {
                Clear();
            }
            const Mesh* mesh = LoadedMeshOf(entity);
            if (def == nullptr || mesh == nullptr)
            {
                return;
            }
            m_pDef = def;
            m_pEntity = &entity;
            if (def->setupReferenceCount == 0)
            {
                VerifyText(def->effectDefs.Size() == 0, u"def->effectDefs.Size() == 0");
                def->effectDefs.Clear();
                CollectMeshPointEffects(entity, u"Flair", u"Flair-", N, *this);
            }
            ++def->setupReferenceCount;
            if (!VerifyText(m_Refs.Size() == 0, u"refs.Size() == 0"))
            {
                StopAll();
            }
            RandomStream& visual = g_Core.GetRandomStream();
            const auto& points = mesh->GetData().GetPoints();
            for (int i = 0; i < def->effectDefs.Size() && !m_Refs.IsFull(); ++i)
            {
                Reference& ref = m_Refs.AddEmpty();
                ref.defIndex = i;
                ref.startDelay = visual.RandomFloat(0.0f, MAX_START_DELAY);
                const int pointIndex = def->effectDefs[i].meshPointIndex;
                if (pointIndex >= 0 && pointIndex < points.Size())
                {
                    ref.position = points[pointIndex].m_Position;
                    ref.orientation = points[pointIndex].m_Orientation;
                }
            }
            m_SetupTime = g_TimeSystem.GetGameSeconds();
        }

        // Every frame the entity is drawn.
        void Update()
        {
            if (m_pDef == nullptr || m_pEntity == nullptr)
            {
                return;
            }
            const double elapsed = g_TimeSystem.GetGameSeconds() - m_SetupTime;
            for (int i = 0; i < m_Refs.Size(); ++i)
            {
                Reference& ref = m_Refs[i];
                if (ref.effect != nullptr)
                {
                    ref.effect->KeepAlive();
                }
                else if (elapsed >= double(ref.startDelay))
                {
                    Start(ref);
                }
            }
        }

        // Every effect ends; the references go, the definition stays.
        void StopAll()
        {
            for (int i = 0; i < m_Refs.Size(); ++i)
            {
                m_Refs[i].Stop();
            }
            m_Refs.Clear();
            m_SetupTime = g_TimeSystem.GetGameSeconds();
        }

        // StopAll, and the definition is let go (emptied by the last user).
        void Clear()
        {
            StopAll();
            if (m_pDef != nullptr)
            {
                --m_pDef->setupReferenceCount;
                VerifyText(m_pDef->setupReferenceCount >= 0, u"def->setupReferenceCount >= 0");
                if (m_pDef->setupReferenceCount <= 0)
                {
                    m_pDef->setupReferenceCount = 0;
                    m_pDef->effectDefs.Clear();
                }
            }
            m_pDef = nullptr;
            m_pEntity = nullptr;
        }

        void OnMeshPointEffect(int meshPointIndex, const char16_t* effectName) override
        {
            if (m_pDef == nullptr || m_pDef->effectDefs.IsFull())
            {
                return;
            }
            auto& entry = m_pDef->effectDefs.AddEmpty();
            entry.meshPointIndex = meshPointIndex;
            entry.definition.SetName(effectName);
        }

        const FlairEffectsDef<N>* GetDef() const { return m_pDef; }
        int GetCount() const { return m_Refs.Size(); }
        const Reference& GetReference(int index) const { return m_Refs[index]; }

    private:
        static const Mesh* LoadedMeshOf(const Entity& entity)
        {
            const IMesh* meshPart = entity.GetIMeshPtr();
            const Mesh* mesh = meshPart != nullptr ? meshPart->GetMesh() : nullptr;
            return mesh != nullptr && mesh->GetData().IsLoaded() ? mesh : nullptr;
        }

        void Start(Reference& ref)
        {
            const Galaxy* galaxy = m_pEntity->GetGalaxy();
            if (galaxy != nullptr && galaxy->IsEntityBeingReleased(*m_pEntity))
            {
                return;
            }
            if (ref.defIndex < 0 || ref.defIndex >= m_pDef->effectDefs.Size())
            {
                return;
            }
            AttachedEffectSpawnInfo spawnInfo;
            spawnInfo.Init(GalaxyPositionOffset(GalaxyPositionOffset::LOCAL_SPACE, ref.position), 1,
                           &m_pDef->effectDefs[ref.defIndex].definition, m_pEntity,
                           GalaxyOrientation{GalaxyOrientation::LOCAL_SPACE, ref.orientation}, u"");
            AttachedEffect* effect = g_AttachedBuffEffectSystem.CreateEffect(0.0f, spawnInfo);
            if (effect != nullptr)
            {
                effect->SetReference(&ref);
                ref.effect = effect;
                effect->KeepAlive();
            }
        }

        FlairEffectsDef<N>* m_pDef = nullptr;
        Entity* m_pEntity = nullptr;
        FixedVector<Reference, N> m_Refs;
        double m_SetupTime = 0.0;
    };
}
