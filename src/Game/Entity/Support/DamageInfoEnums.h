#pragma once
// The five classifications of a portion of damage. A weapon definition holds
// one as "damageEnums" to fix what it deals; a DamageInfo carries one with its
// amount. Each getter reports a value that was never set and returns it all
// the same: callers index tables with these, so a report names the bad file.

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/Support/AttackType.h"
#include "Game/Entity/Support/DamageAffectType.h"
#include "Game/Entity/Support/DamageApplyType.h"
#include "Game/Entity/Support/DamageType.h"
#include "Game/Entity/Support/WeaponClassType.h"

namespace Kvar
{
    class DamageInfoEnums : public Archivable
    {
    public:
        DamageInfoEnums() = default;
        DamageInfoEnums(AttackType::Enum attackType, DamageAffectType::Enum affectType,
                        DamageApplyType::Enum applyType, DamageType::Enum damageType,
                        WeaponClassType::Enum weaponClassType)
            : m_AttackType(attackType), m_DamageAffectType(affectType), m_DamageApplyType(applyType),
              m_DamageType(damageType), m_WeaponClassType(weaponClassType)
        {
        }
        virtual ~DamageInfoEnums() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        AttackType::Enum GetAttackType() const;
        DamageAffectType::Enum GetDamageAffectType() const;
        DamageApplyType::Enum GetDamageApplyType() const;
        DamageType::Enum GetDamageType() const;
        WeaponClassType::Enum GetWeaponClassType() const;
        // The key of the first classification never set, or NULL when all are.
        const char16_t* GetFirstUnsetLabel() const;

        AttackType::Enum m_AttackType = AttackType::Invalid;
        DamageAffectType::Enum m_DamageAffectType = DamageAffectType::Invalid;
        DamageApplyType::Enum m_DamageApplyType = DamageApplyType::Invalid;
        DamageType::Enum m_DamageType = DamageType::Invalid;
        WeaponClassType::Enum m_WeaponClassType = WeaponClassType::Invalid;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
