/*
 * Runs the countdown to pirate raids and the raids that players order as quests. Update keeps a
 * target chosen by bounty and steps the state from waiting to announced and, at the launch, back
 * to waiting. A launch buys research, picks a target planet with its nearest pirate planet, and
 * sizes the fleet from planets, cargo ships and bounties; a quest shares the research and the
 * spawning, with a level its credits can pay. Missions stay listed until their entities are
 * released. Start or Read supplies the state that Update advances.
 */
#include "Game/Galaxy/PirateRaidSystem.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveValueReport.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Sound/MusicSystem.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/FormatConversions.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Entity/Support/ArchivableEntityPtrList.h"
#include "Game/Entity/Support/FleetInfo.h"
#include "Game/Entity/Support/HyperspaceSpawnType.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Game/Galaxy/PathFinder.h"
#include "Game/Galaxy/PathFinderParams.h"
#include "Game/Galaxy/PirateRaidDef.h"
#include "Game/Galaxy/ShipSpawner.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Research/ResearchField.h"

#include <cfloat>
#include <cstdint>
#include <utility>
#include <vector>

namespace Kvar
{
    namespace
    {
        float PirateRaidNow() { return float(g_TimeSystem.GetGameSeconds()); }

        IPlayer* PirateRaidPlayerOf(Entity* entity) { return entity != nullptr ? entity->GetIPlayerPtr() : nullptr; }

        bool IsPirateRaidTargetable(const IPlayer& player)
        {
            return player.IsInGame() && player.GetVictoryStatus() != IPlayer::VICTORY_LOST;
        }

        bool IsPirateQuestPlayerIndex(int playerIndex)
        {
            return VerifyText(playerIndex >= 0 && playerIndex < PirateRaidSystem::QUEST_INFO_COUNT,
                              u"playerIndex >= 0 && playerIndex < 10");
        }

        // A level's cost; a level outside 0 to 4 costs nothing.
        int PirateRaidCostAt(const PirateRaidDef& def, int level)
        {
            return level >= 0 && level < PirateRaidDef::LEVEL_COUNT ? def.raidCost[level] : 0;
        }

        // minSupply at strength 0, maxSupply at a strength summing to 1.
        float PirateRaidSupply(const PirateRaidDef& def, const Vector3& strength)
        {
            // Not clamped here: the result stays in the range because GetRaidStrength scales its
            // parts to sum to at most 1. With a minSupply of 100, a maxSupply of 500 and parts of
            // 0.25, 0.125 and 0.125, the supply is 100 + 400 * 0.5 = 300.
            return def.minSupply + (def.maxSupply - def.minSupply) * (strength.x + strength.y + strength.z);
        }

        // Costs come from a data file: their difference wraps rather than overflows.
        int PirateRaidCostDifference(int a, int b) { return int(uint32_t(a) - uint32_t(b)); }
    }

    PirateRaidSystem::PirateRaidSystem(Galaxy* galaxy) : m_pGalaxy(galaxy) {}

    template <class IO>
    void PirateRaidSystem::Transfer(IO& io)
    {
        io.Int(u"state", m_State);
        const bool isBadState = m_State < STATE_INACTIVE || m_State > STATE_RAID_ANNOUNCED;
        ArchiveValueReport::ReportIf(io, isBadState, u"state", u"The raid state is not 0, 1 or 2; read as 1.");
        if (isBadState)
        {
            m_State = STATE_WAITING_FOR_WARNING;
        }
        io.Float(u"finishWaitingTime", m_FinishWaitingTime);
        io.Float(u"totalWaitingTime", m_TotalWaitingTime);
        TransferEntityPtr(io, u"currentTargetPlayer", m_pCurrentTargetPlayer);
        if constexpr (IO::IS_READING)
        {
            m_CurrentRaidMissions.Clear();
        }
        TransferEntityPtrList(io, u"currentRaidMissions", m_CurrentRaidMissions);
        io.Counted(u"perPlayerQuestInfoCount", u"perPlayerQuestInfo", m_PerPlayerQuestInfo);
        // The records are indexed by normal player: ten at most, whatever a file holds.
        const int count = m_PerPlayerQuestInfo.Size();
        ArchiveValueReport::ReportIf(io, count > QUEST_INFO_COUNT, u"perPlayerQuestInfoCount",
                                     u"More than ten quest records; the first ten are kept.");
        if constexpr (IO::IS_READING)
        {
            if (count > QUEST_INFO_COUNT)
            {
                // Fewer than ten records are left as they are, not filled up, which is why access
                // by player index goes through HasQuestInfo.
                m_PerPlayerQuestInfo.Resize(QUEST_INFO_COUNT);
            }
        }
    }

