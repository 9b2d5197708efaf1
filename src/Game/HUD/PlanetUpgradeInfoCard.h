#pragma once
// The card of a planet's upgrade path for the upgrade buttons: whether the
// next stage can be queued, its cost and build time, and how each of the
// path's values changes from the current stage to the next; asked for no
// path (-1), the stage of every path. Stages queued or requested count as
// the interface sees them; a queue that would pass the last stage counts as
// the last stage.

namespace Kvar
{
    class Entity;
    class InfoCard;
    class PlanetUpgradePath;

    class PlanetUpgradeInfoCard
    {
    public:
        PlanetUpgradeInfoCard(InfoCard& card, Entity& planet, int pathIndex)
            : m_pCard(&card), m_pPlanet(&planet), m_PathIndex(pathIndex)
        {
        }

        // A planet without upgrades, or a path outside -1 to 5, adds nothing.
        void Fill() const;

    private:
        void AddStageLine(const PlanetUpgradePath& path) const;
        void AddCanQueueStatusLine(const PlanetUpgradePath& path) const;
        void AddCostLine(const PlanetUpgradePath& path) const;
        void AddBuildTimeLine(const PlanetUpgradePath& path) const;
        void AddStageValueLines(const PlanetUpgradePath& path) const;
        void AddPathValueLine(const PlanetUpgradePath& path, const char16_t* labelID, const char16_t* current,
                              const char16_t* next, bool higherIsBetter) const;

        InfoCard* m_pCard;
        Entity* m_pPlanet;
        int m_PathIndex;
    };
}
