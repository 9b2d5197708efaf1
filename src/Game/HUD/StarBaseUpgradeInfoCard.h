#pragma once
// The card of one star base upgrade: whether its next stage can be queued
// and why not, its cost and build time, the star base's remaining upgrade
// points, and every shown property the next stage changes. Stages queued or
// requested count as the interface sees them; a queue that would pass the
// last stage counts as the last stage.

namespace Kvar
{
    class Entity;
    class InfoCard;

    class StarBaseUpgradeInfoCard
    {
    public:
        StarBaseUpgradeInfoCard(InfoCard& card, Entity& upgrade) : m_pCard(&card), m_pUpgrade(&upgrade) {}

        // An entity without IStarBaseUpgrade adds nothing.
        void Fill() const;
        // "available / total" of the star base's own points: always with
        // showAlways (in "negative" when none is left), else only while
        // points remain.
        static void AddUpgradePointsLine(const Entity& starBase, InfoCard& card, bool showAlways);

    private:
        void AddCanQueueStatusLine() const;
        void AddCostLine() const;
        void AddBuildTimeLine() const;
        void AddPropertyValueLines() const;
        void AddPropertyValueLine(int property, float current, float next) const;
        bool IsAtLastStage() const;

        InfoCard* m_pCard;
        Entity* m_pUpgrade;
    };
}
