/*
 * Saves, loads and hands out the five classifications of a portion of damage. Read and Write run
 * one shared key list, so the keys match in both directions. Invalid stands for a value not yet
 * set: the getters check for it with Verify, while GetFirstUnsetLabel lets a caller ask
 * beforehand.
 */
#include "Game/Entity/Support/DamageInfoEnums.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"

namespace Kvar
{
    template <class IO>
    void DamageInfoEnums::Transfer(IO& io)
    {
        io.Enum(u"AttackType", m_AttackType);
        io.Enum(u"DamageAffectType", m_DamageAffectType);
        io.Enum(u"DamageApplyType", m_DamageApplyType);
        io.Enum(u"DamageType", m_DamageType);
        io.Enum(u"WeaponClassType", m_WeaponClassType);
    }

    void DamageInfoEnums::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    // Tests the fields in the order in which Transfer lists them, so with both DamageType and
    // WeaponClassType unset it returns "DamageType". Null means that all five are set.
    const char16_t* DamageInfoEnums::GetFirstUnsetLabel() const
    {
        return m_AttackType == AttackType::Invalid                 ? u"AttackType"
               : m_DamageAffectType == DamageAffectType::Invalid ? u"DamageAffectType"
               : m_DamageApplyType == DamageApplyType::Invalid   ? u"DamageApplyType"
               : m_DamageType == DamageType::Invalid             ? u"DamageType"
               : m_WeaponClassType == WeaponClassType::Invalid   ? u"WeaponClassType"
                                                                 : nullptr;
    }

    void DamageInfoEnums::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Checks that the value was set before handing it out; the other four getters follow the same
    // pattern. Code that must cope with an unset value reads the field itself.
    AttackType::Enum DamageInfoEnums::GetAttackType() const
    {
        Verify(m_AttackType != AttackType::Invalid);
        return m_AttackType;
    }

    DamageAffectType::Enum DamageInfoEnums::GetDamageAffectType() const
    {
        Verify(m_DamageAffectType != DamageAffectType::Invalid);
        return m_DamageAffectType;
    }

    DamageApplyType::Enum DamageInfoEnums::GetDamageApplyType() const
    {
        Verify(m_DamageApplyType != DamageApplyType::Invalid);
        return m_DamageApplyType;
    }

    DamageType::Enum DamageInfoEnums::GetDamageType() const
    {
        Verify(m_DamageType != DamageType::Invalid);
        return m_DamageType;
    }

    WeaponClassType::Enum DamageInfoEnums::GetWeaponClassType() const
    {
        Verify(m_WeaponClassType != WeaponClassType::Invalid);
        return m_WeaponClassType;
    }
}
