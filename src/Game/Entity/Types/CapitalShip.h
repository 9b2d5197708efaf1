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
#include "Game/Entity/Support/ShipEntitySlots.h"
#include "Game/Space/GalaxyBasis.h"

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

        KVAR_SHIP_ENTITY_ACCESSORS
        KVAR_ENTITY_ACCESSORS(ICapitalShip)
        KVAR_ENTITY_ACCESSORS_NAMED(IChangeMeshCapitalShip, IChangeMesh<10>)
        KVAR_ENTITY_ACCESSORS(ICultureRepel)
        KVAR_ENTITY_ACCESSORS(IExperience)
        KVAR_ENTITY_ACCESSORS(IName)

        const CapitalShipDef& GetCapitalShipRecord() const { return *m_pDef; }
        const ShipEntityParts& GetShipParts() const { return m_Parts; }

        KVAR_SHIP_ENTITY_SLOTS;

        // IExperience
        int GetExperienceLevelIndex() const override { return GetExperienceLevel(); }
        void AddExperience(float amount) override { ICapitalShip::AddExperience(amount); }
        // ICapitalShip: a new ship's abilities, attack mobility, mesh and
        // weapons; the levels of the abilities in its own slots.
        void FinishNewShip() override;
        AbilityLevels GetAbilityLevels(int abilityIndex, UISimulationContext::Enum context) const override;
        void RaiseAbilityLevel(int abilityIndex) override;
        // ICultureRepel
        float GetBaseCultureRepelRate() const override;
        // IEmpireWindow
        bool IsListed() const override { return !IsDead(); }
        int GetEmpireWindowCategory() const override { return 0; }
        // IName
        int GetMaxNameLength() const override { return MAX_NAME_LENGTH; }
        // ISquadOwner
        bool HasSquads() const override { return true; }
        // IWeaponOwner
        float GetCooldownMultiplier() const override;
        float GetDamageMultiplier() const override;
        int GetExtraTargetsPerBank() const override;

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
