/*
 * Reads and writes the binary form of an archive, in which values lie one after another without
 * keys; labels serve reports here, not the finding of values, so a reader must ask for the same
 * values in the order they were written. Reads draw on one buffer that Refill tops up from the
 * file, and the typed reads add what they got to a checksum. Fixed items are copied in a few
 * blocks by a cached layout, or value by value where that cannot be done. A failure is reported
 * with its byte offset, while remarks on odd values wait for DeliverHeldReports.
 */
#include "Engine/Archive/BinaryFileArchive.h"

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/ArchiveFixedField.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/File.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Math/Point.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Color.h"

#include <bit>

namespace Kvar
{
    static_assert(std::endian::native == std::endian::little, "values are copied as they are in memory: little-endian");

    BinaryFileArchive::BinaryFileArchive(bool useExactFloats, File* file)
        : FileArchive(useExactFloats, file)
    {
        if (file != nullptr && file->GetAccess() == FileAccess::Read)
        {
            // m_BufferOffset is the file position of the buffer's first byte. It starts where the
            // file already stands, so that reports give offsets in the file rather than counts
            // from where this archive took over.
            m_BufferOffset = file->GetReadOffset();
            m_ValueOffset = m_BufferOffset;
        }
    }

    BinaryFileArchive::~BinaryFileArchive() = default;

    // Moves the unread bytes to the front of the buffer and fills the rest from the file. Returns
    // false when nothing came, and remembers that, so the file is not asked again. Pointers into
    // the buffer are stale afterwards.
    bool BinaryFileArchive::Refill()
    {
        if (m_ReadEndOfFile || m_pFile == nullptr)
        {
            return false;
        }
        if (!m_pReadBuffer)
        {
            // Most files are far smaller than the usual buffer: theirs holds
            // what is left of the file and one byte more, so the read after
            // the last sees the end. 0 left may be a pipe: the full buffer.
            const long long left = m_pFile->GetRemainingBytes();
            m_ReadBufferSize = BUFFER_SIZE;
            if (left > 0 && static_cast<unsigned long long>(left) < BUFFER_SIZE)
            {
                // With 100 bytes left the buffer takes 101. The size never exceeds BUFFER_SIZE,
                // because the largest file that gets here has BUFFER_SIZE - 1 bytes left.
                m_ReadBufferSize = size_t(left) + 1;
            }
            m_pReadBuffer.reset(new unsigned char[m_ReadBufferSize]);
        }
        const size_t kept = m_ReadEnd - m_ReadBegin;
        // The offset grows by the bytes dropped, so this must come before m_ReadBegin is cleared.
        // With begin 60 and end 64, the offset grows by 60 and 4 bytes move to the front; memmove
        // is needed because the two ranges may overlap.
        m_BufferOffset += static_cast<long long>(m_ReadBegin);
        std::memmove(m_pReadBuffer.get(), m_pReadBuffer.get() + m_ReadBegin, kept);
        m_ReadBegin = 0;
        m_ReadEnd = kept;
        const size_t count = m_pFile->Read(m_pReadBuffer.get() + kept, m_ReadBufferSize - kept);
        m_ReadEnd += count;
        // A read of no bytes counts as the end of the file, so there must be room behind the kept
        // bytes. The callers in this class's raw reads make sure of it by refilling only an empty
        // buffer.
        if (count == 0)
        {
            m_ReadEndOfFile = true;
        }
        return count > 0;
    }

    // Copies up to count bytes, refilling as often as needed, so a value may straddle two fills or
    // be larger than the buffer. A result below count means the file ended; reporting that is left
    // to the caller.
    size_t BinaryFileArchive::ReadRaw(void* destination, size_t count)
    {
        unsigned char* out = static_cast<unsigned char*>(destination);
        size_t done = 0;
        while (done < count)
        {
            if (m_ReadBegin == m_ReadEnd && !Refill())
            {
                break;
            }
            const size_t available = m_ReadEnd - m_ReadBegin;
            const size_t chunk = count - done < available ? count - done : available;
            std::memcpy(out + done, m_pReadBuffer.get() + m_ReadBegin, chunk);
            m_ReadBegin += chunk;
            done += chunk;
        }
        return done;
    }