    void PirateRaidSystem::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PirateRaidSystem::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    const PirateRaidDef* PirateRaidSystem::GetDef() const
    {
        const GameplayConstants* constants =
            m_pGalaxy != nullptr ? m_pGalaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        return constants != nullptr ? constants->GetPirateRaidDef() : nullptr;
    }

    IPlayer* PirateRaidSystem::GetPiratePlayer() const
    {
        const PlayerSystem* players = m_pGalaxy != nullptr ? m_pGalaxy->GetPlayerSystem() : nullptr;
        return players != nullptr ? PirateRaidPlayerOf(players->GetPiratePlayer()) : nullptr;
    }

    bool PirateRaidSystem::HasQuestInfo(int playerIndex) const
    {
        return playerIndex >= 0 && playerIndex < m_PerPlayerQuestInfo.Size();
    }

    const PirateQuestInfo* PirateRaidSystem::GetQuestInfo(int playerIndex) const
    {
        return HasQuestInfo(playerIndex) ? &m_PerPlayerQuestInfo[playerIndex] : nullptr;
    }

    void PirateRaidSystem::Start()
    {
        m_PerPlayerQuestInfo.SetSize(QUEST_INFO_COUNT);
        for (PirateQuestInfo& info : m_PerPlayerQuestInfo)
        {
            info.isDoingPirateQuest = false;
            info.pirateQuestTime = 0.0f;
        }
        m_pCurrentTargetPlayer = nullptr;
        // A galaxy without the constants' "pirateRaidDef" counts nothing down.
        const PirateRaidDef* def = GetDef();
        m_State = def != nullptr ? STATE_WAITING_FOR_WARNING : STATE_INACTIVE;
        m_TotalWaitingTime = def != nullptr ? def->firstWarningTime : 0.0f;
        m_FinishWaitingTime = def != nullptr ? PirateRaidNow() + m_TotalWaitingTime : 0.0f;
    }

    bool PirateRaidSystem::ArePiratesActive() const
    {
        const IPlayer* pirate = GetPiratePlayer();
        // Pirates who lose their last planet count as inactive and so end the countdown. The
        // galaxy is used without a test, so a caller must have one, as Update does once GetDef has
        // given it a def.
        return m_pGalaxy->GetGalaxySetup().gameOptions.arePiratesActive && pirate != nullptr &&
               pirate->GetOwnedPlanets().Size() > 0;
    }

    void PirateRaidSystem::Update(float dt)
    {
        const PirateRaidDef* def = GetDef();
        if (def == nullptr)
        {
            return;
        }
        if (!ArePiratesActive())
        {
            // Nothing in Update leads out of the inactive state, so pirates switched off here stay
            // off until Start or Read sets a state, even if they own a planet again. Quest
            // cooldowns below run on all the same.
            m_State = STATE_INACTIVE;
            m_pCurrentTargetPlayer = nullptr;
        }
        if (m_State != STATE_INACTIVE)
        {
            // The target is chosen anew in the announced state too, so the raid can go to another
            // player than the one warned if a bounty rises above the target's in between.
            ChooseTarget();
        }
        const float now = PirateRaidNow();
        // Without a target the warning stays due and comes in the first update that finds one.
        if (m_State == STATE_WAITING_FOR_WARNING && m_FinishWaitingTime < now && m_pCurrentTargetPlayer != nullptr)
        {
            Warn();
            m_State = STATE_RAID_ANNOUNCED;
            // The same field now holds the launch moment: a warning at second 630 with a draw of
            // 90 launches after second 720. m_TotalWaitingTime keeps the length of the wait for
            // the warning.
            m_FinishWaitingTime =
                now + g_Core.GetDeterministicRandomStream().RandomFloat(def->minSendRaidTime, def->maxSendRaidTime);
        }
        if (m_State == STATE_RAID_ANNOUNCED && m_FinishWaitingTime < now)
        {
            // An announced raid whose target has gone is dropped, and the next wait begins as
            // after a launch. Clearing the target after a launch makes the next choice start
            // without a favourite.
            if (m_pCurrentTargetPlayer != nullptr)
            {
                LaunchRaid();
                m_pCurrentTargetPlayer = nullptr;
            }
            m_State = STATE_WAITING_FOR_WARNING;
            m_FinishWaitingTime = now + def->normalWarningTime;
            m_TotalWaitingTime = def->normalWarningTime;
        }
        for (PirateQuestInfo& info : m_PerPlayerQuestInfo)
        {
            if (info.isDoingPirateQuest)
            {
                info.pirateQuestTime -= dt;
                if (info.pirateQuestTime <= 0.0f)
                {
                    info.isDoingPirateQuest = false;
                }
            }
        }
    }

