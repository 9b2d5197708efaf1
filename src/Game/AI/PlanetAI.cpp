/*
 * Orders the units around one planet by pushing onto their order queues, working from the lists a
 * player's PlayerOrbitBodyInfo holds for that planet. Update first passes over the extra players,
 * then, if the planet has an owner who knows of attackable siege ships there, runs the defence,
 * modules before other units. Both defence passes end in AssignDefender, whose result tells
 * whether the unit's target can bomb planets; DefendWithUnits adds up damage on the strength of
 * it. No plan is kept between steps, so each pass looks at a unit's present target before it
 * pushes an order.
 */
#include "Game/AI/PlanetAI.h"

#include "Game/AI/UnitAIQueries.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/FrigateRoles.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IBombPlanet.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IMissionRosterMember.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Entity/Support/FleetInfo.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    namespace
    {
        // A unit without the roster part counts as free of missions. Siege frigates go through
        // this test as well, so one that CanEntityAttack refuses gets no bomb order.
        bool IsUsableByPlanetAI(const Entity& unit)
        {
            if (IDamage::IsEntityDead(&unit))
            {
                return false;
            }
            const IMissionRosterMember* member = unit.GetIMissionRosterMemberPtr();
            return (member == nullptr || member->GetMission() == nullptr) && CanEntityAttack(&unit);
        }

        // The unit is at a planet friendly to its owner and is neither an
        // anti-fighter nor an anti-module attacker.
        bool CanEntityDefendPlanet(const Entity& unit)
        {
            const IChild* child = unit.GetIChildPtr();
            const IPlayer* owner = OwnerPlayerOf(&unit);
            // Squads are tested here too, so a squad must find the planet through its own child
            // part; without that part it cannot defend.
            const Entity* planet = child != nullptr ? child->GetPlanet() : nullptr;
            return owner != nullptr && planet != nullptr && owner->IsFriendly(planet) && !IsAntiFighterUnit(&unit) &&
                   !IsAntiStructureUnit(&unit);
        }

        // Squads arrive as mutable references although the carrier is const, because the visitors
        // push orders to them. What a visitor returns is dropped.
        template <class Visit>
        void ForEachSquadOf(const Entity& carrier, Visit visit)
        {
            if (const ISquadOwner* owner = carrier.GetISquadOwnerPtr())
            {
                for (Entity* squad : owner->GetSquads())
                {
                    visit(*squad);
                }
            }
        }

        // NULL when the entity is no orbit body; each caller tests for it before use.
        PlayerOrbitBodyInfo* KnowledgeOf(Entity& planet, int playerIndex)
        {
            IOrbitBody* body = planet.GetIOrbitBodyPtr();
            return body != nullptr ? body->GetPlayerOrbitBodyInfo(playerIndex) : nullptr;
        }
    }

    void PlanetAI::Update()
    {
        Galaxy* galaxy = GalaxyOf(m_pPlanet);
        const IPlayerOwned* owned = m_pPlanet->GetIPlayerOwnedPtr();
        // An entity without the ownership part leaves this NULL, which selects the hunting branch
        // below and rules out the defence.
        IPlayer* owner = owned != nullptr ? PlayerOf(owned->GetPlayer()) : nullptr;
        if (const EntityList* players = galaxy != nullptr ? galaxy->GetPlayerEntities() : nullptr)
        {
            for (Entity* playerEntity : *players)
            {
                IPlayer* player = PlayerOf(playerEntity);
                // Index 9 is skipped and index 10 goes on. Leaving out the owner keeps an extra
                // player from bombing a planet it holds itself.
                if (player == nullptr || player->GetPlayerIndex() <= LAST_NORMAL_PLAYER_INDEX || player == owner)
                {
                    continue;
                }
                if (owner != nullptr)
                {
                    SiegeWithExtraPlayer(*player);
                }
                else
                {
                    HuntColonyShipsWithExtraPlayer(*player);
                }
            }
        }
        const PlayerOrbitBodyInfo* known = owner != nullptr ? KnowledgeOf(*m_pPlanet, owner->GetPlayerIndex()) : nullptr;
        if (known != nullptr && !known->GetAttackableEnemySiegeShips().IsEmpty())
        {
            DefendWithModules(known->GetAttackableEnemySiegeShips());
            DefendWithUnits(*owner, known->GetAttackableEnemySiegeShips());
        }
    }

    void PlanetAI::HuntColonyShipsWithExtraPlayer(IPlayer& player)
    {
        const PlayerOrbitBodyInfo* known = KnowledgeOf(*m_pPlanet, player.GetPlayerIndex());
        // The empty test on the colony ships also guards the modulo below, which would divide by
        // zero with a count of 0.
        if (known == nullptr || known->GetOwnedChildren().IsEmpty() || known->GetAttackableEnemyColonyShips().IsEmpty())
        {
            return;
        }
        const EntityList& colonyShips = known->GetAttackableEnemyColonyShips();
        const int count = colonyShips.Size();
        for (Entity* unit : known->GetOwnedChildren())
        {
            IOrder* order = unit->GetIOrderPtr();
            if (order == nullptr || !IsUsableByPlanetAI(*unit))
            {
                continue;
            }
            // Spread over the ships by entity ID; a negative ID counts from the end.
            const int index = ((unit->GetEntityID() % count) + count) % count;
            // With 3 ships, ID 7 gives index 1, and ID -1 gives (-1 + 3) % 3 = 2, since % alone
            // would yield -1. As long as the list stays the same, a unit keeps its ship from step
            // to step.
            Entity* target = *colonyShips.ConstGetIterator(index);
            // A unit already on its ship is spared a fresh order on each step.
            if (UnitAI::CurrentTargetOf(*unit) != target)
            {
                order->PushAttackOrder(target, 0);
            }
        }
    }

    void PlanetAI::SiegeWithExtraPlayer(IPlayer& player)
    {
        const PlayerOrbitBodyInfo* known = KnowledgeOf(*m_pPlanet, player.GetPlayerIndex());
        if (known == nullptr)
        {
            return;
        }
        for (Entity* unit : known->GetOwnedChildren())
        {
            IOrder* order = unit->GetIOrderPtr();
            const IBombPlanet* bomber = unit->GetIBombPlanetPtr();
            if (order == nullptr || bomber == nullptr || !DoesFrigateHaveRole(unit, FrigateRoleType::Siege) ||
                !IsUsableByPlanetAI(*unit))
            {
                continue;
            }
            // The bomber's own target tells whether the siege is under way, so the order is not
            // pushed again while it holds.
            if (bomber->GetTarget() != m_pPlanet)
            {
                order->PushBombOrder(m_pPlanet, 0);
            }
        }
    }

    void PlanetAI::DefendWithModules(const EntityList& siegeShips)
    {
        const IPlanet* planet = m_pPlanet->GetIPlanetPtr();
        if (planet == nullptr)
        {
            return;
        }
        for (Entity* module : planet->GetModules()->GetAllModules())
        {
            const IWeaponOwner* weapons = module->GetIWeaponOwnerPtr();
            // A module with a weapon is assigned itself and its squads are not asked; the squads
            // count just for a module without weapons.
            if (weapons != nullptr && weapons->GetWeaponCount() > 0)
            {
                AssignDefender(*module, siegeShips);
            }
            else
            {
                ForEachSquadOf(*module, [&siegeShips](Entity& squad) { AssignDefender(squad, siegeShips); });
            }
        }
    }

    // Commits units in list order until their share of the owner's damage reaches the share of
    // health the planet has lost. At full health that share is 0, so the first unit counted ends
    // the walk; at health 0 it takes the whole of the damage.
    void PlanetAI::DefendWithUnits(IPlayer& owner, const EntityList& siegeShips)
    {
        const PlayerOrbitBodyInfo* known = KnowledgeOf(*m_pPlanet, owner.GetPlayerIndex());
        const IPlanet* planet = m_pPlanet->GetIPlanetPtr();
        if (known == nullptr || planet == nullptr)
        {
            return;
        }
        const float ownDps = known->GetLastDetectedFleetInfoOfOwnedEntities().GetTotal();
        const float health = planet->GetHealthPerc();
        float committed = 0.0f;
        for (Entity* unit : known->GetOwnedChildren())
        {
            // AssignDefender stands first so that the unit gets its order even when ownDps is 0.
            // The second test keeps the division below from a zero divisor; without known damage
            // the walk never stops early.
            if (AssignDefender(*unit, siegeShips) && ownDps > 0.0f)
            {
                const IWeaponOwner* weapons = unit->GetIWeaponOwnerPtr();
                committed += weapons != nullptr ? weapons->GetTotalDamagePerSecond() : 0.0f;
                // With ownDps 200 and health 0.75 the limit is 0.25: a first unit of 40 gives 0.2
                // and the walk goes on, a second of 20 brings 0.3 and ends it.
                if (committed / ownDps >= 1.0f - health)
                {
                    break;
                }
            }
            // Squads are sent in addition and add nothing to the committed damage. The unit that
            // ends the walk above does not reach this line.
            ForEachSquadOf(*unit, [&siegeShips](Entity& squad) { AssignDefender(squad, siegeShips); });
        }
    }

    bool PlanetAI::AssignDefender(Entity& unit, const EntityList& siegeShips)
    {
        if (IDamage::IsEntityDead(&unit))
        {
            return false;
        }
        const IBuildOverTime* build = unit.GetIBuildOverTimePtr();
        // A unit still being built is refused; one without the build part counts as finished.
        if (build != nullptr && build->GetFunctionalStatus() != IBuildOverTime::FUNCTIONAL)
        {
            return false;
        }
        IAttacker* attacker = unit.GetIAttackerPtr();
        IOrder* order = unit.GetIOrderPtr();
        if (!CanEntityAttack(&unit) || attacker == nullptr || order == nullptr ||
            !attacker->IsAutoAttackEnabled(UISimulationContext::Simulation))
        {
            return false;
        }
        const int current = order->GetCurrentOrderType();
        // An idle unit or one on an automatic order may be redirected, while an order of another
        // kind stays in force. The automatic ability order is the exception among the automatic
        // ones and is left to run.
        if (current != Order::NONE && !(IsAutoOrder(current) && current != Order::USETARGETABILITYAUTO))
        {
            return false;
        }
        if (!CanEntityDefendPlanet(unit))
        {
            return false;
        }
        Entity* target = attacker->GetMainTarget();
        // A unit whose target can already bomb planets keeps it, even if a better one is in the
        // list, so defenders do not switch back and forth.
        if (target == nullptr || !CanEntityBombPlanets(target))
        {
            target = attacker->FindBestTarget(siegeShips, nullptr, false);
            if (target != nullptr && attacker->IsInRange(target, attacker->GetAttackRange()))
            {
                order->PushAutoAttackOrder(target, 0, true);
            }
        }
        return target != nullptr && CanEntityBombPlanets(target);
    }
}