    // Passes bytes over by the same steps as ReadRaw, without storing them. A count far beyond the
    // file's size needs no memory and just stops at the end of the file.
    size_t BinaryFileArchive::SkipRaw(size_t count)
    {
        size_t done = 0;
        while (done < count)
        {
            if (m_ReadBegin == m_ReadEnd && !Refill())
            {
                break;
            }
            const size_t available = m_ReadEnd - m_ReadBegin;
            const size_t chunk = count - done < available ? count - done : available;
            m_ReadBegin += chunk;
            done += chunk;
        }
        return done;
    }

    // The place given is m_ValueOffset, so a caller who means another spot must set that first, as
    // FailAt does. A null label is shown as an empty key.
    void BinaryFileArchive::FormatWhere(ReportText& out, const char16_t* label, const char16_t* text) const
    {
        String::Format(out, u"%s\n\nFile: %s\nKey: %s\nByte Offset: %lld\n", text,
                       ShownFileName().Get(), label != nullptr ? label : u"",
                       m_ValueOffset);
    }

    void BinaryFileArchive::ReportReadFailure(const char16_t* label, const char16_t* text)
    {
        ReportText report;
        FormatWhere(report, label, text);
        ReportErrorText(report.Get());
    }

    // The text is made now, because the offset will have moved on by the time it is delivered.
    // Remarks beyond HELD_VALUE_REPORTS are dropped, which bounds both the memory and the number
    // of messages.
    void BinaryFileArchive::HoldValueReport(const char16_t* label, const char16_t* text)
    {
        if (m_HeldValueReports.size() < HELD_VALUE_REPORTS)
        {
            ReportText report;
            FormatWhere(report, label, text);
            m_HeldValueReports.emplace_back(report.Get());
        }
    }

    // Gives the held remarks in the order they were made, or drops them all when the read failed.
    // The list is cleared either way, so a second call repeats nothing.
    void BinaryFileArchive::DeliverHeldReports()
    {
        if (!HasReadFailed())
        {
            for (const std::u16string& report : m_HeldValueReports)
            {
                ReportErrorText(report.c_str());
            }
        }
        m_HeldValueReports.clear();
    }

    // Points the report at a chosen offset, such as the start of a string whose units have already
    // been read. After an earlier failure the offset is left alone.
    void BinaryFileArchive::FailAt(const char16_t* label, const char16_t* text, long long offset)
    {
        if (!HasReadFailed())
        {
            m_ValueOffset = offset;
        }
        FailRead(label, text);
    }

    // The counts asked and read are items: 1 and 0 for a single value, UTF-16 units for a string.
    void BinaryFileArchive::ReportShortRead(const char16_t* label, int asked, int read, long long offset)
    {
        // Once: after the first value the file ends before, every later one
        // would say the same.
        if (!HasReadFailed())
        {
            ReportText text;
            String::Format(text, u"Failed to Read File '%s'. desired read bytes = %d, actual read bytes = %d.",
                           ShownFileName().Get(), asked, read);
            FailAt(label, text.Get(), offset);
        }
        SetReadFailed();
    }

    bool BinaryFileArchive::ReadValueSlow(const char16_t* label, void* value, size_t size)
    {
        // The counts in the report are whole items, as the file layer counts
        // them: one asked for, none read. What the file still held replaces
        // the value's first bytes.
        const long long offset = m_ValueOffset;
        // A size above 8, which a double fills, would overrun this array.
        unsigned char bytes[8];
        const size_t read = ReadRaw(bytes, size);
        // With only 2 bytes left for a 4-byte value, those 2 replace its low half and the upper
        // half keeps its old content.
        std::memcpy(value, bytes, read);
        if (read < size)
        {
            ReportShortRead(label, 1, 0, offset);
            return false;
        }
        return true;
    }

    // The composite float reads come through here component by component, so a vector adds three
    // terms to the checksum. The fixed item reads must arrive at the same sum.
    void BinaryFileArchive::ReadFloatComponent(const char16_t* label, float& value)
    {
        ReadValue(label, value);
        AddToCheckSum(CalculateCheckSum(value));
    }

    // The checksum takes the 32-bit pattern, so -1 adds 0xFFFFFFFF.
    void BinaryFileArchive::ReadIntComponent(const char16_t* label, int& value)
    {
        ReadValue(label, value);
        AddToCheckSum(uint32_t(value));
    }

    // The fixed items copy these sixteen bytes straight into a Color, so this order must stay that
    // of the type's members in memory.
    void BinaryFileArchive::ReadColor(const char16_t* label, Color& value)
    {
        ReadFloatComponent(label, value.r);
        ReadFloatComponent(label, value.g);
        ReadFloatComponent(label, value.b);
        ReadFloatComponent(label, value.a);
    }

