#pragma once
// The game's answers to the particle systems while it runs (installed by the
// game's start-up, given back at its shut-down): a particle file loaded
// during a game is watched by the game's watched files, and the reload's
// line goes to the chat.

#include "Game/Render/Particle/ParticleGameServices.h"

namespace Kvar
{
    class EntityMeshRenderer;
    class GameWatchedFiles;
    class HudChatLines;

    class GameParticleServices final : public ParticleGameServices
    {
    public:
        GameParticleServices() = default;
        ~GameParticleServices() = default;
        GameParticleServices(const GameParticleServices&) = delete;
        GameParticleServices& operator=(const GameParticleServices&) = delete;

        // NULL for either: its requests are dropped.
        void SetWatchedFiles(GameWatchedFiles* watchedFiles) { m_pWatchedFiles = watchedFiles; }
        void SetChat(HudChatLines* chat) { m_pChat = chat; }
        // Camera 0's, whose lighting the ship effect takes; NULL: none set.
        void SetMeshRenderer(const EntityMeshRenderer* renderer) { m_pMeshRenderer = renderer; }

        void AddWatchedParticleFile(const char16_t* fullPath) override;
        void AddChatLine(const char16_t* text) override;
        void SetUpShipEffect(PipelineEffect& effect, Entity* entity) override;

    private:
        GameWatchedFiles* m_pWatchedFiles = nullptr;
        HudChatLines* m_pChat = nullptr;
        const EntityMeshRenderer* m_pMeshRenderer = nullptr;
    };
}
