/*
 * Sets up, runs and saves a star base whose abilities come from a fixed list of upgrade entities.
 * OnCreated fills that list once from the definition, after ownership and placement are settled,
 * because later steps read both. From then on Update drives the mesh, construction and scuttling,
 * and, once the station is functional, hands the time step to a single upgrade through
 * UpdateUpgrades. The property getters keep no totals: they walk the upgrade list on every call,
 * so a finished stage shows at once. Prices and used points are worked out from the same list.
 */
#include "Game/Entity/Interfaces/IStarBase.h"

#include "Engine/Debug/Verify.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IChangeMesh.h"
#include "Game/Entity/Interfaces/IAbilityDef.h"
#include "Game/Entity/Interfaces/IAutoRotate.h"
#include "Game/Entity/Interfaces/IAutoRotateDef.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Entity/Interfaces/IStarBaseDef.h"
#include "Game/Entity/Interfaces/IStarBaseUpgrade.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Entity/Support/ArchivableEntityPtrFixedVector.h"
#include "Game/Entity/Support/OrbitBodyCultureInfo.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/GalaxyHudNotices.h"
#include "Game/Player/IPlayer.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // Accepts null, and gives null for an entity without a child part or without an orbit body
        // above it, so callers test the result alone.
        Entity* GravityWellOf(const Entity* entity)
        {
            const IChild* child = entity != nullptr ? entity->GetIChildPtr() : nullptr;
            return child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true) : nullptr;
        }

        // Turns a list entry into its upgrade part. A null entry or an entity of another kind
        // gives null, which the getters below skip.
        IStarBaseUpgrade* UpgradeOf(Entity* entity)
        {
            return entity != nullptr ? entity->GetIStarBaseUpgradePtr() : nullptr;
        }
    }

    // Called when a finished stage changes the summed culture rate. The leading culture is worked
    // out again around the star base; without an owner entity there is nothing to work it out for.
    void IStarBase::OnCultureSpreadRateChanged()
    {
        if (m_pStarBaseOwner != nullptr)
        {
            OrbitBodyCultureInfo::UpdateDominantCultureAround(*m_pStarBaseOwner);
        }
    }

    IStarBase::~IStarBase()
    {
        // The upgrades go with the star base's galaxy; an upgrade may already
        // be gone when a whole galaxy closes, so it is not asked anything.
        Galaxy* galaxy = m_pStarBaseOwner != nullptr ? m_pStarBaseOwner->GetGalaxy() : nullptr;
        // Taken by reference, so that setting an entry to null changes the list itself and not a
        // copy of the pointer. Without a galaxy the entries are just cleared.
        for (Entity*& upgrade : m_starBaseUpgrades)
        {
            if (galaxy != nullptr && upgrade != nullptr)
            {
                galaxy->ReleaseEntity(*upgrade);
            }
            upgrade = nullptr;
        }
        m_starBaseUpgrades.Clear();
    }

    // The order of the steps matters: the player is set before anything that asks for the owner,
    // and the upgrades exist before the mesh and weapons, which take their levels from them.
    // Without an owner entity or a creator nothing is set up at all.
    void IStarBase::OnCreated(Entity* creator)
    {
        Entity* owner = m_pStarBaseOwner;
        if (!Verify(owner != nullptr) || !Verify(creator != nullptr))
        {
            return;
        }
        // The star base takes the player of the entity that built it. The trade hook, the name and
        // the empire window pin below depend on this.
        if (IPlayerOwned* playerOwned = owner->GetIPlayerOwnedPtr())
        {
            playerOwned->SetPlayerIndex(IPlayerOwned::GetEntityPlayerOwnerIndex(creator), 0);
        }
        if (IAbilityContainer* abilities = owner->GetIAbilityContainerPtr())
        {
            abilities->CreateAbilities(true);
        }
        Entity* well = GravityWellOf(creator);
        // The star base is moved under the creator's well only if it is not there already. A
        // creator outside any well leaves the parent as it was.
        if (IChild* child = owner->GetIChildPtr(); child != nullptr && well != nullptr && child->GetParent() != well)
        {
            child->SetParent(well);
        }
        // Face away from the well's centre, level with its plane.
        const ISpatial* wellSpatial = well != nullptr ? well->GetISpatialPtr() : nullptr;
        ISpatialModification* modification = owner->GetISpatialModificationPtr();
        const ISpatial* spatial = owner->GetISpatialPtr();
        if (wellSpatial != nullptr && modification != nullptr && spatial != nullptr)
        {
            // Subtracting the part along up leaves the direction within the well's plane. With up
            // (0, 1, 0) and an offset of (30, 5, 40), outward becomes (30, 0, 40) and then (0.6,
            // 0, 0.8).
            const Vector3 up = wellSpatial->GetOrientation().GetUp();
            Vector3 outward = wellSpatial->GetPosition().GetVectorTo(spatial->GetPosition());
            outward = outward - up * Vector3::Dot(outward, up);
            outward.Normalize();
            // A star base exactly above or below the centre has no outward direction. The test
            // then fails and its orientation stays as it was.
            if (outward.GetLengthSquared() > 0.0f)
            {
                // The position is copied out first and handed back unchanged, so this step turns
                // the star base without moving it.
                const GalaxyPosition position = spatial->GetPosition();
                modification->GetModifiableBasis().Set(position, outward, up);
            }
        }
        const IStarBaseDef* def = GetStarBaseDef();
        Galaxy* galaxy = owner->GetGalaxy();
        if (def != nullptr && galaxy != nullptr)
        {
            // The list order follows the definition, and UpdateUpgrades uses it to settle ties. A
            // definition holds at most nine types, which fits MAX_UPGRADES; the two constants have
            // to stay in step.
            for (const EntityDefName& type : def->upgradeTypes)
            {
                if (!type.IsValid())
                {
                    continue;
                }
                Entity* upgrade = galaxy->CreateEntity(type);
                if (IStarBaseUpgrade* iUpgrade = UpgradeOf(upgrade))
                {
                    // The upgrade needs this link to find its owner, its build time scalar and the
                    // damage and antimatter parts it changes. Until it is set,
                    // HasEnoughUpgradePoints refuses every purchase.
                    iUpgrade->SetStarBase(owner);
                }
                if (upgrade != nullptr && VerifyText(m_starBaseUpgrades.Size() < MAX_UPGRADES, u"m_CurrentSize < MAX_SIZE"))
                {
                    m_starBaseUpgrades.Add(upgrade);
                }
            }
        }
        // The owner came before the upgrades: a first stage that trades
        // already has not been seen by his trade ports.
        if (GetUpgradePropertyValue(StarBaseUpgradePropertyType::BaseTradeIncomeRate, false) > 0.0f)
        {
            OnTradePortStarted();
        }
        // The name comes from the player's own supply, so a star base without a player gets none
        // from here.
        if (Entity* player = IPlayerOwned::GetEntityPlayerOwner(owner))
        {
            if (IPlayer* iPlayer = player->GetIPlayerPtr())
            {
                OnNameChosen(iPlayer->GetNextStarBaseName());
            }
        }
        // Done after the upgrades are made, so that the first mesh already matches their levels
        // instead of waiting for the first Update.
        if (IChangeMesh<25>* levels = owner->GetIChangeMeshStarBasePtr())
        {
            levels->UpdateMesh(*owner);
        }
        if (IWeaponOwner* weapons = owner->GetIWeaponOwnerPtr())
        {
            weapons->CreateWeapons();
        }
        // A station that cannot move attacks nothing of its own accord.
        if (IAttacker* attacker = owner->GetIAttackerPtr())
        {
            const bool mobile = IsEntityMobile(*owner);
            attacker->SetUpAttackMobility(mobile, mobile ? attacker->GetAutoAttackRange() : AutoAttackRange::None);
        }
        // The local player finds his new star base pinned in the empire window.
        if (galaxy != nullptr && IPlayerOwned::GetEntityPlayerOwnerIndex(owner) != -1 &&
            IPlayerOwned::GetEntityPlayerOwnerIndex(owner) == galaxy->GetGame().GetLocalPlayerIndex())
        {
            galaxy->GetHudNotices().PinInEmpireWindow(*owner);
        }
    }

    // Mesh, construction and scuttling run even for an unfinished star base. What follows the
    // status test, including upgrades and turning, waits until it is functional.
    void IStarBase::Update(float timeStep)
    {
        Entity* owner = m_pStarBaseOwner;
        if (owner == nullptr)
        {
            return;
        }
        if (IChangeMesh<25>* levels = owner->GetIChangeMeshStarBasePtr())
        {
            levels->UpdateMesh(*owner);
        }
        IBuildOverTime* build = owner->GetIBuildOverTimePtr();
        if (build != nullptr)
        {
            build->Progress(timeStep);
        }
        if (IScuttle* scuttle = owner->GetIScuttlePtr())
        {
            scuttle->UpdateScuttle();
        }
        // The status is read after Progress, so a station finished in this step starts on its
        // upgrades in the same step. One without a construction part counts as functional.
        if (build != nullptr && build->GetFunctionalStatus() != IBuildOverTime::FUNCTIONAL)
        {
            return;
        }
        UpdateUpgrades(timeStep);
        OnFunctionalUpdate();
        IAutoRotate* rotate = owner->GetIAutoRotatePtr();
        const IOrder* order = owner->GetIOrderPtr();
        // Idle turning is left out while an order is active, so that it does not work against the
        // facing the order needs. It also needs a well other than the star base itself to turn by.
        if (rotate != nullptr && rotate->GetAutoRotateDef() != nullptr &&
            rotate->GetAutoRotateDef()->rotateFacingType != RotateFacingType::None &&
            (order == nullptr || order->GetCurrentOrder() == Order::NONE))
        {
            if (Entity* well = GravityWellOf(owner); well != nullptr && well != owner)
            {
                rotate->Update(owner, well, timeStep);
            }
        }
    }

    // Picks the upgrade whose next stage was bought first and advances that one alone. If A has
    // stages bought at 100 and 130 and B one at 110, the order is A, B, then A again, because A's
    // first queued time becomes 130 once its earlier stage is done.
    void IStarBase::UpdateUpgrades(float timeStep)
    {
        IStarBaseUpgrade* first = nullptr;
        float firstTime = 0.0f;
        for (Entity* entity : m_starBaseUpgrades)
        {
            IStarBaseUpgrade* upgrade = UpgradeOf(entity);
            // The simulation count is used because requests not yet executed have no purchase time
            // to compare.
            if (!VerifyText(upgrade != nullptr, u"starBaseUpgrades.At(i) != NULL") ||
                upgrade->GetQueuedStageCount(UISimulationContext::Simulation) <= 0)
            {
                continue;
            }
            // On equal times the earlier upgrade in the list goes first.
            const float queuedTime = upgrade->GetFirstQueuedTime();
            if (first == nullptr || queuedTime < firstTime)
            {
                first = upgrade;
                firstTime = queuedTime;
            }
        }
        if (first != nullptr)
        {
            first->UpdateQueue(timeStep);
        }
    }

    Entity* IStarBase::GetStarBaseUpgrade(int i) const
    {
        return i >= 0 && i < m_starBaseUpgrades.Size() ? m_starBaseUpgrades[i] : nullptr;
    }

    // A stage index equals the points spent on that upgrade, so stage 0 is free. Upgrades at
    // stages 2, 0 and 1 use 3 points, or 4 with one more stage queued.
    int IStarBase::GetUsedUpgradePoints(bool includeQueued, UISimulationContext::Enum context) const
    {
        int used = 0;
        for (Entity* entity : m_starBaseUpgrades)
        {
            if (const IStarBaseUpgrade* upgrade = UpgradeOf(entity))
            {
                used += upgrade->GetCurrentStage();
                if (includeQueued)
                {
                    used += upgrade->GetQueuedStageCount(context);
                }
            }
        }
        return used;
    }

    // Adds the values of all upgrades, except for shield mitigation, where the best one counts:
    // 0.6 and 0.65 give 0.65 and not 1.25. The result is 0 when there are no upgrades.
    float IStarBase::GetUpgradePropertyValue(StarBaseUpgradePropertyType::Enum type, bool includeQueued) const
    {
        float value = 0.0f;
        for (Entity* entity : m_starBaseUpgrades)
        {
            if (const IStarBaseUpgrade* upgrade = UpgradeOf(entity))
            {
                const float upgradeValue = upgrade->GetPropertyValue(type, includeQueued);
                value = type == StarBaseUpgradePropertyType::MaxShieldMitigation ? std::max(value, upgradeValue)
                                                                                 : value + upgradeValue;
            }
        }
        return value;
    }

    // One upgrade with the property is enough. Queued stages do not count until they are finished.
    bool IStarBase::HasUpgradeBoolProperty(StarBaseUpgradeBoolPropertyType::Enum type) const
    {
        for (Entity* entity : m_starBaseUpgrades)
        {
            if (const IStarBaseUpgrade* upgrade = UpgradeOf(entity); upgrade != nullptr &&
                                                                     upgrade->GetBoolPropertyValue(type))
            {
                return true;
            }
        }
        return false;
    }

    // Reads the price from the ability's reference entity, so no star base or builder has to
    // exist. A missing definition or ability, or a cost not paid in resources, gives an empty
    // price.
    Price IStarBase::GetCreationPrice() const
    {
        const IStarBaseDef* def = GetStarBaseDef();
        if (def == nullptr || !def->creationSourceAbility.IsValid() || g_EntitySystem == nullptr)
        {
            return Price();
        }
        const Entity* ref = g_EntitySystem->GetEntityRef(def->creationSourceAbility);
        const IAbility* ability = ref != nullptr ? ref->GetIAbilityPtr() : nullptr;
        const IAbilityDef* abilityDef = ability != nullptr ? ability->GetAbilityDef() : nullptr;
        if (abilityDef == nullptr || abilityDef->m_useCostType != UseCostType::Resources)
        {
            return Price();
        }
        return abilityDef->m_resourceCost;
    }

    // Adds the upgrades' share to the creation price. Since GetSpentPrice lowers the share of a
    // stage under way, the total can fall slightly while an upgrade progresses.
    Price IStarBase::GetTotalPrice() const
    {
        Price total = GetCreationPrice();
        for (Entity* entity : m_starBaseUpgrades)
        {
            if (const IStarBaseUpgrade* upgrade = UpgradeOf(entity))
            {
                const Price spent = upgrade->GetSpentPrice();
                total.m_Credits += spent.m_Credits;
                total.m_Metal += spent.m_Metal;
                total.m_Crystal += spent.m_Crystal;
            }
        }
        return total;
    }

    // The result multiplies a time, so a larger value means slower upgrades. It is worked out from
    // the current owners on each call, so a well changing hands affects a stage already under way.
    float IStarBase::GetBuildTimeScalar() const
    {
        Entity* owner = m_pStarBaseOwner;
        const Galaxy* galaxy = owner != nullptr ? owner->GetGalaxy() : nullptr;
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        if (constants == nullptr)
        {
            return 1.0f;
        }
        const Entity* well = GravityWellOf(owner);
        const Entity* wellPlayer = IPlayerOwned::GetEntityPlayerOwner(well);
        const IPlayer* wellIPlayer = wellPlayer != nullptr ? wellPlayer->GetIPlayerPtr() : nullptr;
        // A well without a player, and a star base outside any well, both use the neutral scalar.
        if (wellIPlayer == nullptr)
        {
            return constants->GetNeutralOrbitBodyBuildTimeScalar();
        }
        if (wellIPlayer->IsFriendlyPlayer(IPlayerOwned::GetEntityPlayerOwnerIndex(owner)))
        {
            return constants->GetFriendlyOrbitBodyBuildTimeScalar();
        }
        float scalar = constants->GetEnemyOrbitBodyBuildTimeScalar();
        const Entity* ownerPlayer = IPlayerOwned::GetEntityPlayerOwner(owner);
        if (const IPlayer* iPlayer = ownerPlayer != nullptr ? ownerPlayer->GetIPlayerPtr() : nullptr)
        {
            // The research raises a rate while the scalar stretches a time, hence the division: a
            // multiplier of 1.25 would turn an enemy scalar of 2.0 into 1.6.
            scalar /= GameplayConstants::ModifierAsMultiplier(
                iPlayer->GetResearchFloatModifier(ResearchFloatModifierType::StarBaseBuildRateAtEnemyOrbitBodyAdjustment));
        }
        return scalar;
    }

    // The wrapper points at the member list, so reading fills it directly. The key has to match
    // the one in Save.
    void IStarBase::Load(Archive& archive)
    {
        ArchivableEntityPtrFixedVector<FixedVector<Entity*, MAX_UPGRADES>> upgrades(&m_starBaseUpgrades);
        archive.ReadObject(u"starBaseUpgrades", upgrades);
    }

    void IStarBase::Save(Archive& archive) const
    {
        ArchivableEntityPtrFixedVector<FixedVector<Entity*, MAX_UPGRADES>> upgrades(&std::as_const(m_starBaseUpgrades));
        archive.WriteObject(u"starBaseUpgrades", upgrades);
    }

    // Adds the upgrade IDs alone, with null entries counting as 0. The upgrades' stages and queues
    // belong to IStarBaseUpgrade::GetCheckSum. The unsigned sum may wrap around.
    uint32_t IStarBase::GetCheckSum() const
    {
        uint32_t sum = 0;
        for (const Entity* upgrade : m_starBaseUpgrades)
        {
            sum += uint32_t(upgrade != nullptr ? upgrade->GetEntityID() : 0);
        }
        return sum;
    }
}
