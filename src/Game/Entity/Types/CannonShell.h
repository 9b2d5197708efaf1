#pragma once
// The cannon shell entity: the shell a planetary cannon fires at a distant
// planet. It flies through ICannonShell, shows a main-view icon, keeps the
// empire window's defaults and carries one flair effect on its mesh. The
// mesh is bound at construction and released at destruction; a mesh that
// cannot be had leaves the shell without one. A record with "renderMesh"
// off draws no mesh, yet the icon still shows.
//
// Saved: "basis" (small letter, unlike the ships' "Basis"), the shell's
// flight, the child link and "playerIndex". Its sync-log line is
// "CannonShell:<sum>".

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IArchive.h"
#include "Game/Entity/Interfaces/ICannonShell.h"
#include "Game/Entity/Interfaces/ICheckSum.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IEmpireWindow.h"
#include "Game/Entity/Interfaces/IHUD.h"
#include "Game/Entity/Interfaces/IMainViewIcon.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Entity/Support/FlairEffects.h"
#include "Game/Render/MeshVisibilityHelper.h"
#include "Game/Space/GalaxyBasis.h"

namespace Kvar
{
    class CannonShellDef;

    class CannonShell final : public Entity,
                              public IArchive,
                              public ICannonShell,
                              public ICheckSum,
                              public IChild,
                              public IEmpireWindow,
                              public IHUD,
                              public IMainViewIcon,
                              public IMesh,
                              public IPlayerOwned,
                              public IRender,
                              public ISpatial,
                              public ISpatialModification,
                              public IUserInterface
    {
    public:
        explicit CannonShell(CannonShellDef& def);
        ~CannonShell() override;
        KVAR_ENTITY_ACCESSORS(IArchive)
        KVAR_ENTITY_ACCESSORS(ICannonShell)
        KVAR_ENTITY_ACCESSORS(ICheckSum)
        KVAR_ENTITY_ACCESSORS(IChild)
        KVAR_ENTITY_ACCESSORS(IEmpireWindow)
        KVAR_ENTITY_ACCESSORS(IHUD)
        KVAR_ENTITY_ACCESSORS(IMainViewIcon)
        KVAR_ENTITY_ACCESSORS(IMesh)
        KVAR_ENTITY_ACCESSORS(IPlayerOwned)
        KVAR_ENTITY_ACCESSORS(IRender)
        KVAR_ENTITY_ACCESSORS(ISpatial)
        KVAR_ENTITY_ACCESSORS(ISpatialModification)
        KVAR_ENTITY_ACCESSORS(IUserInterface)

        // IArchive, ICheckSum
        void Load(Archive& archive) override;
        void Save(Archive& archive) override;
        // The empire window part saves through its own const Save.
        using IEmpireWindow::Save;
        uint32_t GetCheckSum() const override;
        void WriteCheckSumText() const override;

        // IMainViewIcon
        bool IsIconVisible(CameraID::Enum cameraID) override;
        void DrawIcon(CameraID::Enum cameraID, const Point& screenCenter, float alpha) override;
        void AddLayeredItems(LayeredItem& list, CameraID::Enum cameraID, int kind, float alpha) override;

        // IMesh
        int GetMeshCategory() const override { return 2; }
        Mesh* GetMesh() const override { return m_pMesh; }
        Mesh* UpdateMeshState(CameraID::Enum cameraID) override;
        bool IsMeshVisible(CameraID::Enum cameraID) const override;

        // IPlayerOwned
        void OnPlayerIndexChanged(int, int) override {}
        void OnPlayerIndexChangeFinished() override {}

        // IRender
        float GetRenderRadius() const override { return GetMeshBoundingRadius(); }
        Entity* GetOwningStar() const override { return IChild::GetStar(); }
        float GetVisibilityAlpha(CameraID::Enum cameraID) const override;

        // ISpatial, ISpatialModification
        const GalaxyBasis& GetBasis() const override { return m_Basis; }
        float GetRadius() const override { return GetMeshBoundingRadius(); }
        GalaxyBasis& GetModifiableBasis() override { return m_Basis; }

        // IUserInterface
        float GetMinZoomDistance() const override;
        Brush* GetPicture() const override;

        const FlairEffects<1>& GetFlair() const { return m_Flair; }

    private:
        float GetMeshBoundingRadius() const;

        CannonShellDef* m_pDef;
        GalaxyBasis m_Basis;
        Mesh* m_pMesh = nullptr;
        // Asked from the const visibility test; a view-side cache.
        mutable MeshVisibilityHelper::Cache m_MeshVisibility;
        FlairEffects<1> m_Flair;
    };
}
