/*
 * Drives one unit through two update steps. FastUpdate updates movement, refreshes attack targets
 * and runs the routine of the current order, while SlowUpdate decides which automatic orders to
 * push. The two meet in the unit's order queue: Think's helpers push orders, GetRoutineForOrder
 * maps the current one to a routine held here, and FastUpdate pops it once that routine reports
 * done. CanAct gates both steps. A squad's fighters have routine sets of their own, which are
 * started and finished along with the squad's. Random choices draw on Core's deterministic stream,
 * so extra or missing draws change the simulation's result.
 */
#include "Game/AI/OrderAI.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Game/AI/FighterRoutineSet.h"
#include "Game/AI/UnitAIQueries.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/FrigateRoles.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IAbilityDef.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IAttackerDefinition.h"
#include "Game/Entity/Interfaces/IAutoRotate.h"
#include "Game/Entity/Interfaces/IAutoRotateDef.h"
#include "Game/Entity/Interfaces/IBombPlanet.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IFighter.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISpaceMine.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Entity/Interfaces/OrderActions.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Game/Player/IPlayer.h"

#include <algorithm>
#include <limits>

namespace Kvar
{
    namespace
    {
        // Auto-cast search results from 1 to 6 count as a use found; 0 or 7 would not.
        constexpr int AUTO_CAST_FIRST = 1;
        constexpr int AUTO_CAST_LAST = 6;
        // The one status that lets a slot be raised; AutoSpendAbilityPoints skips a slot on any
        // other value.
        constexpr int CAN_INCREASE_ABILITY_LEVEL = 0;
        // A use found at no particular place.
        const Vector3 NO_POSITION(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                                  std::numeric_limits<float>::max());

        bool IsUseAbilityOrder(int order)
        {
            return order == Order::USETARGETABILITY || order == Order::USETARGETABILITYAUTO;
        }

        bool FoundAutoCastUse(int status) { return status >= AUTO_CAST_FIRST && status <= AUTO_CAST_LAST; }

        IAbility* AbilityInSlot(const IAbilityContainer& container, int slot)
        {
            Entity* ability = container.GetAbility(slot);
            return ability != nullptr ? ability->GetIAbilityPtr() : nullptr;
        }

        // The definition name the container gives the ability's slot.
        const char16_t* AbilityNameOf(const Entity& owner, const IAbility& ability)
        {
            const IAbilityContainer* container = owner.GetIAbilityContainerPtr();
            for (int slot = 0; container != nullptr && slot < IAbilityContainer::SLOT_COUNT; ++slot)
            {
                // The match is by address, so the ability must come from this owner's own
                // container.
                if (AbilityInSlot(*container, slot) == &ability)
                {
                    return OrderActions::Get().GetAbilityDefName(owner, slot);
                }
            }
            return u"";
        }

        // The orbit body of the target of the unit's first order, or the unit's own.
        Entity* OrderTargetOrbitBodyOf(const Entity& unit)
        {
            const IOrder* order = unit.GetIOrderPtr();
            const IOrder::OrderSegment* first = order != nullptr ? order->GetFirstOrderSegment() : nullptr;
            const Entity* anchor = first != nullptr && first->m_target != nullptr ? first->m_target : &unit;
            return UnitAI::CurrentOrbitBodyOf(*anchor);
        }

        bool IsSquadOwnerWithSquads(const Entity& entity)
        {
            const ISquadOwner* owner = entity.GetISquadOwnerPtr();
            return owner != nullptr && !owner->GetSquads().IsEmpty();
        }
    }

    OrderAI::OrderAI(Entity* owner)
        : m_owner(owner)
        , m_attackTarget(owner)
        , m_bombPlanet(owner)
        , m_explore(owner)
        , m_moveToTarget(owner)
        , m_useTargetAbility(owner)
        , m_fighterAttack(owner)
        , m_envoyEspionage(owner)
    {
    }

    // Visits the routines in one fixed order. Load has to read in the order in which Save wrote,
    // so moving, adding or dropping a visit changes the archive layout. A routine left out here
    // would also be missed by the checksum and by FinishAllRoutines.
    template <class Visit>
    void OrderAI::ForEachRoutine(Visit visit) const
    {
        visit(m_attackTarget);
        visit(m_bombPlanet);
        visit(m_explore);
        visit(m_moveToTarget);
        visit(m_useTargetAbility);
        visit(m_fighterAttack);
        visit(m_envoyEspionage);
    }

