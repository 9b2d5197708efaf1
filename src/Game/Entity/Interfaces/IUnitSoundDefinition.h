#pragma once
// The voice lines of a unit: for each UnitSoundType up to six sounds by name,
// of which the unit plays one at random when the event happens.
//
// Keys, for each type in value order: "NumSoundsFor:<type name>" (the count;
// missing reads as 0), then that many "SoundID" lines. A count above six
// reports "m_CurrentSize < MAX_SIZE"; the sounds beyond the sixth are read
// and dropped, so the keys that follow are read from their own place. A
// count the rest of the input cannot hold fails the read. Names are kept as
// they are read, whether or not the sound data knows them; while sound data
// is loaded, each name it lacks is reported ("SoundData does not exists
// for: %s").

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Sound/SoundID.h"
#include "Game/Entity/Support/UnitSoundType.h"

namespace Kvar
{
    class IUnitSoundDefinition : public Archivable
    {
    public:
        static constexpr int MAX_SOUNDS_PER_TYPE = 6;
        using SoundsVector = FixedVector<SoundID, MAX_SOUNDS_PER_TYPE>;

        IUnitSoundDefinition() = default;
        virtual ~IUnitSoundDefinition() = default;

        const SoundsVector& GetSounds(UnitSoundType::Enum type) const { return sounds[type]; }
        SoundsVector& GetSounds(UnitSoundType::Enum type) { return sounds[type]; }

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

    private:
        template <class IO>
        void Transfer(IO& io);
        // Reports every name the loaded sound data lacks; the names stay.
        void CheckSoundData() const;

        FixedArray<SoundsVector, UnitSoundType::EnumSize> sounds;
    };
}
