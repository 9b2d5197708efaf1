#pragma once
// Stands in for the game around the particle systems while it lives: the
// watched particle files, the chat lines and the ship effect set-ups asked
// for are recorded, in order.

#include "Game/Render/Particle/ParticleGameServices.h"

#include <string>
#include <vector>

namespace Kvar::Test
{
    class TestParticleServices final : public ParticleGameServices
    {
    public:
        TestParticleServices();
        ~TestParticleServices();
        TestParticleServices(const TestParticleServices&) = delete;
        TestParticleServices& operator=(const TestParticleServices&) = delete;

        void AddWatchedParticleFile(const char16_t* fullPath) override { watchedFiles.emplace_back(fullPath); }
        void AddChatLine(const char16_t* text) override { chatLines.emplace_back(text); }
        void SetUpShipEffect(PipelineEffect& effect, Entity* entity) override;

        struct ShipSetUp
        {
            PipelineEffect* effect;
            Entity* entity;
        };

        std::vector<std::u16string> watchedFiles;
        std::vector<std::u16string> chatLines;
        std::vector<ShipSetUp> shipSetUps;

    private:
        ParticleGameServices* m_pPrevious;
    };
}
