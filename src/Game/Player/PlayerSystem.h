#pragma once
// The players of one galaxy: the two copies of the game's setup (the one the
// in-game checks consult and the one the saved game writes), the ten normal
// players by index, the non-normal (npc) players, every player by index and
// the active (local) player's index. The galaxy owns it and owns the player
// entities; this only points to them. Code reaches players through the
// galaxy's player system (GetNormalPlayer, GetAnyPlayer).
//
// How players come and go: SetPlayerSetup before the galaxy is built; the
// generator makes the ten normal players in index order (CreateNormalPlayer)
// and then the others, and calls OnPlayersCreated, which fills the array of
// all players from the galaxy's player list (element i must be the player of
// index i). A load fills the pointers from their saved entity IDs instead.
// Shutdown lets every player release its references and queues the player
// entities for release; afterwards the system holds nothing.
//
// The galaxy tick steps the players every game second (UpdateResearch, then
// UpdatePlayers); the ownership and release hooks of the galaxy reach every
// player's parts in list order.
//
// Construction allocates nothing (the galaxy that holds a player system is
// built with the game at start-up); the npc list is made when the first npc
// player is added or loaded.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicArray.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Game/Entity/EntityList.h"
#include "Game/Player/AllianceType.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/UISimulationContext.h"

#include <memory>

namespace Kvar
{
    class CheckSumSystem;
    class Entity;
    class Galaxy;
    class IPlayer;

    class PlayerSystem final : public Archivable
    {
    public:
        static constexpr int NORMAL_PLAYER_COUNT = PlayerSetup::SLOT_COUNT;

        explicit PlayerSystem(Galaxy* galaxy);
        virtual ~PlayerSystem();
        PlayerSystem(const PlayerSystem&) = delete;
        PlayerSystem& operator=(const PlayerSystem&) = delete;

        // The player system of the running game's galaxy; NULL for none.
        static PlayerSystem* GetGamePlayerSystem();

        // Copies the setup into both copies; every local Human slot in turn
        // becomes the active player, so the last one wins.
        void SetPlayerSetup(const PlayerSetup& setup);
        const PlayerSetup& GetPlayerSetup() const { return m_CurrentSetup; }
        const PlayerSetup& GetSavedPlayerSetup() const { return m_SavedSetup; }
        // The name of a normal slot in both copies (a computer player's).
        void SetSlotName(int playerIndex, const char16_t* name);
        // The normal slot of the running setup (the one the in-game checks
        // consult), to change while the game runs; NULL (reported) for an
        // index outside 0 to 9.
        PlayerSetupSlot* GetCurrentSlot(int playerIndex);

        // A player entity of the race definition made through the galaxy,
        // stored as normal player index and given that index. An index that
        // already has a player is reported and replaced; NULL when the galaxy
        // makes none.
        Entity* CreateNormalPlayer(int playerIndex, const char16_t* raceDefName);
        // A non-normal player the generator made (pirates, rebels...).
        void AddNpcPlayer(Entity& player);
        // Fills every player by index from the galaxy's player list.
        void OnPlayersCreated();
        // The galaxy is built (every player's reference entities made):
        // every player's economy takes its highest prices and slot costs.
        void OnGalaxyBuilt();
        void Shutdown(bool saveEconomyDetails);

        // 0 to 9; NULL for a slot without a player (an index out of range is
        // reported and gives NULL).
        Entity* GetNormalPlayer(int playerIndex) const;
        // NULL (reported) for an index no player has.
        Entity* GetAnyPlayer(int playerIndex) const;
        int GetAllPlayersCount() const { return m_AllPlayers.Size(); }
        // NULL without an active player.
        Entity* GetActivePlayer() const;
        int GetActivePlayerIndex() const { return m_ActivePlayerIndex; }
        void SetActivePlayerIndex(int playerIndex);
        // Whether normal slot index is Human or AI (false above 9).
        bool IsNormalPlayerSlotInGame(int playerIndex) const;
        // The slots that are Human or AI.
        int GetPlayerCount() const;
        // Normal players that exist, take part and have not lost.
        int GetNumNormalPlayersInGame() const;
        // The galaxy's player list (every player, in creation order); NULL
        // without a galaxy.
        const EntityList* GetPlayerEntities() const;
        Entity* GetPiratePlayer() const;
        Entity* GetRebelPlayer() const;

        // The periodic steps: research of the normal players taking part
        // that have not lost, then every player's own updates.
        void UpdateResearch(float timeStep);
        void UpdatePlayers(float timeStep);

        // Another player's share of a purchase (negative credits for a refund).
        void DistributePurchaseDerivatives(float credits, int purchaserIndex);

        // Bounty. All the bounty the normal players have put on the target
        // (0 outside 0 to 9); that sum over every target; what a kill by the
        // killer earns (capped by what the unit is worth, raised by the
        // killer's research, nothing for an illusion); and the payout of a
        // kill, taken from the bounties on the victim in player order.
        float GetBountyOnPlayer(int targetIndex, UISimulationContext::Enum context) const;
        float GetTotalBounty() const;
        float GetBountyForKill(int killerIndex, const Entity& killed) const;
        void OnEntityKilled(int killerIndex, Entity& killed);
        // A pirate raid was launched: while the game option is set, no
        // bounty increase waits for its notice any more.
        void OnPirateRaidLaunched();

        // AllianceOfferStatus of the pact between the active player and the
        // player, as the user interface shows it; NoAlliance without an
        // active player.
        int GetAllianceStateWithActivePlayer(int playerIndex, AllianceType::Enum pactType) const;

        // Hooks handed to every player, in list order.
        void OnPlanetBombed(int bomberIndex, Entity& planet);
        void OnEntityDestroyedByPlayer(int killerIndex, Entity& entity);
        void OnPlanetEvent(int playerIndex, int ownerIndex);
        void ForgetMissionTarget(Entity& entity);
        void OnEntityOwnerChanged(Entity& entity, int previousOwnerIndex);
        // Reason 1 takes the entity out of the owned and detected lists;
        // reason 0 lets the ship resurrection record a capital ship.
        void OnEntityReleased(Entity& entity, int reason);

        // "PlayerSystem:0", then every player's economy and computer-player
        // lines, into the dump's writer.
        void WriteCheckSumDump(CheckSumSystem& dump) const;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

    private:
        template <class Visit>
        void ForEachPlayer(Visit&& visit) const;
        IPlayer* GetNormalIPlayer(int playerIndex) const;
        bool IsPactShown(const IPlayer& from, int toIndex, AllianceType::Enum pactType) const;

        Galaxy* m_pGalaxy;
        PlayerSetup m_CurrentSetup;
        PlayerSetup m_SavedSetup;
        FixedArray<Entity*, NORMAL_PLAYER_COUNT> m_NormalPlayers;
        std::unique_ptr<EntityList> m_pNpcPlayers;
        DynamicArray<Entity*> m_AllPlayers;
        int m_ActivePlayerIndex = -1;
    };
}