    // The order must be that of WriteIntRect, as nothing in the file tells one edge from another.
    void BinaryFileArchive::ReadIntRect(const char16_t* label, Rectangle& value)
    {
        ReadIntComponent(label, value.left);
        ReadIntComponent(label, value.top);
        ReadIntComponent(label, value.right);
        ReadIntComponent(label, value.bottom);
    }

    void BinaryFileArchive::ReadIntVector2(const char16_t* label, Point& value)
    {
        ReadIntComponent(label, value.x);
        ReadIntComponent(label, value.y);
    }

    void BinaryFileArchive::ReadIntPoint(const char16_t* label, Point& value)
    {
        ReadIntComponent(label, value.x);
        ReadIntComponent(label, value.y);
    }

    void BinaryFileArchive::ReadVector4(const char16_t* label, Quaternion& value)
    {
        ReadFloatComponent(label, value.x);
        ReadFloatComponent(label, value.y);
        ReadFloatComponent(label, value.z);
        ReadFloatComponent(label, value.w);
    }

    // Elements come row after row: [1][2] is the seventh float, 24 bytes into the matrix.
    void BinaryFileArchive::ReadMatrix44(const char16_t* label, Matrix44& value)
    {
        for (int row = 0; row < 4; ++row)
        {
            for (int column = 0; column < 4; ++column)
            {
                ReadFloatComponent(label, value.m_Elements[row][column]);
            }
        }
    }

    void BinaryFileArchive::ReadMatrix33(const char16_t* label, Matrix33& value)
    {
        for (int row = 0; row < 3; ++row)
        {
            for (int column = 0; column < 3; ++column)
            {
                ReadFloatComponent(label, value.m_Elements[row][column]);
            }
        }
    }

    void BinaryFileArchive::ReadVector3(const char16_t* label, Vector3& value)
    {
        ReadFloatComponent(label, value.x);
        ReadFloatComponent(label, value.y);
        ReadFloatComponent(label, value.z);
    }

    // A string is a 32-bit count of UTF-16 units followed by the units, without a terminator.
    // bufferSize is in units and includes the terminator added here. Whenever there is a buffer to
    // store to, it ends up terminated, after failures too.
    void BinaryFileArchive::ReadString(const char16_t* label, char16_t* buffer, int bufferSize)
    {
        // Taken before the count is read, so that every failure below points at the start of the
        // string.
        const long long offset = GetOffset();
        int32_t numChars = -1;
        const bool haveCount = ReadValue(label, numChars);
        if (!Verify(buffer != nullptr && bufferSize > 0))
        {
            // Nowhere to store anything: pass the units over so the next
            // value is read from its own place.
            if (haveCount && numChars > 0)
            {
                SkipRaw(size_t(numChars) * 2);
            }
            return;
        }
        if (!haveCount)
        {
            buffer[0] = 0;
            return;
        }
        if (numChars < 0)
        {
            // No writer makes a negative count: the file is damaged.
            FailAt(label, u"Binary FileArchive string with a negative length.", offset);
            buffer[0] = 0;
            return;
        }
        // A count that does not fit is cut to the buffer; the surplus units
        // are passed over so that the fields after the string stay aligned.
        if (numChars >= bufferSize)
        {
            ReportText text;
            String::Format(text, u"Binary FileArchive string longer than its %d characters.", bufferSize - 1);
            FailAt(label, text.Get(), offset);
        }
        // With a buffer of 8, a count of 7 is stored whole, while a count of 10 stores 7 units and
        // leaves 3, or 6 bytes, to be skipped.
        const size_t stored = numChars < bufferSize ? size_t(numChars) : size_t(bufferSize - 1);
        const size_t storedBytes = ReadRaw(buffer, stored * 2);
        // If the file ends in the middle of a unit, the division drops the half unit, and the
        // terminator below overwrites its stray byte.
        size_t units = storedBytes / 2;
        size_t readBytes = storedBytes;
        // When the stored part came up short the file has already ended, and there is nothing to
        // skip.
        if (storedBytes == stored * 2)
        {
            readBytes += SkipRaw((size_t(numChars) - stored) * 2);
        }
        if (readBytes < size_t(numChars) * 2)
        {
            // A string of 10 units that breaks off after 4 is reported as 10 asked, 4 read. If the
            // string was already refused as too long, this adds no second report.
            ReportShortRead(label, numChars, int(readBytes / 2), offset);
        }
        buffer[units] = 0;
        // A zero unit would end the string in memory: the rest would be lost.
        for (size_t i = 0; i < units; ++i)
        {
            if (buffer[i] == 0)
            {
                FailAt(label, u"Binary FileArchive string holds a NUL character.", offset);
                break;
            }
        }
        // The sum is taken over the text as kept in the buffer; neither the count nor the skipped
        // surplus is part of it.
        uint32_t sum = 0;
        AddToCheckSum(CalculateStringCheckSum(sum, buffer));
    }

