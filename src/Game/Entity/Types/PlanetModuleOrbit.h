#pragma once
// What every orbital planet module is: a structure its player builds in a
// planet's gravity well (or at a resource asteroid). It comes into the
// galaxy unbuilt; until its construction finishes it restores nothing, has
// no armour or mitigation, cannot be scuttled and is worth only its built
// share of experience. Finishing posts the "module complete" message to its
// owner (for a space mine only once the last mine of a batch is done), lets
// culture modules spread culture, gives half the antimatter and, for a mine
// layer, turns the module into its mine.
//
// A death with effects plays the module's explosion (mesh and icon shown
// until its hide moment, debris spawned on that step, released at its end)
// and pays salvage for the built share: the build price, with the owner's
// cost research only when he also owns the planet, split over the copies a
// build makes. A death without effects, or one whose explosion group has
// nothing to play, is released on the next death step.
//
// The kinds add their roles and their saved state after this base's:
// "CurrentAntiMatter", "oldMeshNameIndex", "playerIndex", the planet link,
// "Basis", "OrbitVelocity", "IsScuttled", "ScuttleTimer" and the explosion
// among the parts' own keys. The sync-log line is labelled "AC-... FO-...".

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IAntiMatterPool.h"
#include "Game/Entity/Interfaces/IArchive.h"
#include "Game/Entity/Interfaces/IAutoRotate.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/IChangeMesh.h"
#include "Game/Entity/Interfaces/ICheckSum.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/ICollidable.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IEmpireWindow.h"
#include "Game/Entity/Interfaces/IFormationMember.h"
#include "Game/Entity/Interfaces/IHUD.h"
#include "Game/Entity/Interfaces/ILinearVelocity.h"
#include "Game/Entity/Interfaces/IMainViewIcon.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IOrbiter.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPing.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRelease.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/Entity/Interfaces/IShield.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Entity/Interfaces/IStats.h"
#include "Game/Entity/Interfaces/IUnitSound.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Entity/Support/FlairEffects.h"
#include "Game/Player/Price.h"
#include "Game/Render/Effect/ExplosionEffect.h"
#include "Game/Render/MeshVisibilityHelper.h"
#include "Game/Space/GalaxyBasis.h"

namespace Kvar
{
    class PlanetModuleOrbitDef;
    struct ShipMeshLevelData;

