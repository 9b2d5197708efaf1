/*
 * Carries out buff instant actions that change hull, shields, antimatter, population, resources,
 * bounties or ship levels. The handlers share one signature: a handler checks the interfaces or
 * players it needs, reads its amounts from the action's level tables through At, and then changes
 * the entity or player concerned. Those that hurt an entity build a DamageInfo and hand it to
 * Deal, the one place here that calls ReceiveDamage. RecordDamage and PropagateWeaponDamage share
 * state through the performing buff: the first adds to its damage record, the second deals a part
 * of that record to targets in range.
 */
#include "Game/Entity/Support/DamageAndResourceActions.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Sound/SoundIDVector.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IAntiMatterPool.h"
#include "Game/Entity/Interfaces/IBuff.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IDebris.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Support/BuffInstantAction.h"
#include "Game/Entity/Support/BuffInstantActionParams.h"
#include "Game/Entity/Support/TargetFilter.h"
#include "Game/Player/IPlayer.h"
#include "Game/Render/Effect/SoundAtEntity.h"
#include "Game/Space/GalaxyPositionOffset.h"

#include <algorithm>

namespace Kvar::DamageAndResourceActions
{
    namespace
    {
        constexpr int MAX_PLAYER_INDEX = 9;

        // A level of -1 reads as 0, so the tables are not asked for a negative entry.
        int LevelOf(const Params& params) { return params.level < 0 ? 0 : params.level; }

        float At(const BuffLevelFloatTable& table, const Params& params) { return table.GetValue(LevelOf(params)); }

        // A receiver without a damage interface is passed over, so callers need not test for one.
        // It comes as a reference, so a pointer that may be null has to be tested before the call.
        void Deal(Entity& receiver, Entity* dealer, const DamageInfo& info, bool canShare)
        {
            if (IDamage* damage = receiver.GetIDamagePtr())
            {
                damage->ReceiveDamage(nullptr, nullptr, dealer, info, 0.0f, 0.0f, true, canShare, false);
            }
        }

        // The affected layers and the damage type come from the action; the attack type, the way
        // of applying and the weapon class are fixed.
        DamageInfo ActionDamage(const Action& action, float amount)
        {
            return DamageInfo(AttackType::CAPITALABILITY, action.damageAffectType, DamageApplyType::BACKLOADED,
                              action.damageType, WeaponClassType::CAPITALABILITY, amount);
        }

        // The damage a unit passes on: energy on shields and hull.
        DamageInfo PassedOnDamage(float amount)
        {
            return DamageInfo(AttackType::CAPITALABILITY, DamageAffectType::AFFECTS_SHIELDS_AND_HULL,
                              DamageApplyType::BACKLOADED, DamageType::ENERGY, WeaponClassType::CAPITALABILITY,
                              amount);
        }

        // Null when the params name no buff entity or when that entity has no buff interface;
        // callers test the result.
        IBuff* PerformingBuff(const Params& params)
        {
            return params.buff != nullptr ? params.buff->GetIBuffPtr() : nullptr;
        }

        // Accepts null, so an entity that may be missing, such as the first spawner, can be passed
        // without a test.
        IAntiMatterPool* PoolOf(Entity* entity)
        {
            return entity != nullptr ? entity->GetIAntiMatterPoolPtr() : nullptr;
        }

        // Both ends count: 0 and 9 pass, while 10 and the -1 of an entity without a player do not.
        bool IsNormalPlayerIndex(int index) { return index >= 0 && index <= MAX_PLAYER_INDEX; }
    }

    void DoDamage(const Params& params, const Action& action, Reference&)
    {
        // The entity that carries the buff takes the damage, and the first spawner is named as its
        // dealer.
        Deal(*params.owner, params.firstSpawner, ActionDamage(action, At(action.damage, params)),
             action.isDamageShared);
    }

    // The planet is bombed by the one who cast the buff.
    void DoDamageToPlanet(const Params& params, const Action& action, Reference&)
    {
        if (IPlanet* planet = params.owner->GetIPlanetPtr())
        {
            planet->ApplyBombing(params.firstSpawner, At(action.damage, params), At(action.population, params));
        }
    }

    void AddPopulationToPlanet(const Params& params, const Action& action, Reference&)
    {
        if (IPlanet* planet = params.owner->GetIPlanetPtr())
        {
            planet->resources.AddPopulation(At(action.population, params), planet->GetMaxPopulation());
        }
    }

