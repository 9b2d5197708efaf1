#pragma once
// The star base: a player's station in a gravity well, built over time by
// the ship that creates it, with guns, squads, a trade port and a ship
// yard. Most of its figures are not in its record but are the values its
// upgrades give it (IStarBase::GetUpgradePropertyValue): hull and shields,
// armour, antimatter, culture repelling, squads, trade income, frigate
// building and the damage of its weapons. A star base without upgrades has
// 0 of each, and builds frigates at the plain rate.
//
// Its loss posts the "star base lost" game event to its owner when that is
// the player at this machine. A death that is not shown still pays the
// salvage and tells the buffs; a death whose explosion group has nothing to
// play is over at the next death step, like one that is not shown.
//
// Saved, in this order: "Basis"; the ability container; "CurrentAntiMatter";
// the attacker; the construction; the buffs; "oldMeshNameIndex"; the child
// link; the damage; the empire window; "Name"; "OrbitVelocity"; the orders;
// the children; "playerIndex"; "IsScuttled", "ScuttleTimer"; the
// statistics; the squads; "starBaseUpgrades"; the cargo ships; the weapons;
// the death explosion; the move queue; the ship physics; the rigid body;
// the formation membership.
//
// Its sync-log line is labelled ("Ba=... , IF=...") and followed by the line
// "ISB:" with the upgrades' checksum.

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IAntiMatterPool.h"
#include "Game/Entity/Interfaces/IArchive.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IAutoRotate.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IBuildEffectHolder.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/IChangeMesh.h"
#include "Game/Entity/Interfaces/ICheckSum.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/ICollidable.h"
#include "Game/Entity/Interfaces/ICultureRepel.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IEmpireWindow.h"
#include "Game/Entity/Interfaces/IFormationMember.h"
#include "Game/Entity/Interfaces/IHUD.h"
#include "Game/Entity/Interfaces/ILinearVelocity.h"
#include "Game/Entity/Interfaces/IMainViewIcon.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/IOrbiter.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPing.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRelease.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/IRigidBody.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/Entity/Interfaces/IShield.h"
#include "Game/Entity/Interfaces/IShipBuilderFactory.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Interfaces/IStarBase.h"
#include "Game/Entity/Interfaces/IStats.h"
#include "Game/Entity/Interfaces/ITradePort.h"
#include "Game/Entity/Interfaces/IUnitSound.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Entity/Support/FlairEffects.h"
#include "Game/Render/Effect/ExplosionEffect.h"
#include "Game/Render/MeshVisibilityHelper.h"
#include "Game/Space/GalaxyBasis.h"

namespace Kvar
{
    class StarBaseDef;

