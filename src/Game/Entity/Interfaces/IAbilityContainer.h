#pragma once
// What the definition tables and checks ask of an entity with abilities: the
// definition of its five slots. The abilities complete this interface.

namespace Kvar
{
    class IAbilityContainerDef;

    class IAbilityContainer
    {
    public:
        explicit IAbilityContainer(const IAbilityContainerDef* definition) : m_pDefinition(definition) {}
        virtual ~IAbilityContainer() = default;
        IAbilityContainer(const IAbilityContainer&) = delete;
        IAbilityContainer& operator=(const IAbilityContainer&) = delete;

        const IAbilityContainerDef* GetAbilityContainerDef() const { return m_pDefinition; }

    private:
        const IAbilityContainerDef* m_pDefinition;
    };
}
