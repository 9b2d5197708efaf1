#include "Game/Entity/Interfaces/IBuffContainer.h"

#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IBombPlanet.h"
#include "Game/Entity/Interfaces/IBombPlanetDefinition.h"
#include "Game/Entity/Interfaces/IBuffDef.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"

namespace Kvar
{
    namespace
    {
        using Bool = BuffEntityBoolModifierType;

        // The switches whose readers apply their own rules (the getters
        // below, and the abilities' for the first two): reading them raw is a
        // caller's mistake.
        struct OwnGetter
        {
            Bool::Enum type;
            const char16_t* assertion;
        };
        constexpr OwnGetter OWN_GETTERS[] = {
            {Bool::DisableAbilities, u"modifierType != BuffEntityBoolModifierType::DisableAbilities"},
            {Bool::DisableAbilitiesUltimate, u"modifierType != BuffEntityBoolModifierType::DisableAbilitiesUltimate"},
            {Bool::DisableWeapons, u"modifierType != BuffEntityBoolModifierType::DisableWeapons"},
            {Bool::DisableWeaponsUltimate, u"modifierType != BuffEntityBoolModifierType::DisableWeaponsUltimate"},
            {Bool::DisableConstruction, u"modifierType != BuffEntityBoolModifierType::DisableConstruction"},
            {Bool::DisableModuleFunctionality,
             u"modifierType != BuffEntityBoolModifierType::DisableModuleFunctionality"},
            {Bool::DisablePhaseJump, u"modifierType != BuffEntityBoolModifierType::DisablePhaseJump"},
            {Bool::DisableLinearEngines, u"modifierType != BuffEntityBoolModifierType::DisableLinearEngines"},
            {Bool::DisableAngularEngines, u"modifierType != BuffEntityBoolModifierType::DisableAngularEngines"},
            {Bool::DisableRegeneration, u"modifierType != BuffEntityBoolModifierType::DisableRegeneration"},
            {Bool::CannotBeDamaged, u"modifierType != BuffEntityBoolModifierType::CannotBeDamaged"},
            {Bool::CancelCannotBeDamaged, u"modifierType != BuffEntityBoolModifierType::CancelCannotBeDamaged"},
        };

        bool IsFloatType(int type) { return type >= 0 && type < BuffEntityModifierType::EnumSize; }
        bool IsBoolType(int type) { return type >= 0 && type < Bool::EnumSize; }
    }

    IBuffContainer::IBuffContainer(Entity* ownerEntity)
        : m_pOwnerEntity(ownerEntity)
    {
        ResetModifiers();
    }

    void IBuffContainer::ResetModifiers()
    {
        for (int i = 0; i < m_FloatModifiers.Size(); ++i)
        {
            m_FloatModifiers[i][0] = 0.0f;
            m_FloatModifiers[i][1] = 0.0f;
        }
        for (int i = 0; i < m_BoolModifiers.Size(); ++i)
        {
            m_BoolModifiers[i] = false;
        }
    }

    void IBuffContainer::AddBuffModifiers(const IBuffDef& definition, int level)
    {
        for (int i = 0; i < definition.entityModifiers.Size(); ++i)
        {
            const BuffEntityModifier& modifier = definition.entityModifiers[i];
            if (!VerifyText(IsFloatType(modifier.buffEntityModifierType), u"unknown entity modifier type"))
            {
                continue;
            }
            const float value = modifier.value.GetValue(level);
            m_FloatModifiers[modifier.buffEntityModifierType][value >= 0.0f ? 0 : 1] += value;
        }
        for (int i = 0; i < definition.entityBoolModifiers.Size(); ++i)
        {
            const Bool::Enum type = definition.entityBoolModifiers[i];
            if (VerifyText(IsBoolType(type), u"unknown entity bool modifier type"))
            {
                m_BoolModifiers[type] = true;
            }
        }
    }

    float IBuffContainer::GetFloatModifierValue(BuffEntityModifierType::Enum type) const
    {
        if (!VerifyText(IsFloatType(type), u"unknown entity modifier type"))
        {
            return 0.0f;
        }
        return m_FloatModifiers[type][0] + m_FloatModifiers[type][1];
    }

    float IBuffContainer::GetFloatModifierAsMultiplier(BuffEntityModifierType::Enum type) const
    {
        const float x = GetFloatModifierValue(type);
        return x >= 0.0f ? 1.0f + x : 1.0f / (1.0f - x);
    }

