/*
 * Gathers string-table positions into one list per name kind and hands them out as shuffled copies
 * or a read-only view. PickNames must run before either getter has names to give. Kind values
 * index the lists directly, so both getters check the range first.
 */
#include "Game/Core/NameSystem.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Math/RandomStream.h"

namespace Kvar
{
    namespace
    {
        bool IsNameKindValid(int kind)
        {
            return kind >= 0 && kind < NameSystem::Kind::Count;
        }
    }

    const char16_t* NameSystem::GetPrefix(int kind)
    {
        switch (kind)
        {
        case Kind::Star:
            return u"IDS_STARNAME_";
        case Kind::Planet:
            return u"IDS_PLANETNAME_";
        default:
            VerifyText(false, u"false");
            return nullptr;
        }
    }

    void NameSystem::PickNames()
    {
        // Collecting appends, so a second call without Clear between adds the same positions again
        // while room is left.
        for (int kind = 0; kind < Kind::Count; ++kind)
        {
            CollectStringIndices(GetPrefix(kind), m_Lists[kind]);
        }
    }

    void NameSystem::Clear()
    {
        for (NameStringIndices& list : m_Lists)
        {
            list.Clear();
        }
    }

    NameSystem::NameStringIndices NameSystem::GetShuffledIndices(int kind, RandomStream& stream) const
    {
        if (!VerifyText(IsNameKindValid(kind), u"false"))
        {
            return {};
        }
        return Shuffle(m_Lists[kind], stream);
    }

    NameSystem::NameStringIndices NameSystem::Shuffle(const NameStringIndices& list, RandomStream& stream)
    {
        NameStringIndices copy = list;
        const int count = copy.Size();
        // With {10, 20, 30} and draws 2, 0, 1 the copy becomes {30, 20, 10}, {20, 30, 10}, then
        // {20, 10, 30}.
        for (int i = 0; i < count; ++i)
        {
            const int j = stream.RandomIndex(count);
            const int held = copy[i];
            copy[i] = copy[j];
            copy[j] = held;
        }
        return copy;
    }

    std::span<const int> NameSystem::GetIndices(int kind) const
    {
        if (!IsNameKindValid(kind))
        {
            return {};
        }
        const NameStringIndices& list = m_Lists[kind];
        // The span points into m_Lists, so don't hold it across Clear.
        return {list.begin(), size_t(list.Size())};
    }
}
