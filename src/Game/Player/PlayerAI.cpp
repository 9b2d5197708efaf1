/*
 * Runs one computer player's thinking step and answers the questions its parts share: how near a
 * planet is, which planets are threatened, how the fighting goes. Update opens the records kept
 * for the step, refreshes sensor info and combat state, lets the managers and sub-AIs choose
 * missions and builds, and moves the missions last. The route and threat queries take the player's
 * owned planets as starting points and use the galaxy's searches. The events further down are
 * mostly handed to the diplomacy AI or its quest manager. Saved state, the style offset included,
 * is also summed for the sync check, so it must change alike on every machine.
 */
#include "Game/Player/PlayerAI.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/AI/ExploreTargets.h"
#include "Game/AI/PlayerDiplomacyAIDef.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Debug/GalaxyDebugSwitches.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Entity/Interfaces/IMissionRaid.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/IShipPhysicsDefinition.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Entity/Types/Mission_AttackPlanet.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Game/Galaxy/OrbitBodyRingSearch.h"
#include "Game/Galaxy/PathFinder.h"
#include "Game/Galaxy/PathFinderParams.h"
#include "Game/Network/CheckSumSystem.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerAIDifficulty.h"
#include "Game/Player/PlayerAIDifficultyValues.h"
#include "Game/Player/PlayerAISharedDef.h"
#include "Game/Player/PlayerDefEntities.h"
#include "Game/Player/PlayerSetupSlot.h"
#include "Game/Player/PlayerSystem.h"

#include <algorithm>
#include <unordered_set>
#include <vector>
#include <utility>

namespace Kvar
{
    namespace
    {
        constexpr int PLAYER_AI_STYLE_WRAP = PlayerAIStyle::EnumSize;

        // The style offset a galaxy's player draws: 0 to this.
        constexpr int MAX_AI_STYLE_RANDOM_OFFSET = 5;

        // A style offset folded into the five styles; 0 (Random) plays Aggressive.
        PlayerAIStyle::Enum PlayerAIStyleOfRandomOffset(int offset)
        {
            // Of the offsets 0 to 5, both 0 and 5 leave remainder 0, which is Random and is
            // therefore played as Aggressive; 1 to 4 keep their own style.
            int style = offset % PLAYER_AI_STYLE_WRAP;
            // The remainder keeps the sign of the offset in C++: -1 leaves -1, which becomes 4
            // here. Without this step a negative number would be cast to a style and later used to
            // pick a table.
            if (style < 0)
            {
                style += PLAYER_AI_STYLE_WRAP;
            }
            return style == PlayerAIStyle::Random ? PlayerAIStyle::Aggressive : PlayerAIStyle::Enum(style);
        }
    }

    // Either pointer may be null. Update and the queries test them before use, so an AI without an
    // owner or player does nothing or gives its empty answer. The parts receive the same owner,
    // and so act on the same player's missions and planets.
    PlayerAI::PlayerAI(Entity* owner, IPlayer* player)
        : m_pOwner(owner)
        , m_pPlayer(player)
        , m_MissionManagement(owner)
        , m_ExploreMissionManager(owner)
        , m_CaptureResourcesMissionManager(owner)
        , m_ColonizeMissionManager(owner)
        , m_StarBaseMissionManager(owner)
        , m_MinesMissionManager(owner)
        , m_AttackAI(owner)
        , m_DiplomacyAI(owner, player)
        , m_BuildAI(owner)
        , m_QuestAI(owner)
    {
    }

    // One body serves both directions, so a key added here is read and written at the same place
    // in the record. Combat state and the step records are left out: Update works them out again
    // at its start.
    template <class IO>
    void PlayerAI::Transfer(IO& io)
    {
        io.Bool(u"isPlayerAIControlActive", m_IsPlayerAIControlActive);
        io.Bool(u"isUnitAIControlActive", m_IsUnitAIControlActive);
        io.Bool(u"isPirateRaider", m_IsPirateRaider);
        io.Bool(u"isRebel", m_IsRebel);
        io.Float(u"averageShipSpeed", m_AverageShipSpeed);
        io.Object(u"missionManagement", m_MissionManagement);
        io.Object(u"allPlayerSensorInfo", m_SensorInfo);
        // The build and diplomacy AIs' keys sit in this record, not in objects of their own.
        if constexpr (IO::IS_READING)
        {
            m_BuildAI.Read(io.GetArchive());
            m_DiplomacyAI.Read(io.GetArchive());
        }
        else
        {
            m_BuildAI.Write(io.GetArchive());
            m_DiplomacyAI.Write(io.GetArchive());
        }
        IntAsUnsigned(io, u"aiStyleRandomOffset", m_AIStyleRandomOffset);
        io.Object(u"playerQuestAI", m_QuestAI);
    }

