/*
 * Chooses which planet upgrade a computer player queues and on which of its planets. Refresh
 * rebuilds the priority list from present needs, and Begin rebuilds the extra list from the
 * style's weights when nothing is urgent. Step works on the lists through TryList, which looks for
 * a planet anew for each front entry, and TryUpgrade, which trades on the market and queues the
 * stage. The lists hold upgrade types and no planets, so FindPlanetToUpgrade decides both whether
 * a type enters a list and where it is carried out. Its random picks use Core's deterministic
 * stream, so the number and order of its calls affect later draws.
 */
#include "Game/AI/BuildPlanetUpgradesAI.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Math/RandomStream.h"
#include "Game/AI/BuildAI.h"
#include "Game/AI/BuildAIListStep.h"
#include "Game/AI/BuildPlanetModulesAI.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IBombPlanet.h"
#include "Game/Entity/Interfaces/IBombPlanetDefinition.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Support/PlanetUpgrade.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Player/Price.h"

namespace Kvar
{
    namespace
    {
        // An extra-list attempt at the artifact level enters on a draw of at most this.
        constexpr float ARTIFACT_LEVEL_CHANCE = 0.5f;
        // The expansion gate past which the artifact level is dug for.
        constexpr unsigned int ARTIFACT_LEVEL_GATE_PLANETS = 6;
        constexpr float ARTIFACT_LEVEL_GATE_MINUTES = 90.0f;

        // NULL when the entity has no planet settings or the settings have no upgrade object, so
        // one check of the result covers both cases.
        const PlanetUpgradePath* UpgradePathOf(const Entity& planet, PlanetUpgradePathType::Enum type)
        {
            const IPlanet* settings = planet.GetIPlanetPtr();
            const PlanetUpgrade* upgrade = settings != nullptr ? settings->GetPlanetUpgrade() : nullptr;
            return upgrade != nullptr ? &upgrade->GetPath(type) : nullptr;
        }

        PlanetUpgradePath* UpgradePathOf(Entity& planet, PlanetUpgradePathType::Enum type)
        {
            IPlanet* settings = planet.GetIPlanetPtr();
            PlanetUpgrade* upgrade = settings != nullptr ? settings->GetPlanetUpgrade() : nullptr;
            return upgrade != nullptr ? &upgrade->GetPath(type) : nullptr;
        }

        // Neither a stage queued nor the last stage reached.
        bool IsPathUpgradable(const Entity& planet, PlanetUpgradePathType::Enum type)
        {
            const PlanetUpgradePath* path = UpgradePathOf(planet, type);
            // Stages count from 0: with four stages, stage 2 still qualifies (2 < 3) and stage 3
            // does not. The queue test holds a planet to one stage of a path at a time.
            return path != nullptr && path->GetCurrentStage() < path->GetStageCount() - 1 &&
                   path->GetQueuedStageCount(UISimulationContext::Simulation) == 0;
        }

        // Gives Refresh a front entry to compare without indexing an empty list. An empty list and
        // one headed by Population therefore compare as equal.
        PlanetUpgradePathType::Enum FirstOrPopulation(const BuildPlanetUpgradesAI::PathList& list)
        {
            return list.IsEmpty() ? PlanetUpgradePathType::Population : list[0];
        }

        bool ListHolds(const BuildPlanetUpgradesAI::PathList& list, PlanetUpgradePathType::Enum type)
        {
            for (const PlanetUpgradePathType::Enum held : list)
            {
                if (held == type)
                {
                    return true;
                }
            }
            return false;
        }

        // Repeated attempts at a type leave a single entry, and a full list stays as it is.
        void AppendOnce(BuildPlanetUpgradesAI::PathList& list, PlanetUpgradePathType::Enum type)
        {
            if (!list.IsFull() && !ListHolds(list, type))
            {
                list.Add(type);
            }
        }

        // An empty list returns before the draw, so the stream advances only when there is
        // something to choose from.
        Entity* PickUniformly(const EntityList& picks)
        {
            if (picks.IsEmpty())
            {
                return nullptr;
            }
            return *picks.ConstGetIterator(g_Core.GetDeterministicRandomStream().RandomIndex(picks.Size()));
        }
    }

