/*
 * Passes requests from the particle systems on to game objects held by plain pointers. Nothing
 * here owns or deletes those objects, so a pointer must be replaced or set to NULL before its
 * object goes away. The pointers are tested on each call, so they may be set or cleared between
 * calls.
 */
#include "Game/Render/Particle/GameParticleServices.h"

#include "Game/Debug/GameWatchedFiles.h"
#include "Game/HUD/HudChatLines.h"
#include "Game/Render/EntityMeshRenderer.h"
#include "Game/Space/GalaxyPosition.h"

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

    void GameParticleServices::SetUpShipEffect(PipelineEffect& effect, Entity* entity)
    {
        if (m_pMeshRenderer == nullptr)
        {
            return;
        }
        if (entity != nullptr)
        {
            m_pMeshRenderer->SetEntityLighting(effect, *entity);
        }
        else
        {
            m_pMeshRenderer->SetLighting(effect, nullptr, nullptr, GalaxyPosition(), false);
        }
    }
}
