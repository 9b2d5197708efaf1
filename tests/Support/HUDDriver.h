#pragma once
// Runs the program's HUD (g_HUD) in the main window at a given size, as the
// game's start-up leaves it, without a game object: the definitions of the
// content set's HUD windows (samples/Game/Window) and its string table in a
// data folder of its own, a fake clock for the fades and blinks, and
// recording services in place of the game's (every command sent is kept;
// the switches and the quick NPC setting are the driver's fields, and it
// keeps game events of its own). Keys go where the input layer would send
// them: to the open chat entry, else to the open rename window's entry,
// else to the HUD. Frame paints the window tree into the painter and leaves
// the queue for the test to read; the next frame empties it.
//
//     Kvar::Test::HUDDriver driver(1024, 768);
//     driver.Key(2);                                  // Enter opens the chat entry
//     driver.Type(u"hello");
//     driver.Key(2);                                  // and sends the line

#include "Engine/Math/Point.h"
#include "Game/Core/LocalGameEventSystem.h"
#include "Game/HUD/HUDServices.h"
#include "Game/Network/DiplomacyCommands.h"
#include "Game/Network/IgnoreSystem.h"
#include "Game/Network/RenameEntityCommand.h"
#include "Game/Window/WindowDefs.h"
#include "Support/FakeClock.h"
#include "Support/TempFolder.h"

#include <cstdint>
#include <vector>

namespace Kvar
{
    class HUD;
}

namespace Kvar::Test
{
    class RecordingHUDServices final : public HUDServices
    {
    public:
        void SendCommand(Command& command) override;
        IgnoreSystem& GetIgnoreSystem() override { return ignoreSystem; }
        OrvixClient* GetLobbyClient() override { return lobby; }
        bool IsPlayingBackRecording() const override { return isPlayingBack; }
        bool IsDebugSwitchOn(DebugSwitch debugSwitch) const override;
        bool IsQuickNPCWindowShown() const override { return isQuickNPCWindowShown; }
        void SetQuickNPCWindowShown(bool isShown) override { isQuickNPCWindowShown = isShown; }
        LocalGameEventSystem* GetGameEventSystem() override { return &gameEvents; }
        void QuitGame() override { ++quitGameCount; }
        bool IsPlaybackAllVisible() const override { return isPlaybackAllVisible; }
        void SetPlaybackAllVisible(bool isAllVisible) override { isPlaybackAllVisible = isAllVisible; }
        int GetRecordEndTick() const override { return recordEndTick; }
        int GetSimulationStepsPerFrame() const override { return stepsPerFrame; }
        void ChangeGameSpeed(bool faster) override { speedChanges.push_back(faster); }
        bool IsGameClientConnected() const override { return isGameClientConnected; }

        std::vector<InGameChatMessageCommand> chatCommands;
        std::vector<RenameEntityCommand> renameCommands;
        int otherCommandCount = 0;
        IgnoreSystem ignoreSystem;
        OrvixClient* lobby = nullptr;
        bool isPlayingBack = false;
        std::vector<DebugSwitch> switchesOn;
        bool isQuickNPCWindowShown = true;
        // Empty until a test posts events.
        LocalGameEventSystem gameEvents;
        int quitGameCount = 0;
        bool isPlaybackAllVisible = false;
        int recordEndTick = 0;
        int stepsPerFrame = 1;
        std::vector<bool> speedChanges;
        bool isGameClientConnected = false;
    };

    class HUDDriver
    {
    public:
        HUDDriver(int width, int height);
        ~HUDDriver();
        HUDDriver(const HUDDriver&) = delete;
        HUDDriver& operator=(const HUDDriver&) = delete;

        HUD& Hud();
        RecordingHUDServices& Services() { return m_Services; }
        WindowDefs& Defs() { return m_Defs; }

        void SetRealTime(uint32_t milliseconds) { m_Clock.SetRealTime(milliseconds); }
        // Paints the tree with the cursor at the point.
        void Frame(const Point& cursor = Point());
        // A key of the kind (KeyEvent), with its character; whether a window took it.
        bool Key(int kind, char16_t character = 0);
        // Each character typed in turn.
        void Type(const char16_t* text);
        // A press and release of the button at the point, dispatched through the main window.
        bool Click(const Point& position, int button = 0);
        // Whether a window claimed the cursor there.
        bool Hover(const Point& position);

    private:
        TempFolder m_Folder;
        FakeClock m_Clock;
        WindowDefs m_Defs;
        RecordingHUDServices m_Services;
    };
}