    // Keeps the current target unless another player's bounty is strictly higher, so equal
    // bounties can't make the target jump between updates. Among several new leaders with the same
    // bounty one is drawn at random.
    void PirateRaidSystem::ChooseTarget()
    {
        const PlayerSystem* players = m_pGalaxy != nullptr ? m_pGalaxy->GetPlayerSystem() : nullptr;
        if (players == nullptr)
        {
            return;
        }
        const IPlayer* current = PirateRaidPlayerOf(m_pCurrentTargetPlayer);
        // A saved target may name an entity that is no player.
        if (current == nullptr || !IsPirateRaidTargetable(*current))
        {
            m_pCurrentTargetPlayer = nullptr;
            current = nullptr;
        }
        // The -1 lies below a bounty of zero, so with no target even a player without a bounty can
        // be chosen.
        const float targetBounty =
            current != nullptr ? players->GetBountyOnPlayer(current->GetPlayerIndex(), UISimulationContext::Simulation)
                               : -1.0f;
        Entity* highest[PlayerSystem::NORMAL_PLAYER_COUNT];
        int highestCount = 0;
        float highestBounty = targetBounty;
        for (int slot = 0; slot < PlayerSystem::NORMAL_PLAYER_COUNT; ++slot)
        {
            Entity* entity = players->GetNormalPlayer(slot);
            const IPlayer* player = PirateRaidPlayerOf(entity);
            if (player == nullptr || !IsPirateRaidTargetable(*player))
            {
                continue;
            }
            const float bounty = players->GetBountyOnPlayer(slot, UISimulationContext::Simulation);
            if (!(bounty > targetBounty))
            {
                continue;
            }
            // A new maximum throws away the ties gathered so far. With no target and bounties of
            // 100, 300 and 300, the first enters the list, the second empties it and enters, the
            // third joins, and one of the last two is drawn.
            if (highestCount == 0 || bounty > highestBounty)
            {
                highestCount = 0;
                highestBounty = bounty;
            }
            if (bounty == highestBounty)
            {
                highest[highestCount++] = entity;
            }
        }
        if (highestCount > 0)
        {
            m_pCurrentTargetPlayer = highest[g_Core.GetDeterministicRandomStream().RandomIndex(highestCount)];
        }
    }

    void PirateRaidSystem::PostEvent(int eventType, const char16_t* titleKey, const char16_t* activePlayerKey,
                                     const char16_t* otherKey) const
    {
        GameEventSystem* events = m_pGalaxy->GetGameEventSystem();
        const IPlayer* target = PirateRaidPlayerOf(m_pCurrentTargetPlayer);
        if (events == nullptr || target == nullptr)
        {
            return;
        }
        const bool isLocalTarget = target->GetPlayerIndex() == m_pGalaxy->GetGame().GetLocalPlayerIndex();
        const char16_t* format = g_StringSystem.GetString(isLocalTarget ? activePlayerKey : otherKey);
        FixedString<512> details;
        // The text comes from a data file: it takes the name only where it asks for one.
        if (FormatConversions::Match(format, u"s"))
        {
            String::Format(details, format, target->GetName().Get());
        }
        else
        {
            String::Copy(details, format);
        }
        GameEvent event(GameEventType::Enum(eventType), g_StringSystem.GetString(titleKey), details.Get(),
                        GameEventFocusAction(GameEventFocusActionType::OpenPirateWindow, -1));
        events->AddGameEvent(event);
    }

    void PirateRaidSystem::Warn()
    {
        PostEvent(GameEventType::PirateRaidImminent, u"IDS_GAMEMESSAGE_PIRATERAIDIMMINENT",
                  u"IDS_GAMEMESSAGE_PIRATERAIDIMMINENT_DETAILS_ACTIVEPLAYER", u"IDS_GAMEMESSAGE_PIRATERAIDIMMINENT_DETAILS");
        const IPlayer* pirate = GetPiratePlayer();
        if (VerifyText(pirate != nullptr, u"piratePlayer != 0"))
        {
            g_MusicSystem.PickRandomTrack(pirate->GetPlayerIndex());
        }
    }