    // Read and Write share this one sequence, so the saved order and the loaded order cannot drift
    // apart.
    template <class IO>
    void BuildPlanetUpgradesAI::Transfer(IO& io)
    {
        io.Bool(u"stateSkipped", m_StateSkipped);
        // No list of ours holds more than the six types: a longer one is a
        // damaged save, refused with one report.
        io.Counted(u"NumPlanetUpgradePathTypes", u"PlanetUpgradePathType", m_PriorityList, FixedVectorForm::Plain);
        // Saved under the same names as the priority list, so only the order tells the two apart.
        // Swapping the calls would exchange the lists of existing saves.
        io.Counted(u"NumPlanetUpgradePathTypes", u"PlanetUpgradePathType", m_ExtraList, FixedVectorForm::Plain);
    }

    void BuildPlanetUpgradesAI::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void BuildPlanetUpgradesAI::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Adds the flag and the numeric values of the types in both lists: a set flag with types of
    // value 2 and 5 gives 8.
    uint32_t BuildPlanetUpgradesAI::GetCheckSum() const
    {
        uint32_t sum = m_StateSkipped ? 1u : 0u;
        for (const PathList* list : {&m_PriorityList, &m_ExtraList})
        {
            for (const PlanetUpgradePathType::Enum path : *list)
            {
                sum += uint32_t(path);
            }
        }
        return sum;
    }

    // The front entry is read before the rebuild because RebuildList clears the list in place. The
    // skip flag is lifted only when the most urgent type has changed; a rebuild that finds the
    // same type in front leaves it as it was.
    void BuildPlanetUpgradesAI::Refresh()
    {
        const PlanetUpgradePathType::Enum first = FirstOrPopulation(m_PriorityList);
        RebuildList(m_PriorityList);
        if (FirstOrPopulation(m_PriorityList) != first)
        {
            m_StateSkipped = false;
        }
    }

    void BuildPlanetUpgradesAI::Begin()
    {
        // While urgent entries exist the extra list keeps its earlier content, and none of the
        // draws its rebuild needs are made.
        if (m_PriorityList.IsEmpty())
        {
            RebuildList(m_ExtraList);
        }
    }

    bool BuildPlanetUpgradesAI::Step()
    {
        // The helper's second argument is ignored because TryList recognises the list by its
        // address. It must therefore receive the member lists themselves and not copies.
        return StepPriorityThenExtra(GetBuildAI(), m_PriorityList, m_ExtraList,
                                     [this](PathList& list, bool) { return TryList(list); });
    }

    // Works from the front until the list is empty or a stage is refused, so one call can queue
    // several upgrades. A refused entry stays in front for the next try. False means waiting for
    // money, true means the updater is done for now.
    bool BuildPlanetUpgradesAI::TryList(PathList& list)
    {
        const bool priority = &list == &m_PriorityList;
        while (!list.IsEmpty())
        {
            const PlanetUpgradePathType::Enum type = list[0];
            Entity* planet = FindPlanetToUpgrade(type, priority);
            // No planet counts as CanQueue, so an entry whose need has passed since the list was
            // built is dropped below just like one that was carried out. For a list of two types
            // where the first finds no planet, the first is removed and the second is tried in the
            // same call.
            const PlanetUpgradePath::CanQueueNextStageStatus status =
                planet != nullptr ? TryUpgrade(type, *planet) : PlanetUpgradePath::CanQueue;
            if (status != PlanetUpgradePath::CanQueue)
            {
                // Short of money: stay current and wait; any other refusal hands over.
                return !(status == PlanetUpgradePath::NotEnoughCredits || status == PlanetUpgradePath::NotEnoughMetal ||
                         status == PlanetUpgradePath::NotEnoughCrystal);
            }
            list.RemoveAt(list.begin());
        }
        return true;
    }

