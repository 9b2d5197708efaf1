#pragma once
// The planet entity: one planet or asteroid body of a star system. Beyond
// its planet records (IPlanet) it picks a visual variant at creation (one
// deterministic draw over the definition's mesh infos), binds that variant's
// mesh when first asked (or, for a variant without a mesh, renders its
// null-mesh effect at the variant's "nullMeshRadius"), shows the mesh info's
// icons and picture once the local player has explored it and the race's
// unexplored ones before, and plays its ambience only where the planet is
// visible and either uninhabitable or settled up to its second elevator pip.
//
// A planet type without any mesh info makes no planet: the pool refuses it
// with a report. A loaded "MeshNameIndex" outside the mesh infos is reported
// and read as 0.
//
// Owner changes go to IPlanet; an owner read from a save is not a change.
//
// Saved: "Basis", "MeshNameIndex", the abilities, the buffs, the child link,
// the empire window, the game events, "Name", the orbit body, the parent,
// "playerIndex", the planet and the ship builder. Its sync-log line is
// "Planet ID-..., C-..., ... Sb=...".

#include "Engine/Sound/Sound.h"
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
#include "Game/Entity/Interfaces/IMovingSound.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPing.h"
#include "Game/Entity/Interfaces/IPipCloudContainer.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRelease.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/Entity/Interfaces/IShield.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Entity/Support/OrbitBodyMesh.h"
#include "Game/Entity/Support/PipCloudContainer.h"
#include "Game/Render/Effect/EffectParticleSimulation.h"
#include "Game/Space/GalaxyBasis.h"

namespace Kvar
{
    class PlanetDef;

