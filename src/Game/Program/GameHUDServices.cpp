/*
 * Serves the HUD by passing each request to the part of the program that owns the answer.
 * Commands, network, debug switches, game speed and brushes go through m_Game, which must outlive
 * this object; the quick NPC window's setting and the playback visibility live in the globals
 * g_Settings and g_GameRecordSystem. No answer is cached here, so each call reads its source
 * again.
 */
#include "Game/Program/GameHUDServices.h"

#include "Engine/Core/Settings.h"
#include "Game/Program/Game.h"

namespace Kvar
{
    void GameHUDServices::SendCommand(Command& command) { m_Game.commandSystem.SendCommand(command); }

    IgnoreSystem& GameHUDServices::GetIgnoreSystem() { return m_Game.ignoreSystem; }

    // Taken from a reference, so the pointer is not null; it does not tell whether the client is
    // connected.
    OrvixClient* GameHUDServices::GetLobbyClient() { return &m_Game.network.GetOrvixClient(); }

    bool GameHUDServices::IsPlayingBackRecording() const { return m_Game.IsPlayingBackRecording(); }

    bool GameHUDServices::IsDebugSwitchOn(DebugSwitch debugSwitch) const
    {
        // Translates the HUD's own switch enum into the debug menu's. A new HUD switch needs a
        // case here, or it falls through to the return below and reads as off.
        switch (debugSwitch)
        {
        case DebugSwitch::ShowChatWindow:
            return m_Game.debugMenu.IsOn(GameDebugMenu::Switch::ShowChatWindow);
        case DebugSwitch::ShowBottomBar:
            return m_Game.debugMenu.IsOn(GameDebugMenu::Switch::ShowBottomBar);
        case DebugSwitch::ShowTopBar:
            return m_Game.debugMenu.IsOn(GameDebugMenu::Switch::ShowTopBar);
        case DebugSwitch::ShowPlaybackWindow:
            return m_Game.debugMenu.IsOn(GameDebugMenu::Switch::ShowPlaybackWindow);
        case DebugSwitch::ShowWindowAreas:
            return m_Game.debugMenu.IsOn(GameDebugMenu::Switch::ShowWindowAreas);
        }
        return false;
    }

    bool GameHUDServices::IsQuickNPCWindowShown() const
    {
        return g_Settings.GetBool(Settings::Index::ShowQuickNPCWindow);
    }

    void GameHUDServices::SetQuickNPCWindowShown(bool isShown)
    {
        g_Settings.SetBool(Settings::Index::ShowQuickNPCWindow, isShown);
    }

    LocalGameEventSystem* GameHUDServices::GetGameEventSystem() { return &m_Game.gameEvents; }

    void GameHUDServices::QuitGame() { m_Game.gameSetup.RequestQuitGame(); }

    bool GameHUDServices::IsPlaybackAllVisible() const { return g_GameRecordSystem.IsPlaybackAllVisible(); }

    void GameHUDServices::SetPlaybackAllVisible(bool isAllVisible)
    {
        g_GameRecordSystem.SetPlaybackAllVisible(isAllVisible);
    }

    int GameHUDServices::GetRecordEndTick() const
    {
        // A record that starts at tick 1000 and holds 250 tick checksums ends at 1250. With one
        // checksum per tick from the start tick on, that is one past the last recorded tick, 1249.
        return g_GameRecordSystem.GetStartTick() + g_GameRecordSystem.GetTickCheckSumCount();
    }

    int GameHUDServices::GetSimulationStepsPerFrame() const { return m_Game.GetSimulationStepsPerFrame(); }

    void GameHUDServices::ChangeGameSpeed(bool faster) { m_Game.ChangeGameSpeed(faster); }

    const Brush* GameHUDServices::GetBrushAnimationFrame(const char16_t* animationName)
    {
        // A null or empty name means no animation and is answered before the lookup, which
        // therefore always gets a real string.
        if (animationName == nullptr || animationName[0] == u'\0')
        {
            return nullptr;
        }
        const BrushAnimationType::Enum type = BrushAnimationType::FromName(animationName);
        // An unknown name also gives null, so callers cannot tell it from an empty one and must
        // handle a missing brush in both cases.
        if (type == BrushAnimationType::Invalid)
        {
            return nullptr;
        }
        return m_Game.brushAnimationSystem.GetCurrentFrameBrush(type);
    }

    bool GameHUDServices::IsGameClientConnected() const { return m_Game.network.IsGameClientConnected(); }

    const OptionPageSources* GameHUDServices::GetOptionPageSources() { return m_Game.GetOptionPageSources(); }

    const GameStats* GameHUDServices::GetGameStats() const { return m_Game.GetStatsScreenAnswers().GetGameStats(); }

    const PlayerSetup* GameHUDServices::GetPlayerSetup() const { return m_Game.GetStatsScreenAnswers().GetPlayerSetup(); }
}
