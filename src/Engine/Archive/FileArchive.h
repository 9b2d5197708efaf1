#pragma once
// The common base of the two file forms: the file, the exact-float mode and
// the running checksum of what was read.
//
// The checksum: every read adds to it (an int its value, a bool 1 when true,
// a float or a double its CalculateCheckSum, a binary string its string
// checksum; the text form adds nothing for strings and colours), modulo 2^32.
// A loader reads it with GetCheckSum after its last read.
//
// Writes are gathered in a buffer of the archive and handed to the file in
// large blocks; FileArchiveSystem::CloseArchive hands over the rest before
// it closes the file, so an archive is always closed through it.

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Kvar
{
    class File;
    struct ArchiveFixedField;

    class FileArchive : public Archive
    {
    public:
        ~FileArchive() override;

        File* GetFile() const { return m_pFile; }
        bool UsesExactFloats() const { return m_UseExactFloats; }
        uint32_t GetCheckSum() const { return m_CheckSum; }

        // Hands every byte written so far to the file. A failed write is
        // reported and sets the write-failed state.
        void Flush();

        // After the last read: whether the file holds more than was read (a
        // record that reads fewer values than were written). Takes input to
        // find out, so nothing is read afterwards.
        virtual bool HasUnreadInput() = 0;

        // A loader's last step before it closes the archive: true when the
        // file was read whole. Input left over (a line or a byte not read,
        // blank lines at the end of a text file aside) fails the read,
        // reported with the first of it: whatever a file holds that no key
        // took would be lost by writing the object again. Takes input, so
        // nothing is read afterwards.
        virtual bool FinishRead();

        // One item of a plain record through its table (see ArchiveFixedField.h):
        // what ReadObject and WriteObject read and write for the record, under
        // the item's key (of kind Object), with the same checks, reports,
        // checksum and bytes, at the table's offsets in record.
        virtual void ReadFixedItem(const ArchiveFixedField& item, const ArchiveFixedField* fields, int count,
                                   void* record) = 0;
        virtual void WriteFixedItem(const ArchiveFixedField& item, const ArchiveFixedField* fields, int count,
                                    const void* record) = 0;
        // The values of such a record without an item line of their own, at
        // the level being written (inside the caller's WriteObject): for each
        // field what its typed write (WriteFloat, WriteVector3, WriteColor,
        // WriteUnsignedInt) writes under its key, in order. A table may not
        // hold an Object field here.
        virtual void WriteFixedFields(const ArchiveFixedField* fields, int count, const void* record);
        // The items of a counted list of integers: for each value what
        // WriteUnsignedInt(key, value) writes, the key looked at once.
        virtual void WriteUnsignedInts(const char16_t* key, const int* values, int count);

        // Before the file is closed (FileArchiveSystem does it): delivers the
        // reports a form holds back until it knows what they are.
        virtual void DeliverHeldReports() {}

    protected:
        static constexpr size_t BUFFER_SIZE = 1 << 20;

        FileArchive(bool useExactFloats, File* file);

        void AddToCheckSum(uint32_t value) { m_CheckSum += value; }

        // Room for at least `bytes` (at most BUFFER_SIZE) more written bytes.
        char* WriteRoom(size_t bytes)
        {
            if (m_WriteCapacity - m_WriteUsed < bytes)
            {
                MakeWriteRoom(bytes);
            }
            return m_pWriteBuffer.get() + m_WriteUsed;
        }
        void CommitWrite(char* end) { m_WriteUsed = size_t(end - m_pWriteBuffer.get()); }
        void WriteBytes(const void* bytes, size_t count);
        // The file as a report names it: in the operating system's form
        // (empty without a file).
        ReportText ShownFileName() const;

        File* m_pFile;

    private:
        void MakeWriteRoom(size_t bytes);
        static constexpr size_t FIRST_WRITE_BUFFER_SIZE = 16 * 1024;

        bool m_UseExactFloats;
        uint32_t m_CheckSum = 0;
        std::unique_ptr<char[]> m_pWriteBuffer;
        size_t m_WriteUsed = 0;
        size_t m_WriteCapacity = 0;
    };
}
