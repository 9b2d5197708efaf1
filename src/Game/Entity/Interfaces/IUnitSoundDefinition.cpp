/*
 * Moves a unit's sound names between the archive and the per-type lists through one shared
 * template, then, after a read, checks the names against the sound data.
 */
#include "Game/Entity/Interfaces/IUnitSoundDefinition.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Report.h"
#include "Engine/Sound/SoundDataPool.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/String/String.h"

namespace Kvar
{
    // Reading and writing share this body, so the order of the keys cannot differ between them;
    // changing the loop changes both directions at once.
    template <class IO>
    void IUnitSoundDefinition::Transfer(IO& io)
    {
        for (int type = 0; type < UnitSoundType::EnumSize; ++type)
        {
            FixedString<64> countKey;
            String::Format(countKey, u"NumSoundsFor:%s", UnitSoundType::ToName(type));
            io.Counted(countKey.Get(), u"SoundID", sounds[type], FixedVectorForm::Plain);
        }
    }

    void IUnitSoundDefinition::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
        // Runs after the transfer because it inspects the names just read.
        CheckSoundData();
    }

    void IUnitSoundDefinition::CheckSoundData() const
    {
        // Only loaded sound data can tell which names it lacks; the tool
        // never loads it, so conversions say nothing here.
        SoundDataPool& soundData = g_SoundSystem.GetSoundDataPool();
        if (!soundData.IsLoaded())
        {
            return;
        }
        // The scan goes on after a miss, so one read reports every unknown name, and a name listed
        // twice is reported twice.
        for (const SoundsVector& typeSounds : sounds)
        {
            for (const SoundID& sound : typeSounds)
            {
                if (soundData.Find(sound.GetName(), false) == NULL)
                {
                    ReportFormattedError(u"SoundData does not exists for: %s\n", sound.GetName());
                }
            }
        }
    }

    void IUnitSoundDefinition::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
