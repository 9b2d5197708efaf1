/*
 * Passes the in-game screens' requests straight to the game object's members and keeps no state
 * beyond the reference to it, so each answer is read from the game at the moment of the call.
 */
#include "Game/Program/GameScreenServices.h"

#include "Game/Core/GameSaveFiles.h"
#include "Game/Network/GameServer.h"
#include "Game/Network/GameServerMigration.h"
#include "Game/Program/Game.h"

namespace Kvar
{
    void GameScreenServices::ChangePauseCount(bool pause) { m_Game.TogglePaused(pause, false); }

    // The type -1 stands for no tutorial, so a type of 0 counts as one; UpdateAutoSave skips its
    // saves by the same test.
    bool GameScreenServices::IsTutorial() const { return m_Game.galaxy.GetGalaxySetup().tutorialType != -1; }

    bool GameScreenServices::IsRemoteStatusKnown() const { return m_Game.isRemoteStatusKnown; }

    bool GameScreenServices::DoesSavedGameExist(int saveType, const char16_t* name) const
    {
        return GameSaveFiles::DoesSavedGameExist(GameSaveType::Enum(saveType), name);
    }

    // The true asks Save for its chat notice, which an autosave turns off because it posts its own
    // beforehand.
    void GameScreenServices::SaveGame(const char16_t* name, int saveType)
    {
        // A failed save tells the user itself.
        m_Game.gameSaveSystem.Save(name, GameSaveType::Enum(saveType), m_Game.galaxy, true);
    }

    SavedGames& GameScreenServices::GetSavedGames() { return m_Game.gameSaveSystem; }

    const char16_t* GameScreenServices::GetLocalPlayerName() const { return m_Game.gameSetup.GetLocalPlayerName(); }

    void GameScreenServices::LoadGame(const GalaxySetup& galaxy, const PlayerSetup& players)
    {
        // Both setups are read only after this release, so neither may refer to something the
        // release destroys.
        m_Game.ReleaseGame(false);
        m_Game.frontEnd->EnterWithoutScreen();
        // For a saved game, the galaxy setup carries the file's name and type, as
        // MakeLoadGameSetup fills them in.
        m_Game.gameSetup.SetupAndStartGame(galaxy, players);
    }

    // The view is a copy taken at the call, so a screen must ask again to see a later change.
    InGameScreenServices::NetworkView GameScreenServices::GetNetworkView() const
    {
        const GameServerMigration& migration = m_Game.network.GetMigration();
        NetworkView view;
        view.isMigrating = migration.IsMigrating();
        view.isNewServer = migration.IsNewServer();
        view.isCancelRequested = migration.IsCancelRequested();
        view.isHost = m_Game.network.GetGameServer().IsSetup();
        view.localNetworkPlayerID = m_Game.network.GetLocalNetworkPlayerID();
        return view;
    }

    bool GameScreenServices::IsConnectedToThisServer(int networkPlayerID) const
    {
        return m_Game.network.GetGameServer().IsPlayerConnected(networkPlayerID);
    }

    void GameScreenServices::DropLaggingPlayer(int networkPlayerID)
    {
        m_Game.network.DisconnectClient(networkPlayerID);
    }

    void GameScreenServices::DropMigratingPlayer(int networkPlayerID)
    {
        m_Game.network.GetMigration().DropMissingPlayer(networkPlayerID);
    }

    void GameScreenServices::CancelMigration() { m_Game.network.GetMigration().RequestCancel(); }

    int GameScreenServices::GetForcedNetworkAction() const { return m_Game.debugMenu.GetForcedEscapeMenuNetworkStatus(); }

    // Points at a member of the game, which keeps ownership; it is never NULL.
    BrushAnimationSystem* GameScreenServices::GetBrushAnimations() { return &m_Game.brushAnimationSystem; }
}