    class PlanetModuleOrbit : public Entity,
                              public IAbilityContainer,
                              public IAntiMatterPool,
                              public IArchive,
                              public IAutoRotate,
                              public IBuildOverTime,
                              public IBuffContainer,
                              public IChangeMesh<10>,
                              public ICheckSum,
                              public IChild,
                              public ICollidable,
                              public IDamage,
                              public IEmpireWindow,
                              public IFormationMember,
                              public IHUD,
                              public ILinearVelocity,
                              public IMainViewIcon,
                              public IMesh,
                              public IOrbiter,
                              public IOrder,
                              public IParent,
                              public IPing,
                              public IPlanetModule,
                              public IPlayerOwned,
                              public IRelease,
                              public IRender,
                              public IShield,
                              public ISpatial,
                              public ISpatialModification,
                              public IStats,
                              public IScuttle,
                              public IUnitSound,
                              public IUserInterface
    {
    public:
        static constexpr int FLAIR_POINTS = 10;

        // The mesh must have been let go of, and the module detached from
        // its planet and asteroid, before it is destroyed.
        ~PlanetModuleOrbit() override;

        KVAR_ENTITY_ACCESSORS(IAbilityContainer)
        KVAR_ENTITY_ACCESSORS(IAntiMatterPool)
        KVAR_ENTITY_ACCESSORS(IArchive)
        KVAR_ENTITY_ACCESSORS(IAutoRotate)
        KVAR_ENTITY_ACCESSORS(IBuildOverTime)
        KVAR_ENTITY_ACCESSORS(IBuffContainer)
        KVAR_ENTITY_ACCESSORS_NAMED(IChangeMeshPlanetModule, IChangeMesh<10>)
        KVAR_ENTITY_ACCESSORS(ICheckSum)
        KVAR_ENTITY_ACCESSORS(IChild)
        KVAR_ENTITY_ACCESSORS(ICollidable)
        KVAR_ENTITY_ACCESSORS(IDamage)
        KVAR_ENTITY_ACCESSORS(IEmpireWindow)
        KVAR_ENTITY_ACCESSORS(IFormationMember)
        KVAR_ENTITY_ACCESSORS(IHUD)
        KVAR_ENTITY_ACCESSORS(ILinearVelocity)
        KVAR_ENTITY_ACCESSORS(IMainViewIcon)
        KVAR_ENTITY_ACCESSORS(IMesh)
        KVAR_ENTITY_ACCESSORS(IOrbiter)
        KVAR_ENTITY_ACCESSORS(IOrder)
        KVAR_ENTITY_ACCESSORS(IParent)
        KVAR_ENTITY_ACCESSORS(IPing)
        KVAR_ENTITY_ACCESSORS(IPlanetModule)
        KVAR_ENTITY_ACCESSORS(IPlayerOwned)
        KVAR_ENTITY_ACCESSORS(IRelease)
        KVAR_ENTITY_ACCESSORS(IRender)
        KVAR_ENTITY_ACCESSORS(IShield)
        KVAR_ENTITY_ACCESSORS(ISpatial)
        KVAR_ENTITY_ACCESSORS(ISpatialModification)
        KVAR_ENTITY_ACCESSORS(IStats)
        KVAR_ENTITY_ACCESSORS(IScuttle)
        KVAR_ENTITY_ACCESSORS(IUnitSound)
        KVAR_ENTITY_ACCESSORS(IUserInterface)

        // The planet of the module record, not the child link's nearest planet.
        using IPlanetModule::GetPlanet;
        const PlanetModuleOrbitDef& GetModuleRecord() const { return *m_pDef; }
        const ExplosionEffect& GetDestructionEffect() const { return m_DestructionEffect; }
        const FlairEffects<FLAIR_POINTS>& GetFlair() const { return m_Flair; }
        // What a death with effects pays out for the whole module, before
        // the built share is taken: the build price (with the owner's cost
        // research when he owns the planet too) over "spawnCount".
        Price GetSalvagePrice() const;

        // IArchive (the empire window saves and loads the same way). The
        // kinds add their own state after this base's.
        void Load(Archive& archive) override;
        void Save(Archive& archive) override;
        void Save(Archive& archive) const override;
        // ICheckSum: the labelled line, then the damage and buff lines. One
        // list of terms gives the checksum and the line.
        uint32_t GetCheckSum() const override;
        void WriteCheckSumText() const override;
        template <class Terms>
        void ListCheckSumTerms(Terms& terms) const;

        // IAntiMatterPool
        float GetBaseMaxAntiMatter() const override;
        float GetBaseAntiMatterRestoreRate() const override;
        bool CanRestoreAntiMatter() const override { return CanRegenerate(); }

        // IBuildOverTime
        float GetBaseBuildTime(Entity* player) const override;
        float GetBuildTime() const override;
        bool CanConstructionProgress() const override;
        void OnConstructionFinished(Entity* player) override;

        // IChangeMesh<10>
        void LoadMesh(const char16_t* meshName) override;
        void ReleaseMesh() override;
        void ApplyMeshInfo(int index) override;
        void ClearMeshInfo() override;

        // ICollidable, ILinearVelocity: the orbit velocity.
        Vector3 GetVelocity() const override { return GetOrbitVelocity(); }
        Vector3 GetLinearVelocity() const override { return GetOrbitVelocity(); }

        // IDamage
        bool CanRegenerate() const override;
        float GetBaseMaxHullPoints() const override;
        float GetBaseMaxShieldPoints() const override;
        float GetBaseHullPointRestoreRate() const override;
        float GetBaseShieldPointRestoreRate() const override;
        float GetBaseArmorPoints() const override;
        float GetBaseMaxShieldMitigation() const override;
        float GetExperienceForDestroying() const override;
        void OnDeath(Entity* killer) override;
        void UpdateDead(float elapsed) override;
        bool HasPersistentDamageEffects() const override { return true; }
        void OnDetachedFromGalaxy() override;

        // IEmpireWindow
        bool CanGroupWith(const Entity* other) const override;
        bool IsListed() const override { return !IsDead(); }
        int GetEmpireWindowCategory() const override { return 1; }
        Color GetOwnerColor(float alpha) const override;

        // IMainViewIcon
        bool IsIconVisible(CameraID::Enum cameraID) override;
        void DrawIcon(CameraID::Enum cameraID, const Point& screenCenter, float alpha) override;
        void AddLayeredItems(LayeredItem& list, CameraID::Enum cameraID, int kind, float alpha) override;

        // IMesh
        int GetMeshCategory() const override { return 2; }
        Mesh* GetMesh() const override { return m_pMesh; }
        Mesh* UpdateMeshState(CameraID::Enum cameraID) override;
        bool IsMeshVisible(CameraID::Enum cameraID) const override;
        void ResetMesh() override;

        // IOrbiter
        bool IsAffectedByGravity() const override { return false; }

        // IPlayerOwned: squads follow the new owner.
        void OnPlayerIndexChanged(int oldPlayerIndex, int reason) override;

        // IRelease
        void Release() override;

        // IRender
        float GetRenderRadius() const override { return GetMeshBoundingRadius(); }
        Entity* GetOwningStar() const override;
        float GetVisibilityAlpha(CameraID::Enum cameraID) const override;

        // IScuttle
        std::u16string GetScuttleDisplayName() const override;
        float GetBaseScuttleTime() const override;

        // ISpatial, ISpatialModification
        const GalaxyBasis& GetBasis() const override { return m_Basis; }
        float GetRadius() const override { return GetMeshBoundingRadius(); }
        GalaxyBasis& GetModifiableBasis() override { return m_Basis; }

        // IUserInterface
        float GetMinZoomDistance() const override;
        Brush* GetPicture() const override;

    protected:
        explicit PlanetModuleOrbit(PlanetModuleOrbitDef& def);

        // The run-time tables of a level mesh of the record (NULL for an
        // index outside its list).
        ShipMeshLevelData* GetLevelData(int index) const;
        // The weapon points of the level in use (NULL while none is).
        ShipMeshLevelData* GetLevelDataInUse() const { return GetLevelData(GetMeshIndexInUse()); }
        // What the kind adds to the checksum: a term the line leaves out.
        virtual uint32_t GetKindCheckSum() const { return 0; }
        // Built, and neither regeneration nor phase disabled by buffs.
        bool IsBuiltAndNotSuppressed() const;

    private:
        template <class IO>
        void Transfer(IO& io);
        float GetMeshBoundingRadius() const;
        void PostCompletionMessage();
        void SwapForMine();

        PlanetModuleOrbitDef* m_pDef;
        GalaxyBasis m_Basis;
        Mesh* m_pMesh = nullptr;
        // The "oldMeshNameIndex" a load restored, until a level is bound.
        int m_LoadedMeshIndex = -1;
        // Asked from the const visibility test; a view-side cache.
        mutable MeshVisibilityHelper::Cache m_MeshVisibility;
        FlairEffects<FLAIR_POINTS> m_Flair;
        ExplosionEffect m_DestructionEffect;
    };
}
