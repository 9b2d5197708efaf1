#pragma once
// The computer players' star base upgrades: one updater of the build AI; it
// never asks to run ahead of the cycle and acts only when no other updater
// wants to. Each turn it buys up to the player's style value of stages, each
// on a star base drawn from Core's deterministic stream among those with an
// upgrade left to buy (the first of its upgrades below its last stage with
// nothing queued). Short of credits, metal or crystal after the market help,
// it stays current to save up; any other refusal hands over. It saves only
// its stateSkipped.

#include "Engine/Render/Color.h"
#include "Game/AI/BuildAIUpdater.h"
#include "Game/Entity/EntityList.h"

namespace Kvar
{
    class Entity;

    class BuildStarBaseUpgradesAI : public BuildAIUpdater
    {
    public:
        using BuildAIUpdater::BuildAIUpdater;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        bool Step() override;

        // NULL when no owned star base has an upgrade to buy.
        Entity* ChooseStarBase() const;
        void CollectUpgradableStarBases(EntityList& starBases) const;
        // The index of the upgrade to buy a stage of; -1 for none.
        static int ChooseUpgrade(const Entity& starBase);
        // A CanQueueNextStageStatus, -1 when the star base has nothing to
        // buy; the stage is bought on CanQueue.
        int TryUpgradeStarBase(Entity& starBase);

        void DebugRender(int x, const Color& color) const;
    };
}
