#pragma once
// What the buff chain checks ask of a buff entity: its definition. The buffs
// complete this interface.

namespace Kvar
{
    struct IBuffDef;

    class IBuff
    {
    public:
        explicit IBuff(const IBuffDef* definition) : m_pDefinition(definition) {}
        virtual ~IBuff() = default;
        IBuff(const IBuff&) = delete;
        IBuff& operator=(const IBuff&) = delete;

        const IBuffDef* GetBuffDef() const { return m_pDefinition; }

    private:
        const IBuffDef* m_pDefinition;
    };
}
