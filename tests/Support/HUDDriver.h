#pragma once
// The headless UI test kit's driver. It runs the program's HUD (g_HUD) in
// the main window at a given size, as the
// game's start-up leaves it, without a game object: the definitions of the
// content set's HUD windows (samples/Game/Window) and its string table in a
// data folder of its own, a fake clock for the fades and blinks, and
// recording services in place of the game's (every command sent is kept;
// the switches and the quick NPC setting are the driver's fields, and it
// keeps game events of its own). Keys go the program's way into the HUD
// (GameKeyRouter::DeliverToHUD): to the open chat entry, else to the open
// rename window's entry, else to the HUD. Frame paints the window tree into the painter and leaves
// the queue for the test to read; the next frame empties it.
//
//     Kvar::Test::HUDDriver driver(1024, 768);
//     driver.Key(2);                                  // Enter opens the chat entry
//     driver.Type(u"hello");
//     driver.Key(2);                                  // and sends the line
//
// Beyond the HUD it drives any window in the main window's tree: windows are
// found by their name path ("HUD/BottomWindow/..."; Find, Click, Hover), the
// clock is moved by hand (Advance), Shift is held through the input state it
// installs (SetShift), and what a frame painted is read back as texts and
// brushes (Texts, Brushes; Support/PaintedItems.h), the window tree as a
// list (Tree; Support/WindowTree.h). Commands the HUD sends are the
// services' records; commands a screen sends through the game's command
// system are PendingCommands. UseUserFolder gives the run a temporary user
// folder with the settings set up in it, and SettingsFile reads back the
// settings file written there. Reports are the test's ReportCapture.
// Cards are built and read with Support/InfoCardTexts.h.

#include "Engine/Math/Point.h"
#include "Game/Core/LocalGameEventSystem.h"
#include "Game/HUD/HUDServices.h"
#include "Game/Network/DiplomacyCommands.h"
#include "Game/Network/IgnoreSystem.h"
#include "Game/Network/RenameEntityCommand.h"
#include "Game/Window/WindowDefs.h"
#include "Game/Network/CommandVector.h"
#include "Support/ContentSetBrushSets.h"
#include "Support/FakeClock.h"
#include "Support/PaintedItems.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScopedSettings.h"
#include "Support/ScriptedInput.h"
#include "Support/TempFolder.h"
#include "Support/WindowTree.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Kvar
{
    class HUD;
    class Window;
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
        const GameStats* GetGameStats() const override { return gameStats; }
        const PlayerSetup* GetPlayerSetup() const override { return playerSetup; }
        // Records the name; no frame.
        const Brush* GetBrushAnimationFrame(const char16_t* animationName) override
        {
            animationsAsked.emplace_back(animationName != nullptr ? animationName : u"");
            return nullptr;
        }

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
        const GameStats* gameStats = nullptr;
        const PlayerSetup* playerSetup = nullptr;
        std::vector<std::u16string> animationsAsked;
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

        void SetRealTime(uint32_t milliseconds);
        // Moves the real time on by the milliseconds.
        void Advance(uint32_t milliseconds);
        uint32_t GetRealTime() const { return m_RealTime; }
        // Paints the tree with the cursor at the point.
        void Frame(const Point& cursor = Point());
        // Advance, then Frame: one frame of that length.
        void Frame(uint32_t milliseconds, const Point& cursor);
        // A key of the kind (KeyEvent), with its character; whether a window took it.
        bool Key(int kind, char16_t character = 0);
        // Each character typed in turn.
        void Type(const char16_t* text);
        // A press and release of the button at the point, dispatched through the main window.
        bool Click(const Point& position, int button = 0);
        // Whether a window claimed the cursor there.
        bool Hover(const Point& position);
        // The same on the centre of the window at the name path; false
        // (with a failure that lists the tree) when there is none.
        bool Click(const std::u16string& path, int button = 0);
        bool Hover(const std::u16string& path);
        // Shift as the input state reports it to the windows.
        void SetShift(bool isHeld) { m_Input.isShiftHeld = isHeld; }
        // Where the input state says the cursor is (Click and Hover move it).
        void MoveCursor(const Point& position) { m_Input.cursor = position; }

        // The window at the name path below the main window, NULL when none.
        static Window* Find(const std::u16string& path);
        static std::vector<WindowNode> Tree();
        // What the last frame queued on the painter.
        static std::vector<PaintedText> Texts() { return PaintedTexts(); }
        static std::vector<PaintedBrush> Brushes() { return PaintedBrushes(); }
        // The game's command system's pending commands (what a screen sent).
        static const CommandVector& PendingCommands();

        // A temporary user folder for the rest of the driver's life, with
        // the settings set up in it (when nobody had set them up).
        void UseUserFolder();
        // The bytes of the settings file in that folder; empty when none was written.
        std::string SettingsFile() const;

    private:
        struct UserFolder
        {
            TempFolder folder;
            ScopedEnvironmentVariable root{"KVAR_USER_DATA_ROOT", folder.Native().c_str()};
            ScopedSettings settings{};
        };

        TempFolder m_Folder;
        FakeClock m_Clock;
        uint32_t m_RealTime = 0;
        ScriptedInput m_Input;
        std::unique_ptr<UserFolder> m_pUserFolder;
        std::unique_ptr<ContentSetBrushSets> m_pBrushSets;
        WindowDefs m_Defs;
        RecordingHUDServices m_Services;
    };
}
