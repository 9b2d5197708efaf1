/*
 * Completes tutorial steps by polling the game each tick: the updates ignore the reported events
 * and derive m_IsDone from the zoom distance, the selection, a hot-key group, the galaxy's players
 * and planets, or the empire window. A lookup that finds no player, planet or list leaves the step
 * waiting instead of completing it. Some steps only ever raise m_IsDone, while others assign it
 * anew on each tick, so it can fall back to false if the condition lapses before the runner moves
 * on. Nothing here changes the galaxy; the one outward effect is the highlight set by the empire
 * window step.
 */
#include "Game/Tutorial/GalaxyTutorialWatchStates.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Interaction/Selection.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    namespace
    {
        using GalaxyTutorialSearch::ChildrenOfPlayer;
    }

    // The threshold itself counts as reached. There is no branch that clears the flag, so zooming
    // back in does not undo the step.
    void WatchForZoomOutThresholdTutorialState::Update(const GalaxyTutorialEvents&, GalaxyTutorialContext& context)
    {
        if (context.view.GetZoomDistance() >= m_ZoomDistance)
        {
            m_IsDone = true;
        }
    }

    // Shared test of the selection and control group steps: the list must hold at least count
    // entries and, among them, both definitions. With count 3, one entity of each definition is
    // not enough, but a third entity of any kind completes it. The definitions need not appear in
    // equal numbers or in any order.
    bool WatchForMultipleSelectionTutorialState::Holds(const EntityList& entities, const EntityDefName& defName0,
                                                       const EntityDefName& defName1, int count)
    {
        // The size covers every entry, including null ones, which the loop below skips when it
        // looks for the definitions.
        if (entities.Size() < count)
        {
            return false;
        }
        bool hasDef0 = false;
        bool hasDef1 = false;
        for (const Entity* entity : entities)
        {
            if (entity == nullptr)
            {
                continue;
            }
            // Each flag stays true once set, so later entities of other definitions cannot clear
            // it. One entity may satisfy both flags when the two names are the same.
            hasDef0 = hasDef0 || GalaxyTutorialSearch::HasDefinition(*entity, defName0);
            hasDef1 = hasDef1 || GalaxyTutorialSearch::HasDefinition(*entity, defName1);
        }
        return hasDef0 && hasDef1;
    }

    void WatchForMultipleSelectionTutorialState::Update(const GalaxyTutorialEvents&, GalaxyTutorialContext& context)
    {
        m_IsDone = Holds(context.selection.GetSelectedEntities(), m_EntityDefName0, m_EntityDefName1, m_Count);
    }

    void WatchForControlGroupFormedTutorialState::Update(const GalaxyTutorialEvents&, GalaxyTutorialContext& context)
    {
        const EntityList* group = context.view.GetHotKeyGroup(m_Group);
        // The null test must come first because Holds takes the list by reference.
        m_IsDone = group != nullptr &&
                   WatchForMultipleSelectionTutorialState::Holds(*group, m_EntityDefName0, m_EntityDefName1, m_Count);
    }

    void WatchForQueuedOrdersGalaxyTutorialState::Update(const GalaxyTutorialEvents&, GalaxyTutorialContext& context)
    {
        const Entity* subSelected = context.selection.GetSubSelectedEntity();
        const IOrder* order = subSelected != nullptr ? subSelected->GetIOrderPtr() : nullptr;
        // Without a sub-selected entity, or with one that takes no orders, m_IsDone keeps its
        // value. With m_Count 3, an entity holding two orders sets it to false and the third order
        // sets it to true.
        if (order != nullptr)
        {
            m_IsDone = order->GetOrderCount() >= m_Count;
        }
    }

    void WatchForSquadBuiltTutorialState::Update(const GalaxyTutorialEvents&, GalaxyTutorialContext& context)
    {
        const IPlayer* player = GalaxyTutorialSearch::FindPlayer(context.galaxy, context.localPlayerIndex);
        if (player == nullptr)
        {
            return;
        }
        // The total runs over all the local player's capital ships, frigates and star bases
        // together, so m_Count can be reached by several owners that each hold fewer. It starts
        // from zero on each tick, which keeps squads from being added up across ticks.
        int squads = 0;
        for (const EntityList* list :
             {&player->GetOwnedCapitalShips(), &player->GetOwnedFrigates(), &player->GetOwnedStarBases()})
        {
            for (const Entity* entity : *list)
            {
                const ISquadOwner* owner = entity != nullptr ? entity->GetISquadOwnerPtr() : nullptr;
                if (owner != nullptr && owner->HasSquads())
                {
                    squads += owner->GetSquads().Size() + owner->GetTotalSquadCount(UISimulationContext::Simulation);
                }
            }
        }
        m_IsDone = squads >= m_Count;
    }

    // One capital ship of m_PlayerIndex with no points left is enough; the player's other ships
    // may still have some. A player without a capital ship does not complete the step, since the
    // flag is raised only inside the loop.
    void WatchForNoAbilityPointsTutorialState::Update(const GalaxyTutorialEvents&, GalaxyTutorialContext& context)
    {
        const EntityList* ships = GalaxyTutorialSearch::GetCapitalShips(context.galaxy);
        if (ships == nullptr)
        {
            return;
        }
        for (const Entity* ship : *ships)
        {
            const ICapitalShip* capitalShip = ship != nullptr ? ship->GetICapitalShipPtr() : nullptr;
            if (capitalShip != nullptr && GalaxyTutorialSearch::IsOwnedBy(*ship, m_PlayerIndex) &&
                capitalShip->GetUnspentAbilityPoints(UISimulationContext::Simulation) == 0)
            {
                m_IsDone = true;
                return;
            }
        }
    }

    // Several planets may share the definition, and owning any one of them completes the step. The
    // owner is compared with m_PlayerIndex, not with the local player, so a step can also wait for
    // another player's conquest.
    void WatchForPlanetOwnershipTutorialState::Update(const GalaxyTutorialEvents&, GalaxyTutorialContext& context)
    {
        const EntityList* planets = GalaxyTutorialSearch::GetPlanets(context.galaxy);
        if (planets == nullptr)
        {
            return;
        }
        for (const Entity* planet : *planets)
        {
            if (planet != nullptr && GalaxyTutorialSearch::HasDefinition(*planet, m_PlanetDefName) &&
                GalaxyTutorialSearch::IsOwnedBy(*planet, m_PlayerIndex))
            {
                m_IsDone = true;
                return;
            }
        }
    }

    void WatchForPlayerChildrenCountTutorialState::Update(const GalaxyTutorialEvents&, GalaxyTutorialContext& context)
    {
        const EntityList* planets = GalaxyTutorialSearch::GetPlanets(context.galaxy);
        if (planets == nullptr)
        {
            return;
        }
        for (const Entity* planet : *planets)
        {
            if (planet == nullptr || !GalaxyTutorialSearch::HasDefinition(*planet, m_PlanetDefName))
            {
                continue;
            }
            const EntityList* children = ChildrenOfPlayer(*planet, context.localPlayerIndex);
            // A missing child list counts as not met, even for an m_Count of 0.
            m_IsDone = children != nullptr && children->Size() >= m_Count;
        }
    }

    void WatchForModuleQueuedCountTutorialState::Update(const GalaxyTutorialEvents&, GalaxyTutorialContext& context)
    {
        const Entity* planet = GalaxyTutorialSearch::FindPlanetByDesignName(context.galaxy, m_PlanetDesignName);
        const IPlanet* settings = planet != nullptr ? planet->GetIPlanetPtr() : nullptr;
        if (settings != nullptr)
        {
            // Every module at the planet counts, finished or not, whoever owns it.
            EntityList modules;
            // The list is local and filled again on each tick, so modules that are gone no longer
            // count towards m_Count.
            PlanetModules::CollectModulesByRole(modules, settings->GetModules()->GetAllModules(), m_Role, false);
            m_IsDone = modules.Size() >= m_Count;
        }
    }

    // Done when the player has no living frigate left at the planet other than module
    // constructors. Other kinds of children, such as capital ships, do not hold the step up. The
    // planet itself must be found first, otherwise an unknown design name would look like a
    // cleared planet.
    void WatchForAllFrigatesDestroyedTutorialState::Update(const GalaxyTutorialEvents&, GalaxyTutorialContext& context)
    {
        const Entity* planet = GalaxyTutorialSearch::FindPlanetByDesignName(context.galaxy, m_PlanetDesignName);
        if (planet == nullptr)
        {
            return;
        }
        const EntityList* children = ChildrenOfPlayer(*planet, m_PlayerIndex);
        // No list and an empty list both mean the player has nothing at the planet, which already
        // satisfies the step.
        if (children == nullptr || children->IsEmpty())
        {
            m_IsDone = true;
            return;
        }
        for (const Entity* child : *children)
        {
            const IDamage* damage = child != nullptr ? child->GetIDamagePtr() : nullptr;
            const IFrigate* frigate = child != nullptr ? child->GetIFrigatePtr() : nullptr;
            // Dead entities can still be in the child list, so they are passed over here instead
            // of counting as survivors.
            if (damage == nullptr || damage->IsDead() || frigate == nullptr)
            {
                continue;
            }
            const IFrigateDefinition* definition = frigate->GetFrigateDef();
            // The first living frigate that is not a module constructor ends the search with the
            // step still waiting. A frigate without a definition is treated the same way, as its
            // role cannot be ruled out.
            if (definition == nullptr || !definition->HasRole(FrigateRoleType::ModuleConstructor))
            {
                return;
            }
        }
        // Reached only when the loop met no frigate that counts: with one dead frigate and one
        // living constructor left, the step is done.
        m_IsDone = true;
    }

    Entity* EmpireWindowToggleExpandPlanetGalaxyTutorialState::GetLocalFirstPlanet(const GalaxyTutorialContext& context)
    {
        const IPlayer* player = GalaxyTutorialSearch::FindPlayer(context.galaxy, context.localPlayerIndex);
        if (player == nullptr || player->GetOwnedPlanets().IsEmpty())
        {
            return nullptr;
        }
        // The empty check above is what makes it valid to dereference the first element.
        return *player->GetOwnedPlanets().ConstBegin();
    }

    void EmpireWindowToggleExpandPlanetGalaxyTutorialState::Update(const GalaxyTutorialEvents&,
                                                                   GalaxyTutorialContext& context)
    {
        Entity* planet = GetLocalFirstPlanet(context);
        GalaxyTutorialHighlights highlights;
        if (planet == nullptr)
        {
            // The list is still empty here, which removes marks left from an earlier tick, for
            // example after the player lost the last planet.
            context.view.SetHighlights(highlights);
            return;
        }
        Rectangle area;
        if (context.view.GetPlanetNodeButtonArea(*planet, area))
        {
            highlights.Add(area);
        }
        // Set on every tick, even when empty, so the mark follows the button as it moves and
        // disappears when the node has no area on screen.
        context.view.SetHighlights(highlights);
        // Comparing with m_IsExpanded lets one step type wait for either opening or closing the
        // node. If the node is already in the wanted state, the step completes on its first
        // update.
        m_IsDone = context.view.IsPlanetNodeExpanded(*planet) == m_IsExpanded;
    }
}
