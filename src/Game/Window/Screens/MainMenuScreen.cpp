/*
 * Runs the main menu: it loads its layout from a definition, paints the backdrop, logo and title,
 * and turns button presses into screen changes on the front end or a close request to the host
 * window. Read() fills the public fields and then decides through ShowUpdateButton() whether the
 * update button is a child; m_IsUpdateButtonAdded remembers that choice so the destructor can undo
 * it. Reference areas are relative to the screen, so Paint() passes each one through Offset()
 * first. OnScreenOpened() puts the cursor, music, video settings and HUD fade into the state the
 * menu needs.
 */
#include "Game/Window/Screens/MainMenuScreen.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Core/Core.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/Platform/HostWindow.h"
#include "Engine/Sound/MusicSystem.h"
#include "Game/HUD/GameHUD.h"
#include "Game/Window/Screens/FrontEnd.h"
#include "Game/Window/WidgetPaint.h"

namespace Kvar
{
    namespace
    {
        constexpr int TITLE_TEXT_FORMAT = 2;
    }

    MainMenuScreen::MainMenuScreen(FrontEnd& frontEnd)
        : FrontEndScreen(u"MainMenuScreen")
        , singlePlayerButton(u"singlePlayerButton", this)
        , multiPlayerButton(u"multiPlayerButton", this)
        , orvixButton(u"orvixButton", this)
        , optionsButton(u"optionsButton", this)
        , updateButton(u"updateButton", this)
        , quitButton(u"quitButton", this)
        , m_FrontEnd(frontEnd)
    {
        AddChild(&singlePlayerButton);
        AddChild(&multiPlayerButton);
        AddChild(&orvixButton);
        AddChild(&optionsButton);
        // The update button joins only when the definition asks for it.
        AddChild(&quitButton);
    }

    MainMenuScreen::~MainMenuScreen()
    {
        // The buttons are members of this screen, so they are taken out of the child list here,
        // before their own destructors run. The update button is left to ShowUpdateButton(), which
        // knows whether it was ever added.
        for (Window* button : {static_cast<Window*>(&singlePlayerButton), static_cast<Window*>(&multiPlayerButton),
                               static_cast<Window*>(&orvixButton), static_cast<Window*>(&optionsButton),
                               static_cast<Window*>(&quitButton)})
        {
            RemoveChild(button);
        }
        ShowUpdateButton(false);
    }

    void MainMenuScreen::ShowUpdateButton(bool isShown)
    {
        // Makes repeated calls harmless. If Read() runs twice with the flag set, the second call
        // finds the button already added and returns, so it never enters the child list twice.
        if (isShown == m_IsUpdateButtonAdded)
        {
            return;
        }
        if (isShown)
        {
            // Added in its place among the buttons: before quit.
            RemoveChild(&quitButton);
            // AddChild() is called for quit again after update, which keeps the sequence options,
            // update, quit. Hiding needs no such reshuffle, since removing one child leaves the
            // order of the others as it was.
            AddChild(&updateButton);
            AddChild(&quitButton);
        }
        else
        {
            RemoveChild(&updateButton);
        }
        m_IsUpdateButtonAdded = isShown;
    }

    void MainMenuScreen::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.SingleLine(u"backdrop", backdrop);
        io.IntRect(u"logoIconRefArea", logoIconRefArea);
        io.SingleLine(u"logoIcon", logoIcon);
        io.SingleLine(u"logoIconAlternate", logoIconAlternate);
        io.IntRect(u"titleRefArea", titleRefArea);
        io.String(u"titleStringId", titleStringId);
        io.Enum(u"titleFont", titleFont, FontID{});
        io.IntRect(u"titleOverlayRefArea", titleOverlayRefArea);
        io.SingleLine(u"titleOverlay", titleOverlay);
        io.Bool(u"hasUpdateButton", hasUpdateButton);
        io.Bool(u"hasUpgradeButtons", hasUpgradeButtons);
        io.Object(u"singlePlayerButton", singlePlayerButton);
        io.Object(u"multiPlayerButton", multiPlayerButton);
        io.Object(u"orvixButton", orvixButton);
        io.Object(u"optionsButton", optionsButton);
        // The flag has to be read before this point, because it decides whether the button's own
        // object is read at all.
        if (hasUpdateButton)
        {
            io.Object(u"updateButton", updateButton);
        }
        io.Object(u"quitButton", quitButton);
        // Comes last, once the flag and the buttons have their values from the definition.
        ShowUpdateButton(hasUpdateButton);
    }

    bool MainMenuScreen::IsWindowEnabled(const Window* window) const
    {
        // No updater ships with the game: the button is shown, never pressed.
        return window != &updateButton && FrontEndScreen::IsWindowEnabled(window);
    }

    // Finds the button by its address. The update button matches no branch, so a press that did
    // arrive from it would do nothing.
    void MainMenuScreen::OnButtonPressed(ScreenButton* screenButton, int)
    {
        if (screenButton == &singlePlayerButton)
        {
            m_FrontEnd.ChangeScreen(FrontEndScreenIndex::SinglePlayerSetup);
        }
        else if (screenButton == &multiPlayerButton)
        {
            m_FrontEnd.ChangeScreen(FrontEndScreenIndex::MultiPlayerSetup);
        }
        else if (screenButton == &orvixButton)
        {
            m_FrontEnd.ChangeScreen(FrontEndScreenIndex::OrvixLogin);
        }
        else if (screenButton == &optionsButton)
        {
            m_FrontEnd.ChangeScreen(FrontEndScreenIndex::Options);
        }
        else if (screenButton == &quitButton)
        {
            Platform::GetHostWindow().RequestClose();
        }
    }

    void MainMenuScreen::OnScreenOpened()
    {
        // The Direct3D layer may be absent, in which case the cursor call is skipped and the rest
        // still runs.
        if (D3D9* layer = g_Core.GetD3D9())
        {
            layer->ShowCursor(true);
        }
        g_MusicSystem.SetAllowMusic(true);
        g_Core.ApplyVideoSettings();
        if (m_FrontEnd.m_IsFirstMainMenuOpen)
        {
            if (GameHUD* hud = m_FrontEnd.GetServices().hud)
            {
                hud->StartScreenFade();
            }
            // Cleared whether or not there is a HUD, so a first opening without one still counts
            // as the first. The flag belongs to the front end, not to this screen.
            m_FrontEnd.m_IsFirstMainMenuOpen = false;
        }
        else if (GameHUD* hud = m_FrontEnd.GetServices().hud)
        {
            // Later openings skip the fade and set the full fog at once.
            hud->SetFullyFogged();
        }
    }

    // Moves a rectangle by the screen's top left corner without scaling it. With area.left 100 and
    // area.top 50, a reference area of (10, 20, 110, 60) becomes (110, 70, 210, 110).
    Rectangle MainMenuScreen::Offset(const Rectangle& refArea) const
    {
        return Rectangle(refArea.left + area.left, refArea.top + area.top, refArea.right + area.left,
                         refArea.bottom + area.top);
    }

    void MainMenuScreen::Paint(const Point&)
    {
        // Painted from back to front: the title overlay must come after the title text to lie over
        // it.
        PaintBrush(backdrop.GetBrush());
        PaintBrushInArea(logoIcon.GetBrush(), Offset(logoIconRefArea));
        PaintLabelText(WidgetPaint::GetString(titleStringId.Get()), Offset(titleRefArea), titleFont, TITLE_TEXT_FORMAT);
        PaintBrushInArea(titleOverlay.GetBrush(), Offset(titleOverlayRefArea));
    }
}
