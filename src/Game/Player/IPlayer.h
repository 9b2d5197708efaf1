#pragma once
// The player of a game: the interface of a player entity, gathering its
// eleven parts (network client state, alliances, economy and its rates,
// research, computer player, ship resurrection, statistics, owned entities,
// trade network, ranking) with its identity (index, name, scenario name,
// race), its victory status, its colour theme and picture. Reading or
// writing the player through any part reads or writes the whole player, in
// one fixed key order, in which every part keeps its place: the alliance,
// research, stocks, income, routes and rank each read and write their own
// keys there.
//
// The race definition belongs to the entity system and outlives the player.
// Nothing of PlayerSimulation, the statistics or the victory kind is saved
// or enters the checksum.
//
// IPlayer gathers the player's parts as bases (PlayerSimulation,
// PlayerEconomy, PlayerResearch, PlayerShipResurrection, PlayerStats,
// PlayerEntities); its Read/Write override every part's, so the whole player
// is one record in a fixed key order, the alliance, rates, computer-player,
// trade and ranking parts in their places among them. Parts
// that are Archivables of their own make IPlayer& to Archivable& ambiguous:
// pass a player through one named part. PlayerEntities keeps the owned lists;
// the galaxy's owner-change hook and release hook reach every player's part
// (the test world does this for its players, releasing before it detaches).
// The galaxy answers its PlayerSetup (GalaxyGame::GetPlayerSetup) for the in-game
// checks. The player entity is the game's Player class
// (src/Game/Entity/Types/), built from a PlayerDef record; tests that need
// real players with research make them through tests/Support/TestPlayerGame.
//
// IPlayer holds all eleven parts, each read and written in its place of the
// saved player (PlayerEconomyRates, PlayerTradeNetwork and PlayerRanking
// among them, each with its own keys, in the order the saved games hold
// them). PlayerResearch keeps
// the research subject entities (ResearchSubject, one per subject of the
// race), a queue per field, the lab tiers and the current and future modifier
// sums, which are rebuilt, never saved (the galaxy recalculates them after a
// load). PlayerAlliance keeps one flag per other player and alliance type; a
// change reaches the galaxy's attack and orbit systems, the computer player's
// alliance counts (kept by PlayerAI), the local player's game
// events, a "DIPLOMACY" debug line and both players' pact bonus subjects. What
// they ask of the game core (tier lab counts, the peace treaty cooldown,
// rebellions, the research speed, "Force show simulation values",
// "areTeamsLocked", the tutorial) goes through GameplayConstants and Galaxy,
// whose test world records it. PlayerSystem (one per galaxy,
// Galaxy::GetPlayerSystem; PlayerSystem::GetGamePlayerSystem is the running
// galaxy's) keeps the two setup copies, the normal players, the npc players,
// every player by index and the active player; it makes players through
// Galaxy::CreateEntity, walks the galaxy's player list
// (Galaxy::GetPlayerEntities) for the ownership and release hooks and the
// periodic steps, and is saved as entity pointers. It allocates nothing when
// built and keeps no list node after Shutdown. The test world owns one
// (TestWorld::playerSystem), saves it with its entities and routes its owner
// changes and releases through it. PlayerDefEntities::Build derives a race's
// role groups, research fields, squads and fighters from the loaded records
// when the entity system loads.

#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/StringBuffer.h"
#include "Game/Player/PlayerAI.h"
#include "Game/Player/PlayerAlliance.h"
#include "Game/Player/PlayerEconomy.h"
#include "Game/Player/PlayerEconomyRates.h"
#include "Game/Player/PlayerEntities.h"
#include "Game/Player/PlayerPictureRef.h"
#include "Game/Player/PlayerRanking.h"
#include "Game/Player/PlayerResearch.h"
#include "Game/Player/PlayerShipResurrection.h"
#include "Game/Player/PlayerShipSlots.h"
#include "Game/Player/PlayerSimulation.h"
#include "Game/Player/PlayerStats.h"
#include "Game/Player/PlayerThemeRef.h"
#include "Game/Entity/Support/WeaponClassType.h"
#include "Game/Player/PlayerTradeNetwork.h"

#include <cstdint>

namespace Kvar
{
    class ParticleSimulationDefinitionRef;
    class Entity;
    class EntityDefName;
    class IPlayerDef;
    class PlayerSetupSlot;
    class PlayerShieldData;
    class PlayerDebrisData;
    class PlayerHyperspaceData;

