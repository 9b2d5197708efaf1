#pragma once
// What the planet bonus checks ask of a planet bonus entity: its definition.
// The planets complete this interface.

namespace Kvar
{
    class IPlanetBonusDefinition;

    class IPlanetBonus
    {
    public:
        explicit IPlanetBonus(const IPlanetBonusDefinition* definition) : m_pDefinition(definition) {}
        virtual ~IPlanetBonus() = default;
        IPlanetBonus(const IPlanetBonus&) = delete;
        IPlanetBonus& operator=(const IPlanetBonus&) = delete;

        const IPlanetBonusDefinition* GetPlanetBonusDef() const { return m_pDefinition; }

    private:
        const IPlanetBonusDefinition* m_pDefinition;
    };
}
