#pragma once
// The binary form: the values as raw little-endian bytes in call order, with
// no labels, separators or padding (int, unsigned int and float 4 bytes,
// double 8, bool 1, a string its int32 unit count and its UTF-16 units
// without terminator; compound values as their components). Reading needs
// exactly the sequence of calls that wrote the file.
//
// Hostile input: a value that the file ends before is reported ("Failed to
// Read File ...", with the key and the byte offset), keeps what it held (a
// value cut short has its first bytes replaced) and sets the read-failed
// state; like every failure after the first of a file, the values after it
// are then quiet. A string count that is negative or does not fit its
// buffer, and a string holding a zero unit, fail the read; the string never
// reads or writes outside its buffer and never reads further than the file.

#include "Engine/Archive/CheckSum.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Debug/Report.h"

#include <cstring>
#include <string>
#include <vector>

namespace Kvar
{
    struct ArchiveFixedField;

    class BinaryFileArchive : public FileArchive
    {
    public:
        BinaryFileArchive(bool useExactFloats, File* file);
        ~BinaryFileArchive() override;

        KVAR_ARCHIVE_VALUE_OVERRIDES

        bool HasUnreadInput() override;
        bool FinishRead() override;
        int64_t GetMaxItemsLeft(int smallestItemBytes, int smallestItemLines, int firstLineBytes) override;

        // Without a virtual call per value: an item the buffer holds whole is
        // copied from it at once; near its end, value by value through the
        // typed reads. The item's key is not stored, as in WriteObject.
        void ReadFixedItem(const ArchiveFixedField& item, const ArchiveFixedField* fields, int count,
                           void* record) override;
        void WriteFixedItem(const ArchiveFixedField& item, const ArchiveFixedField* fields, int count,
                            const void* record) override;

        // A report on the value last read (see ArchiveValueReport.h): the
        // text, then the file, the key and the byte offset, held until the
        // file closes and given only if the read did not fail.
        void HoldValueReport(const char16_t* label, const char16_t* text);
        void DeliverHeldReports() override;

    protected:
        void ReportReadFailure(const char16_t* label, const char16_t* text) override;

    private:
        void FormatWhere(ReportText& out, const char16_t* label, const char16_t* text) const;
        // The reports on odd or repaired values, finished, in order (a
        // bounded few): a file that fails is said by its failure alone.
        static constexpr size_t HELD_VALUE_REPORTS = 4096;
        std::vector<std::u16string> m_HeldValueReports;

    private:
        // Where the next value starts in the file.
        long long GetOffset() const { return m_BufferOffset + static_cast<long long>(m_ReadBegin); }
        void FailAt(const char16_t* label, const char16_t* text, long long offset);
        // Copies up to count bytes of the file; returns how many there were.
        size_t ReadRaw(void* destination, size_t count);
        // Passes over up to count bytes; returns how many there were.
        size_t SkipRaw(size_t count);
        bool Refill();
        void ReportShortRead(const char16_t* label, int asked, int read, long long offset);

        // One value of the file into value; false (reported) when the file
        // ended first.
        template <class T>
        bool ReadValue(const char16_t* label, T& value)
        {
            m_ValueOffset = GetOffset();
            if (m_ReadEnd - m_ReadBegin >= sizeof(T))
            {
                std::memcpy(&value, m_pReadBuffer.get() + m_ReadBegin, sizeof(T));
                m_ReadBegin += sizeof(T);
                return true;
            }
            return ReadValueSlow(label, &value, sizeof(T));
        }
        bool ReadValueSlow(const char16_t* label, void* value, size_t size);

        template <class T>
        void WriteValue(const T& value)
        {
            char* room = WriteRoom(sizeof(T));
            std::memcpy(room, &value, sizeof(T));
            CommitWrite(room + sizeof(T));
        }

        // A value of a fixed item through its typed read; value is NULL for a dropped one.
        void ReadFixedValue(const ArchiveFixedField& field, char* value);
        void ReadFloatComponent(const char16_t* label, float& value);
        void ReadIntComponent(const char16_t* label, int& value);

        // A fixed table's items in the file, worked out once for the table
        // last read or written: the copies between the item's bytes and its
        // record (adjacent values merged), and which of its 4-byte words are
        // floats (a float checksum each) and which whole numbers (added as
        // they are), in lanes of four.
        struct FixedLayout
        {
            static constexpr int MOST_FIELDS = 32;
            static constexpr int MOST_GROUPS = 16;
            struct Copy
            {
                uint32_t fileOffset;
                uint32_t recordOffset; // ArchiveFixedField::DROPPED: a fresh colour's bytes
                uint32_t bytes;
            };
            const ArchiveFixedField* fields = nullptr;
            int count = -1;
            // False for a table these cannot describe (an object among its
            // values, too many of them): it goes value by value.
            bool isUsable = false;
            uint32_t bytes = 0;
            int copyCount = 0;
            int groupCount = 0;
            Copy copies[MOST_FIELDS];
            CheckSumLanes floatLanes[MOST_GROUPS];
            CheckSumLanes wholeLanes[MOST_GROUPS];
        };
        const FixedLayout& GetFixedLayout(const ArchiveFixedField* fields, int count);
        // A run of a fixed layout (a whole number of four-byte values, at
        // most a layout's bytes) copied without a call: two copies of the
        // largest block that fits, overlapping where the run is shorter
        // than two.
        static void CopyRun(void* to, const void* from, uint32_t bytes)
        {
            char* const out = static_cast<char*>(to);
            const char* const in = static_cast<const char*>(from);
            if (bytes > 64)
            {
                std::memcpy(out, in, bytes);
            }
            else if (bytes >= 32)
            {
                std::memcpy(out, in, 32);
                std::memcpy(out + bytes - 32, in + bytes - 32, 32);
            }
            else if (bytes >= 16)
            {
                std::memcpy(out, in, 16);
                std::memcpy(out + bytes - 16, in + bytes - 16, 16);
            }
            else if (bytes >= 8)
            {
                std::memcpy(out, in, 8);
                std::memcpy(out + bytes - 8, in + bytes - 8, 8);
            }
            else if (bytes >= 4)
            {
                std::memcpy(out, in, 4);
            }
        }

        // The fixed items value by value, for a table the layout cannot
        // describe and an item near the buffer's end.
        void ReadFixedItemByValue(const ArchiveFixedField& item, const ArchiveFixedField* fields, int count,
                                  void* record);
        void WriteFixedItemByValue(const ArchiveFixedField& item, const ArchiveFixedField* fields, int count,
                                   const void* record);

        FixedLayout m_FixedLayout;
        std::unique_ptr<unsigned char[]> m_pReadBuffer;
        size_t m_ReadBufferSize = 0;
        size_t m_ReadBegin = 0;
        size_t m_ReadEnd = 0;
        bool m_ReadEndOfFile = false;
        // Where the buffer's first byte stands in the file, and where the
        // value last read (or the one a failure names) starts.
        long long m_BufferOffset = 0;
        long long m_ValueOffset = 0;
    };
}
