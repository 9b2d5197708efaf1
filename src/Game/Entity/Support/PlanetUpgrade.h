#pragma once
// The upgrade paths of a planet: only what the planet and its artifact call
// of them, answering neutrally; the real record replaces this one.

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/Support/PlanetUpgradePathType.h"

#include <cstdint>

namespace Kvar
{
    class Entity;
    class PlanetUpgradeDef;

    class PlanetUpgrade : public Archivable
    {
    public:
        static constexpr int NORMAL_PLAYER_COUNT = 10;

        PlanetUpgrade(Entity* planet, const PlanetUpgradeDef* definition) : m_pPlanet(planet), m_pDefinition(definition)
        {
            for (int& level : highestArtifactLevelReached)
            {
                level = -1;
            }
        }
        virtual ~PlanetUpgrade() = default;
        PlanetUpgrade(const PlanetUpgrade&) = delete;
        PlanetUpgrade& operator=(const PlanetUpgrade&) = delete;

        void Read(Archive&) override {}
        void Write(Archive&) override {}

        void Update(float) {}
        void OnPlanetOwnerChanged(int) {}
        float GetInfrastructureValue() const { return infrastructureValue; }
        uint32_t GetCheckSum() const { return 0; }
        // The highest stage of the path a normal player reached on the
        // planet while owning it; -1 for none and for any other index.
        int GetHighestLevelReached(PlanetUpgradePathType::Enum path, int playerIndex) const
        {
            return path == PlanetUpgradePathType::ArtifactLevel && playerIndex >= 0 &&
                           playerIndex < NORMAL_PLAYER_COUNT
                       ? highestArtifactLevelReached[playerIndex]
                       : -1;
        }
        // What the Infrastructure path's current stage and the artifact
        // level path's stages would give (0, and -1 for every player).
        float infrastructureValue = 0.0f;
        int highestArtifactLevelReached[NORMAL_PLAYER_COUNT];

    private:
        [[maybe_unused]] Entity* m_pPlanet;
        [[maybe_unused]] const PlanetUpgradeDef* m_pDefinition;
    };
}
