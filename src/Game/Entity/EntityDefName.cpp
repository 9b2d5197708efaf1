/*
 * Holds a definition's name together with a cached manifest index: Resolve fills the index,
 * comparison prefers it, and Read drops it.
 */
#include "Game/Entity/EntityDefName.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveCountedField.h"
#include "Game/Entity/EntitySystem.h"

namespace Kvar
{
    EntityDefName::EntityDefName(const char16_t* text)
        : m_Name(text)
    {
    }

    void EntityDefName::Resolve() const
    {
        // A failed lookup leaves -1, so the next call searches again.
        if (m_CachedIndex == -1 && g_EntitySystem != nullptr)
        {
            m_CachedIndex = g_EntitySystem->FindManifestIndex(m_Name.Get());
        }
    }

    bool EntityDefName::operator==(const EntityDefName& other) const
    {
        // Both must be resolved, or two unresolved names would match through their shared -1.
        if (m_CachedIndex != -1 && other.m_CachedIndex != -1)
        {
            return m_CachedIndex == other.m_CachedIndex;
        }
        return m_Name == other.m_Name;
    }

    void EntityDefName::Read(const char16_t* label, Archive& archive)
    {
        archive.ReadString(label, m_Name.GetData(), NAME_CAPACITY);
        if (m_Name == u"Invalid")
        {
            m_Name.Clear();
        }
        // The old index belonged to the text just replaced; if kept, it would make comparisons go
        // by the former definition.
        m_CachedIndex = -1;
    }

    void EntityDefName::Write(const char16_t* label, Archive& archive)
    {
        archive.WriteString(label, m_Name.Get());
    }

    void EntityDefNameDynamicVector::Read(Archive& archive)
    {
        ArchiveCountedField::Read(archive, u"count", u"entityDefName", static_cast<DynamicVector&>(*this));
    }

    void EntityDefNameDynamicVector::Write(Archive& archive)
    {
        ArchiveCountedField::Write(archive, u"count", u"entityDefName", static_cast<const DynamicVector&>(*this));
    }
}
