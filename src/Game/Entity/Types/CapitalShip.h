#pragma once
// The capital ship: a named, levelled warship built from a CapitalShipDef.
// Its combat values are its definition's experience tables at its current
// level, its mesh follows its level list, it has three engine sounds, a
// death explosion and level flair effects, and its loss is told to its
// owner (and to an ally under a mutual peace treaty).
//
// Saved, in this order: "Basis"; the ability container; "CurrentAntiMatter";
// the attacker; the bombing state; the buffs; the capital-ship state;
// "oldMeshNameIndex"; the child link; the damage; the empire window; the
// fleet and formation membership; the hyperspace drive; the mission roster
// membership; the move queue; "Name"; "OrbitVelocity"; the orders; the
// children; "playerIndex"; the rigid body; "IsScuttled", "ScuttleTimer";
// the ship physics; the statistics; the squads; the weapons; the death
// explosion ("defIndex", "isStarted", "totalTimeElapsed").
//
// Its sync-log line is labelled ("Ba=... , WO=...") and followed by the
// move queue's, the ship physics' and the capital-ship state's own lines.

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IAntiMatterPool.h"
#include "Game/Entity/Interfaces/IArchive.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IBombPlanet.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/IChangeMesh.h"
#include "Game/Entity/Interfaces/ICheckSum.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/ICollidable.h"
#include "Game/Entity/Interfaces/ICultureRepel.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IEmpireWindow.h"
#include "Game/Entity/Interfaces/IExperience.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IFormationMember.h"
#include "Game/Entity/Interfaces/IHUD.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/ILinearVelocity.h"
#include "Game/Entity/Interfaces/IMainViewIcon.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IMissionRosterMember.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IMovingSound.h"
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
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Interfaces/IStats.h"
#include "Game/Entity/Interfaces/IUnitSound.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Entity/Support/ShipEntityParts.h"
#include "Game/Galaxy/GalaxyBasis.h"

namespace Kvar
{
    class CapitalShipDef;
    class ExperienceLevelFloatTable;