    void BinaryFileArchive::ReadBool(const char16_t* label, bool& value)
    {
        // Any byte but 0 is true: a bool is never read from raw bytes as a
        // bool, whose only valid representations are 0 and 1.
        unsigned char byte = value ? 1 : 0;
        // If the file ends here, byte still holds the old value, so value stays as it was.
        ReadValue(label, byte);
        value = byte != 0;
        // The sum takes the truth value rather than the stored byte: a 7 in the file adds 1.
        AddToCheckSum(value ? 1 : 0);
    }

    void BinaryFileArchive::ReadDouble(const char16_t* label, double& value)
    {
        ReadValue(label, value);
        AddToCheckSum(CalculateCheckSum(value));
    }

    void BinaryFileArchive::ReadFloat(const char16_t* label, float& value)
    {
        ReadFloatComponent(label, value);
    }

    void BinaryFileArchive::ReadInt(const char16_t* label, int& value)
    {
        ReadIntComponent(label, value);
    }

    void BinaryFileArchive::ReadUnsignedInt(const char16_t* label, unsigned int& value)
    {
        ReadValue(label, value);
        AddToCheckSum(value);
    }

    void BinaryFileArchive::ReadSingleLine(const char16_t* label, SingleLineArchivable& value)
    {
        value.Read(label, *this);
    }

    // An object has no key, size or marker of its own in this form; its values simply follow those
    // before it, which is why the label is not needed.
    void BinaryFileArchive::ReadObject(const char16_t*, Archivable& value)
    {
        value.Read(*this);
    }

    // The fixed items copy vectors and colours as their components in memory.
    static_assert(sizeof(Vector3) == 12 && offsetof(Vector3, y) == 4 && offsetof(Vector3, z) == 8);
    static_assert(sizeof(Color) == 16 && offsetof(Color, g) == 4 && offsetof(Color, b) == 8 && offsetof(Color, a) == 12);

    namespace
    {
        // Four lanes of 32 bits, in the compilers' portable vector form.
        using Lanes = CheckSumLanes;

        // The checksums of the first n (1 to 4) floats at from, in their lanes; the other lanes 0.
        inline Lanes FloatCheckSums(const unsigned char* from, int n)
        {
            Lanes bits = {0, 0, 0, 0};
            std::memcpy(&bits, from, size_t(4 * n));
            const Lanes kept = {0xFFFFFFFFu, n > 1 ? 0xFFFFFFFFu : 0, n > 2 ? 0xFFFFFFFFu : 0,
                                n > 3 ? 0xFFFFFFFFu : 0};
            // A zero lane is not assumed to have a zero checksum, so the lanes past n are cleared:
            // for n = 3 the fourth is masked out.
            return CalculateFloatCheckSums(bits) & kept;
        }

        // The size of a colour, the largest kind. Multiplied by the number of fields, it bounds an
        // item's bytes without looking at the kinds.
        constexpr size_t LARGEST_FIXED_VALUE = 16;
    }

    // Reads one field through its typed read; naming the class in the calls keeps them from being
    // virtual. value is null for a dropped field, which only the colour case allows for, so no
    // other kind may be marked DROPPED.
    void BinaryFileArchive::ReadFixedValue(const ArchiveFixedField& field, char* value)
    {
        // Takes a dropped colour, whose bytes must still be consumed and added to the checksum.
        Color dropped;
        switch (field.kind)
        {
        case ArchiveFixedField::Kind::Vector3:
            BinaryFileArchive::ReadVector3(field.label, *reinterpret_cast<Vector3*>(value));
            break;
        case ArchiveFixedField::Kind::Color:
            BinaryFileArchive::ReadColor(field.label, value != nullptr ? *reinterpret_cast<Color*>(value) : dropped);
            break;
        case ArchiveFixedField::Kind::Float:
            BinaryFileArchive::ReadFloat(field.label, *reinterpret_cast<float*>(value));
            break;
        case ArchiveFixedField::Kind::UnsignedInt:
            BinaryFileArchive::ReadUnsignedInt(field.label, *reinterpret_cast<unsigned int*>(value));
            break;
        case ArchiveFixedField::Kind::Object:
            break;
        }
    }