    // Returns the address of a member, so the pointer lasts as long as this object. Null means
    // that the order has no routine here: FastUpdate then neither runs nor pops it, and
    // StartCurrentRoutine starts nothing on the unit itself.
    Routine* OrderAI::GetRoutineForOrder(int order)
    {
        switch (order)
        {
        case Order::NONE:
        case Order::DOCK:
        case Order::AUTODOCK:
        case Order::LAUNCH:
            return nullptr;
        case Order::ATTACK:
        case Order::ATTACKAUTO:
        {
            const IAttacker* attacker = m_owner->GetIAttackerPtr();
            const IAttackerDefinition* def = attacker != nullptr ? attacker->GetAttackerDefinition() : nullptr;
            // The attacker's definition picks between the two attack routines; a unit without an
            // attacker or a definition gets the ordinary one.
            if (def != nullptr && def->usesFighterAttack)
            {
                return &m_fighterAttack;
            }
            return &m_attackTarget;
        }
        case Order::BOMB:
        case Order::BOMBAUTO:
            return &m_bombPlanet;
        case Order::EXPLORE:
            return &m_explore;
        case Order::MOVETOLERANCE:
        case Order::MOVEARBITRARY:
        case Order::MOVEARBITRARYAUTO:
        case Order::FORCEHYPERSPACE:
        case Order::EXITGRAVITYWELL:
        case Order::Retreat:
            return &m_moveToTarget;
        case Order::USETARGETABILITY:
        case Order::USETARGETABILITYAUTO:
            return &m_useTargetAbility;
        case Order::ENVOYESPIONAGE:
            return &m_envoyEspionage;
        default:
            // A new kind of order needs a case above, or it trips this check and gets no routine.
            VerifyText(false, u"false");
            return nullptr;
        }
    }

    // Starts the routine for the unit's current order, then the matching one in each fighter of a
    // squad. The fighters are given the squad's order, not one of their own, which is why it is
    // read once and passed on.
    void OrderAI::StartCurrentRoutine()
    {
        const int order = UnitAI::CurrentOrderOf(*m_owner);
        if (Routine* routine = GetRoutineForOrder(order))
        {
            routine->Start();
        }
        if (const ISquad* squad = m_owner->GetISquadPtr())
        {
            for (Entity* fighter : squad->GetFighters())
            {
                IFighter* part = fighter->GetIFighterPtr();
                Routine* routine = part != nullptr ? part->GetRoutines().GetRoutineForOrder(order) : nullptr;
                if (routine != nullptr)
                {
                    routine->Start();
                }
            }
        }
    }

    // Finishes every routine rather than the current order's alone, so it does not matter whether
    // the order has already changed at the time of the call. Channelling is interrupted as well.
    void OrderAI::FinishAllRoutines()
    {
        ForEachRoutine([](const Routine& routine) { const_cast<Routine&>(routine).Finish(); });
        if (IBuffContainer* buffs = m_owner->GetIBuffContainerPtr())
        {
            buffs->InterruptChannelling();
        }
        if (const ISquad* squad = m_owner->GetISquadPtr())
        {
            for (Entity* fighter : squad->GetFighters())
            {
                if (IFighter* part = fighter->GetIFighterPtr())
                {
                    part->GetRoutines().FinishAllRoutines();
                }
            }
        }
    }

    // Channelling, or any hyperspace state but None, stops the unit whatever the argument. For a
    // disabled unit the argument decides: with true it may act just while its current order is an
    // ability use, with false it may act regardless. A disabled unit on an ATTACK order thus fails
    // CanAct(true) but passes CanAct(false), which is how SlowUpdate singles it out.
    bool OrderAI::CanAct(bool whileUsingAbility) const
    {
        const IBuffContainer* buffs = m_owner->GetIBuffContainerPtr();
        if (buffs != nullptr && buffs->IsChannelling())
        {
            return false;
        }
        if (m_owner->GetIHyperspacePtr() != nullptr && IHyperspace::StateOf(m_owner) != HyperspaceState::None)
        {
            return false;
        }
        const IBuildOverTime* build = m_owner->GetIBuildOverTimePtr();
        if (build == nullptr)
        {
            return true;
        }
        switch (build->GetFunctionalStatus())
        {
        case IBuildOverTime::FUNCTIONAL:
            return true;
        case IBuildOverTime::DISABLED:
            return !whileUsingAbility || IsUseAbilityOrder(UnitAI::CurrentOrderOf(*m_owner));
        default:
            return false;
        }
    }

