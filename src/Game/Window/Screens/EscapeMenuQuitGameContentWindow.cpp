/*
 * Runs the two buttons of the menu page that ends a game. IsSurrenderEnabled is the single test
 * for surrendering: IsWindowEnabled asks it to disable the button, and OnButtonPressed asks it
 * again when a press arrives. A press then goes to the screen's HUD services, or straight to the
 * local player when no game client is connected, and a surrender finishes in the global HUD.
 */
#include "Game/Window/Screens/EscapeMenuQuitGameContentWindow.h"

#include "Engine/Archive/Archive.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/HUDServices.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Network/ControlCommands.h"
#include "Game/Player/IPlayer.h"
#include "Game/Window/Screens/InGameScreen.h"
#include "Game/Window/Screens/InGameScreenServices.h"

namespace Kvar
{
    namespace
    {
        // What the executed surrender command also records.
        constexpr int SURRENDER_OUTCOME_REASON = 1;
    }

    EscapeMenuQuitGameContentWindow::EscapeMenuQuitGameContentWindow(const InGameScreen& screen)
        : FixedIconAndTextTabContentWindow(u"quitGame"), quitGameButton(u"quitGameButton", this),
          surrenderButton(u"surrenderButton", this), m_Screen(screen)
    {
        AddChild(&quitGameButton);
        AddChild(&surrenderButton);
    }

    EscapeMenuQuitGameContentWindow::~EscapeMenuQuitGameContentWindow()
    {
        // The buttons are members and are destroyed before the base class, so they leave the child
        // list here, while both sides still exist.
        RemoveChild(&surrenderButton);
        RemoveChild(&quitGameButton);
    }

    void EscapeMenuQuitGameContentWindow::Read(Archive& archive)
    {
        FixedIconAndTextTabContentWindow::Read(archive);
        archive.ReadObject(u"quitGameButton", quitGameButton);
        archive.ReadObject(u"surrenderButton", surrenderButton);
    }

    bool EscapeMenuQuitGameContentWindow::IsSurrenderEnabled() const
    {
        const HUDServices* services = m_Screen.GetServices();
        const IPlayer* local = HUDWindowPaint::LocalPlayer();
        // The null tests stand before the calls they guard, so without services or a local player
        // the chain stops at false.
        return services != nullptr && !services->IsPlayingBackRecording() && local != nullptr &&
               local->GetVictoryStatus() == IPlayer::VICTORY_PLAYING && !m_Screen.GetScreenServices().IsTutorial();
    }

    bool EscapeMenuQuitGameContentWindow::IsWindowEnabled(const Window* window) const
    {
        return window != &surrenderButton || IsSurrenderEnabled();
    }

    void EscapeMenuQuitGameContentWindow::OnButtonPressed(ScreenButton* screenButton, int)
    {
        HUDServices* services = m_Screen.GetServices();
        if (services == nullptr)
        {
            return;
        }
        if (screenButton == &quitGameButton)
        {
            services->QuitGame();
            return;
        }
        // The button is disabled whenever this would not hold; a press through a stale state does nothing.
        if (screenButton != &surrenderButton || !IsSurrenderEnabled())
        {
            return;
        }
        // IsSurrenderEnabled has just returned true, which requires a local player, so the pointer
        // is used without another test.
        IPlayer* local = HUDWindowPaint::LocalPlayer();
        if (services->IsGameClientConnected())
        {
            InGamePlayerDisconnectedCommand command;
            command.playerIndex = local->GetPlayerIndex();
            command.isForSurrender = true;
            services->SendCommand(command);
        }
        else
        {
            local->SetLost(SURRENDER_OUTCOME_REASON);
        }
        // Both branches arrive here, the network one as soon as SendCommand returns.
        g_HUD.CloseFullScreenWindows(true);
        g_HUD.OpenGameOverWindow();
    }
}
