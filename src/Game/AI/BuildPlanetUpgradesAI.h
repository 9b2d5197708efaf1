#pragma once
// The computer players' planet upgrades: one updater of the build AI that
// keeps two lists of upgrade paths (each path at most once), saved by name.
//
// Neutral until the planet upgrades updater (A8): the lists stay as loaded
// and are never rebuilt, so the updater never wants to run and hands over
// at once.

#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Render/Color.h"
#include "Game/AI/BuildAIUpdater.h"
#include "Game/Entity/Support/PlanetUpgradePathType.h"

#include <cstdint>

namespace Kvar
{
    class BuildPlanetUpgradesAI : public BuildAIUpdater
    {
    public:
        using PathList = FixedVector<PlanetUpgradePathType::Enum, PlanetUpgradePathType::EnumSize>;

        using BuildAIUpdater::BuildAIUpdater;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        bool WantsToRun() const override { return !m_PriorityList.IsEmpty() && !m_StateSkipped; }

        uint32_t GetCheckSum() const;
        void DebugRender(int x, const Color& color) const;

    private:
        template <class IO>
        void Transfer(IO& io);

        PathList m_PriorityList;
        PathList m_ExtraList;
    };
}