    // Relies on Update having found a def, which is used without a test. Research is bought first,
    // so the credits are spent even when no planet can be reached and the launch ends early.
    void PirateRaidSystem::LaunchRaid()
    {
        const PirateRaidDef& def = *GetDef();
        BuyPirateUpgrades();
        Entity* targetPlanet = nullptr;
        Entity* piratePlanet = nullptr;
        if (!ChoosePlanets(targetPlanet, piratePlanet))
        {
            return;
        }
        PostEvent(GameEventType::PirateRaidLaunched, u"IDS_GAMEMESSAGE_PIRATERAIDLAUNCHED",
                  u"IDS_GAMEMESSAGE_PIRATERAIDLAUNCHED_DETAILS_ACTIVEPLAYER", u"IDS_GAMEMESSAGE_PIRATERAIDLAUNCHED_DETAILS");
        m_pCurrentTargetPlayer->GetIPlayerPtr()->GetPlayerMiscStats().Add(PlayerStats::MISC_CHOSEN_AS_PIRATE_TARGET,
                                                                          1.0f);
        const Vector3 strength = GetRaidStrength();
        // The supply may range from minSupply up to what the strength allows, while a quest passes
        // one figure for both ends. The trailing false and -1 mark a raid that no player ordered.
        SpawnRaid(def, GetFleetStrengthLevel(strength), *targetPlanet, *piratePlanet, def.minSupply,
                  PirateRaidSupply(def, strength), false, -1);
        m_pGalaxy->GetPlayerSystem()->OnPirateRaidLaunched();
    }

    // Pairs each planet of the target with the pirate planet nearest to it, then draws one pair.
    // Planets where the pirates last detected an enemy star base are passed over as long as
    // another can be reached; if all have one, the draw is among them all. If none can be reached
    // it returns false and leaves both outputs untouched.
    bool PirateRaidSystem::ChoosePlanets(Entity*& targetPlanet, Entity*& piratePlanet) const
    {
        const IPlayer* target = PirateRaidPlayerOf(m_pCurrentTargetPlayer);
        const IPlayer* pirate = GetPiratePlayer();
        if (target == nullptr || pirate == nullptr)
        {
            return false;
        }
        using PlanetPair = std::pair<Entity*, Entity*>;
        std::vector<PlanetPair> withoutStarBase;
        std::vector<PlanetPair> reachable;
        for (Entity* planet : target->GetOwnedPlanets())
        {
            Entity* nearest = planet != nullptr ? FindNearestPiratePlanet(*planet) : nullptr;
            if (nearest == nullptr)
            {
                continue;
            }
            reachable.emplace_back(planet, nearest);
            // A body keeps knowledge of every player of a galaxy that has been built.
            IOrbitBody* body = planet->GetIOrbitBodyPtr();
            const AllPlayerOrbitBodyInfo* knowledge = body != nullptr ? body->GetAllPlayerOrbitBodyInfo() : nullptr;
            const PlayerOrbitBodyInfo* info = knowledge != nullptr && pirate->GetPlayerIndex() < knowledge->Size()
                                                  ? body->GetPlayerOrbitBodyInfo(pirate->GetPlayerIndex())
                                                  : nullptr;
            const float starBase =
                info != nullptr ? info->GetLastDetectedFleetInfoOfEnemyEntities().GetRoleValue(FleetInfoRole::StarBase)
                                : 0.0f;
            if (!(starBase > 0.0f))
            {
                withoutStarBase.emplace_back(planet, nearest);
            }
        }
        const std::vector<PlanetPair>& pairs = withoutStarBase.empty() ? reachable : withoutStarBase;
        if (pairs.empty())
        {
            return false;
        }
        const PlanetPair& chosen = pairs[size_t(g_Core.GetDeterministicRandomStream().RandomIndex(int(pairs.size())))];
        targetPlanet = chosen.first;
        piratePlanet = chosen.second;
        return true;
    }