    // Turns a field table into a few block copies and a mask per checksum lane, and keeps the
    // result for the last table used. A table is recognised by its address and count alone, so its
    // contents must not change while the archive lives. The next call with another table
    // overwrites the layout returned here.
    const BinaryFileArchive::FixedLayout& BinaryFileArchive::GetFixedLayout(const ArchiveFixedField* fields,
                                                                            int count)
    {
        FixedLayout& layout = m_FixedLayout;
        if (layout.fields == fields && layout.count == count)
        {
            return layout;
        }
        layout.fields = fields;
        layout.count = count;
        // Stays false on each early return below. That outcome is cached too, so an unsuitable
        // table is not examined again for every item.
        layout.isUsable = false;
        layout.copyCount = 0;
        if (count > FixedLayout::MOST_FIELDS)
        {
            return layout;
        }
        uint32_t bytes = 0;
        // One entry for each 4-byte word of the item as it lies in the file; words past the item's
        // end stay 0 and count as neither kind.
        uint32_t words[FixedLayout::MOST_GROUPS * 4] = {};
        constexpr uint32_t FLOAT_WORD = 1;
        constexpr uint32_t WHOLE_WORD = 2;
        for (int i = 0; i < count; ++i)
        {
            const ArchiveFixedField& field = fields[i];
            const uint32_t valueBytes = uint32_t(ArchiveFixedField::GetBinaryBytes(field.kind));
            // The size of words, MOST_GROUPS times 16 bytes, is also the most an item may take in
            // the file, so the loop below cannot run past the array.
            if (field.kind == ArchiveFixedField::Kind::Object || bytes + valueBytes > sizeof(words))
            {
                return layout;
            }
            for (uint32_t w = bytes / 4; w < (bytes + valueBytes) / 4; ++w)
            {
                words[w] = field.kind == ArchiveFixedField::Kind::UnsignedInt ? WHOLE_WORD : FLOAT_WORD;
            }
            FixedLayout::Copy* last = layout.copyCount > 0 ? &layout.copies[layout.copyCount - 1] : nullptr;
            const bool dropped = field.offset == ArchiveFixedField::DROPPED;
            // A field joins the copy before it when it follows directly in both the file and the
            // record. Vectors at offsets 0 and 12 become one copy of 24 bytes; with the second at
            // 16 there would be two. Dropped fields stay apart, as DROPPED is no real offset.
            if (last != nullptr && !dropped && last->recordOffset != ArchiveFixedField::DROPPED &&
                last->fileOffset + last->bytes == bytes && last->recordOffset + last->bytes == field.offset)
            {
                last->bytes += valueBytes;
            }
            else
            {
                layout.copies[layout.copyCount++] = {bytes, field.offset, valueBytes};
            }
            bytes += valueBytes;
        }
        layout.bytes = bytes;
        // Words are rounded up to whole groups of four: 32 bytes are 8 words and 2 groups, 36
        // bytes are 9 words and 3 groups.
        layout.groupCount = int((bytes / 4 + 3) / 4);
        for (int g = 0; g < layout.groupCount; ++g)
        {
            for (int lane = 0; lane < 4; ++lane)
            {
                // Each word is marked as one kind at most, so the two masks never overlap and the
                // reader can simply add both masked terms.
                const uint32_t kind = words[g * 4 + lane];
                layout.floatLanes[g][lane] = kind == FLOAT_WORD ? 0xFFFFFFFFu : 0;
                layout.wholeLanes[g][lane] = kind == WHOLE_WORD ? 0xFFFFFFFFu : 0;
            }
        }
        layout.isUsable = true;
        return layout;
    }