    // Holds for anti-fighter frigates and hangar defence modules, provided they have anti-fighter
    // weapons. Think leaves the target refresh of such units to FastUpdate.
    bool OrderAI::NeedsFastTargetEvaluation() const
    {
        if (!HasAntiFighterWeapons(m_owner))
        {
            return false;
        }
        return DoesFrigateHaveRole(m_owner, FrigateRoleType::AntiFighter) ||
               IPlanetModule::HasRole(m_owner, PlanetModuleRoleType::HANGARDEFENSE);
    }

    void OrderAI::FastUpdate(float dt)
    {
        // Movement comes before the CanAct test, so a unit that is channelling, disabled or in
        // hyperspace still has its move part updated.
        if (IMove* move = m_owner->GetIMovePtr())
        {
            move->Update();
        }
        if (!CanAct(true))
        {
            return;
        }
        if (IAttacker* attacker = m_owner->GetIAttackerPtr())
        {
            // The refresh chooses again when its interval is due and fires at what it holds.
            attacker->RefreshTargets();
        }
        IOrder* order = m_owner->GetIOrderPtr();
        Routine* routine = GetRoutineForOrder(UnitAI::CurrentOrderOf(*m_owner));
        if (routine == nullptr || order == nullptr)
        {
            return;
        }
        // The test comes before the run, so a routine that finishes during this update has its
        // order popped in a later one, and the order behind it waits for an update after that.
        if (routine->IsDone())
        {
            order->PopCurrentOrder();
            return;
        }
        routine->Run(dt);
    }

    // Sorts units in an orbit body's well into three cases: one that may act thinks in full, one
    // that is disabled and not using an ability can still cast and toggle, and the rest do
    // nothing.
    void OrderAI::SlowUpdate()
    {
        if (UnitAI::CurrentOrbitBodyOf(*m_owner) == nullptr)
        {
            return;
        }
        if (CanAct(true))
        {
            Think();
            return;
        }
        if (!CanAct(false))
        {
            return;
        }
        // A unit disabled by a buff that is not using an ability only casts.
        if (IsCargoOrConstructorShip(m_owner) || UnitAI::CurrentOrderOf(*m_owner) == Order::AUTODOCK)
        {
            return;
        }
        AutoCastTargetedAbility();
        AutoToggleAbilities();
    }

    // Runs the automatic decisions in turn, then faces the unit if it is left without an order.
    // Squads are managed even on AUTODOCK, which skips the other decisions. The target refresh has
    // to precede AutoAttackOrBomb, which reads the attacker's main target. Cargo and constructor
    // ships go straight to the facing.
    void OrderAI::Think()
    {
        if (!IsCargoOrConstructorShip(m_owner))
        {
            ManageSquads();
            if (UnitAI::CurrentOrderOf(*m_owner) != Order::AUTODOCK)
            {
                AutoSpendAbilityPoints();
                if (IAttacker* attacker = m_owner->GetIAttackerPtr(); attacker != nullptr && !NeedsFastTargetEvaluation())
                {
                    attacker->RefreshTargets();
                }
                AutoCastTargetedAbility();
                AutoToggleAbilities();
                AutoAttackOrBomb();
                AssistFollowedUnit();
                ReturnToLeash();
                DriveSpaceMine();
            }
        }
        // The order is read afresh because a step above may have pushed one.
        if (UnitAI::CurrentOrderOf(*m_owner) != Order::NONE)
        {
            return;
        }
        const IAutoRotate* rotate = m_owner->GetIAutoRotatePtr();
        const IAutoRotateDef* rotateDef = rotate != nullptr ? rotate->GetAutoRotateDef() : nullptr;
        if (rotateDef != nullptr && rotateDef->rotateFacingType != RotateFacingType::None)
        {
            return;
        }
        TurnToRestingDirection();
    }

