/*
 * Points the engine and game systems that ask for debug options at the game's debug menu, and
 * installs its debug text renderer and debug menu answers. InstallDebugSeams saves what the
 * replaceable hooks held in m_PreviousDebugSeams and RestoreDebugSeams puts it back, so the two
 * belong in pairs: a second install without a restore would save the game's own objects as the
 * previous ones. The screenshot helper stands apart and only names and counts single-step
 * pictures.
 */
#include "Game/Program/Game.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/DebugMenu.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/String/String.h"
#include "Game/Interaction/UserActionSystem.h"

namespace Kvar
{
    void Game::InstallDebugSeams()
    {
        m_PreviousDebugSeams.textRenderer = DebugTextRender::SetRenderer(&m_DebugTextRenderer);
        m_PreviousDebugSeams.debugMenuGame = DebugMenuGame::Install(&m_DebugMenuAnswers);
        m_PreviousDebugSeams.windowOptions = WindowDebugOptions::Install(&debugMenu);
        // Read before the next line replaces it, since the restore needs the old value.
        m_PreviousDebugSeams.soundOptions = g_SoundSystem.GetDebugOptions();
        g_SoundSystem.SetDebugOptions(&debugMenu);
        m_PreviousDebugSeams.buffNames = DebugMenu::SetBuffNames(&debugMenu);
        // The galaxy, the user actions and both network ends have no saved value;
        // RestoreDebugSeams sets them to null instead.
        galaxy.SetDebugSwitches(&debugMenu);
        m_PreviousDebugSeams.viewOptions = GalaxyViewDebugOptions::Install(&debugMenu);
        g_UserActionSystem.SetDebugMenuState(&debugMenu);
        network.GetGameClient().SetFakeLag(&debugMenu);
        network.GetGameServer().SetFakeLag(&debugMenu);
        if (D3D9* layer = g_Core.GetD3D9())
        {
            m_PreviousDebugSeams.screenShotVariables = layer->SetScreenShotDebugVariables(&debugMenu);
        }
    }

    void Game::RestoreDebugSeams()
    {
        if (D3D9* layer = g_Core.GetD3D9())
        {
            layer->SetScreenShotDebugVariables(m_PreviousDebugSeams.screenShotVariables);
        }
        network.GetGameServer().SetFakeLag(nullptr);
        network.GetGameClient().SetFakeLag(nullptr);
        g_UserActionSystem.SetDebugMenuState(nullptr);
        GalaxyViewDebugOptions::Install(m_PreviousDebugSeams.viewOptions);
        galaxy.SetDebugSwitches(nullptr);
        DebugMenu::SetBuffNames(m_PreviousDebugSeams.buffNames);
        g_SoundSystem.SetDebugOptions(m_PreviousDebugSeams.soundOptions);
        WindowDebugOptions::Install(m_PreviousDebugSeams.windowOptions);
        DebugTextRender::SetRenderer(m_PreviousDebugSeams.textRenderer);
        DebugMenuGame::Install(m_PreviousDebugSeams.debugMenuGame);
        m_PreviousDebugSeams = PreviousDebugSeams();
    }

    void Game::SaveSingleStepScreenShot()
    {
        D3D9* layer = g_Core.GetD3D9();
        if (layer == nullptr)
        {
            return;
        }
        FixedString<64> name;
        // Pause tick 1200 and index 7 give SSSS-1200-0007; the padding keeps one pause's pictures
        // in step order when sorted by name, up to index 9999.
        String::Format(name, u"SSSS-%d-%04d", m_PauseTick, m_SingleStepIndex);
        layer->RequestScreenShot(name.Get());
        // Advanced only after a request, so calls without a device layer leave no gap in the
        // numbers.
        ++m_SingleStepIndex;
    }
}
