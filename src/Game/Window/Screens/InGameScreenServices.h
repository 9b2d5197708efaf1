#pragma once
// What the in-game screens ask of the game object beyond the HUD's services:
// the single-player pause they hold while open, the running game's kind
// (tutorial, remote status), its saved games, the load of another game and
// the brush animations their tab windows step. The game installs its answers (GameScreenServices)
// through the HUD's services; the neutral answers pause nothing, save
// nothing, list no saved games, load nothing and know of no tutorial.

namespace Kvar
{
    class BrushAnimationSystem;
    class GalaxySetup;
    class PlayerSetup;
    class SavedGames;

    class InGameScreenServices
    {
    public:
        // The network as the escape menu's network page sees it.
        struct NetworkView
        {
            bool isMigrating = false;
            // This machine is the new server of the migration.
            bool isNewServer = false;
            bool isCancelRequested = false;
            // This machine's game server runs.
            bool isHost = false;
            int localNetworkPlayerID = -1;
        };

        virtual ~InGameScreenServices() = default;

        // One more (true) or one less (false) single-player pause; never below 0.
        virtual void ChangePauseCount(bool pause) { (void)pause; }
        // The running game is a tutorial (its setup names a tutorial type).
        virtual bool IsTutorial() const { return false; }
        // Whether the other players' rows may read Ok on the network page.
        virtual bool IsRemoteStatusKnown() const { return false; }
        // The saved game or record of the type exists under the name.
        virtual bool DoesSavedGameExist(int saveType, const char16_t* name) const
        {
            (void)saveType;
            (void)name;
            return false;
        }
        // A save (or a record: types 4 to 7) written on this machine.
        virtual void SaveGame(const char16_t* name, int saveType)
        {
            (void)name;
            (void)saveType;
        }
        // The saved games' files and headers (the load and save pages' lists).
        virtual SavedGames& GetSavedGames();
        // The name the local player plays under.
        virtual const char16_t* GetLocalPlayerName() const { return u""; }
        // Ends the running game, goes back to the front end without a
        // screen, and starts the game the setups describe.
        virtual void LoadGame(const GalaxySetup& galaxy, const PlayerSetup& players)
        {
            (void)galaxy;
            (void)players;
        }
        virtual NetworkView GetNetworkView() const { return {}; }
        // The player has a connection to this machine's game server.
        virtual bool IsConnectedToThisServer(int networkPlayerID) const
        {
            (void)networkPlayerID;
            return false;
        }
        // The host drops a lagging player; the new server gives up on a
        // player that has not come back; a client cancels the migration.
        virtual void DropLaggingPlayer(int networkPlayerID) { (void)networkPlayerID; }
        virtual void DropMigratingPlayer(int networkPlayerID) { (void)networkPlayerID; }
        virtual void CancelMigration() {}
        // The debug menu's forced action kind of the network rows (0: none).
        virtual int GetForcedNetworkAction() const { return 0; }
        // NULL: the tab windows draw no active indicator.
        virtual BrushAnimationSystem* GetBrushAnimations() { return nullptr; }

        // The answers of a program without a game.
        static InGameScreenServices& Neutral();
    };
}