    // Runs one path search from each pirate planet to the target and keeps the cheapest, so
    // "nearest" means route cost, not distance. ChoosePlanets repeats this for each planet of the
    // target: 3 pirate planets against 20 owned ones make up to 60 searches. NULL if no route is
    // found.
    Entity* PirateRaidSystem::FindNearestPiratePlanet(Entity& targetPlanet) const
    {
        const IPlayer* pirate = GetPiratePlayer();
        const IOrbitBody* targetBody = targetPlanet.GetIOrbitBodyPtr();
        if (pirate == nullptr || targetBody == nullptr)
        {
            return nullptr;
        }
        PathFinder& finder = m_pGalaxy->GetPathFinder();
        Entity* nearest = nullptr;
        float nearestCost = FLT_MAX;
        for (Entity* piratePlanet : pirate->GetOwnedPlanets())
        {
            if (piratePlanet == nullptr || piratePlanet->GetIOrbitBodyPtr() == nullptr)
            {
                continue;
            }
            PathFinderParams params(piratePlanet, &targetPlanet, pirate->GetEntity());
            params.requestKind = 2;
            params.usePhaseGates = true;
            params.useTravelledWormHoles = true;
            params.failIfUnexplored = false;
            params.failIfStarTravelResearchNeeded = true;
            params.failIfEnemyPlanetFound = false;
            params.failIfAssemblyStateRetreatPlanetFound = false;
            params.failIfTradePortNotFound = false;
            params.retryWithoutEnemyCheck = false;
            if (finder.FindPathDirect(params, nullptr) != PathFindResult::Success)
            {
                continue;
            }
            // The search leaves its cost in the target body's own record, which the next search
            // resets, so it has to be read before the loop goes on. The check confirms that the
            // record carries the number of the search just run.
            const PathNode& node = targetBody->GetPathNode();
            VerifyText(node.checkFrame == finder.GetCheckFrame(), u"pathNode.checkFrame == galaxy->pathFinder->checkFrame");
            if (node.f < nearestCost)
            {
                nearest = piratePlanet;
                nearestCost = node.f;
            }
        }
        return nearest;
    }

    // Buys at most one level per subject in a call, in the order of the pirates' list, until the
    // limit, the list or the credits run out. Subjects being upgraded, artifacts not owned and the
    // PactBonus field are left out and don't count as eligible either.
    void PirateRaidSystem::BuyPirateUpgrades()
    {
        IPlayer* pirate = GetPiratePlayer();
        const PirateRaidDef* def = GetDef();
        if (pirate == nullptr || def == nullptr)
        {
            return;
        }
        std::vector<IResearchSubject*> candidates;
        int eligibleCount = 0;
        for (Entity* entity : pirate->GetResearchSubjects())
        {
            IResearchSubject* subject = entity != nullptr ? entity->GetIResearchSubjectPtr() : nullptr;
            const IResearchSubjectDefinition* definition =
                subject != nullptr ? subject->GetResearchSubjectDef() : nullptr;
            if (definition == nullptr || subject->IsArtifactNotOwned() ||
                subject->IsUpgrading(UISimulationContext::Simulation) ||
                definition->researchField == ResearchField::PactBonus)
            {
                continue;
            }
            ++eligibleCount;
            if (!subject->IsMaxLevel())
            {
                candidates.push_back(subject);
            }
        }
        // The difference is the number of subjects already at their top level; five or more add
        // one purchase. With a limit of 3, 12 eligible subjects and 7 candidates, 12 - 7 = 5 gives
        // 4 purchases.
        const int count = def->maxNumUpgradesPerRaid + (eligibleCount - int(candidates.size()) >= 5 ? 1 : 0);
        size_t next = 0;
        for (int i = 0; i < count && next < candidates.size(); ++i)
        {
            IResearchSubject& subject = *candidates[next];
            const Price full =
                subject.GetUpgradePrice(subject.GetCurrentLevel() + subject.GetQueuedLevels(UISimulationContext::Simulation));
            // The pirates pay the credits alone.
            const Price price(full.m_Credits, 0.0f, 0.0f);
            // An unaffordable first candidate stays first: no later attempt can buy.
            if (!pirate->CanMakePurchase(price, false, UISimulationContext::Simulation))
            {
                break;
            }
            pirate->MakePurchase(price, ResourceChangeContext::LostToResearchSubjectPurchase);
            subject.StartPaidUpgrade(false);
            ++next;
        }
    }

