#pragma once
// A reference from one definition to another, by the definition's name (the
// base name of its entity file, at most 79 characters; empty means none).
//
// The name caches the index of its definition in the entity system's
// manifest list: -1 until the first resolution (EntitySystem lookups, or
// Resolve against g_EntitySystem), then valid until the system unloads.
// Every read resets it. The cache is not part of the name's value as the
// owner sees it, so it is filled through const references too.
//
// Two names are equal when both are resolved and their indices are equal;
// otherwise when their texts are exactly equal (case counts). So names that
// differ only in case are equal once both resolved (the lookup ignores case)
// and different before. A comparison resolves neither side.
//
// In files a name is one string under its owner's label; the text "Invalid"
// reads as the empty name, and the empty name is written as an empty string.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class EntityDefName final : public SingleLineArchivable
    {
    public:
        static constexpr int NAME_CAPACITY = 80;

        EntityDefName() = default;
        // The text must fit 79 characters (a longer one is cut and reported).
        EntityDefName(const char16_t* text);
        EntityDefName(const EntityDefName& other) = default;
        EntityDefName& operator=(const EntityDefName& other) = default;

        const char16_t* GetText() const { return m_Name.Get(); }
        bool IsValid() const { return !m_Name.IsEmpty(); }

        int GetCachedIndex() const { return m_CachedIndex; }
        void SetCachedIndex(int index) const { m_CachedIndex = index; }
        // Looks the name up in g_EntitySystem while it is unresolved; it may
        // stay -1 (no system, or no definition of that name).
        void Resolve() const;

        bool operator==(const EntityDefName& other) const;
        bool operator!=(const EntityDefName& other) const { return !(*this == other); }

        void Read(const char16_t* label, Archive& archive) override;
        void Write(const char16_t* label, Archive& archive) override;

    private:
        FixedString<NAME_CAPACITY> m_Name;
        mutable int m_CachedIndex = -1;
    };

    // A growing list of names, stored as "count" and one "entityDefName" line
    // per name. The count is bounded by the input that remains; a missing
    // count reads as an empty list.
    class EntityDefNameDynamicVector final : public DynamicVector<EntityDefName, 1>, public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
    };
}
