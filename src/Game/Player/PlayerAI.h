#pragma once
// The computer player as the players see it: its flags, its quest and
// mission bookkeeping, its dump line, and what the alliances ask of its
// diplomacy (alliance counts, relationships, pact re-evaluation, taunts). The computer players fill it; here
// every hook does nothing. Its four flags (the computer plays the player,
// steers its units, the player is the pirate raider, the rebel) are set by
// the galaxy generator and saved first; then the player's sensor summary of
// the other players (AllPlayerSensorInfo), saved as "allPlayerSensorInfo",
// which is all its checksum counts so far.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Game/AI/TauntType.h"
#include "Game/Entity/EntityList.h"
#include "Game/Player/AllianceType.h"
#include "Game/Player/AllPlayerSensorInfo.h"

#include <cstdint>

namespace Kvar
{
    class CheckSumSystem;
    class Entity;
    class Galaxy;

    // Neutral until the computer players (A2-A8): every answer below but the flags, the sensor summary and the
    // explore targets (no relationships, every hook does nothing).
    class PlayerAI : public Archivable
    {
    public:
        virtual ~PlayerAI() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        PlayerAI();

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
        virtual void OnGalaxyCreated() {}
        virtual void GetAggressivenessRange(float& minimum, float& maximum, float& step) const
        {
            minimum = 0.0f;
            maximum = 0.0f;
            step = 0.0f;
        }
        virtual void LiftRelationshipToMaximum(int /*otherPlayerIndex*/) {}

        // What the galaxy's AI update system asks of the computer player.
        // Neutral until the computer players (A1-A3): the step and the offers
        // decide nothing.
        // One AI step of the player, once per 1000 ticks.
        virtual void Update() {}
        // The diplomacy AI's alliance offers, one normal player every 5000 ticks.
        virtual void UpdateAllianceOffers() {}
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

