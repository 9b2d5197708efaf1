/*
 * Runs one ability of an owning entity: whether it may be used, on what and at what cost, and how
 * its level, cooldown and auto-cast setting change. Costs, cooldown times and range are looked up
 * at the level GetLevel derives. A use runs from UseAbilityAtTarget through CanUseAbility,
 * SetTarget and UseAbility to Perform, after which Update refills the cooldown; a passive ability
 * is instead performed by Update whenever CanUseAbility allows. Level and auto-cast requests are
 * queued first, and the matching Execute method takes the entry off the queue and changes the
 * stored value.
 */
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/EntityLookups.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GameMessage.h"
#include "Game/Debug/GalaxyDebugSwitches.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IAbilityDef.h"
#include "Game/Entity/Interfaces/IAntiMatterPool.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IMissionRosterMember.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrbitBodyDefinition.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/ISpaceMine.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Entity/Support/BuffInstantActionParams.h"
#include "Game/Entity/Support/PerformBuffInstantAction.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/StarBaseUpgradeValues.h"
#include "Game/Entity/Support/TargetFilter.h"
#include "Game/Galaxy/AbilitySystem.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"

#include <algorithm>
#include <cmath>

namespace Kvar
{
    namespace
    {
        namespace Status = CanUseAbilityStatus;
        namespace Context = UISimulationContext;
        using Event = GameEventType;

        // The status value is the index into this table, so the entries must keep the enum's
        // order. The assert below catches a missing or extra entry, but not two that have changed
        // places.
        constexpr const char16_t* STATUS_TEXT_KEYS[] = {
            u"IDS_CANUSEABILITYSTATUS_CANUSE",
            u"IDS_CANUSEABILITYSTATUS_ISPASSIVE",
            u"IDS_CANUSEABILITYSTATUS_INVALIDLEVEL",
            u"IDS_CANUSEABILITYSTATUS_DISABLEDBYBUFFS",
            u"IDS_CANUSEABILITYSTATUS_NOTENOUGHANTIMATTER",
            u"IDS_CANUSEABILITYSTATUS_NOTENOUGHRESOURCES",
            u"IDS_CANUSEABILITYSTATUS_OWNERNOTBUILT",
            u"IDS_CANUSEABILITYSTATUS_COOLDOWNNOTEXPIRED",
            u"IDS_CANUSEABILITYSTATUS_RESEARCHPREQUISITESNOTMET",
            u"IDS_CANUSEABILITYSTATUS_ISSQUADNOTIN3DSPACE",
            u"IDS_CANUSEABILITYSTATUS_MINEISNOTACTIVATED",
            u"IDS_CANUSEABILITYSTATUS_MINELIMITREACHED",
        };
        static_assert(sizeof(STATUS_TEXT_KEYS) / sizeof(STATUS_TEXT_KEYS[0]) == Status::EnumSize,
                      "one text key per status");

        // A status with its message, posted only when asked.
        Status::Enum Refuse(Status::Enum status, bool postMessages, Event::Enum event, const char16_t* textKey)
        {
            if (postMessages)
            {
                PostGameMessage(event, textKey);
            }
            return status;
        }

        const Entity* GravityWellOf(const Entity* entity)
        {
            // Null for a null entity or one that is no IChild. CanUseAtTarget compares two of
            // these results directly, so two nulls count as the same well there.
            const IChild* child = entity != nullptr ? entity->GetIChildPtr() : nullptr;
            return child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true) : nullptr;
        }

