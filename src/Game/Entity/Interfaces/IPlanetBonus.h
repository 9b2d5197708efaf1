#pragma once
// A planet bonus entity: its definition (not owned) and the stage of its
// planet's artifact-level upgrade path from which it counts. The level is
// drawn once, when the galaxy set-up attaches the bonus to a planet.

namespace Kvar
{
    class IPlanetBonusDefinition;
    class RandomStream;

    class IPlanetBonus
    {
    public:
        explicit IPlanetBonus(const IPlanetBonusDefinition* definition) : m_pDefinition(definition) {}
        virtual ~IPlanetBonus() = default;
        IPlanetBonus(const IPlanetBonus&) = delete;
        IPlanetBonus& operator=(const IPlanetBonus&) = delete;

        const IPlanetBonusDefinition* GetPlanetBonusDef() const { return m_pDefinition; }

        // One draw from the stream, whatever the definition holds (the
        // synchronised stream's count must not depend on data): a level
        // between the definition's minimum and maximum, both included. A
        // definition whose minimum is above its maximum is reported and
        // gives its maximum.
        void RandomizeLevelNeeded(RandomStream& random);
        int GetLevelNeeded() const { return m_LevelNeeded; }
        void SetLevelNeeded(int level) { m_LevelNeeded = level; }

    private:
        const IPlanetBonusDefinition* m_pDefinition;
        int m_LevelNeeded = 0;
    };
}
