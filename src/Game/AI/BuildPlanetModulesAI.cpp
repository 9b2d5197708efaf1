/*
 * Decides which planet modules a computer player wants, which planet gets them and where around
 * that planet they stand, then orders them. Refresh rebuilds the priority list and Begin the extra
 * list when nothing has priority; Step hands the lists to TryList, which finds a planet for the
 * front module and lets BuildModuleAt place, finance and order it. A module that fails for another
 * reason than resources leaves its planet in m_pPlanetToUpgrade, which NeedsPlanetUpgrade reports
 * on. The choices draw from the shared deterministic stream, so the number and order of draws must
 * stay the same on every machine.
 */
#include "Game/AI/BuildPlanetModulesAI.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Math/Vector3.h"
#include "Game/AI/BuildAI.h"
#include "Game/AI/BuildAIListStep.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/FrigateRoles.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IAbilityContainerDef.h"
#include "Game/Entity/Interfaces/IAbilityDef.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/PlanetPredicates.h"
#include "Game/Entity/Support/ArchivableDummyEntityPtrList.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Entity/Support/BuffLevelFloatTable.h"
#include "Game/Entity/Support/EntityIDField.h"
#include "Game/Entity/Support/FleetInfo.h"
#include "Game/Entity/Support/MissionType.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/MissionManagement.h"
#include "Game/Player/Price.h"
#include "Game/Space/GalaxyPosition.h"

#include <algorithm>
#include <cfloat>
#include <iterator>
#include <vector>

namespace Kvar
{
    // Serves both directions, so the saved names and their order are written down once. The one
    // difference is the planet reference, which a reader without a build AI consumes but does not
    // keep.
    template <class IO>
    void BuildPlanetModulesAI::Transfer(IO& io)
    {
        io.Bool(u"stateSkipped", m_StateSkipped);
        TransferDummyEntityPtrList(io, u"priorityBuildList", m_PriorityBuildList);
        TransferDummyEntityPtrList(io, u"extraBuildList", m_ExtraBuildList);
        // The field is still read in this case, so that buildType after it is found in its place;
        // m_pPlanetToUpgrade keeps the value it had.
        if (IO::IS_READING && GetBuildAI() == nullptr)
        {
            // A surplus item read into scratch: its planet must not become a
            // fix-up of an object that is gone by then.
            EntityIDField::Read(io.GetArchive(), u"planetToUpgrade");
        }
        else
        {
            TransferEntityPtr(io, u"planetToUpgrade", m_pPlanetToUpgrade);
        }
        io.Enum(u"buildType", m_BuildType);
    }

    void BuildPlanetModulesAI::Read(Archive& archive)
    {
        // Both lists are emptied first, so that no entry from before the read stays among the
        // loaded ones.
        m_PriorityBuildList.Clear();
        m_ExtraBuildList.Clear();
        ArchiveReader io{archive};
        Transfer(io);
    }

    void BuildPlanetModulesAI::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Sums the skip flag, both lists, the planet's entity ID and the build type, the same members
    // that Transfer saves. The sum is unsigned, so an overflow wraps the same way everywhere. IDs
    // are used rather than pointers, whose values differ from one machine to the next.
    uint32_t BuildPlanetModulesAI::GetCheckSum() const
    {
        uint32_t sum = m_StateSkipped ? 1u : 0u;
        sum += CalculateEntityListCheckSum(m_PriorityBuildList);
        sum += CalculateEntityListCheckSum(m_ExtraBuildList);
        if (m_pPlanetToUpgrade != nullptr)
        {
            sum += uint32_t(m_pPlanetToUpgrade->GetEntityID());
        }
        return sum + uint32_t(m_BuildType);
    }

    namespace
    {
        // The safety a planet needs, its units' strength over the enemies'
        // last seen there: a defence goes where there is a fight to hold, a
        // civilian module only where it is well protected.
        constexpr float MODULES_TACTICAL_SAFETY = 0.5f;
        // IsPlanetSafeEnough asks for a ratio strictly above these values. A ratio of 1.0 is
        // therefore enough for a defence but not for a civilian module.
        constexpr float MODULES_CIVILIAN_SAFETY = 1.25f;
        // The defence kind's cannon: one draw of a hundred at every rebuild.
        constexpr int MODULES_CANNON_DRAW_RANGE = 100;
        // The index drawn from a range of 100 runs from 0 to 99, so the values 81 to 99 pass: 19
        // draws in a hundred.
        constexpr int MODULES_CANNON_DRAW_ABOVE = 80;
        // One frigate factory per so many planets, in single precision.
        constexpr float MODULES_PLANETS_PER_FRIGATE_FACTORY = 2.3333333f;
        // Labs of a field are wanted up to the last tier's lab count.
        constexpr int MODULES_LAST_LAB_TIER = PlayerResearch::TIER_COUNT - 1;
        // How many times the lab count of the strongest other field a field may have and still get
        // one more; the first value is for the fields the player's style favours.
        constexpr float MODULES_FAVOURED_LAB_SHARE = 2.0f;
        constexpr float MODULES_OTHER_LAB_SHARE = 1.5f;
        // Another kind of defence comes only after the weapon and hangar defences.
        constexpr int MODULES_DEFENSES_BEFORE_OTHERS = 4;
        // Counted per planet and per role, so one planet may hold two of each of the other kinds.
        constexpr int MODULES_MAX_OTHER_DEFENSES = 2;
        // The number of times PickDefenseModule offers the weapon, hangar and mine roles, against
        // once for the other roles.
        constexpr int MODULES_HEAVY_DEFENSE_WEIGHT = 3;

        // Null for a null entity as well as for one that is no planet module, so callers can pass
        // list entries and references without testing them first.
        const IPlanetModuleDefinition* ModulesDefinitionOf(const Entity* module)
        {
            const IPlanetModule* part = module != nullptr ? module->GetIPlanetModulePtr() : nullptr;
            return part != nullptr ? part->GetPlanetModuleDefinition() : nullptr;
        }

        // Null when the entity is null, is no planet or has no modules; the helpers below turn
        // that into a count of zero or a false.
        const PlanetModules* ModulesOfPlanet(const Entity* planet)
        {
            const IPlanet* part = planet != nullptr ? planet->GetIPlanetPtr() : nullptr;
            return part != nullptr ? part->GetModules() : nullptr;
        }

        int CountPlanetModules(const Entity& planet, PlanetModuleRoleType::Enum role)
        {
            const PlanetModules* modules = ModulesOfPlanet(&planet);
            return modules != nullptr ? modules->CountModulesByRole(role) : 0;
        }

        // Asks about the slots alone. Whether the module could be ordered there is the separate
        // question CollectCandidatePlanets puts to the planet.
        bool HasFreeModuleSlot(const Entity& planet, const Entity& module)
        {
            const PlanetModules* modules = ModulesOfPlanet(&planet);
            return modules != nullptr && module.GetDef() != nullptr &&
                   modules->CheckModuleSlots(module.GetDef()->name, true, true, false, false, nullptr);
        }

        bool HasResourceAsteroid(const Entity& planet)
        {
            const IPlanet* part = planet.GetIPlanetPtr();
            return part != nullptr && !part->GetResourceAsteroids().IsEmpty();
        }

        // An empty list costs no draw, any other list costs one. Whether a list is empty therefore
        // decides how far the shared stream moves, and callers must build their lists from game
        // state that is the same on every machine.
        Entity* DrawModulesEntity(EntityList& list)
        {
            if (list.IsEmpty())
            {
                return nullptr;
            }
            return *list.GetIterator(g_Core.GetDeterministicRandomStream().RandomIndex(list.Size()));
        }

        // Two styles, Research and Economic, share the NonCombat field. Fields outside the three
        // cases are favoured by no style.
        bool IsLabFieldFavoured(ResearchField::Enum field, PlayerAIStyle::Enum style)
        {
            switch (field)
            {
            case ResearchField::Combat: return style == PlayerAIStyle::Aggressive;
            case ResearchField::Defense: return style == PlayerAIStyle::Defensive;
            case ResearchField::NonCombat: return style == PlayerAIStyle::Research || style == PlayerAIStyle::Economic;
            default: return false;
            }
        }
    }

    // What is missing and where it goes.

    Entity* BuildPlanetModulesAI::GetNeededResearch(bool priority) const
    {
        // Just the front module is asked about, because TryList works from the front and stops at
        // the first module it can't finish.
        const EntityList& list = ListOf(priority);
        const IPlanetModuleDefinition* def = list.IsEmpty() ? nullptr : ModulesDefinitionOf(*list.begin());
        return def != nullptr ? GetMissingResearch(&def->prerequisites) : nullptr;
    }

