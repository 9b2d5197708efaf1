#pragma once
// One portion of damage on its way from a source to its target's damage
// interface: an amount and its classification. Copied by value. Saved only in
// run-time state (as "m_enums" and "m_damageAmount"), never in definitions.

#include "Game/Entity/Support/DamageInfoEnums.h"

namespace Kvar
{
    class DamageInfo : public Archivable
    {
    public:
        DamageInfo() = default;
        DamageInfo(AttackType::Enum attackType, DamageAffectType::Enum affectType, DamageApplyType::Enum applyType,
                   DamageType::Enum damageType, WeaponClassType::Enum weaponClassType, float damageAmount)
            : m_enums(attackType, affectType, applyType, damageType, weaponClassType), m_damageAmount(damageAmount)
        {
        }
        DamageInfo(const DamageInfo&) = default;
        DamageInfo& operator=(const DamageInfo&) = default;
        virtual ~DamageInfo() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        DamageInfoEnums m_enums;
        float m_damageAmount = 0.0f;

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            io.Object(u"m_enums", m_enums);
            io.Float(u"m_damageAmount", m_damageAmount);
        }
    };
}
