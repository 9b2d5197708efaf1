#pragma once
// The mesh an entity shows as it advances: of its definition's level meshes
// (IChangeMeshDef<N>) the last whose criterion holds (research of the
// owner, star base upgrade levels, or none: the base mesh). A change swaps
// the mesh and its point caches and plays the definition's increased or
// decreased effect; the first choice plays none. Nothing here is saved: the
// mesh follows from research and upgrades, which are.
//
// The entity type loads and releases the mesh (level mesh names come from
// definition files: it looks them up through DataMesh::Get, only inside the
// data folders) and hands each entry's caches to its parts.

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IChangeMeshDef.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Render/Effect/AttachedEffect.h"
#include "Game/Render/Effect/AttachedEffectSpawnInfo.h"
#include "Game/Render/Effect/EffectSystems.h"
#include "Game/Space/GalaxyOrientation.h"
#include "Game/Space/GalaxyPositionOffset.h"

namespace Kvar
{
    template <int N>
    class IChangeMesh
    {
    public:
        explicit IChangeMesh(const IChangeMeshDef<N>* definition) : m_pDefinition(definition) {}
        virtual ~IChangeMesh() = default;
        IChangeMesh(const IChangeMesh&) = delete;
        IChangeMesh& operator=(const IChangeMesh&) = delete;

        virtual void LoadMesh(const char16_t* meshName) = 0;
        virtual void ReleaseMesh() = 0;
        virtual void ApplyMeshInfo(int index) = 0;
        virtual void ClearMeshInfo() = 0;

        // The entry that applies now: the last whose criterion holds, 0 when none does.
        int GetMeshIndex(const Entity& entity) const
        {
            int index = 0;
            if (m_pDefinition == nullptr)
            {
                return index;
            }
            for (int i = 0; i < m_pDefinition->meshNameInfos.Size(); ++i)
            {
                const MeshNameInfo<N>& info = m_pDefinition->meshNameInfos[i];
                switch (info.criteriaType)
                {
                case MeshLevelSourceType::Research:
                {
                    const Entity* playerEntity = IPlayerOwned::GetEntityPlayerOwner(&entity);
                    const IPlayer* player = playerEntity != nullptr ? playerEntity->GetIPlayerPtr() : nullptr;
                    if (player != nullptr && player->ArePrerequisitesMet(info.prerequisites, false, false))
                    {
                        index = i;
                    }
                    break;
                }
                case MeshLevelSourceType::StarBaseUpgradeLevel:
                    if (VerifyText(entity.GetIStarBasePtr() != nullptr, u"entity->GetIStarBasePtr() != NULL") &&
                        info.levelRequirements.AreMet(entity))
                    {
                        index = i;
                    }
                    break;
                case MeshLevelSourceType::None:
                    index = i;
                    break;
                default:
                    Verify(false);
                    break;
                }
            }
            return index;
        }

        void UpdateMesh(Entity& entity)
        {
            if (m_pDefinition == nullptr || m_pDefinition->meshNameInfos.IsEmpty())
            {
                return;
            }
            const int index = GetMeshIndex(entity);
            if (index == m_MeshIndex)
            {
                return;
            }
            Bind(index);
            if (m_MeshIndex != -1)
            {
                PlayChangeEffect(entity, index > m_MeshIndex ? m_pDefinition->meshNameIncreasedEffectName
                                                             : m_pDefinition->meshNameDecreasedEffectName);
            }
            m_MeshIndex = index;
        }

        // Every entry's mesh once, so that later changes find it loaded.
        void PrecacheMeshes()
        {
            if (m_pDefinition == nullptr)
            {
                return;
            }
            for (int i = 0; i < m_pDefinition->meshNameInfos.Size(); ++i)
            {
                LoadMesh(m_pDefinition->meshNameInfos[i].meshName.Get());
                ApplyMeshInfo(i);
                ClearMeshInfo();
                ReleaseMesh();
            }
        }

        // The mesh in use, loaded afresh (after the mesh system let its meshes
        // go); nothing before a mesh is chosen.
        void ReloadMeshInUse()
        {
            if (m_pDefinition != nullptr && m_MeshIndex >= 0 && m_MeshIndex < m_pDefinition->meshNameInfos.Size())
            {
                Bind(m_MeshIndex);
            }
        }

        // The entry a saved game names, bound as creation binds one (no
        // change effect), so that a loaded entity has its size before any
        // frame is drawn, as the running one had. An index outside the list
        // binds nothing.
        void RestoreMesh(int index)
        {
            if (m_pDefinition == nullptr || index < 0 || index >= m_pDefinition->meshNameInfos.Size())
            {
                return;
            }
            Bind(index);
            m_MeshIndex = index;
        }

        // -1 until a mesh is chosen.
        int GetMeshIndexInUse() const { return m_MeshIndex; }
        const IChangeMeshDef<N>* GetChangeMeshDef() const { return m_pDefinition; }

    private:
        void Bind(int index)
        {
            ClearMeshInfo();
            ReleaseMesh();
            LoadMesh(m_pDefinition->meshNameInfos[index].meshName.Get());
            ApplyMeshInfo(index);
        }

        static void PlayChangeEffect(Entity& entity, const ParticleSimulationDefinitionRef& effect)
        {
            const Galaxy* galaxy = entity.GetGalaxy();
            if (galaxy != nullptr && galaxy->IsEntityBeingReleased(entity))
            {
                return;
            }
            AttachedEffectSpawnInfo spawnInfo;
            spawnInfo.Init(GalaxyPositionOffset(GalaxyPositionOffset::LOCAL_SPACE, Vector3()), 0, &effect, &entity,
                           GalaxyOrientation{GalaxyOrientation::LOCAL_SPACE, Matrix33()}, u"");
            g_AttachedBuffEffectSystem.CreateEffect(0.0f, spawnInfo);
        }

        const IChangeMeshDef<N>* m_pDefinition;
        int m_MeshIndex = -1;
    };
}