    // Tells whether the front module waits for more slots of this type. TryList uses it to hold
    // back, and asks once for civilian and once for tactical slots; a module of the other type
    // answers false.
    bool BuildPlanetModulesAI::NeedsPlanetUpgrade(PlanetUpgradeModuleSlotType::Enum slotType, bool priority) const
    {
        const EntityList& list = ListOf(priority);
        const Entity* module = list.IsEmpty() ? nullptr : *list.begin();
        const IPlanetModuleDefinition* def = ModulesDefinitionOf(module);
        const IPlayer* player = GetPlayer();
        if (def == nullptr || player == nullptr || def->planetUpgradeSlotType != slotType)
        {
            return false;
        }
        // A planet was already settled on by an earlier TryList, so the question narrows to that
        // one. The need ends as soon as a slot is free there, even if other planets are still
        // full.
        if (m_pPlanetToUpgrade != nullptr)
        {
            return !HasFreeModuleSlot(*m_pPlanetToUpgrade, *module);
        }
        const EntityList& planets = player->GetOwnedPlanets();
        // Without a settled planet, one free slot anywhere is enough to make an upgrade
        // unnecessary. For a player without planets none_of answers true.
        return std::none_of(planets.begin(), planets.end(),
                            [module](const Entity* planet) { return HasFreeModuleSlot(*planet, *module); });
    }

    // Static and given the player's entity, so that a lambda can call it without the updater. An
    // entity that is null or no player means no threat.
    bool BuildPlanetModulesAI::IsPlanetThreatened(Entity& planet, const Entity* playerEntity)
    {
        const IPlayer* player = playerEntity != nullptr ? playerEntity->GetIPlayerPtr() : nullptr;
        return player != nullptr && player->IsPlanetThreatened(planet);
    }

    // Tells whether the planet's upgrade path for the module's slot type has a stage left.
    // CollectCandidatePlanets uses it to accept planets that have no free slot at present.
    bool BuildPlanetModulesAI::CanGrowSlots(const Entity& module, const Entity& planet)
    {
        const IPlanetModuleDefinition* def = ModulesDefinitionOf(&module);
        // A module without a definition gets the Invalid type and is turned away by the check
        // below, before the type is used to look up a path.
        const PlanetUpgradeModuleSlotType::Enum slotType =
            def != nullptr ? def->planetUpgradeSlotType : PlanetUpgradeModuleSlotType::Invalid;
        // No upgrade path adds slots of another type, so nothing can grow them.
        if (!VerifyText(slotType == PlanetUpgradeModuleSlotType::Civilian ||
                            slotType == PlanetUpgradeModuleSlotType::Tactical,
                        u"false"))
        {
            return false;
        }
        const IPlanet* part = planet.GetIPlanetPtr();
        const PlanetUpgrade* upgrade = part != nullptr ? part->GetPlanetUpgrade() : nullptr;
        if (upgrade == nullptr)
        {
            return false;
        }
        const PlanetUpgradePath& path = upgrade->GetPath(PlanetUpgradeModuleSlotType::GetPathType(slotType));
        // Any answer but LastStageUpgraded counts as room to grow, including those where the next
        // stage can't be queued at the moment.
        return path.GetCanQueueNextStageStatus(false, UISimulationContext::Simulation) !=
               PlanetUpgradePath::LastStageUpgraded;
    }

    // Compares the player's own units at the planet with the enemy fleet last detected there and
    // asks for a ratio above the threshold. The enemy side is what the player remembers, not what
    // is there now.
    bool BuildPlanetModulesAI::IsPlanetSafeEnough(Entity& planet, float threshold) const
    {
        IOrbitBody* body = planet.GetIOrbitBodyPtr();
        const Entity* owner = GetOwner();
        const PlayerOrbitBodyInfo* info =
            body != nullptr && owner != nullptr ? body->GetPlayerOrbitBodyInfoForEntity(*owner) : nullptr;
        if (info == nullptr)
        {
            // Nothing known of the planet: no enemy strength recorded there either.
            return true;
        }
        // The friendly strength is added up anew at each call from the units now at the planet, so
        // the answer can change between the building of a list and the attempt to build from it.
        FleetInfo friendly;
        friendly.AddEntities(info->GetAttackableFriendlyChildren(), owner);
        return FleetInfo::GetKillTimeRatio(info->GetLastDetectedFleetInfoOfEnemyEntities(), friendly) > threshold;
    }

    // The lists.

    Entity* BuildPlanetModulesAI::PickModuleOfRole(PlanetModuleRoleType::Enum role, bool any) const
    {
        // Collects the race's modules of the role and draws one of them evenly. With any set,
        // modules whose research is still out of reach are taken too. Null when nothing qualifies,
        // and then no draw is made.
        const IPlayer* player = GetPlayer();
        const IPlayerDef* race = GetRace();
        // The role indexes the role groups below, hence the range check. The race is found through
        // the player, so a race here also means that player is not null.
        if (race == nullptr || g_EntitySystem == nullptr || role < 0 || role >= PlanetModuleRoleType::EnumSize)
        {
            return nullptr;
        }
        // A role group holds the race's first nine modules of the role, all that may be picked.
        EntityList collected;
        for (const EntityDefName& name : race->entities.planetModuleInfo.roleGroups[role])
        {
            // The player's own reference entity is used, so that the research check and later
            // definition lookups see this player's version.
            Entity* module = g_EntitySystem->GetEntityRefForPlayer(name, player->GetPlayerIndex());
            if (module != nullptr && (any || IsModuleReachable(*module)))
            {
                collected.PushBack(module);
            }
        }
        return DrawModulesEntity(collected);
    }

    // A module without a definition lists no prerequisites and so counts as reachable, as long as
    // the owner is a player.
    bool BuildPlanetModulesAI::IsModuleReachable(const Entity& module) const
    {
        const IPlanetModuleDefinition* def = ModulesDefinitionOf(&module);
        return IsResearchReachable(def != nullptr ? &def->prerequisites : nullptr);
    }

    // Two different questions under one name: for the priority list, whether the research AI names
    // this field as the first it lacks a lab for; for the extra list, whether the field may grow
    // without running too far ahead of the others.
    bool BuildPlanetModulesAI::WantsLab(ResearchField::Enum field, bool priority) const
    {
        const IPlayer* player = GetPlayer();
        if (player == nullptr || GetBuildAI() == nullptr)
        {
            return false;
        }
        // One field at most can match, so a priority rebuild asks for labs of a single field.
        if (priority)
        {
            return GetBuildAI()->GetResearchAI().GetFirstNeededLabField(true) == field;
        }
        if (field != ResearchField::Combat && field != ResearchField::Defense && field != ResearchField::NonCombat)
        {
            return false;
        }
        const int have = player->GetBuiltAndQueuedLabCount(field);
        int other = 0;
        // Diplomacy and PactBonus labs count toward the largest other field, although this
        // function asks for no extra labs of those two.
        for (const ResearchField::Enum compared : {ResearchField::Combat, ResearchField::Defense,
                                                   ResearchField::NonCombat, ResearchField::Diplomacy,
                                                   ResearchField::PactBonus})
        {
            if (compared != field)
            {
                other = std::max(other, player->GetBuiltAndQueuedLabCount(compared));
            }
        }
        const Galaxy* galaxy = GalaxyOf(GetOwner());
        const GameplayConstants* constants = galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        // Without constants the limit is 0, no count is below it, and no extra lab is wanted.
        const int most = constants != nullptr ? constants->GetTierLabCount(MODULES_LAST_LAB_TIER) : 0;
        const float share =
            IsLabFieldFavoured(field, player->GetStyle()) ? MODULES_FAVOURED_LAB_SHARE : MODULES_OTHER_LAB_SHARE;
        // With 2 labs in the strongest other field, an ordinary field gets another while it has up
        // to 3 and a favoured one while it has up to 4. When no field has a lab, 0 <= 0 holds, so
        // the first lab is allowed.
        return have < most && float(have) <= float(other) * share;
    }

    bool BuildPlanetModulesAI::WantsFrigateFactory() const
    {
        const IPlayer* player = GetPlayer();
        if (player == nullptr)
        {
            return false;
        }
        const int factories = player->CountOwnedPlanetModules(PlanetModuleRoleType::FRIGATEFACTORY, false);
        // Five planets give about 2.14: a player with two factories wants a third, a player with
        // three does not.
        const float wanted = float(player->GetOwnedPlanets().Size()) / MODULES_PLANETS_PER_FRIGATE_FACTORY;
        // The test for none matters for a player without planets, where the quotient is 0 and
        // would ask for nothing.
        return factories == 0 || wanted > float(factories);
    }

    // Weighs ports against planets and trade partners. The priority list adds two conditions: a
    // port must be reachable by research, and a first port is wanted at once when there is a
    // partner to trade with.
    bool BuildPlanetModulesAI::WantsTradePort(bool priority) const
    {
        const IPlayer* player = GetPlayer();
        if (player == nullptr)
        {
            return false;
        }
        const int ports = player->CountOwnedPlanetModules(PlanetModuleRoleType::TRADEPORT, false);
        int partners = 0;
        for (int other = 0; other < MAX_NORMAL_PLAYERS; ++other)
        {
            // Each trade alliance counts as one more reason for a port, on the same footing as an
            // owned planet.
            partners += player->IsAllied(other, AllianceType::Trade, UISimulationContext::Simulation) ? 1 : 0;
        }
        if (priority)
        {
            // Used here as a test, but the pick draws from the shared stream whenever it finds a
            // module. Dropping or repeating it would shift the draws that follow.
            if (PickModuleOfRole(PlanetModuleRoleType::TRADEPORT, false) == nullptr)
            {
                return false;
            }
            if (ports == 0 && partners > 0)
            {
                return true;
            }
        }
        // With 3 planets, 2 ports and 1 partner the sum is 2, so another port is wanted; with 3
        // planets, 4 ports and 1 partner it is 0 and none is. A player with exactly one port wants
        // a second whatever the sum.
        return ports == 1 || player->GetOwnedPlanets().Size() - ports + partners > 0;
    }

