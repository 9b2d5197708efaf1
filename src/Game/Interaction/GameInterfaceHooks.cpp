#include "Game/Interaction/GameInterfaceHooks.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/EmpireWindowInfo.h"
#include "Game/Entity/Interfaces/IEmpireWindow.h"
#include "Game/HUD/GameHUD.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/HUDScreen.h"
#include "Game/Interaction/Selection.h"
#include "Game/Program/Game.h"
#include "Game/Render/GalaxyViewCameraControl.h"

namespace Kvar
{
    bool GameInterfaceHooks::HasCameraTarget() const
    {
        const GalaxyViewCameraControl* camera = GalaxyViewCameraControl::Get();
        return camera != nullptr && camera->GetFocusEntity() != nullptr;
    }

    void GameInterfaceHooks::ShowStart(Entity* planet, bool expandInEmpireTree)
    {
        IEmpireWindow* entry = planet != nullptr ? planet->GetIEmpireWindowPtr() : nullptr;
        if (expandInEmpireTree && entry != nullptr)
        {
            entry->GetInfo(0).areChildrenVisible = true;
        }
        g_Selection.SelectOnly(planet);
        if (GalaxyViewCameraControl* camera = GalaxyViewCameraControl::Get())
        {
            camera->SetStartView(planet);
        }
    }

    void GameInterfaceHooks::RefreshForNewSimulation()
    {
        if (HUD* hud = g_Game.hud->GetHUD())
        {
            hud->RefreshForNewSimulation();
        }
    }

    void GameInterfaceHooks::ResetEmpireWindow()
    {
        if (HUD* hud = g_Game.hud->GetHUD())
        {
            hud->ResetEmpireWindow();
        }
    }

    void GameInterfaceHooks::OpenHUDForNewGame()
    {
        HUD* hud = g_Game.hud->GetHUD();
        if (hud == nullptr)
        {
            return;
        }
        hud->isVisible = true;
        hud->OnOpenChanged();
        hud->ResetForNewGame();
    }

    void GameInterfaceHooks::OpenStarvingNetworkPage()
    {
        if (HUD* hud = g_Game.hud->GetHUD())
        {
            m_IsStarving = true;
            hud->OpenEscapeMenu(HUD::ESCAPE_MENU_NETWORK_PAGE);
        }
    }

    void GameInterfaceHooks::CloseStarvingNetworkPage()
    {
        if (!m_IsStarving)
        {
            return;
        }
        m_IsStarving = false;
        HUD* hud = g_Game.hud->GetHUD();
        const HUDScreen* menu = hud != nullptr ? hud->GetScreen(HUD::Screen::EscapeMenu) : nullptr;
        if (menu != nullptr && menu->IsOpen() && menu->GetPage() == HUD::ESCAPE_MENU_NETWORK_PAGE)
        {
            hud->ToggleEscapeMenu(HUD::ESCAPE_MENU_NETWORK_PAGE);
        }
    }
}
