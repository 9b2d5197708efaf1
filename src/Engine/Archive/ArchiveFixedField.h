#pragma once
// One value of a plain record whose items always hold the same values in the
// same order (a mesh vertex, a triangle): its kind, its key and where it lies
// in the record. A list of items of such a record is read and written through
// a table of these (the ReadFixedItem and WriteFixedItem of the text and
// binary forms) rather than an Archivable per item: no virtual operation is
// called per value, the text form matches each key against a copy made once,
// eight bytes at a time, and writes it with one store (a line exactly as the
// writer gives it is read in one step, any other line as usual), and the binary form
// copies a value's components straight from and to its buffer. The table
// must list the values exactly as the record's own Transfer does; the checks,
// reports, checksum and bytes written are those of the typed operations.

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
            // The item's own key, alone on its line above its values (the
            // key of ReadObject and WriteObject); it has no value.
            Object,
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

        // The bytes of a value in the binary form.
        static constexpr int GetBinaryBytes(Kind kind)
        {
            return kind == Kind::Vector3 ? 12 : kind == Kind::Color ? 16 : kind == Kind::Object ? 0 : 4;
        }

        Kind kind;
        const char16_t* label;
        uint32_t offset;
        // 0: no fast comparison. The key's bytes, little-endian, in order.
        uint8_t length;
        uint64_t bytes[2];
    };
}
