#pragma once
// One weapon of a weapon owner: its definition (one of the owner
// definition's weapons), its owner, and per bank the game time it last
// fired. Firing runs in the simulation tick on every machine: the cooldown
// spread is one draw of Core's deterministic stream per bank that has
// targets and points, in bank order; the effects a shot shows never touch
// that stream.
//
// A salvo splits a bank's points over the bank's targets in list order
// (points per target = points / targets, at least 1); a target the weapon
// cannot hit (a fighter for a weapon that cannot fire at fighters, out of
// range, out of the arc) hands its points to the next one, whose shots then
// each carry a smaller share of the bank's damage.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/InlineVector.h"
#include "Game/Entity/Interfaces/IWeaponOwnerMeshDefData.h"
#include "Game/Entity/Support/WeaponBank.h"

#include <cstdint>

namespace Kvar
{
    class Archive;
    class DamageInfo;
    struct DamageDealerFigures;
    class Entity;
    class IPlayer;
    class IWeaponDefinition;

    class IWeapon
    {
    public:
        // A bank takes the few targets its definition allows; every tick
        // fills and walks them, so they lie inside the attacker.
        using BankTargetList = InlineVector<Entity*, 4>;
        using BankTargets = FixedArray<BankTargetList, WeaponBank::EnumSize>;

        class BankInfo : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            float lastFireTime = 0.0f;
        };

        IWeapon() = default;
        virtual ~IWeapon() = default;
        IWeapon(const IWeapon&) = delete;
        IWeapon& operator=(const IWeapon&) = delete;

        // Binds the weapon; every bank may fire at once.
        void Init(int index, IWeaponDefinition* definition, Entity* owner);
        // A weapon binds once; a second binding is reported and taken.
        void SetDefinition(IWeaponDefinition* definition, int index);
        // The owner's definition was swapped for one with as many weapons.
        void Rebind(IWeaponDefinition* definition, int index);

        const IWeaponDefinition* GetDefinition() const { return m_def; }
        Entity* GetOwner() const { return m_pOwner; }
        float GetLastFireTime(int bank) const { return m_BankInfos[bank].lastFireTime; }
        float GetRandomTimeOffset() const { return m_RandomTimeOffset; }

        // The figures with the owner's research, buffs and multipliers.
        float GetCooldown() const;
        float GetDamagePerSecond() const;
        // As above with the owner's player (OwnerPlayerOf the owner) looked
        // up by the caller, who may keep it for all of an owner's weapons.
        float GetDamagePerSecond(const IPlayer* ownerPlayer) const;
        float GetTravelTime(float distance) const;
        float GetBeamDuration() const;
        bool IsFireConstrained() const;
        bool CanFireAt(const Entity* target) const;
        bool IsCoolingDown() const;
        // The number of points of this weapon in the bank (a fallback point
        // counts one).
        int GetPointCount(int bank) const;

        // One salvo at the bank targets. True when it fired at the
        // attacker's main target while the attacker holds a user target.
        bool Fire(const BankTargets& bankTargets, float& damageDealt, float& firstHitTime);
        void FireAtTarget(int bank, Entity& owner, Entity& target, float distance, const DamageInfo& damageInfo,
                          float timeOffset, float& damageDealt, float& firstHitTime, int startingPointIndex,
                          int endingPointIndex);
        // As above with the bank's point count and the owner's figures as a
        // dealer of this weapon's damage, worked out once for a salvo.
        void FireAtTarget(int bank, int bankPointCount, Entity& owner, Entity& target, float distance,
                          const DamageInfo& damageInfo, const DamageDealerFigures& dealerFigures, float timeOffset,
                          float& damageDealt, float& firstHitTime, int startingPointIndex, int endingPointIndex);

        void Save(Archive& archive) const;
        void Load(Archive& archive);
        uint32_t GetCheckSum() const;

    private:
        template <class IO>
        void Transfer(IO& io);
        bool ShowsEffects(const Entity& owner, const Entity& target) const;
        // As the public ones, with the owner's player looked up by the caller.
        float GetCooldown(const IPlayer* ownerPlayer) const;
        bool IsFireConstrained(const IPlayer* ownerPlayer) const;
        // This weapon's points in every bank, NULL without any.
        const IWeaponOwnerMeshDefData::WeaponPointsInfoPerBank* GetBankPoints() const;

        IWeaponDefinition* m_def = nullptr;
        FixedArray<BankInfo, WeaponBank::EnumSize> m_BankInfos;
        float m_RandomTimeOffset = 0.0f;
        Entity* m_pOwner = nullptr;
    };
}
