#pragma once
// One entity pointer saved as its entity's ID under a label, -1 for NULL.
// Built on the stack around the owner's member for one read or one write:
// the constructor taking a modifiable pointer serves Read, the one taking a
// const pointer serves Write (the other operation is then reported and does
// nothing). Read records a fix-up with the entity archive, whatever the ID
// (-1 resolves through the NULL registration); the member keeps its value
// until the fix-ups are resolved.
//
// The owner calls Read or Write itself, so that the label stands among its own
// keys, or passes the wrapper to ReadObject / WriteObject under an outer label
// (a sub-object holding the label). In a Transfer, TransferEntityPtr picks the
// constructor:
//
//     TransferEntityPtr(io, u"mission", m_pMission);

#include "Engine/Archive/Archivable.h"

#include <utility>

namespace Kvar
{
    class Entity;

    class ArchivableEntityPtr : public Archivable
    {
    public:
        ArchivableEntityPtr(const char16_t* label, Entity** ppEntity);
        ArchivableEntityPtr(const char16_t* label, const Entity* const* ppEntity);
        virtual ~ArchivableEntityPtr();
        ArchivableEntityPtr(const ArchivableEntityPtr&) = delete;
        ArchivableEntityPtr& operator=(const ArchivableEntityPtr&) = delete;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

    private:
        const char16_t* m_Label;
        Entity** m_ppNonConstEntity = nullptr;
        const Entity* const* m_ppConstEntity = nullptr;
    };

    template <class IO>
    void TransferEntityPtr(IO& io, const char16_t* label, Entity*& entity)
    {
        if constexpr (IO::IS_READING)
        {
            ArchivableEntityPtr(label, &entity).Read(io.GetArchive());
        }
        else
        {
            ArchivableEntityPtr(label, &std::as_const(entity)).Write(io.GetArchive());
        }
    }
}
