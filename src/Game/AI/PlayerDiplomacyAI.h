#pragma once
// One player's diplomacy (every player has one, human or computer): toward
// every other player, thirteen relationship components (RelationshipModifier)
// kept or derived per player, the pacts that follow from them, and the taunts
// a computer player sends the local human. Its keys go straight into the
// computer player's record (no sub-object of their own).
//
// Data flow: game events (kills, gifts, trade trips, quests, envoys, empire
// distances, treaties with third players, the computer's take-over) reach
// ApplyDiplomaticAction or a handler ending in the same component rules;
// after any change toward a player its pacts with that player are
// re-evaluated (UpdatePactsWithPlayer) while the simulation runs. The
// computer player's step (Update) drifts, decays and refreshes components
// on its own timers against game time and, for computer players, answers,
// makes and breaks alliance offers. The tuning is the one shared
// PlayerDiplomacyAIDef of the gameplay constants; with none every number
// is 0.
//
// Determinism: every draw is on Core's deterministic stream, except the
// taunt text (the second stream). Taunts are local to the machine (they
// reach only its active player): their times are neither in the checksum
// nor, while g_IsWritingLocalState is off, in the saved state. The time of
// the last step and the military-presence and pirate-quest step times are
// saved after the record's other keys, so a loaded game steps as the saved
// one would have (a file without them reads as it did before they were).
//
// It lives in PlayerAI. The tuning is
// GameplayConstants::GetPlayerDiplomacyAIDef (tests set
// TestConstants::playerDiplomacyAIDef). A taunt about an entity names it
// (IPlayer::SendTaunt hands its name, or a player's, to the line's one "%s"
// through String::FormatWithOneText) and is posted through
// GalaxyChatMessages::AddChatPlayerMessage.
//
// Its AllyRequestManager (Game/AI) runs the one help mission for an ally; it
// asks relationships and taunts through AllyRequestManager::Diplomacy, which
// the diplomacy implements and installs. Its QuestManager (Game/AI) holds the
// quest entities the player sent (IQuest, Game/Entity/Interfaces), answers
// the offer checks (CanOfferQuestStatus) and makes a computer sender's random
// and pirate quests. It is the body of the quest commands: SendQuest checks
// an offer before making anything; RespondToQuest finds the quest for the
// acting player. Its keys "sentQuests" and "sentQuestTimes" come before the
// ally request manager's. Events reach it through PlayerAI's hooks
// (UpdateQuests, OnPlanetBombed, OnEntityDestroyedByPlayer, OnPlanetEvent for
// an envoy's arrival, OnPlayerDefeated, OnResourceGift) and
// IPlayer::OnQuestEntityKilled; ReleaseReferences releases its quests.
// PlayerQuestAI answers the quests a computer player receives. Tests build on
// tests/Support/QuestGame.
//
// The foster target and the diplomatic points live here too.
// ChooseFosterTarget runs at the diplomacy step's 600 s foster step and draws
// between equal friends on Core's deterministic stream; UpdateFosterMissions
// opens every diplomacy step and starts at most one
// Mission_FosterRelationships per step through the player's
// MissionManagement; CancelFosterMissions serves a new target and the envoy
// quest answer alike. UpdateDiplomaticPoints is the galaxy's
// diplomatic-victory step (reached through PlayerAI::UpdateDiplomaticPoints),
// due every 30 s of game time; it skips its step while the player system
// counts no normal player in the game. The points and rate are saved with the
// diplomacy but, like the taunts, are not summed. GalaxySetup grants no
// diplomatic victory while the tuning asks for no points (multiplier 0, as
// without gameplay constants). Explore and foster missions recruit through
// IMission::CanRecruit and SingleUnitMission::RecruitSingleUnit; their tests
// run on MissionGame (which has anti-fighter and light frigates for the
// explorers that stand in for a scout) and QuestGame.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicArray.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/DataStructures/List.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Render/Color.h"
#include "Game/AI/AllyRequestManager.h"
#include "Game/AI/QuestManager.h"
#include "Game/AI/RelationshipLevel.h"
#include "Game/AI/RelationshipModifier.h"
#include "Game/AI/TauntType.h"
#include "Game/Entity/EntityList.h"
#include "Game/Player/AllianceType.h"

#include <cstdint>

namespace Kvar
{
    class Entity;
    class Galaxy;
    class IPlayer;
    class PlayerDiplomacyAIDef;
    class PlayerSystem;

