/*
 * Presents a single-player game for review before it starts and acts on the setups held by
 * LobbyScreenSetup. The screen owns its widgets as members and only links them into the window
 * tree, so construction and destruction mirror each other, as do RegisterDefs and UnregisterDefs.
 * Button presses either start the game, go back or open the options dialog. The dialog in turn
 * calls back to learn whether it may edit and to hand over accepted options.
 */
#include "Game/Window/Screens/SinglePlayerGameLobbyScreen.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Window/Screens/FrontEnd.h"
#include "Game/Window/Screens/LobbyScreenSetup.h"
#include "Game/Window/WindowDefs.h"

namespace Kvar
{
    // The front end and the setup are kept by reference, so both must outlive this screen.
    SinglePlayerGameLobbyScreen::SinglePlayerGameLobbyScreen(FrontEnd& frontEnd, LobbyScreenSetup& setup)
        : FrontEndScreen(u"SinglePlayerGameLobbyScreen")
        , backButton(u"backButton", this)
        , startGameButton(u"startGameButton", this)
        , openGameOptionsDialogButton(u"openGameOptionsDialogButton", this)
        , playerSetupWindow(setup.GetPlayerSetup(), setup.GetPanelServices())
        , gameOptionsDialog(this)
        , m_FrontEnd(frontEnd)
        , m_Setup(setup)
    {
        AddChild(&backButton);
        AddChild(&openGameOptionsDialogButton);
        AddChild(&startGameButton);
        AddChild(&playerSetupWindow);
        AddChild(&galaxyInfoWindow);
        // The dialogs last, drawn over everything else.
        AddChild(&playerSetupWindow.themePicker);
        AddChild(&gameOptionsDialog);
    }

    SinglePlayerGameLobbyScreen::~SinglePlayerGameLobbyScreen()
    {
        // The children are members and are destroyed before the window base class, so they are
        // unlinked while still alive. The casts give the braced list one element type, without
        // which its type could not be deduced. A child added in the constructor needs an entry
        // here too.
        for (Window* child : {static_cast<Window*>(&backButton), static_cast<Window*>(&openGameOptionsDialogButton),
                              static_cast<Window*>(&startGameButton), static_cast<Window*>(&playerSetupWindow),
                              static_cast<Window*>(&galaxyInfoWindow),
                              static_cast<Window*>(&playerSetupWindow.themePicker),
                              static_cast<Window*>(&gameOptionsDialog)})
        {
            RemoveChild(child);
        }
    }

    void SinglePlayerGameLobbyScreen::RegisterDefs(WindowDefs& defs)
    {
        defs.Register(this, this, DEF_NAME);
        defs.Register(&galaxyInfoWindow, &galaxyInfoWindow, u"GalaxyInfo");
        playerSetupWindow.RegisterDefs(defs);
        defs.Register(&gameOptionsDialog, &gameOptionsDialog, u"GameOptionsDialog");
        gameOptionsDialog.LoadRememberedOptions();
    }

    void SinglePlayerGameLobbyScreen::UnregisterDefs(WindowDefs& defs)
    {
        // Runs in the reverse order of RegisterDefs.
        defs.Unregister(&gameOptionsDialog);
        playerSetupWindow.UnregisterDefs(defs);
        defs.Unregister(&galaxyInfoWindow);
        defs.Unregister(this);
    }

    void SinglePlayerGameLobbyScreen::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.SingleLine(u"backdrop", backdrop);
        io.Object(u"backButton", backButton);
        io.Object(u"startGameButton", startGameButton);
        io.Object(u"openGameOptionsDialogButton", openGameOptionsDialogButton);
        io.IntRect(u"playerSetupWindow", playerSetupWindowArea);
        io.IntRect(u"galaxyInfoWindow", galaxyInfoWindow.definitionArea);
        // Reading stored the new area straight into the field, so the window is told to place
        // itself again.
        galaxyInfoWindow.OnParentAreaChanged();
    }

    bool SinglePlayerGameLobbyScreen::IsWindowEnabled(const Window* window) const
    {
        // This is an extra condition on top of the base rule: a start button that passes it is
        // still subject to FrontEndScreen, like the other children.
        if (window == &startGameButton && !m_Setup.GetPlayerSetup().CanStartGame())
        {
            return false;
        }
        return FrontEndScreen::IsWindowEnabled(window);
    }

    void SinglePlayerGameLobbyScreen::OnButtonPressed(ScreenButton* screenButton, int)
    {
        if (screenButton == &startGameButton)
        {
            m_Setup.StartGame();
        }
        else if (screenButton == &backButton)
        {
            m_FrontEnd.ChangeScreen(FrontEndScreenIndex::SinglePlayerSetup);
        }
        else if (screenButton == &openGameOptionsDialogButton)
        {
            gameOptionsDialog.Open();
        }
    }

    bool SinglePlayerGameLobbyScreen::AreOptionsReadOnly()
    {
        // The setups this machine hosts, single-player included, are the odd types.
        const int type = m_Setup.GetPlayerSetup().GetType();
        // Type 3 leaves a remainder of 1 and is editable, while type 2 is read-only. Negative
        // types need their own test because -1 % 2 is -1 in C++, not 0, and would otherwise pass
        // as odd.
        return type < 0 || type % 2 == 0;
    }

    void SinglePlayerGameLobbyScreen::OnGameOptionsChanged()
    {
        // The copy comes before the broadcast, so that the new options are already in the galaxy
        // setup when the host setup goes out.
        m_Setup.GetGalaxySetup().gameOptions = gameOptionsDialog.GetGameOptions();
        m_Setup.GetPlayerSetup().BroadcastSetupType();
    }

    void SinglePlayerGameLobbyScreen::Paint(const Point&) { PaintBrush(backdrop.GetBrush()); }
}