    bool BuildPlanetModulesAI::WantsRefinery(bool priority) const
    {
        const IPlayer* player = GetPlayer();
        // The pick is made for the priority list alone, since the operands before it end the test
        // early. As in WantsTradePort, it costs a draw when it finds something.
        if (player == nullptr || (priority && PickModuleOfRole(PlanetModuleRoleType::REFINERY, false) == nullptr))
        {
            return false;
        }
        const EntityList& planets = player->GetOwnedPlanets();
        const int withAsteroids = int(std::count_if(planets.begin(), planets.end(),
                                                    [](const Entity* planet) { return HasResourceAsteroid(*planet); }));
        // One refinery for two planets with asteroids, rounded down: five such planets allow two
        // refineries, a single one allows none.
        return withAsteroids / 2 - player->CountOwnedPlanetModules(PlanetModuleRoleType::REFINERY, false) > 0;
    }

    // True when some owned planet has this player's culture below zero and no culture module yet.
    // One such planet is enough, and which one it is gets decided later by ChooseCivilianPlanet.
    bool BuildPlanetModulesAI::WantsCulture() const
    {
        const IPlayer* player = GetPlayer();
        if (player == nullptr)
        {
            return false;
        }
        const int playerIndex = player->GetPlayerIndex();
        const EntityList& planets = player->GetOwnedPlanets();
        return std::any_of(planets.begin(), planets.end(), [playerIndex](const Entity* planet) {
            const IPlanet* part = planet->GetIPlanetPtr();
            return part != nullptr && part->GetPlayerCulture(playerIndex) < 0.0f &&
                   CountPlanetModules(*planet, PlanetModuleRoleType::CULTURE) == 0;
        });
    }

    // Draws in two stages: one module for each offer of a role, then one among those offers. Roles
    // with no module to pick leave no entry, so the weights shift toward the roles that have one.
    Entity* BuildPlanetModulesAI::PickDefenseModule(bool any) const
    {
        EntityList work;
        const auto pick = [this, any, &work](PlanetModuleRoleType::Enum role) {
            if (Entity* module = PickModuleOfRole(role, any))
            {
                work.PushBack(module);
            }
        };
        // If each role yields a module, the list holds 3 times 3 entries from here and 5 from
        // below, so these three roles make up 9 of 14. The picks are repeated rather than copied,
        // so a role can enter with different modules.
        for (int pass = 0; pass < MODULES_HEAVY_DEFENSE_WEIGHT; ++pass)
        {
            for (const PlanetModuleRoleType::Enum role : {PlanetModuleRoleType::WEAPONDEFENSE,
                                                          PlanetModuleRoleType::HANGARDEFENSE,
                                                          PlanetModuleRoleType::SPACEMINE})
            {
                pick(role);
            }
        }
        for (const PlanetModuleRoleType::Enum role :
             {PlanetModuleRoleType::ANTIMATTERRECHARGER, PlanetModuleRoleType::JUMPBLOCKER,
              PlanetModuleRoleType::NANOWEAPONJAMMER, PlanetModuleRoleType::REPAIRPLATFORM,
              PlanetModuleRoleType::SHIELDGENERATOR})
        {
            pick(role);
        }
        return DrawModulesEntity(work);
    }

    // Draws a lab role of the field, then a module of that role. The priority flag is passed on as
    // any, so a needed lab is listed even when its research is out of reach so far;
    // GetNeededResearch then reports what it lacks.
    Entity* BuildPlanetModulesAI::PickLab(ResearchField::Enum field, bool priority) const
    {
        const ResearchLabModuleRoles roles = ResearchField::GetLabModuleRoles(field);
        // Checked before the draw, since an index can't be drawn from an empty set of roles.
        if (!Verify(!roles.IsEmpty()))
        {
            return nullptr;
        }
        // One draw even when the field has a single lab role.
        const int index = g_Core.GetDeterministicRandomStream().RandomIndex(roles.Size());
        return PickModuleOfRole(roles[index], priority);
    }

    // The priority list takes one module of a kind per rebuild, the extra list as many as the
    // style says. The player is not tested here; RebuildList returns before this point when there
    // is none.
    int BuildPlanetModulesAI::GetStyleCount(bool priority, int entry) const
    {
        return priority ? 1 : GetPlayer()->GetStyleValue(PlayerAIStyleEntry::Enum(entry));
    }

    // Keeps a module off the list unless some planet would take it now. The planet found is not
    // kept: TryList searches again when it gets to the module, because things may have changed by
    // then. The search shuffles and draws, so each offer of a module moves the shared stream.
    void BuildPlanetModulesAI::OfferModule(Entity* module, EntityList& list) const
    {
        if (module != nullptr && FindBuildPlanet(*module) != nullptr)
        {
            list.PushBack(module);
        }
    }

    namespace
    {
        // The work list in a drawn order, of which the first count go to the list.
        void AppendShuffledModules(EntityList& work, int count, EntityList& list)
        {
            // The whole list is shuffled even when one entry is taken, so that each offer has the
            // same chance. A count of zero or less takes nothing, but the shuffle still happens.
            EntityList::Shuffle(g_Core.GetDeterministicRandomStream(), work);
            for (auto module = work.begin(); module != work.end() && count > 0; ++module, --count)
            {
                list.PushBack(*module);
            }
        }
    }

    // Offers labs for the fields that want one and keeps a drawn part of them. An extra count of 2
    // can gather up to six offers, of which two go to the list.
    void BuildPlanetModulesAI::AddResearchModules(bool priority, EntityList& list) const
    {
        const int count = GetStyleCount(priority, PlayerAIStyleEntry::BuildModuleResearch);
        EntityList work;
        for (int i = 0; i < count; ++i)
        {
            // Nothing is built between rounds, so WantsLab answers the same in each; a field that
            // is wanted gets a fresh offer, perhaps of another module, in each round.
            for (const ResearchField::Enum field :
                 {ResearchField::NonCombat, ResearchField::Combat, ResearchField::Defense})
            {
                if (WantsLab(field, priority))
                {
                    OfferModule(PickLab(field, priority), work);
                }
            }
            // WantsLab would accept the Fleet field for the priority list, but the loop above
            // doesn't go through it, so it is asked about here. The extra list gets no fleet labs.
            if (priority && GetBuildAI()->GetResearchAI().GetFirstNeededLabField(true) == ResearchField::Fleet)
            {
                OfferModule(PickLab(ResearchField::Fleet, priority), work);
            }
        }
        AppendShuffledModules(work, count, list);
    }

    // For the priority list, factories and extractors go straight to the list in a fixed order,
    // ahead of the drawn rest. The remaining civilian kinds pass through a work list of which the
    // first count are kept.
    void BuildPlanetModulesAI::AddCivilianModules(bool priority, EntityList& list) const
    {
        using Role = PlanetModuleRoleType;
        const IPlayer* player = GetPlayer();
        if (priority)
        {
            if (WantsFrigateFactory())
            {
                // These picks ignore whether the research is within reach. A module that still
                // lacks some gets listed, and TryList then waits while it is at the front.
                OfferModule(PickModuleOfRole(Role::FRIGATEFACTORY, true), list);
            }
            // Just the first capital ship factory has priority; further ones are not asked for
            // here.
            if (player->CountOwnedPlanetModules(Role::CAPITALSHIPFACTORY, false) == 0)
            {
                OfferModule(PickModuleOfRole(Role::CAPITALSHIPFACTORY, true), list);
            }
            const EntityList& planets = player->GetOwnedPlanets();
            // Metal is looked at before crystal, so a metal extractor stands ahead of a crystal
            // one when both have a free asteroid. Each kind is offered once per rebuild, however
            // many asteroids are free.
            for (const auto& extractor : {std::pair{Resource::Metal, Role::METALEXTRACTOR},
                                          std::pair{Resource::Crystal, Role::CRYSTALEXTRACTOR}})
            {
                const Resource::Enum resource = extractor.first;
                const bool hasFreeAsteroid = std::any_of(planets.begin(), planets.end(), [resource](const Entity* planet) {
                    const IPlanet* part = planet->GetIPlanetPtr();
                    return part != nullptr && part->FindFreeAsteroid(resource) != nullptr;
                });
                if (hasFreeAsteroid)
                {
                    OfferModule(PickModuleOfRole(extractor.second, true), list);
                }
            }
        }
        const int count = GetStyleCount(priority, PlayerAIStyleEntry::BuildModuleCivilian);
        EntityList work;
        for (int i = 0; i < count; ++i)
        {
            if (WantsTradePort(priority))
            {
                OfferModule(PickModuleOfRole(Role::TRADEPORT, priority), work);
            }
            if (WantsRefinery(priority))
            {
                OfferModule(PickModuleOfRole(Role::REFINERY, priority), work);
            }
            // The extra list is offered culture without any need; the priority list just when a
            // planet's culture has fallen below zero.
            if (!priority || WantsCulture())
            {
                OfferModule(PickModuleOfRole(Role::CULTURE, priority), work);
            }
            // Phase gates are offered to the extra list alone, and just when their research is
            // within reach.
            if (!priority)
            {
                OfferModule(PickModuleOfRole(Role::PHASEGATE, false), work);
            }
        }
        AppendShuffledModules(work, count, list);
    }

