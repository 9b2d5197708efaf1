#pragma once
// The galaxy's pirate raids: the pirate player (PlayerSystem::GetPiratePlayer)
// sends fleets against the normal players and, for credits, against a
// planet a player names (a pirate quest).
//
// The state machine, stepped every 100 ticks with dt 1: state 1 counts down
// to a warning of the player with the highest bounty, state 2 from the
// warning to the raid, which buys the pirates research, picks one of the
// target's planets and the pirate planet nearest it by travel time, spawns
// a fleet whose level and supply grow with the planets, cargo ships and
// bounties of the game, and hands it to a raid mission of the pirate player;
// then state 1 again. Without active pirates (the game option, a pirate
// player owning a planet) the state falls to 0 and stays there. The target
// changes only to a player with a strictly higher bounty; ties are drawn at
// random. Every draw is the deterministic stream's.
//
// The tuning values are the gameplay constants' "pirateRaidDef"; without
// them the galaxy answers no pirate raids (Galaxy::GetPirateRaidSystem NULL)
// and nothing warns, raids or takes a quest. The galaxy starts the raids at
// start-up, saves them under "pirateRaidSystem", adds GetCheckSum to its
// checksum and takes a released raid mission out of the list; at shut-down
// every mission has been released.
//
// Pirate quests come from a command that names its player: an index outside
// 0 to 9 is refused with one report and changes nothing. The economy asks
// the state and a new target choice through the virtual operations, so its
// tests may put a double in the raids' place.
//
// The raids are GalaxySystems::pirateRaids and add their lines to the dump.
// Raid missions are made through PlayerAI::CreateRaidMission
// (MissionManagement::StartRaidMission).

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicArray.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Math/Vector3.h"
#include "Game/Entity/EntityList.h"
#include "Game/Galaxy/PirateQuestInfo.h"

#include <cstdint>

namespace Kvar
{
    class Entity;
    class Galaxy;
    class IPlayer;
    class PirateRaidDef;

    class PirateRaidSystem : public Archivable
    {
    public:
        static constexpr int STATE_INACTIVE = 0;
        static constexpr int STATE_WAITING_FOR_WARNING = 1;
        static constexpr int STATE_RAID_ANNOUNCED = 2;
        static constexpr int QUEST_INFO_COUNT = 10;

        // Raids without a galaxy (a double of the tests) have no players and
        // no tuning values.
        explicit PirateRaidSystem(Galaxy* galaxy = nullptr);
        virtual ~PirateRaidSystem() = default;
        PirateRaidSystem(const PirateRaidSystem&) = delete;
        PirateRaidSystem& operator=(const PirateRaidSystem&) = delete;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // What the economy asks: the state, and a new choice of target.
        virtual int GetState() const { return m_State; }
        virtual void ChooseTarget();

        // Galaxy start-up: the first countdown to a warning, no target, ten
        // quest records without a quest.
        void Start();
        void Update(float dt);
        // A player pays for a raid on the planet: nothing happens when the
        // credits buy no level.
        void StartPirateQuest(int playerIndex, Entity* targetPlanet, float credits);
        // The raid mission of the player's quest ended.
        void OnPirateQuestFinished(int playerIndex);
        // The planet holds at least "juicyPlanetModuleThreshold" factories.
        bool IsJuicyPlanet(const Entity& planet) const;
        bool IsPlayerRaidTarget(int playerIndex) const;
        // State 1: the seconds to the warning (not below 0); else 0.
        float GetRemainingWaitingTime() const;
        // The developer's shortcut: the current wait (to the warning or to
        // the raid) ends after the given seconds.
        void SetRemainingWaitingTime(float seconds);

        // The pirate screen's queries, in credits of "raidCost:%d" (a level
        // outside 0 to 4 costs 0).
        int GetMinRaidCost() const;
        int GetCurrentRaidCost() const;
        // The highest level up to the current fleet strength level that the
        // credits pay for; -1 for none.
        int GetAffordableLevel(float credits) const;
        int GetRaidCost(int level) const;
        int GetRaidCostIncrease(int level) const;
        int GetNextLevelCost(int level) const;
        int GetAffordableRaidCost(float credits) const;

        // Planets, cargo ships and bounty of the game, per normal player in
        // the game, scaled so that x + y + z is at most 1.
        Vector3 GetRaidStrength() const;
        // The last level whose threshold the sum of the strength reaches; 0
        // below the first.
        int GetFleetStrengthLevel(const Vector3& strength) const;
        int GetCurrentFleetStrengthLevel() const { return GetFleetStrengthLevel(GetRaidStrength()); }
        // The pirate planet with the shortest route by travel time to the
        // planet (the first of equals); NULL for none.
        Entity* FindNearestPiratePlanet(Entity& targetPlanet) const;

        uint32_t GetCheckSum() const;
        // "CurrentRaidCount : %d".
        void ShowDebugText(DebugTextRender::StringList& lines) const;
        // The galaxy lets a released entity go; a raid mission leaves the list.
        void OnEntityReleased(Entity& entity);
        // At shut-down, once every mission was released.
        void CheckReleased() const;

        float GetFinishWaitingTime() const { return m_FinishWaitingTime; }
        float GetTotalWaitingTime() const { return m_TotalWaitingTime; }
        Entity* GetCurrentTargetPlayer() const { return m_pCurrentTargetPlayer; }
        const EntityList& GetCurrentRaidMissions() const { return m_CurrentRaidMissions; }
        // NULL for an index without a record.
        const PirateQuestInfo* GetQuestInfo(int playerIndex) const;
        // The gameplay constants' "pirateRaidDef"; NULL without them.
        const PirateRaidDef* GetDef() const;

    private:
        template <class IO>
        void Transfer(IO& io);
        IPlayer* GetPiratePlayer() const;
        bool HasQuestInfo(int playerIndex) const;
        bool ArePiratesActive() const;
        void Warn();
        void LaunchRaid();
        // One of the target's planets and the pirate planet nearest it;
        // false for no pair.
        bool ChoosePlanets(Entity*& targetPlanet, Entity*& piratePlanet) const;
        void BuyPirateUpgrades();
        // The fleet of the level at the pirate planet, in a new raid mission.
        void SpawnRaid(const PirateRaidDef& def, int level, Entity& targetPlanet, Entity& piratePlanet,
                       float minSupply, float maxSupply, bool isPirateQuest, int questPlayerIndex);
        void PostEvent(int eventType, const char16_t* titleKey, const char16_t* activePlayerKey,
                       const char16_t* otherKey) const;

        Galaxy* m_pGalaxy;
        int m_State = STATE_INACTIVE;
        float m_FinishWaitingTime = 0.0f;
        float m_TotalWaitingTime = 0.0f;
        Entity* m_pCurrentTargetPlayer = nullptr;
        EntityList m_CurrentRaidMissions;
        DynamicArray<PirateQuestInfo> m_PerPlayerQuestInfo;
    };
}
