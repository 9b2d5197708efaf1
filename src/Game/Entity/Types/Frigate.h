#pragma once
// The frigate: the common warship, cargo ship, module constructor and envoy,
// built from a FrigateDef. It has no experience; its weapon level (0 to 2),
// chosen when it is set up, picks one of the definition's three weapon sets
// and indexes its per-level tables (every per-level value is 0 before the
// set-up). Its loss posts no game event.
//
// Saved, in this order: "Basis"; "level"; the attacker; the ability
// container; "CurrentAntiMatter"; the bombing state; the buffs; the child
// link; the damage; the empire window; the fleet and formation membership;
// the hyperspace drive; the mission roster membership; the move queue;
// "OrbitVelocity"; the orders; the children; "playerIndex"; the rigid body;
// "IsScuttled", "ScuttleTimer"; the ship physics; the squads; the
// statistics; the cargo run; the module constructor; the weapons;
// "oldMeshNameIndex"; the death explosion; the envoy.
//
// Its sync-log line is labelled ("Ba=... , CM=...") and followed by the
// move queue's and the ship physics' own lines.

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IAntiMatterPool.h"
#include "Game/Entity/Interfaces/IArchive.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IBombPlanet.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/ICargoShip.h"
#include "Game/Entity/Interfaces/IChangeMesh.h"
#include "Game/Entity/Interfaces/ICheckSum.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/ICollidable.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IEmpireWindow.h"
#include "Game/Entity/Interfaces/IEnvoy.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IFormationMember.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IHUD.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/ILinearVelocity.h"
#include "Game/Entity/Interfaces/IMainViewIcon.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IMissionRosterMember.h"
#include "Game/Entity/Interfaces/IModuleConstructor.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IMovingSound.h"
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
#include "Game/Entity/Support/BuffLevelFloatTable.h"
#include "Game/Entity/Support/ShipEntityParts.h"
#include "Game/Entity/Support/ShipEntitySlots.h"
#include "Game/Space/GalaxyBasis.h"

namespace Kvar
{
    class FrigateDef;

    class Frigate final : public Entity,
                          public IAbilityContainer,
                          public IAntiMatterPool,
                          public IArchive,
                          public IAttacker,
                          public IBombPlanet,
                          public IBuffContainer,
                          public ICargoShip,
                          public ICheckSum,
                          public IChild,
                          public ICollidable,
                          public IDamage,
                          public IEmpireWindow,
                          public IFleetMember,
                          public IFrigate,
                          public IFormationMember,
                          public IHUD,
                          public IHyperspace,
                          public ILinearVelocity,
                          public IMainViewIcon,
                          public IMesh,
                          public IMissionRosterMember,
                          public IModuleConstructor,
                          public IMove,
                          public IMovingSound,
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
                          public ISquadOwner,
                          public IStats,
                          public IUnitSound,
                          public IUserInterface,
                          public IWeaponOwner,
                          public IChangeMesh<10>,
                          public IEnvoy
    {
    public:
        explicit Frigate(FrigateDef& def);
        ~Frigate() override;

        KVAR_SHIP_ENTITY_ACCESSORS
        KVAR_ENTITY_ACCESSORS(ICargoShip)
        KVAR_ENTITY_ACCESSORS(IFrigate)
        KVAR_ENTITY_ACCESSORS(IModuleConstructor)
        KVAR_ENTITY_ACCESSORS_NAMED(IChangeMeshFrigate, IChangeMesh<10>)
        KVAR_ENTITY_ACCESSORS(IEnvoy)

        const FrigateDef& GetFrigateRecord() const { return *m_pDef; }
        const ShipEntityParts& GetShipParts() const { return m_Parts; }
        // -1 until the frigate is set up (a reference frigate: 0).
        int GetWeaponLevel() const { return m_WeaponLevel; }
        // The value of a per-level table of the frigate definition at the
        // weapon level (0 before the set-up).
        float GetLevelValue(const BuffLevelFloatTable& table) const;

        KVAR_SHIP_ENTITY_SLOTS;

        // IBombPlanet: the weapon level bombs.
        int GetBombingLevel() const override { return m_WeaponLevel; }
        // ICargoShip
        CargoType::Enum GetCargoType() const override;
        float GetMaxCargoCapacity() const override;
        // IEmpireWindow: frigates of one definition and owner share a line;
        // cargo ships have none.
        bool CanGroupWith(const Entity* other) const override;
        bool IsListed() const override;
        int GetEmpireWindowCategory() const override { return 0; }
        // IFrigate
        const IFrigateDefinition* GetFrigateDef() const override;
        void InitializeNewShip(int playerIndex, int level) override;
        void UseBuiltLevel() override;
        // IModuleConstructor
        bool IsModuleConstructor() const override;
        // ISquadOwner
        bool HasSquads() const override;
        // Slower or faster (the damage constant's adjustment) while the
        // owner's knowledge of its orbit body shows enemy damage there.
        float GetSquadBuildRateScalar() const override;
        // IWeaponOwner: no multipliers (the weapon sets are scaled already).

    private:
        template <class IO>
        void Transfer(IO& io);
        int GetSavedMeshIndex() const { return m_Parts.GetSavedMeshIndex(GetMeshIndexInUse()); }
        // Points the weapons at the definition's set of the level.
        void UseWeaponLevel(int level);

        FrigateDef* m_pDef;
        GalaxyBasis m_Basis;
        ShipEntityParts m_Parts;
        int m_WeaponLevel = -1;
    };
}
