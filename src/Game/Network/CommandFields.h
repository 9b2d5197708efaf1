#pragma once
// Field shapes the command classes share, for their Transfer templates. A
// command's fields come from another machine, so every shape here refuses
// what its sender could not have written, which fails the read and drops
// the whole message:
//
//   EntityIDs         a count (unsigned) under the count key, then each ID
//                     (unsigned) under the one item key, in list order; at
//                     most MAX_ENTITY_IDS, and no more than the rest of the
//                     message can hold, checked before anything is reserved.
//   PlayerIndex4Bits  a player index in 4 bits: 0 to 15, so -1 cannot travel.
//   String            a string of its FixedString's capacity; a longer one
//                     is refused rather than cut.

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/Vector3.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"

namespace Kvar
{
    // The entity IDs a command names, resolved when it executes.
    using EntityIDList = DynamicVector<int, 1>;

    namespace CommandFields
    {
        static constexpr int MAX_ENTITY_IDS = 9999;
        // The longest string the bit stream carries, with its terminator.
        static constexpr int LONGEST_STRING = 256;

        template <class IO>
        void EntityIDs(IO& io, const char16_t* countKey, const char16_t* itemKey, EntityIDList& ids)
        {
            Archive& archive = io.GetArchive();
            if constexpr (IO::IS_READING)
            {
                ids.Clear();
                const int count = ArchiveCountedField::ReadCount(archive, countKey, 4, 1, itemKey, true);
                if (count > MAX_ENTITY_IDS)
                {
                    ArchiveCountedField::ReportExcess(archive, countKey, count, MAX_ENTITY_IDS);
                }
                if (count <= 0 || archive.HasReadFailed())
                {
                    return;
                }
                ids.SetMaxSize(count, false);
                for (int i = 0; i < count && !archive.HasReadFailed(); ++i)
                {
                    unsigned int id = 0;
                    archive.ReadUnsignedInt(itemKey, id);
                    ids.Add(static_cast<int>(id));
                }
            }
            else
            {
                VerifyText(ids.Size() <= MAX_ENTITY_IDS, u"ids.Size() <= MAX_ENTITY_IDS");
                ArchiveCountedField::WriteCount(archive, countKey, ids.Size());
                for (int id : ids)
                {
                    archive.WriteUnsignedInt(itemKey, static_cast<unsigned int>(id));
                }
            }
        }

        template <class IO>
        void PlayerIndex4Bits(IO& io, const char16_t* key, int& index)
        {
            if constexpr (IO::IS_READING)
            {
                unsigned int bits = 0;
                io.Bits(key, bits, 4);
                index = static_cast<int>(bits & 0xFu);
            }
            else
            {
                VerifyText(index >= 0 && index < 16, u"index >= 0 && index < 16");
                unsigned int bits = static_cast<unsigned int>(index) & 0xFu;
                io.Bits(key, bits, 4);
            }
        }

        // An offset or position another machine sent is used only when every
        // component is a number: a NaN or an infinity would spread through
        // the movement and the checksums.
        inline bool IsFinite(const Vector3& value)
        {
            return Math::IsFinite(value.x) && Math::IsFinite(value.y) && Math::IsFinite(value.z);
        }

        template <class IO, int N>
        void String(IO& io, const char16_t* key, FixedString<N>& value)
        {
            if constexpr (IO::IS_READING)
            {
                Archive& archive = io.GetArchive();
                FixedString<LONGEST_STRING> read;
                archive.ReadString(key, read.GetData(), LONGEST_STRING);
                if (::Kvar::String::GetLength(read.Get()) >= N)
                {
                    archive.FailRead(key, u"The string is longer than its field holds.");
                    return;
                }
                value = read.Get();
            }
            else
            {
                io.String(key, value);
            }
        }
    }
}