        // Levels are zero-based indices into the definition's per-level values, so the highest is
        // one below their number; -1 stands for having no level.
        constexpr int TOP_LEVEL = IAbilityDef::MAX_LEVELS - 1;
    }

    const char16_t* CanUseAbilityStatusToStringID(CanUseAbilityStatus::Enum status)
    {
        // A status outside the enum gives null instead of reading past the table, so the caller
        // has to be ready for null.
        if (!VerifyText(status >= 0 && status < Status::EnumSize, u"false"))
        {
            return nullptr;
        }
        return STATUS_TEXT_KEYS[status];
    }

    // Auto-cast starts at the definition's default, and off without a definition. The owner is not
    // set here; with a null owner CanUseAbility answers OwnerNotBuilt.
    IAbility::IAbility(const IAbilityDef* definition, Entity* thisEntity)
        : m_def(definition)
        , m_pThisEntity(thisEntity)
        , m_isAutoCastEnabled(definition != nullptr && definition->m_isAutoCastOnByDefault)
    {
    }

    Entity* IAbility::GetOwnerPlayer() const
    {
        return m_owner != nullptr ? IPlayerOwned::GetEntityPlayerOwner(m_owner) : nullptr;
    }

    bool IAbility::IsOwnedByPlayer(int playerIndex) const
    {
        // -1 means no player and is turned away first, so it matches nothing, whatever index the
        // owner reports.
        return playerIndex != -1 && m_owner != nullptr &&
               IPlayerOwned::GetEntityPlayerOwnerIndex(m_owner) == playerIndex;
    }

    // Gives the zero-based level, or -1 while the ability has none, which CanUseAbility reports as
    // InvalidLevel. The definition's source type picks where the number comes from, and the cap at
    // the end applies to every source.
    int IAbility::GetLevel(UISimulationContext::Enum context) const
    {
        if (!Verify(m_def != nullptr))
        {
            return -1;
        }
        const Entity* playerEntity = GetOwnerPlayer();
        const IPlayer* player = playerEntity != nullptr ? playerEntity->GetIPlayerPtr() : nullptr;
        int level = -1;
        switch (m_def->m_levelSourceType)
        {
        case LevelSourceType::Intrinsic:
        {
            // The one source where the context matters: increases that were requested but not yet
            // executed are weighed in here, while the other sources ignore the context.
            level = m_pendingLevelIncreases.InContext(m_level, context);
            break;
        }
        case LevelSourceType::FixedLevel0: level = 0; break;
        case LevelSourceType::ResearchWithBase:
            if (player == nullptr)
            {
                // With no owning player there is no research to consult, so the ability gets its
                // lowest level rather than none.
                level = 0;
            }
            else if (player->GetResearchSubjectLevel(m_def->m_baseSourceResearchSubject) <= 0)
            {
                level = -1;
            }
            else
            {
                // The base subject only unlocks the ability; the improvement subject's level is
                // then taken unshifted. Base at 1 and improvement at 2 give level 2, and without
                // an improvement subject the level stays 0.
                level = m_def->m_improveSourceResearchSubject.IsValid()
                            ? player->GetResearchSubjectLevel(m_def->m_improveSourceResearchSubject)
                            : 0;
            }
            break;
        case LevelSourceType::ResearchWithoutBase:
            if (player == nullptr)
            {
                level = 0;
            }
            else
            {
                const int improvement = player->GetResearchSubjectLevel(m_def->m_improveSourceResearchSubject);
                // One subject both unlocks and improves here, so its level is shifted down by one:
                // research 1 gives level 0, research 3 gives level 2 and research 0 gives -1. The
                // test for -1 keeps that value from becoming -2.
                level = improvement == -1 ? -1 : improvement - 1;
            }
            break;
        case LevelSourceType::StarBaseUpgradeLevel:
            // The property's level, stages under way not counted, whatever
            // the context; an owner that is no star base has none.
            if (VerifyText(m_owner != nullptr && m_owner->GetIStarBasePtr() != nullptr,
                           u"m_owner->GetIStarBasePtr() != NULL"))
            {
                // The property is a float, rounded down and then shifted to zero-based: 2.0 gives
                // level 1, 1.9 gives level 0, and anything from 0 up to but not including 1 gives
                // -1.
                level = int(std::floor(GetStarBaseUpgradePropertyValue(*m_owner, m_def->m_sourcePropertyType))) - 1;
            }
            else
            {
                level = -1;
            }
            break;
        default: VerifyText(false, u"false"); level = -1; break;
        }
        // A definition with 3 levels caps at index 2, or at TOP_LEVEL if that is lower, so the
        // result stays within the per-level values. One with 0 levels caps at -1 and so never has
        // a level.
        const int cap = std::min(int(m_def->m_maxNumLevels) - 1, TOP_LEVEL);
        return std::min(cap, level);
    }

    bool IAbility::IsMaxLevel(UISimulationContext::Enum context) const
    {
        if (!Verify(m_def != nullptr))
        {
            return true;
        }
        // This bound repeats the cap in GetLevel and must change with it. Were it higher than the
        // cap, the answer would never be true and m_level could be raised past the last level.
        return GetLevel(context) >= std::min(int(m_def->m_maxNumLevels) - 1, TOP_LEVEL);
    }

    // The first check that fails decides the status, so the order also decides which message the
    // player sees. With ignoreCooldownAndCost the passive, cooldown and cost checks are skipped,
    // while the level, debuff, prerequisite, squad and mine checks still hold.
    CanUseAbilityStatus::Enum IAbility::CanUseAbility(bool ignoreCooldownAndCost, bool postMessages,
                                                      UISimulationContext::Enum context) const
    {
        // Without an owner there is nothing built to use it.
        if (!VerifyText(m_owner != nullptr && m_def != nullptr, u"m_owner != NULL"))
        {
            return Status::OwnerNotBuilt;
        }
        const IBuildOverTime* build = m_owner->GetIBuildOverTimePtr();
        // An owner without IBuildOverTime was never under construction and counts as built.
        if (build != nullptr && !build->IsConstructionFinished())
        {
            return Status::OwnerNotBuilt;
        }
        const UseCostType::Enum costType = m_def->m_useCostType;
        // A passive ability cannot be used on command. Update gets past this by asking with
        // ignoreCooldownAndCost set.
        if (!ignoreCooldownAndCost && costType == UseCostType::Passive)
        {
            return Status::IsPassive;
        }
        if (GetLevel(context) < 0)
        {
            return Status::InvalidLevel;
        }
        const IBuffContainer* buffs = m_owner->GetIBuffContainerPtr();
        // Explore is the one action that stays usable while buffs disable the owner's abilities.
        if (buffs != nullptr && buffs->AreAbilitiesDisabled() &&
            m_def->m_buffApplyAction.buffInstantActionType != BuffInstantActionType::Explore)
        {
            return Refuse(Status::DisabledByBuffs, postMessages, Event::UseAbilityDisabledByDebuff,
                          u"IDS_GAMEMESSAGE_USEABILITYDISABLEDBYDEBUFF");
        }
        Entity* playerEntity = GetOwnerPlayer();
        const IPlayer* player = playerEntity != nullptr ? playerEntity->GetIPlayerPtr() : nullptr;
        if (!ignoreCooldownAndCost)
        {
            // No cooldown at this level: ready again at once, not at the next update.
            if (m_cooldownRecoveryPerc < 1.0f && !IsCooldownInstant(context))
            {
                return Refuse(Status::CooldownNotExpired, postMessages, Event::UseAbilityCooldownNotExpired,
                              u"IDS_GAMEMESSAGE_USEABILITYCOOLDOWNNOTEXPIRED");
            }
            if (costType == UseCostType::AntiMatter)
            {
                const IAntiMatterPool* pool = m_owner->GetIAntiMatterPoolPtr();
                // An owner with no pool is refused even when the cost is 0.
                if (pool == nullptr || !pool->HasAntiMatter(GetAntiMatterCost(context)))
                {
                    return Refuse(Status::NotEnoughAntiMatter, postMessages, Event::UseAbilityNoAntimatter,
                                  u"IDS_GAMEMESSAGE_USEABILITYNOANTIMATTER");
                }
            }
            // CanMakePurchase is given postMessages itself, so no message is posted here. Without
            // an owning player there is nobody to pay, which counts as not enough.
            if (costType == UseCostType::Resources &&
                (player == nullptr || !player->CanMakePurchase(m_def->m_resourceCost, postMessages, context)))
            {
                return Status::NotEnoughResources;
            }
        }
        // Prerequisites are a matter of the player's research, so an owner without a player skips
        // them.
        if (player != nullptr && !player->ArePrerequisitesMet(m_def->m_researchPrerequisites, false, postMessages))
        {
            return Status::ResearchPrerequisitesNotMet;
        }
        // A squad acts through its fighters: one must be out of its carrier.
        if (const ISquad* squad = m_owner->GetISquadPtr(); squad != nullptr && squad->GetFirstUndockedFighter() == nullptr)
        {
            return Refuse(Status::IsSquadNotIn3DSpace, postMessages, Event::UseAbilityNoUndockedSquadMembers,
                          u"IDS_GAMEMESSAGE_USEABILITYNOUNDOCKEDSQUADMEMBERS");
        }
        const ISpaceMine* mine = m_owner->GetISpaceMinePtr();
        if (mine != nullptr && !mine->IsActivated())
        {
            return Refuse(Status::MineIsNotActivated, postMessages, Event::UseAbilityMineIsNotActivated,
                          u"IDS_GAMEMESSAGE_USEABILITYMINEISNOTACTIVATED");
        }
        const BuffInstantActionType::Enum type = m_def->m_buffApplyAction.buffInstantActionType;
        // An owner that cannot hyperspace is tied to its present gravity well, so that well's mine
        // limit is tested here. One that can jump may be sent to another well, and
        // CanUseAtPosition tests the limit of the well chosen.
        if ((type == BuffInstantActionType::CreateSpaceMine ||
             type == BuffInstantActionType::ConvertSquadMembersToMines) &&
            !IHyperspace::CanEntityHyperspace(*m_owner) && !IsUnderSpaceMineLimit(GravityWellOf(m_owner), postMessages))
        {
            return Status::MineLimitReached;
        }
        return Status::CanUse;
    }

    bool IAbility::IsUnderSpaceMineLimit(const Entity* gravityWell, bool postMessages) const
    {
        const Entity* ownerPlayer = GetOwnerPlayer();
        IOrbitBody* body = gravityWell != nullptr ? const_cast<Entity*>(gravityWell)->GetIOrbitBodyPtr() : nullptr;
        if (!VerifyText(ownerPlayer != nullptr && body != nullptr,
                        u"(ownerPlayer != 0) && (orbitBody != 0) && (orbitBody->GetIOrbitBodyPtr() != 0)"))
        {
            // Without an owning player or an orbit body there is no count to hold against a limit,
            // so the limit does not stand in the way.
            return true;
        }
        const PlayerOrbitBodyInfo* info = body->GetPlayerOrbitBodyInfo(IPlayerOwned::GetEntityPlayerOwnerIndex(m_owner));
        const int count = info != nullptr ? info->GetSpaceMineCount() : 0;
        const int limit = body->GetDefinition() != nullptr ? int(body->GetDefinition()->maxSpaceMineCountPerPlayer) : 0;
        const Galaxy* galaxy = GalaxyOf(m_owner);
        // The count must be strictly below the limit, leaving room for one more: at a limit of 5,
        // 4 mines pass and 5 do not. An orbit body without a definition has limit 0 and passes
        // only with the debug switch.
        if (count < limit || (galaxy != nullptr && galaxy->GetDebugSwitches().AreSlotRestrictionsOff()))
        {
            return true;
        }
        if (postMessages)
        {
            PostGameMessage(Event::SpaceMineLimitReached, u"IDS_GAMEMESSAGE_SPACEMINELIMITREACHED");
        }
        return false;
    }

    // Runs the definition's action with the owner as its first and last spawner. It takes no
    // payment and leaves the cooldown alone, which lets Update call it for passive abilities. The
    // definition is read unchecked, so callers test it beforehand.
    void IAbility::Perform(Entity* target)
    {
        BuffInstantActionParams params;
        params.owner = m_owner;
        params.firstSpawner = m_owner;
        params.firstSpawnerPlayerOwner = GetOwnerPlayer();
        params.lastSpawner = m_owner;
        params.target = target;
        params.level = GetLevel(Context::Simulation);
        params.value = 0.0f;
        params.canPropagate = true;
        PerformBuffInstantAction(params, m_def->m_buffApplyAction, m_buffRef);
    }

    void IAbility::UseAbility()
    {
        if (!Verify(m_owner != nullptr && m_def != nullptr))
        {
            return;
        }
        // The outcome is checked but does not stop the use, so callers must have asked
        // CanUseAbility beforehand, as UseAbilityAtTarget does.
        VerifyText(CanUseAbility(false, false, Context::Simulation) == Status::CanUse,
                   u"CanUseAbility(false, false, UISimulationContext::Simulation)");
        Perform(m_target);
        if (m_def->m_useCostType == UseCostType::AntiMatter)
        {
            if (IAntiMatterPool* pool = m_owner->GetIAntiMatterPoolPtr())
            {
                // The cost is worked out after the action has run, at the level and with the
                // modifiers in force by then.
                pool->RemoveAntiMatter(GetAntiMatterCost(Context::Simulation));
            }
        }
        else if (m_def->m_useCostType == UseCostType::Resources)
        {
            Entity* playerEntity = GetOwnerPlayer();
            IPlayer* player = playerEntity != nullptr ? playerEntity->GetIPlayerPtr() : nullptr;
            if (VerifyText(player != nullptr, u"ownerPlayer != NULL"))
            {
                player->MakePurchase(m_def->m_resourceCost, ResourceChangeContext::Invalid);
            }
        }
        if (IBuffContainer* buffs = m_owner->GetIBuffContainerPtr())
        {
            buffs->OnAbilityUsed();
        }
        // Recovery starts again from nothing and UpdateCooldown fills it back up to 1. An ability
        // with an instant cooldown is set to 0 as well, but CanUseAbility lets it through
        // regardless.
        m_cooldownRecoveryPerc = 0.0f;
    }

    void IAbility::SetTarget(Entity* target)
    {
        m_target = target;
        if (m_pThisEntity != nullptr)
        {
            // AbilitySystem is told of every target set here, null included; writing m_target
            // directly would leave it uninformed.
            AbilitySystem::NoteTarget(*m_pThisEntity, target);
        }
    }

    bool IAbility::UseAbilityAtTarget(Entity* target)
    {
        // A refusal is quiet and changes nothing: the old target and the cooldown stay. Only the
        // ability's own readiness is tested; whether the target suits it is for the caller to ask
        // through CanUseAtTarget.
        if (m_owner == nullptr || m_def == nullptr ||
            CanUseAbility(false, false, Context::Simulation) != Status::CanUse)
        {
            return false;
        }
        SetTarget(target);
        UseAbility();
        return true;
    }

    // Judges the target alone: level, cooldown and cost belong to CanUseAbility, and a caller
    // needs both answers. The cheaper tests on gravity well and existing buff come before the
    // target filter, which has the last word.
    bool IAbility::CanUseAtTarget(Entity* target, UISimulationContext::Enum context, bool postMessages,
                                  bool requireSameGravityWell, bool rejectIfBuffApplied) const
    {
        if (!Verify(m_owner != nullptr && m_def != nullptr))
        {
            return false;
        }
        const BuffInstantAction& action = m_def->m_buffApplyAction;
        switch (action.GetTargetting())
        {
        case BuffInstantActionTargetting::LocationTarget:
            // An ability aimed at a location accepts just one entity, its own owner, and only
            // while that owner is in a gravity well. Other places are judged by CanUseAtPosition.
            if (target == m_owner && GravityWellOf(m_owner) != nullptr)
            {
                return true;
            }
            if (postMessages)
            {
                PostGameMessage(Event::UseAbilityCannotUseAbitraryLocationOnEntity,
                                u"IDS_GAMEMESSAGE_USEABILITYCANNOTUSEABITRARYLOCATIONONENTITY");
            }
            return false;
        case BuffInstantActionTargetting::SingleTarget: break;
        default: VerifyText(false, u"false"); return true;
        }
        // A null target is refused here only if the same well is required; otherwise it goes on to
        // the checks below.
        if (requireSameGravityWell && (target == nullptr || GravityWellOf(target) != GravityWellOf(m_owner)))
        {
            return false;
        }
        if (rejectIfBuffApplied && IsBuffAlreadyApplied(target))
        {
            return false;
        }
        TargetFilterRange range;
        // An action without a range leaves the range object as it was made, and the filter
        // receives it in that state.
        if (action.HasRange())
        {
            range.m_Range = GetRange();
            // A mobile owner closes the distance itself, though one that
            // attacks stays within its auto-attack reach of its own well.
            const bool mobile = m_owner->GetIMovePtr() != nullptr && IsEntityMobile(*m_owner);
            range.m_RangeCheckType = mobile ? TargetRangeCheckType::CanMoveTo : TargetRangeCheckType::Distance;
            const IAttacker* attacker = m_owner->GetIAttackerPtr();
            if (mobile && attacker != nullptr && requireSameGravityWell && !attacker->IsInRange(target, range.m_Range))
            {
                return false;
            }
        }
        return action.targetFilter.IsValidTarget(target, IPlayerOwned::GetEntityPlayerOwner(m_owner), m_owner, m_owner,
                                                 context, postMessages, range);
    }

    bool IAbility::CanUseAtPosition(Entity* gravityWell, const GalaxyPosition& position, bool postMessages,
                                    bool requireKnownGravityWell, UISimulationContext::Enum context) const
    {
        if (!Verify(m_owner != nullptr && m_def != nullptr))
        {
            return false;
        }
        // An owner that cannot move cannot go there: refused rather than asked.
        const IMove* move = m_owner->GetIMovePtr();
        // A move status of 0 means the owner can go there. The null test stands first, so the
        // status is asked only of an owner that has an IMove.
        const bool canMove = VerifyText(move != nullptr, u"m_owner->GetIMovePtr() != NULL") &&
                             move->GetCanMoveToStatus(gravityWell, postMessages, false) == 0;
        const IPlayer* player = OwnerPlayerOf(m_owner);
        const bool detected = player != nullptr && gravityWell != nullptr && player->IsDetected(*gravityWell);
        if ((requireKnownGravityWell && !detected) || !canMove)
        {
            // Two cases meet here. An owner that cannot go gets false; one that can go to a well
            // it has not detected gets true, because canMove is all that is known. Mine limits and
            // free room are skipped then, so neither the answer nor a message gives away what the
            // unseen well holds.
            return canMove;
        }
        const BuffInstantActionType::Enum type = m_def->m_buffApplyAction.buffInstantActionType;
        if (type == BuffInstantActionType::CreateSpaceMine || type == BuffInstantActionType::ConvertSquadMembersToMines)
        {
            // This is the limit of the well aimed at, which may differ from the one the owner is
            // in now.
            return IsUnderSpaceMineLimit(gravityWell, postMessages);
        }
        // The remaining tests, for free room and for the number of star bases, concern star base
        // construction alone.
        if (type != BuffInstantActionType::CreateStarBase)
        {
            return true;
        }
        const IOrbitBody* body = gravityWell != nullptr ? gravityWell->GetIOrbitBodyPtr() : nullptr;
        if (body == nullptr)
        {
            return false;
        }
        const int level = GetLevel(context);
        // The action's range doubles as the radius around the position that must be clear of the
        // well's children. Without a level the radius is 0.
        const float radius = level < 0 ? 0.0f : m_def->m_buffApplyAction.range.GetValue(level);
        if (!body->IsPositionClearOfChildren(position, radius, nullptr, true))
        {
            if (postMessages)
            {
                PostGameMessage(Event::UseAbilityNotEnoughRoomForStarBase,
                                u"IDS_GAMEMESSAGE_USEABILITYNOTENOUGHROOMFORSTARBASE");
            }
            return false;
        }
        const PlayerOrbitBodyInfo* info = body->GetConstPlayerOrbitBodyInfo(IPlayerOwned::GetEntityPlayerOwnerIndex(m_owner));
        const int count = info != nullptr ? info->GetOwnedStarBases().Size() : 0;
        const int limit = body->GetDefinition() != nullptr ? int(body->GetDefinition()->maxStarBaseCountPerPlayer) : 0;
        const Galaxy* galaxy = GalaxyOf(m_owner);
        // Reaching the limit is enough to refuse: with a limit of 1, a player who owns one star
        // base in this well cannot add a second. The debug switch lifts this, but not the need for
        // room above.
        if (count >= limit && (galaxy == nullptr || !galaxy->GetDebugSwitches().AreSlotRestrictionsOff()))
        {
            if (postMessages)
            {
                PostGameMessage(Event::UseAbilityTooManyStarBases, u"IDS_GAMEMESSAGE_USEABILITYTOOMANYSTARBASES");
            }
            return false;
        }
        return true;
    }

    float IAbility::GetAntiMatterCost(UISimulationContext::Enum context) const
    {
        if (!Verify(m_def != nullptr))
        {
            return 0.0f;
        }
        const int level = GetLevel(context);
        // Without a level the cost is 0, which does not make the ability free to use:
        // CanUseAbility refuses a missing level before it asks for the cost.
        float cost = level < 0 ? 0.0f : m_def->m_antiMatterCost.GetValue(level);
        const IBuffContainer* buffs = m_owner != nullptr ? m_owner->GetIBuffContainerPtr() : nullptr;
        if (!m_def->m_isUltimateAbility && buffs != nullptr)
        {
            // Buffs scale the cost of ordinary abilities only: a base of 100 with a multiplier of
            // 0.8 costs 80, while an ultimate ability still costs 100.
            cost *= buffs->GetFloatModifierAsMultiplier(BuffEntityModifierType::AntimatterCostOfNonUltimates);
        }
        return cost;
    }

    // Passive abilities have no cooldown, since Update leaves before UpdateCooldown for them.
    bool IAbility::HasCooldown() const { return m_def != nullptr && m_def->m_useCostType != UseCostType::Passive; }

    // The definition is read unchecked, so each caller tests it first. The 0 for a missing level
    // is not an instant cooldown; IsCooldownInstant looks at the level itself to tell them apart.
    float IAbility::CooldownTimeAt(int level) const { return level < 0 ? 0.0f : m_def->m_cooldownTime.GetValue(level); }

    float IAbility::GetCooldownDuration() const
    {
        if (!VerifyText(HasCooldown(), u"HasCooldown()"))
        {
            return 0.0f;
        }
        // This is the definition's time alone. Modifiers to the cooldown rate, which
        // GetCooldownRecoveryRate applies, do not shorten it.
        return CooldownTimeAt(GetLevel(Context::Simulation));
    }

    bool IAbility::IsCooldownInstant(UISimulationContext::Enum context) const
    {
        if (m_def == nullptr)
        {
            return false;
        }
        const int level = GetLevel(context);
        // Not "> 0": a time that is not a number is no cooldown either.
        return level >= 0 && !(CooldownTimeAt(level) > 0.0f);
    }

    float IAbility::GetCooldownRecoveryRate(UISimulationContext::Enum context) const
    {
        if (m_def == nullptr)
        {
            return 0.0f;
        }
        const int level = GetLevel(context);
        // An instant cooldown has no finite rate, and stopping here keeps the division below from
        // dividing by zero. UpdateCooldown and GetCooldownRemainingPerc deal with instant
        // cooldowns before they ask for the rate.
        if (level < 0 || IsCooldownInstant(context))
        {
            return 0.0f;
        }
        // The rate is the share of the cooldown regained per unit of time: a time of 20 gives
        // 0.05, and a buff multiplier of 1.5 raises that to 0.075.
        float rate = 1.0f / CooldownTimeAt(level);
        if (const IBuffContainer* buffs = m_owner != nullptr ? m_owner->GetIBuffContainerPtr() : nullptr)
        {
            rate *= buffs->GetFloatModifierAsMultiplier(BuffEntityModifierType::AbilityCooldownRate);
        }
        return rate;
    }

    // Gives a fraction from 0 (ready) to 1 (just used), not a number up to 100. An ability without
    // a level or with an instant cooldown has nothing remaining.
    float IAbility::GetCooldownRemainingPerc(UISimulationContext::Enum context) const
    {
        if (m_def == nullptr || GetLevel(context) < 0)
        {
            return 0.0f;
        }
        if (IsCooldownInstant(context))
        {
            return 0.0f;
        }
        // The stored recovery is only as fresh as the last UpdateCooldown, so the ticks since then
        // are added at 0.01 of a time unit each. With 0.4 stored, a rate of 0.05 and 200 ticks,
        // 0.1 is added and 0.5 remains. A negative difference adds nothing.
        const int deltaTicks = g_TimeSystem.GetGameTimeTick() - m_lastCooldownRecoveryTick;
        VerifyText(deltaTicks >= 0, u"deltaTicks >= 0");
        const float recovered = std::min(
            1.0f, m_cooldownRecoveryPerc + GetCooldownRecoveryRate(context) * float(std::max(deltaTicks, 0)) * 0.01f);
        return 1.0f - recovered;
    }

    float IAbility::GetRange() const
    {
        return m_def != nullptr ? m_def->m_buffApplyAction.GetRange(GetLevel(Context::Simulation)) : 0.0f;
    }

    float IAbility::GetMinExperienceLevelForNextLevel(UISimulationContext::Enum context) const
    {
        if (m_def == nullptr)
        {
            return 0.0f;
        }
        const int next = GetLevel(context) + 1;
        // At level -1 this reads the entry for level 0. The 0 given past TOP_LEVEL means there is
        // no such entry, not that the next level is free, so ask IsMaxLevel whether one is left.
        return next < 0 || next > TOP_LEVEL ? 0.0f : m_def->m_minExperienceLevelRequired.GetValue(next);
    }

    void IAbility::IncreaseLevel()
    {
        // Unlike ExecuteIncreaseLevel, this takes the conditions as preconditions and reports a
        // breach. It neither asks who is acting nor touches the queue of pending increases.
        if (!Verify(m_def != nullptr) ||
            !VerifyText(m_def->m_levelSourceType == LevelSourceType::Intrinsic,
                        u"m_def->m_levelSourceType == IAbilityDef::LevelSourceType::Intrinsic") ||
            !VerifyText(!IsMaxLevel(Context::Simulation), u"!IsMaxLevel(UISimulationContext::Simulation)"))
        {
            return;
        }
        ++m_level;
    }

    bool IAbility::RequestIncreaseLevel(int actingPlayerIndex)
    {
        // The maximum is tested in the interface context so that increases already queued are
        // taken into account, and repeated requests do not run past the top level. m_level itself
        // stays as it is until ExecuteIncreaseLevel.
        if (m_def == nullptr || !IsOwnedByPlayer(actingPlayerIndex) ||
            m_def->m_levelSourceType != LevelSourceType::Intrinsic || IsMaxLevel(Context::UserInterface))
        {
            return false;
        }
        m_pendingLevelIncreases.Add(1);
        return true;
    }

    void IAbility::ExecuteIncreaseLevel(int actingPlayerIndex)
    {
        // The queue entry goes before any check, even if the increase is then refused. Left in
        // place, it would keep counting as pending though no command remained to settle it. Each
        // successful request therefore needs one matching call here.
        m_pendingLevelIncreases.RemoveOldest();
        // Refused quietly: a command may arrive after the unit changed hands
        // or reached its top level through another request.
        if (m_def == nullptr || !IsOwnedByPlayer(actingPlayerIndex) ||
            m_def->m_levelSourceType != LevelSourceType::Intrinsic || IsMaxLevel(Context::Simulation))
        {
            return;
        }
        ++m_level;
    }

    bool IAbility::RequestSetAutoCast(int actingPlayerIndex, bool enabled)
    {
        if (!IsOwnedByPlayer(actingPlayerIndex) || !IsAutoCastAvailable())
        {
            return false;
        }
        // Only the wish is queued; m_isAutoCastEnabled changes when ExecuteSetAutoCast runs, which
        // checks ownership and availability again.
        m_pendingAutoCastStates.Add(enabled);
        return true;
    }

    void IAbility::ExecuteSetAutoCast(int actingPlayerIndex, bool enabled)
    {
        // As with levels, the entry is removed even when the change is refused, so the queue stays
        // in step with the commands.
        m_pendingAutoCastStates.RemoveOldest();
        if (!IsOwnedByPlayer(actingPlayerIndex) || !IsAutoCastAvailable())
        {
            return;
        }
        m_isAutoCastEnabled = enabled;
    }

    bool IAbility::IsAutoCastAvailable() const { return m_def != nullptr && m_def->m_isAutoCastAvailable; }

    // Availability and the debug switch can each force the answer to false. After that, an
    // AI-controlled player's abilities go by fixed rules, and everyone else's by the stored
    // setting with its pending changes.
    bool IAbility::IsAutoCastEnabled(UISimulationContext::Enum context) const
    {
        if (!IsAutoCastAvailable())
        {
            return false;
        }
        const Galaxy* galaxy = GalaxyOf(m_owner);
        if (galaxy != nullptr && galaxy->GetDebugSwitches().IsAutoCastDisabled())
        {
            return false;
        }
        const Entity* playerEntity = GetOwnerPlayer();
        const IPlayer* player = playerEntity != nullptr ? playerEntity->GetIPlayerPtr() : nullptr;
        if (player != nullptr && player->AreUnitsControlledByAI())
        {
            // The owner cannot be null here, because the player was found through it.
            const IPlanetModule* module = m_owner->GetIPlanetModulePtr();
            const IPlanetModuleDefinition* moduleDef =
                module != nullptr ? module->GetPlanetModuleDefinition() : nullptr;
            const BuffInstantActionType::Enum type = m_def->m_buffApplyAction.buffInstantActionType;
            const bool placesMines = type == BuffInstantActionType::CreateSpaceMine ||
                                     type == BuffInstantActionType::ConvertSquadMembersToMines;
            const IMissionRosterMember* member = m_owner->GetIMissionRosterMemberPtr();
            // Mines are laid on auto-cast for the AI only by squads and by roster members on a
            // BuildMines mission; other owners need one of the other grounds below.
            const bool laysMinesForMission =
                m_owner->GetISquadPtr() != nullptr ||
                (member != nullptr && member->GetMissionType() == MissionType::BuildMines);
            // Any one ground is enough, and the stored setting is not consulted: an ultimate
            // ability, for example, is auto-cast for the AI even if its default is off.
            return m_def->m_isAutoCastOnByDefault ||
                   (moduleDef != nullptr && moduleDef->planetModuleRoleType == PlanetModuleRoleType::CANNON) ||
                   m_def->m_isUltimateAbility || (placesMines && laysMinesForMission);
        }
        return m_pendingAutoCastStates.InContext(m_isAutoCastEnabled, context);
    }

    void IAbility::SetIsAutoCastEnabled(bool enabled)
    {
        // Sets the value at once, past the request queue and without asking who owns the ability.
        if (VerifyText(IsAutoCastAvailable(), u"IsAutoCastAvailable()"))
        {
            m_isAutoCastEnabled = enabled;
        }
    }

    bool IAbility::IsToggleBuffApplied() const
    {
        // Only an action that applies or removes a buff on its own owner can be toggled; it is on
        // while the owner carries a buff of that type. For every other action the answer is false.
        return m_def != nullptr && m_owner != nullptr &&
               m_def->m_buffApplyAction.buffInstantActionType == BuffInstantActionType::ApplyOrRemoveBuffToSelf &&
               m_owner->GetIBuffContainerPtr() != nullptr &&
               m_owner->GetIBuffContainerPtr()->GetBuffOfType(m_def->m_buffApplyAction.buffType) != nullptr;
    }

    void IAbility::UpdateCooldown(float timeStep)
    {
        const Galaxy* galaxy = GalaxyOf(m_owner);
        if (IsCooldownInstant(Context::Simulation) ||
            (galaxy != nullptr && galaxy->GetDebugSwitches().AreAbilityCooldownsInstant()))
        {
            // Full recovery is set outright, so a cooldown that becomes instant halfway, or is
            // made so by the debug switch, does not have to run out first.
            m_cooldownRecoveryPerc = 1.0f;
        }
        else
        {
            m_cooldownRecoveryPerc =
                std::min(1.0f, m_cooldownRecoveryPerc + GetCooldownRecoveryRate(Context::Simulation) * timeStep);
        }
        // The tick moves along with the stored recovery. Without it, GetCooldownRemainingPerc
        // would add time that is already in the stored value.
        m_lastCooldownRecoveryTick = g_TimeSystem.GetGameTimeTick();
    }

    void IAbility::Update(float timeStep)
    {
        if (m_def == nullptr || m_owner == nullptr)
        {
            return;
        }
        if (m_def->m_useCostType == UseCostType::Passive)
        {
            // A passive ability acts anew on every update that passes this check, with no target,
            // payment or cooldown. Skipping the cost checks also skips the one that refuses
            // passive abilities.
            if (CanUseAbility(true, false, Context::Simulation) == Status::CanUse)
            {
                Perform(nullptr);
            }
            return;
        }
        UpdateCooldown(timeStep);
    }

    template <class IO>
    void IAbility::Transfer(IO& io)
    {
        // One list of keys serves both directions: a reader fills the members and a writer takes
        // their values. A field added here is thus loaded and saved alike, and a renamed key no
        // longer matches files already saved.
        TransferEntityPtr(io, u"owner", m_owner);
        TransferEntityPtr(io, u"target", m_target);
        // Unsigned in the file: -1 (no level) is stored as 4294967295.
        unsigned int storedLevel = unsigned(m_level);
        io.UnsignedInt(u"level", storedLevel);
        // After a read this turns 4294967295 back into -1; after a write it puts back the value
        // that was there.
        m_level = int(storedLevel);
        io.Bool(u"isAutoCastEnabled", m_isAutoCastEnabled);
        io.Float(u"cooldownRecoveryPerc", m_cooldownRecoveryPerc);
        // The tick takes the same detour through an unsigned value as the level.
        unsigned int storedTick = unsigned(m_lastCooldownRecoveryTick);
        io.UnsignedInt(u"lastCooldownRecoveryTick", storedTick);
        m_lastCooldownRecoveryTick = int(storedTick);
    }

    void IAbility::Load(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IAbility::Save(Archive& archive) const
    {
        // Writing changes nothing; the key list is shared with Load.
        ArchiveWriter io{archive};
        const_cast<IAbility*>(this)->Transfer(io);
    }

    uint32_t IAbility::GetCheckSum() const
    {
        // Entity IDs stand in for the pointers, whose addresses differ from one run to the next; a
        // null owner or target adds 0.
        const uint32_t ownerID = m_owner != nullptr ? uint32_t(m_owner->GetEntityID()) : 0u;
        const uint32_t targetID = m_target != nullptr ? uint32_t(m_target->GetEntityID()) : 0u;
        // Unsigned addition wraps around at 32 bits, so a level of -1 simply takes 1 off the sum
        // instead of overflowing.
        return ownerID + targetID + uint32_t(m_level) + uint32_t(m_lastCooldownRecoveryTick) +
               (m_isAutoCastEnabled ? 1u : 0u) + CalculateCheckSum(m_cooldownRecoveryPerc);
    }
}
