/*
 * Moves a sound's name between its fixed buffer and an archive, as one string under the caller's
 * label.
 */
#include "Engine/Sound/SoundID.h"

#include "Engine/Archive/Archive.h"

namespace Kvar
{
    void SoundID::Read(const char16_t* label, Archive& archive)
    {
        archive.ReadString(label, m_Name.GetData(), NAME_CAPACITY);
    }

    void SoundID::Write(const char16_t* label, Archive& archive)
    {
        archive.WriteString(label, m_Name.Get());
    }
}
