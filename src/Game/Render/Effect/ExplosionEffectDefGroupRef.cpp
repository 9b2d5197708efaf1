#include "Game/Render/Effect/ExplosionEffectDefGroupRef.h"

#include "Engine/Archive/Archive.h"

namespace Kvar
{
    void ExplosionEffectDefGroupRef::Read(const char16_t* label, Archive& archive)
    {
        archive.ReadString(label, m_Name.GetData(), NAME_CAPACITY);
        SetCachedGroup(nullptr, -1);
    }

    void ExplosionEffectDefGroupRef::Write(const char16_t* label, Archive& archive)
    {
        archive.WriteString(label, m_Name.Get());
    }
}
