#pragma once
// The game object's answers to the HUD (HUDServices): its command system,
// its ignore list, its network's lobby client, its record's playback, the
// quick NPC window's setting. The HUD holds them from its start-up to its
// shut-down.

#include "Game/HUD/HUDServices.h"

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
        // Neutral until V1: no game debug menu, so every switch is off.
        bool IsDebugSwitchOn(DebugSwitch) const override { return false; }
        bool IsQuickNPCWindowShown() const override;
        void SetQuickNPCWindowShown(bool isShown) override;

    private:
        Game& m_Game;
    };
}
