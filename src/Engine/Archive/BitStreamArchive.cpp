/*
 * Packs values bit by bit into a growing byte buffer, without labels or alignment, and unpacks
 * them in the same order. The typed reads draw on TakeBits and the typed writes on PutBits; both
 * move one cursor, the byte m_CurrentPos and the bit m_BitIndex in it, so Restart has to come
 * between writing a message and reading it back. Nothing in the stream tells one value from the
 * next: a reader must repeat the writer's calls with the same bit counts. A failed read or write
 * sets a state and carries on, so the caller has to look at that state afterwards.
 */
#include "Engine/Archive/BitStreamArchive.h"

#include "Engine/Archive/Archivable.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Math/Point.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Color.h"
#include "Engine/String/String.h"

#include <bit>
#include <cstring>

namespace Kvar
{
    namespace
    {
        // The largest value of bitCount bits (1 to 32).
        constexpr uint32_t CreateLargestUInt(int bitCount)
        {
            // Shifted in 64 bits because bitCount may be 32, which a 32-bit shift does not allow:
            // 3 gives 7, 32 gives 0xFFFFFFFF.
            return uint32_t((uint64_t(1) << bitCount) - 1);
        }

        // The first growth of a writing stream: most messages fit.
        constexpr int FIRST_CAPACITY = 64;
    }

    BitStreamArchive::BitStreamArchive() = default;

    // Takes its own copy of the bytes, so the caller's buffer need not outlive the archive. A null
    // pointer is accepted only together with size 0.
    BitStreamArchive::BitStreamArchive(int size, const void* bytes)
    {
        if (!VerifyText(size >= 0, u"newSize >= 0") || !VerifyText(size <= MAX_SIZE, u"size <= MAX_SIZE") ||
            !Verify(bytes != NULL || size == 0))
        {
            // Nothing to read: every read reports the end and fails.
            return;
        }
        m_Stream.SetSize(size);
        // memcpy must not be given a null pointer, even for zero bytes.
        if (size > 0)
        {
            std::memcpy(m_Stream.GetData(), bytes, size_t(size));
        }
        m_Size = size;
    }

    BitStreamArchive::~BitStreamArchive() = default;

    // Puts the cursor back to the first bit and drops earlier failures. The bytes and m_Size stay,
    // so a message just written can be read, or written over from its start.
    void BitStreamArchive::Restart()
    {
        m_CurrentPos = 0;
        m_BitIndex = 0;
        m_ReadFailure.Clear();
        ClearFailedStates();
    }

    // Keeps the failure as text in m_ReadFailure, replacing what was there. Without a label the
    // text stands alone, with no leading colon.
    void BitStreamArchive::ReportReadFailure(const char16_t* label, const char16_t* text)
    {
        if (label != nullptr && label[0] != 0)
        {
            String::Format(m_ReadFailure, u"%s: %s", label, text);
        }
        else
        {
            m_ReadFailure.SetTruncated(text);
        }
        // Kept as one line: the receiver's report adds its own ending.
        const int length = String::GetLength(m_ReadFailure.Get());
        // The length is tested first, since an empty text has no last character to look at.
        if (length > 0 && m_ReadFailure.Get()[length - 1] == u'\n')
        {
            m_ReadFailure.GetData()[length - 1] = 0;
        }
    }

    // Counts to the end of the last whole byte, padding included: after the one bool of a one-byte
    // message is read, 7 bits still remain. A small rest is therefore no sign of an unread value.
    // 64-bit arithmetic keeps the byte count times 8 from overflowing.
    int64_t BitStreamArchive::GetBitsRemaining() const
    {
        return int64_t(m_Size) * 8 - (int64_t(m_CurrentPos) * 8 + m_BitIndex);
    }

    int64_t BitStreamArchive::GetMaxItemsLeft(int, int smallestItemLines, int)
    {
        // An item of several lines elsewhere holds as many values here.
        const int64_t remaining = GetBitsRemaining();
        // An upper bound that takes a value to need at least one bit, the size of a bool: 5 bytes
        // left and items of 4 lines give 40 / 4 = 10. A line count of zero or less divides by 1.
        return remaining > 0 ? remaining / (smallestItemLines > 1 ? smallestItemLines : 1) : 0;
    }

