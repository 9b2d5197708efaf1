// IAbility's auto-cast half: whether and where a unit fires an ability by
// itself. The order AI asks once per decision; nothing here changes the
// game except the draws from the deterministic stream: the explore and
// cannon searches', only when there is a candidate to draw from, and the
// place search's, only when the race builds something for the action and
// the well may take it.

#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/EntityLookups.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Math/Vector3.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IAbilityDef.h"
#include "Game/Entity/Interfaces/IAntiMatterPool.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IBombPlanet.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IBuffDef.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Game/Entity/Interfaces/IModuleConstructor.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISpaceMine.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/IStarBase.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Entity/Support/AutoCastStatus.h"
#include "Game/Entity/Support/CargoShips.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/RaceBuildTable.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Game/Entity/Support/TargetFilter.h"
#include "Game/Entity/Types/BuffDef.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GravityWellPlacement.h"
#include "Game/Network/CheckSumSystem.h"
#include "Game/Player/IPlayer.h"

#include <cfloat>
#include <cmath>
#include <span>

namespace Kvar
{
    namespace
    {
        namespace Status = AutoCastStatus;
        namespace Context = UISimulationContext;
        using Targetting = BuffInstantActionTargetting;

        // The explore and cannon searches test their planet as a colony target.
        constexpr auto COLONIZE_CONTEXT = UISimulationContext::Enum(1);
        // Shield points, summed over the valid targets in range, that must be missing before
        // OnlyWhenManyTargetsHaveShieldDamage holds. It does not grow with the ability's level,
        // unlike the hull total, which the definition gives per level.
        constexpr float SHIELD_DAMAGE_THRESHOLD = 1050.0f;
        // A share of the hull, not points: with a maximum of 1000, OnlyWhenAboutToDie holds at 50
        // hull points or fewer.
        constexpr float ABOUT_TO_DIE_HULL_PERC = 0.05f;
        // Enemy fleet total divided by allied fleet total. The comparison is strict, so exactly
        // 1.25 does not count as prevailing.
        constexpr float ENEMY_FLEET_PREVAILS_RATIO = 1.25f;
        constexpr int INCOMING_HYPERSPACERS_NEEDED = 2;

        // Finds the orbit body the entity sits in by walking up from its IChild. NULL and entities
        // without an IChild give NULL, so callers may pass an unchecked pointer and need to test
        // just the result.
        Entity* GravityWellOf(const Entity* entity)
        {
            const IChild* child = entity != nullptr ? entity->GetIChildPtr() : nullptr;
            return child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true) : nullptr;
        }

        // The level tables' index: the Simulation level, 0 below level 0.
        int TableLevel(int level) { return level < 0 ? 0 : level; }

        // What a unit is shooting at now, as its orders and taunts left it.
        Entity* CurrentAttackTarget(const IAttacker& attacker)
        {
            // The order of the three questions is the rule of precedence: the user's target hides
            // the AI's, and the taunt target counts when both others are missing.
            // FindAutoCastTargetInRange and the ATTACK order check both rely on it, so they agree
            // on what the unit is shooting at.
            if (Entity* target = attacker.GetUserTarget())
            {
                return target;
            }
            if (Entity* target = attacker.GetAITarget())
            {
                return target;
            }
            return attacker.GetTauntTarget();
        }

        // An entity that is not built over time counts as complete, so its missing points are
        // measured against the full maximum.
        float ConstructionFraction(const Entity& entity)
        {
            const IBuildOverTime* build = entity.GetIBuildOverTimePtr();
            return build != nullptr ? build->GetConstructionPerc() : 1.0f;
        }

        // max(0, maximum x construction fraction - current), of shields or hull.
        float MissingPoints(const Entity& entity, bool shields)
        {
            const IDamage* damage = entity.GetIDamagePtr();
            if (damage == nullptr)
            {
                return 0.0f;
            }
            const Galaxy* galaxy = entity.GetGalaxy();
            const float maximum = shields ? damage->GetMaxShieldPoints(galaxy) : damage->GetMaxHullPoints(galaxy);
            const float current = shields ? damage->GetCurrentShieldPoints() : damage->GetCurrentHullPoints();
            // The maximum is scaled by construction so that a half-built structure is not taken
            // for a damaged one. With a maximum of 1000 hull, 0.5 built and 450 points now, 1000 x
            // 0.5 - 450 leaves 50 missing, not 550.
            const float missing = maximum * ConstructionFraction(entity) - current;
            // The floor at 0 matters for DoTargetsInRangeMiss, which adds these values up: a
            // target above its scaled maximum must not cancel out the damage of another.
            return missing > 0.0f ? missing : 0.0f;
        }

        // The ships left out of the candidates when the definition sets
        // m_ignoreNonCombatShipsForAutoCastTarget. A ship the owner is already attacking is
        // accepted before this test is reached.
        bool IsNonCombatShip(const Entity& entity)
        {
            return IsEntityCargoShip(&entity) || IsModuleConstructor(&entity);
        }

        // NULL for an entity that is not a planet module as well as for a module without a
        // definition, so one test by the caller covers both.
        const IPlanetModuleDefinition* ModuleDefOf(const Entity& entity)
        {
            const IPlanetModule* module = entity.GetIPlanetModulePtr();
            return module != nullptr ? module->GetPlanetModuleDefinition() : nullptr;
        }