    // The priority list can get a cannon and nothing else, since the work list is filled for the
    // extra list alone. Extra defences are bounded by the fleet, so a player without combat ships
    // gets none.
    void BuildPlanetModulesAI::AddDefenseModules(bool priority, EntityList& list) const
    {
        const IPlayer* player = GetPlayer();
        // Drawn for both lists, so that both rebuilds move the stream alike.
        const int cannonDraw = g_Core.GetDeterministicRandomStream().RandomIndex(MODULES_CANNON_DRAW_RANGE);
        // The cannon skips the count below and is offered even when the player has no ships.
        if (priority && cannonDraw > MODULES_CANNON_DRAW_ABOVE)
        {
            OfferModule(PickModuleOfRole(PlanetModuleRoleType::CANNON, true), list);
        }
        // The smaller of the style's count and the combat ships: the frigates
        // are counted only up to what the capital ships leave of the style's
        // count, which gives the same smaller one.
        const int style = GetStyleCount(priority, PlayerAIStyleEntry::BuildModuleTactical);
        const int capitalShips = player->GetOwnedCapitalShips().Size();
        const int count =
            std::min(style, capitalShips + CountCombatFrigates(player->GetOwnedFrigates(), style - capitalShips));
        EntityList work;
        if (!priority && count > 0)
        {
            const EntityList& planets = player->GetOwnedPlanets();
            const Entity* owner = GetOwner();
            // One threatened planet opens the way for defences; which planet gets them is left to
            // ChooseTacticalPlanet. Without any threat the loop below makes no picks and no draws
            // for them.
            const bool isThreatened = std::any_of(planets.begin(), planets.end(), [owner](Entity* planet) {
                return IsPlanetThreatened(*planet, owner);
            });
            for (int i = 0; i < count && isThreatened; ++i)
            {
                OfferModule(PickDefenseModule(false), work);
            }
        }
        AppendShuffledModules(work, count, list);
    }

    // Fills one of the two lists for the updater's build type and leaves the other as it was.
    void BuildPlanetModulesAI::RebuildList(bool priority)
    {
        EntityList& list = ListOf(priority);
        // Cleared before the checks, so that without a player or build AI the list ends up empty
        // rather than out of date.
        list.Clear();
        if (GetPlayer() == nullptr || GetBuildAI() == nullptr)
        {
            return;
        }
        switch (m_BuildType)
        {
        case BuildPlanetModulesType::Research: AddResearchModules(priority, list); break;
        case BuildPlanetModulesType::Civilian: AddCivilianModules(priority, list); break;
        case BuildPlanetModulesType::Defense: AddDefenseModules(priority, list); break;
        default: break;
        }
        // The priority list keeps the order it was filled in, since its first entry decides what
        // is built or waited for. The extra list has no such order and is shuffled as a whole.
        if (!priority && !list.IsEmpty())
        {
            EntityList::Shuffle(g_Core.GetDeterministicRandomStream(), list);
        }
    }

    // The planet.

    void BuildPlanetModulesAI::CollectCandidatePlanets(const Entity& module, bool allowGrowth, EntityList& out) const
    {
        // Gathers the owned planets that could take the module. With allowGrowth, planets that are
        // full but can still be upgraded are added to those with a free slot, so the second result
        // includes the first.
        const IPlayer* player = GetPlayer();
        if (player == nullptr || module.GetDef() == nullptr)
        {
            return;
        }
        const EntityDefName& name = module.GetDef()->name;
        for (Entity* planet : player->GetOwnedPlanets())
        {
            const PlanetModules* modules = ModulesOfPlanet(planet);
            if (modules == nullptr ||
                !(HasFreeModuleSlot(*planet, module) || (allowGrowth && CanGrowSlots(module, *planet))))
            {
                continue;
            }
            // A planet without constructors is left out even when it has the slots, because
            // BuildModuleAt would drop the module there. After that the planet itself has to
            // answer exactly CanBuild.
            if (!modules->GetModuleConstructors().IsEmpty() &&
                modules->GetCanBuildModuleStatus(name, false, true, true, false, nullptr) ==
                    CanBuildPlanetModuleStatus::CanBuild)
            {
                out.PushBack(planet);
            }
        }
    }

    // Limits how many defences of a role one planet gathers. It assumes a player, which
    // FindBuildPlanet has made sure of.
    bool BuildPlanetModulesAI::PassesTacticalRoleTest(const Entity& planet, PlanetModuleRoleType::Enum role) const
    {
        using Role = PlanetModuleRoleType;
        const IPlayer* player = GetPlayer();
        switch (role)
        {
        case Role::WEAPONDEFENSE:
        {
            const PlanetModules* modules = ModulesOfPlanet(&planet);
            EntityList defenses;
            if (modules != nullptr)
            {
                PlanetModules::CollectModulesByRole(defenses, modules->GetModulesOwnedByPlanet(), role, false);
            }
            // Slots are added up rather than modules counted, because one module may take more
            // than one slot.
            float used = 0.0f;
            for (const Entity* defense : defenses)
            {
                const IPlanetModuleDefinition* def = ModulesDefinitionOf(defense);
                used += def != nullptr ? def->planetUpgradeSlotCount : 0.0f;
            }
            const IPlanet* part = planet.GetIPlanetPtr();
            const PlanetUpgradePathStageDef* stage =
                part != nullptr
                    ? part->GetPlanetUpgrade()->GetPath(PlanetUpgradePathType::TacticalModules).GetCurrentStageDef()
                    : nullptr;
            // The current upgrade stage gives the base number and research adds to it, so both
            // raise the limit on weapon defences.
            const float slots = (stage != nullptr ? stage->maxModuleSlotCount[PlanetUpgradeModuleSlotType::Tactical]
                                                  : 0.0f) +
                                player->GetResearchFloatModifier(ResearchFloatModifierType::PlanetSlotsTacticalIncrease);
            // Weapon defences stop at half the tactical slots, leaving the rest for other kinds.
            // With 10 slots, a planet using 4 for them takes another and one using 5 does not.
            return used < slots * 0.5f;
        }
        case Role::SPACEMINE:
            // The style's value is a limit for each planet, not for the whole empire.
            return CountPlanetModules(planet, role) < player->GetStyleValue(PlayerAIStyleEntry::BuildMines);
        // Hangars have no limit of their own here; the free slots are what bounds them.
        case Role::HANGARDEFENSE: return true;
        default:
            // Three weapon defences, one hangar and one repair platform pass for a second repair
            // platform. With two platforms, or with three weapon and hangar defences together, the
            // planet fails.
            return CountPlanetModules(planet, Role::WEAPONDEFENSE) + CountPlanetModules(planet, Role::HANGARDEFENSE) >=
                       MODULES_DEFENSES_BEFORE_OTHERS &&
                   CountPlanetModules(planet, role) < MODULES_MAX_OTHER_DEFENSES;
        }
    }

    // Keeps the planets that are threatened, can still be held and have room for the role, then
    // draws one. The definition is used untested because FindBuildPlanet has already turned away
    // modules without one.
    Entity* BuildPlanetModulesAI::ChooseTacticalPlanet(const Entity& module, EntityList& candidates) const
    {
        const IPlanetModuleDefinition* def = ModulesDefinitionOf(&module);
        // The shuffle is made before the filter, so its share of the stream depends on the
        // candidates and not on how many of them pass.
        EntityList::Shuffle(g_Core.GetDeterministicRandomStream(), candidates);
        EntityList retained;
        for (Entity* planet : candidates)
        {
            if (IsPlanetThreatened(*planet, GetOwner()) && IsPlanetSafeEnough(*planet, MODULES_TACTICAL_SAFETY) &&
                PassesTacticalRoleTest(*planet, def->planetModuleRoleType))
            {
                retained.PushBack(planet);
            }
        }
        return DrawModulesEntity(retained);
    }