    void BinaryFileArchive::ReadFixedItem(const ArchiveFixedField& item, const ArchiveFixedField* fields, int count,
                                          void* record)
    {
        // An item the buffer holds whole (and sixteen bytes more, for the
        // checksums' four-word steps) is copied from it in the layout's few
        // copies; its checksum is the typed reads' sum, in another order.
        const FixedLayout& layout = GetFixedLayout(fields, count);
        // The last group loads 16 bytes even where the item ends inside it: a 36-byte item loads
        // 48. The 16 spare bytes keep that load within what was read from the file.
        if (!layout.isUsable || m_ReadEnd - m_ReadBegin < layout.bytes + 16)
        {
            ReadFixedItemByValue(item, fields, count, record);
            return;
        }
        char* const base = static_cast<char*>(record);
        const unsigned char* const from = m_pReadBuffer.get() + m_ReadBegin;
        for (int i = 0; i < layout.copyCount; ++i)
        {
            const FixedLayout::Copy& copy = layout.copies[i];
            // A dropped run is left out of the record only. The checksum below works on the file's
            // bytes and still includes it.
            if (copy.recordOffset != ArchiveFixedField::DROPPED)
            {
                CopyRun(base + copy.recordOffset, from + copy.fileOffset, copy.bytes);
            }
        }
        Lanes sums = {0, 0, 0, 0};
        for (int g = 0; g < layout.groupCount; ++g)
        {
            Lanes bits;
            std::memcpy(&bits, from + 16 * g, 16);
            // Floats enter by their checksum and whole numbers by their bits, as in the typed
            // reads. Unsigned lanes wrap around just as the 32-bit total does, so adding them up
            // by lane changes nothing.
            sums += (CalculateFloatCheckSums(bits) & layout.floatLanes[g]) + (bits & layout.wholeLanes[g]);
        }
        AddToCheckSum(sums[0] + sums[1] + sums[2] + sums[3]);
        m_ReadBegin += layout.bytes;
        // Where the last component started, as its typed read leaves it.
        m_ValueOffset = GetOffset() - 4;
    }

    // Serves tables without a usable layout and items close to the end of the buffered bytes. The
    // outcome must be that of ReadFixedItem, checksum and value offset included.
    void BinaryFileArchive::ReadFixedItemByValue(const ArchiveFixedField&, const ArchiveFixedField* fields, int count,
                                                 void* record)
    {
        char* const base = static_cast<char*>(record);
        // Near the buffer's end or the file's, value by value as the typed
        // reads go, with their refills and short-read reports; otherwise
        // straight from the buffer.
        const bool isBuffered = m_ReadEnd - m_ReadBegin >= size_t(count) * LARGEST_FIXED_VALUE;
        // Of use only while the item is buffered: the typed reads may refill, which moves the
        // bytes under this pointer.
        const unsigned char* from = m_pReadBuffer.get() + m_ReadBegin;
        // The floats' checksums lane by lane, added up once: the checksum is
        // a sum, so the order does not matter.
        Lanes floatSums = {0, 0, 0, 0};
        for (int i = 0; i < count; ++i)
        {
            const ArchiveFixedField& field = fields[i];
            char* const value = field.offset == ArchiveFixedField::DROPPED ? nullptr : base + field.offset;
            // The test above allows 16 bytes for every field, so a vector, a colour and a float,
            // 32 bytes in all, take the buffered way only with 48 bytes at hand.
            if (!isBuffered)
            {
                // The item's own key comes as the separate first argument; an Object among the
                // fields is refused and takes no bytes.
                if (Verify(field.kind != ArchiveFixedField::Kind::Object))
                {
                    ReadFixedValue(field, value);
                }
                continue;
            }
            switch (field.kind)
            {
            case ArchiveFixedField::Kind::Vector3:
                std::memcpy(value, from, 12);
                floatSums += FloatCheckSums(from, 3);
                from += 12;
                break;
            case ArchiveFixedField::Kind::Color:
                if (value != nullptr)
                {
                    std::memcpy(value, from, 16);
                }
                floatSums += FloatCheckSums(from, 4);
                from += 16;
                break;
            case ArchiveFixedField::Kind::Float:
                std::memcpy(value, from, 4);
                floatSums += FloatCheckSums(from, 1);
                from += 4;
                break;
            case ArchiveFixedField::Kind::UnsignedInt:
            {
                // Copied through a local because the buffer's bytes need not be aligned for a
                // 32-bit number.
                uint32_t number;
                std::memcpy(&number, from, 4);
                std::memcpy(value, &number, 4);
                AddToCheckSum(number);
                from += 4;
                break;
            }
            case ArchiveFixedField::Kind::Object:
                Verify(false);
                break;
            }
        }
        if (isBuffered)
        {
            AddToCheckSum(floatSums[0] + floatSums[1] + floatSums[2] + floatSums[3]);
            // The loop moved only its own pointer, so the whole item is consumed here in one step,
            // before GetOffset is asked for the new position.
            m_ReadBegin = size_t(from - m_pReadBuffer.get());
            // Where the last component started, as its typed read leaves it.
            m_ValueOffset = GetOffset() - 4;
        }
    }