    class PlayerDiplomacyAI : public Archivable
    {
    public:
        static constexpr int NORMAL_PLAYER_COUNT = 10;

        // The kinds ApplyDiplomaticAction takes; ReevaluatePacts changes no
        // component, only re-evaluates the pacts.
        struct DiplomaticActionType
        {
            enum Enum
            {
                ReevaluatePacts = -1,
                InitRelations,
                QuestsChanged,
                MilitaryAction,
                MilitaryActionsDecay,
                SetMilitaryPresence,
                SetTreatyRelations,
                DiplomaticModifierChanged,
                SetEmpireDistance,
                AIControlTakenOver,
                ResourcesGiven,
                EnvoyArrived,
                ClearMissionRejections,
                MissionRejectionsChanged,
                LockedTeamAllyBonus,
                AIBonus,
                TradeTrip,
                TradeBonusChanged,
                EnumSize
            };
        };

        // What WantsAllianceChange is asked.
        enum AllianceChangeKind
        {
            AcceptOffer = 1,
            MakeOffer = 2,
            Break = 3,
        };
        // What SendAllianceTaunt is told.
        enum AllianceTauntKind
        {
            TauntReject = 0,
            TauntAccept = 1,
            TauntOffer = 2,
            TauntBreak = 3,
        };

        // This player's view of one other player.
        class PlayerInfo final : public Archivable
        {
        public:
            // A fading relationship bonus of a completed quest.
            class QuestMod final : public Archivable
            {
            public:
                void Read(Archive& archive) override;
                void Write(Archive& archive) override;

                float modifierAmount = 0.0f;
                float decayRate = 0.0f;

            private:
                template <class IO>
                void Transfer(IO& io);
            };

            // Each rejected mission adds two, up to this; the offer delay
            // starts from it and counts down.
            static constexpr unsigned int MAX_MISSION_REJECT_COUNT = 10;

            PlayerInfo();
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;
            uint32_t GetCheckSum() const;
            // Each quest mod loses dt x its rate (not below 0), the total is
            // summed anew and the spent ones go.
            void FadeQuestMods(float dt);

            float lastOfferTime = 0.0f;
            FixedArray<float, RelationshipModifier::EnumSize> relationshipMod;
            unsigned int missionRejectCount = 0;
            unsigned int missionOfferDelayCount = 0;
            unsigned int pactCount = 0;
            int highestAlliance = -1;
            float diplomaticModifierActionsMod = 0.0f;
            List<QuestMod> questMod;
            float questModTotal = 0.0f;
            float failedQuestModTotal = 0.0f;
            float oldRelationship = 0.0f;
            unsigned int empireDistance = 0;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        // owner: the player entity; player: its player part (NULL decides nothing).
        explicit PlayerDiplomacyAI(Entity* owner = nullptr, IPlayer* player = nullptr);

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Once the galaxy is made, with every player of the game (at least the ten normal ones).
        void InitPlayerInfo(const EntityList& allPlayers);
        int GetPlayerInfoCount() const { return m_PlayerInfo.Size(); }
        // NULL outside the players.
        const PlayerInfo* GetPlayerInfo(int playerIndex) const;
        PlayerInfo* GetPlayerInfo(int playerIndex);
        // The computer player's diplomacy step.
        void Update();
        uint32_t GetCheckSum() const;
        Entity* GetOwner() const { return m_pOwner; }
        // The shared tuning; an all-zero record without gameplay constants.
        const PlayerDiplomacyAIDef& GetDef() const;

        // Relationships. A component of -1 is the sum of all, clamped to
        // [0, maxRelationship]; an index outside the players reads 0.
        float GetRelationshipModifier(int playerIndex, int component) const;
        float GetRelationshipModifierTotal(int playerIndex) const;
        float GetRelationship(int playerIndex, bool allowNegative) const;
        RelationshipLevel::Enum GetRelationshipLevel(float value) const;
        // The sum of the other normal players' relationships toward this one.
        float GetRelationshipTowardPlayer() const;
        float GetLockedTeamFill(int playerIndex, float target) const;