    class IPlayer : public PlayerSimulation,
                    public PlayerAlliance,
                    public PlayerEconomy,
                    public PlayerEconomyRates,
                    public PlayerResearch,
                    public PlayerAI,
                    public PlayerShipResurrection,
                    public PlayerStats,
                    public PlayerEntities,
                    public PlayerTradeNetwork,
                    public PlayerRanking
    {
    public:
        static constexpr int VICTORY_PLAYING = 0;
        static constexpr int VICTORY_WON = 1;
        static constexpr int VICTORY_LOST = 2;

        // A player without entity or race (a stand-in of the tests).
        IPlayer() : IPlayer(nullptr, nullptr) {}
        IPlayer(Entity* entity, const IPlayerDef* definition);
        ~IPlayer() override = default;
        IPlayer(const IPlayer&) = delete;
        IPlayer& operator=(const IPlayer&) = delete;

        // The whole player.
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        uint32_t GetCheckSum() const;

        virtual int GetPlayerIndex() const { return m_Index; }
        // Once: a player that has an index reports it and takes the new one.
        void SetIndex(int index);
        // Theme and picture from the race's groups.
        void SetIdentity(const char16_t* name, const char16_t* scenarioName, int themeIndex, int pictureIndex);
        // A computer player's name, given once the players are made.
        void SetName(const char16_t* name) { m_Name = name; }
        // Theme and picture chosen in the setup.
        void SetIdentityWithTheme(const char16_t* name, const char16_t* scenarioName, const char16_t* themeGroupName,
                                  int themeIndex, const char16_t* pictureGroupName, int pictureIndex);

        // Every non-normal player (and one without an index); a normal one
        // while its setup slot is Human or AI.
        bool IsInGame() const;
        // NULL without a galaxy setup or for an index outside 0 to 9.
        const PlayerSetupSlot* GetPlayerSetupSlot() const;
        // Victory status 2 with the kind (1 military, 2 diplomacy).
        void SetLost(int victoryKind);
        // Victory status 1 with the kind.
        void SetWon(int victoryKind)
        {
            m_VictoryStatus = VICTORY_WON;
            m_VictoryKind = victoryKind;
        }
        // The race's value range toward another race (its name key); 0 and 0 for none.
        void GetRaceRelationsModifier(const char16_t* raceNameStringID, float& min, float& max) const;
        // "%d-%-20s": the index and the name of the running galaxy's player
        // of that index, "???" for one that has none.
        static void GetPlayerLabel(int playerIndex, StringBuffer label);

        // A valid index that is not friendly (PlayerAlliance::IsEnemyPlayer);
        // IsFriendlyPlayer is the alliance part's.
        virtual bool IsEnemy(int otherPlayerIndex) const;
        using PlayerAlliance::IsEnemy;
        // This player shares its vision with the other (its own flag).
        virtual bool HasExternalVisionWith(int otherPlayerIndex) const;
        // From its race's hyperspace data: the exit effect and sound its
        // ships play where they arrive. NULL and the empty name without a race.
        virtual const ParticleSimulationDefinitionRef* GetHyperspaceEffect() const;
        virtual const char16_t* GetHyperspaceSound() const;
        // The race's sound for a game event type ("GameEventSound:%s"); empty for none.
        const char16_t* GetGameEventSound(int gameEventType) const;
        // The race's shield colour (a shield flash glows in it); opaque white
        // without a race.
        virtual Color GetPlayerColor() const;
        // The race definition the player plays; NULL until the players give
        // it (the definition tables then skip the player).
        virtual IPlayerDef* GetPlayerDef() const { return nullptr; }
        // The player plays the named race from now on: its definition is
        // that race's and its research subjects are made anew for it (what
        // was researched goes with the old race's subjects). False, changing
        // nothing, for a name that is no race and for a player that is no
        // player entity.
        virtual bool ChangeRace(const EntityDefName& /*race*/) { return false; }

        // What the damage model asks of a player. The race's shield and
        // debris data (NULL without a race); a research value of one weapon
        // class; the bounty, statistics and AI hooks do nothing here.
        virtual const PlayerShieldData* GetShieldData() const;
        virtual const PlayerDebrisData* GetDebrisData() const;
        // The race's jump drive: charge time, speeds, costs and effects.
        virtual const PlayerHyperspaceData* GetHyperspaceData() const;
        // A weapon research value for a weapon of the class: the class's own
        // value plus the general one (these types are linked to the class).
        virtual float GetWeaponClassResearchModifier(ResearchFloatModifierType::Enum type,
                                                     WeaponClassType::Enum weaponClass) const
        {
            return GetWeaponClassAdjustment(weaponClass, type);
        }
        // What weapons ask of a player: its culture value at an orbit body
        // (-1 to 1; 0 for an entity that is no orbit body).
        virtual float GetCultureValueAt(const Entity& orbitBody) const;
        // The bounty on the dead entity's owner is paid to this player, its killer.
        virtual void CollectBounty(Entity& deadEntity);
        // The statistics hooks (AddMiscStat, CountEntity, RecordLoss,
        // RecordKill, AddBuiltShipType, AddUpgradedAbility) are PlayerStats'.
        // The computer player: its diplomacy weighs an action of another
        // player (a kill: the subject destroyed by that player), its quests
        // hear of a kill, it taunts the local player about a subject.
        virtual void OnDiplomaticAction(int actionKind, int otherPlayerIndex, const Entity& subject);
        // The kill reaches the quests this player sent, for the killer's owner.
        virtual void OnQuestEntityKilled(const Entity& deadEntity, const Entity& killer);
        // The taunt's line names the subject: an entity by its own name, a
        // player by the player's name.
        virtual void SendTaunt(int tauntKind, const Entity& subject);

        // What ship building and capital ships ask of a player: its ship
        // slot record and the recount of its used slots over every builder;
        // whether a capital ship was ever created for it (its first is free
        // and its king); the definition indexes of the ship types it built
        // and of the abilities it upgraded; whether its computer player runs
        // and at which difficulty. The capital-ship flag is the economy's
        // (saved as "hasBuiltFirstCapitalShip"), the slot record is the
        // economy's as its last recount left it and the recount is the
        // economy's slot update; the computer player's answers are
        // PlayerAI's flag and the setup slot's difficulty.
        virtual PlayerShipSlots GetShipSlots() const;
        virtual void RecountUsedShipSlots() { UpdateShipSlots(); }
        virtual bool HasHadCapitalShip() const { return HasBuiltFirstCapitalShip(); }
        virtual void SetHasHadCapitalShip() { SetHasBuiltFirstCapitalShip(); }
        // The computer plays the player (isPlayerAIControlActive), at the
        // difficulty of its setup slot (Easy without one).
        virtual bool IsComputerPlayerOn() const { return IsPlayerAIControlActive(); }
        virtual int GetComputerPlayerDifficulty() const;

        Entity* GetEntity() const { return m_pEntity; }
        const IPlayerDef* GetDefinition() const { return m_pDefinition; }
        const FixedString<256>& GetName() const { return m_Name; }
        const FixedString<256>& GetScenarioName() const { return m_ScenarioName; }
        int GetVictoryStatus() const { return m_VictoryStatus; }
        int GetVictoryKind() const { return m_VictoryKind; }
        bool IsThemeSelfColored() const { return m_IsThemeSelfColored; }
        PlayerThemeRef& GetThemeRef() { return m_ThemeRef; }
        PlayerPictureRef& GetPictureRef() { return m_PictureRef; }
        int GetNextFleetIconIndex() const { return m_NextFleetIconIndex; }
        void SetNextFleetIconIndex(int index) { m_NextFleetIconIndex = index; }
        bool HasBeenVictimOfEnvoyEspionage() const { return m_HasBeenVictimOfEnvoyEspionage; }
        void SetHasBeenVictimOfEnvoyEspionage(bool value) { m_HasBeenVictimOfEnvoyEspionage = value; }
        // A ship of the player jumped from one star to another; set once and
        // kept, not saved (what it serves belongs to the players).
        bool HasJumpedBetweenStars() const { return m_HasJumpedBetweenStars; }
        void SetHasJumpedBetweenStars() { m_HasJumpedBetweenStars = true; }

    protected:
        int GetOwnPlayerIndex() const override { return GetPlayerIndex(); }
        const IPlayerDef* GetOwnPlayerDef() const override
        {
            return m_pDefinition != nullptr ? m_pDefinition : GetPlayerDef();
        }
        void OnTradePortsChanged() override { UpdateLongestPath(); }
        void OnRefiningChanged() override { AssignExtractorsToRefineries(); }
        // The player entity's new race, then what is made from the race.
        void SetDefinition(const IPlayerDef* definition) { m_pDefinition = definition; }
        void RebuildRaceData();

    private:
        template <class IO>
        void Transfer(IO& io);
        template <class Part, class IO>
        void TransferPart(IO& io);

        const IPlayerDef* m_pDefinition;
        Entity* m_pEntity;
        int m_Index = -1;
        FixedString<256> m_Name;
        FixedString<256> m_ScenarioName;
        int m_VictoryStatus = VICTORY_PLAYING;
        int m_VictoryKind = 0;
        bool m_IsThemeSelfColored = false;
        PlayerThemeRef m_ThemeRef;
        PlayerPictureRef m_PictureRef;
        int m_NextFleetIconIndex = -1;
        bool m_HasBeenVictimOfEnvoyEspionage = false;
        bool m_HasJumpedBetweenStars = false;
    };
}
