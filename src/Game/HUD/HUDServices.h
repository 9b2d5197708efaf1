#pragma once
// What the HUD and its windows ask of the game object that runs them: the
// command system their requests go out through, the program's ignore list,
// the lobby client, whether a record is played back, the developer
// switches that hide HUD windows, the local player's game events and the brush animations' frames. The game installs its answers with the
// HUD's start-up (GameHUDServices); tests install recording ones.

namespace Kvar
{
    class Brush;
    class Command;
    class GameStats;
    class IgnoreSystem;
    class InGameScreenServices;
    class LocalGameEventSystem;
    class OrvixClient;
    class PlayerSetup;
    struct OptionPageSources;

    class HUDServices
    {
    public:
        // The game debug menu's switches the HUD reads.
        enum class DebugSwitch
        {
            ShowChatWindow,
            ShowBottomBar,
            ShowTopBar,
            ShowPlaybackWindow,
            ShowWindowAreas,
        };

        virtual ~HUDServices() = default;

        virtual void SendCommand(Command& command) = 0;
        virtual IgnoreSystem& GetIgnoreSystem() = 0;
        // NULL when this program has no lobby client.
        virtual OrvixClient* GetLobbyClient() = 0;
        virtual bool IsPlayingBackRecording() const = 0;
        // The switches hide what they name while on; all start off.
        virtual bool IsDebugSwitchOn(DebugSwitch debugSwitch) const = 0;
        // The quick NPC window's setting.
        virtual bool IsQuickNPCWindowShown() const = 0;
        virtual void SetQuickNPCWindowShown(bool isShown) = 0;
        // The local player's game events; NULL without them.
        virtual LocalGameEventSystem* GetGameEventSystem() = 0;
        // The game stops once the frame's ticks are done and the front end returns.
        virtual void QuitGame() = 0;
        // The record played back: the switch that shows the whole galaxy,
        // the record's last tick; the game's simulation steps per frame and
        // its next speed up or down.
        virtual bool IsPlaybackAllVisible() const = 0;
        virtual void SetPlaybackAllVisible(bool isAllVisible) = 0;
        virtual int GetRecordEndTick() const = 0;
        virtual int GetSimulationStepsPerFrame() const = 0;
        virtual void ChangeGameSpeed(bool faster) = 0;
        // The current frame of the named brush animation (it steps the
        // animation's clock); NULL for a name of no animation, or without
        // the animations.
        virtual const Brush* GetBrushAnimationFrame(const char16_t* /*animationName*/) { return nullptr; }
        // This machine's game client is connected to a host: the game is
        // played over the network. False without a network.
        virtual bool IsGameClientConnected() const { return false; }
        // What the in-game screens ask of the game; NULL: their neutral answers.
        virtual InGameScreenServices* GetScreenServices() { return nullptr; }
        // What the escape menu's option pages take from the program; NULL:
        // the menu has no option pages.
        virtual const OptionPageSources* GetOptionPageSources() { return nullptr; }
        // The game's statistics and its player slots, which the statistic
        // card lists; NULL while no game exists.
        virtual const GameStats* GetGameStats() const { return nullptr; }
        virtual const PlayerSetup* GetPlayerSetup() const { return nullptr; }
    };
}
