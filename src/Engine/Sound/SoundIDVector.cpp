/*
 * Hands out a list's sounds in rotation and stores such lists as counted fields, with one pair of
 * functions serving every choice of keys.
 */
#include "Engine/Sound/SoundIDVector.h"

#include "Engine/Archive/ArchiveCountedField.h"

namespace Kvar
{
    // Advances before it reads: three sounds come out as 1, 2, 0, 1. The remainder also covers a
    // list that shrank, as index 4 with 2 elements left gives 5 % 2 = 1.
    const SoundID& SoundIDVector::GetNextSoundID()
    {
        // Static because the caller receives a reference that must outlive the call.
        static const SoundID s_Empty;
        const int size = Size();
        if (size == 0)
        {
            return s_Empty;
        }
        // The index is only ever stored reduced, so it never overflows; the
        // remainder is non-negative because the index is.
        m_Index = (m_Index + 1) % size;
        return (*this)[m_Index];
    }

    void SoundIDVector::Read(Archive& archive)
    {
        ReadSoundIDs(archive, *this, u"soundCount", u"sound");
    }

    void SoundIDVector::Write(Archive& archive)
    {
        WriteSoundIDs(archive, *this, u"soundCount", u"sound");
    }

    void ReadSoundIDs(Archive& archive, DynamicVector<SoundID, 1>& sounds, const char16_t* countKey,
                      const char16_t* itemKey)
    {
        ArchiveCountedField::Read(archive, countKey, itemKey, sounds);
    }

    void WriteSoundIDs(Archive& archive, const DynamicVector<SoundID, 1>& sounds, const char16_t* countKey,
                       const char16_t* itemKey)
    {
        ArchiveCountedField::Write(archive, countKey, itemKey, sounds);
    }
}