    // The level has to be from 0 to 4, as it indexes the compositions without a test.
    // GetFleetStrengthLevel stays in that range, and StartPirateQuest turns back a negative level
    // before it calls.
    void PirateRaidSystem::SpawnRaid(const PirateRaidDef& def, int level, Entity& targetPlanet, Entity& piratePlanet,
                                     float minSupply, float maxSupply, bool isPirateQuest, int questPlayerIndex)
    {
        IPlayer* pirate = GetPiratePlayer();
        if (!VerifyText(pirate != nullptr, u"piratePlayer != NULL"))
        {
            return;
        }
        EntityList ships;
        ShipSpawner::Spawn(def.pirateRaidComposition[level], &ships, &piratePlanet, pirate->GetPlayerIndex(), minSupply,
                           maxSupply, 1.0f, def.arrivalDelayTime, HyperspaceSpawnType::PirateRaid);
        Entity* mission = pirate->CreateRaidMission(targetPlanet, piratePlanet, isPirateQuest, questPlayerIndex);
        if (mission == nullptr)
        {
            return;
        }
        // Quest raids are listed along with countdown raids, so IsPlayerRaidTarget sees both.
        m_CurrentRaidMissions.PushBack(mission);
        for (Entity* ship : ships)
        {
            pirate->AddToRaidMissionRoster(*mission, *ship);
        }
    }

    // Makes its checks before it changes anything: a bad index, an unusable planet or too few
    // credits leave the quest record alone. The credits serve only to choose the level; this
    // method takes none from the player.
    void PirateRaidSystem::StartPirateQuest(int playerIndex, Entity* targetPlanet, float credits)
    {
        const PirateRaidDef* def = GetDef();
        if (!IsPirateQuestPlayerIndex(playerIndex) || def == nullptr || !HasQuestInfo(playerIndex))
        {
            return;
        }
        // The planet the command named may have gone since, or be no planet.
        if (targetPlanet == nullptr || targetPlanet->GetIPlanetPtr() == nullptr ||
            m_pGalaxy->IsEntityBeingReleased(*targetPlanet))
        {
            return;
        }
        const int level = GetAffordableLevel(credits);
        if (level < 0)
        {
            return;
        }
        PirateQuestInfo& info = m_PerPlayerQuestInfo[playerIndex];
        info.isDoingPirateQuest = true;
        Entity* piratePlanet = FindNearestPiratePlanet(*targetPlanet);
        BuyPirateUpgrades();
        if (piratePlanet != nullptr)
        {
            // An unowned planet is raided all the same; nobody was chosen.
            if (IPlayer* owner = PirateRaidPlayerOf(
                    m_pGalaxy->GetPlayer(IPlayerOwned::GetEntityPlayerOwnerIndex(targetPlanet))))
            {
                owner->GetPlayerMiscStats().Add(PlayerStats::MISC_CHOSEN_AS_PIRATE_TARGET, 1.0f);
            }
            const float supply = PirateRaidSupply(*def, GetRaidStrength());
            // Both ends of the supply range are the same figure: the credits decide the
            // composition, the state of the game decides the supply.
            SpawnRaid(*def, level, *targetPlanet, *piratePlanet, supply, supply, true, playerIndex);
        }
        // Set whether or not a raid was sent, since the flag above is already on and Update needs
        // this time to clear it.
        info.pirateQuestTime = def->pirateQuestCooldownTime;
    }

    // Ends the cooldown early when the quest is done. If the time has already run out, Update has
    // cleared the flag and the call does nothing, so no completion message appears either.
    void PirateRaidSystem::OnPirateQuestFinished(int playerIndex)
    {
        if (!IsPirateQuestPlayerIndex(playerIndex) || !HasQuestInfo(playerIndex))
        {
            return;
        }
        PirateQuestInfo& info = m_PerPlayerQuestInfo[playerIndex];
        if (!info.isDoingPirateQuest)
        {
            return;
        }
        info.isDoingPirateQuest = false;
        info.pirateQuestTime = 0.0f;
        GameEventSystem* events = m_pGalaxy->GetGameEventSystem();
        // The record changes for whichever player it is, but only that player's machine shows the
        // message. The test has to stay below the change, or the machines' records would differ.
        if (events != nullptr && playerIndex == m_pGalaxy->GetGame().GetLocalPlayerIndex())
        {
            events->AddGameEvent(GameEvent(GameEventType::PlayerQuestCompleted,
                                           g_StringSystem.GetString(u"IDS_GAMEMESSAGE_PLAYERPIRATEQUESTCOMPLETED"),
                                           GameEventFocusAction(GameEventFocusActionType::OpenPirateWindow, -1)));
        }
    }

