/*
 * Turns an attach choice into the index and the name that pick a point on a mesh, and archives it.
 * Read and Write share Transfer, so both directions use the same keys. abilityIndex counts only
 * while attachType is Ability.
 */
#include "Game/Entity/Support/BuffEffectAttachInfo.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"

namespace Kvar
{
    template <class IO>
    void BuffEffectAttachInfo::Transfer(IO& io)
    {
        io.Enum(u"attachType", attachType);
        if (attachType == BuffEffectAttachType::Ability)
        {
            // The archive call works on an unsigned variable, so the signed index goes through a
            // copy; when writing, the copy back leaves the value unchanged.
            unsigned int index = static_cast<unsigned int>(abilityIndex);
            io.UnsignedInt(u"abilityIndex", index);
            abilityIndex = static_cast<int>(index);
        }
    }

    void BuffEffectAttachInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void BuffEffectAttachInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    int BuffEffectAttachInfo::GetAttachPointIndex() const
    {
        // The type is itself the table index; abilities follow the three fixed points, so ability
        // 2 gives 3 + 2 = 5.
        int index = attachType;
        if (attachType == BuffEffectAttachType::Ability)
        {
            index += abilityIndex;
        }
        Verify(index < BuffEffectAttachPointCount);
        return index;
    }

    FixedString<32> BuffEffectAttachInfo::GetAttachPointName() const
    {
        FixedString<32> name;
        switch (attachType)
        {
        case BuffEffectAttachType::Above:
        case BuffEffectAttachType::Aura:
        case BuffEffectAttachType::Center:
            String::Copy(name, BuffEffectAttachType::ToName(attachType));
            break;
        case BuffEffectAttachType::Ability:
            String::Format(name, u"Ability-%d", abilityIndex);
            break;
        default:
            VerifyText(false, u"false");
            break;
        }
        return name;
    }
}