    class CapitalShip final : public Entity,
                              public IAbilityContainer,
                              public IAntiMatterPool,
                              public IArchive,
                              public IAttacker,
                              public IBombPlanet,
                              public IBuffContainer,
                              public ICapitalShip,
                              public IChangeMesh<10>,
                              public ICheckSum,
                              public IChild,
                              public ICollidable,
                              public ICultureRepel,
                              public IDamage,
                              public IEmpireWindow,
                              public IExperience,
                              public IFleetMember,
                              public IFormationMember,
                              public IHUD,
                              public IHyperspace,
                              public ILinearVelocity,
                              public IMainViewIcon,
                              public IMesh,
                              public IMissionRosterMember,
                              public IMove,
                              public IMovingSound,
                              public IName,
                              public IOrbiter,
                              public IOrder,
                              public IParent,
                              public IPing,
                              public IPlayerOwned,
                              public IRelease,
                              public IRender,
                              public IRigidBody,
                              public IScuttle,
                              public IShipPhysics,
                              public IShield,
                              public ISpatial,
                              public ISpatialModification,
                              public IStats,
                              public ISquadOwner,
                              public IUnitSound,
                              public IUserInterface,
                              public IWeaponOwner
    {
    public:
        static constexpr int MAX_NAME_LENGTH = 13;

        explicit CapitalShip(CapitalShipDef& def);
        ~CapitalShip() override;

        KVAR_ENTITY_ACCESSORS(IAbilityContainer)
        KVAR_ENTITY_ACCESSORS(IAntiMatterPool)
        KVAR_ENTITY_ACCESSORS(IArchive)
        KVAR_ENTITY_ACCESSORS(IAttacker)
        KVAR_ENTITY_ACCESSORS(IBombPlanet)
        KVAR_ENTITY_ACCESSORS(IBuffContainer)
        KVAR_ENTITY_ACCESSORS(ICapitalShip)
        KVAR_ENTITY_ACCESSORS_NAMED(IChangeMeshCapitalShip, IChangeMesh<10>)
        KVAR_ENTITY_ACCESSORS(ICheckSum)
        KVAR_ENTITY_ACCESSORS(IChild)
        KVAR_ENTITY_ACCESSORS(ICollidable)
        KVAR_ENTITY_ACCESSORS(ICultureRepel)
        KVAR_ENTITY_ACCESSORS(IDamage)
        KVAR_ENTITY_ACCESSORS(IEmpireWindow)
        KVAR_ENTITY_ACCESSORS(IExperience)
        KVAR_ENTITY_ACCESSORS(IFleetMember)
        KVAR_ENTITY_ACCESSORS(IFormationMember)
        KVAR_ENTITY_ACCESSORS(IHUD)
        KVAR_ENTITY_ACCESSORS(IHyperspace)
        KVAR_ENTITY_ACCESSORS(ILinearVelocity)
        KVAR_ENTITY_ACCESSORS(IMainViewIcon)
        KVAR_ENTITY_ACCESSORS(IMesh)
        KVAR_ENTITY_ACCESSORS(IMissionRosterMember)
        KVAR_ENTITY_ACCESSORS(IMove)
        KVAR_ENTITY_ACCESSORS(IMovingSound)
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
        KVAR_ENTITY_ACCESSORS(IShipPhysics)
        KVAR_ENTITY_ACCESSORS(IShield)
        KVAR_ENTITY_ACCESSORS(ISpatial)
        KVAR_ENTITY_ACCESSORS(ISpatialModification)
        KVAR_ENTITY_ACCESSORS(IStats)
        KVAR_ENTITY_ACCESSORS(ISquadOwner)
        KVAR_ENTITY_ACCESSORS(IUnitSound)
        KVAR_ENTITY_ACCESSORS(IUserInterface)
        KVAR_ENTITY_ACCESSORS(IWeaponOwner)

        const CapitalShipDef& GetCapitalShipRecord() const { return *m_pDef; }
        const ShipEntityParts& GetShipParts() const { return m_Parts; }

        // IAntiMatterPool
        float GetBaseMaxAntiMatter() const override;
        float GetBaseAntiMatterRestoreRate() const override;
        bool CanRestoreAntiMatter() const override;
        // IAttacker: the attack type comes from the weapon owner definition.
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
        // IChangeMesh<10>
        void LoadMesh(const char16_t* meshName) override;
        void ReleaseMesh() override;
        void ApplyMeshInfo(int index) override;
        void ClearMeshInfo() override;
        // ICollidable
        Vector3 GetVelocity() const override { return IRigidBody::GetLinearVelocity(); }
        // ICultureRepel
        float GetBaseCultureRepelRate() const override;
        // IEmpireWindow
        bool IsListed() const override { return !IsDead(); }
        Color GetOwnerColor(float alpha) const override;
        // IExperience
        int GetExperienceLevelIndex() const override { return GetExperienceLevel(); }
        void AddExperience(float amount) override { ICapitalShip::AddExperience(amount); }
        // ICapitalShip: a new ship's abilities, attack mobility, mesh and weapons.
        void FinishNewShip() override;
        // ILinearVelocity
        Vector3 GetLinearVelocity() const override { return IRigidBody::GetLinearVelocity(); }
        // IMainViewIcon
        bool IsIconVisible(CameraID::Enum cameraID) override;
        void DrawIcon(CameraID::Enum cameraID, const Point& screenCenter, float alpha) override;
        bool IsUnitIcon() const override { return true; }
        void AddLayeredItems(LayeredItem& list, CameraID::Enum cameraID, int kind, float alpha) override;
        // IMesh
        int GetMeshCategory() const override { return 2; }
        Mesh* GetMesh() const override { return m_Parts.GetMesh(); }
        Mesh* UpdateMeshState(CameraID::Enum cameraID) override;
        bool IsMeshVisible(CameraID::Enum cameraID) const override;
        void ResetMesh() override;
        // IMovingSound
        Sound3D* GetMovingSound() override { return m_Parts.GetMovingSound(GetHyperspaceState()); }
        // IName
        int GetMaxNameLength() const override { return MAX_NAME_LENGTH; }
        // IOrbiter
        bool IsAffectedByGravity() const override { return false; }
        // IPlayerOwned
        void OnPlayerIndexChanged(int oldPlayerIndex, int reason) override;
        // The exhaust takes the new owner's colour.
        void OnPlayerIndexChangeFinished() override;
        // IRelease: the weapons and the moving sounds go, the ship leaves its
        // formation and its fleet.
        void Release() override;
        // IRender
        float GetRenderRadius() const override { return m_Parts.GetMeshRadius(); }
        Entity* GetOwningStar() const override { return GetStar(); }
        float GetVisibilityAlpha(CameraID::Enum cameraID) const override;
        // IScuttle
        std::u16string GetScuttleDisplayName() const override;
        float GetBaseScuttleTime() const override;
        // IShipPhysics
        float GetSteeringArrivalDistance() const override { return GetRadius() * 0.25f; }
        // ISpatial, ISpatialModification
        const GalaxyBasis& GetBasis() const override { return m_Basis; }
        float GetRadius() const override { return m_Parts.GetMeshRadius(); }
        GalaxyBasis& GetModifiableBasis() override { return m_Basis; }
        // ISquadOwner
        bool HasSquads() const override { return true; }
        bool CanBuildSquads() const override;
        int GetMaxNumSquads() const override;
        // IUserInterface
        float GetMinZoomDistance() const override;
        Brush* GetPicture() const override;
        // IWeaponOwner
        float GetCooldownMultiplier() const override;
        float GetDamageMultiplier() const override;
        int GetExtraTargetsPerBank() const override;
        IWeaponOwnerMeshDefData* GetWeaponPointsData() override;

        // IArchive
        void Load(Archive& archive) override;
        void Save(Archive& archive) override;
        // The empire window part saves through its own const Save.
        using IEmpireWindow::Save;
        // ICheckSum
        uint32_t GetCheckSum() const override;
        void WriteCheckSumText() const override;

        // The level value of one of the definition's experience tables.
        float GetLevelValue(const ExperienceLevelFloatTable& table) const;

    private:
        template <class IO>
        void Transfer(IO& io);
        int GetSavedMeshIndex() const { return m_Parts.GetSavedMeshIndex(GetMeshIndexInUse()); }
        void PostLossEvents();

        CapitalShipDef* m_pDef;
        GalaxyBasis m_Basis;
        ShipEntityParts m_Parts;
    };
}