    // Lays the item out with the same layout the read uses, so both directions agree on each
    // value's place in the file.
    void BinaryFileArchive::WriteFixedItem(const ArchiveFixedField& item, const ArchiveFixedField* fields, int count,
                                           const void* record)
    {
        const FixedLayout& layout = GetFixedLayout(fields, count);
        if (!layout.isUsable)
        {
            WriteFixedItemByValue(item, fields, count, record);
            return;
        }
        const char* const base = static_cast<const char*>(record);
        // Room for the whole item is taken at once, so each run can be put at its own file offset;
        // CommitWrite then gets the end of what was filled.
        char* const room = WriteRoom(layout.bytes);
        // A dropped colour is written as a fresh one.
        const Color fresh;
        for (int i = 0; i < layout.copyCount; ++i)
        {
            const FixedLayout::Copy& copy = layout.copies[i];
            // The source of a dropped run is a single Color, so the run must not exceed 16 bytes.
            // Dropped fields are never merged, which keeps each at its own size.
            const void* value = copy.recordOffset == ArchiveFixedField::DROPPED ? static_cast<const void*>(&fresh)
                                                                                : base + copy.recordOffset;
            CopyRun(room + copy.fileOffset, value, copy.bytes);
        }
        CommitWrite(room + layout.bytes);
    }

    void BinaryFileArchive::WriteFixedItemByValue(const ArchiveFixedField&, const ArchiveFixedField* fields,
                                                  int count, const void* record)
    {
        const char* const base = static_cast<const char*>(record);
        // This asks for the most the fields could need, and the commit at the end covers only what
        // was filled: a vector and a float use 16 of 32 bytes.
        char* const room = WriteRoom(size_t(count) * LARGEST_FIXED_VALUE);
        char* out = room;
        const Color fresh;
        for (int i = 0; i < count; ++i)
        {
            const ArchiveFixedField& field = fields[i];
            // For a dropped field this is just the record's start, to have a valid pointer; the
            // colour case does not read from it.
            const char* const value = base + (field.offset == ArchiveFixedField::DROPPED ? 0 : field.offset);
            switch (field.kind)
            {
            case ArchiveFixedField::Kind::Vector3:
                std::memcpy(out, value, 12);
                out += 12;
                break;
            case ArchiveFixedField::Kind::Color:
                // A dropped colour is written as a fresh one.
                std::memcpy(out, field.offset == ArchiveFixedField::DROPPED ? static_cast<const void*>(&fresh) : value, 16);
                out += 16;
                break;
            case ArchiveFixedField::Kind::Float:
            case ArchiveFixedField::Kind::UnsignedInt:
                std::memcpy(out, value, 4);
                out += 4;
                break;
            case ArchiveFixedField::Kind::Object:
                Verify(false);
                break;
            }
        }
        CommitWrite(out);
    }

    // The components are gathered in an array first, which fixes their order in the file
    // independently of the type's layout in memory.
    void BinaryFileArchive::WriteColor(const char16_t*, const Color& value)
    {
        const float components[] = {value.r, value.g, value.b, value.a};
        WriteValue(components);
    }

    void BinaryFileArchive::WriteIntRect(const char16_t*, const Rectangle& value)
    {
        const int components[] = {value.left, value.top, value.right, value.bottom};
        WriteValue(components);
    }

    void BinaryFileArchive::WriteIntVector2(const char16_t*, const Point& value)
    {
        const int components[] = {value.x, value.y};
        WriteValue(components);
    }

    // The bytes are the same as those of WriteIntVector2; in this form the two differ by name
    // only.
    void BinaryFileArchive::WriteIntPoint(const char16_t*, const Point& value)
    {
        const int components[] = {value.x, value.y};
        WriteValue(components);
    }

    void BinaryFileArchive::WriteVector4(const char16_t*, const Quaternion& value)
    {
        const float components[] = {value.x, value.y, value.z, value.w};
        WriteValue(components);
    }

