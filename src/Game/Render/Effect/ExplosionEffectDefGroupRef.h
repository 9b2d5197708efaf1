#pragma once
// An explosion effect group by name ("ExplosionName" of the ship, module and
// star base definitions), stored as one string of at most 255 characters.
// The group itself is found on use, against the explosion system's
// generation, so a reload of the explosion data re-resolves every reference;
// reading a name drops whatever an earlier name had resolved to.

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class ExplosionEffectDefGroup;

    class ExplosionEffectDefGroupRef final : public SingleLineArchivable
    {
    public:
        static constexpr int NAME_CAPACITY = 256;

        ExplosionEffectDefGroupRef() = default;
        explicit ExplosionEffectDefGroupRef(const char16_t* name) : m_Name(name) {}

        const char16_t* GetName() const { return m_Name.Get(); }
        bool IsEmpty() const { return m_Name.IsEmpty(); }

        // The cache the explosion system fills on resolution: the group and
        // the generation it belongs to (-1: never resolved).
        ExplosionEffectDefGroup* GetCachedGroup() const { return m_pGroup; }
        int GetCachedGeneration() const { return m_Generation; }
        void SetCachedGroup(ExplosionEffectDefGroup* pGroup, int generation)
        {
            m_pGroup = pGroup;
            m_Generation = generation;
        }

        // The group of that name in the installed explosion system, kept
        // until the system's generation moves; NULL, reported
        // ("ExplosionEffectGroup '%s' not found."), while no group has the
        // name, which is then looked up again on the next call. NULL
        // without a report when no system is installed.
        ExplosionEffectDefGroup* GetGroup();

        void Read(const char16_t* label, Archive& archive) override;
        void Write(const char16_t* label, Archive& archive) override;

    private:
        FixedString<NAME_CAPACITY> m_Name;
        ExplosionEffectDefGroup* m_pGroup = nullptr;
        int m_Generation = -1;
    };
}
