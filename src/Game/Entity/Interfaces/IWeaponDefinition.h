#pragma once
// One weapon of a weapon owner: what it deals per bank, how often and how far,
// when it may fire, and how it looks. The fire constraint decides which of the
// research prerequisites or the star base weapon level follows it.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Game/Entity/Support/DamageInfoEnums.h"
#include "Game/Entity/Support/WeaponAvailabilityType.h"
#include "Game/Entity/Support/WeaponBank.h"
#include "Game/Entity/Support/WeaponEffectsDef.h"
#include "Game/Entity/Support/WeaponType.h"
#include "Game/Research/ResearchPrerequisites.h"

namespace Kvar
{
    class Entity;
    class IPlayer;

    class IWeaponDefinition : public Archivable
    {
    public:
        IWeaponDefinition();

        // Read also checks the values against the weapon type: what is odd is
        // said in words and kept as read.
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Damage per second on the bank from the definition alone (no modifiers).
        float GetDamagePerSecond(WeaponBank::Enum bank) const;

        // The figures of the weapon on an owner: its damage multiplier and
        // culture bonus, its research and its buffs.
        float GetDamagePerBank(int bank, const Entity& owner) const;
        float GetTotalDamage(const Entity& owner) const;
        float GetRange(const Entity& owner) const;
        // As above with the owner's player looked up by the caller.
        float GetDamagePerBank(int bank, const Entity& owner, const IPlayer* ownerPlayer) const;
        float GetTotalDamage(const Entity& owner, const IPlayer* ownerPlayer) const;
        float GetRange(const Entity& owner, const IPlayer* ownerPlayer) const;

        WeaponType::Enum m_WeaponType = WeaponType::Invalid;
        DamageInfoEnums m_DamageEnums;
        FixedArray<float, WeaponBank::EnumSize> m_DamagePerBank;
        float m_Range = 0.0f;
        float m_PreBuffCooldownTime = 0.0f;
        bool m_CanFireAtFighter = false;
        bool m_SynchronizedTargeting = false;
        float m_PointStaggerDelay = 0.0f;
        float m_TravelSpeed = 0.0f;
        float m_Duration = 0.0f;
        WeaponAvailabilityType::Enum m_FireConstraintType = WeaponAvailabilityType::Invalid;
        ResearchPrerequisites m_ResearchPrerequisites;
        unsigned int m_RequiredStarBaseWeaponLevel = 0;
        WeaponEffectsDef m_weaponEffectsDef;
        // Set at run time by the weapon that binds to this definition.
        int m_weaponIndex = -1;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
