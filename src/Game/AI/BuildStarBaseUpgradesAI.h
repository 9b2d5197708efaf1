#pragma once
// The computer players' star base upgrades: one updater of the build AI; it
// never asks to run ahead of the cycle, and saves only its stateSkipped.
//
// Neutral until the star base upgrades updater (A8): it buys nothing and
// hands over at once.

#include "Engine/Render/Color.h"
#include "Game/AI/BuildAIUpdater.h"

namespace Kvar
{
    class BuildStarBaseUpgradesAI : public BuildAIUpdater
    {
    public:
        using BuildAIUpdater::BuildAIUpdater;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        void DebugRender(int x, const Color& color) const;
    };
}
