/*
 * Connects the HUD to the systems that report to it and disconnects it again. Install and Restore
 * take the same targets, which are not kept between the calls, so the caller must still have them
 * alive at Restore. The only things remembered are that an install happened and which info card
 * display was there before.
 */
#include "Game/Program/GameHUDSeams.h"

#include "Engine/Core/Core.h"
#include "Engine/DirectX/D3D9.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/InfoCardWindow.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserActionNotices.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Network/NetworkSystem.h"
#include "Game/Program/GameEventFocusAnswers.h"
#include "Game/Program/GameMainViewAnswers.h"
#include "Game/Program/GameSaveSystem.h"
#include "Game/Window/DetailedInfoCardDisplay.h"

namespace Kvar
{
    void GameHUDSeams::Install(HUD* hud, const Targets& targets)
    {
        m_IsInstalled = true;
        // Set even without a HUD, because the user actions' listener is needed either way; only
        // the second listener is then null.
        g_Selection.SetListeners(&UserActionNotices::GetSelectionListener(),
                                 hud != nullptr ? &hud->GetSelectionListener() : nullptr);
        targets.events.SetHUD(hud);
        targets.mainView.SetHUD(hud);
        m_pPreviousCardDisplay = DetailedInfoCardDisplay::Install(targets.infoCard.GetDisplay());
        // The seams below are left untouched without a HUD, while the selection, the events, the
        // main view and the card display above are already set.
        if (hud == nullptr)
        {
            return;
        }
        targets.galaxy.SetHudNotices(hud);
        targets.galaxy.SetChatMessages(hud);
        targets.galaxy.GetTutorial().SetView(&hud->GetTutorialView());
        g_UserActionSystem.SetHUD(hud);
        targets.network.SetHudChat(hud);
        targets.saves.SetSavedPart(GameSaveSystem::Part::Hud, hud);
        if (D3D9* layer = g_Core.GetD3D9())
        {
            layer->SetScreenShotChat(hud);
        }
    }

    void GameHUDSeams::Restore(const Targets& targets)
    {
        // Without this check a second Restore would install a null card display and clear
        // selection listeners set since the first.
        if (!m_IsInstalled)
        {
            return;
        }
        m_IsInstalled = false;
        if (D3D9* layer = g_Core.GetD3D9())
        {
            layer->SetScreenShotChat(nullptr);
        }
        targets.saves.SetSavedPart(GameSaveSystem::Part::Hud, nullptr);
        targets.network.SetHudChat(nullptr);
        g_UserActionSystem.SetHUD(nullptr);
        targets.galaxy.GetTutorial().SetView(nullptr);
        targets.galaxy.SetChatMessages(nullptr);
        targets.galaxy.SetHudNotices(nullptr);
        targets.events.SetHUD(nullptr);
        targets.mainView.SetHUD(nullptr);
        // The one seam that returns to an earlier holder; the others are set to null.
        DetailedInfoCardDisplay::Install(m_pPreviousCardDisplay);
        m_pPreviousCardDisplay = nullptr;
        g_Selection.SetListeners(nullptr, nullptr);
    }
}
