/*
 * Passes entity IDs and list counts through the same unsigned archive calls, casting to and from
 * int so that -1 travels as 0xFFFFFFFF. A count is read like an ID, then checked against the input
 * before it is returned.
 */
#include "Game/Entity/Support/EntityIDField.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"

namespace Kvar::EntityIDField
{
    namespace
    {
        // An ID or a definition name takes at least four bytes in the binary form.
        constexpr int SMALLEST_ITEM_BYTES = 4;
    }

    int Read(Archive& archive, const char16_t* label)
    {
        // Preset so that a read which leaves the value untouched yields -1.
        unsigned int stored = 0xFFFFFFFFu;
        archive.ReadUnsignedInt(label, stored);
        return static_cast<int>(stored);
    }

    void Write(Archive& archive, const char16_t* label, const Entity* entity)
    {
        const int entityID = entity != nullptr ? entity->GetEntityID() : -1;
        archive.WriteUnsignedInt(label, static_cast<unsigned int>(entityID));
    }

    void WriteElement(Archive& archive, const char16_t* label, const Entity* entity)
    {
        Verify(entity != NULL);
        Write(archive, label, entity);
    }

    int ReadCount(Archive& archive, const char16_t* label)
    {
        const int count = Read(archive, label);
        if (count < 1)
        {
            return 0;
        }
        // Each item is taken at its smallest size, so a count of 11 needs at least 44 bytes.
        return ArchiveCountedField::CheckCount(archive, label, count, SMALLEST_ITEM_BYTES) ? count : 0;
    }
}