    // Counts frigate and capital ship factories, a module with both roles once, and stops at the
    // threshold. With a threshold of 2, one factory gives false and two give true; as the test
    // follows a count, a threshold of 0 still needs one factory.
    bool PirateRaidSystem::IsJuicyPlanet(const Entity& planet) const
    {
        const PirateRaidDef* def = GetDef();
        const IPlanet* iPlanet = planet.GetIPlanetPtr();
        if (def == nullptr || iPlanet == nullptr)
        {
            return false;
        }
        int factories = 0;
        for (const Entity* module : iPlanet->GetPlanetModules())
        {
            if (IPlanetModule::HasRole(module, PlanetModuleRoleType::FRIGATEFACTORY) ||
                IPlanetModule::HasRole(module, PlanetModuleRoleType::CAPITALSHIPFACTORY))
            {
                if (++factories >= def->juicyPlanetModuleThreshold)
                {
                    return true;
                }
            }
        }
        return false;
    }

    bool PirateRaidSystem::IsPlayerRaidTarget(int playerIndex) const
    {
        const IPlayer* pirate = GetPiratePlayer();
        if (pirate == nullptr)
        {
            return false;
        }
        for (const Entity* mission : m_CurrentRaidMissions)
        {
            if (mission != nullptr && pirate->GetRaidMissionTargetPlayerIndex(*mission) == playerIndex)
            {
                return true;
            }
        }
        return false;
    }

    // Moves the deadline of whichever phase is running, so in the announced state it shifts the
    // launch. The state and m_TotalWaitingTime stay as they are.
    void PirateRaidSystem::SetRemainingWaitingTime(float seconds) { m_FinishWaitingTime = PirateRaidNow() + seconds; }

    float PirateRaidSystem::GetRemainingWaitingTime() const
    {
        if (m_State != STATE_WAITING_FOR_WARNING)
        {
            return 0.0f;
        }
        const float remaining = m_FinishWaitingTime - PirateRaidNow();
        return remaining > 0.0f ? remaining : 0.0f;
    }

    // Returns the strength in three parts, x from owned planets, y from cargo ships and z from
    // bounties, whose sum sets the fleet's level and supply. They are all zero without a def or a
    // player system.
    Vector3 PirateRaidSystem::GetRaidStrength() const
    {
        const PirateRaidDef* def = GetDef();
        const PlayerSystem* players = m_pGalaxy != nullptr ? m_pGalaxy->GetPlayerSystem() : nullptr;
        const GalaxySystems* systems = m_pGalaxy != nullptr ? m_pGalaxy->GetSystems() : nullptr;
        if (def == nullptr || players == nullptr)
        {
            return Vector3();
        }
        int ownedPlanets = 0;
        for (int slot = 0; slot < PlayerSystem::NORMAL_PLAYER_COUNT; ++slot)
        {
            if (const IPlayer* player = PirateRaidPlayerOf(players->GetNormalPlayer(slot)))
            {
                ownedPlanets += player->GetOwnedPlanets().Size();
            }
        }
        const int cargoShips = systems != nullptr ? systems->cargo.GetCargoShips().Size() : 0;
        Vector3 strength(def->strengthPerOwnedPlanet * float(ownedPlanets), def->strengthPerCargoShip * float(cargoShips),
                         def->strengthPerBounty * players->GetTotalBounty());
        const int playersInGame = players->GetNumNormalPlayersInGame();
        // Averaged over the players in the game: 40 planets at 0.01 each come to 0.4, and among 4
        // players to 0.1. The test avoids a division by zero.
        if (playersInGame > 0)
        {
            strength.x /= float(playersInGame);
            strength.y /= float(playersInGame);
            strength.z /= float(playersInGame);
        }
        const float sum = strength.x + strength.y + strength.z;
        // Scaling the parts together caps the sum at 1 and keeps their proportions: 0.8, 0.6 and
        // 0.6 sum to 2 and become 0.4, 0.3 and 0.3.
        if (sum > 1.0f)
        {
            strength.x /= sum;
            strength.y /= sum;
            strength.z /= sum;
        }
        return strength;
    }

