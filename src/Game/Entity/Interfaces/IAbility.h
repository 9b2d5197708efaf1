#pragma once
// What the definition tables and checks ask of an ability entity: its
// definition. The abilities complete this interface.

namespace Kvar
{
    class IAbilityDef;

    class IAbility
    {
    public:
        explicit IAbility(const IAbilityDef* definition) : m_pDefinition(definition) {}
        virtual ~IAbility() = default;
        IAbility(const IAbility&) = delete;
        IAbility& operator=(const IAbility&) = delete;

        const IAbilityDef* GetAbilityDef() const { return m_pDefinition; }

    private:
        const IAbilityDef* m_pDefinition;
    };
}