    class StarBase final : public Entity,
                           public IAbilityContainer,
                           public IAntiMatterPool,
                           public IArchive,
                           public IAttacker,
                           public IAutoRotate,
                           public IBuildOverTime,
                           public IBuffContainer,
                           public IBuildEffectHolder,
                           public IChangeMesh<25>,
                           public ICheckSum,
                           public IChild,
                           public ICollidable,
                           public ICultureRepel,
                           public IDamage,
                           public IEmpireWindow,
                           public IFormationMember,
                           public IHUD,
                           public ILinearVelocity,
                           public IMainViewIcon,
                           public IMesh,
                           public IName,
                           public IOrbiter,
                           public IOrder,
                           public IParent,
                           public IPing,
                           public IPlayerOwned,
                           public IRelease,
                           public IRender,
                           public IScuttle,
                           public IShield,
                           public IShipBuilderFactory,
                           public ISpatial,
                           public ISpatialModification,
                           public IStarBase,
                           public IStats,
                           public ISquadOwner,
                           public ITradePort,
                           public IUnitSound,
                           public IUserInterface,
                           public IWeaponOwner,
                           public IShipPhysics,
                           public IMove,
                           public IRigidBody
    {
    public:
        static constexpr int FLAIR_POINTS = 25;

        explicit StarBase(StarBaseDef& def);
        ~StarBase() override;

        KVAR_ENTITY_ACCESSORS(IAbilityContainer)
        KVAR_ENTITY_ACCESSORS(IAntiMatterPool)
        KVAR_ENTITY_ACCESSORS(IArchive)
        KVAR_ENTITY_ACCESSORS(IAttacker)
        KVAR_ENTITY_ACCESSORS(IAutoRotate)
        KVAR_ENTITY_ACCESSORS(IBuildOverTime)
        KVAR_ENTITY_ACCESSORS(IBuffContainer)
        KVAR_ENTITY_ACCESSORS(IBuildEffectHolder)
        KVAR_ENTITY_ACCESSORS_NAMED(IChangeMeshStarBase, IChangeMesh<25>)
        KVAR_ENTITY_ACCESSORS(ICheckSum)
        KVAR_ENTITY_ACCESSORS(IChild)
        KVAR_ENTITY_ACCESSORS(ICollidable)
        KVAR_ENTITY_ACCESSORS(ICultureRepel)
        KVAR_ENTITY_ACCESSORS(IDamage)
        KVAR_ENTITY_ACCESSORS(IEmpireWindow)
        KVAR_ENTITY_ACCESSORS(IFormationMember)
        KVAR_ENTITY_ACCESSORS(IHUD)
        KVAR_ENTITY_ACCESSORS(ILinearVelocity)
        KVAR_ENTITY_ACCESSORS(IMainViewIcon)
        KVAR_ENTITY_ACCESSORS(IMesh)
        KVAR_ENTITY_ACCESSORS(IMove)
        KVAR_ENTITY_ACCESSORS(IName)
        KVAR_ENTITY_ACCESSORS(IOrbiter)
        KVAR_ENTITY_ACCESSORS(IOrder)
        KVAR_ENTITY_ACCESSORS(IParent)
        KVAR_ENTITY_ACCESSORS(IPing)
        KVAR_ENTITY_ACCESSORS(IPlayerOwned)
        KVAR_ENTITY_ACCESSORS(IRelease)
        KVAR_ENTITY_ACCESSORS(IRender)
        KVAR_ENTITY_ACCESSORS(IRigidBody)
        KVAR_ENTITY_ACCESSORS(IScuttle)
        KVAR_ENTITY_ACCESSORS(IShield)
        KVAR_ENTITY_ACCESSORS(IShipBuilderFactory)
        KVAR_ENTITY_ACCESSORS(IShipPhysics)
        KVAR_ENTITY_ACCESSORS(ISpatial)
        KVAR_ENTITY_ACCESSORS(ISpatialModification)
        KVAR_ENTITY_ACCESSORS(IStarBase)
        KVAR_ENTITY_ACCESSORS(IStats)
        KVAR_ENTITY_ACCESSORS(ISquadOwner)
        KVAR_ENTITY_ACCESSORS(ITradePort)
        KVAR_ENTITY_ACCESSORS(IUnitSound)
        KVAR_ENTITY_ACCESSORS(IUserInterface)
        KVAR_ENTITY_ACCESSORS(IWeaponOwner)

        const StarBaseDef& GetStarBaseRecord() const { return *m_pDef; }
        // The upgrades' value, stages under way not counted.
        float GetUpgradeValue(StarBaseUpgradePropertyType::Enum type) const
        {
            return GetUpgradePropertyValue(type, false);
        }
        const ExplosionEffect& GetExplosion() const { return m_Explosion; }
        // The death explosion has started and passed the moment the wreck
        // stops being drawn.
        bool IsHiddenByExplosion() const { return m_Explosion.HasPassedHideMoment(); }

        // IAntiMatterPool
        bool HasAntiMatterPool() const override { return true; }
        float GetBaseMaxAntiMatter() const override;
        float GetBaseAntiMatterRestoreRate() const override;
        bool CanRestoreAntiMatter() const override;
        // IBuildOverTime
        float GetBaseBuildTime(Entity* player) const override;
        float GetBuildTime() const override;
        bool CanConstructionProgress() const override { return true; }
        void OnConstructionFinished(Entity* player) override;
        // IChangeMesh<25>
        void LoadMesh(const char16_t* meshName) override;
        void ReleaseMesh() override;
        void ApplyMeshInfo(int index) override;
        void ClearMeshInfo() override;
        // ICollidable, ILinearVelocity
        Vector3 GetVelocity() const override { return IRigidBody::GetLinearVelocity(); }
        Vector3 GetLinearVelocity() const override { return IRigidBody::GetLinearVelocity(); }
        // ICultureRepel
        float GetBaseCultureRepelRate() const override;
        // IDamage
        bool CanRegenerate() const override { return CanRestoreAntiMatter(); }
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
        // IEmpireWindow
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
        // 0 while no mesh is bound (a star base is asked before its first).
        float GetMeshRadius() const override;
        // IName
        int GetMaxNameLength() const override { return 13; }
        // IOrbiter
        bool IsAffectedByGravity() const override { return false; }
        // IPlayerOwned
        void OnPlayerIndexChanged(int oldPlayerIndex, int reason) override;
        // IRelease
        void Release() override;
        // IRender
        float GetRenderRadius() const override { return GetMeshRadius(); }
        Entity* GetOwningStar() const override { return GetStar(); }
        float GetVisibilityAlpha(CameraID::Enum cameraID) const override;
        // IScuttle
        std::u16string GetScuttleDisplayName() const override;
        float GetBaseScuttleTime() const override;
        // IShipBuilderFactory
        float GetBuildTimeMultiplier() const override;
        bool NeedsOwnedWell() const override { return false; }
        float GetFrigateBuildRate(bool countPending) const override;
        // IShipPhysics
        float GetSteeringArrivalDistance() const override { return GetRadius() * 0.25f; }
        // ISpatial, ISpatialModification
        const GalaxyBasis& GetBasis() const override { return m_Basis; }
        float GetRadius() const override { return GetMeshRadius(); }
        GalaxyBasis& GetModifiableBasis() override { return m_Basis; }
        // ISquadOwner
        bool HasSquads() const override { return true; }
        bool CanBuildSquads() const override;
        int GetMaxNumSquads() const override;
        // IStarBase
        const IStarBaseDef* GetStarBaseDef() const override;
        void OnNameChosen(int nameIndex) override;
        void OnFunctionalUpdate() override;
        void OnTradePortStarted() override;
        void OnTradePortStopped() override;
        // ITradePort
        float GetBaseTradeIncomeRate() const override;
        bool CanTrade() const override;
        // IUserInterface
        float GetMinZoomDistance() const override;
        Brush* GetPicture() const override;
        // IWeaponOwner
        float GetDamageMultiplier() const override;
        int GetExtraTargetsPerBank() const override;
        IWeaponOwnerMeshDefData* GetWeaponPointsData() override;
        float GetStarBaseWeaponLevel() const override;

        // IArchive
        void Load(Archive& archive) override;
        void Save(Archive& archive) override;
        // The empire window's and the trade port's saves are the star base's.
        void Save(Archive& archive) const override;
        // ICheckSum
        uint32_t GetCheckSum() const override;
        void WriteCheckSumText() const override;
        // One list of terms gives the checksum and the labelled sync line.
        template <class Terms>
        void ListCheckSumTerms(Terms& terms) const;

    private:
        template <class IO>
        void Transfer(IO& io);
        int GetSavedMeshIndex() const { return GetMeshIndexInUse() != -1 ? GetMeshIndexInUse() : m_LoadedMeshIndex; }
        bool IsBuilt() const { return IsConstructionFinished(); }
        void PostLossEvent();

        StarBaseDef* m_pDef;
        GalaxyBasis m_Basis;
        Mesh* m_pMesh = nullptr;
        int m_LoadedMeshIndex = -1;
        mutable MeshVisibilityHelper::Cache m_Visibility;
        FlairEffects<FLAIR_POINTS> m_Flair;
        ExplosionEffect m_Explosion;
    };
}