    void OrderAI::TurnToRestingDirection()
    {
        IMove* move = m_owner->GetIMovePtr();
        const IOrder* order = m_owner->GetIOrderPtr();
        if (move == nullptr || order == nullptr)
        {
            return;
        }
        Vector3 direction = order->GetLastKnownFormationDirection();
        // A squared length up to 0.1, so a length up to about 0.316, counts as no known direction:
        // (0.3, 0, 0) gives 0.09 and falls back to the current forward, while (0.4, 0, 0) gives
        // 0.16 and is kept.
        if (direction.GetLengthSquared() <= 0.1f)
        {
            direction = ISpatial::ForwardOf(m_owner);
        }
        if (const Entity* body = UnitAI::CurrentOrbitBodyOf(*m_owner); body != nullptr && body != m_owner)
        {
            const ISpatial* spatial = body->GetISpatialPtr();
            if (spatial != nullptr)
            {
                // Taking away the part along the body's up axis leaves the direction in its plane:
                // with up (0, 1, 0) and direction (3, 4, 0) the dot product is 4 and (3, 0, 0)
                // remains. This relies on up having unit length.
                const Vector3 up = spatial->GetOrientation().GetRow(1);
                direction -= up * Vector3::Dot(direction, up);
            }
        }
        move->PushFaceDirection(direction);
    }

    // Raises at most one ability per call. The first ultimate ability that can be raised wins
    // outright, then the one with the highest level, then a random candidate. Units under AI
    // control spend without regard to the ship's own auto-spend setting.
    void OrderAI::AutoSpendAbilityPoints()
    {
        ICapitalShip* ship = m_owner->GetICapitalShipPtr();
        const IPlayer* player = OwnerPlayerOf(m_owner);
        const IAbilityContainer* container = m_owner->GetIAbilityContainerPtr();
        if (ship == nullptr || player == nullptr || container == nullptr)
        {
            return;
        }
        const bool isAI = player->AreUnitsControlledByAI();
        if (!isAI && !ship->IsAutoSpendAbilityPointsEnabled())
        {
            return;
        }
        int chosen = -1;
        int bestLevel = -1;
        int candidates[ABILITY_SLOTS];
        int candidateCount = 0;
        for (int slot = 0; slot < ABILITY_SLOTS; ++slot)
        {
            const IAbility* ability = AbilityInSlot(*container, slot);
            if (ability == nullptr ||
                ship->GetCanIncreaseAbilityLevelStatus(slot, false, UISimulationContext::Simulation) != CAN_INCREASE_ABILITY_LEVEL)
            {
                continue;
            }
            if (ability->GetAbilityDef()->m_isUltimateAbility)
            {
                chosen = slot;
                break;
            }
            candidates[candidateCount++] = slot;
            const int level = ability->GetLevel(UISimulationContext::Simulation);
            // Levels 0, 2 and 2 choose the second, since a tie does not replace the earlier slot.
            // With every candidate at -1 nothing beats the starting value, chosen stays -1 and the
            // draw below decides.
            if (level > bestLevel)
            {
                bestLevel = level;
                chosen = slot;
            }
        }
        if (chosen == -1 && candidateCount > 0)
        {
            chosen = candidates[g_Core.GetDeterministicRandomStream().RandomIndex(candidateCount)];
        }
        if (chosen == -1)
        {
            return;
        }
        ship->IncreaseAbilityLevel(chosen, player->GetPlayerIndex());
        IAbility* ability = AbilityInSlot(*container, chosen);
        // A unit not run by the AI gets auto-cast turned on when the raised ability now stands at
        // level 0 and allows it. At higher levels the setting is left alone, so a player who has
        // turned it off keeps it off.
        if (!isAI && ability != nullptr && ability->GetAbilityDef()->m_isAutoCastAvailable &&
            ability->GetLevel(UISimulationContext::Simulation) == 0 &&
            !ability->IsAutoCastEnabled(UISimulationContext::Simulation))
        {
            ability->SetIsAutoCastEnabled(true);
        }
    }

