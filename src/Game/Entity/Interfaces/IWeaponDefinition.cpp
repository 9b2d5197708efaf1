#include "Game/Entity/Interfaces/IWeaponDefinition.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"

namespace Kvar
{
    namespace
    {
        // "DamagePerBank:FRONT" and the rest, made once.
        struct BankKeys
        {
            FixedString<48> keys[WeaponBank::EnumSize];

            explicit BankKeys(const char16_t* format)
            {
                for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
                {
                    String::Format(keys[bank], format, WeaponBank::ToName(bank));
                }
            }
        };

        const BankKeys& DamageKeys()
        {
            static const BankKeys keys(u"DamagePerBank:%s");
            return keys;
        }
    }

    IWeaponDefinition::IWeaponDefinition()
    {
        for (float& damage : m_DamagePerBank)
        {
            damage = 0.0f;
        }
    }

    template <class IO>
    void IWeaponDefinition::Transfer(IO& io)
    {
        io.Enum(u"WeaponType", m_WeaponType);
        io.Object(u"damageEnums", m_DamageEnums);
        for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
        {
            io.Float(DamageKeys().keys[bank].Get(), m_DamagePerBank[bank]);
        }
        io.Float(u"Range", m_Range);
        io.Float(u"PreBuffCooldownTime", m_PreBuffCooldownTime);
        io.Bool(u"CanFireAtFighter", m_CanFireAtFighter);
        io.Bool(u"SynchronizedTargeting", m_SynchronizedTargeting);
        io.Float(u"PointStaggerDelay", m_PointStaggerDelay);
        io.Float(u"TravelSpeed", m_TravelSpeed);
        io.Float(u"Duration", m_Duration);
        io.Enum(u"fireConstraintType", m_FireConstraintType);
        switch (m_FireConstraintType)
        {
        case WeaponAvailabilityType::CanAlwaysFire:
            break;
        case WeaponAvailabilityType::Research:
            io.Object(u"researchPrerequisites", m_ResearchPrerequisites);
            break;
        case WeaponAvailabilityType::StarBaseUpgradeLevel:
            io.UnsignedInt(u"requiredStarBaseWeaponLevel", m_RequiredStarBaseWeaponLevel);
            break;
        default:
            VerifyText(false, u"false");
            break;
        }
        io.Object(u"WeaponEffects", m_weaponEffectsDef);
    }

    void IWeaponDefinition::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
        Validate();
    }

    void IWeaponDefinition::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void IWeaponDefinition::Validate() const
    {
        Verify(m_PointStaggerDelay >= 0.f);
        Verify(m_weaponEffectsDef.weaponType == m_WeaponType);
        if (m_WeaponType == WeaponType::Beam)
        {
            Verify(m_TravelSpeed <= 0.f);
            Verify(m_Duration >= 0.f);
        }
        else if (m_WeaponType == WeaponType::Missile || m_WeaponType == WeaponType::Projectile)
        {
            Verify(m_TravelSpeed > 0.f);
            Verify(m_Duration <= 0.f);
        }
    }

    float IWeaponDefinition::GetDamagePerSecond(WeaponBank::Enum bank) const
    {
        return m_DamagePerBank[bank] / m_PreBuffCooldownTime;
    }
}
