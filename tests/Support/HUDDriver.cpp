/*
 * Runs the process-wide HUD inside the main window with copied window definitions, a hand-set
 * clock and recorded commands. The constructor prepares files, strings and brushes before it
 * starts the HUD, and the destructor takes the HUD down before it releases them. In between, tests
 * move time, paint frames and send keys or cursor events, then look at the window tree, the
 * recorded commands or the settings file. Since the HUD, main window and string system are
 * globals, only one driver should live at a time.
 */
#include "Support/HUDDriver.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/KeyEvent.h"
#include "Engine/Window/MainWindow.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/HUD/ChangeNameWindow.h"
#include "Game/HUD/ChatWindow.h"
#include "Game/HUD/HUD.h"
#include "Game/Program/Game.h"
#include "Game/Program/GameKeyRouter.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace Kvar::Test
{
    // Sorts commands by their dynamic type and copies the listed fields into a fresh command, so a
    // test can read them after the caller's command is gone. A field added to either command must
    // be copied here too, or the record will show its default.
    void RecordingHUDServices::SendCommand(Command& command)
    {
        if (const auto* chat = dynamic_cast<const InGameChatMessageCommand*>(&command))
        {
            InGameChatMessageCommand copy;
            copy.message = chat->message;
            copy.fromPlayer = chat->fromPlayer;
            copy.sendToPlayers = chat->sendToPlayers;
            copy.messageType = chat->messageType;
            chatCommands.push_back(copy);
        }
        else if (const auto* rename = dynamic_cast<const RenameEntityCommand*>(&command))
        {
            RenameEntityCommand copy;
            copy.entityID = rename->entityID;
            copy.newName = rename->newName;
            renameCommands.push_back(copy);
        }
        else
        {
            // Other types are only counted, so a test can still notice that something was sent.
            ++otherCommandCount;
        }
    }

    bool RecordingHUDServices::IsDebugSwitchOn(DebugSwitch debugSwitch) const
    {
        return std::find(switchesOn.begin(), switchesOn.end(), debugSwitch) != switchesOn.end();
    }

    HUDDriver::HUDDriver(int width, int height)
    {
        // A copy of the set's window definitions: search paths are never
        // removed, and a later test of this process must not find them.
        const std::filesystem::path set = std::filesystem::path(KVAR_TEST_SOURCE_DIR) / "../samples/Game/Window";
        std::filesystem::create_directories(m_Folder.Native("data/Window"));
        // Only the files named here are copied, so a window whose definition a test needs must be
        // on the list. copy_file throws when the source is missing or the target already exists,
        // which ends the construction.
        for (const char* name : {"ChatWindow.window", "ChangeNameWindow.window", "TopBar.window", "BottomBar.window",
                                 "GameEventWindow.window", "TutorialWindow.window",
                                 "GameOverDialog.window", "ScuttleWindow.window", "Playback.window",
                                 "QuickMarket.window",
                                 "EmpireWindow.window",
                                 "EscapeMenuScreen.window", "AskToOverwriteFileDialog.window", "PlayerScreen.window",
                                 "SelectGameSaveType.window", "GalaxyInfo.window",
                                 "ResearchScreen.window",
                                 "NPCScreen.window", "RelationshipsScreen.window"})
        {
            std::filesystem::copy_file(set / name, m_Folder.Native(std::string("data/Window/") + name));
        }
        // The set's string table, as the program reads it at start-up.
        std::filesystem::create_directories(m_Folder.Native("data/String"));
        std::filesystem::copy_file(set / "../String/English.str", m_Folder.Native("data/String/English.str"));
        g_Core.GetDataFileSystem()->AddSearchPath(m_Folder.Path("data").c_str());
        // The brush sets the program reads at its start-up, as its windows name them.
        m_pBrushSets = std::make_unique<ContentSetBrushSets>(m_Folder.Native("data"));
        {
            // The variable is overridden just for this block, so the language chosen in the
            // developer's environment does not decide which strings the tests see. Unloading first
            // clears what an earlier user of the string system left.
            ScopedEnvironmentVariable language("KVAR_LANGUAGE", nullptr);
            g_StringSystem.Unload();
            g_StringSystem.Load();
        }
        // The area is set before the HUD becomes a child and starts up, so that the layout at the
        // end works from the requested size.
        g_MainWindow.SetArea(Rectangle(0, 0, width, height));
        g_MainWindow.GetProxyChild().AddChild(&g_HUD);
        g_HUD.StartUp(m_Defs, m_Services);
        // Laid out from the definitions just read.
        g_HUD.OnParentAreaChanged();
    }

    HUDDriver::~HUDDriver()
    {
        // The HUD is shut down while it is still attached and its strings and brushes are still
        // loaded.
        g_HUD.ShutDown();
        g_MainWindow.GetProxyChild().RemoveChild(&g_HUD);
        // The HUD object outlives this driver, so each screen slot is cleared and visibility is
        // put back; otherwise the next driver would start with what this test left.
        for (int i = 0; i < int(HUD::Screen::Count); ++i)
        {
            g_HUD.SetScreen(HUD::Screen(i), nullptr);
        }
        g_HUD.isVisible = true;
        g_WindowPainter.Flush();
        g_StringSystem.Unload();
        // Released last, after the painter has been flushed and the HUD's screens are cleared.
        m_pBrushSets.reset();
    }

    HUD& HUDDriver::Hud() { return g_HUD; }

    void HUDDriver::SetRealTime(uint32_t milliseconds)
    {
        // Remembered here because the clock takes only absolute times, and Advance needs the
        // current one to add to.
        m_RealTime = milliseconds;
        m_Clock.SetRealTime(milliseconds);
    }

    // After SetRealTime(1000), Advance(250) sets the clock to 1250.
    void HUDDriver::Advance(uint32_t milliseconds) { SetRealTime(m_RealTime + milliseconds); }

    void HUDDriver::Frame(uint32_t milliseconds, const Point& cursor)
    {
        Advance(milliseconds);
        Frame(cursor);
    }

    // Paints without moving time, so repeated calls show the same moment. The flush comes before
    // the painting, and none follows it: the next one is in the next frame or the destructor.
    void HUDDriver::Frame(const Point& cursor)
    {
        g_WindowPainter.Flush();
        g_MainWindow.PaintTree(cursor);
    }

    // Goes through the game's key router instead of straight to the HUD, so the routing rules are
    // part of what is tested. The result is the router's answer.
    bool HUDDriver::Key(int kind, char16_t character)
    {
        KeyEvent event;
        event.kind = kind;
        event.character = character;
        event.repeatCount = 1;
        return GameKeyRouter::DeliverToHUD(g_HUD, event);
    }

    // Sends one event of kind 0 per UTF-16 unit, so a character outside the basic plane arrives as
    // two events. Whether a key was taken is not reported.
    void HUDDriver::Type(const char16_t* text)
    {
        for (const char16_t* c = text; *c != 0; ++c)
        {
            Key(0, *c);
        }
    }

    // A full press and release at one place. The polled input state is changed before each event,
    // so that a handler reading it agrees with the event it receives. Only button 0 has such a
    // state; other buttons show in the events alone. The result tells whether the press was taken,
    // and the release's answer is dropped.
    bool HUDDriver::Click(const Point& position, int button)
    {
        m_Input.cursor = position;
        m_Input.isButton0Down = button == 0;
        const bool taken = g_MainWindow.DispatchEvent(WindowEventType::CursorDown, u"CursorDown", &position, button,
                                                      0.0f, nullptr, nullptr);
        m_Input.isButton0Down = false;
        g_MainWindow.DispatchEvent(WindowEventType::CursorUp, u"CursorUp", &position, button, 0.0f, nullptr, nullptr);
        return taken;
    }

    bool HUDDriver::Hover(const Point& position)
    {
        m_Input.cursor = position;
        return g_MainWindow.QueryCursor(position);
    }

    namespace
    {
        const Window* FoundOrFail(const std::u16string& path)
        {
            // A missing window is a non-fatal test failure that prints the whole tree, and the
            // null result lets the caller return false instead of going on. Find itself reports
            // nothing, so use it where absence is an expected outcome.
            const Window* window = HUDDriver::Find(path);
            if (window == nullptr)
            {
                ADD_FAILURE() << "no window at " << Narrow(path) << " in\n" << DescribeWindowTree(g_MainWindow);
            }
            return window;
        }
    }

    bool HUDDriver::Click(const std::u16string& path, int button)
    {
        const Window* window = FoundOrFail(path);
        // Aims at the centre of the window's current area. The event is then dispatched by
        // position, so a window lying over that point may take it instead.
        return window != nullptr && Click(window->area.GetCenter(), button);
    }

    bool HUDDriver::Hover(const std::u16string& path)
    {
        const Window* window = FoundOrFail(path);
        return window != nullptr && Hover(window->area.GetCenter());
    }

    Window* HUDDriver::Find(const std::u16string& path) { return FindWindow(g_MainWindow, path); }

    std::vector<WindowNode> HUDDriver::Tree() { return ListWindowTree(g_MainWindow); }

    const CommandVector& HUDDriver::PendingCommands() { return g_Game.commandSystem.GetPendingCommands(); }

    void HUDDriver::UseUserFolder()
    {
        // Repeated calls keep the first folder, and with it the files already written there.
        if (m_pUserFolder == nullptr)
        {
            m_pUserFolder = std::make_unique<UserFolder>();
        }
    }

    std::string HUDDriver::SettingsFile() const
    {
        std::u16string path = g_Settings.GetUserSettingsPath().Get();
        // The settings path may hold backslashes, which only Windows treats as separators.
        std::replace(path.begin(), path.end(), u'\\', u'/');
        std::ifstream in(Narrow(path), std::ios::binary);
        // A missing file reads as an empty string, so a test cannot tell it from an empty file.
        return in.good() ? std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())
                         : std::string();
    }
}