    // Draws one of the abilities that are set to auto-cast and can be used now. With none it
    // returns null before touching the random stream.
    IAbility* OrderAI::PickAutoCastAbility() const
    {
        const IAbilityContainer* container = m_owner->GetIAbilityContainerPtr();
        if (container == nullptr)
        {
            return nullptr;
        }
        IAbility* usable[ABILITY_SLOTS];
        int count = 0;
        for (int slot = 0; slot < ABILITY_SLOTS; ++slot)
        {
            IAbility* ability = AbilityInSlot(*container, slot);
            if (ability != nullptr && ability->IsAutoCastEnabled(UISimulationContext::Simulation) &&
                ability->CanUseAbility(false, false, UISimulationContext::Simulation) == CanUseAbilityStatus::CanUse)
            {
                usable[count++] = ability;
            }
        }
        if (count == 0)
        {
            return nullptr;
        }
        const float u = g_Core.GetDeterministicRandomStream().NextUnit();
        // The scaled draw is cut to a whole number: 0.7 with 3 usable abilities gives 2.1, so
        // index 2. The min keeps the index inside the filled part of the array should rounding
        // bring the product up to the count itself.
        return usable[std::min(int(u * float(count)), count - 1)];
    }

    // Tries a single ability per call: if the drawn one finds no use, no other is tried until a
    // later call, though the draw has been spent.
    void OrderAI::AutoCastTargetedAbility()
    {
        IOrder* order = m_owner->GetIOrderPtr();
        // A first order that already names an ability means a use is under way, so no second one
        // is pushed. A unit without an owning player, index -1, does not cast either.
        if (m_owner->GetIAbilityContainerPtr() == nullptr || order == nullptr ||
            IPlayerOwned::GetEntityPlayerOwnerIndex(m_owner) == -1 || order->GetFirstOrderAbilityDefName()[0] != u'\0')
        {
            return;
        }
        IAbility* ability = PickAutoCastAbility();
        if (ability == nullptr)
        {
            return;
        }
        Entity* target = nullptr;
        Vector3 position = NO_POSITION;
        if (FoundAutoCastUse(ability->GetAutoCastTarget(target, position, false)))
        {
            order->PushUseAbilityAutoOrder(AbilityNameOf(*m_owner, *ability), position, target, 2);
        }
    }

    // Unlike the targeted cast, this goes through all the slots and may push several uses in one
    // call. Comparing names with the first order keeps the same switch-off from being pushed again
    // while it is being carried out.
    void OrderAI::AutoToggleAbilities()
    {
        IOrder* order = m_owner->GetIOrderPtr();
        const IAbilityContainer* container = m_owner->GetIAbilityContainerPtr();
        if (order == nullptr || container == nullptr)
        {
            return;
        }
        for (int slot = 0; slot < ABILITY_SLOTS; ++slot)
        {
            IAbility* ability = AbilityInSlot(*container, slot);
            if (ability == nullptr || !ability->IsAutoCastEnabled(UISimulationContext::Simulation) ||
                !ability->IsToggleBuffApplied())
            {
                continue;
            }
            Entity* target = nullptr;
            Vector3 position = NO_POSITION;
            const int status = ability->GetAutoCastTarget(target, position, true);
            const char16_t* name = OrderActions::Get().GetAbilityDefName(*m_owner, slot);
            // A passive buff with nothing left to act on is used again, which turns it off.
            if (!FoundAutoCastUse(status) && String::Compare(name, order->GetFirstOrderAbilityDefName()) != 0)
            {
                order->PushUseAbilityAutoOrder(name, position, target, 2);
            }
        }
    }

