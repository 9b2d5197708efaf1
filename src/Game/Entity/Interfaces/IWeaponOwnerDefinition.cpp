/*
 * Moves a weapon owner's definition between an archive and its members, and works out what follows
 * from the weapons. Read and Write both go through the one Transfer template, so the order of its
 * calls is the order of the stored fields. On reading, the alignment and the values of
 * DeriveFromWeapons are computed as soon as the weapons are in. Both damage rankings sum into a
 * small table and let FirstGreatest pick the winner.
 */
#include "Game/Entity/Interfaces/IWeaponOwnerDefinition.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Game/Entity/Support/DefinitionAngle.h"

namespace Kvar
{
    namespace
    {
        const char16_t* TargetCountKey(int bank)
        {
            // The keys are formatted once, on the first call, and live as long as the program, so
            // the returned pointer stays valid. The bank is not checked here: it must lie from 0
            // to EnumSize - 1.
            static const struct Keys
            {
                FixedString<48> keys[WeaponBank::EnumSize];
                Keys()
                {
                    for (int i = 0; i < WeaponBank::EnumSize; ++i)
                    {
                        String::Format(keys[i], u"TargetCountPerBank:%s", WeaponBank::ToName(i));
                    }
                }
            } keys;
            return keys.keys[bank].Get();
        }

        // The first index whose value is strictly above every earlier one and 0.
        template <int N>
        int FirstGreatest(const float (&values)[N])
        {
            // The values 0, 4, 4, 1 give index 1, as the second 4 is not strictly greater; with
            // nothing above 0 the result stays -1.
            int best = -1;
            float bestValue = 0.0f;
            for (int i = 0; i < N; ++i)
            {
                if (values[i] > bestValue)
                {
                    best = i;
                    bestValue = values[i];
                }
            }
            return best;
        }
    }

    IWeaponOwnerDefinition::IWeaponOwnerDefinition()
    {
        for (unsigned int& count : m_TargetCountPerBank)
        {
            count = 0;
        }
    }

    // Fields can't be moved around freely: the weapons must come before the alignment, whose
    // derivation sums their damage, and the alignment before the tilt angle, which depends on it.
    template <class IO>
    void IWeaponOwnerDefinition::Transfer(IO& io)
    {
        io.Counted(u"NumWeapons", u"Weapon", m_weaponDefs);
        io.UnsignedInt(u"m_weaponIndexForRange", m_weaponIndexForRange);

        // BroadSide is only ever derived: it is stored as the Default it came from.
        FiringAlignmentType::Enum stored =
            m_FiringAlignmentType == FiringAlignmentType::BroadSide ? FiringAlignmentType::Default : m_FiringAlignmentType;
        io.Enum(u"firingAlignmentType", stored);
        // A Default turns into BroadSide also when no bank deals damage, since
        // GetBankWithMostDamage then gives -1, which is not FRONT either.
        if constexpr (IO::IS_READING)
        {
            m_FiringAlignmentType = stored;
            if (stored == FiringAlignmentType::BroadSide)
            {
                VerifyText(false, u"false");
            }
            else if (stored == FiringAlignmentType::Default && GetBankWithMostDamage() != WeaponBank::FRONT)
            {
                m_FiringAlignmentType = FiringAlignmentType::BroadSide;
            }
            DeriveFromWeapons();
        }
        // The angle is present only for TiltForward. Reader and writer both test the stored value,
        // so they agree on whether the field is there.
        if (stored == FiringAlignmentType::TiltForward)
        {
            DefinitionAngle::Transfer(io, u"firingTiltAngle", m_FiringTiltAngle);
        }
        for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
        {
            io.UnsignedInt(TargetCountKey(bank), m_TargetCountPerBank[bank]);
        }
        io.Bool(u"canOnlyTargetStructures", m_CanOnlyTargetStructures);
    }

    void IWeaponOwnerDefinition::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IWeaponOwnerDefinition::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    int IWeaponOwnerDefinition::GetBankWithMostDamage() const
    {
        float perBank[WeaponBank::EnumSize] = {};
        for (const IWeaponDefinition& weapon : m_weaponDefs)
        {
            for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
            {
                perBank[bank] += weapon.GetDamagePerSecond(WeaponBank::Enum(bank));
            }
        }
        return FirstGreatest(perBank);
    }

    AttackType::Enum IWeaponOwnerDefinition::ComputePrimaryAttackType() const
    {
        float perType[AttackType::EnumSize] = {};
        for (const IWeaponDefinition& weapon : m_weaponDefs)
        {
            // Read raw: a weapon without an attack type, or with the
            // abilities' own, comes only from a read that failed (said
            // there) and goes on in step.
            const AttackType::Enum attackType = weapon.m_DamageEnums.m_AttackType;
            if (attackType < 0 || attackType >= AttackType::EnumSize || attackType == AttackType::CAPITALABILITY)
            {
                continue;
            }
            float damage = 0.0f;
            for (float bankDamage : weapon.m_DamagePerBank)
            {
                damage += bankDamage;
            }
            // Damage of all banks over one cooldown: banks of 30, 10, 0 and 0 with a cooldown of 4
            // add 10 to the type.
            perType[attackType] += damage / weapon.m_PreBuffCooldownTime;
        }
        return AttackType::Enum(FirstGreatest(perType));
    }

    void IWeaponOwnerDefinition::DeriveFromWeapons()
    {
        // Cleared first, so that reading into a used definition does not keep the answer of its
        // former weapons.
        m_HasWeaponThatCanFireAtFighters = false;
        for (const IWeaponDefinition& weapon : m_weaponDefs)
        {
            m_HasWeaponThatCanFireAtFighters = m_HasWeaponThatCanFireAtFighters || weapon.m_CanFireAtFighter;
        }
        m_PrimaryAttackType = ComputePrimaryAttackType();
    }
}