    void BinaryFileArchive::WriteMatrix44(const char16_t*, const Matrix44& value)
    {
        float components[16];
        for (int row = 0; row < 4; ++row)
        {
            for (int column = 0; column < 4; ++column)
            {
                // The index row * 4 + column puts [2][1] at 9, the order in which ReadMatrix44
                // takes the floats back.
                components[row * 4 + column] = value.m_Elements[row][column];
            }
        }
        WriteValue(components);
    }

    void BinaryFileArchive::WriteMatrix33(const char16_t*, const Matrix33& value)
    {
        float components[9];
        for (int row = 0; row < 3; ++row)
        {
            for (int column = 0; column < 3; ++column)
            {
                components[row * 3 + column] = value.m_Elements[row][column];
            }
        }
        WriteValue(components);
    }

    void BinaryFileArchive::WriteVector3(const char16_t*, const Vector3& value)
    {
        const float components[] = {value.x, value.y, value.z};
        WriteValue(components);
    }

    // The terminator is not stored: a text of two units takes 8 bytes, 4 for the count and 4 for
    // the units. A null text is written as an empty one, a count of 0 with nothing after it.
    void BinaryFileArchive::WriteString(const char16_t*, const char16_t* value)
    {
        const int32_t length = value != nullptr ? int32_t(String::GetLength(value)) : 0;
        WriteValue(length);
        WriteBytes(value, size_t(length) * 2);
    }

    void BinaryFileArchive::WriteBool(const char16_t*, const bool& value)
    {
        // Goes out as one byte of 0 or 1, matching the single byte ReadBool takes, whatever size
        // the compiler gives a bool.
        const unsigned char byte = value ? 1 : 0;
        WriteValue(byte);
    }

    void BinaryFileArchive::WriteDouble(const char16_t*, const double& value)
    {
        WriteValue(value);
    }

    void BinaryFileArchive::WriteFloat(const char16_t*, const float& value)
    {
        WriteValue(value);
    }

    void BinaryFileArchive::WriteInt(const char16_t*, const int& value)
    {
        WriteValue(value);
    }

    void BinaryFileArchive::WriteUnsignedInt(const char16_t*, const unsigned int& value)
    {
        WriteValue(value);
    }

    void BinaryFileArchive::WriteSingleLine(const char16_t* label, SingleLineArchivable& value)
    {
        value.Write(label, *this);
    }

    // Writes no trace of the object itself, only its values, as ReadObject expects.
    void BinaryFileArchive::WriteObject(const char16_t*, Archivable& value)
    {
        value.Write(*this);
    }

    // An empty buffer does not yet mean the end of the file, so a refill is tried. Nothing is
    // consumed by asking.
    bool BinaryFileArchive::HasUnreadInput()
    {
        return m_ReadBegin < m_ReadEnd || Refill();
    }

    // Meant for after the last value. Bytes left over turn a read that went well so far into a
    // failure, since without keys they are a sign that reader and file disagree about the values.
    // After an earlier failure leftovers are expected and not mentioned.
    bool BinaryFileArchive::FinishRead()
    {
        if (!HasReadFailed() && HasUnreadInput())
        {
            // The file counts only what it has not yet handed to the buffer, so both parts are
            // added: 10 bytes buffered and 50 in the file make 60.
            const long long left =
                static_cast<long long>(m_ReadEnd - m_ReadBegin) + (m_pFile != nullptr ? m_pFile->GetRemainingBytes() : 0);
            ReportText text;
            String::Format(text, u"Binary FileArchive holds %lld bytes after the last value, never read.", left);
            FailAt(nullptr, text.Get(), GetOffset());
        }
        return !HasReadFailed();
    }

    // Estimates how many items of the given smallest size the unread bytes could hold, for
    // checking a count against the file.
    int64_t BinaryFileArchive::GetMaxItemsLeft(int smallestItemBytes, int smallestItemLines, int)
    {
        // Bytes per line of the item, then its lines: the rounding this
        // form's count checks have always made.
        const int64_t bytes = int64_t(m_ReadEnd - m_ReadBegin) + (m_pFile != nullptr ? m_pFile->GetRemainingBytes() : 0);
        const int lines = smallestItemLines > 1 ? smallestItemLines : 1;
        // For items of 30 bytes in 4 lines this is 7. With 112 bytes left the result is 112 / 7 /
        // 4 = 4, although four such items need 120, so the rounding can be generous. Both divisors
        // are at least 1, so sizes of 0 do not divide by zero.
        const int bytesPerLine = smallestItemBytes / lines > 1 ? smallestItemBytes / lines : 1;
        return bytes / bytesPerLine / lines;
    }
}
