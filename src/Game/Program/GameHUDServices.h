#pragma once
// The game object's answers to the HUD (HUDServices): its command system,
// its ignore list, its network's lobby client, its record's playback, its
// debug menu's switches, the quick NPC window's setting, its game events. The HUD holds them from its start-up to its
// shut-down.

#include "Game/HUD/HUDServices.h"
#include "Game/Program/GameScreenServices.h"

namespace Kvar
{
    class Game;

    class GameHUDServices final : public HUDServices
    {
    public:
        explicit GameHUDServices(Game& game) : m_Game(game) {}

        void SendCommand(Command& command) override;
        IgnoreSystem& GetIgnoreSystem() override;
        OrvixClient* GetLobbyClient() override;
        bool IsPlayingBackRecording() const override;
        // The game debug menu's switches of the same names.
        bool IsDebugSwitchOn(DebugSwitch debugSwitch) const override;
        bool IsQuickNPCWindowShown() const override;
        void SetQuickNPCWindowShown(bool isShown) override;
        LocalGameEventSystem* GetGameEventSystem() override;
        void QuitGame() override;
        // The record system's switch and its start tick plus the ticks it holds.
        bool IsPlaybackAllVisible() const override;
        void SetPlaybackAllVisible(bool isAllVisible) override;
        int GetRecordEndTick() const override;
        int GetSimulationStepsPerFrame() const override;
        void ChangeGameSpeed(bool faster) override;
        // The game's brush animations.
        const Brush* GetBrushAnimationFrame(const char16_t* animationName) override;
        bool IsGameClientConnected() const override;
        InGameScreenServices* GetScreenServices() override { return &m_ScreenServices; }
        // The program's, as the game object holds them.
        const OptionPageSources* GetOptionPageSources() override;
        // The statistics screen's, which outlive the game until the screen closes.
        const GameStats* GetGameStats() const override;
        const PlayerSetup* GetPlayerSetup() const override;

    private:
        Game& m_Game;
        GameScreenServices m_ScreenServices{m_Game};
    };
}
