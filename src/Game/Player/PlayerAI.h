#pragma once
// The computer player of one player, a part of IPlayer built with every
// player. Four flags say what it does: the computer plays the player
// (isPlayerAIControlActive: strategy, building, diplomacy), steers its units
// (isUnitAIControlActive), the player is the pirate raider, the rebel. They
// are set by the galaxy generator (and SetComputerControlled) and saved
// first.
//
// Update, once per AI step: the sensor summary of the other players
// (AllPlayerSensorInfo), the combat state, then, unless the player has lost
// or the debug switch "AI Disabled" is on, the five mission-target managers,
// the attack target choice of the attack types in the order AttackPlanet,
// ClearOrbit, ClearOrbitForColonize, ClearOrbitForCaptureResources,
// DefendPlanet, the idle frigates, the build AI and the diplomacy AI (those
// only under isPlayerAIControlActive), then the missions and the quest
// answers (also for the pirate raider without it). The members of one step
// share one walk over the threatened planets (PlayerAIThreats). A lost or disabled
// player releases every mission instead and, under computer control, gives
// its ships back their automatic attack range. The step keeps no timer:
// each member times itself against game time.
//
// OnGalaxyCreated, once per generated galaxy: sizes the sensor summary,
// starts the diplomacy and build AIs, measures "averageShipSpeed" (the mean
// top speed of the race's capital ships and on-page frigates, 0 for a race
// that lists none) and draws the style offset (one draw on Core's
// deterministic stream) that picks the style of a Random slot. A loaded game
// restores the saved keys instead.
//
// The style weights come from PlayerAISharedDef of the gameplay constants,
// scaled by the difficulty's attack count factor (PlayerAIDifficultyValues:
// 2 for Nightmare, 3 for Impossible, else 1).
//
// What the players, alliances, galaxy and units ask of the computer player
// besides are hooks here: its diplomacy's answers and taunts go to its
// PlayerDiplomacyAI; raid missions are the later parts'.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/String/FixedString.h"
#include "Game/AI/BuildAI.h"
#include "Game/AI/CaptureResourcesMissionManager.h"
#include "Game/AI/ColonizeMissionManager.h"
#include "Game/AI/ExploreMissionManager.h"
#include "Game/AI/PlayerAttackAI.h"
#include "Game/AI/MinesMissionManager.h"
#include "Game/AI/PlayerDiplomacyAI.h"
#include "Game/AI/PlayerQuestAI.h"
#include "Game/AI/StarBaseMissionManager.h"
#include "Game/AI/TauntType.h"
#include "Game/Entity/EntityList.h"
#include "Game/Galaxy/OrbitBodyRings.h"
#include "Game/Player/AllianceType.h"
#include "Game/Player/AllPlayerSensorInfo.h"
#include "Game/Player/MissionManagement.h"
#include "Game/Player/PlayerAICombatState.h"
#include "Game/Player/PlayerAIStyle.h"
#include "Game/Player/PlayerAIStyleEntry.h"
#include "Game/Player/PlayerAIThreats.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Kvar
{
    class CheckSumSystem;
    class Entity;
    class Galaxy;
    class GalaxyTickObserver;
    class IPlayer;
    class IsPlanetValid;
    class PlayerSetupSlot;

    class PlayerAI : public Archivable
    {
    public:
        // owner: the player entity; player: its player part (NULL for a
        // computer player of no player, which decides nothing).
        explicit PlayerAI(Entity* owner = nullptr, IPlayer* player = nullptr);
        virtual ~PlayerAI() = default;
        PlayerAI(const PlayerAI&) = delete;
        PlayerAI& operator=(const PlayerAI&) = delete;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // The diplomatic action kinds the galaxy generator applies: the
        // relationship refresh, the player's own aggressiveness, a team mate.
        static constexpr int DIPLOMATIC_ACTION_REFRESH = -1;
        static constexpr int DIPLOMATIC_ACTION_AGGRESSIVENESS = 0;
        static constexpr int DIPLOMATIC_ACTION_TEAM = 13;

        // The flags, false until the galaxy generator sets them.
        bool IsPlayerAIControlActive() const { return m_IsPlayerAIControlActive; }
        void SetPlayerAIControlActive(bool active) { m_IsPlayerAIControlActive = active; }
        bool IsUnitAIControlActive() const { return m_IsUnitAIControlActive; }
        void SetUnitAIControlActive(bool active) { m_IsUnitAIControlActive = active; }
        virtual bool IsPirateRaider() const { return m_IsPirateRaider; }
        void SetPirateRaider(bool isPirateRaider) { m_IsPirateRaider = isPirateRaider; }
        virtual bool IsRebel() const { return m_IsRebel; }
        void SetRebel(bool isRebel) { m_IsRebel = isRebel; }

        // What the galaxy generator asks: the computer player's start once
        // the galaxy is made, the race's range of aggressiveness (its
        // minimum, maximum and step; equal bounds draw nothing), and the
        // relationship toward a team mate lifted to the definition's maximum.
        void OnGalaxyCreated();
        virtual void GetAggressivenessRange(float& minimum, float& maximum, float& step) const;
        virtual void LiftRelationshipToMaximum(int otherPlayerIndex);

        // The computer takes the player over (a networked player left): it
        // plays the player and steers its units from now on, at Hard in the
        // player's setup slot, which the game object owns and hands here
        // (NULL: no slot), and keeps its relationships toward every other
        // player.
        void SetComputerControlled(PlayerSetupSlot* slot);
        // The debug overlay's line: the combat state.
        void RenderDebug() const;

        // What the galaxy's AI update system asks of the computer player.
        // One AI step of the player, once per 1000 ticks. A member observer
        // (the benchmarks) hears each member's name before it runs.
        void Update(GalaxyTickObserver* members = nullptr);
        // Sizes the step's searches for the galaxy's wells when their count
        // changed; the AI system asks every player at its first tick.
        void ReserveStepSearches();
        // The diplomacy AI's alliance offers, one normal player every 5000 ticks
        // (none while "AI Disabled" is on).
        virtual void UpdateAllianceOffers() { m_DiplomacyAI.UpdateAllianceOffers(); }

        // The style the player plays: its slot's, or for a Random slot the
        // one its drawn offset picks; Aggressive (reported) for a player
        // that is not a normal player.
        PlayerAIStyle::Enum GetStyle() const;
        // The shared table's weight of the entry for the style, scaled by
        // the difficulty and truncated; 0 without a shared table.
        int GetStyleValue(PlayerAIStyleEntry::Enum entry) const;
        // The player has ever held threshold planets at once; or, never
        // having held one, some player is sensed holding that many; or more
        // than the minutes have passed in the game.
        bool HasReachedExpansionGate(unsigned int threshold, float minutes) const;
        // Decided by the first detected planet of the greatest weight (own
        // and allied strength, or the enemy's, whichever is greater): from
        // its strengths and whether it is in combat.
        PlayerAICombatState::Enum GetCombatState() const { return m_CombatState; }
        int GetStyleRandomOffset() const { return m_AIStyleRandomOffset; }
        // What OnGalaxyCreated draws, for a game set up by hand.
        void SetStyleRandomOffset(int offset) { m_AIStyleRandomOffset = offset; }

        // Planet and route queries. A route is the route finder's, from an
        // owned planet for the owner with its default options; its length is
        // its entry count.
        // Some owned planet has a route to the target.
        bool IsReachableFromOwnedPlanets(const Entity* target) const;
        // The owned planet with the shortest route to the target's orbit body
        // (the first of equals), its route copied into route when given;
        // the target's own body is skipped, and so are owned planets with
        // known armed enemies unless includeContestedPlanets. NULL for none.
        Entity* FindClosestOwnedPlanet(const Entity* target, EntityList* route, bool allowEnemyPlanetsOnRoute,
                                       bool includeContestedPlanets) const;
        // The owned planets with threats near them, and those threats, each
        // once; and whether threats stand near one planet. Within a step,
        // from the step's shared walk (PlayerAIThreats).
        void CollectThreatenedPlanets(EntityList& planets, EntityList& threats) const;
        bool IsPlanetThreatened(Entity& planet) const;
        // What the step shares; open only while Update runs.
        const PlayerAIThreats& GetStepThreats() const { return m_StepThreats; }
        PlayerAIThreats& GetStepThreats() { return m_StepThreats; }
        // The rings the step's searches near the owned planets filter.
        OrbitBodyRings& GetStepRings() { return m_StepRings; }
        // The filter's planets among the neighbours of the owned planets,
        // ring by ring outwards (with expand) until a ring holds some.
        // planets must be empty.
        void FindPlanetsNearOwnedPlanets(EntityList& planets, const IsPlanetValid& filter, bool expand) const;
        // The shortest route length to the orbit body from an owned planet,
        // NO_ROUTE_STEPS without one; and the shortest to any planet of the player.
        static constexpr int NO_ROUTE_STEPS = 2147483647;
        int GetRouteStepsFromOwnedPlanets(const Entity& orbitBody) const;
        int GetRouteStepsToPlayer(int playerIndex) const;
        BuildAI& GetBuildAI() { return m_BuildAI; }
        const BuildAI& GetBuildAI() const { return m_BuildAI; }
        PlayerAttackAI& GetAttackAI() { return m_AttackAI; }
        PlayerDiplomacyAI& GetDiplomacyAI() { return m_DiplomacyAI; }
        PlayerQuestAI& GetQuestAI() { return m_QuestAI; }
        const PlayerDiplomacyAI& GetDiplomacyAI() const { return m_DiplomacyAI; }
        // The sync-log line of the computer player.
        FixedString<256> GetCheckSumText() const;
        // The sensor record of another player: that player has been met.
        virtual void MarkPlayerDiscovered(int playerIndex) { m_SensorInfo.SetDiscovered(playerIndex); }
        // The sensor summary: sized when the galaxy has been made, refreshed
        // at the start of each update of the computer player.
        AllPlayerSensorInfo& GetSensorInfo() { return m_SensorInfo; }
        const AllPlayerSensorInfo& GetSensorInfo() const { return m_SensorInfo; }
        void InitSensorInfo(const EntityList& allPlayers) { m_SensorInfo.Init(allPlayers); }
        void UpdateSensorInfo(const Galaxy& galaxy) { m_SensorInfo.Update(galaxy, GetOwnPlayerIndex()); }
        void GetDiscoveredEnemyPlayers(const Galaxy& galaxy, AllPlayerSensorInfo::PlayerIndexList& out) const
        {
            m_SensorInfo.GetDiscoveredEnemyPlayers(galaxy, GetOwnPlayerIndex(), out);
        }

        // Diplomacy (PlayerDiplomacyAI). The alliance count of a type is the
        // number of players toward whom this player's own flag of the type
        // is set, kept by the changes it is told of: a revoked or broken flag
        // lowers it, any other change raises it; saved with the diplomacy.
        // The relationship toward another player may be negative; the
        // requirement of a type is the shared definition's.
        int GetAllianceCount(AllianceType::Enum type) const { return m_DiplomacyAI.GetAllianceCount(type); }
        virtual void OnAllianceChanged(int otherPlayerIndex, AllianceType::Enum type, bool revoked, bool broke,
                                       bool isMutual);
        virtual float GetRelationship(int otherPlayerIndex) const
        {
            return m_DiplomacyAI.GetRelationship(otherPlayerIndex, true);
        }
        virtual float GetRelationshipRequirement(AllianceType::Enum type) const;
        // The diplomacy part's overall relationship value (the other
        // players' relationships toward this one) and diplomatic points, as
        // the rankings measure them.
        virtual float GetRelationshipValue() const { return m_DiplomacyAI.GetRelationshipTowardPlayer(); }
        virtual float GetDiplomaticPoints() const { return m_DiplomacyAI.GetDiplomaticPoints(); }
        // What the end-of-game rules ask of the diplomacy and the quests: the
        // diplomacy tuning's "diplomaticVictoryMultiplier" (a player wins by diplomacy
        // with points of at least the player count times it); the galaxy
        // tick's diplomatic-victory step of a player still playing, while the
        // game option is on; the player lost, so its computer player stops;
        // another player (or this one) was defeated, which the quests hear.
        virtual float GetDiplomaticVictoryMultiplier() const;
        virtual void UpdateDiplomaticPoints() { m_DiplomacyAI.UpdateDiplomaticPoints(); }
        // Keeps the control flag: a lost player's step releases its missions
        // and gives its units back their automatic attack ranges only while
        // the flag is set, and the lost state alone already stops the rest.
        virtual void StopComputerPlayer() {}
        virtual void OnPlayerDefeated(int playerIndex);
        // A chat taunt of the kind from this player to the local player, as
        // the diplomacy's rules allow (its text drawn from the race's taunts).
        virtual void TauntFromPlayer(TauntType::Enum type) { m_DiplomacyAI.SendTaunt(type, nullptr); }
        // The computer player commands the player's units (auto-cast then
        // follows its own rules).
        virtual bool AreUnitsControlledByAI() const { return m_IsUnitAIControlActive; }
        // Reconsiders the pacts with another normal player.
        virtual void UpdatePactsWithPlayer(int otherPlayerIndex) { m_DiplomacyAI.UpdatePactsWithPlayer(otherPlayerIndex); }
        // What a planet asks of the diplomacy: the empire distances when a
        // planet of the player changes hands; a change of the envoy bonus
        // toward another player (envoy bonuses add and take back); the
        // change a kill of the kind (MilitaryActionType) of a planet of the
        // former owner makes, and an action of a kind with an amount toward
        // another player; the definition's limits of the envoy bonuses others
        // earn on the player's planets (relationship points, seconds before
        // the decay, points per second, below 0 a loss).
        virtual void RefreshDiplomacy() { m_DiplomacyAI.UpdateEmpireDistances(); }
        virtual void ChangeRelationship(int otherPlayerIndex, float amount)
        {
            m_DiplomacyAI.ChangeEnvoyBonus(otherPlayerIndex, amount);
        }
        virtual float GetDiplomaticActionWeight(int actionKind, const Entity& planet, int formerOwnerIndex) const
        {
            return m_DiplomacyAI.GetMilitaryActionChange(formerOwnerIndex, actionKind, planet, -1);
        }
        virtual void ApplyDiplomaticAction(int otherPlayerIndex, int actionKind, float amount)
        {
            m_DiplomacyAI.ApplyDiplomaticAction(otherPlayerIndex, actionKind, amount);
        }
        virtual float GetPlanetaryEnvoyBonusMax() const;
        virtual float GetPlanetaryEnvoyBonusTimeout() const;
        virtual float GetPlanetaryEnvoyBonusDecayRate() const;
        // A cargo ship's run between this player and another ended: the
        // diplomacy's trade bonus toward the other grows by its per-trip
        // rate, clamped to its cap (the caller re-evaluates the pacts).
        virtual void AddTradeTripBonus(int otherPlayerIndex);
        // A player gave another resources (the amount the receiver got):
        // told to the receiver's computer player and to every other
        // player's. The receiver's diplomacy weighs it and, for a gift of the
        // local player, thanks with a taunt.
        virtual void OnResourceGift(int giverIndex, int receiverIndex, int resource, float amount);
        // The pirate raids' missions (the pirate player's mission management):
        // a raid against the target planet, falling back to the return planet,
        // paid for by the quest player (-1 for a raid of the pirates' own);
        // a spawned ship joins its roster; the player it raids.
        virtual Entity* CreateRaidMission(Entity& targetPlanet, Entity& returnPlanet, bool isPirateQuest,
                                          int questPlayerIndex);
        virtual void AddToRaidMissionRoster(Entity& mission, Entity& ship);
        virtual int GetRaidMissionTargetPlayerIndex(const Entity& mission) const;
        // The quests this player sent hear of game events (QuestManager):
        // the per-second expiry, a planet bombed by a player, an entity
        // destroyed by a player, a player's first envoy bonus on a planet
        // of the owner (its envoy arrived).
        virtual void UpdateQuests();
        virtual void OnPlanetBombed(int bomberIndex, Entity& planet);
        virtual void OnEntityDestroyedByPlayer(int killerIndex, Entity& entity);
        virtual void OnPlanetEvent(int playerIndex, int ownerIndex);
        // The entity can no longer be targeted: no mission aims at it.
        virtual void ForgetMissionTarget(Entity& entity);
        // Missions drop the entity from their rosters and targets.
        // Inline: every release asks it of every player, most of whom have no mission.
        virtual void OnEntityReleased(Entity& entity) { m_MissionManagement.OnEntityRemoved(entity); }
        // At shut-down: every mission and every sent quest is released.
        virtual void ReleaseReferences();
        // After a load's fix-ups: saved missions and quests that found no entity go.
        void PostLoad();
        // The sync-log line (GetCheckSumText).
        virtual void WriteCheckSumDump(CheckSumSystem& dump) const;
        // The exploration service: the orbit bodies the unit may reach and
        // explore next, appended in the galaxy's order; without the fallback
        // those the player already covers are left out, with it they count.
        virtual void GetPlanetsToExplore(const Entity& unit, bool withFallback, EntityList& planets) const;
        // The targets of the player's current missions, appended in
        // mission order (missions without a target add none).
        virtual void GetMissionTargetPlanets(EntityList& planets) const;
        MissionManagement& GetMissionManagement() { return m_MissionManagement; }
        const MissionManagement& GetMissionManagement() const { return m_MissionManagement; }
        // What the route finder asks: the player's average ship speed
        // ("averageShipSpeed", its speed in gravity wells when no ship
        // travels), and the attack mission's rating of a planet on the way to
        // a target (RETREAT_PLANET_RATING: a planet its fleet retreats to;
        // the attack mission's threat level of the planet).
        virtual float GetAverageShipSpeed() const { return m_AverageShipSpeed; }
        static constexpr int RETREAT_PLANET_RATING = 2;
        virtual int GetAttackMissionPlanetRating(const Entity& planet, const Entity& target) const;
        uint32_t GetCheckSum() const;

    protected:
        // The player's own index (the player gives it); -1 for none.
        virtual int GetOwnPlayerIndex() const { return -1; }

    private:
        template <class IO>
        void Transfer(IO& io);
        void UpdateCombatState();
        float MeasureAverageShipSpeed() const;
        // The walk over the owned planets; each planet's answer is recorded
        // too when answers is given.
        void FindThreatenedPlanets(EntityList& planets, EntityList& threats, PlayerAIThreats* answers) const;
        // The step's walk, made at the first question of an open step.
        const PlayerAIThreats& GetMadeStepThreats() const;
        const Galaxy* GetOwnGalaxy() const;

        Entity* m_pOwner;
        IPlayer* m_pPlayer;
        bool m_IsPlayerAIControlActive = false;
        bool m_IsUnitAIControlActive = false;
        bool m_IsPirateRaider = false;
        bool m_IsRebel = false;
        PlayerAICombatState::Enum m_CombatState = PlayerAICombatState::NONE;
        float m_AverageShipSpeed = 0.0f;
        MissionManagement m_MissionManagement;
        AllPlayerSensorInfo m_SensorInfo;
        ExploreMissionManager m_ExploreMissionManager;
        CaptureResourcesMissionManager m_CaptureResourcesMissionManager;
        ColonizeMissionManager m_ColonizeMissionManager;
        StarBaseMissionManager m_StarBaseMissionManager;
        MinesMissionManager m_MinesMissionManager;
        PlayerAttackAI m_AttackAI;
        PlayerDiplomacyAI m_DiplomacyAI;
        BuildAI m_BuildAI;
        PlayerQuestAI m_QuestAI;
        int m_AIStyleRandomOffset = 0;
        // Filled by the first question of a step, which may come through a
        // const query: the step owns it, and it is empty outside the step.
        mutable PlayerAIThreats m_StepThreats;
        // Walked by the first search of a step near the owned planets, which
        // may come through a const query: the step owns them too.
        mutable OrbitBodyRings m_StepRings;
        // The galaxy's well count the step's searches were last sized for.
        std::size_t m_ReservedWells = 0;
        // The fewest hops to each of a player's planets, kept for the next
        // count: a planet changing owner has every player count its route
        // steps to the owner, and a tick may change many owners.
        mutable std::vector<int> m_FewestHops;
    };
}
