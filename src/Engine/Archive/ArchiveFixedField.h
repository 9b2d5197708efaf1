#pragma once
// One value of a plain record whose items always hold the same values in the
// same order (a mesh vertex, a triangle): its kind, its key and where it lies
// in the record. A list of items of such a record is read through a table of
// these (TextFileArchive::ReadFixedItem) rather than an Archivable per item:
// the text form then matches each key against a copy made once, eight bytes
// at a time, instead of one unit at a time, and calls no virtual operation
// per value. The table must list the values exactly as the record's own
// Transfer does; the checks and reports are those of the typed reads.

#include <cstddef>
#include <cstdint>

namespace Kvar
{
    struct ArchiveFixedField
    {
        enum class Kind : uint8_t
        {
            Vector3,
            Color,
            Float,
            UnsignedInt,
        };

        // A value read and dropped (kept by no member of the record).
        static constexpr uint32_t DROPPED = 0xFFFFFFFFu;

        // Keys of up to 16 printable ASCII characters are kept as bytes for
        // the fast comparison; any other key is matched as every key is.
        static constexpr ArchiveFixedField Make(Kind kind, const char16_t* label, uint32_t offset)
        {
            ArchiveFixedField field{kind, label, offset, 0, {0, 0}};
            int length = 0;
            while (label[length] != 0)
            {
                ++length;
            }
            if (length > 16)
            {
                return field;
            }
            for (int i = 0; i < length; ++i)
            {
                if (label[i] < u'!' || label[i] > u'~')
                {
                    return field;
                }
                field.bytes[i / 8] |= uint64_t(label[i]) << (8 * (i % 8));
            }
            field.length = uint8_t(length);
            return field;
        }

        Kind kind;
        const char16_t* label;
        uint32_t offset;
        // 0: no fast comparison. The key's bytes, little-endian, in order.
        uint8_t length;
        uint64_t bytes[2];
    };
}