        // Actions and the events that raise them.
        void ApplyDiplomaticAction(int playerIndex, int actionType, float amount);
        // The component rule of the action alone, for the callers that
        // re-evaluate the pacts themselves; the same guards.
        void ApplyDiplomaticActionRule(int playerIndex, int actionType, float amount);
        // -1 for an entity that does not count (a space mine, reported for an unknown kind).
        static int GetMilitaryActionType(const Entity& entity);
        float GetMilitaryActionChange(int victimOwnerIndex, int actionType, const Entity& killed,
                                      int killerIndex) const;
        // The entity was destroyed by the killer: MilitaryActions toward it.
        void OnEntityDestroyed(const Entity& killed, int killerIndex);
        void OnResourcesGiven(int resource, int giverIndex, float amount);
        // The ends of a quest this player sent to the receiver, with the quest's amounts.
        void OnQuestRejected(int receiverIndex, float rejectionAmount);
        void OnQuestFailed(int receiverIndex, float failureAmount);
        void OnQuestCompleted(int receiverIndex, float successAmount, float decayRate);
        void UpdateTreatyRelations(int playerIndex);
        void UpdateEmpireDistances();
        // A planet's envoy bonus of the player changed by amount (the planet
        // re-evaluates the pacts).
        void ChangeEnvoyBonus(int playerIndex, float amount);

        // Pacts and alliance offers.
        void UpdateAlliances();
        void UpdateAllianceOffers();
        void AnswerAllianceOffer(AllianceType::Enum type, int playerIndex);
        void BreakAllianceIfUnwanted(int playerIndex, AllianceType::Enum type);
        void MakeAllianceOffer(int playerIndex, AllianceType::Enum type);
        bool WantsAllianceChange(int playerIndex, int kind, AllianceType::Enum type) const;
        bool ShouldBreakAlliance(int playerIndex, AllianceType::Enum type) const;
        bool ShouldOfferAlliance(int playerIndex, AllianceType::Enum type);
        float GetRequiredRelationship(int kind, AllianceType::Enum type) const;
        int CountFriendlyPlayers() const;
        void UpdatePactsWithPlayer(int playerIndex);
        void OnAllianceChanged(int playerIndex, AllianceType::Enum type, bool flagLowered, bool broken, bool formed);
        void RecomputeHighestAlliance(int playerIndex);
        void OnAllianceBroken(AllianceType::Enum type, int victimIndex);
        void OnWarDeclared(int victimIndex);
        bool ShouldResign() const;
        bool IsAtPeaceWithAllPlayers() const;
        int GetAllianceCount(int type) const;

        // Taunts to the local player: true when one was posted.
        bool SendTaunt(TauntType::Enum type, const char16_t* textParameter);
        static void TauntFromPlayer(int senderIndex, TauntType::Enum type, const char16_t* textParameter);
        void SendAllianceTaunt(int kind, AllianceType::Enum type, int playerIndex);
        TauntType::Enum GetQuestRejectionTaunt(int playerIndex) const;
        float GetTauntTime(int type) const { return type >= 0 && type < TauntType::EnumSize ? m_TauntTime[type] : 0.0f; }
        float GetLastTauntTime() const { return m_LastTauntTime; }

        // The player the envoys court (-1 for none): every 600 s the friend
        // (peace partners before cease-fire partners) that likes this player
        // most and is courted by no ally of it, ties drawn on Core's
        // deterministic stream; a new target finishes the running envoy
        // missions. While the envoy research is done and the expansion gate
        // passed, each diplomacy step starts at most one envoy mission, to a
        // planet of the target no envoy mission aims at, up to eight running.
        int GetFosterTargetIndex() const { return m_FosterTargetIndex; }
        void SetFosterTargetIndex(int playerIndex) { m_FosterTargetIndex = playerIndex; }
        void ChooseFosterTarget();
        void UpdateFosterMissions();
        void CancelFosterMissions();
        // Some player at peace or in a cease-fire with this one courts that player.
        bool IsFosteredByAlly(int playerIndex) const;

        // The diplomatic points (never below 0) grow or fall every 30 s of
        // game time, one period per call after a pause, with the others'
        // relationships toward this player; the galaxy tick calls the step
        // for each player still playing while the diplomatic victory is on.
        float GetDiplomaticPoints() const { return m_DiplomaticPoints; }
        float GetDiplomaticRate() const { return m_DiplomaticRate; }
        void UpdateDiplomaticPoints();

        // The quests this player has sent.
        QuestManager& GetQuestManager() { return m_QuestManager; }
        const QuestManager& GetQuestManager() const { return m_QuestManager; }

