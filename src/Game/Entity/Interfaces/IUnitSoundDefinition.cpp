#include "Game/Entity/Interfaces/IUnitSoundDefinition.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/String/String.h"

namespace Kvar
{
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
    }

    void IUnitSoundDefinition::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