    // Gives a unit that is idle, or on an automatic order other than an ability use, something to
    // bomb or attack, with bombing preferred. An order that is not automatic is left alone.
    void OrderAI::AutoAttackOrBomb()
    {
        const IAttacker* attacker = m_owner->GetIAttackerPtr();
        IOrder* order = m_owner->GetIOrderPtr();
        if (attacker == nullptr || order == nullptr || !attacker->IsAutoAttackEnabled(UISimulationContext::Simulation))
        {
            return;
        }
        const int current = order->GetCurrentOrderType();
        Entity* target = attacker->GetMainTarget();
        if (current == Order::NONE || (IsAutoOrder(current) && current != Order::USETARGETABILITYAUTO))
        {
            // When bombing is called for but already under way, nothing is pushed and the attack
            // branch is passed over too.
            if (ShouldAutoBomb())
            {
                if (current != Order::BOMBAUTO)
                {
                    order->PushAutoBombOrder(UnitAI::CurrentOrbitBodyOf(*m_owner), 0, true);
                }
            }
            else if (current != Order::ATTACKAUTO && target != nullptr)
            {
                order->PushAutoAttackOrder(target, 0, true);
            }
        }
        // Retarget a lone automatic attack when the attacker chose another target.
        const IOrder::OrderSegment* first = order->GetFirstOrderSegment();
        if (first != nullptr && first->m_order == Order::ATTACKAUTO && first->m_target != nullptr &&
            order->GetOrderCount() == 1)
        {
            Entity* chosen = attacker->GetMainTarget();
            if (chosen != nullptr && chosen != first->m_target)
            {
                order->PushAutoAttackOrder(chosen, 0, true);
            }
        }
    }

    // A capital ship holds off bombing while its current target is a threat other than a scout; a
    // frigate needs the siege role. Whoever passes must still satisfy the bombing query for the
    // current orbit body.
    bool OrderAI::ShouldAutoBomb() const
    {
        if (!IBombPlanet::HasBombingCapability(m_owner))
        {
            return false;
        }
        if (m_owner->GetICapitalShipPtr() != nullptr)
        {
            const Entity* target = UnitAI::CurrentTargetOf(*m_owner);
            if (target != nullptr && IsThreat(target) && !DoesFrigateHaveRole(target, FrigateRoleType::Scout))
            {
                return false;
            }
        }
        else if (m_owner->GetIFrigatePtr() != nullptr)
        {
            if (!DoesFrigateHaveRole(m_owner, FrigateRoleType::Siege))
            {
                return false;
            }
        }
        else
        {
            VerifyText(false, u"false");
        }
        return UnitAI::CanEntityBombPlanet(UnitAI::CurrentOrbitBodyOf(*m_owner), *m_owner, true, true);
    }

    // Lets an armed escort join the fight of the unit it follows. The escort must be on a
    // MOVETOLERANCE order whose first move segment is a follow, closer than ESCORT_DISTANCE, and
    // the followed unit in combat or recently damaged. Bombing is copied if both can bomb;
    // otherwise the escort attacks.
    void OrderAI::AssistFollowedUnit()
    {
        const IWeaponOwner* weapons = m_owner->GetIWeaponOwnerPtr();
        const IMove* move = m_owner->GetIMovePtr();
        IOrder* order = m_owner->GetIOrderPtr();
        if (weapons == nullptr || weapons->GetWeaponCount() == 0 || move == nullptr || order == nullptr ||
            order->GetCurrentOrderType() != Order::MOVETOLERANCE)
        {
            return;
        }
        const IMove::MoveSegment* first = move->GetFirstMoveSegment();
        Entity* followed = first != nullptr && first->m_follow ? first->m_target : nullptr;
        if (followed == nullptr || GetEntityDistance(*m_owner, *followed, false) >= ESCORT_DISTANCE)
        {
            return;
        }
        const IAttacker* followedAttacker = followed->GetIAttackerPtr();
        const IDamage* followedDamage = followed->GetIDamagePtr();
        const bool inCombat = (followedAttacker != nullptr && followedAttacker->IsInCombat()) ||
                              (followedDamage != nullptr && followedDamage->WasRecentlyDamaged());
        if (!inCombat)
        {
            return;
        }
        const IBombPlanet* followedBomber = followed->GetIBombPlanetPtr();
        if (IBombPlanet::HasBombingCapability(followed) && followedBomber->IsBombing() &&
            IBombPlanet::HasBombingCapability(m_owner))
        {
            order->PushAutoBombOrder(followedBomber->GetTarget(), 2, false);
            return;
        }
        if (followedAttacker == nullptr)
        {
            return;
        }
        Entity* target = followedAttacker->GetMainTarget();
        // The followed unit may be under fire without a main target; the escort then falls back on
        // its own current target.
        if (target == nullptr)
        {
            target = UnitAI::CurrentTargetOf(*m_owner);
        }
        if (target != nullptr)
        {
            order->PushAutoAttackOrder(target, 2, false);
        }
    }

