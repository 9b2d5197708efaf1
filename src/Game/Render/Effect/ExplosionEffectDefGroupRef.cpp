/*
 * Resolves a stored group name to a group and keeps the pointer for as long as the system's
 * generation stays the same. Read and Write deal with the name only.
 */
#include "Game/Render/Effect/ExplosionEffectDefGroupRef.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Game/Render/Effect/ExplosionEffectSystem.h"

namespace Kvar
{
    void ExplosionEffectDefGroupRef::Read(const char16_t* label, Archive& archive)
    {
        archive.ReadString(label, m_Name.GetData(), NAME_CAPACITY);
        // The system's generation starts at 0 and rises, so -1 does not match it and the next
        // GetGroup searches.
        SetCachedGroup(nullptr, -1);
    }

    void ExplosionEffectDefGroupRef::Write(const char16_t* label, Archive& archive)
    {
        archive.WriteString(label, m_Name.Get());
    }

    ExplosionEffectDefGroup* ExplosionEffectDefGroupRef::GetGroup()
    {
        ExplosionEffectSystem* system = ExplosionEffectSystem::Get();
        if (system == nullptr)
        {
            return nullptr;
        }
        // Compared before the pointer is used: after a reload it would lead to a group that has
        // been cleared away.
        if (m_Generation == system->GetGeneration())
        {
            return m_pGroup;
        }
        ExplosionEffectDefGroup* group = system->FindGroup(m_Name.Get());
        if (group == nullptr)
        {
            // The generation stays: the next call searches again.
            m_pGroup = nullptr;
            ReportFormattedError(u"ExplosionEffectGroup '%s' not found.", m_Name.Get());
            return nullptr;
        }
        SetCachedGroup(group, system->GetGeneration());
        return group;
    }
}