    void DoDamagePercOfCurrentHull(const Params& params, const Action& action, Reference&)
    {
        const IDamage* damage = params.owner->GetIDamagePtr();
        if (damage == nullptr)
        {
            return;
        }
        // The damage table holds a share here, not points: 0.25 of 800 current hull points gives
        // 200. Repeated hits shrink with the hull; if all 200 land on it, the next one is 0.25 *
        // 600 = 150.
        const float amount = At(action.damage, params) * damage->GetCurrentHullPoints();
        Deal(*params.owner, params.firstSpawner, ActionDamage(action, amount), action.isDamageShared);
    }

    void MakeDead(const Params& params, const Action&, Reference&)
    {
        if (IDamage* damage = params.owner->GetIDamagePtr())
        {
            // Sets the dead state directly instead of going through Deal, so no damage amount is
            // worked out and no dealer is named.
            damage->SetIsDead();
        }
    }

    void RecordDamage(const Params& params, const Action&, Reference&)
    {
        IBuff* buff = PerformingBuff(params);
        // Damage marked as not propagating stays out of the record that PropagateWeaponDamage
        // reads. Without this test, damage passed on from one unit to another could feed the
        // records again.
        if (params.canPropagate && buff != nullptr)
        {
            buff->AddDamageRecorded(params.hullDamage + params.shieldDamage);
        }
    }

    void PropagateWeaponDamage(const Params& params, const Action& action, Reference&)
    {
        const IBuffContainer* buffs = params.owner->GetIBuffContainerPtr();
        const IBuff* buff = PerformingBuff(params);
        // The share comes from the modifiers of all that the owner's buff container holds, while
        // the recorded amount further down comes from the performing buff alone. An owner without
        // a container has a share of 0, which ends the handler.
        const float perc =
            buffs != nullptr ? buffs->GetFloatModifierValue(BuffEntityModifierType::PropagateWeaponDamagePerc) : 0.0f;
        // Written as a negated comparison so that a NaN share ends the handler too; a plain test
        // for <= 0 would let it through.
        if (!(perc > 0.0f) || buff == nullptr)
        {
            return;
        }
        // Not consumed: a periodic propagation deals the whole record again.
        const float amount = buff->GetDamageRecorded() * perc;
        // A record of 300 with a share of 0.2 gives 60. An empty record gives 0 and saves the
        // search for targets.
        if (!(amount > 0.0f))
        {
            return;
        }
        EntityList targets;
        // The targets are gathered before the first hit, so the hits do not change who is chosen.
        // The count is read from a float table and cut to a whole number: 3.9 allows 3 targets.
        action.targetFilter.GetValidTargetsInRange(targets, params.firstSpawnerPlayerOwner, params.firstSpawner,
                                                   params.owner, At(action.range, params),
                                                   int(At(action.maxTargetCount, params)));
        for (Entity* target : targets)
        {
            // The amount is not divided among the targets: 60 passed to three of them deals 180 in
            // all.
            Deal(*target, params.firstSpawner, PassedOnDamage(amount), true);
        }
    }

    void RetaliateDamage(const Params& params, const Action& action, Reference&)
    {
        const float perc = At(action.damageRetaliationPerc, params);
        if (params.damageDealer == nullptr || params.damageDealer->GetIDamagePtr() == nullptr || !(perc > 0.0f))
        {
            return;
        }
        // The roles swap: the one who dealt the hit receives, and the owner becomes the dealer. A
        // share of 0.3 of a total of 50 sends back 15.
        Deal(*params.damageDealer, params.owner, PassedOnDamage(perc * params.totalDamage), true);
    }

    void RestoreHullPoints(const Params& params, const Action& action, Reference&)
    {
        IDamage* damage = params.owner->GetIDamagePtr();
        // Unlike the damage handlers, which pass over a missing interface quietly, this one puts
        // the condition and its text through VerifyText.
        if (VerifyText(damage != nullptr, u"params.owner->GetIDamagePtr() != NULL"))
        {
            damage->AddHullPoints(At(action.hull, params));
        }
    }

    void RestoreShieldPoints(const Params& params, const Action& action, Reference&)
    {
        IDamage* damage = params.owner->GetIDamagePtr();
        // The order matters: the shield maximum may be asked for only once the pointer is known
        // not to be null. An owner with a maximum of 0 has no shields to restore and gets nothing.
        if (VerifyText(damage != nullptr, u"params.owner->GetIDamagePtr() != NULL") &&
            damage->GetMaxShieldPoints(params.owner->GetGalaxy()) > 0.0f)
        {
            damage->AddShieldPoints(At(action.shields, params));
        }
    }

