/*
 * Sets up a mine entity, counts down its activation delay and picks the target it goes after. Init
 * gives the owner its player, hull, shield and abilities; FindTarget then searches the children of
 * the orbit body the mine belongs to and tests them with IsValidTarget and the start range. The
 * target filter comes from the mine's first ability, so a mine without one finds nothing. The
 * delay is the only state saved and checksummed here, and the search does not read it.
 */
#include "Game/Entity/Interfaces/ISpaceMine.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IAbilityDef.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISpaceMineDef.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Game/Entity/Support/TargetFilter.h"

namespace Kvar
{
    // A planet module with the mine role counts too, so a true result does not promise that
    // GetISpaceMinePtr is non-null.
    bool IsSpaceMineEntity(const Entity& entity)
    {
        if (entity.GetISpaceMinePtr() != nullptr)
        {
            return true;
        }
        const IPlanetModule* module = entity.GetIPlanetModulePtr();
        const IPlanetModuleDefinition* definition = module != nullptr ? module->GetPlanetModuleDefinition() : nullptr;
        return definition != nullptr && definition->planetModuleRoleType == PlanetModuleRoleType::SPACEMINE;
    }

    void ISpaceMine::Init(int playerIndex)
    {
        if (!Verify(m_owner != nullptr && m_def != nullptr))
        {
            return;
        }
        m_remainingActivationDelay = m_def->spawnActivationDelay;
        if (IPlayerOwned* owned = m_owner->GetIPlayerOwnedPtr())
        {
            // Ownership is set first, so the hull, shield and ability calls below run on an entity
            // that already has its player.
            owned->SetPlayerIndex(playerIndex, 0);
        }
        if (IDamage* damage = m_owner->GetIDamagePtr())
        {
            const float maxHull = damage->GetMaxHullPoints(m_owner->GetGalaxy());
            damage->SetCurrentHullPoints(maxHull);
            // Not "<= 0": a maximum that is not a number leaves nothing to hit either.
            if (!(maxHull > 0.0f))
            {
                damage->SetIsDead();
            }
            damage->SetCurrentShieldPoints(damage->GetMaxShieldPoints(m_owner->GetGalaxy()));
        }
        if (IAbilityContainer* abilities = m_owner->GetIAbilityContainerPtr())
        {
            abilities->CreateAbilities(true);
        }
    }

    // Null when the owner, its container, slot 0 or the ability part is missing, so callers need
    // this one test only.
    IAbility* ISpaceMine::GetFirstAbility() const
    {
        const IAbilityContainer* abilities = m_owner != nullptr ? m_owner->GetIAbilityContainerPtr() : nullptr;
        Entity* ability = abilities != nullptr ? abilities->GetAbility(0) : nullptr;
        return ability != nullptr ? ability->GetIAbilityPtr() : nullptr;
    }

    Entity* ISpaceMine::FindTarget() const
    {
        const IChild* child = m_owner != nullptr ? m_owner->GetIChildPtr() : nullptr;
        const Entity* well = child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true) : nullptr;
        const IParent* parent = well != nullptr ? well->GetIParentPtr() : nullptr;
        if (parent == nullptr || IPlayerOwned::GetEntityPlayerOwnerIndex(m_owner) == -1)
        {
            return nullptr;
        }
        const IBuffContainer* buffs = m_owner->GetIBuffContainerPtr();
        // Testing the ability once here also keeps the VerifyText in IsValidTarget from failing
        // again for each child.
        if (GetFirstAbility() == nullptr || (buffs != nullptr && buffs->AreAbilitiesDisabled()))
        {
            return nullptr;
        }
        // The first in child order, not the nearest: every machine walks the
        // same list, and a mine strikes what entered its range first.
        for (Entity* candidate : parent->GetChildren())
        {
            // The order matters: IsValidTarget rejects a null child before it is dereferenced for
            // the range test.
            if (IsValidTarget(candidate) && IsTargetInStartFollowRange(*candidate))
            {
                return candidate;
            }
        }
        return nullptr;
    }

    bool ISpaceMine::IsValidTarget(const Entity* candidate) const
    {
        if (candidate == nullptr || m_owner == nullptr)
        {
            return false;
        }
        const IAbility* ability = GetFirstAbility();
        if (!VerifyText(ability != nullptr && ability->GetAbilityDef() != nullptr, u"abilityWithTargetFilter != 0"))
        {
            return false;
        }
        const TargetFilter& filter = ability->GetAbilityDef()->m_buffApplyAction.targetFilter;
        if (!filter.IsValidTarget(candidate, IPlayerOwned::GetEntityPlayerOwner(m_owner), m_owner, m_owner,
                                  UISimulationContext::Simulation, false, TargetFilterRange()))
        {
            return false;
        }
        const IMove* move = m_owner->GetIMovePtr();
        // Only status 0 lets the mine go after the candidate; an owner that cannot move has no
        // valid target.
        return move != nullptr && move->GetCanMoveToStatus(const_cast<Entity*>(candidate), false, false) == 0;
    }

    bool ISpaceMine::IsTargetInStartFollowRange(const Entity& candidate) const
    {
        // The limit itself is in range. With a start range of 1000 and a maximum of 2000, a target
        // is picked up at 1000, kept at 2000 and dropped at 2001; the gap stops a target near one
        // limit from being taken and lost in turn.
        return m_def != nullptr && m_owner != nullptr &&
               m_def->targetStartFollowRange >= GetEntityDistance(candidate, *m_owner, true);
    }

    bool ISpaceMine::IsTargetOutOfFollowRange(const Entity& target) const
    {
        // Without an owner or definition this is false, as is the start test, so false alone does
        // not prove the target is near.
        return m_def != nullptr && m_owner != nullptr &&
               m_def->targetMaxFollowRange < GetEntityDistance(target, *m_owner, true);
    }

    void ISpaceMine::UpdateActivationDelay(float timeStep)
    {
        // The last step may overshoot: 0.05 left and a step of 0.1 give -0.05, which then stays.
        // Finished therefore means zero or less, not exactly zero.
        if (m_remainingActivationDelay > 0.0f)
        {
            m_remainingActivationDelay -= timeStep;
        }
    }

    void ISpaceMine::Load(Archive& archive) { archive.ReadFloat(u"remainingActivationDelay", m_remainingActivationDelay); }

    void ISpaceMine::Save(Archive& archive) const
    {
        // The member is const inside this method, so a local copy gives WriteFloat a plain float.
        float delay = m_remainingActivationDelay;
        archive.WriteFloat(u"remainingActivationDelay", delay);
    }

    uint32_t ISpaceMine::GetCheckSum() const { return CalculateCheckSum(m_remainingActivationDelay); }
}