    // Queues one stage if the rules allow it and returns the status that decided it. The stage has
    // been queued exactly when the result is CanQueue.
    PlanetUpgradePath::CanQueueNextStageStatus BuildPlanetUpgradesAI::TryUpgrade(PlanetUpgradePathType::Enum type,
                                                                                 Entity& planet)
    {
        PlanetUpgradePath* path = UpgradePathOf(planet, type);
        BuildAI* build = GetBuildAI();
        if (path == nullptr || build == nullptr)
        {
            // This is not one of the money refusals, so TryList hands over instead of waiting.
            return PlanetUpgradePath::NotOwnedByPlayer;
        }
        const Price price = path->GetNextQueuePrice(UISimulationContext::Simulation);
        // The market deals come before the status is asked, because they change the stock the
        // status depends on. Asked first, it could report a shortage that the deals would have
        // covered.
        build->BuyMissingResource(Resource::Metal, price);
        build->BuyMissingResource(Resource::Crystal, price);
        build->SellResourcesForCredits(price);
        const PlanetUpgradePath::CanQueueNextStageStatus status =
            path->GetCanQueueNextStageStatus(false, UISimulationContext::Simulation);
        if (status == PlanetUpgradePath::CanQueue)
        {
            // The price is read before QueueNextStage, while the next stage is still the one being
            // paid for.
            build->AddSpending(BuildSpendingType::PlanetUpgrade,
                               path->GetNextQueuePrice(UISimulationContext::Simulation).m_Credits);
            path->QueueNextStage();
        }
        return status;
    }

    // How often RebuildList tries a type: once for the priority list, by style weight for the
    // extra list. Types without a style entry get one attempt, and without a player the extra list
    // gets none.
    int BuildPlanetUpgradesAI::GetAttemptCount(PlanetUpgradePathType::Enum type, bool priority) const
    {
        const IPlayer* player = GetPlayer();
        if (priority || player == nullptr)
        {
            return priority ? 1 : 0;
        }
        switch (type)
        {
        case PlanetUpgradePathType::Population: return player->GetStyleValue(PlayerAIStyleEntry::UpgradePlanetPopulation);
        case PlanetUpgradePathType::ArtifactLevel:
            return player->GetStyleValue(PlayerAIStyleEntry::UpgradePlanetArtifactLevel);
        case PlanetUpgradePathType::Infrastructure:
            return player->GetStyleValue(PlayerAIStyleEntry::UpgradePlanetInfastructure);
        default: return 1;
        }
    }

    // Fills the list in the order of the enum, then shuffles it if it is the extra list. Each
    // attempt runs the whole planet search with its draws, even if the type is already listed.
    void BuildPlanetUpgradesAI::RebuildList(PathList& list)
    {
        list.Clear();
        const bool priority = &list == &m_PriorityList;
        for (int t = 0; t < PlanetUpgradePathType::EnumSize; ++t)
        {
            const PlanetUpgradePathType::Enum type = PlanetUpgradePathType::Enum(t);
            const int attempts = GetAttemptCount(type, priority);
            for (int attempt = 0; attempt < attempts; ++attempt)
            {
                if (FindPlanetToUpgrade(type, priority) == nullptr)
                {
                    continue;
                }
                if (type == PlanetUpgradePathType::Home)
                {
                    // A lost home comes before everything found so far.
                    list.Clear();
                    list.Add(type);
                    // Leaves only the attempts for this type. Types later in the enum are still
                    // tried and line up behind Home.
                    break;
                }
                if (type == PlanetUpgradePathType::ArtifactLevel)
                {
                    // Each attempt draws separately, so the style's weight raises the chance: one
                    // attempt succeeds about half the time, two about three times in four. For the
                    // other types more attempts do not add entries, since AppendOnce keeps one.
                    if (g_Core.GetDeterministicRandomStream().NextUnit() <= ARTIFACT_LEVEL_CHANCE)
                    {
                        AppendOnce(list, type);
                    }
                    continue;
                }
                AppendOnce(list, type);
            }
        }
        if (!priority)
        {
            // The loop fills the list in enum order, and TryList starts at the front. Without the
            // shuffle the same types would come first each time.
            list = list.GetShuffled(g_Core.GetDeterministicRandomStream());
        }
    }

    void BuildPlanetUpgradesAI::CollectUpgradablePlanets(PlanetUpgradePathType::Enum type, EntityList& candidates) const
    {
        const IPlayer* player = GetPlayer();
        if (player == nullptr)
        {
            return;
        }
        for (Entity* planet : player->GetOwnedPlanets())
        {
            // A planet that passes is known to have planet settings and a path of this type. The
            // pick methods rely on this and dereference both without a check.
            if (IsPathUpgradable(*planet, type))
            {
                candidates.PushBack(planet);
            }
        }
    }

