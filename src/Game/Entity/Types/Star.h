#pragma once
// The star entity: the central body of a star system, an orbit body and the
// parent of the system's planets. It has no owner. Its mesh is bound when it
// is made (a name that finds no mesh is reported and the star goes on
// without one); its icon is the far star icon while the camera is far off.
//
// Saved: "Basis", the abilities, the buffs, the child link, the empire
// window, the game events, "Name", the orbit body, the parent, the ship
// builder and the star's own state. Its sync-log line is "Star:<checksum>".

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IArchive.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/ICheckSum.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/ICollidable.h"
#include "Game/Entity/Interfaces/IEmpireWindow.h"
#include "Game/Entity/Interfaces/IGameEvent.h"
#include "Game/Entity/Interfaces/IHUD.h"
#include "Game/Entity/Interfaces/IMainViewIcon.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPing.h"
#include "Game/Entity/Interfaces/IPipCloudContainer.h"
#include "Game/Entity/Interfaces/IRelease.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Entity/Interfaces/IStar.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Entity/Support/OrbitBodyMesh.h"
#include "Game/Entity/Support/PipCloudContainer.h"
#include "Game/Space/GalaxyBasis.h"

namespace Kvar
{
    class StarDef;

    class Star final : public Entity,
                       public IAbilityContainer,
                       public IArchive,
                       public IBuffContainer,
                       public ICheckSum,
                       public IChild,
                       public ICollidable,
                       public IEmpireWindow,
                       public IGameEvent,
                       public IHUD,
                       public IMainViewIcon,
                       public IMesh,
                       public IName,
                       public IOrbitBody,
                       public IParent,
                       public IPing,
                       public IPipCloudContainer,
                       public IRelease,
                       public IRender,
                       public IShipBuilder,
                       public ISpatial,
                       public ISpatialModification,
                       public IStar,
                       public IUserInterface
    {
    public:
        static constexpr int FLAIR_POINTS = 1;

        explicit Star(StarDef& def);
        ~Star() override;
        KVAR_ENTITY_ACCESSORS(IAbilityContainer)
        KVAR_ENTITY_ACCESSORS(IArchive)
        KVAR_ENTITY_ACCESSORS(IBuffContainer)
        KVAR_ENTITY_ACCESSORS(ICheckSum)
        KVAR_ENTITY_ACCESSORS(IChild)
        KVAR_ENTITY_ACCESSORS(ICollidable)
        KVAR_ENTITY_ACCESSORS(IEmpireWindow)
        KVAR_ENTITY_ACCESSORS(IGameEvent)
        KVAR_ENTITY_ACCESSORS(IHUD)
        KVAR_ENTITY_ACCESSORS(IMainViewIcon)
        KVAR_ENTITY_ACCESSORS(IMesh)
        KVAR_ENTITY_ACCESSORS(IName)
        KVAR_ENTITY_ACCESSORS(IOrbitBody)
        KVAR_ENTITY_ACCESSORS(IParent)
        KVAR_ENTITY_ACCESSORS(IPing)
        KVAR_ENTITY_ACCESSORS(IPipCloudContainer)
        // A star derives from IRelease but its accessor answers NULL
        // (Entity's): stars stay for the whole game, nothing releases one.
        KVAR_ENTITY_ACCESSORS(IRender)
        KVAR_ENTITY_ACCESSORS(IShipBuilder)
        KVAR_ENTITY_ACCESSORS(ISpatial)
        KVAR_ENTITY_ACCESSORS(ISpatialModification)
        KVAR_ENTITY_ACCESSORS(IStar)
        KVAR_ENTITY_ACCESSORS(IUserInterface)

        // IArchive, ICheckSum
        void Load(Archive& archive) override;
        void Save(Archive& archive) override;
        using IEmpireWindow::Save;
        uint32_t GetCheckSum() const override;
        void WriteCheckSumText() const override;

        // IMainViewIcon
        bool IsIconVisible(CameraID::Enum cameraID) override;
        void DrawIcon(CameraID::Enum cameraID, const Point& screenCenter, float alpha) override;
        using IStar::DrawIcon;
        void OnIconQueued(CameraID::Enum cameraID) override;
        bool HasLayeredItems(int kind) const override { return kind != 1; }
        void AddLayeredItems(LayeredItem& list, CameraID::Enum cameraID, int kind, float alpha) override;
        Brush* GetMainViewIconBrush() const override;

        // IMesh
        int GetMeshCategory() const override { return 4; }
        Mesh* GetMesh() const override { return m_Mesh.Get(); }
        Mesh* UpdateMeshState(CameraID::Enum) override { return m_Mesh.Update(); }
        bool IsMeshVisible(CameraID::Enum cameraID) const override;
        float GetMeshRadius() const override;

        // IOrbitBody
        float GetChildIconDistance() const override;
        float GetVisibilityDistance() const override;

        // IPipCloudContainer
        PipCloudContainer& GetPipCloudContainer() override { return m_PipClouds; }

        // IRender
        float GetRenderRadius() const override { return GetMeshRadius(); }
        Entity* GetOwningStar() const override { return const_cast<Star*>(this); }
        float GetVisibilityAlpha(CameraID::Enum) const override { return 1.0f; }

        // ISpatial, ISpatialModification
        const GalaxyBasis& GetBasis() const override { return m_Basis; }
        float GetRadius() const override { return 1.5f * GetRenderRadius(); }
        GalaxyBasis& GetModifiableBasis() override { return m_Basis; }

        // IUserInterface
        float GetMinZoomDistance() const override;
        Brush* GetPicture() const override;

        const FlairEffects<FLAIR_POINTS>& GetFlair() const { return m_Mesh.GetFlair(); }

    private:
        float GetRadiusMultiplier() const;

        StarDef* m_pDef;
        GalaxyBasis m_Basis;
        OrbitBodyMesh<FLAIR_POINTS> m_Mesh;
        PipCloudContainer m_PipClouds;
    };
}