    void ConvertNearbyDebrisToHull(const Params& params, const Action& action, Reference&)
    {
        IDamage* damage = params.owner->GetIDamagePtr();
        const ISpatial* spatial = params.owner->GetISpatialPtr();
        const IChild* child = params.owner->GetIChildPtr();
        // The search for debris covers the children of the orbit body whose well holds the owner,
        // so pieces in another well are out of reach whatever the range.
        const Entity* well = child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true) : nullptr;
        const IParent* parent = well != nullptr ? well->GetIParentPtr() : nullptr;
        if (damage == nullptr || spatial == nullptr || parent == nullptr)
        {
            return;
        }
        const float range = At(action.range, params);
        const float hullPerPiece = At(action.hull, params);
        // The sound list's turn is the definition's own, shared by every performer.
        SoundIDVector& sounds = const_cast<SoundIDVector&>(action.debrisCleanupSounds);
        for (Entity* piece : parent->GetChildren())
        {
            IDebris* debris = piece->GetIDebrisPtr();
            if (debris == nullptr)
            {
                continue;
            }
            const Vector3 offset = spatial->GetPosition().GetVectorTo(debris->GetDebrisBasis().m_Position);
            // A piece exactly at the range still counts, while a NaN distance fails the comparison
            // and the piece is skipped.
            if (!(offset.GetLength() <= range))
            {
                continue;
            }
            debris->Expire();
            // The hull is paid per piece and the number of pieces has no limit: four pieces in
            // range at 25 each add 100 points, in four calls.
            damage->AddHullPoints(hullPerPiece);
            PlaySoundAtEntity(sounds.GetNextSoundID().GetName(), params.owner, GalaxyPositionOffset());
        }
    }

    void RemoveAntiMatter(const Params& params, const Action& action, Reference&)
    {
        if (IAntiMatterPool* pool = PoolOf(params.owner))
        {
            pool->RemoveAntiMatter(At(action.antiMatter, params));
        }
    }

    void RemoveAntiMatterPerc(const Params& params, const Action& action, Reference&)
    {
        if (IAntiMatterPool* pool = PoolOf(params.owner))
        {
            // The antimatter table holds a share of the present pool here, not points: 0.5 of 120
            // removes 60, and a second run removes 0.5 of the remaining 60, which is 30.
            pool->RemoveAntiMatter(pool->GetAntiMatter() * At(action.antiMatter, params));
        }
    }

    void RestoreAntiMatter(const Params& params, const Action& action, Reference&)
    {
        if (IAntiMatterPool* pool = PoolOf(params.owner))
        {
            pool->AddAntiMatter(At(action.antiMatter, params));
        }
    }

    void ConvertDamageToAntiMatter(const Params& params, const Action& action, Reference&)
    {
        IAntiMatterPool* pool = PoolOf(params.owner);
        const DamageType::Enum hitType = params.damageInfo.m_enums.m_DamageType;
        // The check of the hit's type stands first, so it is made even for an owner without a
        // pool. It also keeps an unset hit type from matching an action whose own type is unset.
        if (!VerifyText(hitType != DamageType::Invalid, u"m_DamageType != DamageType::Invalid") || pool == nullptr ||
            hitType != action.damageType)
        {
            return;
        }
        // Shield and hull damage count alike: 40 and 60 with a share of 0.1 add 10 antimatter.
        pool->AddAntiMatter((params.shieldDamage + params.hullDamage) * At(action.antiMatterFromDamagePerc, params));
    }

    void StealAntiMatterForFirstSpawner(const Params& params, const Action& action, Reference&)
    {
        IAntiMatterPool* victim = PoolOf(params.owner);
        IAntiMatterPool* thief = PoolOf(params.firstSpawner);
        // Both checks are worked out before either result is used, so a missing thief's pool is
        // checked even when the victim's is missing too; joining the calls with && would skip the
        // second.
        const bool hasVictim = VerifyText(victim != nullptr, u"params.owner->GetIAntiMatterPoolPtr() != NULL");
        const bool hasThief = VerifyText(thief != nullptr, u"params.firstSpawner->GetIAntiMatterPoolPtr() != NULL");
        if (!hasVictim || !hasThief)
        {
            return;
        }
        // Limited to what the victim holds, so the thief is not given more than was taken: 50
        // asked from a pool of 30 moves 30.
        const float stolen = std::min(victim->GetAntiMatter(), At(action.antiMatter, params));
        victim->RemoveAntiMatter(stolen);
        // Whatever lies above the thief's maximum is lost.
        thief->AddAntiMatter(stolen);
    }

    void RetaliateBounty(const Params& params, const Action& action, Reference&)
    {
        IPlayer* targetPlayer = OwnerPlayerOf(params.target);
        IPlayer* ownerPlayer = OwnerPlayerOf(params.owner);
        if (targetPlayer == nullptr || ownerPlayer == nullptr)
        {
            return;
        }
        const int targetIndex = targetPlayer->GetPlayerIndex();
        const int ownerIndex = ownerPlayer->GetPlayerIndex();
        // The two indices must also differ, so nobody puts a bounty on himself when target and
        // owner belong to the same player.
        if (!IsNormalPlayerIndex(targetIndex) || !IsNormalPlayerIndex(ownerIndex) || targetIndex == ownerIndex)
        {
            return;
        }
        ownerPlayer->ChangeBountyOnPlayer(targetIndex, At(action.resourceAmount, params), false);
    }

    void StealResources(const Params& params, const Action& action, Reference&)
    {
        // The thief is looked up from a player entity that the params already hold, the victim
        // from the entity that carries the buff, through its owner.
        IPlayer* thief = PlayerOf(params.firstSpawnerPlayerOwner);
        IPlayer* victim = OwnerPlayerOf(params.owner);
        if (thief == nullptr || victim == nullptr || IPlayerOwned::GetEntityPlayerOwnerIndex(params.owner) == -1)
        {
            return;
        }
        const Resource::Enum resource = action.resourceToSteal;
        const bool isStock =
            resource == Resource::Credits || resource == Resource::Metal || resource == Resource::Crystal;
        // A resource other than the three stocks counts as 0 here, and the test of isStock below
        // then returns before either player is touched.
        const float stock = VerifyText(isStock, u"false") ? victim->GetResourceAmount(resource) : 0.0f;
        // 500 asked from a stock of 200 moves 200.
        const float stolen = std::min(At(action.resourceAmount, params), stock);
        if (!isStock)
        {
            return;
        }
        // Both bookings use the same amount with opposite signs; change them together, or the
        // theft creates or destroys resources.
        thief->AddResourceAmount(resource, stolen, ResourceChangeContext::GainedFromStealing);
        victim->AddResourceAmount(resource, -stolen, ResourceChangeContext::LostToStealing);
    }

    void GiveCreditsToPlayer(const Params& params, const Action& action, Reference&)
    {
        IPlayer* player = OwnerPlayerOf(params.owner);
        if (!VerifyText(player != nullptr, u"params.owner->GetIPlayerOwnedPtr()->GetPlayer() != NULL"))
        {
            return;
        }
        // The economy adds to the stock and books the change as gained from
        // a buff; the credits show in the income rate for the rest of the minute.
        const float credits = At(action.credits, params);
        player->AddResourceAmount(Resource::Credits, credits, ResourceChangeContext::GainedFromBuff);
        player->AddBuffCredits(credits);
    }

    void ApplyRelationshipModifier(const Params& params, const Action& action, Reference&)
    {
        const IChild* child = params.owner->GetIChildPtr();
        Entity* well = child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true) : nullptr;
        IPlanet* planet = well != nullptr ? well->GetIPlanetPtr() : nullptr;
        // An owner outside a well, in a well whose body is not a planet, or without a player earns
        // nothing.
        if (planet == nullptr || OwnerPlayerOf(params.owner) == nullptr)
        {
            return;
        }
        planet->AddEnvoyBonus(IPlayerOwned::GetEntityPlayerOwnerIndex(params.owner),
                              At(action.relationshipIncrease, params));
    }

    void ResurrectCapitalShip(const Params& params, const Action&, Reference&)
    {
        ICapitalShip* ship = params.owner->GetICapitalShipPtr();
        if (!VerifyText(ship != nullptr, u"params.owner->GetICapitalShipPtr() != NULL"))
        {
            return;
        }
        IPlayer* player = OwnerPlayerOf(params.owner);
        const EntityDef* def = params.owner->GetDef();
        // Tested before TakeResurrectionLevel is called, since a lost ship's level is handed back
        // only once and leaving after that call would waste it.
        if (player == nullptr || def == nullptr)
        {
            return;
        }
        const int current = ship->GetExperienceLevel();
        const int level = player->TakeResurrectionLevel(def->name, current);
        // The level can only rise: a ship at 3 goes to 5 when 5 is returned and stays at 3 when 3
        // or less is.
        if (level > current)
        {
            ship->SetExperienceLevel(level, false);
        }
    }
}