    // Applies the rule of the type and list to the player's upgradable planets; NULL means there
    // is no need or no suitable planet. Although const, it shuffles on the shared stream, so an
    // additional call, even one whose result is ignored, can change later random results.
    Entity* BuildPlanetUpgradesAI::FindPlanetToUpgrade(PlanetUpgradePathType::Enum type, bool priority) const
    {
        EntityList candidates;
        CollectUpgradablePlanets(type, candidates);
        // The random order settles ties: PickCheapestPlanet keeps the first of equal prices, and
        // the urgent population rule keeps the last planet that matches.
        EntityList::Shuffle(g_Core.GetDeterministicRandomStream(), candidates);
        const IPlayer* player = GetPlayer();
        if (candidates.IsEmpty() || player == nullptr)
        {
            return nullptr;
        }
        switch (type)
        {
        case PlanetUpgradePathType::Population:
        {
            if (!priority)
            {
                return PickCheapestPlanet(type, candidates);
            }
            Entity* last = nullptr;
            for (Entity* planet : candidates)
            {
                // Urgent means a planet whose tax income is negative. Keeping the last match of
                // the shuffled list gives a random one of them without a further draw.
                last = planet->GetIPlanetPtr()->GetTaxIncome() < 0.0f ? planet : last;
            }
            return last;
        }
        case PlanetUpgradePathType::CivilianModules:
            return PickModuleSlotPlanet(PlanetUpgradeModuleSlotType::Civilian, priority, candidates,
                                        [this, type, &candidates]() { return PickCheapestPlanet(type, candidates); });
        case PlanetUpgradePathType::TacticalModules:
            return PickModuleSlotPlanet(PlanetUpgradeModuleSlotType::Tactical, priority, candidates,
                                        [this, &candidates]() { return PickThreatenedPlanet(candidates); });
        case PlanetUpgradePathType::Home:
            // Only the priority list asks for a home, and only while the player has none; the
            // cheapest candidate then becomes the choice.
            return priority && player->GetHomePlanet() == nullptr ? PickCheapestPlanet(type, candidates) : nullptr;
        case PlanetUpgradePathType::ArtifactLevel:
            return !priority && player->HasReachedExpansionGate(ARTIFACT_LEVEL_GATE_PLANETS, ARTIFACT_LEVEL_GATE_MINUTES)
                       ? PickCheapestPlanet(type, candidates)
                       : nullptr;
        case PlanetUpgradePathType::Infrastructure:
            if (priority)
            {
                return PickBombedPlanet(candidates);
            }
            // One bomber seen at any body is enough to open this rule. The planet is then chosen
            // by the threat to it, not by where the bomber is.
            return IsEnemyBomberInSight() ? PickThreatenedPlanet(candidates) : nullptr;
        default: return nullptr;
        }
    }

    // Asks the module updaters in turn whether the front module of the matching list lacks a slot
    // of this type, and answers for the first one that yields a planet. The fallback is passed as
    // a callable so that it runs only when needed, because the tactical one may draw from the
    // stream.
    template <class Fallback>
    Entity* BuildPlanetUpgradesAI::PickModuleSlotPlanet(PlanetUpgradeModuleSlotType::Enum slotType, bool priority,
                                                        const EntityList& candidates, Fallback fallback) const
    {
        const BuildAI* build = GetBuildAI();
        if (build == nullptr)
        {
            return nullptr;
        }
        for (int i = 0; i < BuildAI::PLANET_MODULE_UPDATER_COUNT; ++i)
        {
            const BuildPlanetModulesAI& modules = build->GetPlanetModulesAI(i);
            if (!modules.NeedsPlanetUpgrade(slotType, priority))
            {
                continue;
            }
            Entity* remembered = modules.GetPlanetToUpgrade();
            // The planet that refused the module is preferred, but it may since have been lost,
            // reached its last stage or had a stage queued. Membership in the candidates rules out
            // all three.
            Entity* answer = remembered != nullptr && candidates.Contains(remembered) ? remembered : fallback();
            if (answer != nullptr)
            {
                return answer;
            }
        }
        return nullptr;
    }

    // Compares the next stage's price as one credit value, so metal and crystal count as well.
    // With values 300, 200 and 200 the second planet wins, since an equal value does not replace
    // the best. The caller must have checked that there is a player; an empty list gives NULL.
    Entity* BuildPlanetUpgradesAI::PickCheapestPlanet(PlanetUpgradePathType::Enum type,
                                                      const EntityList& candidates) const
    {
        const IPlayer* player = GetPlayer();
        Entity* best = nullptr;
        float bestWorth = 0.0f;
        for (Entity* planet : candidates)
        {
            const float worth = player->GetPriceValueInCredits(
                UpgradePathOf(*planet, type)->GetNextQueuePrice(UISimulationContext::Simulation));
            if (best == nullptr || worth < bestWorth)
            {
                best = planet;
                bestWorth = worth;
            }
        }
        return best;
    }