    // Finds the candidate closest to the target of the player's first mission to attack an enemy
    // planet. Null when there is no such mission, and the caller then draws a planet instead.
    Entity* BuildPlanetModulesAI::FindNearestToAttackTarget(const EntityList& candidates) const
    {
        const IPlayer* player = GetPlayer();
        const EntityList& missions = player->GetMissionManagement().GetMissions();
        const auto attack = std::find_if(missions.begin(), missions.end(), [player](const Entity* mission) {
            const IMission* part = mission->GetIMissionPtr();
            return part->GetMissionType() == MissionType::AttackPlanet && part->GetTarget() != nullptr &&
                   player->IsEnemy(part->GetTarget());
        });
        if (attack == missions.end())
        {
            return nullptr;
        }
        const GalaxyPosition target = ISpatial::PositionOf((*attack)->GetIMissionPtr()->GetTarget());
        Entity* nearest = nullptr;
        float nearestDistance = FLT_MAX;
        for (Entity* planet : candidates)
        {
            const float distance = ISpatial::PositionOf(planet).GetVectorTo(target).GetLength();
            // The first candidate is taken whatever its distance. An equal distance later on does
            // not replace it, so ties go to the order the caller shuffled.
            if (nearest == nullptr || distance < nearestDistance)
            {
                nearest = planet;
                nearestDistance = distance;
            }
        }
        return nearest;
    }

    // Drops the planets that are not well protected, then picks by role. The candidates are
    // shuffled beforehand, so a rule that takes the first match is in effect a draw among the
    // matches.
    Entity* BuildPlanetModulesAI::ChooseCivilianPlanet(const Entity& module, EntityList& candidates) const
    {
        using Role = PlanetModuleRoleType;
        // Left before the shuffle, so an empty list does not touch the stream.
        if (candidates.IsEmpty())
        {
            return nullptr;
        }
        EntityList::Shuffle(g_Core.GetDeterministicRandomStream(), candidates);
        for (auto planet = candidates.begin(); planet != candidates.end();)
        {
            // Erase gives the entry after the removed one, which is why the loop header has no
            // step of its own.
            planet = IsPlanetSafeEnough(**planet, MODULES_CIVILIAN_SAFETY) ? ++planet : candidates.Erase(planet);
        }
        const auto first = [&candidates](const auto& test) -> Entity* {
            const auto found = std::find_if(candidates.begin(), candidates.end(),
                                            [&test](const Entity* planet) { return test(*planet); });
            return found != candidates.end() ? *found : nullptr;
        };
        const auto lacks = [](Role::Enum role) {
            return [role](const Entity& planet) { return CountPlanetModules(planet, role) == 0; };
        };
        const Role::Enum role = ModulesDefinitionOf(&module)->planetModuleRoleType;
        switch (role)
        {
        case Role::FRIGATEFACTORY:
        {
            // Factories go near the front of a planned attack, so that new ships have a short way;
            // without such a mission any protected planet will do.
            Entity* nearest = FindNearestToAttackTarget(candidates);
            return nearest != nullptr ? nearest : DrawModulesEntity(candidates);
        }
        // One port per planet at most: when each candidate has one already, the answer is null and
        // the module stays off the list.
        case Role::TRADEPORT: return first(lacks(Role::TRADEPORT));
        case Role::REFINERY:
            return first([](const Entity& planet) {
                // WantsRefinery counts planets with asteroids for the whole empire; this finds one
                // of them that has no refinery yet.
                return CountPlanetModules(planet, Role::REFINERY) == 0 && HasResourceAsteroid(planet);
            });
        case Role::CULTURE:
        {
            const int playerIndex = GetPlayer()->GetPlayerIndex();
            Entity* lowest = nullptr;
            float lowestCulture = FLT_MAX;
            for (Entity* planet : candidates)
            {
                const float culture = planet->GetIPlanetPtr()->GetPlayerCulture(playerIndex);
                // The planet where this player's culture is weakest gets the module. Equal values
                // keep the earlier one in the shuffled order.
                if (culture < lowestCulture)
                {
                    lowest = planet;
                    lowestCulture = culture;
                }
            }
            return lowest;
        }
        case Role::PHASEGATE:
        {
            Entity* found = first([](const Entity& planet) {
                return CountPlanetModules(planet, Role::PHASEGATE) == 0 &&
                       CountPlanetModules(planet, Role::FRIGATEFACTORY) >= 1;
            });
            // A planet with a frigate factory and no gate is preferred. If there is none, any
            // protected candidate is drawn, even one that has a gate already.
            return found != nullptr ? found : DrawModulesEntity(candidates);
        }
        case Role::METALEXTRACTOR:
        case Role::CRYSTALEXTRACTOR:
        case Role::CAPITALSHIPFACTORY:
        case Role::RESEARCHCOMBAT:
        case Role::RESEARCHNONCOMBAT:
        case Role::CANNON: return DrawModulesEntity(candidates);
        // A role without a rule finds no planet, and OfferModule then keeps the module off the
        // lists.
        default: return nullptr;
        }
    }

    // The one search behind both listing and building: OfferModule calls it to see whether a
    // module has a place at all, TryList to get the planet. It also guarantees a player and a
    // definition to the choosers it calls.
    Entity* BuildPlanetModulesAI::FindBuildPlanet(const Entity& module) const
    {
        const IPlanetModuleDefinition* def = ModulesDefinitionOf(&module);
        if (def == nullptr || GetPlayer() == nullptr)
        {
            return nullptr;
        }
        // The cannon follows the civilian rules even when it takes tactical slots, so it goes to a
        // well protected planet instead of a threatened one.
        const bool isTactical = def->planetUpgradeSlotType == PlanetUpgradeModuleSlotType::Tactical &&
                                def->planetModuleRoleType != PlanetModuleRoleType::CANNON;
        // Planets with a free slot come first; those that would need an upgrade are looked at
        // after the first pass has found nothing. A planet from the second pass may have no slot
        // yet, and TryList then keeps it as the one to upgrade.
        for (const bool allowGrowth : {false, true})
        {
            EntityList candidates;
            CollectCandidatePlanets(module, allowGrowth, candidates);
            Entity* planet =
                isTactical ? ChooseTacticalPlanet(module, candidates) : ChooseCivilianPlanet(module, candidates);
            if (planet != nullptr)
            {
                return planet;
            }
        }
        return nullptr;
    }

    // Building.

    void BuildPlanetModulesAI::Refresh()
    {
        // Compared by definition: a loaded list holds the shared reference
        // entities, a rebuilt one the player's own, of the same types.
        const auto firstType = [this]() -> const EntityDef* {
            const Entity* first = m_PriorityBuildList.IsEmpty() ? nullptr : *m_PriorityBuildList.begin();
            return first != nullptr ? first->GetDef() : nullptr;
        };
        // Read before the rebuild, which empties the list. Definitions are kept rather than
        // entities, for the reason given above.
        const EntityDef* first = firstType();
        RebuildList(true);
        // A new front module deserves a fresh try, so the skip is lifted. The same type in front
        // leaves the skip as it was, even if the rest of the list has changed.
        if (firstType() != first)
        {
            m_StateSkipped = false;
        }
    }

    void BuildPlanetModulesAI::Begin()
    {
        // Extras are thought of just when nothing has priority. Otherwise the extra list keeps
        // what it held.
        if (m_PriorityBuildList.IsEmpty())
        {
            RebuildList(false);
        }
    }

    bool BuildPlanetModulesAI::Step()
    {
        // Passes TryList on as the way to work one list; the flag tells it which of the two it was
        // given, since the waiting rules read the list by that flag.
        return StepPriorityThenExtra(GetBuildAI(), m_PriorityBuildList, m_ExtraBuildList,
                                     [this](EntityList& list, bool priority) { return TryList(list, priority); });
    }

    bool BuildPlanetModulesAI::TryList(EntityList& list, bool priority)
    {
        // The research or planet upgrade updater acts first.
        const bool isBlocked = GetNeededResearch(priority) != nullptr ||
                               NeedsPlanetUpgrade(PlanetUpgradeModuleSlotType::Civilian, priority) ||
                               NeedsPlanetUpgrade(PlanetUpgradeModuleSlotType::Tactical, priority);
        // Cleared after the checks above, because NeedsPlanetUpgrade reads it, and before the loop
        // below, which may settle on a new planet.
        m_pPlanetToUpgrade = nullptr;
        if (isBlocked)
        {
            // Hands over instead of saving up, so that the updater that can remove the obstacle
            // gets its turn. The list stays as it is.
            return true;
        }
        bool result = true;
        for (auto module = list.begin(); module != list.end();)
        {
            // A null entry or a module without a planet is treated as done and dropped, so one
            // that has lost its place can't hold up those behind it.
            Entity* planet = *module != nullptr ? FindBuildPlanet(**module) : nullptr;
            const int status = planet != nullptr ? BuildModuleAt(**module, *planet) : CanBuildPlanetModuleStatus::CanBuild;
            if (status == CanBuildPlanetModuleStatus::CanBuild)
            {
                // The loop goes on after a success, so a single call can order several modules as
                // long as the resources last.
                module = list.Erase(module);
                continue;
            }
            if (status == CanBuildPlanetModuleStatus::NotEnoughCredits ||
                status == CanBuildPlanetModuleStatus::NotEnoughMetal ||
                status == CanBuildPlanetModuleStatus::NotEnoughCrystal)
            {
                // Short of resources: the module stays in front and the updater stays current, to
                // save up for it.
                result = false;
            }
            else
            {
                // More time alone won't help with the other answers, so the updater hands over.
                // The planet is remembered, and NeedsPlanetUpgrade looks at its slots from then
                // on.
                m_pPlanetToUpgrade = planet;
            }
            break;
        }
        // False can be returned just while the module being saved for is still in the list.
        return list.IsEmpty() ? true : result;
    }

