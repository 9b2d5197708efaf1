/*
 * Turns the start, the stop and the network stalls of a simulation into calls on the HUD, the
 * selection and the camera. Each hook looks its targets up afresh through g_Game.hud, g_Selection
 * or GalaxyViewCameraControl::Get(), so no pointer is carried from one game into the next.
 * g_Game.hud itself must exist before a HUD hook runs, while a missing HUD, screen or camera makes
 * the step that needs it do nothing. The two starving-network hooks are tied by a mark on the
 * escape menu: one sets it, the other closes only a marked menu.
 */
#include "Game/Interaction/GameInterfaceHooks.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/EmpireWindowInfo.h"
#include "Game/Entity/Interfaces/IEmpireWindow.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/GameHUD.h"
#include "Game/HUD/HUD.h"
#include "Game/Interaction/Selection.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Program/Game.h"
#include "Game/Render/GalaxyViewCameraControl.h"
#include "Game/Window/Screens/EscapeMenuScreen.h"
#include "Game/Window/Screens/NPCScreen.h"
#include "Game/Window/Screens/PlayerScreen.h"
#include "Game/Window/Screens/RelationshipsScreen.h"

namespace Kvar
{
    namespace
    {
        // The pirate page offers quests to the new simulation's pirate
        // player; a simulation without one leaves the page without a part.
        void RefreshPirateOfferPart(NPCScreen& screen)
        {
            // A missing galaxy, player system, pirate entity or player interface ends as a null
            // player, so the one test below serves every break in the chain and removes the page's
            // part.
            const Galaxy* galaxy = Galaxy::GetRunningGalaxy();
            const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
            Entity* pirate = players != nullptr ? players->GetPiratePlayer() : nullptr;
            const IPlayer* player = pirate != nullptr ? pirate->GetIPlayerPtr() : nullptr;
            PirateContentWindow& page = screen.GetPirateContentWindow();
            if (player != nullptr)
            {
                page.CreateOfferMissionPart(player->GetPlayerIndex());
            }
            else
            {
                page.DeleteOfferMissionPart();
            }
        }
    }

    bool GameInterfaceHooks::HasCameraTarget() const
    {
        const GalaxyViewCameraControl* camera = GalaxyViewCameraControl::Get();
        return camera != nullptr && camera->GetFocusEntity() != nullptr;
    }

    void GameInterfaceHooks::ShowStart(Entity* planet, bool expandInEmpireTree)
    {
        // With no planet, or one without an empire window entry, the expansion is skipped; the
        // selection and the camera still get the planet as given.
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
            hud->RebuildScreens();
            // Asked for only after RebuildScreens, so that the pirate part goes to the screen the
            // HUD holds once the rebuild is done.
            if (NPCScreen* screen = hud->GetNPCScreen())
            {
                RefreshPirateOfferPart(*screen);
            }
        }
    }

    void GameInterfaceHooks::ResetPlayerScreen()
    {
        HUD* hud = g_Game.hud->GetHUD();
        if (PlayerScreen* screen = hud != nullptr ? hud->GetPlayerScreen() : nullptr)
        {
            screen->ClearTabs();
        }
        // Its pages' cards hold the stopped game's players, as the player screen's do.
        if (RelationshipsScreen* screen = hud != nullptr ? hud->GetRelationshipsScreen() : nullptr)
        {
            screen->RemoveAllPages();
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
        // isVisible is a plain member that tells nobody of its change, so OnOpenChanged has to
        // follow it.
        hud->isVisible = true;
        hud->OnOpenChanged();
        hud->ResetForNewGame();
    }

    void GameInterfaceHooks::OpenStarvingNetworkPage()
    {
        HUD* hud = g_Game.hud->GetHUD();
        if (hud == nullptr)
        {
            return;
        }
        hud->OpenEscapeMenu(HUD::ESCAPE_MENU_NETWORK_PAGE);
        if (EscapeMenuScreen* menu = hud->GetEscapeMenu())
        {
            // Without this mark CloseStarvingNetworkPage would take the menu for the user's and
            // leave it open.
            menu->SetOpenedForNetworkStatus();
        }
    }

    void GameInterfaceHooks::CloseStarvingNetworkPage()
    {
        HUD* hud = g_Game.hud->GetHUD();
        EscapeMenuScreen* menu = hud != nullptr ? hud->GetEscapeMenu() : nullptr;
        // A menu the user closed (and maybe opened again) since is the user's.
        if (menu != nullptr && menu->IsOpen() && menu->IsOpenedForNetworkStatus())
        {
            menu->Close();
        }
    }
}