        // The index of the first nearest entity to the owner (ties keep the earlier).
        Entity* Nearest(const EntityList& candidates, const Entity& owner)
        {
            Entity* best = nullptr;
            float bestDistance = 0.0f;
            for (Entity* candidate : candidates)
            {
                // A plain distance search draws no randomness, so the choice depends on positions
                // and, for equal distances, on the order of the list. That order has to be the
                // same on all machines.
                const float distance = GetEntityDistance(*candidate, owner, false);
                if (best == nullptr || distance < bestDistance)
                {
                    best = candidate;
                    bestDistance = distance;
                }
            }
            return best;
        }

        // One entry at random from the deterministic stream; no draw for an
        // empty list, so an empty search leaves every machine's stream alone.
        Entity* PickAtRandom(const EntityList& candidates)
        {
            if (candidates.IsEmpty())
            {
                return nullptr;
            }
            // The stream is shared by the simulation, so machines stay in step when they draw
            // equally often and from lists of the same size and order. A condition added before
            // this call must depend on committed game state, not on anything local.
            return *candidates.ConstGetIterator(g_Core.GetDeterministicRandomStream().RandomIndex(candidates.Size()));
        }
    }

    // Decides in stages: the targetting picks a target or place, then come the owner's damage, the
    // repeated buff, the use time and the current order. The first refusal is the answer, since
    // each later stage runs just for a status that still fires. A refusal after the search can
    // leave target and position filled in, so callers must look at the status before using them.
    int IAbility::GetAutoCastTarget(Entity*& target, Vector3& position, bool ignoreBuffApplied) const
    {
        target = nullptr;
        position = Vector3(FLT_MAX, FLT_MAX, FLT_MAX);
        if (!Verify(m_owner != nullptr && m_def != nullptr))
        {
            return Status::NoTarget;
        }
        // The entity the checks below look at: the owner for a self cast.
        const Entity* checked = nullptr;
        // For targets in a radius, checked stays NULL: no single entity stands for the group. The
        // repeated-buff test then finds nothing, and the order test asks just whether the owner
        // can cast without moving.
        int status = Status::NoTarget;
        switch (m_def->m_buffApplyAction.GetTargetting())
        {
        case Targetting::SelfTarget:
            status = Status::FireOnSelf;
            checked = m_owner;
            break;
        case Targetting::SingleTarget:
            status = FindAutoCastSingleTarget(target);
            checked = target;
            break;
        case Targetting::TargetsInRadius:
        {
            // With any other use time the threshold stays 0, which even an empty list reaches, so
            // the count alone does not hold the ability back.
            int threshold = 0;
            if (m_def->m_aiUseTime == AIUseTime::OnlyWhenManyTargetsInRange)
            {
                // The table holds floats, so the amount is rounded down: 3.7 becomes 3, and three
                // targets in range are enough because the count is compared with >=.
                threshold = int(std::floor(m_def->m_onlyAutoCastWhenTargetCountExceedsAmount.GetValue(
                    TableLevel(GetLevel(Context::Simulation)))));
            }
            status = CountAutoCastTargetsInRange(threshold);
            break;
        }
        case Targetting::LocationTarget:
            status = FindAutoCastPosition(target, position);
            checked = target;
            break;
        default: VerifyText(false, u"false"); status = Status::NoTarget; break;
        }
        // Leaves before the stages below. A positive status that is not a fire also passes through
        // them unchanged, as each one tests IsFire first.
        if (status <= 0)
        {
            return status;
        }
        if (Status::IsFire(status))
        {
            if (const IDamage* damage = m_owner->GetIDamagePtr())
            {
                const float damageTaken = 1.0f - damage->GetHullPointsPerc();
                // Both sides are shares of the hull. With 0.25 in the definition, an owner at 80
                // percent hull has taken 0.2 and is refused, while one at 70 percent has taken 0.3
                // and goes on. An owner without IDamage skips the test.
                if (m_def->m_onlyAutoCastWhenDamageTakenExceedsPerc > damageTaken)
                {
                    status = Status::NotEnoughDamageTaken;
                }
            }
        }
        if (Status::IsFire(status))
        {
            // A repeated buff stays the answer: the use time must not turn it
            // back into a reason to fire.
            if (!ignoreBuffApplied && IsBuffAlreadyApplied(checked))
            {
                status = Status::BuffAlreadyApplied;
            }
            else
            {
                // The result may be another kind of fire than the one passed in:
                // OnlyWhenManyTargetsInRange answers FireAtTargets whatever the search had found.
                status = IsAIUseTimeMet(status);
            }
        }
        // Comes last, so an ability that fails several tests reports the earlier reason rather
        // than the order.
        if (Status::IsFire(status) && !IsTargetCompatibleWithCurrentOrder(checked))
        {
            status = Status::TargetNotSuitingOrder;
        }
        return status;
    }

    // Splits by whether the apply action has a range. With a range, a filter that names planets
    // looks at the owner's own gravity well and any other filter searches for units. Without one,
    // the definition must be an explore ability or the owner a cannon module; anything else is
    // reported and finds no target.
    int IAbility::FindAutoCastSingleTarget(Entity*& target) const
    {
        target = nullptr;
        const BuffInstantAction& action = m_def->m_buffApplyAction;
        const Entity* ownerPlayer = IPlayerOwned::GetEntityPlayerOwner(m_owner);
        if (action.HasRange())
        {
            if (!action.targetFilter.HasPlanetObject())
            {
                return FindAutoCastTargetInRange(target);
            }
            Entity* well = GravityWellOf(m_owner);
            // The filter and the reach have separate reasons: GravityWellNotValid when the planet
            // is the wrong kind of target, NoCandidateInReach when it is right but too far.
            if (!action.targetFilter.IsValidTarget(well, ownerPlayer, m_owner, m_owner, COLONIZE_CONTEXT, false,
                                                   TargetFilterRange()))
            {
                return Status::GravityWellNotValid;
            }
            const IAttacker* attacker = m_owner->GetIAttackerPtr();
            // The distance is judged by the owner's IAttacker; an owner without one is not held
            // back by range here.
            if (attacker != nullptr && !attacker->IsInRange(well, GetRange()))
            {
                return Status::NoCandidateInReach;
            }
            // Set after both tests have passed, so a refusal leaves target at NULL.
            target = well;
            return Status::FireAtPlanet;
        }
        // Tested before the cannon's role, so a cannon whose ability has this flag explores
        // instead of picking a mission target.
        if (m_def->m_pickRandomPlanetToExploreForAutoCastTarget)
        {
            target = GetAutoCastPlanetToExplore();
            return target != nullptr ? Status::FireAtPlanet : Status::NoTarget;
        }
        const IPlanetModuleDefinition* moduleDef = ModuleDefOf(*m_owner);
        if (moduleDef != nullptr && moduleDef->planetModuleRoleType == PlanetModuleRoleType::CANNON)
        {
            target = GetAutoCastPlanetToFireCannonAt();
            return target != nullptr ? Status::FireAtTargets : Status::NoTarget;
        }
        VerifyText(false, u"false");
        return Status::NoTarget;
    }

    // Prefers what the owner is already attacking, then narrows the possible targets in three
    // steps: in reach, meeting the target condition, and without the buff already. Each step has
    // its own status when it leaves nothing, so the answer tells which rule emptied the list. The
    // nearest survivor wins.
    int IAbility::FindAutoCastTargetInRange(Entity*& target) const
    {
        const TargetFilter& filter = m_def->m_buffApplyAction.targetFilter;
        const Entity* ownerPlayer = IPlayerOwned::GetEntityPlayerOwner(m_owner);
        const float range = GetRange();
        const IAttacker* attacker = m_owner->GetIAttackerPtr();
        if (attacker != nullptr)
        {
            Entity* current = CurrentAttackTarget(*attacker);
            // The current attack target is taken without asking whether it already has the buff.
            // GetAutoCastTarget asks that afterwards, and if the buff is there the answer becomes
            // BuffAlreadyApplied, with no search for another target.
            if (current != nullptr &&
                filter.IsValidTarget(current, ownerPlayer, m_owner, m_owner, Context::Simulation, false,
                                     TargetFilterRange()) &&
                attacker->IsInRange(current, range) && IsAutoCastTargetConditionMet(current))
            {
                target = current;
                return Status::FireAtSingleTarget;
            }
        }
        EntityList candidates;
        // An attacker gathers the valid targets of the whole well and keeps those its own
        // IsInRange accepts, the same test as for its current target above. Owners without an
        // IAttacker use the filter's range query instead.
        if (attacker != nullptr)
        {
            EntityList inWell;
            filter.GetValidTargetsInGravityWell(inWell, ownerPlayer, m_owner);
            for (Entity* candidate : inWell)
            {
                if (attacker->IsInRange(candidate, range))
                {
                    candidates.PushBack(candidate);
                }
            }
        }
        else
        {
            filter.GetValidTargetsInRange(candidates, ownerPlayer, m_owner, m_owner, range, -1);
        }
        if (candidates.IsEmpty())
        {
            return Status::NoCandidateInReach;
        }
        EntityList suitable;
        for (Entity* candidate : candidates)
        {
            // Runs before the buff test below, so a list in which nothing suits reports
            // TargetConditionNotMet even when those targets hold the buff too.
            if (IsAutoCastTargetConditionMet(candidate) &&
                !(m_def->m_ignoreNonCombatShipsForAutoCastTarget && IsNonCombatShip(*candidate)))
            {
                suitable.PushBack(candidate);
            }
        }
        if (suitable.IsEmpty())
        {
            return Status::TargetConditionNotMet;
        }
        EntityList fresh;
        for (Entity* candidate : suitable)
        {
            // Drops targets that hold the buff so that a farther target without it is preferred to
            // a nearer one that has it. This step applies even when GetAutoCastTarget was called
            // with ignoreBuffApplied.
            if (!IsBuffAlreadyApplied(candidate))
            {
                fresh.PushBack(candidate);
            }
        }
        if (fresh.IsEmpty())
        {
            return Status::BuffAlreadyApplied;
        }
        target = Nearest(fresh, *m_owner);
        return Status::FireAtSingleTarget;
    }

    // Draws one of the planets the computer player wants explored. NULL when the owner has no
    // player, the list is empty or the drawn planet fails the filter.
    Entity* IAbility::GetAutoCastPlanetToExplore() const
    {
        const Entity* playerEntity = IPlayerOwned::GetEntityPlayerOwner(m_owner);
        const IPlayer* player = PlayerOf(playerEntity);
        if (player == nullptr)
        {
            return nullptr;
        }
        EntityList planets;
        player->GetPlanetsToExplore(*m_owner, false, planets);
        // The second request, with the flag turned on, is made just when the first one found
        // nothing, so its planets never mix with those of the first.
        if (planets.IsEmpty())
        {
            player->GetPlanetsToExplore(*m_owner, true, planets);
        }
        // The filter is applied after the draw and to the drawn planet alone. A refusal gives NULL
        // for this decision without a second draw, so each search takes at most one number from
        // the stream. Filtering the list first would change both the number of draws and the range
        // they are made from.
        Entity* planet = PickAtRandom(planets);
        if (planet == nullptr ||
            !m_def->m_buffApplyAction.targetFilter.IsValidTarget(planet, playerEntity, m_owner, m_owner,
                                                                 COLONIZE_CONTEXT, false, TargetFilterRange()))
        {
            return nullptr;
        }
        return planet;
    }

    // The missions' target planets come first; planets linked to the cannon's own well are
    // considered when the missions give none. One candidate is then drawn and must pass the apply
    // action's filter.
    Entity* IAbility::GetAutoCastPlanetToFireCannonAt() const
    {
        if (m_owner == nullptr || m_def == nullptr)
        {
            return nullptr;
        }
        const Entity* playerEntity = IPlayerOwned::GetEntityPlayerOwner(m_owner);
        const IPlayer* player = PlayerOf(playerEntity);
        if (player == nullptr)
        {
            return nullptr;
        }
        EntityList planets;
        player->GetMissionTargetPlanets(planets);
        for (const Entity* planet : planets)
        {
            // This pass reports a missing entry and leaves the list alone; the removal follows
            // once the walk is over.
            VerifyText(planet != nullptr, u"target != 0");
        }
        planets.RemoveIfPresent(nullptr);
        Entity* home = GravityWellOf(m_owner);
        IOrbitBody* homeBody = home != nullptr ? home->GetIOrbitBodyPtr() : nullptr;
        // Runs after the removal above, so a list that held nothing but a missing entry also falls
        // back to the linked planets. They are added in the order of the connections, and the draw
        // picks by position in that order.
        if (planets.IsEmpty() && homeBody != nullptr)
        {
            const int playerIndex = player->GetPlayerIndex();
            for (const Entity* connection : homeBody->GetAllConnections())
            {
                Entity* other = connection != nullptr ? homeBody->GetOtherEnd(*connection) : nullptr;
                IOrbitBody* otherBody = other != nullptr ? other->GetIOrbitBodyPtr() : nullptr;
                const PlayerOrbitBodyInfo* info =
                    otherBody != nullptr ? otherBody->GetPlayerOrbitBodyInfo(playerIndex) : nullptr;
                if (other->GetIPlanetPtr() != nullptr && info != nullptr && info->IsExplored() &&
                    player->IsEnemy(other) && !planets.Contains(other))
                {
                    planets.PushBack(other);
                }
            }
        }
        // As in the explore search, the draw comes before the filter: a refused planet means no
        // shot this time, not another draw.
        Entity* target = PickAtRandom(planets);
        if (target != nullptr &&
            !m_def->m_buffApplyAction.targetFilter.IsValidTarget(target, playerEntity, m_owner, m_owner,
                                                                 COLONIZE_CONTEXT, false, TargetFilterRange()))
        {
            target = nullptr;
        }
        const Galaxy* galaxy = m_owner->GetGalaxy();
        CheckSumSystem* syncLog = galaxy != nullptr ? galaxy->GetCheckSumSystem() : nullptr;
        // Writes the number of candidates and the planet that remains after the filter. These are
        // what the draw depended on and what came of it, so the logs of two machines show where
        // their choices parted. The line is built just while the log is open.
        if (syncLog != nullptr && syncLog->IsSyncLogOpen())
        {
            const IName* name = target != nullptr ? target->GetINamePtr() : nullptr;
            FixedString<256> line;
            String::Format(line, u"GetAutoCastPlanetToFireCannonAt: PlCnt=%d Tar=%s\n", planets.Size(),
                           target == nullptr ? u"NULL" : (name != nullptr ? name->GetName().Get() : u""));
            syncLog->WriteSyncLog(line.Get());
        }
        return target;
    }

    int IAbility::FindAutoCastPosition(Entity*& target, Vector3& position) const
    {
        // The race table is asked first so that an owner whose race builds nothing for this action
        // gives up before any random number is drawn.
        if (m_owner == nullptr || m_def == nullptr ||
            !RaceBuildTable::GetDefNameForAction(OwnerPlayerOf(m_owner), m_def->m_buffApplyAction).IsValid())
        {
            return Status::NoTarget;
        }
        return FindStarBasePosition(target, position);
    }

    // Serves every action that passed the race table, not star bases alone. It tries one random
    // place in the owner's own well and reports NoPlaceFound if that place is refused; a later
    // decision may draw another. On failure, target and position keep the values the caller gave
    // them.
    int IAbility::FindStarBasePosition(Entity*& target, Vector3& position) const
    {
        const IPlayer* player = OwnerPlayerOf(m_owner);
        Entity* well = GravityWellOf(m_owner);
        // An enemy's well is turned down here, ahead of the draw, so the stream is not touched for
        // it.
        if (player == nullptr || well == nullptr || player->IsEnemy(IPlayerOwned::GetEntityPlayerOwnerIndex(well)))
        {
            return Status::NoPlaceFound;
        }
        const ISpatial* ownSpatial = m_owner->GetISpatialPtr();
        const ISpatial* wellSpatial = well->GetISpatialPtr();
        GalaxyPosition place;
        // The order of this condition matters. The missing-pointer tests protect the radius read
        // in the draw, and CanUseAtPosition needs the place the draw fills in. It is called
        // without messages, as no user asked for this attempt.
        if (ownSpatial == nullptr || wellSpatial == nullptr ||
            !GravityWellPlacement::GetRandomPosition(*well, ownSpatial->GetRadius(),
                                                     g_Core.GetDeterministicRandomStream(), place) ||
            !CanUseAtPosition(well, place, false, true, UISimulationContext::Simulation))
        {
            return Status::NoPlaceFound;
        }
        target = well;
        // The result is an offset from the well's position, not a place in the galaxy, so it has
        // meaning just together with target.
        position = wellSpatial->GetPosition().GetVectorTo(place);
        return Status::FireAtPosition;
    }

    // Range and filter are looked up through the definition and the entity system rather than read
    // from the apply action, as the targets may be described elsewhere than in that action. A
    // threshold of 0 is met with no target in range.
    int IAbility::CountAutoCastTargetsInRange(int threshold) const
    {
        if (m_owner == nullptr || m_def == nullptr || g_EntitySystem == nullptr)
        {
            return Status::TooFewTargetsInRange;
        }
        BuffLevelFloatTable range;
        TargetFilter filter;
        const bool hasRange = FindBuffInstantActionRange(*m_def, *g_EntitySystem, range);
        VerifyText(hasRange, u"hasAnyRange");
        // A definition without a range is reported above and then refused, so a threshold of 0
        // cannot make it fire.
        if (!hasRange || !FindBuffInstantActionTargetFilter(*m_def, *g_EntitySystem, filter))
        {
            return Status::TooFewTargetsInRange;
        }
        EntityList targets;
        filter.GetValidTargetsInRange(targets, IPlayerOwned::GetEntityPlayerOwner(m_owner), m_owner, m_owner,
                                      range.GetValue(TableLevel(GetLevel(Context::Simulation))), -1);
        return targets.Size() >= threshold ? Status::FireAtTargets : Status::TooFewTargetsInRange;
    }

    // Counts down from the threshold and stops at the first target that brings it to 0 or below.
    // With 1050 and targets missing 600, 300 and 200, the rest goes 450, 150, -50 and the answer
    // is true at the third.
    bool IAbility::DoTargetsInRangeMiss(float threshold, bool shields) const
    {
        BuffLevelFloatTable range;
        TargetFilter filter;
        if (g_EntitySystem == nullptr || !FindBuffInstantActionRange(*m_def, *g_EntitySystem, range) ||
            !FindBuffInstantActionTargetFilter(*m_def, *g_EntitySystem, filter))
        {
            return false;
        }
        EntityList targets;
        filter.GetValidTargetsInRange(targets, IPlayerOwned::GetEntityPlayerOwner(m_owner), m_owner, m_owner,
                                      range.GetValue(TableLevel(GetLevel(Context::Simulation))), -1);
        float remaining = threshold;
        for (const Entity* target : targets)
        {
            remaining -= MissingPoints(*target, shields);
            if (remaining <= 0.0f)
            {
                return true;
            }
        }
        // Reached when the loop did not settle it. With no targets the threshold is unchanged, so
        // the answer is true just for a threshold of 0 or less.
        return remaining <= 0.0f;
    }

    // Gathers the owner's state once, then lets the definition's use time choose which part of it
    // matters. Most cases hand back the given status or one reason of their own. Without an owner
    // or definition the status passes unchanged.
    int IAbility::IsAIUseTimeMet(int status) const
    {
        if (m_owner == nullptr || m_def == nullptr)
        {
            return status;
        }
        const IDamage* damage = m_owner->GetIDamagePtr();
        const IWeaponOwner* weapons = m_owner->GetIWeaponOwnerPtr();
        const IAttacker* attacker = m_owner->GetIAttackerPtr();
        const bool recentlyDamaged = damage != nullptr && damage->WasRecentlyDamaged();
        const bool coolingDown = weapons != nullptr && weapons->IsAnyWeaponCoolingDown();
        // Either sign is enough: a weapon still cooling down or recent damage taken. A unit that
        // has neither weapons nor IDamage therefore never counts as in combat.
        const bool inCombat = coolingDown || recentlyDamaged;
        const int order = GetCurrentOrderOf(m_owner);
        const bool noOrderOrAutoAttack = order == Order::NONE || order == Order::ATTACKAUTO;
        Entity* well = GravityWellOf(m_owner);
        const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(m_owner);
        const Entity* playerEntity = IPlayerOwned::GetEntityPlayerOwner(m_owner);
        const IPlayer* player = PlayerOf(playerEntity);
        const int wellOwner = IPlayerOwned::GetEntityPlayerOwnerIndex(well);
        // An ability not yet learned has level -1, which would be outside the tables; it reads the
        // first entry instead.
        const int level = TableLevel(GetLevel(Context::Simulation));
        IOrbitBody* wellBody = well != nullptr ? well->GetIOrbitBodyPtr() : nullptr;
        // What the owner's player knows of the well, not what is really there. An owner without a
        // player (-1) has no such record, and the cases that use it treat NULL as not met.
        const PlayerOrbitBodyInfo* wellInfo =
            wellBody != nullptr && ownerIndex != -1 ? wellBody->GetPlayerOrbitBodyInfo(ownerIndex) : nullptr;
        // Turns a condition into the answer. The status is passed through rather than replaced by
        // a fixed value because the caller's kind of fire has to survive.
        auto holds = [status](bool condition, Status::Enum reason) { return condition ? status : int(reason); };

        switch (m_def->m_aiUseTime)
        {
        case AIUseTime::NotInCombat: return holds(!inCombat, Status::InCombat);
        case AIUseTime::OnlyInCombat: return holds(inCombat, Status::NotInCombat);
        case AIUseTime::Anytime: return status;
        case AIUseTime::HomingMineDeploymentTime:
        {
            // A squad lays its mines near full strength, and, out in a well,
            // only where its player sees an enemy to hunt.
            const ISquad* squad = m_owner->GetISquadPtr();
            const IChild* child = m_owner->GetIChildPtr();
            const bool hasParent = child != nullptr && child->GetParent() != nullptr;
            // The share is compared in floats without rounding: a squad of at most 8 needs 4.8, so
            // 5 fighters are enough and 4 are not. A squad without a parent skips the search for
            // enemies.
            const bool ready = squad != nullptr &&
                               float(squad->GetFighters().Size()) >= 0.6f * float(squad->GetMaxNumFighters()) &&
                               (!hasParent || (wellInfo != nullptr && wellInfo->GetAttackableEnemyChildCount() > 0));
            return holds(ready, Status::SquadNotReadyForMines);
        }
        case AIUseTime::OnlyWithNoOrder: return holds(order == Order::NONE, Status::HasOrder);
        case AIUseTime::OnlyWithNoOrderOrAutoAttack:
            return holds(noOrderOrAutoAttack, Status::HasOrderOtherThanAutoAttack);
        case AIUseTime::OnlyWithNoOrderOrAutoAttackButNotIfTargettingMine:
        {
            const Entity* attackTarget = attacker != nullptr ? CurrentAttackTarget(*attacker) : nullptr;
            // Looks at the same target precedence as the search for targets, so a mine the user or
            // a taunt chose holds the ability back as well.
            const bool targetsMine = attackTarget != nullptr && attackTarget->GetISpaceMinePtr() != nullptr;
            return holds(noOrderOrAutoAttack && !targetsMine, Status::HasOrderOrTargetsMine);
        }
        case AIUseTime::OnlyWhenTakingDamage: return holds(recentlyDamaged, Status::NotTakingDamage);
        case AIUseTime::OnlyWhenBombing:
        {
            const IBombPlanet* bomber = m_owner->GetIBombPlanetPtr();
            return holds(bomber != nullptr && bomber->IsBombing(), Status::NotBombing);
        }
        case AIUseTime::OnlyWhenAttackTargetIsInFiringSolutionAndHasAttackOrder:
        {
            const bool attackOrder = order == Order::ATTACK || order == Order::ATTACKAUTO;
            const bool solution = attacker != nullptr && attacker->CanFireAtMainTarget();
            // The attack order is required in both cases; a weapon cooling down can stand in for
            // the firing solution but not for the order.
            return holds(attackOrder && (coolingDown || solution), Status::NoFiringSolutionOrAttackOrder);
        }
        case AIUseTime::OnlyWhenOrbitingEnemyPlanet:
            return holds(player != nullptr && well != nullptr && player->IsEnemy(well), Status::NotAtEnemyPlanet);
        case AIUseTime::OnlyWhenOrbitingEnemyOrAlliedPlanet:
        {
            // An unowned well (-1) and the owner's own are ruled out before the relations are
            // asked, so being friendly to oneself does not count as orbiting an ally.
            const bool other = wellOwner != -1 && wellOwner != ownerIndex && player != nullptr &&
                               (player->IsEnemyPlayer(wellOwner) || player->IsFriendlyPlayer(wellOwner));
            return holds(other, Status::NotAtEnemyOrAlliedPlanet);
        }
        case AIUseTime::OnlyWhenManyTargetsInRange:
            // Answers with the count's own status instead of going through holds. For targets in a
            // radius, this repeats the count GetAutoCastTarget has just made with the same
            // threshold.
            return CountAutoCastTargetsInRange(
                int(std::floor(m_def->m_onlyAutoCastWhenTargetCountExceedsAmount.GetValue(level))));
        case AIUseTime::OnlyWhenManyTargetsHaveShieldDamage:
            // Fixed, whatever the definition says: the definition has no
            // shield total of its own.
            return holds(DoTargetsInRangeMiss(SHIELD_DAMAGE_THRESHOLD, true), Status::TooLittleShieldDamage);
        case AIUseTime::OnlyWhenManyTargetsHaveHullDamage:
            return holds(DoTargetsInRangeMiss(m_def->m_onlyAutoCastWhenTotalHullDamageExceedsAmount.GetValue(level),
                                              false),
                         Status::TooLittleHullDamage);
        case AIUseTime::OnlyWhenManyTargetsHyperspacingTowardsMyGravityWell:
        {
            int count = 0;
            if (wellBody != nullptr && player != nullptr)
            {
                const TargetFilter& filter = m_def->m_buffApplyAction.targetFilter;
                for (const Entity* incoming : wellBody->GetIncomingHyperspacers())
                {
                    // A ship on its way counts when the apply action could target it and the
                    // owner's player detects it, so undetected arrivals do not give themselves
                    // away by setting off the ability.
                    if (filter.IsValidTarget(incoming, playerEntity, m_owner, m_owner, Context::Simulation, false,
                                             TargetFilterRange()) &&
                        player->IsDetected(*incoming))
                    {
                        ++count;
                    }
                }
            }
            return holds(count >= INCOMING_HYPERSPACERS_NEEDED, Status::TooFewIncomingHyperspacers);
        }
        case AIUseTime::OnlyWhenMovingThresholdDistance:
        {
            const IMove* move = m_owner->GetIMovePtr();
            const IMove::MoveSegment* first = move != nullptr ? move->GetFirstMoveSegment() : nullptr;
            // Measures from where the owner is now to the end of its first move segment. As the
            // unit gets closer the distance shrinks, so the use time can hold at the start of a
            // move and fail later in it. No move at all gives MoveTooShort.
            const bool far = first != nullptr &&
                             GetEntityDistanceToPosition(*m_owner, first->GetDestinationPosition(false), false) >=
                                 m_def->m_thresholdDistance;
            return holds(far, Status::MoveTooShort);
        }
        case AIUseTime::OnlyWhenOrbitingHomeworld:
            return holds(player != nullptr && well != nullptr && player->GetHomePlanet() == well,
                         Status::NotAtHomeworld);
        case AIUseTime::OnlyWhenEnemyFleetWillPrevail:
        {
            float ratio = 0.0f;
            if (wellInfo != nullptr)
            {
                const float own = wellInfo->GetLastDetectedAlliedFleetTotal();
                // With 400 allied and 520 enemy the ratio is 1.3 and the ability may fire; at 500
                // it is 1.25 and may not. An allied total of 0 gives the largest float instead of
                // a division by zero. Without a record of the well the ratio stays 0 and the
                // answer is no.
                ratio = own > 0.0f ? wellInfo->GetLastDetectedEnemyFleetTotal() / own : FLT_MAX;
            }
            return holds(ratio > ENEMY_FLEET_PREVAILS_RATIO, Status::EnemyFleetWillNotPrevail);
        }
        case AIUseTime::OnlyWhenAboutToDie:
            return holds(damage != nullptr && damage->GetHullPointsPerc() <= ABOUT_TO_DIE_HULL_PERC,
                         Status::NotAboutToDie);
        case AIUseTime::OnlyWhenDebrisWithinRange:
        {
            bool found = false;
            // Looks at the direct children of the owner's well and stops at the first debris close
            // enough; a distance equal to the definition's value is included.
            if (const IParent* parent = well != nullptr ? well->GetIParentPtr() : nullptr)
            {
                for (const Entity* child : parent->GetChildren())
                {
                    if (child->GetIDebrisPtr() != nullptr &&
                        GetEntityDistance(*child, *m_owner, true) <= m_def->m_onlyAutoCastWhenDebrisWithinRange)
                    {
                        found = true;
                        break;
                    }
                }
            }
            return holds(found, Status::NoDebrisInRange);
        }
        default: VerifyText(false, u"false"); return status;
        }
    }

    // Judges one target by the definition's condition and by nothing else: range, filter and
    // existing buffs are the business of the callers. Without a target, just the two conditions
    // that accept everything can hold.
    bool IAbility::IsAutoCastTargetConditionMet(const Entity* target) const
    {
        if (m_def == nullptr || target == nullptr)
        {
            return m_def != nullptr && (m_def->m_aiUseTargetCondition == AIUseTargetCondition::Any ||
                                        m_def->m_aiUseTargetCondition == AIUseTargetCondition::Invalid);
        }
        const int level = TableLevel(GetLevel(Context::Simulation));
        const IBuffContainer* buffs = target->GetIBuffContainerPtr();
        switch (m_def->m_aiUseTargetCondition)
        {
        case AIUseTargetCondition::Any:
        case AIUseTargetCondition::Invalid: return true;
        case AIUseTargetCondition::HullDamageExceedsAmount:
            // An amount exactly reached is enough: with 200 in the table, a finished target at 800
            // of 1000 hull passes and one at 801 does not. The IDamage test is needed because
            // MissingPoints gives 0 without it, which would satisfy an amount of 0.
            return target->GetIDamagePtr() != nullptr &&
                   m_def->m_onlyAutoCastWhenTargetHullDamageExceedsAmount.GetValue(level) <=
                       MissingPoints(*target, false);
        case AIUseTargetCondition::ShieldDamageExceedsAmount:
            return target->GetIDamagePtr() != nullptr &&
                   m_def->m_onlyAutoCastWhenTargetShieldDamageExceedsAmount.GetValue(level) <=
                       MissingPoints(*target, true);
        case AIUseTargetCondition::IsDifferentRoleType:
        {
            const IFrigate* ownFrigate = m_owner != nullptr ? m_owner->GetIFrigatePtr() : nullptr;
            const IFrigate* targetFrigate = target->GetIFrigatePtr();
            if (ownFrigate != nullptr && targetFrigate != nullptr)
            {
                const IFrigateDefinition* own = ownFrigate->GetFrigateDef();
                const IFrigateDefinition* other = targetFrigate->GetFrigateDef();
                // One shared role is enough to refuse the target, as frigates may have several. A
                // frigate whose definition is missing is accepted.
                return own == nullptr || other == nullptr ||
                       !other->HasAnyRole(std::span<const FrigateRoleType::Enum>(own->roles.begin(), own->roles.end()));
            }
            const IPlanetModuleDefinition* ownModule = m_owner != nullptr ? ModuleDefOf(*m_owner) : nullptr;
            const IPlanetModuleDefinition* targetModule = ModuleDefOf(*target);
            // Modules have a single role, so the two are compared directly. A mixed pair, such as
            // a frigate and a module, has no roles in common terms and is accepted below.
            if (ownModule != nullptr && targetModule != nullptr)
            {
                return ownModule->planetModuleRoleType != targetModule->planetModuleRoleType;
            }
            return true;
        }
        // A target without a buff container is refused here and in the next case, although nothing
        // could have disabled it.
        case AIUseTargetCondition::IsNotAbilityDisabled: return buffs != nullptr && !buffs->AreAbilitiesDisabled();
        case AIUseTargetCondition::IsNotWeaponDisabled: return buffs != nullptr && !buffs->AreWeaponsDisabled();
        case AIUseTargetCondition::HasAbilityInCooldown:
        {
            const IAbilityContainer* abilities = target->GetIAbilityContainerPtr();
            // A target without abilities never enters the loop and gets false. One slot is enough,
            // provided its ability is not passive, has been learned (level 0 or more) and still
            // has cooldown left.
            for (int slot = 0; abilities != nullptr && slot < IAbilityContainer::SLOT_COUNT; ++slot)
            {
                const Entity* entity = abilities->GetAbility(slot);
                const IAbility* ability = entity != nullptr ? entity->GetIAbilityPtr() : nullptr;
                if (ability != nullptr && ability->GetAbilityDef() != nullptr &&
                    ability->GetAbilityDef()->m_useCostType != UseCostType::Passive &&
                    ability->GetLevel(Context::Simulation) >= 0 &&
                    ability->GetCooldownRemainingPerc(Context::Simulation) > 0.0f)
                {
                    return true;
                }
            }
            return false;
        }
        case AIUseTargetCondition::IsCapitalShipOrStarbase:
            return target->GetICapitalShipPtr() != nullptr || target->GetIStarBasePtr() != nullptr;
        case AIUseTargetCondition::AntimatterExceedsAmount:
        {
            const IAntiMatterPool* pool = target->GetIAntiMatterPoolPtr();
            // Strict, unlike the two damage conditions: a pool holding exactly the table's amount
            // does not pass.
            return pool != nullptr &&
                   pool->GetAntiMatter() > m_def->m_onlyAutoCastWhenTargetAntimatterExceedsAmount.GetValue(level);
        }
        case AIUseTargetCondition::HasNoWeapons:
        {
            const IWeaponOwner* weapons = target->GetIWeaponOwnerPtr();
            // An entity that cannot own weapons at all counts as unarmed.
            return weapons == nullptr || weapons->GetWeaponCount() == 0;
        }
        default: VerifyText(false, u"false"); return true;
        }
    }

    // Keeps auto-cast from pulling a unit off its order. Idle units and those on automatic attack
    // or bombing orders may fire at anything. Under other orders, the target must be the one being
    // attacked or bombed, or the cast must need no movement.
    bool IAbility::IsTargetCompatibleWithCurrentOrder(const Entity* target) const
    {
        if (m_owner == nullptr || m_def == nullptr)
        {
            return false;
        }
        if (const IOrder* orders = m_owner->GetIOrderPtr())
        {
            switch (orders->GetCurrentOrderType())
            {
            case Order::NONE:
            case Order::ATTACKAUTO:
            case Order::BOMBAUTO: return true;
            case Order::ATTACK:
            {
                const IAttacker* attacker = m_owner->GetIAttackerPtr();
                if (attacker != nullptr && target != nullptr && CurrentAttackTarget(*attacker) == target)
                {
                    return true;
                }
                // Leaves the switch rather than refusing: an ability aimed at something other than
                // the attacked target is still allowed when CanCastWithoutMoving accepts it. An
                // owner without IOrder ends up at the same test.
                break;
            }
            case Order::BOMB:
            {
                const IBombPlanet* bomber = m_owner->GetIBombPlanetPtr();
                if (bomber != nullptr && target != nullptr && bomber->GetTarget() == target)
                {
                    return true;
                }
                break;
            }
            default: break;
            }
        }
        return CanCastWithoutMoving(target);
    }

    // True when the cast would not disturb what the owner is doing. Channelling and having to face
    // the target both rule it out, whatever the distance.
    bool IAbility::CanCastWithoutMoving(const Entity* target) const
    {
        if (m_def == nullptr || m_owner == nullptr || IsChannellingAbility() || m_def->m_needsToFaceTarget)
        {
            return false;
        }
        const BuffInstantAction& action = m_def->m_buffApplyAction;
        // Nothing to approach: the action has no range or there is no single target, as with
        // targets in a radius. The distance below is not needed, and a missing target could not be
        // measured.
        if (!action.HasRange() || target == nullptr)
        {
            return true;
        }
        return GetEntityDistance(*target, *m_owner, true) <= GetRange();
    }

    // Whether the buff given by the apply action is a channelling one. An action without a buff
    // type is not channelling.
    bool IAbility::IsChannellingAbility() const
    {
        if (m_def == nullptr || !m_def->m_buffApplyAction.buffType.IsValid() || g_EntitySystem == nullptr)
        {
            return false;
        }
        // The cast gives NULL for a definition of another type as well as for a missing one, and
        // the return below treats both as not channelling.
        const BuffDef* buff = dynamic_cast<const BuffDef*>(g_EntitySystem->GetDef(m_def->m_buffApplyAction.buffType));
        return buff != nullptr && buff->buffDef.isChannelling;
    }

    bool IAbility::IsBuffAlreadyApplied(const Entity* target) const
    {
        if (target == nullptr || m_def == nullptr || !m_def->m_buffApplyAction.buffType.IsValid() ||
            g_EntitySystem == nullptr)
        {
            return false;
        }
        const EntityDefName& name = m_def->m_buffApplyAction.buffType;
        const BuffDef* buff = dynamic_cast<const BuffDef*>(g_EntitySystem->GetDef(name));
        const IBuffContainer* buffs = target->GetIBuffContainerPtr();
        // A target that cannot hold buffs cannot have this one already, so the ability is not held
        // back here.
        if (buff == nullptr || buffs == nullptr)
        {
            return false;
        }
        switch (buff->buffDef.buffExclusivityForAIType)
        {
        case BuffExclusivityForAIType::ExclusiveForAllPlayers: return buffs->GetBuffOfType(name) != nullptr;
        case BuffExclusivityForAIType::ExclusivePerPlayer:
            // Another player's copy of the buff does not count: the target is refused just when
            // the owner's player has already put it there.
            return buffs->GetBuffOfTypeForPlayer(name, IPlayerOwned::GetEntityPlayerOwner(m_owner)) != nullptr;
        // Without an exclusivity for computer players the buff may be given again, even to a
        // target that holds it.
        default: return false;
        }
    }
}
