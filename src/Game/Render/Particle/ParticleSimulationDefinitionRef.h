#pragma once
// A reference to a particle simulation definition by its name (the base
// name of its particle file), as other data files store it: one string under
// the owner's label. Only the name is stored; finding the definition by it
// belongs to the definition registry.
//
// Resolve runs per effect and frame, so a definition found is kept until the
// registry's generation moves (its shut-down deletes every definition); a
// name not found is looked up again on the next call. A new name drops what
// was kept.

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class ParticleSimulationDefinition;

    class ParticleSimulationDefinitionRef : public SingleLineArchivable
    {
    public:
        static constexpr int NAME_CAPACITY = 256;
        using Name = FixedString<NAME_CAPACITY>;

        ParticleSimulationDefinitionRef() = default;
        explicit ParticleSimulationDefinitionRef(const char16_t* name)
            : m_Name(name)
        {
        }
        virtual ~ParticleSimulationDefinitionRef() = default;
        ParticleSimulationDefinitionRef(const ParticleSimulationDefinitionRef&) = default;
        ParticleSimulationDefinitionRef& operator=(const ParticleSimulationDefinitionRef&) = default;

        void Read(const char16_t* label, Archive& archive) override;
        void Write(const char16_t* label, Archive& archive) override;

        // Empty: the reference names no definition.
        const Name& GetName() const { return m_Name; }
        void SetName(const char16_t* name);
        bool IsEmpty() const { return m_Name.IsEmpty(); }

        // The definition of g_ParticleSimulationDefinitionSystem by that
        // name (FindOrLoad), or NULL; an empty name asks nothing. Only the
        // cache changes, so references inside read-only records resolve too.
        ParticleSimulationDefinition* Resolve() const;

    private:
        mutable ParticleSimulationDefinition* m_pDefinition = nullptr;
        Name m_Name;
        // The registry's generation when m_pDefinition was found.
        mutable int m_Stamp = -1;
    };
}