    // Brings a bit count into 0 to 32, where 0 means that nothing is to be moved. ReadBits and
    // WriteBits share it, so a wrong count shifts both sides by the same number of bits: 40 counts
    // as 32, -1 as 0.
    int BitStreamArchive::CheckBitCount(int bitCount)
    {
        if (!VerifyText(bitCount > 0, u"bitCount > 0"))
        {
            return 0;
        }
        if (!VerifyText(unsigned(bitCount) <= 32u, u"(unsigned int)(bitCount) <= (sizeof(unsigned int) * 8U)"))
        {
            return 32;
        }
        return bitCount;
    }

    // Keeps m_BitIndex in 0 to 7 by carrying whole bytes into m_CurrentPos: from bit 5, 7 more
    // bits make 12, which is one byte on and bit 4.
    void BitStreamArchive::Advance(int bitCount)
    {
        m_BitIndex += bitCount;
        m_CurrentPos += m_BitIndex >> 3;
        m_BitIndex &= 7;
    }

    // Gathers the bytes that the value touches into a 64-bit window, lowest byte first, then
    // shifts off the bits already consumed and masks the rest. The first bit in the stream is the
    // value's lowest, as PutBits lays it down. bitCount must be 1 to 32.
    uint32_t BitStreamArchive::TakeBits(int bitCount)
    {
        const int64_t remaining = GetBitsRemaining();
        int take = bitCount;
        if (bitCount > remaining)
        {
            // A body cut short or made up: it and every later read gives
            // zero bits.
            FailRead(nullptr, u"The message ends before its fields do.");
            // The bits still there become the low bits of the result, and the cursor then stands
            // at the end, so that later reads find nothing remaining.
            take = remaining > 0 ? int(remaining) : 0;
        }
        if (take == 0)
        {
            return 0;
        }
        // At most 5 bytes: 7 bits of offset and 32 bits of value. They all lie
        // inside the stream, since take does not exceed what remains.
        const int byteCount = (m_BitIndex + take + 7) >> 3;
        const uint8_t* bytes = m_Stream.GetData() + m_CurrentPos;
        uint64_t window = 0;
        for (int i = 0; i < byteCount; ++i)
        {
            window |= uint64_t(bytes[i]) << (8 * i);
        }
        // The mask is built in 64 bits since take may be 32. With bit index 5 and take 7, two
        // bytes are in the window and its bits 5 to 11 are the value.
        const uint32_t value = uint32_t((window >> m_BitIndex) & ((uint64_t(1) << take) - 1));
        Advance(take);
        return value;
    }

    // Makes the first bytes of the stream usable for writing, with m_Size as the length in use and
    // m_Stream.Size() as the capacity. m_Size only grows here: writing over an earlier part of the
    // stream leaves it as it is.
    bool BitStreamArchive::Reserve(int64_t bytes)
    {
        if (bytes <= m_Size)
        {
            return true;
        }
        if (!VerifyText(bytes <= MAX_SIZE, u"newSize <= MAX_SIZE"))
        {
            // The stream stays as it was, so what has been written up to here is still whole.
            SetWriteFailed();
            return false;
        }
        const int capacity = m_Stream.Size();
        if (bytes > capacity)
        {
            // Doubling keeps the number of reallocations low over many small writes: 65 bytes with
            // a capacity of 64 give 128. It is done in 64 bits so that it cannot overflow before
            // the cut to MAX_SIZE. Only the added part is cleared below, which relies on Resize
            // keeping the old bytes.
            int64_t grown = capacity < FIRST_CAPACITY ? FIRST_CAPACITY : int64_t(capacity) * 2;
            grown = grown < bytes ? bytes : grown;
            grown = grown > MAX_SIZE ? MAX_SIZE : grown;
            m_Stream.Resize(int(grown));
            // Zeroed, so the unused high bits of a last byte are the same on
            // every machine.
            std::memset(m_Stream.GetData() + capacity, 0, size_t(grown - capacity));
        }
        m_Size = int(bytes);
        return true;
    }

