#pragma once
// What the definition tables and checks ask of a research subject entity:
// its definition (field, levels, prerequisites and the entity it unlocks).
// The research screens complete this interface.

namespace Kvar
{
    class IResearchSubjectDefinition;

    class IResearchSubject
    {
    public:
        explicit IResearchSubject(IResearchSubjectDefinition* definition) : m_pDefinition(definition) {}
        virtual ~IResearchSubject() = default;
        IResearchSubject(const IResearchSubject&) = delete;
        IResearchSubject& operator=(const IResearchSubject&) = delete;

        IResearchSubjectDefinition* GetResearchSubjectDef() const { return m_pDefinition; }

    private:
        IResearchSubjectDefinition* m_pDefinition;
    };
}
