#pragma once
// A metal or crystal asteroid near a planet, on which a player builds an
// extractor. It shows one of its definition's meshes, drawn at creation from
// the game's deterministic stream; the extraction itself is the business of
// IResourceAsteroid.
//
// Saved: "basis" (lower case, unlike the other entities), the child link,
// the empire window, "playerIndex" and the asteroid part. It writes no
// sync-log line, yet its checksum counts in the state checksum.

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IArchive.h"
#include "Game/Entity/Interfaces/ICheckSum.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/ICollidable.h"
#include "Game/Entity/Interfaces/IEmpireWindow.h"
#include "Game/Entity/Interfaces/IHUD.h"
#include "Game/Entity/Interfaces/IMainViewIcon.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IPing.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/IResourceAsteroid.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Render/MeshVisibilityHelper.h"
#include "Game/Space/GalaxyBasis.h"

namespace Kvar
{
    class ResourceAsteroidDef;

    class ResourceAsteroid final : public Entity,
                                   public IArchive,
                                   public IChild,
                                   public ICheckSum,
                                   public ICollidable,
                                   public IEmpireWindow,
                                   public IHUD,
                                   public IMainViewIcon,
                                   public IMesh,
                                   public IPing,
                                   public IPlayerOwned,
                                   public IRender,
                                   public IResourceAsteroid,
                                   public ISpatial,
                                   public ISpatialModification,
                                   public IUserInterface
    {
    public:
        explicit ResourceAsteroid(ResourceAsteroidDef& def);
        ~ResourceAsteroid() override;
        KVAR_ENTITY_ACCESSORS(IArchive)
        KVAR_ENTITY_ACCESSORS(IChild)
        KVAR_ENTITY_ACCESSORS(ICheckSum)
        KVAR_ENTITY_ACCESSORS(ICollidable)
        KVAR_ENTITY_ACCESSORS(IEmpireWindow)
        KVAR_ENTITY_ACCESSORS(IHUD)
        KVAR_ENTITY_ACCESSORS(IMainViewIcon)
        KVAR_ENTITY_ACCESSORS(IMesh)
        KVAR_ENTITY_ACCESSORS(IPing)
        KVAR_ENTITY_ACCESSORS(IPlayerOwned)
        KVAR_ENTITY_ACCESSORS(IRender)
        KVAR_ENTITY_ACCESSORS(IResourceAsteroid)
        KVAR_ENTITY_ACCESSORS(ISpatial)
        KVAR_ENTITY_ACCESSORS(ISpatialModification)
        KVAR_ENTITY_ACCESSORS(IUserInterface)

        // IArchive, ICheckSum
        void Load(Archive& archive) override;
        void Save(Archive& archive) override;
        using IEmpireWindow::Save;
        uint32_t GetCheckSum() const override;
        void WriteCheckSumText() const override {}

        // IEmpireWindow
        bool IsListed() const override;
        int GetEmpireWindowCategory() const override { return 2; }

        // IHUD: from the asteroid part, not a HUD definition.
        Brush* GetHUDIcon() const override;
        Brush* GetSmallHUDIcon() const override;
        Brush* GetInfoCardIcon() const override;

        // IMainViewIcon
        bool IsIconVisible(CameraID::Enum cameraID) override;
        void DrawIcon(CameraID::Enum cameraID, const Point& screenCenter, float alpha) override;
        void AddLayeredItems(LayeredItem& list, CameraID::Enum cameraID, int kind, float alpha) override;

        // IMesh
        int GetMeshCategory() const override { return 1; }
        Mesh* GetMesh() const override { return m_pMesh; }
        Mesh* UpdateMeshState(CameraID::Enum) override { return m_pMesh; }
        bool IsMeshVisible(CameraID::Enum cameraID) const override;
        // Binds the mesh of the drawn index.
        void ResetMesh() override;

        // IRender
        float GetRenderRadius() const override { return GetMeshBoundingRadius(); }
        Entity* GetOwningStar() const override { return IChild::GetStar(); }
        float GetVisibilityAlpha(CameraID::Enum) const override { return 1.0f; }

        // ISpatial, ISpatialModification
        const GalaxyBasis& GetBasis() const override { return m_Basis; }
        float GetRadius() const override { return GetMeshBoundingRadius(); }
        GalaxyBasis& GetModifiableBasis() override { return m_Basis; }

        // IUserInterface
        float GetMinZoomDistance() const override;
        Brush* GetPicture() const override;

    private:
        float GetMeshBoundingRadius() const;

        ResourceAsteroidDef* m_pDef;
        GalaxyBasis m_Basis;
        Mesh* m_pMesh = nullptr;
        // Asked from the const visibility test; a view-side cache.
        mutable MeshVisibilityHelper::Cache m_MeshVisibility;
    };
}