    int BuildPlanetModulesAI::BuildModuleAt(const Entity& module, Entity& planet)
    {
        IPlanet* part = planet.GetIPlanetPtr();
        PlanetModules* modules = part != nullptr ? part->GetModules() : nullptr;
        // Looked up again by name for the planet's owner, because a loaded list holds shared
        // references instead of the player's own.
        Entity* reference = g_EntitySystem != nullptr && module.GetDef() != nullptr
                                ? g_EntitySystem->GetEntityRefForPlayer(module.GetDef()->name,
                                                                        IPlayerOwned::GetEntityPlayerOwnerIndex(&planet))
                                : nullptr;
        const IPlanetModuleDefinition* def = ModulesDefinitionOf(reference);
        // What cannot be built here at all leaves the list as if built.
        if (modules == nullptr || def == nullptr)
        {
            return CanBuildPlanetModuleStatus::CanBuild;
        }
        const EntityDefName& name = reference->GetDef()->name;
        GalaxyPosition position;
        // A module that extracts a resource gets no position search and is passed on with the
        // default position. For others a failed search drops the module from the list.
        if (def->resourceExtractionType == Resource::Invalid &&
            !FindModulePosition(planet, name, position, g_Core.GetDeterministicRandomStream()))
        {
            return CanBuildPlanetModuleStatus::CanBuild;
        }
        if (modules->GetModuleConstructors().IsEmpty())
        {
            return CanBuildPlanetModuleStatus::CanBuild;
        }
        // The trades come before the status is asked, so that resources gained by them can turn a
        // shortage into a build. They take place even if the status then turns out to be another
        // obstacle.
        BuildAI& buildAI = *GetBuildAI();
        const Price price = modules->GetModuleBuildCost(name);
        buildAI.BuyMissingResource(Resource::Metal, price);
        buildAI.BuyMissingResource(Resource::Crystal, price);
        buildAI.SellResourcesForCredits(price);
        const CanBuildPlanetModuleStatus::Enum status =
            modules->GetCanBuildModuleAtPositionStatus(name, false, false, false, nullptr, position);
        if (status == CanBuildPlanetModuleStatus::CanBuild)
        {
            modules->TryBuildModule(position, nullptr, name, false, false, true, false);
            const Price paid = modules->GetModuleBuildCost(name);
            // The credits part of the cost is booked by the slot type of the module, not by this
            // updater's build type. A tactical module is therefore tactical spending whichever
            // list kind it came from.
            buildAI.AddSpending(def->planetUpgradeSlotType == PlanetUpgradeModuleSlotType::Tactical
                                    ? BuildSpendingType::PlanetModuleTactical
                                    : BuildSpendingType::PlanetModuleLogistics,
                                paid.m_Credits);
        }
        return status;
    }

    void BuildPlanetModulesAI::DebugRender(int x, const Color& color) const
    {
        RenderEntityLists(m_PriorityBuildList, m_ExtraBuildList, x, color);
    }

    void BuildPlanetModulesAI::RenderEntityLists(const EntityList& first, const EntityList& second, int x,
                                                 const Color& color)
    {
        Color background = Color::GetNamedColor(7);
        background.a = 0.0f;
        // The second list is drawn at half brightness with the same alpha, so extras can be told
        // from priorities in one column.
        const Color dimmed(color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, color.a);
        DebugTextRender::StringList lines;
        for (const auto& [list, lineColor] : {std::pair{&first, color}, std::pair{&second, dimmed}})
        {
            for (const Entity* entity : *list)
            {
                // A null entry still gets its line, left empty, so the rows match the positions in
                // the list.
                const char16_t* name = entity != nullptr ? entity->GetDef()->name.GetText() : u"";
                DebugTextRender::AddString(lines, name, lineColor, background);
            }
        }
        DebugTextRender::RenderStrings(lines, Point(x, 10), DebugTextRender::Placement::TopLeft, false, u' ');
    }

    // Where a module goes: the rules by role, then the well's free place search.

    namespace
    {
        // Both limits are compared with one draw between 0 and 1: up to 0.33 a jump blocker is
        // tried first, up to 0.66 the weighted roles, and above that neither.
        constexpr float WEAPON_DEFENSE_JUMP_BLOCKER_DRAW = 0.33f;
        constexpr float WEAPON_DEFENSE_WEIGHTED_DRAW = 0.66f;
        // Factors for a reach: with a range of 1000 a module is set between 250 and 1250 away from
        // what it belongs to.
        constexpr float PLACEMENT_OFFSET_MIN = 0.25f;
        constexpr float PLACEMENT_OFFSET_MAX = 1.25f;
        // Only this many weapon defenses in reach count a module as guarded.
        constexpr int GUARDED_MODULE_DEFENSES = 2;

        // The modules a new weapon defense guards first, in order.
        constexpr PlanetModuleRoleType::Enum GUARDED_ROLES[] = {
            PlanetModuleRoleType::FRIGATEFACTORY, PlanetModuleRoleType::CAPITALSHIPFACTORY,
            PlanetModuleRoleType::RESEARCHCOMBAT, PlanetModuleRoleType::RESEARCHNONCOMBAT,
            PlanetModuleRoleType::CULTURE,        PlanetModuleRoleType::JUMPBLOCKER,
            PlanetModuleRoleType::REFINERY,       PlanetModuleRoleType::TRADEPORT};
        // The roles a weapon defense drifts toward once every module is
        // guarded, factories the likeliest.
        constexpr PlanetModuleRoleType::Enum WEIGHTED_ROLES[] = {
            PlanetModuleRoleType::FRIGATEFACTORY,     PlanetModuleRoleType::FRIGATEFACTORY,
            PlanetModuleRoleType::FRIGATEFACTORY,     PlanetModuleRoleType::FRIGATEFACTORY,
            PlanetModuleRoleType::FRIGATEFACTORY,     PlanetModuleRoleType::FRIGATEFACTORY,
            PlanetModuleRoleType::CAPITALSHIPFACTORY, PlanetModuleRoleType::CAPITALSHIPFACTORY,
            PlanetModuleRoleType::RESEARCHCOMBAT,     PlanetModuleRoleType::RESEARCHNONCOMBAT,
            PlanetModuleRoleType::RESEARCHCOMBAT,     PlanetModuleRoleType::RESEARCHNONCOMBAT,
            PlanetModuleRoleType::CULTURE,            PlanetModuleRoleType::REFINERY,
            PlanetModuleRoleType::TRADEPORT};

        // The module of the type as the planet's owner would build it.
        const Entity* PlacedModuleReference(const Entity& planet, const EntityDefName& moduleType)
        {
            return g_EntitySystem != nullptr
                       ? g_EntitySystem->GetEntityRefForPlayer(moduleType, IPlayerOwned::GetEntityPlayerOwnerIndex(&planet))
                       : nullptr;
        }

        // One desired position around a planet (or any orbit body) for one
        // player: each rule answers whether it placed, in position. A rule
        // that needs to know the player fails without one.
        class ModulePlacementSearch
        {
            using RoleList = std::vector<PlanetModuleRoleType::Enum>;

        public:
            // The player index is -1 without a player, and the modules are null for a body that is
            // no planet; the rules test for these themselves. The distances are kept for the rules
            // that ask the orbit body for a position.
            ModulePlacementSearch(const Entity* player, Entity& planet, float minDistance, float maxDistance)
                : m_pPlayer(player)
                , m_PlayerIndex(player != nullptr && player->GetIPlayerPtr() != nullptr
                                    ? player->GetIPlayerPtr()->GetPlayerIndex()
                                    : -1)
                , m_Planet(planet)
                , m_pModules(planet.GetIPlanetPtr() != nullptr ? planet.GetIPlanetPtr()->GetModules() : nullptr)
                , m_MinDistance(minDistance)
                , m_MaxDistance(maxDistance)
            {
                // The body's own up direction defines the plane modules are laid out in. The Y
                // axis stands in for a body without a place in space.
                const ISpatial* spatial = planet.GetISpatialPtr();
                m_Up = spatial != nullptr ? spatial->GetOrientation().GetUp() : Vector3(0.0f, 1.0f, 0.0f);
            }

            // role Invalid: a module of any role.
            bool NearModuleOfRole(PlanetModuleRoleType::Enum role)
            {
                if (m_pModules == nullptr)
                {
                    return false;
                }
                EntityList found;
                if (role == PlanetModuleRoleType::Invalid)
                {
                    // The list is taken whole, so a role with many modules is drawn more often
                    // than one with few.
                    found = m_pModules->GetModulesOwnedByPlanet();
                }
                else
                {
                    PlanetModules::CollectModulesByRole(found, m_pModules->GetModulesOwnedByPlanet(), role, false);
                }
                if (found.IsEmpty())
                {
                    return false;
                }
                const Entity* module = *found.GetIterator(m_Stream.RandomIndex(found.Size()));
                // This is the exact place of the other module. Moving clear of it is left to an
                // offset or to the free place search that follows.
                position = ISpatial::PositionOf(module);
                return true;
            }