        // Relationship display and quest levels. The colour of a
        // relationship value in four bands of a quarter of twice the shared
        // record's maximum (the running galaxy's, or the record given).
        static Color GetRelationshipColor(float value);
        static Color GetRelationshipColor(float value, const PlayerDiplomacyAIDef& def);
        // The owner's stock pays the reward of the type's quest at the level
        // (false for a level outside the type's list or a definition that is
        // not loaded).
        bool CanAffordQuest(int questType, int level) const;
        // The next (previous) affordable level, wrapping around; the level
        // itself when no other is.
        int GetNextAffordableQuestLevel(int questType, int level) const;
        int GetPreviousAffordableQuestLevel(int questType, int level) const;
        // The debug overlay's lines: the relationships toward the other
        // players in the game, then the quest manager's.
        void RenderDebugText(DebugTextRender::StringList& lines) const;

        // The help this player gives its allies (one mission at a time); it
        // asks this diplomacy how much a player is liked and taunts through it.
        AllyRequestManager& GetAllyRequestManager() { return m_AllyRequestManager; }
        const AllyRequestManager& GetAllyRequestManager() const { return m_AllyRequestManager; }

    private:
        template <class IO>
        void Transfer(IO& io);
        template <class IO>
        void TransferPlayerInfos(IO& io);
        template <class IO>
        void TransferTauntTimes(IO& io);

        // The player of the index when the owner's player and it both exist; NULL otherwise.
        IPlayer* GetOtherPlayer(int playerIndex) const;
        IPlayer* GetAnyPlayer(int playerIndex) const;
        PlayerDiplomacyAI* GetDiplomacyOf(int playerIndex) const;
        // A valid index other than the owner's, with both players there.
        bool CanActToward(int playerIndex) const;
        int GetOwnIndex() const;
        Galaxy* GetGalaxy() const;
        PlayerSystem* GetPlayerSystem() const;
        bool IsSimulationRunning() const;
        bool IsComputerControlled(int playerIndex) const;
        bool IsAllied(int playerIndex, AllianceType::Enum type) const;
        int GetPlayersInGame() const;
        // One component; withoutDiplomaticActions makes DiplomaticActions
        // read 0 (the locked-team fill is the rest of the capped group).
        float ReadComponent(int playerIndex, int component, bool withoutDiplomaticActions) const;
        float SumComponents(int playerIndex, bool capped, bool uncapped, bool withoutDiplomaticActions) const;
        void ReevaluatePactsIfRunning(int playerIndex);
        void UpdateMilitaryPresence();
        bool CanSendTaunt(PlayerDiplomacyAI& receiver, TauntType::Enum type, float now);
        void DrawRaceRelations(int playerIndex);
        void KeepRelationshipOnTakeOver(int playerIndex);
        void ApplyBreakPenalty(int victimIndex, float penalty);
        static float ClampFloat(float value, float low, float high);

        Entity* m_pOwner;
        IPlayer* m_pPlayer;
        DynamicArray<PlayerInfo> m_PlayerInfo;
        FixedArray<float, TauntType::EnumSize> m_TauntTime;
        float m_LastTauntTime = 0.0f;
        float m_NextTimeToUpdateAlliances = 0.0f;
        float m_NextTimeToUpdateQuestsAndTaunts = 0.0f;
        float m_NextTimeToUpdateFosterTarget = 0.0f;
        float m_NextTimeToUpdateMilitaryPresence = 300.0f;
        float m_NextTimeToOfferPirateQuest = 0.0f;
        float m_NextTimeToUpdateDiplomaticPoints = 0.0f;
        float m_LastUpdateDiplomaticPointsTime = 0.0f;
        int m_FosterTargetIndex = -1;
        float m_LastUpdateTime;
        float m_DiplomaticPoints = 0.0f;
        float m_DiplomaticRate = 0.0f;
        FixedVector<int, AllianceType::EnumSize> m_AllianceCounts;

        // What the ally request manager asks of this diplomacy.
        class AllyDiplomacy final : public AllyRequestManager::Diplomacy
        {
        public:
            explicit AllyDiplomacy(PlayerDiplomacyAI& diplomacy) : m_Diplomacy(diplomacy) {}
            float GetClampedRelationship(int playerIndex) const override;
            void SendTaunt(TauntType::Enum type) const override;

        private:
            PlayerDiplomacyAI& m_Diplomacy;
        };

        QuestManager m_QuestManager;
        AllyDiplomacy m_AllyDiplomacy{*this};
        AllyRequestManager m_AllyRequestManager;
    };
}