    // Sends a unit that automatic orders have drawn away back to the position kept from before
    // them. A lone automatic order is measured against the attack leash, an idle unit against a
    // multiple of its radius. Other orders, and automatic ones with more queued behind them, are
    // left alone, as are space mines.
    void OrderAI::ReturnToLeash()
    {
        const IOrder* order = m_owner->GetIOrderPtr();
        if (m_owner->GetIMovePtr() == nullptr || m_owner->GetISpaceMinePtr() != nullptr || order == nullptr)
        {
            return;
        }
        const GalaxyPosition home = order->GetPreAutoActionPosition();
        const float fromHome = GetEntityDistanceToPosition(*m_owner, home, false);
        const int current = order->GetCurrentOrderType();
        if (IsAutoOrder(current) && order->GetOrderCount() == 1)
        {
            const IAttacker* attacker = m_owner->GetIAttackerPtr();
            if (attacker != nullptr && attacker->CanMoveToAttack())
            {
                float leash = attacker->GetAutoAttackDistance();
                const ISquad* squad = m_owner->GetISquadPtr();
                // A squad is judged by its first fighter's tolerance; if it has none, the plain
                // leash stands.
                const Entity* steered = squad != nullptr ? squad->GetFirstFighter() : m_owner;
                if (steered != nullptr)
                {
                    // The leash is stretched to the position tolerance where that is larger. With
                    // a leash of 500 and a tolerance of 800, a unit 700 from home stays and one
                    // 900 from home turns back.
                    leash = std::max(leash, UnitAI::PositionToleranceOf(*steered));
                }
                if (fromHome > leash)
                {
                    GoBackToLeash();
                    return;
                }
            }
            const IFleetMember* member = m_owner->GetIFleetMemberPtr();
            const Entity* leader = member != nullptr ? member->GetFleetLeader() : nullptr;
            // A fleet member also breaks off when it is in another orbit body than the target of
            // its leader's first order, or than the leader itself if that order has no target.
            if (leader != nullptr && leader != m_owner &&
                UnitAI::CurrentOrbitBodyOf(*m_owner) != OrderTargetOrbitBodyOf(*leader))
            {
                GoBackToLeash();
            }
            return;
        }
        if (current != Order::NONE)
        {
            return;
        }
        if (const ISquad* squad = m_owner->GetISquadPtr())
        {
            Entity* fighter = squad->GetFirstUndockedFighter();
            IFighter* part = fighter != nullptr ? fighter->GetIFighterPtr() : nullptr;
            // A squad with no fighter undocked, or one still forming up, is not called back.
            if (part == nullptr || part->GetRoutines().IsFormingUp())
            {
                return;
            }
        }
        const ISpatial* spatial = m_owner->GetISpatialPtr();
        const float radius = spatial != nullptr ? spatial->GetRadius() : 0.0f;
        if (fromHome > IDLE_RETURN_RADII * radius)
        {
            GoBackToLeash();
        }
    }

    // Drops the targets of the unit and of a squad's fighters, then orders the move home. It
    // expects the unit to have an order part, which ReturnToLeash has checked.
    void OrderAI::GoBackToLeash()
    {
        if (IAttacker* attacker = m_owner->GetIAttackerPtr())
        {
            attacker->SetAITarget(nullptr);
            if (const ISquad* squad = m_owner->GetISquadPtr())
            {
                for (Entity* fighter : squad->GetFighters())
                {
                    if (IAttacker* fighterAttacker = fighter->GetIAttackerPtr())
                    {
                        fighterAttacker->SetAITarget(nullptr);
                    }
                }
            }
        }
        IOrder* order = m_owner->GetIOrderPtr();
        Entity* homeTarget = order->GetPreAutoActionTarget();
        // Without a home target the attack targets are cleared but no move is pushed, since the
        // move is given relative to that target. For a home position 6 units along x from it, the
        // offset is (6, 0, 0).
        if (homeTarget != nullptr)
        {
            const Vector3 offset = ISpatial::PositionOf(homeTarget).GetVectorTo(order->GetPreAutoActionPosition());
            order->PushMoveArbitraryAutoOrder(offset, homeTarget, 0);
        }
    }

