/*
 * Chooses and starts a computer player's research. Prepare sorts the player's subjects into
 * categories by what they unlock, and RebuildList turns the needs of the moment into one of two
 * ordered lists: the priority list at every Refresh, the extra list from Begin when nothing has
 * priority. Step has TryList buy from the front of a list until a subject cannot be started.
 * Prepare must come before a rebuild, because wants that draw on an empty category add nothing.
 * Subjects are bought in list order, so the order of the calls in RebuildList is the ranking.
 */
#include "Game/AI/BuildResearchAI.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/AI/BuildAI.h"
#include "Game/AI/BuildAIListStep.h"
#include "Game/AI/PlayerDiplomacyAI.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityDef.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrbitBodyDefinition.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetDefinition.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/ISquadDef.h"
#include "Game/Entity/Interfaces/PlanetPredicates.h"
#include "Game/Entity/Support/ArchivableEntityPtrList.h"
#include "Game/Entity/Support/MissionType.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/MissionManagement.h"
#include "Game/Player/PlayerAIDifficulty.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Player/Price.h"
#include "Game/Research/ResearchModifierTable.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // Game seconds after which travel research is wanted however little of the home system is held.
        constexpr float RESEARCH_TRAVEL_TIME = 2700.0f;
        constexpr float RESEARCH_TRAVEL_HOME_SHARE = 0.75f;
        // Pacts are researched only when the ratings in both directions lie strictly above this.
        constexpr float RESEARCH_PACT_RATING = 14.5f;
        // A floor, not a factor: a population cap subject linked to an owned planet type weighs at
        // least this much in the random draw.
        constexpr float RESEARCH_OWNED_PLANET_TYPE_WEIGHT = 5.0f;
        constexpr int RESEARCH_PLAYER_SLOTS = 10;

        const IResearchSubject* ResearchSubjectPartOf(const Entity* subject)
        {
            return subject != nullptr ? subject->GetIResearchSubjectPtr() : nullptr;
        }

        // Null passes through the whole chain, so callers test only the result, whether the entity
        // is missing, is no research subject or has no definition.
        const IResearchSubjectDefinition* ResearchSubjectDefOf(const Entity* subject)
        {
            const IResearchSubject* part = ResearchSubjectPartOf(subject);
            return part != nullptr ? part->GetResearchSubjectDef() : nullptr;
        }

        // An entity that is null or no research subject counts as not at its maximum.
        // IsCategoryComplete and HasMineResearch both rest on that answer.
        bool IsResearchSubjectAtMax(const Entity* subject)
        {
            const IResearchSubject* part = ResearchSubjectPartOf(subject);
            const IResearchSubjectDefinition* def = ResearchSubjectDefOf(subject);
            return part != nullptr && def != nullptr && part->GetCurrentLevel() == def->maxNumResearchLevels;
        }

        bool ResearchHasFloatTable(const IResearchSubjectDefinition& def, ResearchFloatModifierType::Enum type)
        {
            for (const ResearchFloatModifierTable& table : def.floatModifierTables)
            {
                if (table.modifierType == type)
                {
                    return true;
                }
            }
            return false;
        }

        bool ResearchHasBoolTable(const IResearchSubjectDefinition& def, ResearchBoolModifierType::Enum type)
        {
            for (const ResearchBoolModifierTable& table : def.boolModifierTables)
            {
                if (table.modifierType == type)
                {
                    return true;
                }
            }
            return false;
        }

        // The player's own definition comes first and GetPlayerDef is only the fallback, so the
        // result is null only when both are.
        const IPlayerDef* ResearchRaceOf(const IPlayer& player)
        {
            return player.GetDefinition() != nullptr ? player.GetDefinition() : player.GetPlayerDef();
        }

        void AppendResearchPrerequisiteSubjects(const IPlayer& player, const ResearchPrerequisites& prerequisites,
                                        EntityList& list)
        {
            for (const ResearchPrerequisite& prerequisite : prerequisites.prerequisites)
            {
                if (Entity* subject = player.GetResearchSubject(prerequisite.subject))
                {
                    // No check for duplicates here: two frigates with the same prerequisite list
                    // its subject twice in a category. That does no harm, since AddSubject adds to
                    // the build lists uniquely and the other readers only test or compare the
                    // subjects.
                    list.PushBack(subject);
                }
            }
        }

        // The prerequisites of a carrier's ability of the kind, the ability's
        // first, then the carrier's own.
        void AppendAbilityPrerequisites(const IPlayer& player, const EntityDefName& abilityName,
                                        BuffInstantActionType::Enum action, const char16_t* assertion,
                                        const ResearchPrerequisites& carrierPrerequisites, EntityList& list)
        {
            // Most callers pass whatever ability name the lookup gave them; an invalid one means
            // the carrier has no such ability, which is normal and must not reach the check below.
            if (!abilityName.IsValid())
            {
                return;
            }
            const Entity* ability = g_EntitySystem->GetEntityRefForPlayer(abilityName, -1);
            const IAbility* part = ability != nullptr ? ability->GetIAbilityPtr() : nullptr;
            const IAbilityDef* def = part != nullptr ? part->GetAbilityDef() : nullptr;
            // The ability has to create what the category stands for. If it does not, neither its
            // prerequisites nor the carrier's are added.
            if (!VerifyText(def != nullptr && def->m_buffApplyAction.buffInstantActionType == action, assertion))
            {
                return;
            }
            AppendResearchPrerequisiteSubjects(player, def->m_researchPrerequisites, list);
            AppendResearchPrerequisiteSubjects(player, carrierPrerequisites, list);
        }

        const IFrigateDefinition* ResearchFrigateDefOf(const Entity* entity)
        {
            const IFrigate* frigate = entity != nullptr ? entity->GetIFrigatePtr() : nullptr;
            return frigate != nullptr ? frigate->GetFrigateDef() : nullptr;
        }
    }

    template <class IO>
    void BuildResearchAI::Transfer(IO& io)
    {
        // The order and names of these three fields are the saved layout for both reading and
        // writing. The categories are not part of it; Prepare builds them from the player's
        // subjects.
        io.Bool(u"stateSkipped", m_StateSkipped);
        TransferEntityPtrList(io, u"priorityBuildList", m_PriorityBuildList);
        TransferEntityPtrList(io, u"extraBuildList", m_ExtraBuildList);
    }

    void BuildResearchAI::Read(Archive& archive)
    {
        // The lists are emptied first so that no entry from before the load can remain beside the
        // ones read from the archive.
        m_PriorityBuildList.Clear();
        m_ExtraBuildList.Clear();
        ArchiveReader io{archive};
        Transfer(io);
    }

    void BuildResearchAI::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    uint32_t BuildResearchAI::GetCheckSum() const
    {
        // Covers the same three pieces of state that Transfer saves; a new saved field belongs in
        // both places.
        return (m_StateSkipped ? 1u : 0u) + CalculateEntityListCheckSum(m_PriorityBuildList) +
               CalculateEntityListCheckSum(m_ExtraBuildList);
    }

    // Drops the entity pointers held in the categories and both lists. Prepare has to run again
    // before the categories are of use.
    void BuildResearchAI::ReleaseReferences()
    {
        ClearCategories();
        m_PriorityBuildList.Clear();
        m_ExtraBuildList.Clear();
    }

    void BuildResearchAI::Prepare()
    {
        // Sorting the same subjects twice must not list them twice.
        ClearCategories();
        const IPlayer* player = GetPlayer();
        const IPlayerDef* race = player != nullptr ? ResearchRaceOf(*player) : nullptr;
        // Without a player the categories stay empty, and IsCategoryComplete then answers true for
        // each of them.
        if (player == nullptr)
        {
            return;
        }
        for (Entity* subject : player->GetResearchSubjects())
        {
            const IResearchSubjectDefinition* def = ResearchSubjectDefOf(subject);
            // Artifact and pact bonus subjects are kept out of the categories filled from modifier
            // tables, whatever their tables hold.
            if (def == nullptr || def->researchField == ResearchField::Artifact ||
                def->researchField == ResearchField::PactBonus)
            {
                continue;
            }
            // One test for each entry of the categories array below, in the same order. The last
            // one joins two modifier types, because either makes a subject a relationship subject.
            const bool tests[] = {
                ResearchHasFloatTable(*def, ResearchFloatModifierType::ShipMaxSlots),
                ResearchHasFloatTable(*def, ResearchFloatModifierType::CapitalShipMaxSlots),
                ResearchHasBoolTable(*def, ResearchBoolModifierType::AllowGalaxyTravel),
                ResearchHasFloatTable(*def, ResearchFloatModifierType::PlanetPopulationCapAdjustment),
                ResearchHasBoolTable(*def, ResearchBoolModifierType::AllowWormHoleTravel),
                ResearchHasBoolTable(*def, ResearchBoolModifierType::UnlockPact),
                ResearchHasFloatTable(*def, ResearchFloatModifierType::RelationshipBonus) ||
                    ResearchHasFloatTable(*def, ResearchFloatModifierType::SelfRelationshipBonus),
            };
            // Paired with the tests by index, so a new category needs an entry at the same
            // position in both arrays. A subject that passes several tests goes into several
            // categories.
            const Category categories[] = {ShipSlot,      CapitalShipSlot, GalaxyTravel, PopulationCap,
                                           WormHoleTravel, Pact,           Relationship};
            for (int i = 0; i < int(sizeof(tests) / sizeof(tests[0])); ++i)
            {
                if (tests[i])
                {
                    m_Categories[categories[i]].PushBack(subject);
                }
            }
        }
        // The categories above need only the player's subjects and stay filled; the ones below
        // also need the race's entity names and the entity system.
        if (race == nullptr || g_EntitySystem == nullptr)
        {
            return;
        }
        const int playerIndex = player->GetPlayerIndex();
        const PlayerDefEntities& entities = race->entities;
        // Each list is filled in the race's order: star bases and mines by
        // the frigates' abilities, mines then by the squads', envoys by role.
        for (const EntityDefName& name : entities.frigateInfo.allNames)
        {
            const Entity* frigate = g_EntitySystem->GetEntityRefForPlayer(name, playerIndex);
            const IFrigateDefinition* def = ResearchFrigateDefOf(frigate);
            if (def == nullptr)
            {
                continue;
            }
            AppendAbilityPrerequisites(*player, g_EntitySystem->GetBuildStarBaseAbility(frigate),
                                       BuffInstantActionType::CreateStarBase,
                                       u"ability->GetIAbilityPtr()->GetDef()->m_buffApplyAction.buffInstantActionType == "
                                       u"BuffInstantActionType::CreateStarBase",
                                       def->prerequisites, m_Categories[StarBase]);
            AppendAbilityPrerequisites(*player, g_EntitySystem->GetMineAbility(frigate),
                                       BuffInstantActionType::CreateSpaceMine,
                                       u"ability->GetIAbilityPtr()->GetDef()->m_buffApplyAction.buffInstantActionType == "
                                       u"BuffInstantActionType::CreateSpaceMine",
                                       def->prerequisites, m_Categories[Mine]);
            // Envoys have no ability to check: the role alone decides, and only the frigate's own
            // prerequisites are taken.
            if (def->HasRole(FrigateRoleType::Envoy))
            {
                AppendResearchPrerequisiteSubjects(*player, def->prerequisites, m_Categories[Envoy]);
            }
        }
        for (const EntityDefName& name : entities.squadNames)
        {
            const Entity* squad = g_EntitySystem->GetEntityRefForPlayer(name, playerIndex);
            const ISquad* part = squad != nullptr ? squad->GetISquadPtr() : nullptr;
            const ISquadDef* def = part != nullptr ? part->GetSquadDef() : nullptr;
            if (def != nullptr)
            {
                AppendAbilityPrerequisites(*player, g_EntitySystem->GetMineAbility(squad),
                                           BuffInstantActionType::ConvertSquadMembersToMines,
                                           u"ability->GetIAbilityPtr()->GetDef()->m_buffApplyAction.buffInstantActionType "
                                           u"== BuffInstantActionType::ConvertSquadMembersToMines",
                                           def->researchPrerequisites, m_Categories[Mine]);
            }
        }
        for (const EntityDefName& name : entities.planetModuleInfo.allNames)
        {
            const Entity* module = g_EntitySystem->GetEntityRefForPlayer(name, playerIndex);
            const IPlanetModule* part = module != nullptr ? module->GetIPlanetModulePtr() : nullptr;
            const IPlanetModuleDefinition* def = part != nullptr ? part->GetPlanetModuleDefinition() : nullptr;
            if (def != nullptr && def->planetModuleRoleType == PlanetModuleRoleType::CANNON)
            {
                AppendResearchPrerequisiteSubjects(*player, def->prerequisites, m_Categories[Cannon]);
            }
        }
    }

    void BuildResearchAI::ClearCategories()
    {
        for (EntityList& category : m_Categories)
        {
            category.Clear();
        }
    }

    // The gate for both build lists: the subject must belong to a player, be below its last level
    // and have no level queued. A subject at level 1 of 3 with one level queued is therefore
    // refused until that level is done.
    bool BuildResearchAI::IsCandidate(const Entity* subject) const
    {
        if (subject == nullptr)
        {
            return false;
        }
        const IPlayerOwned* owned = subject->GetIPlayerOwnedPtr();
        if (!VerifyText(owned != nullptr && owned->GetPlayer() != nullptr,
                        u"subject->GetIPlayerOwnedPtr() != 0 && subject->GetIPlayerOwnedPtr()->GetPlayer() != 0"))
        {
            return false;
        }
        const IResearchSubject* part = ResearchSubjectPartOf(subject);
        const IResearchSubjectDefinition* def = ResearchSubjectDefOf(subject);
        return part != nullptr && def != nullptr && part->GetCurrentLevel() != def->maxNumResearchLevels &&
               part->GetQueuedLevels(UISimulationContext::Simulation) < 1;
    }

    // Null, finished and already queued subjects are dropped here and repeats are ignored, so the
    // methods that gather wants can pass on whatever they find.
    void BuildResearchAI::AddSubject(Entity* subject, EntityList& target) const
    {
        if (IsCandidate(subject))
        {
            target.PushBackUnique(subject);
        }
    }

    void BuildResearchAI::AddCandidates(Category category, EntityList& target) const
    {
        for (Entity* subject : m_Categories[category])
        {
            AddSubject(subject, target);
        }
    }

    // An empty category counts as complete, and so does one that holds only null entries. A
    // subject with levels still queued is not yet complete, since only the current level is
    // compared.
    bool BuildResearchAI::IsCategoryComplete(Category category) const
    {
        for (const Entity* subject : m_Categories[category])
        {
            if (subject != nullptr && !IsResearchSubjectAtMax(subject))
            {
                return false;
            }
        }
        return true;
    }

    bool BuildResearchAI::IsStarBaseResearchComplete() const { return IsCategoryComplete(StarBase); }

    bool BuildResearchAI::IsEnvoyResearchComplete() const { return IsCategoryComplete(Envoy); }

    // One finished subject is enough here, unlike the star base and envoy questions, which need
    // them all. An empty category answers false.
    bool BuildResearchAI::HasMineResearch() const
    {
        const EntityList& mines = m_Categories[Mine];
        return std::any_of(mines.begin(), mines.end(), [](const Entity* subject) { return IsResearchSubjectAtMax(subject); });
    }

    void BuildResearchAI::Refresh()
    {
        // The first entry has to be remembered before RebuildList clears the list.
        const Entity* first = m_PriorityBuildList.IsEmpty() ? nullptr : *m_PriorityBuildList.begin();
        RebuildList(true);
        // Only a change at the front ends the skipped state. Going from A, B to C, A clears it,
        // while going from A, B to A, C does not, since the updater would meet the same subject
        // again. A list that becomes empty also counts as a change.
        if ((m_PriorityBuildList.IsEmpty() ? nullptr : *m_PriorityBuildList.begin()) != first)
        {
            m_StateSkipped = false;
        }
    }

    void BuildResearchAI::Begin()
    {
        // The extra list is left as it was while anything has priority, so the random draws of
        // RebuildList are made only when there is nothing urgent.
        if (m_PriorityBuildList.IsEmpty())
        {
            RebuildList(false);
        }
    }

    // Clears the chosen list and fills it in order of importance. The methods called here use the
    // player without testing it, so the null check below has to stay ahead of them.
    void BuildResearchAI::RebuildList(bool priority)
    {
        EntityList& target = priority ? m_PriorityBuildList : m_ExtraBuildList;
        target.Clear();
        const IPlayer* player = GetPlayer();
        if (player == nullptr)
        {
            return;
        }
        if (priority)
        {
            AddColonizationResearch(target);
        }
        AddShipResearch(priority, target);
        AddShipSlotResearch(priority, target);
        if (priority)
        {
            AddCapitalShipSlotResearch(target);
        }
        AddModuleResearch(priority, target);
        // Must follow the wants above, because it looks only at what the list already holds and
        // puts the missing prerequisites in front. What is added further down goes behind all of
        // that.
        AddPrerequisites(target);
        if (priority)
        {
            AddGalaxyTravelResearch(target);
        }
        AddStarBaseResearch(target);
        AddWormHoleTravelResearch(priority, target);
        // Envoy and relationship subjects have no condition of their own: any that can be started
        // enter both lists.
        AddCandidates(Envoy, target);
        AddPactResearch(target);
        AddCandidates(Relationship, target);
        // The style value is the number of random draws, and zero adds none. AddRandomResearch
        // writes straight to the extra list, which is the target in this branch.
        if (!priority)
        {
            const int count = player->GetStyleValue(PlayerAIStyleEntry::UpgradeResearch);
            for (int i = 0; i < count; ++i)
            {
                AddRandomResearch();
            }
        }
    }

    void BuildResearchAI::AddColonizationResearch(EntityList& target) const
    {
        const IPlayer* player = GetPlayer();
        const int playerIndex = player->GetPlayerIndex();
        EntityList planets;
        player->FindPlanetsNearOwnedPlanets(planets, IsPlanetUnexplored(playerIndex), false);
        // Research for new planet types is wanted only when expansion has run dry: one unexplored
        // planet nearby, or below one that can be colonized already, is enough to add nothing.
        if (!planets.IsEmpty())
        {
            return;
        }
        player->FindPlanetsNearOwnedPlanets(planets, IsPlanetColonizeable(playerIndex), false);
        if (!planets.IsEmpty())
        {
            return;
        }
        // Planets whose type is not open to the player yet name the research that opens it.
        const auto addRequired = [&](const IsPlanetValid& filter) {
            EntityList found;
            player->FindPlanetsNearOwnedPlanets(found, filter, true);
            bool anyClosed = false;
            for (const Entity* planet : found)
            {
                const IPlanet* part = planet->GetIPlanetPtr();
                if (part != nullptr && !part->HasColonizeResearch(playerIndex))
                {
                    // Set even if AddSubject refuses the research, for example because it is
                    // already queued. The caller then still knows that a closed planet was found
                    // and does not go on to the next filter.
                    anyClosed = true;
                    AddSubject(part->GetRequiredColonizeResearch(playerIndex), target);
                }
            }
            return anyClosed;
        };
        // Neutral planets come first. Attackable ones are considered only if no neutral planet
        // nearby is of a closed type.
        if (!addRequired(IsPlanetNeutralAndEverColonizeable(playerIndex)))
        {
            addRequired(IsPlanetAttackable(playerIndex));
        }
    }

    // The ships updater picks its next ship for the same kind of list and names the research that
    // ship lacks; a null answer adds nothing.
    void BuildResearchAI::AddShipResearch(bool priority, EntityList& target) const
    {
        AddSubject(GetBuildAI()->GetShipsAI().GetUnmetResearchOfNextShip(priority), target);
    }

    void BuildResearchAI::AddShipSlotResearch(bool priority, EntityList& target) const
    {
        // More ship slots are wanted only once the next planned ship no longer fits the free
        // supply.
        if (GetBuildAI()->GetShipsAI().NextShipExceedsFreeSupply(priority))
        {
            AddLowestTierSubject(ShipSlot, target);
        }
    }

    void BuildResearchAI::AddCapitalShipSlotResearch(EntityList& target) const
    {
        const PlayerEconomyShipSlots slots = GetPlayer()->GetShipSlotRecord();
        // Both conditions must hold: no free capital ship slot and too small a share of capital
        // ships. With 3 of 3 slots used the difference is 0 and counts as full; with 3 of 4 it is
        // 1 and nothing is added. The conversion to float lets a use above the maximum come out
        // negative, which also counts as full.
        if (float(slots.maxCapitalShipSlots) - float(slots.usedCapitalShipSlots) <= 0.0f &&
            GetBuildAI()->IsCapitalShipSupplyShareLow())
        {
            AddLowestTierSubject(CapitalShipSlot, target);
        }
    }

    void BuildResearchAI::AddModuleResearch(bool priority, EntityList& target) const
    {
        // Updaters are asked in index order, so the research needed by a lower index stands
        // earlier in the list.
        for (int i = 0; i < BuildAI::PLANET_MODULE_UPDATER_COUNT; ++i)
        {
            AddSubject(GetBuildAI()->GetPlanetModulesAI(i).GetNeededResearch(priority), target);
        }
    }

    void BuildResearchAI::AddPrerequisites(EntityList& target) const
    {
        const IPlayer* player = GetPlayer();
        // A separate list is walked, because the target grows at its front while this one grows at
        // its back. Each prerequisite found is visited in turn, which follows chains: if A needs B
        // and B needs C, the walk covers A, B, C and the target becomes C, B, A, the order in
        // which they can be researched.
        EntityList work = target;
        for (auto i = work.begin(); i != work.end(); ++i)
        {
            const IResearchSubjectDefinition* def = ResearchSubjectDefOf(*i);
            Entity* missing = nullptr;
            if (def != nullptr)
            {
                player->GetPrerequisiteSubject(def->prerequisites, &missing);
            }
            // A prerequisite that is already queued is not a candidate, so it is neither listed
            // nor followed further.
            if (IsCandidate(missing))
            {
                work.PushBackUnique(missing);
                target.PushFrontUnique(missing);
            }
        }
    }

    float BuildResearchAI::GetHomeSystemFriendlyShare() const
    {
        const IPlayer* player = GetPlayer();
        const Entity* home = player != nullptr ? player->GetHomePlanet() : nullptr;
        const IChild* child = home != nullptr ? home->GetIChildPtr() : nullptr;
        const Entity* star = child != nullptr ? child->GetStar() : nullptr;
        const IParent* parent = star != nullptr ? star->GetIParentPtr() : nullptr;
        // With no home planet or no star for it the share is 0, which leaves the decision in
        // IsTravelTime to the clock.
        if (parent == nullptr)
        {
            return 0.0f;
        }
        int colonizable = 0;
        int friendly = 0;
        for (const Entity* planet : parent->GetPlanets())
        {
            const IPlanet* part = planet->GetIPlanetPtr();
            const IPlanetDefinition* def = part != nullptr ? part->GetPlanetDef() : nullptr;
            if (def != nullptr && def->isColonizable)
            {
                ++colonizable;
            }
            const IPlayerOwned* owned = planet->GetIPlayerOwnedPtr();
            const int owner = owned != nullptr ? owned->GetPlayerIndex() : -1;
            if (owner >= 0 && player->IsFriendlyPlayer(owner))
            {
                ++friendly;
            }
        }
        return colonizable == 0 ? 1.0f : float(friendly / colonizable);
    }

    // Past 2700 game seconds the answer is true without a look at the home system; until then the
    // home system's share decides.
    bool BuildResearchAI::IsTravelTime() const
    {
        return float(g_TimeSystem.GetGameSeconds()) > RESEARCH_TRAVEL_TIME ||
               GetHomeSystemFriendlyShare() >= RESEARCH_TRAVEL_HOME_SHARE;
    }

    void BuildResearchAI::AddGalaxyTravelResearch(EntityList& target) const
    {
        const IPlayer* player = GetPlayer();
        const EntityList& travel = m_Categories[GalaxyTravel];
        const Galaxy* galaxy = GalaxyOf(GetOwner());
        const EntityList* stars = galaxy != nullptr ? galaxy->GetStarEntities() : nullptr;
        // Nothing is added if travel is already allowed, if no travel subject can be started, or
        // if the galaxy has fewer than two stars and there is nowhere to travel to.
        if (player->GetResearchBoolModifier(ResearchBoolModifierType::AllowGalaxyTravel) ||
            std::none_of(travel.begin(), travel.end(), [this](const Entity* subject) { return IsCandidate(subject); }) ||
            stars == nullptr || stars->Size() < 2)
        {
            return;
        }
        if (IsTravelTime())
        {
            AddCandidates(GalaxyTravel, target);
        }
    }

    void BuildResearchAI::AddStarBaseResearch(EntityList& target) const
    {
        EntityList missions;
        GetPlayer()->GetMissionManagement().CollectMissions(missions, MissionType::BuildStarBase);
        // Star base research waits for a mission that asks for a star base; without one neither
        // list contains it on this account.
        if (!missions.IsEmpty())
        {
            AddCandidates(StarBase, target);
        }
    }

    void BuildResearchAI::AddWormHoleTravelResearch(bool priority, EntityList& target)
    {
        const IPlayer* player = GetPlayer();
        const EntityList& travel = m_Categories[WormHoleTravel];
        // Only the priority list waits for the travel time; the extra list may take this research
        // earlier. Both stop once the modifier is held or nothing can be started, which also saves
        // the scan of the orbit bodies.
        if ((priority && !IsTravelTime()) || player->GetResearchBoolModifier(ResearchBoolModifierType::AllowWormHoleTravel) ||
            std::none_of(travel.begin(), travel.end(), [this](const Entity* subject) { return IsCandidate(subject); }))
        {
            return;
        }
        const Galaxy* galaxy = GalaxyOf(GetOwner());
        const EntityList* bodies = galaxy != nullptr ? galaxy->GetOrbitBodyEntities() : nullptr;
        // The flag is kept between calls: once this player has detected a wormhole, the orbit
        // bodies are not scanned again. This is why the method is not const.
        if (!m_HasDetectedWormHole && bodies != nullptr)
        {
            const int playerIndex = player->GetPlayerIndex();
            m_HasDetectedWormHole = std::any_of(bodies->begin(), bodies->end(), [playerIndex](const Entity* body) {
                const IOrbitBody* part = body->GetIOrbitBodyPtr();
                const PlayerOrbitBodyInfo* info = part != nullptr ? part->GetConstPlayerOrbitBodyInfo(playerIndex) : nullptr;
                // A non-null info implies a non-null part, so the part can be used here without
                // another test.
                return info != nullptr && info->IsDetected() && part->GetDefinition() != nullptr &&
                       part->GetDefinition()->isWormhole;
            });
        }
        if (m_HasDetectedWormHole)
        {
            AddCandidates(WormHoleTravel, target);
        }
    }

    void BuildResearchAI::AddPactResearch(EntityList& target) const
    {
        const IPlayer* player = GetPlayer();
        const Galaxy* galaxy = GalaxyOf(GetOwner());
        const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        if (players == nullptr)
        {
            return;
        }
        const int playerIndex = player->GetPlayerIndex();
        for (int other = 0; other < RESEARCH_PLAYER_SLOTS; ++other)
        {
            const IPlayer* otherPlayer = other != playerIndex ? PlayerOf(players->GetNormalPlayer(other)) : nullptr;
            // The regard has to be mutual. Ratings of 15 and 14.6 pass, while 15 and 14 do not,
            // however high the better one is.
            if (otherPlayer != nullptr &&
                otherPlayer->GetDiplomacyAI().GetRelationship(playerIndex, true) > RESEARCH_PACT_RATING &&
                player->GetDiplomacyAI().GetRelationship(other, true) > RESEARCH_PACT_RATING)
            {
                AddCandidates(Pact, target);
                // One suitable partner is enough: the candidates are the same for every partner,
                // so further players could add nothing.
                return;
            }
        }
    }

    void BuildResearchAI::AddLowestTierSubject(Category category, EntityList& target) const
    {
        Entity* lowest = nullptr;
        int lowestTier = 0;
        for (Entity* subject : m_Categories[category])
        {
            const IResearchSubjectDefinition* def = ResearchSubjectDefOf(subject);
            if (def == nullptr || IsResearchSubjectAtMax(subject))
            {
                continue;
            }
            // The strict comparison keeps the first of equal tiers: with tiers 3, 1, 1 the second
            // subject wins.
            if (lowest == nullptr || def->tier < lowestTier)
            {
                lowest = subject;
                lowestTier = def->tier;
            }
        }
        // If the lowest subject already has a level queued, AddSubject refuses it and nothing is
        // added. No higher tier is taken in its place, so slot research advances one subject at a
        // time.
        AddSubject(lowest, target);
    }

    float BuildResearchAI::GetRandomWeight(const Entity& subject) const
    {
        const IResearchSubject* part = ResearchSubjectPartOf(&subject);
        const IResearchSubjectDefinition* def = ResearchSubjectDefOf(&subject);
        if (part == nullptr || def == nullptr)
        {
            return 0.0f;
        }
        float weight = def->priority;
        if (part->GetCurrentLevel() < def->maxNumResearchLevels)
        {
            // Subjects already begun are favoured. A priority of 2 gives a weight of 4 at level 0
            // and 6 at level 1.
            weight *= float(part->GetCurrentLevel() + 2);
        }
        // Only population cap subjects go on to the planet type check; for the others the weight
        // is final. The const_cast serves the lookup alone, and the subject is not changed.
        if (!m_Categories[PopulationCap].Contains(const_cast<Entity*>(&subject)))
        {
            return weight;
        }
        const IPlayer* player = GetPlayer();
        for (int planetType = 0; planetType < LinkedPlanetType::EnumSize; ++planetType)
        {
            const bool isLinked = std::any_of(def->floatModifierTables.begin(), def->floatModifierTables.end(),
                                              [planetType](const ResearchFloatModifierTable& table) {
                                                  return table.modifierType ==
                                                             ResearchFloatModifierType::PlanetPopulationCapAdjustment &&
                                                         table.linkedPlanetType == planetType;
                                              });
            const EntityList& planets = player->GetOwnedPlanets();
            const bool isOwned = isLinked && std::any_of(planets.begin(), planets.end(), [planetType](const Entity* planet) {
                                     const IPlanet* planetPart = planet->GetIPlanetPtr();
                                     const IPlanetDefinition* planetDef =
                                         planetPart != nullptr ? planetPart->GetPlanetDef() : nullptr;
                                     return planetDef != nullptr && planetDef->planetTypeForResearch == planetType;
                                 });
            if (isOwned)
            {
                // Raises low weights and leaves high ones alone: 4 becomes 5, while 6 stays 6.
                // Several matching planet types do not add up.
                weight = std::max(weight, RESEARCH_OWNED_PLANET_TYPE_WEIGHT);
            }
        }
        return weight;
    }

    // Adds at most one subject to the extra list by a weighted draw. Repeated calls yield
    // different subjects, because those already listed are filtered out.
    void BuildResearchAI::AddRandomResearch()
    {
        const IPlayer* player = GetPlayer();
        EntityList eligible;
        float total = 0.0f;
        for (Entity* subject : player->GetResearchSubjects())
        {
            const IResearchSubject* part = ResearchSubjectPartOf(subject);
            const IResearchSubjectDefinition* def = ResearchSubjectDefOf(subject);
            // Beyond the tests of IsCandidate, the subject's field must be a valid index before
            // GetFutureTier is asked about it, its tier must not exceed that answer, and its
            // prerequisites must be met.
            if (part == nullptr || def == nullptr || part->GetCurrentLevel() == def->maxNumResearchLevels ||
                part->GetQueuedLevels(UISimulationContext::Simulation) > 0 || def->researchField < 0 ||
                def->researchField >= ResearchField::EnumSize || def->tier > player->GetFutureTier(def->researchField) ||
                !player->ArePrerequisitesMet(def->prerequisites, true, false) || m_ExtraBuildList.Contains(subject))
            {
                continue;
            }
            const float weight = GetRandomWeight(*subject);
            // Subjects without a positive weight stay out, so the running sum below rises with
            // each entry.
            if (weight > 0.0f)
            {
                eligible.PushBack(subject);
                total += weight;
            }
        }
        // Drawn from the deterministic stream, so the order of the subjects and the number of
        // calls affect the result and must be the same on every machine in a synchronized game.
        const float drawn = g_Core.GetDeterministicRandomStream().RandomFloat(0.0f, total);
        float sum = 0.0f;
        for (Entity* subject : eligible)
        {
            sum += GetRandomWeight(*subject);
            // Each subject owns a stretch of the range as long as its weight. With weights 2, 3
            // and 5 and a draw of 4, the sums are 2 and then 5, so the second is taken. This
            // relies on GetRandomWeight giving the same values as in the first pass.
            if (sum > drawn)
            {
                AddSubject(subject, m_ExtraBuildList);
                return;
            }
        }
    }

    bool BuildResearchAI::Step()
    {
        // The choice between the two lists is left to the shared helper; this class supplies only
        // the way one list is worked through.
        return StepPriorityThenExtra(GetBuildAI(), m_PriorityBuildList, m_ExtraBuildList,
                                     [this](EntityList& list, bool priority) { return TryList(list, priority); });
    }

    // Returns false only when the subject in front cannot be afforded. For any other obstacle, and
    // when the list is used up, it returns true.
    bool BuildResearchAI::TryList(EntityList& list, bool priority)
    {
        // While the front subject lacks labs, nothing is bought and the list stays as it is. This
        // is asked once, before the loop; subjects that move up later are judged by their upgrade
        // status.
        if (GetFirstNeededLabField(priority) != -1)
        {
            return true;
        }
        bool result = true;
        while (!list.IsEmpty())
        {
            const int status = TryResearch(**list.begin());
            // The subject that stops the loop stays in front for the next attempt. With A
            // affordable and B not, A is started and removed, B becomes the first entry and the
            // result is false.
            if (status != IResearchSubject::UpgradeStatus::CAN_BE_UPGRADED)
            {
                result = status != IResearchSubject::UpgradeStatus::CANNOT_AFFORD;
                break;
            }
            list.PopFront();
        }
        return list.IsEmpty() ? true : result;
    }

    int BuildResearchAI::TryResearch(Entity& subject)
    {
        IResearchSubject* part = subject.GetIResearchSubjectPtr();
        const IPlayer* player = GetPlayer();
        if (part == nullptr || player == nullptr)
        {
            // Any status other than CAN_BE_UPGRADED and CANNOT_AFFORD would do: TryList then
            // stops, leaves the entry in place and returns true.
            return IResearchSubject::UpgradeStatus::PREREQUISITES_NOT_MET;
        }
        // Queued levels count as reached, so the price is that of the level this purchase would
        // add: with one level done and one queued it is asked for 2.
        const int levels = part->GetCurrentLevel() + part->GetQueuedLevels(UISimulationContext::Simulation);
        const Price price = part->GetUpgradePrice(levels);
        BuildAI& buildAI = *GetBuildAI();
        // The market is used before the status is read, so that what these trades bring in counts
        // when the subject is checked for affordability.
        buildAI.BuyMissingResource(Resource::Metal, price);
        buildAI.BuyMissingResource(Resource::Crystal, price);
        buildAI.SellResourcesForCredits(price);
        const int status = part->GetUpgradeStatus(false, false, UISimulationContext::Simulation);
        if (status == IResearchSubject::UpgradeStatus::CAN_BE_UPGRADED)
        {
            // The price is read and recorded before StartUpgrade, which may change the level
            // counts it depends on. Only the credits part enters the spending record.
            const int paidLevels = part->GetCurrentLevel() + part->GetQueuedLevels(UISimulationContext::Simulation);
            buildAI.AddSpending(BuildSpendingType::Research, part->GetUpgradePrice(paidLevels).m_Credits);
            const int difficulty = player->GetComputerPlayerDifficulty();
            part->StartUpgrade(difficulty != PlayerAIDifficulty::Nightmare && difficulty != PlayerAIDifficulty::Impossible);
        }
        return status;
    }

    // Returns the research field in which labs are short for the subject, or -1 if there are
    // enough or the question does not apply.
    int BuildResearchAI::GetNeededLabField(const Entity* subject) const
    {
        const IResearchSubject* part = ResearchSubjectPartOf(subject);
        const IResearchSubjectDefinition* def = ResearchSubjectDefOf(subject);
        const IPlayer* player = GetPlayer();
        // A finished subject needs no labs unless it works only while its tier's labs exist; such
        // a subject can still report a shortage at its last level.
        if (part == nullptr || def == nullptr || player == nullptr ||
            (part->GetCurrentLevel() >= def->maxNumResearchLevels && !def->onlyWorksIfTierLabsExist) ||
            def->researchField < 0 || def->researchField >= ResearchField::EnumSize)
        {
            return -1;
        }
        const Galaxy* galaxy = GalaxyOf(GetOwner());
        const GameplayConstants* constants = galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        const int required = constants != nullptr ? constants->GetTierLabCount(def->tier) : 0;
        // Queued labs count as well, so a shortage is not reported again while the missing labs
        // are on their way. With 3 required, 2 built or queued return the field and 3 return -1.
        // Without gameplay constants the requirement is 0.
        return player->GetBuiltAndQueuedLabCount(def->researchField) < required ? int(def->researchField) : -1;
    }

    // Only the entry in front matters, since TryList cannot get past it; an empty list needs no
    // labs.
    int BuildResearchAI::GetFirstNeededLabField(bool priority) const
    {
        const EntityList& list = priority ? m_PriorityBuildList : m_ExtraBuildList;
        return list.IsEmpty() ? -1 : GetNeededLabField(*list.begin());
    }

    void BuildResearchAI::DebugRender(int x, const Color& color) const
    {
        BuildPlanetModulesAI::RenderEntityLists(m_PriorityBuildList, m_ExtraBuildList, x, color);
    }
}
