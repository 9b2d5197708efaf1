#pragma once
// The guns of an entity: one weapon entity per weapon of its definition
// (built from the definition "Weapon" and bound to that weapon), and the
// weapon points of its current mesh sorted into the four banks. Targeting
// asks it whether a bank has weapons, whether a target is in range and
// whether a weapon can fire; the attacker's update has it fire all weapons
// at the bank targets it chose.
//
// The weapon points are shared by every owner of one definition
// (IWeaponOwnerMeshDefData, held by the concrete owner's definition): the
// first owner set up fills them, the last one to let go empties them.
// ReleaseWeapons must run before the owner goes.
//
// IWeaponOwner (src/Game/Entity/Interfaces/) creates one weapon entity
// (IWeapon, definition "Weapon") per weapon of its IWeaponOwnerDefinition and
// sorts the "Weapon-N" points of its mesh into the four banks by the firing-
// arc test of Support/FiringArc.h; the points are shared by every owner of a
// definition (IWeaponOwnerMeshDefData, reference counted). A salvo splits a
// bank's points over the bank's targets, hands each shot to the target's
// IDamage::ReceiveDamage and its look to WeaponEffects (visual stream only).
// IAttacker keeps the taunt, user and AI targets, fills the bank lists and has
// the owner fire; its choice of targets (status codes, distance bands, armour
// preference from the constants, focus fire) draws only from the deterministic
// stream. Weapon definitions and the points are not saved:
// IWeaponOwner::OnLoaded binds them again after the fix-ups. TestKind::Armed
// gives a TestEntity both interfaces; bench/CombatBench.cpp measures one tick
// of a large battle. Within one RefreshTargets, up to its salvo, the owner's
// status figures and banks are worked out once, the bank assignment reads the
// offsets the target search measured, and a salvo works its dealer figures
// (DamageDealerFigures) out once, again after any buff acts on a shot. Bank
// targets listed again carry their offsets and known status to the assignment;
// a re-evaluation's second choice finds the tables of its first when no draw
// filed them. Searches over a player's known entities in a well share each
// entity's make-up (its interfaces, armour type and kind: what its class and
// definitions decide), built once per tick and list stamp; whatever a salvo
// can change (status, pending damage, weapons' damage, squads, the chance to
// be ignored) is asked at each search. Within a refresh the attack range, the
// status of the AI target and the player's answer to IsEnemy are taken once,
// and a re-evaluation keeps its candidates in the search's records (no list
// nodes), which the bank assignment walks, turning away on the arc bound first
// those no open bank can hold. CombatBench --state-hash prints one hash of
// what 60 ticks leave (targets, banks, fire times, queued hits, pending
// damage, the stream): a change made for speed leaves it as it was.

#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Game/Entity/Interfaces/IWeapon.h"
#include "Game/Entity/Support/WeaponClassType.h"

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;
    class IPlayer;
    class IWeaponOwnerDefinition;
    class PointInfo;
    struct IWeaponOwnerMeshDefData;

    class IWeaponOwner
    {
    public:
        static constexpr int MAX_WEAPONS = 3;
        using Weapons = FixedVector<Entity*, MAX_WEAPONS>;

        IWeaponOwner(Entity* owner, IWeaponOwnerDefinition* definition);
        virtual ~IWeaponOwner();
        IWeaponOwner(const IWeaponOwner&) = delete;
        IWeaponOwner& operator=(const IWeaponOwner&) = delete;

        // What a concrete owner changes: the factors on every weapon's
        // cooldown and damage, the targets added to a bank that holds any.
        virtual float GetCooldownMultiplier() const { return 1.0f; }
        virtual float GetDamageMultiplier() const { return 1.0f; }
        virtual int GetExtraTargetsPerBank() const { return 0; }
        // The weapon points of the owner's current mesh, held with its definition.
        virtual IWeaponOwnerMeshDefData* GetWeaponPointsData() = 0;
        // The weapon level of a star base's upgrades ("WeaponUpgradeLevel").
        virtual float GetStarBaseWeaponLevel() const { return 0.0f; }

        void CreateWeapons();
        // In a galaxy the weapons are queued for release, else deleted.
        void ReleaseWeapons();
        // The galaxy is going and frees every entity itself, the weapons too.
        void ForgetWeapons() { m_Weapons.Clear(); }
        // A definition with as many weapons; each weapon binds to its new one.
        void SetDefinition(IWeaponOwnerDefinition* definition);
        void SetupWeaponPoints(IWeaponOwnerMeshDefData* data, bool warn);

        void FireWeapons(const IWeapon::BankTargets& bankTargets);

        bool BankHasWeapons(int bank) const;
        // The range of the definition's range weapon, 0 without it.
        float GetRange() const;
        bool IsTargetInRange(const Entity* target) const;
        bool HasUsableWeapon() const;
        bool CanAnyWeaponFireAt(const Entity* target) const;
        bool IsAnyWeaponCoolingDown() const;
        bool HasWeaponOfClass(WeaponClassType::Enum weaponClass) const;
        float GetTotalDamagePerSecond() const;
        // As above with the owner's player (OwnerPlayerOf the owner, which
        // owns every weapon here) looked up by the caller.
        float GetTotalDamagePerSecond(const IPlayer* ownerPlayer) const;

        // The weapons created.
        virtual int GetWeaponCount() const { return m_Weapons.Size(); }
        Entity* GetWeapon(int index) const { return index >= 0 && index < m_Weapons.Size() ? m_Weapons[index] : nullptr; }
        IWeapon* GetIWeapon(int index) const;
        bool IsSetup() const { return m_IsSetup; }
        Entity* GetOwnerEntity() const { return m_owner; }
        const IWeaponOwnerDefinition* GetWeaponOwnerDefinition() const { return m_pDefinition; }
        const IWeaponOwnerMeshDefData* GetMeshDefData() const { return m_pMeshDefData; }
        float GetDamageDealt() const { return m_DamageDealt; }
        float GetFirstHitTime() const { return m_FirstHitTime; }

        // The developer's state text at game time now: the target and true
        // damage per second (damage dealt over the time since the first hit,
        // that time taken as at least 0.01 s), the weapon points per weapon
        // and bank and, with an attacker, its targets and the damage per bank.
        void GetDebugText(DebugTextRender::StringList& lines, float now) const;

        // Where a shot of the weapon leaves from, relative to the owner: the
        // bank's mesh point of that index, or its fallback point.
        void GetWeaponPoint(int weaponIndex, int bank, int pointIndex, PointInfo& point) const;

        // "Weapons" (their IDs) and "IsSetup". The weapons' definitions and
        // the weapon points are not saved: once the saved pointers are fixed
        // up, OnLoaded binds each weapon again and sets the points up.
        void Save(Archive& archive) const;
        void Load(Archive& archive);
        void OnLoaded();
        uint32_t GetCheckSum() const;

    private:
        void ReleaseWeaponPoints();
        void FillWeaponPoints(IWeaponOwnerMeshDefData& data, bool warn);

        Entity* m_owner;
        IWeaponOwnerDefinition* m_pDefinition;
        IWeaponOwnerMeshDefData* m_pMeshDefData = nullptr;
        Weapons m_Weapons;
        bool m_IsSetup = false;
        float m_DamageDealt = 0.0f;
        float m_FirstHitTime = 0.0f;
    };

    // The number of weapons of the entity's weapon owner, 0 without one.
    int GetEntityWeaponCount(const Entity& entity);
}