    // Climbs while thresholds are met and stops at the first that isn't, so they have to ascend by
    // level. With 0, 0.2, 0.4, 0.6 and 0.8, a sum of 0.5 gives level 2. A sum below the first
    // threshold still gives level 0.
    int PirateRaidSystem::GetFleetStrengthLevel(const Vector3& strength) const
    {
        const PirateRaidDef* def = GetDef();
        if (def == nullptr)
        {
            return 0;
        }
        const float sum = strength.x + strength.y + strength.z;
        int level = 0;
        for (int i = 0; i < PirateRaidDef::LEVEL_COUNT && def->raidStrengthThreshold[i] <= sum; ++i)
        {
            level = i;
        }
        return level;
    }

    // Climbs to the highest level the credits reach, no further than the current fleet strength,
    // and stops at the first level too dear. With costs of 100, 250 and 500 and a current level of
    // 2, 300 credits give 1 and 50 give -1, which means no quest.
    int PirateRaidSystem::GetAffordableLevel(float credits) const
    {
        const PirateRaidDef* def = GetDef();
        const int current = GetCurrentFleetStrengthLevel();
        if (def == nullptr || current < 0)
        {
            return -1;
        }
        int level = -1;
        for (int i = 0; i <= current && credits >= float(PirateRaidCostAt(*def, i)); ++i)
        {
            level = i;
        }
        return level;
    }

    int PirateRaidSystem::GetRaidCost(int level) const
    {
        const PirateRaidDef* def = GetDef();
        return def != nullptr ? PirateRaidCostAt(*def, level) : 0;
    }

    int PirateRaidSystem::GetMinRaidCost() const { return GetRaidCost(0); }

    int PirateRaidSystem::GetCurrentRaidCost() const { return GetRaidCost(GetCurrentFleetStrengthLevel()); }

    // What a level costs beyond the one below it. PirateRaidCostAt answers 0 for level -1, so the
    // increase of level 0 is its whole cost.
    int PirateRaidSystem::GetRaidCostIncrease(int level) const
    {
        return level < 0 ? 0 : PirateRaidCostDifference(GetRaidCost(level), GetRaidCost(level - 1));
    }

    // The price of one step up from a level, or 0 once the current fleet strength is reached. From
    // -1, with a current level of 0 or more, it is the whole cost of level 0.
    int PirateRaidSystem::GetNextLevelCost(int level) const
    {
        if (level >= GetCurrentFleetStrengthLevel())
        {
            return 0;
        }
        return PirateRaidCostDifference(GetRaidCost(level + 1), GetRaidCost(level));
    }

    int PirateRaidSystem::GetAffordableRaidCost(float credits) const
    {
        const int level = GetAffordableLevel(credits);
        return level == -1 ? 0 : GetRaidCost(level);
    }

    // Sums the state that Transfer saves, wrapping on overflow. The target enters by its entity
    // number, since a pointer's value differs between machines. A new field that steers the
    // simulation belongs here as well as in Transfer.
    uint32_t PirateRaidSystem::GetCheckSum() const
    {
        uint32_t sum = CalculateCheckSum(m_FinishWaitingTime);
        sum += CalculateCheckSum(m_TotalWaitingTime);
        sum += uint32_t(m_State);
        sum += m_pCurrentTargetPlayer != nullptr ? uint32_t(m_pCurrentTargetPlayer->GetEntityID()) : 0u;
        sum += CalculateEntityListCheckSum(m_CurrentRaidMissions);
        for (const PirateQuestInfo& info : m_PerPlayerQuestInfo)
        {
            sum += CalculateCheckSum(info.pirateQuestTime);
            sum += info.isDoingPirateQuest ? 1u : 0u;
        }
        return sum;
    }

    void PirateRaidSystem::ShowDebugText(DebugTextRender::StringList& lines) const
    {
        DebugTextRender::PrintWithColors(lines, u"CurrentRaidCount : %d", m_CurrentRaidMissions.Size());
    }

    void PirateRaidSystem::OnEntityReleased(Entity& entity)
    {
        // The entity may be of another kind, hence the tolerant removal. Without it the list would
        // keep a pointer to a released mission, which IsPlayerRaidTarget and GetCheckSum would go
        // on to use.
        m_CurrentRaidMissions.RemoveIfPresent(&entity);
    }

    void PirateRaidSystem::CheckReleased() const
    {
        // By this call each mission should have left through OnEntityReleased; one still listed is
        // reported, not removed.
        VerifyText(m_CurrentRaidMissions.Size() == 0, u"currentRaidMissions.Size() == 0");
    }
}
