#pragma once
// The bit-stream form: every network message body. Values are packed into
// exactly the bits they need, least significant bit first, with no labels:
//
//   bits      the given count, 1 to 32         bool    1 bit
//   int, unsigned int, float (its IEEE bits)   32 bits
//   double    64 bits, low word first
//   string    8 bits of length (at most 255 units), then 32 bits per UTF-16 unit
//   compound values: their components in the archive's order, 32 bits each
//
// The first bit of a value lands at the current bit of the current byte
// (bit 0 is a byte's lowest), the next bits above it and on into the next
// byte. So true, then 3 in 2 bits, then 0 in 5 bits is the one byte 0x07.
//
// Writing: a stream made with no arguments grows as it is written. The owner
// sends the first GetDataLength() bytes of GetData() and calls Restart() for
// the next message; the block is kept and overwritten, so bytes after the new
// data length may hold an older message and are never sent.
//
// Reading: a stream made over a received body keeps its own copy. The body
// comes from another machine, so nothing it holds is trusted: a read past the
// end gives zero bits and fails the read; a string longer than its buffer is
// cut, its surplus passed over, and fails the read; no read touches memory
// outside the stream or the caller's buffer; a stored count is refused when
// the bits that remain cannot hold its items (GetMaxItemsLeft), before
// anything is reserved for them. What the body holds is the sender's doing,
// not this code's: a failed read raises no report here. The stream keeps
// what failed first (GetReadFailure), and the receiver, which knows the
// connection, checks HasReadFailed() once after the last read of the body,
// drops a body that failed and says so (or, for a body this machine wrote
// itself, reports the fault).
//
// A string of 256 or more units cannot have its length stored in 8 bits: it
// is reported, cut to 255 units and the write-failed state set, so the length
// and the units that follow it always agree.

#include "Engine/Archive/Archive.h"
#include "Engine/DataStructures/DynamicArray.h"
#include "Engine/String/FixedString.h"

#include <cstdint>

namespace Kvar
{
    class BitStreamArchive : public Archive
    {
    public:
        static constexpr int MAX_STRING_LENGTH = 255;
        // No message comes near this; it keeps every bit position inside an int.
        static constexpr int MAX_SIZE = 1 << 27;

        // An empty stream for writing.
        BitStreamArchive();
        // A stream for reading over a copy of size bytes.
        BitStreamArchive(int size, const void* bytes);
        ~BitStreamArchive() override;
        BitStreamArchive(const BitStreamArchive&) = delete;
        BitStreamArchive& operator=(const BitStreamArchive&) = delete;

        void ReadBits(const char16_t* label, unsigned int& value, int bitCount) override;
        void WriteBits(const char16_t* label, const unsigned int& value, int bitCount) override;
        KVAR_ARCHIVE_VALUE_OVERRIDES

        // Every value takes at least one bit here (a bool, a one-bit field),
        // whatever it takes in the binary form: an item needs at least one of
        // the bits that remain.
        int64_t GetMaxItemsLeft(int smallestItemBytes, int smallestItemLines, int firstLineBytes) override;

        // 64 bits as two 32-bit halves, low word first.
        void Read64Bits(const char16_t* label, uint64_t& value);
        void Write64Bits(const char16_t* label, const uint64_t& value);

        // The next message starts at bit 0 of byte 0; the block is kept.
        void Restart();

        const uint8_t* GetData() const { return m_Stream.GetData(); }
        // The bytes that hold what was written so far: the ones to send.
        int GetDataLength() const { return m_CurrentPos + (m_BitIndex > 0 ? 1 : 0); }
        // Writing: the most bytes any message needed; reading: the body's size.
        int GetSize() const { return m_Size; }
        int GetCurrentPos() const { return m_CurrentPos; }
        int GetBitIndex() const { return m_BitIndex; }
        // Reading: the bits not read yet.
        int64_t GetBitsRemaining() const;
        // Reading: what made the read fail first, "" while none did.
        const char16_t* GetReadFailure() const { return m_ReadFailure.Get(); }

    protected:
        // Kept, not reported: see the reading rules above.
        void ReportReadFailure(const char16_t* label, const char16_t* text) override;

    private:
        // The next bitCount (1 to 32) bits; past the end they are zero.
        uint32_t TakeBits(int bitCount);
        void PutBits(uint32_t value, int bitCount);
        // A reported bit count is brought to 0 (nothing moves) or 32.
        static int CheckBitCount(int bitCount);
        // Room for bytes bytes in the stream; false (reported) when too large.
        bool Reserve(int64_t bytes);
        void Advance(int bitCount);

        // The block: its size is the capacity, m_Size the bytes of it in use.
        // Grown geometrically, so a long message costs no quadratic copying.
        DynamicArray<uint8_t> m_Stream;
        int m_Size = 0;
        int m_CurrentPos = 0;
        int m_BitIndex = 0;
        FixedString<256> m_ReadFailure;
    };
}