    bool IBuffContainer::IsBoolModifierOn(BuffEntityBoolModifierType::Enum type) const
    {
        for (const OwnGetter& getter : OWN_GETTERS)
        {
            if (type == getter.type)
            {
                VerifyText(false, getter.assertion);
            }
        }
        return IsOn(type);
    }

    bool IBuffContainer::IsOn(BuffEntityBoolModifierType::Enum type) const
    {
        return VerifyText(IsBoolType(type), u"unknown entity bool modifier type") && m_BoolModifiers[type];
    }

    bool IBuffContainer::IsImmuneToNonUltimateDisable() const { return IsOn(Bool::ImmuneToNonUltimateDisable); }

    bool IBuffContainer::IsPhasedOut() const { return IsOn(Bool::PhaseOut) && !IsOn(Bool::CancelPhaseOut); }

    bool IBuffContainer::IsCannotBeDamagedOn() const
    {
        return IsOn(Bool::CannotBeDamaged) && !IsOn(Bool::CancelCannotBeDamaged);
    }

    bool IBuffContainer::AreWeaponsDisabled() const
    {
        bool applies = GetEntityWeaponCount(*m_pOwnerEntity) > 0;
        if (!applies)
        {
            const IBombPlanet* bomber = m_pOwnerEntity->GetIBombPlanetPtr();
            const IBombPlanetDefinition* bombing = bomber != nullptr ? bomber->GetBombPlanetDefinition() : nullptr;
            applies = bombing != nullptr && bombing->canBomb;
        }
        return applies && (IsOn(Bool::DisableWeaponsUltimate) || IsPhasedOut() ||
                           (IsOn(Bool::DisableWeapons) && !IsImmuneToNonUltimateDisable()));
    }

    bool IBuffContainer::IsConstructionDisabled() const
    {
        const ISquadOwner* squadOwner = m_pOwnerEntity->GetISquadOwnerPtr();
        const bool applies = m_pOwnerEntity->GetIPlanetModulePtr() != nullptr ||
                             (squadOwner != nullptr && squadOwner->HasSquads());
        return applies &&
               (IsPhasedOut() || (IsOn(Bool::DisableConstruction) && !IsImmuneToNonUltimateDisable()));
    }

    bool IBuffContainer::IsModuleFunctionalityDisabled() const
    {
        return m_pOwnerEntity->GetIPlanetModulePtr() != nullptr &&
               (IsPhasedOut() || (IsOn(Bool::DisableModuleFunctionality) && !IsImmuneToNonUltimateDisable()));
    }

    bool IBuffContainer::IsPhaseJumpDisabled() const
    {
        return m_pOwnerEntity->GetIHyperspacePtr() != nullptr &&
               (IsPhasedOut() || (IsOn(Bool::DisablePhaseJump) && !IsOn(Bool::JumpBlockerImmune) &&
                                  !IsImmuneToNonUltimateDisable()));
    }

    bool IBuffContainer::AreLinearEnginesDisabled() const
    {
        return m_pOwnerEntity->GetIShipPhysicsPtr() != nullptr &&
               (IsPhasedOut() || (IsOn(Bool::DisableLinearEngines) && !IsImmuneToNonUltimateDisable()));
    }

    bool IBuffContainer::AreAngularEnginesDisabled() const
    {
        return m_pOwnerEntity->GetIShipPhysicsPtr() != nullptr &&
               (IsPhasedOut() || (IsOn(Bool::DisableAngularEngines) && !IsImmuneToNonUltimateDisable()));
    }

    bool IBuffContainer::IsRegenerationDisabled() const
    {
        const bool applies =
            m_pOwnerEntity->GetIDamagePtr() != nullptr || m_pOwnerEntity->GetIAntiMatterPoolPtr() != nullptr;
        return applies && (IsPhasedOut() || (IsOn(Bool::DisableRegeneration) && !IsImmuneToNonUltimateDisable()));
    }

    uint32_t IBuffContainer::GetFloatModifiersCheckSum() const
    {
        uint32_t sum = 0;
        for (int i = 0; i < m_FloatModifiers.Size(); ++i)
        {
            sum += CalculateCheckSum(m_FloatModifiers[i][0]) + CalculateCheckSum(m_FloatModifiers[i][1]);
        }
        return sum;
    }

    int IBuffContainer::GetNumBoolModifiersOn() const
    {
        int count = 0;
        for (int i = 0; i < m_BoolModifiers.Size(); ++i)
        {
            count += m_BoolModifiers[i] ? 1 : 0;
        }
        return count;
    }
}
