#pragma once
// What the galaxy and its entities ask of the game object that embeds the
// galaxy: whose machine this is, the setup the players came from, whether the
// simulation runs, the fleets' names, and the entity-released step. The
// galaxy hands out the one its owner installed (Galaxy::GetGame); the game
// object derives from this class.
//
// The game object answers from what its start-up read (the scenario
// definitions, the star and planet names), hears entity releases and plays
// back through its state hooks; the fleet types are the game events' and a
// win reaches the achievements. It counts as networked while its game client
// is connected or once a host migration began.

#include <span>

namespace Kvar
{
    class Entity;
    class GalaxyScenarioDef;
    class PlayerSetup;

    // The game object (g_Game) answers whether its simulation runs, the
    // local player and the setup of the game it created, its scenario
    // definitions and names, the fleet types, hears the wins, and lets the
    // interface forget a released entity. The answers here are a galaxy's
    // without a game: no local player, no setup, no fleet type, no scenario
    // definitions or names, a local game that was never migrated.
    class GalaxyGame
    {
    public:
        virtual ~GalaxyGame() = default;

        // The player whose machine this is, -1 for none (a dedicated host, a replay).
        virtual int GetLocalPlayerIndex() const { return -1; }
        // The setup the in-game checks consult (a slot Human or AI takes
        // part); NULL before the players exist.
        virtual const PlayerSetup* GetPlayerSetup() const { return nullptr; }
        // The game's simulation runs: the statistics and notices that only
        // the running game adds act only then.
        virtual bool IsSimulationRunning() const { return false; }
        // The fleet type of a player's ships at a gravity well (0 for none)
        // and its display text.
        virtual int GetFleetTypeAt(int /*playerIndex*/, const Entity& /*gravityWell*/) const { return 0; }
        virtual const char16_t* GetFleetTypeText(int /*fleetType*/) const { return u""; }
        // The galaxy removes the entity from its systems (dead or released):
        // windows, user interface, selection, camera and game events forget it.
        virtual void OnEntityReleased(Entity& /*entity*/) {}

        // What the end-of-game rules ask. Whether the game is played over
        // the network and whether a recorded game is being played back:
        // both alike on every machine of a game. The game object answers the
        // playback from its record system; without a game nothing is played.
        // Without a game object: a local game, no migration.
        virtual bool IsNetworkGame() const { return false; }
        virtual bool IsPlayingBackRecording() const { return false; }
        // The playback window's all-visible switch (the record system's): a
        // replay shows the whole galaxy and every chat line, whoever it was
        // addressed to. Off without a game.
        virtual bool IsPlaybackAllVisible() const { return false; }
        // This machine took part in a host migration: the requests it sent
        // before may never execute, so the interface shows committed values.
        virtual bool HasHostMigrated() const { return false; }
        // The achievements hear that a player won (they count only the
        // local player's); without a game nothing is counted.
        virtual void OnPlayerWon(int /*playerIndex*/) {}
        // What a new galaxy is built with: the game's scenario definitions
        // (NULL: none loaded, no galaxy can be built) and the string-table
        // indices of the names a name-less star or planet may take (the
        // game's NameSystem lists, NameSystem::GetIndices).
        virtual const GalaxyScenarioDef* GetScenarioDef() const { return nullptr; }
        virtual std::span<const int> GetStarNames() const { return {}; }
        virtual std::span<const int> GetPlanetNames() const { return {}; }
    };
}