        // Diplomacy. The alliance count of a type is the number of players
        // toward whom this player's own flag of the type is set, kept by the
        // changes it is told of: a revoked or broken flag lowers it, any
        // other change raises it. Relationships and their requirements per
        // type are 0 here.
        int GetAllianceCount(AllianceType::Enum type) const;
        virtual void OnAllianceChanged(int otherPlayerIndex, AllianceType::Enum type, bool revoked, bool broke,
                                       bool isMutual);
        virtual float GetRelationship(int /*otherPlayerIndex*/) const { return 0.0f; }
        virtual float GetRelationshipRequirement(AllianceType::Enum /*type*/) const { return 0.0f; }
        // The diplomacy part's overall relationship value and diplomatic
        // points, as the rankings measure them; none here.
        virtual float GetRelationshipValue() const { return 0.0f; }
        virtual float GetDiplomaticPoints() const { return 0.0f; }
        // What the end-of-game rules ask of the diplomacy and the quests: the
        // race's "diplomaticVictoryMultiplier" (a player wins by diplomacy
        // with points of at least the player count times it); the galaxy
        // tick's diplomatic-victory step of a player still playing, while the
        // game option is on; the player lost, so its computer player stops;
        // another player (or this one) was defeated, which the quests hear.
        // Neutral until the diplomacy and the quests (A3): a multiplier of 1, so that the neutral 0 points never
        // win; no step, nothing stops, no quest hears.
        virtual float GetDiplomaticVictoryMultiplier() const { return 1.0f; }
        virtual void UpdateDiplomaticPoints() {}
        virtual void StopComputerPlayer() {}
        virtual void OnPlayerDefeated(int /*playerIndex*/) {}
        // A chat taunt of the kind from this player: its text (NULL for
        // none) is drawn from the race's taunts; here it is delivered nowhere.
        virtual void TauntFromPlayer(TauntType::Enum type);
        // The computer player commands the player's units (auto-cast then
        // follows its own rules).
        virtual bool AreUnitsControlledByAI() const { return false; }
        // Reconsiders the pacts with another normal player.
        virtual void UpdatePactsWithPlayer(int) {}
        // What a planet asks of the diplomacy, neutral here: a refresh when a
        // planet of the player changes hands; a change of the relationship
        // modifier toward another player (envoy bonuses add and take back);
        // the weight the player gives an action kind about a planet and its
        // former owner, and an action of a kind with a weight toward another
        // player; the race's limits of the envoy bonuses others earn on its
        // planets (relationship points, seconds before the decay, points per
        // second, below 0 a loss).
        virtual void RefreshDiplomacy() {}
        virtual void ChangeRelationship(int /*otherPlayerIndex*/, float /*amount*/) {}
        virtual float GetDiplomaticActionWeight(int /*actionKind*/, const Entity& /*planet*/,
                                                int /*formerOwnerIndex*/) const
        {
            return 0.0f;
        }
        virtual void ApplyDiplomaticAction(int /*otherPlayerIndex*/, int /*actionKind*/, float /*weight*/) {}
        virtual float GetPlanetaryEnvoyBonusMax() const { return 0.0f; }
        virtual float GetPlanetaryEnvoyBonusTimeout() const { return 0.0f; }
        virtual float GetPlanetaryEnvoyBonusDecayRate() const { return 0.0f; }
        // A cargo ship's run between this player and another ended: the
        // diplomacy's trade bonus toward the other grows by its per-trip
        // rate, clamped to its cap.
        virtual void AddTradeTripBonus(int /*otherPlayerIndex*/) {}
        // A player gave another resources (the amount the receiver got):
        // told to the receiver's computer player and to every other
        // player's, whose diplomacy weighs it (and may taunt about it).
        virtual void OnResourceGift(int /*giverIndex*/, int /*receiverIndex*/, int /*resource*/, float /*amount*/) {}
        // The pirate raids' missions (the pirate player's mission management):
        // a raid against the target planet, falling back to the return planet,
        // paid for by the quest player (-1 for a raid of the pirates' own);
        // a spawned ship joins its roster; the player it raids.
        // Neutral until the raid mission (A4): no mission is made (NULL), so no ship joins one and none has a
        // target player (-1).
        virtual Entity* CreateRaidMission(Entity& /*targetPlanet*/, Entity& /*returnPlanet*/, bool /*isPirateQuest*/,
                                          int /*questPlayerIndex*/)
        {
            return nullptr;
        }
        virtual void AddToRaidMissionRoster(Entity& /*mission*/, Entity& /*ship*/) {}
        virtual int GetRaidMissionTargetPlayerIndex(const Entity& /*mission*/) const { return -1; }
        // Quests and missions hear of game events and entities going.
        virtual void UpdateQuests() {}
        virtual void OnPlanetBombed(int, Entity&) {}
        virtual void OnEntityDestroyedByPlayer(int, Entity&) {}
        virtual void OnPlanetEvent(int, int) {}
        virtual void ForgetMissionTarget(Entity&) {}
        // Missions and the single target drop the entity.
        virtual void OnEntityReleased(Entity&) {}
        // At shut-down: the missions' and quests' references go.
        virtual void ReleaseReferences() {}
        virtual void WriteCheckSumDump(CheckSumSystem&) const {}
        // The exploration service: the orbit bodies the unit may reach and
        // explore next, appended in the galaxy's order; without the fallback
        // those the player already covers are left out, with it they count.
        virtual void GetPlanetsToExplore(const Entity& unit, bool withFallback, EntityList& planets) const;
        // The target planets of the player's current missions, appended.
        virtual void GetMissionTargetPlanets(EntityList& /*planets*/) const {}
        // What the route finder asks: the player's average ship speed
        // ("averageShipSpeed", its speed in gravity wells when no ship
        // travels), and the attack mission's rating of a planet on the way to
        // a target (RETREAT_PLANET_RATING: a planet its fleet retreats to).
        // Neutral until the computer players (A1-A3): no speed (0), no rating (0).
        virtual float GetAverageShipSpeed() const { return 0.0f; }
        static constexpr int RETREAT_PLANET_RATING = 2;
        virtual int GetAttackMissionPlanetRating(const Entity& /*planet*/, const Entity& /*target*/) const { return 0; }
        uint32_t GetCheckSum() const { return m_SensorInfo.GetCheckSum(); }

    protected:
        // The race's taunt text of the kind; NULL for none.
        virtual const char16_t* ChooseTaunt(TauntType::Enum type) const;
        // The player's own index (the player gives it); -1 for none.
        virtual int GetOwnPlayerIndex() const { return -1; }

    private:
        template <class IO>
        void Transfer(IO& io);

        FixedArray<int, AllianceType::EnumSize> m_AllianceCounts;
        bool m_IsPlayerAIControlActive = false;
        bool m_IsUnitAIControlActive = false;
        bool m_IsPirateRaider = false;
        bool m_IsRebel = false;
        AllPlayerSensorInfo m_SensorInfo;
    };
}