    void PlayerAI::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
        // Drawn once as 0 to 5 when the galaxy is made; the checksum sums it.
        if (m_AIStyleRandomOffset < 0 || m_AIStyleRandomOffset > MAX_AI_STYLE_RANDOM_OFFSET)
        {
            // The rest of the record has been taken in by now, so only this value is replaced.
            // GetStyle plays the offset 0 as Aggressive.
            archive.FailRead(u"aiStyleRandomOffset", u"The style offset lies outside 0 to 5.");
            m_AIStyleRandomOffset = 0;
        }
    }

    void PlayerAI::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    const Galaxy* PlayerAI::GetOwnGalaxy() const { return m_pOwner != nullptr ? GalaxyOf(m_pOwner) : nullptr; }

    // One AI step. The order matters: missions are chosen before they are updated, so one started
    // early in the step already moves in the same step. The observer may be null; it only hears
    // the name of each part.
    void PlayerAI::Update(GalaxyTickObserver* members)
    {
        const Galaxy* galaxy = GetOwnGalaxy();
        if (galaxy == nullptr || m_pPlayer == nullptr)
        {
            return;
        }
        // The name is announced before its part runs, so what follows, up to the next name,
        // belongs to it.
        const auto hear = [members](const char16_t* member)
        {
            if (members != nullptr)
            {
                members->OnStep(member, 0.0f);
            }
        };
        // Sizing comes before the scopes open, so the records have their room before the first
        // question of the step fills them.
        ReserveStepSearches();
        // Both scopes last until the function returns, by the early return as well. Answers
        // recorded in them are valid for this step only, because fleets and owners change between
        // steps.
        const PlayerAIThreats::StepScope threats(m_StepThreats);
        const OrbitBodyRings::StepScope rings(m_StepRings);
        hear(u"sensorInfo");
        UpdateSensorInfo(*galaxy);
        hear(u"combatState");
        UpdateCombatState();
        // Sensor info and combat state were refreshed above, so they stay current even for a
        // defeated player or with the AI switched off. Only the decisions below depend on this
        // test.
        const bool isRunning = !galaxy->GetDebugSwitches().IsAIDisabled() &&
                               m_pPlayer->GetVictoryStatus() != IPlayer::VICTORY_LOST;
        if (!isRunning)
        {
            hear(u"releaseMissions");
            // Repeated on each step while the player is not running, so a mission added in between
            // is released at the next step.
            m_MissionManagement.ReleaseAllMissions();
            if (m_IsPlayerAIControlActive)
            {
                m_AttackAI.ResetAutoAttackRanges();
            }
            return;
        }
        if (m_IsPlayerAIControlActive)
        {
            hear(u"missionManagers");
            // These come before the attack AI, so the attack types and the idle frigates are
            // handled with this step's new missions already in the list.
            m_ColonizeMissionManager.Update();
            m_CaptureResourcesMissionManager.Update();
            m_ExploreMissionManager.Update();
            m_StarBaseMissionManager.Update();
            m_MinesMissionManager.Update();
            // Not in value order: clearing for colonies and captures comes before defence.
            for (const AIAttackType::Enum type :
                 {AIAttackType::AttackPlanet, AIAttackType::ClearOrbit, AIAttackType::ClearOrbitForColonize,
                  AIAttackType::ClearOrbitForCaptureResources, AIAttackType::DefendPlanet})
            {
                hear(AIAttackType::ToName(type));
                m_AttackAI.UpdateAttackType(type);
            }
            hear(u"idleFrigates");
            // Runs after the loop over the attack types, so those types have had their turn at the
            // ships before the idle ones are looked at.
            m_AttackAI.UpdateIdleFrigates();
            hear(u"buildAI");
            m_BuildAI.Update();
            hear(u"diplomacyAI");
            m_DiplomacyAI.Update();
        }
        // A pirate raider without AI control skips the block above: it chooses no targets and
        // builds nothing, but missions given to it, such as raids, still have to be carried out.
        if (m_IsPirateRaider || m_IsPlayerAIControlActive)
        {
            hear(u"missionManagement");
            m_MissionManagement.Update();
            hear(u"questAI");
            m_QuestAI.Update();
        }
    }

    // Judges the whole player by one planet, the one with the largest detected fleet on either
    // side. With fleets of 20 friendly to 5 enemy at one planet and 8 to 30 at the next, the
    // second decides, since its weight is 30. Update has already checked the player pointer used
    // here.
    void PlayerAI::UpdateCombatState()
    {
        // Set first, so a player with no detected planet ends with NONE and not with the state of
        // an earlier step.
        m_CombatState = PlayerAICombatState::NONE;
        const int playerIndex = GetOwnPlayerIndex();
        // Only the first body of the greatest weight decides (a NaN weight
        // never does), so only that planet is asked whether it is in combat:
        // the question walks every ship in its orbit.
        float highest = -1.0f;
        const IPlanet* decidingPlanet = nullptr;
        float decidingFriendly = 0.0f;
        float decidingEnemy = 0.0f;
        for (Entity* body : m_pPlayer->GetDetectedOrbitBodies())
        {
            IOrbitBody* orbitBody = body->GetIOrbitBodyPtr();
            const IPlanet* planet = body->GetIPlanetPtr();
            const PlayerOrbitBodyInfo* info =
                orbitBody != nullptr && planet != nullptr ? orbitBody->GetPlayerOrbitBodyInfo(playerIndex) : nullptr;
            // Bodies that are not planets, and planets this player has no record of, take no part
            // in the choice.
            if (info == nullptr)
            {
                continue;
            }
            const float friendly = info->GetLastDetectedFleetInfoOfOwnedEntities().GetTotal() +
                                   info->GetLastDetectedFleetInfoOfAlliedEntities().GetTotal();
            const float enemy = info->GetLastDetectedFleetInfoOfEnemyEntities().GetTotal();
            const float weight = std::max(friendly, enemy);
            // An equal weight is passed over too, so the first planet in the list keeps the lead.
            // As the search starts from -1, a planet with no fleets at all, weight 0, can still be
            // chosen.
            if (!(weight > highest))
            {
                continue;
            }
            highest = weight;
            decidingPlanet = planet;
            decidingFriendly = friendly;
            decidingEnemy = enemy;
        }
        if (decidingPlanet == nullptr)
        {
            return;
        }
        if (!decidingPlanet->IsInCombat())
        {
            // Outside combat the friendly strength does not count. An enemy total of exactly 10 is
            // still NONE; 10.5 is ENEMIESNEARBY.
            m_CombatState = decidingEnemy > 10.0f ? PlayerAICombatState::ENEMIESNEARBY : PlayerAICombatState::NONE;
        }
        else if (decidingFriendly <= 0.0f)
        {
            // Handled apart because the ratio below divides by the friendly total, which is zero
            // here.
            m_CombatState = PlayerAICombatState::LOSING;
        }
        else
        {
            // The limits mirror each other: 3 to 2 against the player, or 2 to 3 in its favour.
            // With 20 friendly, 31 enemies give 1.55 and LOSING, 30 give exactly 1.5 and EVEN, and
            // 12 give 0.6 and WINNING.
            const float ratio = decidingEnemy / decidingFriendly;
            m_CombatState = ratio > 1.5f                ? PlayerAICombatState::LOSING
                            : ratio < 2.0f / 3.0f       ? PlayerAICombatState::WINNING
                                                        : PlayerAICombatState::EVEN;
        }
    }

    // Prepares what depends on the finished list of players, then measures and draws the values
    // that are saved with the player. The sensor and diplomacy records are set up only when the
    // galaxy has a player list; the later steps run regardless.
    void PlayerAI::OnGalaxyCreated()
    {
        const Galaxy* galaxy = GetOwnGalaxy();
        const EntityList* allPlayers = galaxy != nullptr ? galaxy->GetPlayerEntities() : nullptr;
        if (allPlayers != nullptr)
        {
            InitSensorInfo(*allPlayers);
            m_DiplomacyAI.InitPlayerInfo(*allPlayers);
        }
        m_BuildAI.OnGalaxyCreated();
        m_AverageShipSpeed = MeasureAverageShipSpeed();
        // A draw of 0.5 gives 3 and one of 0.99 gives 5; the minimum keeps a draw of exactly 1
        // from giving 6. The stream is shared and deterministic, so every machine must make this
        // draw at the same point, or the later draws differ as well.
        m_AIStyleRandomOffset = std::min(MAX_AI_STYLE_RANDOM_OFFSET,
                                         int(6.0f * g_Core.GetDeterministicRandomStream().NextUnit()));
    }

    // Hands a player over to the computer during a game and tells the diplomacy rules about it for
    // each other player. The control flags are set before the galaxy is looked up, so they hold
    // even when no player list can be reached.
    void PlayerAI::SetComputerControlled(PlayerSetupSlot* slot)
    {
        m_IsPlayerAIControlActive = true;
        if (slot != nullptr)
        {
            // The slot's difficulty is what GetStyleValue scales by, so the player acts at Hard
            // from its next decision on.
            slot->aiDifficulty = PlayerAIDifficulty::Hard;
        }
        m_IsUnitAIControlActive = true;
        const Galaxy* galaxy = GetOwnGalaxy();
        const EntityList* allPlayers = galaxy != nullptr ? galaxy->GetPlayerEntities() : nullptr;
        if (allPlayers == nullptr)
        {
            return;
        }
        for (const Entity* other : *allPlayers)
        {
            // The player itself is turned into null here and skipped, because it has no
            // relationship to itself to change.
            const IPlayer* player = other != m_pOwner ? other->GetIPlayerPtr() : nullptr;
            if (player != nullptr)
            {
                ApplyDiplomaticAction(player->GetPlayerIndex(),
                                      PlayerDiplomacyAI::DiplomaticActionType::AIControlTakenOver, 0.0f);
            }
        }
    }

    void PlayerAI::RenderDebug() const
    {
        DebugTextRender::StringList lines;
        DebugTextRender::PrintWithColors(lines, u"Player Owner Combat State: %s", PlayerAICombatState::ToName(m_CombatState));
        DebugTextRender::RenderStrings(lines, Point(g_Core.GetClientWidth() / 5, 10),
                                       DebugTextRender::Placement::TopLeft, false, u' ');
    }

    // The plain mean of the top speeds of the ships the race lists, capital ships first and then
    // frigates. Speeds of 500, 700 and 900 give 700. The result enters the checksum, and float
    // sums depend on their order, so the order of the pages must be the same on every machine.
    float PlayerAI::MeasureAverageShipSpeed() const
    {
        // The player's own definition comes first and the general player definition is used only
        // when that is missing.
        const IPlayerDef* race = m_pPlayer == nullptr                     ? nullptr
                                 : m_pPlayer->GetDefinition() != nullptr ? m_pPlayer->GetDefinition()
                                                                         : m_pPlayer->GetPlayerDef();
        if (race == nullptr || g_EntitySystem == nullptr)
        {
            return 0.0f;
        }
        const int playerIndex = GetOwnPlayerIndex();
        float total = 0.0f;
        int count = 0;
        auto add = [&](const PlayerDefEntities::Group& names) {
            for (const EntityDefName& name : names)
            {
                // The lookup is made for this player, so the entity found may depend on the player
                // as well as on the name.
                const Entity* ref = g_EntitySystem->GetEntityRefForPlayer(name, playerIndex);
                const IShipPhysics* physics = ref != nullptr ? ref->GetIShipPhysicsPtr() : nullptr;
                // A name that leads to no ship definition adds neither speed nor count, so it does
                // not pull the mean down. A ship listed on two pages counts twice.
                if (physics != nullptr && physics->GetDefinition() != nullptr)
                {
                    total += physics->GetDefinition()->maxSpeedLinear;
                    ++count;
                }
            }
        };
        for (const PlayerDefEntities::Group& page : race->entities.capitalShipInfo.page)
        {
            add(page);
        }
        for (const PlayerDefEntities::Group& page : race->entities.frigateInfo.pages)
        {
            add(page);
        }
        // A race that lists no ship has no speed to average.
        return count > 0 ? total / float(count) : 0.0f;
    }

    // A style chosen in the setup slot wins; Random, or a number outside the styles, falls back to
    // the offset drawn when the galaxy was made. Players outside the normal ones are reported and
    // get Aggressive.
    PlayerAIStyle::Enum PlayerAI::GetStyle() const
    {
        const int playerIndex = GetOwnPlayerIndex();
        if (!VerifyText(playerIndex >= 0 && playerIndex < AllPlayerSensorInfo::MAX_NORMAL_PLAYER_COUNT,
                        u"thisEntity->GetIPlayerPtr()->IsNormalPlayer()"))
        {
            return PlayerAIStyle::Aggressive;
        }
        const PlayerSetupSlot* slot = m_pPlayer != nullptr ? m_pPlayer->GetPlayerSetupSlot() : nullptr;
        if (slot != nullptr && slot->aiStyle > PlayerAIStyle::Random && slot->aiStyle < PlayerAIStyle::EnumSize)
        {
            return PlayerAIStyle::Enum(slot->aiStyle);
        }
        return PlayerAIStyleOfRandomOffset(m_AIStyleRandomOffset);
    }

    // Looks up an entry in the table of the player's style and scales it by the slot's difficulty.
    // Without the shared definitions the answer is 0, which a caller cannot tell from a table
    // value of 0.
    int PlayerAI::GetStyleValue(PlayerAIStyleEntry::Enum entry) const
    {
        if (!VerifyText(entry >= 0 && entry < PlayerAIStyleEntry::EnumSize, u"false"))
        {
            return 0;
        }
        const Galaxy* galaxy = GetOwnGalaxy();
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        const PlayerAISharedDef* shared = constants != nullptr ? constants->GetPlayerAISharedDef() : nullptr;
        if (shared == nullptr)
        {
            return 0;
        }
        const int value = shared->GetTable(GetStyle()).values[entry];
        const PlayerSetupSlot* slot = m_pPlayer != nullptr ? m_pPlayer->GetPlayerSetupSlot() : nullptr;
        const float factor =
            slot != nullptr ? PlayerAIDifficultyValues::Get(slot->aiDifficulty).attackCountFactor : 1.0f;
        // The fraction is cut off, not rounded: a value of 5 at a factor of 1.5 gives 7, and a
        // value of 1 at 0.5 gives 0.
        return int(float(value) * factor);
    }

    float PlayerAI::GetDiplomaticVictoryMultiplier() const
    {
        return m_DiplomacyAI.GetDef().diplomaticVictoryMultiplier;
    }

    // The gate opens by planets or by time, whichever comes first. It looks at the most planets
    // ever owned, not the present number, so losing planets does not close it again. A threshold
    // of 0 is always met.
    bool PlayerAI::HasReachedExpansionGate(unsigned int threshold, float minutes) const
    {
        const unsigned int mostOwned = m_pPlayer != nullptr ? m_pPlayer->GetMaxOwnedPlanetsCount() : 0u;
        if (mostOwned >= threshold)
        {
            return true;
        }
        // A player that never held a planet cannot pass by its own count, so it is measured by the
        // planet counts recorded in its sensor info, where one that meets the threshold is enough.
        if (mostOwned == 0)
        {
            for (int i = 0; i < m_SensorInfo.Size(); ++i)
            {
                if (m_SensorInfo.Get(i).ownedPlanetCount >= threshold)
                {
                    return true;
                }
            }
        }
        // The time must be past the limit: for 10 minutes the gate is still closed at exactly 600
        // seconds.
        return double(minutes) * 60.0 < g_TimeSystem.GetGameSeconds();
    }

    namespace
    {
        // Counting a route and copying it later both build their question here, so the two ask for
        // the same route.
        PathFinderParams PlayerAIRouteParams(Entity* from, Entity* to, Entity* player, bool failIfEnemyPlanetFound)
        {
            PathFinderParams params(from, to, player);
            params.failIfEnemyPlanetFound = failIfEnemyPlanetFound;
            return params;
        }

        // The route finder found a route; steps holds its length. The
        // galaxy's own finder answers: only the length is wanted, and the
        // route need not be copied out of the tick's cache to count it.
        bool FindPlayerAIRouteSteps(Galaxy& galaxy, Entity* from, Entity* to, Entity* player, int& steps,
                                    bool failIfEnemyPlanetFound)
        {
            // Callers use steps only after a true result; on failure it holds no usable length.
            return galaxy.GetPathFinder().FindPathSteps(PlayerAIRouteParams(from, to, player, failIfEnemyPlanetFound),
                                                        steps) == PathFindResult::Success;
        }

        const PlayerOrbitBodyInfo* OwnedPlanetKnowledgeOf(const Entity& body, int playerIndex)
        {
            const IOrbitBody* orbitBody = body.GetIOrbitBodyPtr();
            return orbitBody != nullptr ? orbitBody->GetConstPlayerOrbitBodyInfo(playerIndex) : nullptr;
        }
    }

    // Stops at the first owned planet with a route, so it is cheaper than asking for the shortest.
    // Enemy planets on the way are allowed. A player without planets reaches nothing.
    bool PlayerAI::IsReachableFromOwnedPlanets(const Entity* target) const
    {
        Galaxy* galaxy = m_pOwner != nullptr ? GalaxyOf(m_pOwner) : nullptr;
        if (target == nullptr || galaxy == nullptr || m_pPlayer == nullptr)
        {
            return false;
        }
        int steps = 0;
        for (Entity* planet : m_pPlayer->GetOwnedPlanets())
        {
            if (FindPlayerAIRouteSteps(*galaxy, planet, const_cast<Entity*>(target), m_pOwner, steps, false))
            {
                return true;
            }
        }
        return false;
    }

    // The nearest owned planet by route steps, not by distance. The target's own body is never the
    // answer, so for an owned planet it finds the nearest other one. When none is found the result
    // is null and the route is left as it was.
    Entity* PlayerAI::FindClosestOwnedPlanet(const Entity* target, EntityList* route, bool allowEnemyPlanetsOnRoute,
                                             bool includeContestedPlanets) const
    {
        Galaxy* galaxy = m_pOwner != nullptr ? GalaxyOf(m_pOwner) : nullptr;
        const IChild* child = target != nullptr ? target->GetIChildPtr() : nullptr;
        // A target that is no orbit body, such as a ship, stands for the body it orbits. One that
        // has neither leaves this null and ends the search.
        Entity* targetBody = target != nullptr && target->GetIOrbitBodyPtr() != nullptr ? const_cast<Entity*>(target)
                             : child != nullptr                                        ? child->GetOrbitBody()
                                                                                       : nullptr;
        if (targetBody == nullptr || galaxy == nullptr || m_pPlayer == nullptr)
        {
            return nullptr;
        }
        const int playerIndex = GetOwnPlayerIndex();
        Entity* closest = nullptr;
        int shortest = NO_ROUTE_STEPS;
        int steps = 0;
        // One destination, one kind of route, nothing changed in between:
        // the searches share steps, weights and estimates.
        const PathFinder::UnchangedWorld unchanged(&galaxy->GetPathFinder());
        for (Entity* planet : m_pPlayer->GetOwnedPlanets())
        {
            if (planet == targetBody)
            {
                continue;
            }
            const PlayerOrbitBodyInfo* info = OwnedPlanetKnowledgeOf(*planet, playerIndex);
            // Contested means that enemies were in the last detected fleet there. A planet without
            // such a record counts as uncontested.
            if (!includeContestedPlanets && info != nullptr && info->GetLastDetectedFleetInfoOfEnemyEntities().HasAny())
            {
                continue;
            }
            // Only a strictly shorter route replaces the best so far, so of routes with 4, 3 and 3
            // steps the second planet wins. The tie thus follows the order of the owned planets.
            if (FindPlayerAIRouteSteps(*galaxy, planet, targetBody, m_pOwner, steps, !allowEnemyPlanetsOnRoute) &&
                steps < shortest)
            {
                shortest = steps;
                closest = planet;
            }
        }
        // Only the winner's route is copied; asked again, it is the same
        // search's answer (from the tick's cache while the galaxy updates).
        if (closest != nullptr && route != nullptr)
        {
            galaxy->GetPathFinder().FindPath(
                PlayerAIRouteParams(closest, targetBody, m_pOwner, !allowEnemyPlanetsOnRoute), route);
        }
        return closest;
    }

    // Adds to the lists without clearing them. A threat near two planets is listed once, while
    // each threatened planet is added as it comes. Inside and outside a step, planets and threats
    // come in the order of the walk.
    void PlayerAI::CollectThreatenedPlanets(EntityList& planets, EntityList& threats) const
    {
        if (m_pPlayer == nullptr)
        {
            return;
        }
        if (!m_StepThreats.IsOpen())
        {
            FindThreatenedPlanets(planets, threats, nullptr);
            return;
        }
        const PlayerAIThreats& made = GetMadeStepThreats();
        for (Entity* planet : made.GetPlanets())
        {
            planets.PushBack(planet);
        }
        for (Entity* threat : made.GetThreats())
        {
            threats.PushBackUnique(threat);
        }
    }

    bool PlayerAI::IsPlanetThreatened(Entity& planet) const
    {
        if (m_pPlayer != nullptr && m_StepThreats.IsOpen())
        {
            // The record answers 1 for threatened, 0 for not, and -1 for a planet the walk did not
            // cover, such as one the player does not own. The last case falls through to a search
            // of its own.
            const int answer = GetMadeStepThreats().FindAnswer(planet);
            if (answer != -1)
            {
                return answer == 1;
            }
        }
        EntityList threats;
        return IOrbitBody::FindThreats(m_pOwner, threats, planet) && !threats.IsEmpty();
    }

    // The one walk behind both ways of asking. The caller must have checked the player pointer.
    // Answers is null when nothing is to be recorded.
    void PlayerAI::FindThreatenedPlanets(EntityList& planets, EntityList& threats, PlayerAIThreats* answers) const
    {
        EntityList found;
        for (Entity* planet : m_pPlayer->GetOwnedPlanets())
        {
            // The list is reused for every planet. Left uncleared, one planet's threats would make
            // all the planets after it look threatened.
            found.Clear();
            const bool isThreatened = IOrbitBody::FindThreats(m_pOwner, found, *planet) && !found.IsEmpty();
            if (answers != nullptr)
            {
                // Planets without a threat are recorded too, so that IsPlanetThreatened can answer
                // no from the record without searching again.
                answers->AddPlanet(planet, isThreatened);
            }
            if (!isThreatened)
            {
                continue;
            }
            for (Entity* threat : found)
            {
                threats.PushBackUnique(threat);
            }
            planets.PushBack(planet);
        }
    }

    // Fills the record at the first question of the step and returns it unchanged after that. Both
    // callers first check that the step is open; outside one, nothing would mark the answers as
    // out of date.
    const PlayerAIThreats& PlayerAI::GetMadeStepThreats() const
    {
        if (!m_StepThreats.IsMade())
        {
            FindThreatenedPlanets(m_StepThreats.GetPlanets(), m_StepThreats.GetThreats(), &m_StepThreats);
            m_StepThreats.SetMade();
        }
        return m_StepThreats;
    }

    void PlayerAI::ReserveStepSearches()
    {
        // The step's searches walk the galaxy's wells; sized for all of them
        // at the first step, the steps after it allocate nothing however far
        // a walk reaches or however many planets the player comes to own.
        Galaxy* galaxy = m_pOwner != nullptr ? GalaxyOf(m_pOwner) : nullptr;
        const EntityList* wells = galaxy != nullptr ? galaxy->GetOrbitBodyEntities() : nullptr;
        // Compares the number of wells only, so the reservations are made again when that number
        // changes and skipped on every other step.
        if (wells == nullptr || std::size_t(wells->Size()) == m_ReservedWells)
        {
            return;
        }
        m_ReservedWells = std::size_t(wells->Size());
        m_StepRings.Reserve(m_ReservedWells);
        m_StepThreats.Reserve(m_ReservedWells);
        galaxy->GetRingSearch().Reserve(*wells);
    }

    // Tries three sources in turn: the rings recorded for this step, then the galaxy's shared
    // search, and a search of its own when there is no galaxy. The list should arrive empty; one
    // that is not is reported, and the search still goes on.
    void PlayerAI::FindPlanetsNearOwnedPlanets(EntityList& planets, const IsPlanetValid& filter, bool expand) const
    {
        VerifyText(planets.Size() == 0, u"planets->Size() == 0");
        Galaxy* galaxy = m_pOwner != nullptr ? GalaxyOf(m_pOwner) : nullptr;
        if (m_pPlayer == nullptr)
        {
            return;
        }
        // False means that the step's record did not answer, and the searches below take over.
        if (m_StepRings.FindPlanetsNear(m_pPlayer->GetOwnedPlanets(), planets, filter, expand))
        {
            return;
        }
        if (galaxy == nullptr)
        {
            OrbitBodyRingSearch search;
            search.FindPlanetsNear(m_pPlayer->GetOwnedPlanets(), planets, filter, expand);
            return;
        }
        galaxy->GetRingSearch().FindPlanetsNear(m_pPlayer->GetOwnedPlanets(), planets, filter, expand);
    }

    // The length of the shortest route from any owned planet, with enemy planets allowed on the
    // way, or NO_ROUTE_STEPS when no planet has a route.
    int PlayerAI::GetRouteStepsFromOwnedPlanets(const Entity& orbitBody) const
    {
        Galaxy* galaxy = m_pOwner != nullptr ? GalaxyOf(m_pOwner) : nullptr;
        if (!VerifyText(orbitBody.GetIOrbitBodyPtr() != nullptr, u"orbitBody->GetIOrbitBodyPtr() != NULL") ||
            galaxy == nullptr || m_pPlayer == nullptr)
        {
            return NO_ROUTE_STEPS;
        }
        int shortest = NO_ROUTE_STEPS;
        int steps = 0;
        for (Entity* planet : m_pPlayer->GetOwnedPlanets())
        {
            if (FindPlayerAIRouteSteps(*galaxy, planet, const_cast<Entity*>(&orbitBody), m_pOwner, steps, false))
            {
                shortest = std::min(shortest, steps);
                // A route this short is not going to be beaten: with lengths 6, 3 and 1 the
                // planets after the third are not searched.
                if (shortest <= 1)
                {
                    break;
                }
            }
        }
        return shortest;
    }

    // The shortest route from any planet of this player to any planet of the other. An unknown
    // player, or one without planets, gives NO_ROUTE_STEPS.
    int PlayerAI::GetRouteStepsToPlayer(int playerIndex) const
    {
        const Galaxy* galaxy = GetOwnGalaxy();
        const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        const IPlayer* other = players != nullptr ? PlayerOf(std::as_const(*players).GetAnyPlayer(playerIndex)) : nullptr;
        int shortest = NO_ROUTE_STEPS;
        if (other == nullptr)
        {
            return shortest;
        }
        // No route to a planet has fewer entries than the fewest steps from
        // any owned planet to it, so a planet whose count is no shorter than
        // the shortest route so far cannot change the answer and is not
        // searched: at every change of a planet's owner this is asked of
        // every player, and most of the pairs have no route at all.
        const EntityList& targets = other->GetOwnedPlanets();
        Galaxy* ownGalaxy = m_pOwner != nullptr ? GalaxyOf(m_pOwner) : nullptr;
        std::vector<int>& fewestHops = m_FewestHops;
        // The buffer is a member, kept for its memory between calls, so old counts have to go. If
        // it stays empty, the test in the loop skips nothing and every target is searched in full.
        fewestHops.clear();
        if (ownGalaxy != nullptr && m_pPlayer != nullptr && !targets.IsEmpty() &&
            !m_pPlayer->GetOwnedPlanets().IsEmpty())
        {
            // The parameters need two ends, so the first planet of each list stands in; the lists
            // carry the real question. That is why both are checked to be non-empty before begin
            // is read.
            ownGalaxy->GetPathFinder().FindFewestHops(
                PlayerAIRouteParams(*m_pPlayer->GetOwnedPlanets().begin(), *targets.begin(), m_pOwner, false),
                m_pPlayer->GetOwnedPlanets(), targets, fewestHops);
        }
        size_t index = 0;
        for (const Entity* planet : targets)
        {
            // Suppose the shortest route so far has 3 steps: a planet with a fewest count of 3 or
            // 5 is skipped, one with 2 is searched. A target that is no orbit body is not skipped,
            // so the search still reports it.
            const bool cannotBeShorter = index < fewestHops.size() && fewestHops[index] >= shortest &&
                                         planet->GetIOrbitBodyPtr() != nullptr;
            // Advanced before the skip, as the counts run parallel to the targets.
            ++index;
            if (cannotBeShorter)
            {
                continue;
            }
            shortest = std::min(shortest, GetRouteStepsFromOwnedPlanets(*planet));
            if (shortest <= 1)
            {
                break;
            }
        }
        return shortest;
    }

    // A plain sum that wraps around at 32 bits: a sender index of -1 is added as 4294967295, which
    // lowers the sum by one. Values that may differ between machines must stay out of it. Combat
    // state is not included.
    uint32_t PlayerAI::GetCheckSum() const
    {
        uint32_t sum = m_QuestAI.IsDoingAttackMission() ? 1u : 0u;
        sum += uint32_t(m_AIStyleRandomOffset);
        sum += uint32_t(m_QuestAI.GetAttackMissionSenderIndex());
        for (const bool flag : {m_IsPlayerAIControlActive, m_IsUnitAIControlActive, m_IsPirateRaider, m_IsRebel})
        {
            sum += flag ? 1u : 0u;
        }
        sum += CalculateEntityListCheckSum(m_MissionManagement.GetMissions());
        sum += m_SensorInfo.GetCheckSum();
        sum += CalculateCheckSum(m_AverageShipSpeed);
        sum += m_BuildAI.GetCheckSum();
        sum += m_DiplomacyAI.GetCheckSum();
        return sum;
    }

    // Shows the flags one by one, which the sum folds together, and the parts' sums as signed
    // numbers, so a large sum appears negative. Sensor info, quest state and the style offset
    // enter the checksum but not this line.
    FixedString<256> PlayerAI::GetCheckSumText() const
    {
        FixedString<256> line;
        String::Format(line, u"PlayerAI: AI-%d:%d:%d:%d MM[%d] B[%d] P[%d] ASS[%d]\n", int(m_IsPlayerAIControlActive),
                       int(m_IsUnitAIControlActive), int(m_IsPirateRaider), int(m_IsRebel),
                       int32_t(CalculateEntityListCheckSum(m_MissionManagement.GetMissions())),
                       int32_t(m_BuildAI.GetCheckSum()), int32_t(m_DiplomacyAI.GetCheckSum()),
                       int32_t(CalculateCheckSum(m_AverageShipSpeed)));
        return line;
    }

    void PlayerAI::WriteCheckSumDump(CheckSumSystem& dump) const { dump.WriteSyncLog(GetCheckSumText().Get()); }

    void PlayerAI::ForgetMissionTarget(Entity& entity) { m_MissionManagement.ClearTarget(entity); }

    void PlayerAI::ReleaseReferences()
    {
        m_MissionManagement.ReleaseAllMissions();
        m_BuildAI.ReleaseReferences();
        m_DiplomacyAI.GetQuestManager().Reset();
    }

    void PlayerAI::PostLoad()
    {
        m_MissionManagement.PostLoad();
        m_DiplomacyAI.GetQuestManager().PostLoad();
    }

    void PlayerAI::UpdateQuests() { m_DiplomacyAI.GetQuestManager().UpdateQuests(); }

    void PlayerAI::OnPlanetBombed(int bomberIndex, Entity& planet)
    {
        m_DiplomacyAI.GetQuestManager().OnPlanetBombed(bomberIndex, planet);
    }

    void PlayerAI::OnEntityDestroyedByPlayer(int killerIndex, Entity& entity)
    {
        // The quest manager takes the entity first and the killer second, the reverse of the order
        // here.
        m_DiplomacyAI.GetQuestManager().OnEntityKilled(entity, killerIndex);
    }

    // The first envoy bonus a player earns on a planet: its envoy arrived at the owner's.
    void PlayerAI::OnPlanetEvent(int playerIndex, int ownerIndex)
    {
        m_DiplomacyAI.GetQuestManager().OnEnvoyArrived(playerIndex, ownerIndex);
    }

    void PlayerAI::OnPlayerDefeated(int playerIndex) { m_DiplomacyAI.GetQuestManager().OnPlayerLost(playerIndex); }

    // Appends the target of each mission that has one. Two missions aimed at the same planet list
    // it twice, and the kind of target is not checked.
    void PlayerAI::GetMissionTargetPlanets(EntityList& planets) const
    {
        for (const Entity* entity : m_MissionManagement.GetMissions())
        {
            const IMission* mission = entity->GetIMissionPtr();
            if (Entity* target = mission != nullptr ? mission->GetTarget() : nullptr)
            {
                planets.PushBack(target);
            }
        }
    }

    void PlayerAI::OnAllianceChanged(int otherPlayerIndex, AllianceType::Enum type, bool revoked, bool broke,
                                     bool isMutual)
    {
        // A broken alliance is never passed on as mutual: with broke and isMutual both true, the
        // last argument is false.
        m_DiplomacyAI.OnAllianceChanged(otherPlayerIndex, type, revoked, broke, isMutual && !broke);
    }

    float PlayerAI::GetRelationshipRequirement(AllianceType::Enum type) const
    {
        // A type outside the table needs no relationship: the answer is 0.
        return type >= 0 && type < AllianceType::EnumSize ? m_DiplomacyAI.GetDef().relationshipRequirement[type]
                                                          : 0.0f;
    }

    void PlayerAI::GetAggressivenessRange(float& minimum, float& maximum, float& step) const
    {
        const PlayerDiplomacyAIDef& def = m_DiplomacyAI.GetDef();
        minimum = def.aggressivenessModifierMin;
        maximum = def.aggressivenessModifierMax;
        step = def.aggressivenessModifierIncrement;
    }

    void PlayerAI::LiftRelationshipToMaximum(int otherPlayerIndex)
    {
        m_DiplomacyAI.ApplyDiplomaticActionRule(otherPlayerIndex,
                                                PlayerDiplomacyAI::DiplomaticActionType::LockedTeamAllyBonus, 0.0f);
    }

    float PlayerAI::GetPlanetaryEnvoyBonusMax() const { return m_DiplomacyAI.GetDef().planetaryEnvoyBonusMax; }

    float PlayerAI::GetPlanetaryEnvoyBonusTimeout() const { return m_DiplomacyAI.GetDef().planetaryEnvoyBonusTimeout; }

    float PlayerAI::GetPlanetaryEnvoyBonusDecayRate() const
    {
        return m_DiplomacyAI.GetDef().planetaryEnvoyBonusDecayRate;
    }

    void PlayerAI::AddTradeTripBonus(int otherPlayerIndex)
    {
        m_DiplomacyAI.ApplyDiplomaticActionRule(otherPlayerIndex, PlayerDiplomacyAI::DiplomaticActionType::TradeTrip,
                                                0.0f);
    }

    // A gift to someone else concerns only the quests, which may ask for it. A gift to this player
    // counts for its quests first, then for the relationship, and may be answered with a taunt.
    void PlayerAI::OnResourceGift(int giverIndex, int receiverIndex, int resource, float amount)
    {
        Price given;
        given.SetAmount(resource, amount);
        if (receiverIndex != GetOwnPlayerIndex())
        {
            m_DiplomacyAI.GetQuestManager().OnResourcesGivenToPlayer(giverIndex, receiverIndex, given);
            return;
        }
        m_DiplomacyAI.GetQuestManager().OnResourcesGiven(giverIndex, given);
        m_DiplomacyAI.OnResourcesGiven(resource, giverIndex, amount);
        const Galaxy* galaxy = GetOwnGalaxy();
        const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        // The taunt is only for the player active on this machine. The test for -1 matters because
        // an active index of -1 would otherwise match a gift that has no giver.
        if (players != nullptr && giverIndex != -1 && giverIndex == players->GetActivePlayerIndex())
        {
            m_DiplomacyAI.SendTaunt(TauntType::AllyResourcesReceived, nullptr);
        }
    }

    void PlayerAI::GetPlanetsToExplore(const Entity& unit, bool withFallback, EntityList& planets) const
    {
        ExploreTargets::CollectExploreTargets(planets, unit, true, withFallback);
    }

    // The first of three calls around a raid: the mission made here is given its ships by
    // AddToRaidMissionRoster and asked for its victim by GetRaidMissionTargetPlayerIndex. The
    // result can be null and must be tested before it is passed on. A quest player index of -1
    // runs the raid for the owner.
    Entity* PlayerAI::CreateRaidMission(Entity& targetPlanet, Entity& returnPlanet, bool isPirateQuest,
                                        int questPlayerIndex)
    {
        return m_MissionManagement.StartRaidMission(questPlayerIndex, &targetPlanet, &returnPlanet, isPirateQuest);
    }

    void PlayerAI::AddToRaidMissionRoster(Entity& mission, Entity& ship)
    {
        // An entity that is no mission is ignored, and the ship then joins nothing.
        if (IMission* raid = mission.GetIMissionPtr())
        {
            raid->AddToRoster(ship);
        }
    }

    int PlayerAI::GetRaidMissionTargetPlayerIndex(const Entity& mission) const
    {
        const IMissionRaid* raid = mission.GetIMissionRaidPtr();
        // An entity that is not a raid gives -1, which is no player's index.
        return raid != nullptr ? raid->GetTargetPlayerIndex() : -1;
    }

    int PlayerAI::GetAttackMissionPlanetRating(const Entity& planet, const Entity& target) const
    {
        // Uses the attack mission's own threat measure, so the rating agrees with what such a
        // mission would reckon for the two planets. Without an owner it is 0.
        return m_pOwner != nullptr ? Mission_AttackPlanet::GetThreatLevel(m_pOwner, &planet, &target) : 0;
    }
}