    // Serves both sides: a mobile carrier docks and relaunches its squads, and a squad on its way
    // to a carrier that is gone or dead is launched again.
    void OrderAI::ManageSquads()
    {
        if (ISquadOwner* carrier = m_owner->GetISquadOwnerPtr();
            carrier != nullptr && IsSquadOwnerWithSquads(*m_owner) && m_owner->GetIMovePtr() != nullptr)
        {
            // Relaunching waits until UpdateAutoDock returns false and the carrier's last order
            // has no target or one in the orbit body it is in. Squads thus stay aboard while the
            // carrier is bound for another body.
            if (!carrier->UpdateAutoDock() && m_owner->GetIHyperspacePtr() != nullptr)
            {
                const IOrder* order = m_owner->GetIOrderPtr();
                const Entity* lastTarget = order != nullptr ? order->GetLastOrderTarget() : nullptr;
                const Entity* here = UnitAI::CurrentOrbitBodyOf(*m_owner);
                if (lastTarget == nullptr || UnitAI::CurrentOrbitBodyOf(*lastTarget) == here)
                {
                    carrier->RelaunchAutoDockedSquads();
                }
            }
        }
        if (const ISquad* squad = m_owner->GetISquadPtr())
        {
            const Entity* carrier = squad->GetOwner();
            IOrder* order = m_owner->GetIOrderPtr();
            if ((carrier == nullptr || IDamage::IsEntityDead(carrier)) && order != nullptr &&
                order->GetCurrentOrderType() == Order::DOCK)
            {
                order->PushLaunchOrder(0);
            }
        }
    }

    // Runs a mobile mine whose activation delay is over: without an order it seeks a target for
    // the ability in slot 0, and during an ability use it checks whether to give up the chase.
    void OrderAI::DriveSpaceMine()
    {
        const ISpaceMine* mine = m_owner->GetISpaceMinePtr();
        IOrder* order = m_owner->GetIOrderPtr();
        if (mine == nullptr || order == nullptr || mine->GetRemainingActivationDelay() > 0.0f || !IsEntityMobile(*m_owner))
        {
            return;
        }
        switch (order->GetCurrentOrderType())
        {
        case Order::NONE:
        {
            Entity* target = mine->FindTarget();
            const IAbilityContainer* container = m_owner->GetIAbilityContainerPtr();
            IAbility* ability = container != nullptr ? AbilityInSlot(*container, 0) : nullptr;
            if (target != nullptr && ability != nullptr && ability->IsAutoCastEnabled(UISimulationContext::Simulation))
            {
                order->PushUseAbilityAutoOrder(OrderActions::Get().GetAbilityDefName(*m_owner, 0), NO_POSITION, target, 0);
            }
            break;
        }
        case Order::USETARGETABILITY:
        case Order::USETARGETABILITYAUTO:
        {
            const Entity* target = order->GetLastOrderTarget();
            // An invalid target ends the check with the orders untouched; a valid one out of
            // follow range, or a mine with its abilities disabled, has them cleared.
            if (!mine->IsValidTarget(target))
            {
                break;
            }
            const IBuffContainer* buffs = m_owner->GetIBuffContainerPtr();
            if (mine->IsTargetOutOfFollowRange(*target) || (buffs != nullptr && buffs->AreAbilitiesDisabled()))
            {
                order->ClearOrdersAndLeaveFormation();
            }
            break;
        }
        default:
            // A mine is expected to be idle or using an ability; any other order trips this check.
            VerifyText(false, u"false");
            break;
        }
    }

    uint32_t OrderAI::GetCheckSum() const
    {
        uint32_t sum = 0;
        // Unsigned addition wraps on overflow, and the total does not depend on the visiting
        // order.
        ForEachRoutine([&sum](const Routine& routine) { sum += routine.GetCheckSum(); });
        return sum;
    }

    void OrderAI::Load(Archive& archive)
    {
        ForEachRoutine([&archive](const Routine& routine) { const_cast<Routine&>(routine).Read(archive); });
    }

    void OrderAI::Save(Archive& archive) const
    {
        ForEachRoutine([&archive](const Routine& routine) { routine.Write(archive); });
    }
}
