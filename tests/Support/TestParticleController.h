#pragma once
// A stand-in particle simulation controller whose frame, affectors,
// interpolant and end the test sets, and a stand-in galaxy view camera at a
// chosen position.

#include "Game/Render/Particle/ParticleSimulationController.h"
#include "Game/Space/GalaxyBasis.h"

#include <cstddef>
#include <vector>

namespace Kvar::Test
{
    class TestParticleController : public ParticleSimulationController
    {
    public:
        TestParticleController() = default;
        ~TestParticleController() override;

        bool GetBasis(GalaxyBasis& basis) override;
        int GetNumAffectors() const override { return static_cast<int>(affectors.size()); }
        const ParticleAffector* GetAffector(int index) const override { return affectors.at(std::size_t(index)); }
        ParticleAffector* GetAffector(int index) override { return affectors.at(std::size_t(index)); }
        void CheckFinished(bool& isFinished) override;
        float GetInterpolant() const override { return interpolant; }
        Entity* GetRenderEntity() const override { return nullptr; }

        // False: the controller has no frame to give.
        bool hasBasis = true;
        GalaxyBasis basis;
        // Not owned.
        std::vector<ParticleAffector*> affectors;
        bool isFinished = false;
        float interpolant = 1.0f;
        int basisRequests = 0;
    };
}
