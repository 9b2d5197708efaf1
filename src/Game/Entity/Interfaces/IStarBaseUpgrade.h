#pragma once
// What the research tables ask of a star base upgrade entity: its definition,
// whose stages carry the prerequisites. The star bases complete this
// interface.

namespace Kvar
{
    class IStarBaseUpgradeDef;

    class IStarBaseUpgrade
    {
    public:
        explicit IStarBaseUpgrade(const IStarBaseUpgradeDef* definition) : m_pDefinition(definition) {}
        virtual ~IStarBaseUpgrade() = default;
        IStarBaseUpgrade(const IStarBaseUpgrade&) = delete;
        IStarBaseUpgrade& operator=(const IStarBaseUpgrade&) = delete;

        const IStarBaseUpgradeDef* GetStarBaseUpgradeDef() const { return m_pDefinition; }

    private:
        const IStarBaseUpgradeDef* m_pDefinition;
    };
}
