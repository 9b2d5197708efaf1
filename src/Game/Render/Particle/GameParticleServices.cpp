#include "Game/Render/Particle/GameParticleServices.h"

#include "Game/Debug/GameWatchedFiles.h"
#include "Game/HUD/HudChatLines.h"

namespace Kvar
{
    void GameParticleServices::AddWatchedParticleFile(const char16_t* fullPath)
    {
        if (m_pWatchedFiles != nullptr)
        {
            m_pWatchedFiles->AddWatchedParticleFile(fullPath);
        }
    }

    void GameParticleServices::AddChatLine(const char16_t* text)
    {
        if (m_pChat != nullptr)
        {
            m_pChat->AddMessage(text, ChatTextContext::GameSystemMessage);
        }
    }

    void GameParticleServices::SetUpShipEffect(PipelineEffect& /*effect*/, Entity* /*entity*/)
    {
        // Neutral until V3: no entity lighting, so a mesh particle's ship effect gets no per-entity parameters.
    }
}
