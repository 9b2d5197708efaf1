/*
 * Moves one entity pointer to and from an archive as an ID. Each constructor sets one of the two
 * pointers and leaves the other at its NULL default, which is how Read and Write notice a wrapper
 * built for the opposite direction.
 */
#include "Game/Entity/Support/ArchivableEntityPtr.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/Support/EntityArchive.h"
#include "Game/Entity/Support/EntityIDField.h"

namespace Kvar
{
    ArchivableEntityPtr::ArchivableEntityPtr(const char16_t* label, Entity** ppEntity)
        : m_Label(label)
        , m_ppNonConstEntity(ppEntity)
    {
    }

    ArchivableEntityPtr::ArchivableEntityPtr(const char16_t* label, const Entity* const* ppEntity)
        : m_Label(label)
        , m_ppConstEntity(ppEntity)
    {
    }

    ArchivableEntityPtr::~ArchivableEntityPtr()
    {
        m_ppNonConstEntity = nullptr;
        m_ppConstEntity = nullptr;
    }

    void ArchivableEntityPtr::Read(Archive& archive)
    {
        if (!Verify(m_ppNonConstEntity != NULL))
        {
            return;
        }
        // The fix-up gets the address of the owner's member, not of this wrapper, so the wrapper
        // may go at once but the member must not move until the fix-ups are resolved.
        g_EntityArchive.AddFixup(m_ppNonConstEntity, EntityIDField::Read(archive, m_Label));
    }

    void ArchivableEntityPtr::Write(Archive& archive)
    {
        if (!Verify(m_ppConstEntity != NULL))
        {
            return;
        }
        EntityIDField::Write(archive, m_Label, *m_ppConstEntity);
    }
}