    class Planet final : public Entity,
                         public IAbilityContainer,
                         public IArchive,
                         public IBuffContainer,
                         public IChild,
                         public ICheckSum,
                         public ICollidable,
                         public IEmpireWindow,
                         public IGameEvent,
                         public IHUD,
                         public IMainViewIcon,
                         public IMesh,
                         public IMovingSound,
                         public IName,
                         public IOrbitBody,
                         public IParent,
                         public IPing,
                         public IPipCloudContainer,
                         public IPlanet,
                         public IPlayerOwned,
                         public IRelease,
                         public IRender,
                         public IScuttle,
                         public IShield,
                         public IShipBuilder,
                         public ISpatial,
                         public ISpatialModification,
                         public IUserInterface
    {
    public:
        // The longest name a player may give a planet.
        static constexpr int MAX_PLAYER_NAME_LENGTH = 13;
        // Bound by the ruined form in place of the variant's mesh.
        static constexpr const char16_t* RUINED_MESH_NAME = u"RuinedPlanetAfterNuke";
        static constexpr int FLAIR_POINTS = 10;

        explicit Planet(PlanetDef& def);
        ~Planet() override;
        KVAR_ENTITY_ACCESSORS(IAbilityContainer)
        KVAR_ENTITY_ACCESSORS(IArchive)
        KVAR_ENTITY_ACCESSORS(IBuffContainer)
        KVAR_ENTITY_ACCESSORS(IChild)
        KVAR_ENTITY_ACCESSORS(ICheckSum)
        KVAR_ENTITY_ACCESSORS(ICollidable)
        KVAR_ENTITY_ACCESSORS(IEmpireWindow)
        KVAR_ENTITY_ACCESSORS(IGameEvent)
        KVAR_ENTITY_ACCESSORS(IHUD)
        KVAR_ENTITY_ACCESSORS(IMainViewIcon)
        KVAR_ENTITY_ACCESSORS(IMesh)
        KVAR_ENTITY_ACCESSORS(IMovingSound)
        KVAR_ENTITY_ACCESSORS(IName)
        KVAR_ENTITY_ACCESSORS(IOrbitBody)
        KVAR_ENTITY_ACCESSORS(IParent)
        KVAR_ENTITY_ACCESSORS(IPing)
        KVAR_ENTITY_ACCESSORS(IPipCloudContainer)
        KVAR_ENTITY_ACCESSORS(IPlanet)
        KVAR_ENTITY_ACCESSORS(IPlayerOwned)
        KVAR_ENTITY_ACCESSORS(IRelease)
        KVAR_ENTITY_ACCESSORS(IRender)
        KVAR_ENTITY_ACCESSORS(IScuttle)
        KVAR_ENTITY_ACCESSORS(IShield)
        KVAR_ENTITY_ACCESSORS(IShipBuilder)
        KVAR_ENTITY_ACCESSORS(ISpatial)
        KVAR_ENTITY_ACCESSORS(ISpatialModification)
        KVAR_ENTITY_ACCESSORS(IUserInterface)

        // False (after a report) for a planet type without a mesh info: no
        // planet is made from it.
        static bool CanCreateFrom(const PlanetDef& def);

        // IArchive, ICheckSum
        void Load(Archive& archive) override;
        void Save(Archive& archive) override;
        using IEmpireWindow::Save;
        uint32_t GetCheckSum() const override;
        void WriteCheckSumText() const override;
        // One list of terms gives the checksum and the labelled sync line.
        template <class Terms>
        void ListCheckSumTerms(Terms& terms) const;

        // IEmpireWindow (a planet is an entry of its own, never a child
        // listed under the star it orbits)
        bool HasStatusOverlay() const override { return true; }
        Color GetEntityColor(float alpha) const override;

        // IHUD
        Brush* GetHUDIcon() const override;
        Brush* GetSmallHUDIcon() const override;
        Brush* GetInfoCardIcon() const override;

        // IMainViewIcon
        bool IsIconVisible(CameraID::Enum cameraID) override;
        void DrawIcon(CameraID::Enum cameraID, const Point& screenCenter, float alpha) override;
        void AddLayeredItems(LayeredItem& list, CameraID::Enum cameraID, int kind, float alpha) override;
        // The icon of the planet on the main view, by the local player's
        // knowledge of it; NULL when there is none.
        Brush* GetMainViewIconBrush() const override;

        // IMesh
        int GetMeshCategory() const override;
        Mesh* GetMesh() const override { return m_Mesh.Get(); }
        Mesh* UpdateMeshState(CameraID::Enum cameraID) override;
        void RenderWithoutMesh(CameraID::Enum cameraID) override;
        bool IsMeshVisible(CameraID::Enum cameraID) const override;
        void ResetMesh() override;
        float GetMeshRadius() const override;

        // IMovingSound
        Sound3D* GetMovingSound() override;

        // IName
        int GetMaxNameLength() const override { return MAX_PLAYER_NAME_LENGTH; }

        // IOrbitBody
        float GetChildIconDistance() const override;
        float GetVisibilityDistance() const override;

        // IPipCloudContainer
        PipCloudContainer& GetPipCloudContainer() override { return m_PipClouds; }

        // IPlanet
        void MakeRuined(int ruinType) override;
        const char16_t* GetTypeNameStringID() const override;
        const char16_t* GetAsteroidTemplateName() const override;
        const char16_t* GetDustCloudTemplateName() const override;
        Color GetCloudColor() const override;
        float GetEnemyCultureBuildRatePenalty() const override;

        // IPlayerOwned
        int GetPlayerIndexSeenBy(int viewerPlayerIndex) const override;
        void OnPlayerIndexChanged(int oldPlayerIndex, int reason) override;

        // IRelease
        void Release() override;

        // IRender
        float GetRenderRadius() const override { return GetMeshRadius(); }
        Entity* GetOwningStar() const override { return IChild::GetStar(); }
        float GetVisibilityAlpha(CameraID::Enum) const override { return 1.0f; }

        // IScuttle
        std::u16string GetScuttleDisplayName() const override;
        float GetBaseScuttleTime() const override;

        // IShipBuilder: a constructor frigate built here joins the planet's
        // module constructors.
        float GetBuildTimeMultiplier() const override;
        void OnShipCreated(Entity& ship) override { AddModuleConstructor(ship); }

        // ISpatial, ISpatialModification
        const GalaxyBasis& GetBasis() const override { return m_Basis; }
        float GetRadius() const override { return 1.5f * GetRenderRadius(); }
        GalaxyBasis& GetModifiableBasis() override { return m_Basis; }

        // IUserInterface
        float GetMinZoomDistance() const override;
        Brush* GetPicture() const override;

        int GetMeshNameIndex() const { return m_MeshNameIndex; }
        const IPlanetDefinition::MeshInfo& GetMeshInfo() const;
        bool IsNullMeshEffectPlaying() const { return m_NullMeshEffect.IsRunning(); }
        bool IsRuined() const { return m_IsRuined; }
        const FlairEffects<FLAIR_POINTS>& GetFlair() const { return m_Mesh.GetFlair(); }

    private:
        IPlanetDefinition::MeshInfo& GetBrushMeshInfo() const;
        void BindAmbienceSound();
        float GetRadiusMultiplier() const;
        void BindMesh(const char16_t* meshName);
        void ReleaseBoundMesh();
        bool IsAsteroid() const;
        uint32_t GetParentID() const;

        PlanetDef* m_pDef;
        GalaxyBasis m_Basis;
        OrbitBodyMesh<FLAIR_POINTS> m_Mesh;
        PipCloudContainer m_PipClouds;
        EffectParticleSimulation m_NullMeshEffect;
        // When the icon pass last took the null-mesh effect down.
        float m_NullMeshEffectTime = 10.0f;
        int m_MeshNameIndex = 0;
        bool m_IsRuined = false;
        bool m_IsLoadingOwner = false;
        Sound3D m_AmbienceSound;
    };
}