    // Writes the low bitCount bits of value at the cursor, lowest bit first, and ignores higher
    // ones. bitCount must be 1 to 32.
    void BitStreamArchive::PutBits(uint32_t value, int bitCount)
    {
        const int64_t end = int64_t(m_CurrentPos) * 8 + m_BitIndex + bitCount;
        // Rounded up to whole bytes: byte 2, bit 5 and 7 bits end at bit 28, which needs 4 bytes.
        // If there is no room the value is left out and the cursor does not move; Reserve has set
        // the write-failed state.
        if (!Reserve((end + 7) >> 3))
        {
            return;
        }
        // Only the value's own bits change: a restarted stream overwrites an
        // older message bit by bit.
        const uint64_t mask = ((uint64_t(1) << bitCount) - 1) << m_BitIndex;
        const uint64_t bits = (uint64_t(value) << m_BitIndex) & mask;
        const int byteCount = (m_BitIndex + bitCount + 7) >> 3;
        uint8_t* bytes = m_Stream.GetData() + m_CurrentPos;
        for (int i = 0; i < byteCount; ++i)
        {
            // The part of the mask that falls into this byte. For 7 bits at bit index 5 the mask
            // is 0xFE0, so the first byte changes under 0xE0 and the second under 0x0F.
            const uint8_t byteMask = uint8_t(mask >> (8 * i));
            bytes[i] = uint8_t((bytes[i] & ~byteMask) | uint8_t(bits >> (8 * i)));
        }
        Advance(bitCount);
    }

    // Reading

    void BitStreamArchive::ReadBits(const char16_t*, unsigned int& value, int bitCount)
    {
        const int count = CheckBitCount(bitCount);
        // A refused count gives 0 and leaves the cursor alone, just as WriteBits then writes
        // nothing.
        value = count > 0 ? TakeBits(count) : 0;
    }

    void BitStreamArchive::ReadColor(const char16_t*, Color& value)
    {
        // One statement for each component, because the order of the calls is the order in the
        // stream; as arguments of a single call they could be evaluated in any order. The bits are
        // taken over unchanged, so NaN and infinity pass through as well.
        value.r = std::bit_cast<float>(TakeBits(32));
        value.g = std::bit_cast<float>(TakeBits(32));
        value.b = std::bit_cast<float>(TakeBits(32));
        value.a = std::bit_cast<float>(TakeBits(32));
    }

    void BitStreamArchive::ReadIntRect(const char16_t*, Rectangle& value)
    {
        // The conversion keeps the bit pattern, so negative coordinates survive: 0xFFFFFFFF
        // becomes -1.
        value.left = int(TakeBits(32));
        value.top = int(TakeBits(32));
        value.right = int(TakeBits(32));
        value.bottom = int(TakeBits(32));
    }

    void BitStreamArchive::ReadIntVector2(const char16_t*, Point& value)
    {
        value.x = int(TakeBits(32));
        value.y = int(TakeBits(32));
    }

    void BitStreamArchive::ReadIntPoint(const char16_t*, Point& value)
    {
        value.x = int(TakeBits(32));
        value.y = int(TakeBits(32));
    }

    void BitStreamArchive::ReadVector4(const char16_t*, Quaternion& value)
    {
        value.x = std::bit_cast<float>(TakeBits(32));
        value.y = std::bit_cast<float>(TakeBits(32));
        value.z = std::bit_cast<float>(TakeBits(32));
        value.w = std::bit_cast<float>(TakeBits(32));
    }

    void BitStreamArchive::ReadMatrix44(const char16_t*, Matrix44& value)
    {
        // Goes through the elements as they lie in m_Elements, the same walk as in WriteMatrix44,
        // so no row or column convention is applied.
        for (auto& row : value.m_Elements)
        {
            for (float& element : row)
            {
                element = std::bit_cast<float>(TakeBits(32));
            }
        }
    }

    void BitStreamArchive::ReadMatrix33(const char16_t*, Matrix33& value)
    {
        for (auto& row : value.m_Elements)
        {
            for (float& element : row)
            {
                element = std::bit_cast<float>(TakeBits(32));
            }
        }
    }

    void BitStreamArchive::ReadVector3(const char16_t*, Vector3& value)
    {
        value.x = std::bit_cast<float>(TakeBits(32));
        value.y = std::bit_cast<float>(TakeBits(32));
        value.z = std::bit_cast<float>(TakeBits(32));
    }