    Entity* BuildPlanetUpgradesAI::PickThreatenedPlanet(const EntityList& candidates) const
    {
        EntityList threatened;
        for (Entity* planet : candidates)
        {
            if (BuildPlanetModulesAI::IsPlanetThreatened(*planet, GetOwner()))
            {
                threatened.PushBack(planet);
            }
        }
        return PickUniformly(threatened);
    }

    Entity* BuildPlanetUpgradesAI::PickBombedPlanet(const EntityList& candidates) const
    {
        const Galaxy* galaxy = GalaxyOf(GetOwner());
        const GameplayConstants* constants = galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        // Without the constants the window is 0, and a bombing 0 or more seconds ago fails the
        // strict comparison below, so no planet counts as bombed.
        const float recent = constants != nullptr ? constants->GetConsiderBeingBombedTimeForPopulationGrowth() : 0.0f;
        EntityList bombed;
        for (Entity* planet : candidates)
        {
            const IPlanet* settings = planet->GetIPlanetPtr();
            if (settings->HasBeenBombed() && settings->GetTimeSinceBombed() < recent)
            {
                bombed.PushBack(planet);
            }
        }
        return PickUniformly(bombed);
    }

    // Searches this player's own record of each orbit body rather than the bodies' actual
    // contents, and stops at the first match. It draws nothing.
    bool BuildPlanetUpgradesAI::IsEnemyBomberInSight() const
    {
        const IPlayer* player = GetPlayer();
        const Galaxy* galaxy = GalaxyOf(GetOwner());
        const EntityList* bodies = galaxy != nullptr ? galaxy->GetOrbitBodyEntities() : nullptr;
        if (player == nullptr || bodies == nullptr)
        {
            return false;
        }
        const int playerIndex = player->GetPlayerIndex();
        for (const Entity* body : *bodies)
        {
            const IOrbitBody* orbitBody = body->GetIOrbitBodyPtr();
            const PlayerOrbitBodyInfo* seen =
                orbitBody != nullptr ? orbitBody->GetConstPlayerOrbitBodyInfo(playerIndex) : nullptr;
            if (seen == nullptr)
            {
                continue;
            }
            for (const Entity* enemy : seen->GetAttackableEnemyChildren())
            {
                const IBombPlanet* bomber = enemy->GetIBombPlanetPtr();
                const IBombPlanetDefinition* def = bomber != nullptr ? bomber->GetBombPlanetDefinition() : nullptr;
                const IPlayerOwned* owned = enemy->GetIPlayerOwnedPtr();
                // Unsigned, so that a ship of nobody (index -1) is no bomber of an enemy.
                if (def != nullptr && def->canBomb && enemy->GetIFrigatePtr() != nullptr && owned != nullptr &&
                    unsigned(owned->GetPlayerIndex()) < unsigned(PlayerSystem::NORMAL_PLAYER_COUNT))
                {
                    return true;
                }
            }
        }
        return false;
    }

    // Lists the priority types first in the given colour and the extra types below at half
    // brightness. BuildPlanetModulesAI::RenderEntityLists has the same layout but takes entity
    // lists, while these hold enum values.
    void BuildPlanetUpgradesAI::DebugRender(int x, const Color& color) const
    {
        Color background = Color::GetNamedColor(7);
        background.a = 0.0f;
        const Color dimmed(color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, color.a);
        DebugTextRender::StringList lines;
        for (const auto& [list, lineColor] : {std::pair{&m_PriorityList, color}, std::pair{&m_ExtraList, dimmed}})
        {
            for (const PlanetUpgradePathType::Enum path : *list)
            {
                const char16_t* name = PlanetUpgradePathType::ToName(path);
                DebugTextRender::AddString(lines, name != nullptr ? name : u"", lineColor, background);
            }
        }
        DebugTextRender::RenderStrings(lines, Point(x, 10), DebugTextRender::Placement::TopLeft, false, u' ');
    }
}