            // Takes the first module of the role that fewer than two of the given defences can
            // reach. It makes no draw, so its result follows from the order of the modules alone.
            bool NearUnguardedModule(PlanetModuleRoleType::Enum role, const EntityList& defenses)
            {
                if (m_pModules == nullptr)
                {
                    return false;
                }
                EntityList guarded;
                PlanetModules::CollectModulesByRole(guarded, m_pModules->GetAllModules(), role, false);
                for (const Entity* module : guarded)
                {
                    const GalaxyPosition at = ISpatial::PositionOf(module);
                    int covering = 0;
                    for (const Entity* defense : defenses)
                    {
                        const IAttacker* attacker = defense->GetIAttackerPtr();
                        // Each defence is measured by its own attack range, from the defence to
                        // the module.
                        if (attacker != nullptr &&
                            at.GetVectorTo(ISpatial::PositionOf(defense)).GetLength() <= attacker->GetAttackRange())
                        {
                            ++covering;
                        }
                    }
                    // Without any defence around, the count is 0 and the first module of the role
                    // is taken at once.
                    if (covering < GUARDED_MODULE_DEFENSES)
                    {
                        position = at;
                        return true;
                    }
                }
                return false;
            }

            bool NearWeightedModule()
            {
                // The full order is drawn before any role is tried: 15 draws, whichever role then
                // succeeds. Frigate factories hold 6 of the 15 entries, so they come first in 6
                // cases of 15. A role that failed may come up again and simply fails again.
                RoleList remaining(std::begin(WEIGHTED_ROLES), std::end(WEIGHTED_ROLES));
                RoleList order;
                while (!remaining.empty())
                {
                    const auto picked = remaining.begin() + m_Stream.RandomIndex(int(remaining.size()));
                    order.push_back(*picked);
                    remaining.erase(picked);
                }
                for (const PlanetModuleRoleType::Enum role : order)
                {
                    if (NearModuleOfRole(role))
                    {
                        return true;
                    }
                }
                return false;
            }

            // Works in two steps: the planet itself must be under threat, and then the neighbours
            // the threat may come from are gathered. Fails when either step finds nothing, so that
            // the caller's next rule gets its turn.
            bool TowardThreat(float distance)
            {
                EntityList threats;
                if (m_pPlayer == nullptr || !IOrbitBody::FindThreats(m_pPlayer, threats, m_Planet))
                {
                    return false;
                }
                EntityList neighbours;
                CollectNeighbours(neighbours, IsPlanetAny(m_PlayerIndex));
                const IsPlanetAttackable attackable(m_PlayerIndex);
                const IPlayer* player = m_pPlayer->GetIPlayerPtr();
                EntityList candidates;
                for (Entity* neighbour : neighbours)
                {
                    // Serves as scratch space here, so the finds of the planet and of earlier
                    // neighbours have to be cleared out.
                    threats.Clear();
                    // A neighbour counts when it can be attacked, or when it is not friendly and
                    // has threats of its own.
                    if (attackable(*neighbour) ||
                        (!player->IsFriendly(neighbour) && IOrbitBody::FindThreats(m_pPlayer, threats, *neighbour)))
                    {
                        candidates.PushBack(neighbour);
                    }
                }
                return Toward(candidates, distance);
            }

            template <class Predicate>
            bool TowardNeighbour(float distance)
            {
                // The predicates judge planets from one player's point of view, so there is
                // nothing to ask without a player.
                if (m_pPlayer == nullptr)
                {
                    return false;
                }
                EntityList neighbours;
                CollectNeighbours(neighbours, Predicate(m_PlayerIndex));
                return Toward(neighbours, distance);
            }

            bool AroundPlanet(float distance)
            {
                if (const IOrbitBody* body = m_Planet.GetIOrbitBodyPtr())
                {
                    position = body->GetRandomPositionAround(m_Stream, distance, m_MinDistance, m_MaxDistance);
                }
                // True even when there is no orbit body to ask; the position then stays as it was.
                // That is what lets this rule end a row.
                return true;
            }

            bool BetweenRadii()
            {
                if (const IOrbitBody* body = m_Planet.GetIOrbitBodyPtr())
                {
                    position = body->GetRandomPlacementPosition(m_Stream, 0.0f, 1.0f, m_MinDistance, m_MaxDistance);
                }
                return true;
            }

            // The length is drawn by the caller, before the direction.
            void AddInPlaneOffset(float length)
            {
                Vector3 direction;
                direction.RandomDirection(m_Stream);
                // Flattened into the plane at right angles to the body's up direction, then
                // brought back to length 1 so that the offset has the full drawn length.
                direction = direction.PerpendicularTo(m_Up);
                direction.Normalize();
                position += direction * length;
            }

            float DrawOffsetLength(float reach)
            {
                // Draws once for each call. A reach of 800 gives a length between 200 and 1000.
                return m_Stream.RandomFloat(PLACEMENT_OFFSET_MIN, PLACEMENT_OFFSET_MAX) * reach;
            }

            RandomStream& Stream() { return m_Stream; }
            int PlayerIndex() const { return m_PlayerIndex; }

            GalaxyPosition position;

        private:

            void CollectNeighbours(EntityList& out, const IsPlanetValid& predicate) const
            {
                if (const IOrbitBody* body = m_Planet.GetIOrbitBodyPtr())
                {
                    body->CollectConnectedOrbitBodies(out, nullptr, predicate);
                }
            }

            bool Toward(const EntityList& targets, float distance)
            {
                if (targets.IsEmpty())
                {
                    return false;
                }
                // One of the targets is drawn evenly; its distance from the planet plays no part.
                const Entity* target = *targets.ConstGetIterator(m_Stream.RandomIndex(targets.Size()));
                const GalaxyPosition from = ISpatial::PositionOf(&m_Planet);
                Vector3 direction = from.GetVectorTo(ISpatial::PositionOf(target)).GetNormalized();
                const Galaxy* galaxy = GalaxyOf(&m_Planet);
                if (galaxy != nullptr && !galaxy->GetGalaxySetup().isOutOfPlaneMovementEnabled)
                {
                    // In a galaxy kept to a plane the difference in height is removed, so the
                    // module does not end up above or below its own planet's plane.
                    direction = direction.PerpendicularTo(m_Up).GetNormalized();
                }
                const GameplayConstants* constants =
                    galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
                const float jumpAngle = constants != nullptr ? constants->GetJumpAngle() : 0.0f;
                // The direction is turned by a random angle to either side, so that modules facing
                // the same neighbour don't pile up in one spot. Without constants the angle is 0,
                // but the draw is still made.
                direction.Transform(Matrix33::CreateRotationAxisAngle(m_Up, m_Stream.RandomFloat(-jumpAngle, jumpAngle)));
                position = from + direction * distance;
                return true;
            }

            const Entity* m_pPlayer;
            int m_PlayerIndex;
            Entity& m_Planet;
            const PlanetModules* m_pModules;
            float m_MinDistance;
            float m_MaxDistance;
            Vector3 m_Up;
            // A reference to the game's own stream, not a copy, so each draw of the search moves
            // the stream for the code that follows.
            RandomStream& m_Stream = g_Core.GetDeterministicRandomStream();
        };

        // Guarding comes first: a module covered by fewer than two weapon defences is looked for
        // through the guarded roles in order. Failing that, one draw decides between jump
        // blockers, the weighted roles and a place around the planet.
        bool PlaceWeaponDefense(ModulePlacementSearch& search, const PlanetModules* modules, const Entity* reference)
        {
            EntityList defenses;
            if (modules != nullptr)
            {
                PlanetModules::CollectModulesByRole(defenses, modules->GetAllModules(), PlanetModuleRoleType::WEAPONDEFENSE,
                                                    false);
            }
            bool found = false;
            for (const PlanetModuleRoleType::Enum role : GUARDED_ROLES)
            {
                if (search.NearUnguardedModule(role, defenses))
                {
                    found = true;
                    break;
                }
            }
            // Drawn whatever the guard search found, so every machine draws alike.
            const float draw = search.Stream().RandomFloat(0.0f, 1.0f);
            if (!found && draw <= WEAPON_DEFENSE_JUMP_BLOCKER_DRAW)
            {
                found = search.NearModuleOfRole(PlanetModuleRoleType::JUMPBLOCKER);
            }
            // A low draw that found no jump blocker passes this test too, since 0.33 lies below
            // 0.66, and goes on to the weighted roles.
            if (!found && draw <= WEAPON_DEFENSE_WEIGHTED_DRAW)
            {
                found = search.NearWeightedModule();
            }
            const IAttacker* attacker = reference != nullptr ? reference->GetIAttackerPtr() : nullptr;
            if (found)
            {
                if (attacker != nullptr)
                {
                    // The offset keeps the defence off the guarded module. Its length can exceed
                    // the attack range by a quarter, so the module is not sure to be covered.
                    search.AddInPlaneOffset(search.DrawOffsetLength(attacker->GetAttackRange()));
                }
                return true;
            }
            // A range of 1000 asks for a place around a distance of 500. Without an attacker there
            // is no range to go by, and the space between the two radii is used.
            return attacker != nullptr ? search.AroundPlanet(0.5f * attacker->GetAttackRange()) : search.BetweenRadii();
        }