    // Reads an 8-bit count and then 32 bits for each unit, the form WriteString produces. The
    // count is at most 255, so even a damaged message keeps the loop short. A usable buffer is
    // always terminated, also when the read fails.
    void BitStreamArchive::ReadString(const char16_t* label, char16_t* buffer, int bufferSize)
    {
        const int length = int(TakeBits(8));
        const bool canStore = Verify(buffer != nullptr && bufferSize > 0);
        // A longer string is cut to the buffer; its other units are passed
        // over so the values after it are read from their own bits.
        const bool fits = !canStore || length < bufferSize;
        // One place is kept for the terminator: with a buffer of 8, a length of 7 fits, while a
        // length of 10 stores 7 units and passes over 3. Without a usable buffer nothing is
        // stored, but the units are still consumed.
        const int stored = !canStore ? 0 : fits ? length : bufferSize - 1;
        bool isUnitTooLarge = false;
        for (int i = 0; i < length; ++i)
        {
            const uint32_t unit = TakeBits(32);
            // Only noted here and reported after the loop, so that the remaining units are still
            // consumed. The stored unit keeps its low 16 bits.
            isUnitTooLarge |= unit > 0xFFFFu;
            if (i < stored)
            {
                buffer[i] = char16_t(unit);
            }
        }
        if (canStore)
        {
            buffer[stored] = 0;
        }
        // A writer sends no string longer than the field that holds it, and no
        // more than 16 bits in a unit: the body is damaged.
        if (!fits)
        {
            FailRead(label, u"The string is longer than its field holds.");
        }
        if (isUnitTooLarge)
        {
            FailRead(label, u"A string unit holds more than 16 bits.");
        }
    }

    void BitStreamArchive::ReadBool(const char16_t*, bool& value)
    {
        // A bool takes a single bit, so the values after it usually start inside a byte. Past the
        // end of the message it is false.
        value = TakeBits(1) == 1;
    }

    void BitStreamArchive::ReadDouble(const char16_t* label, double& value)
    {
        uint64_t bits = 0;
        Read64Bits(label, bits);
        value = std::bit_cast<double>(bits);
    }

    void BitStreamArchive::ReadFloat(const char16_t*, float& value)
    {
        value = std::bit_cast<float>(TakeBits(32));
    }

    void BitStreamArchive::ReadInt(const char16_t*, int& value)
    {
        value = int(TakeBits(32));
    }

    void BitStreamArchive::ReadUnsignedInt(const char16_t*, unsigned int& value)
    {
        value = TakeBits(32);
    }

    void BitStreamArchive::ReadSingleLine(const char16_t* label, SingleLineArchivable& value)
    {
        // The object reads its own fields through this archive, from the current bit on. It gets
        // the label, which ReadObject does not pass on.
        value.Read(label, *this);
    }

    void BitStreamArchive::ReadObject(const char16_t*, Archivable& value)
    {
        // No size or marker surrounds an object: if its Read takes other fields than its Write put
        // down, everything after it is read from the wrong bits.
        value.Read(*this);
    }

    // Low half first, matching Write64Bits. Both halves are held in 64 bits, as the shift by 32
    // needs that width. If the message ends between them, the high half is zero.
    void BitStreamArchive::Read64Bits(const char16_t*, uint64_t& value)
    {
        const uint64_t low = TakeBits(32);
        const uint64_t high = TakeBits(32);
        value = low | (high << 32);
    }

    // Writing

    void BitStreamArchive::WriteBits(const char16_t*, const unsigned int& value, int bitCount)
    {
        const int count = CheckBitCount(bitCount);
        if (count == 0)
        {
            return;
        }
        // The low bits are written all the same, as the reader will take them.
        if (!VerifyText(value <= CreateLargestUInt(count), u"(unsigned int)(*data) <= CreateLargestUInt(bitCount)"))
        {
            // The message keeps its layout but not its value: 9 in 3 bits is sent as 1, and the
            // write-failed state is what tells the caller.
            SetWriteFailed();
        }
        PutBits(value, count);
    }

    void BitStreamArchive::WriteColor(const char16_t*, const Color& value)
    {
        PutBits(std::bit_cast<uint32_t>(value.r), 32);
        PutBits(std::bit_cast<uint32_t>(value.g), 32);
        PutBits(std::bit_cast<uint32_t>(value.b), 32);
        PutBits(std::bit_cast<uint32_t>(value.a), 32);
    }

    void BitStreamArchive::WriteIntRect(const char16_t*, const Rectangle& value)
    {
        PutBits(uint32_t(value.left), 32);
        PutBits(uint32_t(value.top), 32);
        PutBits(uint32_t(value.right), 32);
        PutBits(uint32_t(value.bottom), 32);
    }

