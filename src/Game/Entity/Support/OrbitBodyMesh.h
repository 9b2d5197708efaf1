#pragma once
// The mesh a planet or star is drawn with, and what comes with it: the buff
// attach points and the flair effects found on it, and the per-camera
// distance test with its hysteresis. The body forwards its mesh hooks here.
//
// Binding sets up the attach points of the owner's buff container and the
// flair effects from the definition's tables of that mesh; releasing lets go
// of them in reverse, then of the mesh.

#include "Engine/Debug/Verify.h"
#include "Engine/Render/Mesh/DataMesh.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Support/FlairEffects.h"
#include "Game/Entity/Support/OrbitBodyMeshCaches.h"
#include "Game/Render/MeshVisibilityHelper.h"

namespace Kvar
{
    template <int FLAIR_POINTS>
    class OrbitBodyMesh
    {
    public:
        using Tables = OrbitBodyMeshTables<FLAIR_POINTS>;

        explicit OrbitBodyMesh(Entity& owner) : m_Owner(owner) {}
        ~OrbitBodyMesh() { Release(); }
        OrbitBodyMesh(const OrbitBodyMesh&) = delete;
        OrbitBodyMesh& operator=(const OrbitBodyMesh&) = delete;

        // A mesh already bound is reported and kept; a name that finds no
        // mesh is reported and the body goes on without one. The tables may
        // be NULL for a body that has no attach points or flair.
        void Bind(const char16_t* meshName, const Mesh::TextureOptions& options, const char16_t* sourceName,
                  const char16_t* key, Tables* tables)
        {
            if (!VerifyText(m_pMesh == nullptr, u"m_pMesh == NULL"))
            {
                return;
            }
            m_pMesh = DataMesh::Get(meshName, options, sourceName, key);
            if (!VerifyText(m_pMesh != nullptr, u"m_pMesh != NULL") || tables == nullptr)
            {
                return;
            }
            if (IBuffContainer* buffs = m_Owner.GetIBuffContainerPtr())
            {
                buffs->SetupAttachPoints(*m_pMesh, &tables->buffAttachPoints);
                m_HasAttachPoints = true;
            }
            m_Flair.Setup(&tables->flair, m_Owner);
        }

        void Release()
        {
            if (m_pMesh == nullptr)
            {
                return;
            }
            m_Flair.Clear();
            if (m_HasAttachPoints)
            {
                if (IBuffContainer* buffs = m_Owner.GetIBuffContainerPtr())
                {
                    buffs->ReleaseAttachPoints();
                }
                m_HasAttachPoints = false;
            }
            g_MeshSystem.ReleaseMesh(m_pMesh);
            m_pMesh = nullptr;
        }

        Mesh* Get() const { return m_pMesh; }
        // The bound mesh's bounding radius; 0 without a mesh.
        float GetRadius() const { return m_pMesh != nullptr ? m_pMesh->GetData().GetBoundingRadius() : 0.0f; }

        // One frame the body is drawn: its flair effects are kept up.
        Mesh* Update()
        {
            m_Flair.Update();
            return m_pMesh;
        }

        // The cached distance test against the render radius times the
        // multiplier; a camera whose distance was not sampled this frame
        // sees no mesh (or, when asked, keeps its last answer). The cache is
        // view-side state, so the test is asked of a const body.
        bool IsVisible(const IRender& render, CameraID::Enum cameraID, float multiplier,
                       bool keepLastWhenUnsampled) const
        {
            const RenderVisibility& visibility = render.GetVisibility(cameraID);
            if (!visibility.IsDistanceToCameraValid())
            {
                return keepLastWhenUnsampled && m_Visibility[cameraID].isVisible;
            }
            return MeshVisibilityHelper::UpdateCachedInfo(m_Visibility, cameraID,
                                                          render.GetDistanceToCamera(visibility),
                                                          multiplier * render.GetRenderRadius());
        }

        const FlairEffects<FLAIR_POINTS>& GetFlair() const { return m_Flair; }

    private:
        Entity& m_Owner;
        Mesh* m_pMesh = nullptr;
        bool m_HasAttachPoints = false;
        FlairEffects<FLAIR_POINTS> m_Flair;
        mutable MeshVisibilityHelper::Cache m_Visibility;
    };
}