        // A mine field keeps clear of what it guards by the reach of its ability.
        void AddSpaceMineOffset(ModulePlacementSearch& search, const Entity* reference)
        {
            const IAbilityContainer* container = reference != nullptr ? reference->GetIAbilityContainerPtr() : nullptr;
            const IAbilityContainerDef* slots = container != nullptr ? container->GetAbilityContainerDef() : nullptr;
            if (slots == nullptr || !slots->abilities[0].IsValid() || g_EntitySystem == nullptr)
            {
                return;
            }
            // The first ability slot alone is looked at, and its level 0 range gives the reach. If
            // any link of this chain is missing, the mine keeps the position it was given.
            const Entity* ability = g_EntitySystem->GetEntityRefForPlayer(slots->abilities[0], search.PlayerIndex());
            const IAbility* part = ability != nullptr ? ability->GetIAbilityPtr() : nullptr;
            BuffLevelFloatTable range;
            if (part != nullptr && part->GetAbilityDef() != nullptr &&
                FindBuffInstantActionRange(*part->GetAbilityDef(), *g_EntitySystem, range))
            {
                search.AddInPlaneOffset(search.DrawOffsetLength(range.GetValue(0)));
            }
        }
        // The rules of the role, tried in order until one places; the last
        // rule of each row always does, but the weapon defense's.
        bool PlaceByRole(ModulePlacementSearch& search, PlanetModuleRoleType::Enum role, const PlanetModules* modules,
                         const Entity* reference, float toward)
        {
            using Role = PlanetModuleRoleType;
            // The rules are chained with ||, so the first that places ends the row and later ones
            // neither draw nor overwrite the position. Changing the order changes both the
            // preference and the number of draws.
            switch (role)
            {
            case Role::JUMPBLOCKER:
                // Faces the likeliest way in: a threat first, then neutral, unexplored and
                // friendly neighbours.
                return search.TowardThreat(toward) || search.TowardNeighbour<IsPlanetNeutral>(toward) ||
                       search.TowardNeighbour<IsPlanetUnexplored>(toward) ||
                       search.TowardNeighbour<IsPlanetFriendly>(toward) || search.NearModuleOfRole(Role::Invalid) ||
                       search.BetweenRadii();
            case Role::FRIGATEFACTORY:
            case Role::CAPITALSHIPFACTORY:
                // Factories gather: beside one of the same kind, then beside one of the other
                // kind, and just then toward a neighbour.
                return search.NearModuleOfRole(role) ||
                       search.NearModuleOfRole(role == Role::FRIGATEFACTORY ? Role::CAPITALSHIPFACTORY
                                                                            : Role::FRIGATEFACTORY) ||
                       search.TowardThreat(toward) || search.TowardNeighbour<IsPlanetNeutral>(toward) ||
                       search.TowardNeighbour<IsPlanetFriendly>(toward) ||
                       search.TowardNeighbour<IsPlanetUnexplored>(toward) || search.NearModuleOfRole(Role::Invalid) ||
                       search.BetweenRadii();
            case Role::TRADEPORT:
            case Role::REFINERY:
                // These look toward friendly neighbours first and do not take threats into
                // account.
                return search.TowardNeighbour<IsPlanetFriendly>(toward) ||
                       search.TowardNeighbour<IsPlanetUnexplored>(toward) || search.BetweenRadii();
            case Role::WEAPONDEFENSE:
                return PlaceWeaponDefense(search, modules, reference);
            case Role::SPACEMINE:
                // BetweenRadii ends the chain with true, so the offset step is reached whichever
                // rule gave the position.
                if (search.NearModuleOfRole(Role::WEAPONDEFENSE) || search.NearModuleOfRole(Role::HANGARDEFENSE) ||
                    search.NearModuleOfRole(Role::Invalid) || search.BetweenRadii())
                {
                    AddSpaceMineOffset(search, reference);
                }
                return true;
            case Role::REPAIRPLATFORM:
                return search.NearModuleOfRole(Role::WEAPONDEFENSE) || search.NearModuleOfRole(Role::Invalid) ||
                       search.AroundPlanet(0.0f);
            default:
                // Also serves a module whose role could not be found out, since that arrives here
                // as Invalid.
                return search.NearModuleOfRole(Role::WEAPONDEFENSE) || search.NearModuleOfRole(Role::REPAIRPLATFORM) ||
                       search.NearModuleOfRole(Role::Invalid) || search.AroundPlanet(0.0f);
            }
        }
    }

    // Gives the desired place for a module, which may well be taken; FindFreeModulePosition turns
    // it into a free one. A body that is no planet, or has no modules, gets the default position.
    GalaxyPosition BuildPlanetModulesAI::GetModulePlacementPosition(Entity& planet, const EntityDefName& moduleType)
    {
        const IPlanet* settings = planet.GetIPlanetPtr();
        if (!VerifyText(settings != nullptr, u"orbitBody->GetIPlanetPtr() != 0") || settings->GetModules() == nullptr)
        {
            return GalaxyPosition();
        }
        const PlanetModules& modules = *settings->GetModules();
        const Entity* reference = PlacedModuleReference(planet, moduleType);
        const IPlanetModule* module = reference != nullptr ? reference->GetIPlanetModulePtr() : nullptr;
        const IPlanetModuleDefinition* definition = module != nullptr ? module->GetPlanetModuleDefinition() : nullptr;
        // An unknown role is not an error here: PlaceByRole has a default row for it.
        const PlanetModuleRoleType::Enum role =
            definition != nullptr ? definition->planetModuleRoleType : PlanetModuleRoleType::Invalid;
        return GetPlacementPositionForRole(IPlayerOwned::GetEntityPlayerOwner(&planet), role, planet,
                                           modules.GetMinPlacementDistance(moduleType),
                                           modules.GetMaxPlacementDistance(moduleType), reference);
    }

    // Looks for a free place near the desired one, within the distances the planet's modules allow
    // for this type. Fills out through the orbit body and returns its answer; false without a
    // planet, modules or body.
    bool BuildPlanetModulesAI::FindFreeModulePosition(Entity& planet, GalaxyPosition& out, RandomStream& stream,
                                                      const EntityDefName& moduleType, const GalaxyPosition& desired)
    {
        const IPlanet* settings = planet.GetIPlanetPtr();
        const IOrbitBody* body = planet.GetIOrbitBodyPtr();
        if (!VerifyText(settings != nullptr, u"orbitBody->GetIPlanetPtr() != NULL") || settings->GetModules() == nullptr ||
            body == nullptr)
        {
            return false;
        }
        const PlanetModules& modules = *settings->GetModules();
        // The result is not used, so the search goes on whether or not the type needs a position.
        VerifyText(modules.DoesModuleNeedPos(moduleType), u"orbitBody->GetIPlanetPtr()->modules.DoesModuleNeedPos(moduleType)");
        const Entity* reference = PlacedModuleReference(planet, moduleType);
        const IPlanetModule* module = reference != nullptr ? reference->GetIPlanetModulePtr() : nullptr;
        const IPlanetModuleDefinition* definition = module != nullptr ? module->GetPlanetModuleDefinition() : nullptr;
        // Without a reference entity, radius, spacing and area are all 0.
        const float radius = definition != nullptr ? definition->placementRadius : 0.0f;
        const float spacing = module != nullptr ? module->GetPlacementDiameter() : 0.0f;
        const float area = module != nullptr ? module->GetPlacementDiameterTimesFour() : 0.0f;
        return body->FindPlacementPosition(desired, stream, radius, modules.GetMinPlacementDistance(moduleType),
                                           modules.GetMaxPlacementDistance(moduleType), spacing, area, out);
    }

    bool BuildPlanetModulesAI::FindModulePosition(Entity& planet, const EntityDefName& moduleType, GalaxyPosition& out,
                                                  RandomStream& stream)
    {
        // The desired place is worked out first and draws from Core's stream; the stream passed in
        // serves just the free place search after it.
        const GalaxyPosition desired = GetModulePlacementPosition(planet, moduleType);
        return FindFreeModulePosition(planet, out, stream, moduleType, desired);
    }

    GalaxyPosition BuildPlanetModulesAI::GetPlacementPositionForRole(const Entity* player, PlanetModuleRoleType::Enum role,
                                                                     Entity& planet, float minDistance, float maxDistance,
                                                                     const Entity* reference)
    {
        ModulePlacementSearch search(player, planet, minDistance, maxDistance);
        const IPlanet* settings = planet.GetIPlanetPtr();
        // The largest distance doubles as the distance for the rules that face a neighbour, which
        // puts those modules at the outer edge. The answer is not needed, because the position is
        // returned either way.
        PlaceByRole(search, role, settings != nullptr ? settings->GetModules() : nullptr, reference, maxDistance);
        return search.position;
    }
}