    void BitStreamArchive::WriteIntVector2(const char16_t*, const Point& value)
    {
        PutBits(uint32_t(value.x), 32);
        PutBits(uint32_t(value.y), 32);
    }

    void BitStreamArchive::WriteIntPoint(const char16_t*, const Point& value)
    {
        PutBits(uint32_t(value.x), 32);
        PutBits(uint32_t(value.y), 32);
    }

    void BitStreamArchive::WriteVector4(const char16_t*, const Quaternion& value)
    {
        PutBits(std::bit_cast<uint32_t>(value.x), 32);
        PutBits(std::bit_cast<uint32_t>(value.y), 32);
        PutBits(std::bit_cast<uint32_t>(value.z), 32);
        PutBits(std::bit_cast<uint32_t>(value.w), 32);
    }

    void BitStreamArchive::WriteMatrix44(const char16_t*, const Matrix44& value)
    {
        for (const auto& row : value.m_Elements)
        {
            for (float element : row)
            {
                PutBits(std::bit_cast<uint32_t>(element), 32);
            }
        }
    }

    void BitStreamArchive::WriteMatrix33(const char16_t*, const Matrix33& value)
    {
        for (const auto& row : value.m_Elements)
        {
            for (float element : row)
            {
                PutBits(std::bit_cast<uint32_t>(element), 32);
            }
        }
    }

    void BitStreamArchive::WriteVector3(const char16_t*, const Vector3& value)
    {
        PutBits(std::bit_cast<uint32_t>(value.x), 32);
        PutBits(std::bit_cast<uint32_t>(value.y), 32);
        PutBits(std::bit_cast<uint32_t>(value.z), 32);
    }

    void BitStreamArchive::WriteString(const char16_t*, const char16_t* value)
    {
        // Null is sent as an empty string, so the reader cannot tell the two apart.
        int length = value != nullptr ? String::GetLength(value) : 0;
        // The length has 8 bits: a longer string is cut, so that the length
        // and the units sent agree and the reader stays aligned.
        if (!VerifyText(length <= MAX_STRING_LENGTH, u"(unsigned int)(*data) <= CreateLargestUInt(bitCount)"))
        {
            length = MAX_STRING_LENGTH;
            SetWriteFailed();
        }
        PutBits(uint32_t(length), 8);
        for (int i = 0; i < length; ++i)
        {
            // A unit takes 32 bits although it holds 16, and ReadString counts on that width: two
            // units cost 8 + 64 = 72 bits.
            PutBits(value[i], 32);
        }
    }

    void BitStreamArchive::WriteBool(const char16_t*, const bool& value)
    {
        PutBits(value ? 1u : 0u, 1);
    }

    void BitStreamArchive::WriteDouble(const char16_t* label, const double& value)
    {
        // Sent as its bit pattern, without rounding or a detour through text.
        Write64Bits(label, std::bit_cast<uint64_t>(value));
    }

    void BitStreamArchive::WriteFloat(const char16_t*, const float& value)
    {
        PutBits(std::bit_cast<uint32_t>(value), 32);
    }

    void BitStreamArchive::WriteInt(const char16_t*, const int& value)
    {
        // The conversion to unsigned is modular, so -1 goes out as 0xFFFFFFFF and ReadInt turns it
        // back.
        PutBits(uint32_t(value), 32);
    }

    void BitStreamArchive::WriteUnsignedInt(const char16_t*, const unsigned int& value)
    {
        PutBits(value, 32);
    }

    void BitStreamArchive::WriteSingleLine(const char16_t* label, SingleLineArchivable& value)
    {
        // The object calls the typed writes of this archive itself, and its fields follow the
        // previous value without a gap.
        value.Write(label, *this);
    }

    void BitStreamArchive::WriteObject(const char16_t*, Archivable& value)
    {
        value.Write(*this);
    }

    void BitStreamArchive::Write64Bits(const char16_t*, const uint64_t& value)
    {
        // The conversion drops the high half, which follows in the next call: 0x0000000100000002
        // is sent as 2, then 1. Read64Bits depends on this order.
        PutBits(uint32_t(value), 32);
        PutBits(uint32_t(value >> 32), 32);
    }
}
