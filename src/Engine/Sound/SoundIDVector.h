#pragma once
// A growing list of sounds by name that hands them out in turn (an
// explosion's sounds, a theme list). Stored as a counted field: by default
// "soundCount" and then one "sound" line per name; owners that keep the same
// kind of list under keys of their own use ReadSoundIDs / WriteSoundIDs.
// A count is bounded by the input that remains, as every counted field is.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Sound/SoundID.h"

namespace Kvar
{
    class SoundIDVector final : public DynamicVector<SoundID, 1>, public Archivable
    {
    public:
        SoundIDVector() = default;

        // The element after the last one handed out, wrapping; the first call
        // on a fresh list gives element 1 (element 0 of a one-element list).
        // An empty list gives one shared empty name.
        const SoundID& GetNextSoundID();

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

    private:
        int m_Index = 0;
    };

    // The list's contents are replaced by exactly the names read.
    void ReadSoundIDs(Archive& archive, DynamicVector<SoundID, 1>& sounds, const char16_t* countKey,
                      const char16_t* itemKey);
    void WriteSoundIDs(Archive& archive, const DynamicVector<SoundID, 1>& sounds, const char16_t* countKey,
                       const char16_t* itemKey);
}
