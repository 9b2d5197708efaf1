#pragma once
// The binary form: the values as raw little-endian bytes in call order, with
// no labels, separators or padding (int, unsigned int and float 4 bytes,
// double 8, bool 1, a string its int32 unit count and its UTF-16 units
// without terminator; compound values as their components). Reading needs
// exactly the sequence of calls that wrote the file.
//
// Hostile input: a value that the file ends before is reported once ("Failed
// to Read File ..."), keeps what it held (a value cut short has its first
// bytes replaced) and sets the read-failed state; a string count that is
// negative or does not fit its buffer never reads or writes outside it and
// never reads further than the file.

#include "Engine/Archive/FileArchive.h"

#include <cstring>

namespace Kvar
{
    class BinaryFileArchive : public FileArchive
    {
    public:
        BinaryFileArchive(bool useExactFloats, File* file);
        ~BinaryFileArchive() override;

        KVAR_ARCHIVE_VALUE_OVERRIDES

        bool HasUnreadInput() override;
        int64_t GetMaxItemsLeft(int smallestItemBytes) override;

    private:
        // Copies up to count bytes of the file; returns how many there were.
        size_t ReadRaw(void* destination, size_t count);
        // Passes over up to count bytes; returns how many there were.
        size_t SkipRaw(size_t count);
        bool Refill();
        void ReportShortRead(int asked, int read);

        // One value of the file into value; false (reported) when the file
        // ended first.
        template <class T>
        bool ReadValue(T& value)
        {
            if (m_ReadEnd - m_ReadBegin >= sizeof(T))
            {
                std::memcpy(&value, m_pReadBuffer.get() + m_ReadBegin, sizeof(T));
                m_ReadBegin += sizeof(T);
                return true;
            }
            return ReadValueSlow(&value, sizeof(T));
        }
        bool ReadValueSlow(void* value, size_t size);

        template <class T>
        void WriteValue(const T& value)
        {
            char* room = WriteRoom(sizeof(T));
            std::memcpy(room, &value, sizeof(T));
            CommitWrite(room + sizeof(T));
        }

        void ReadFloatComponent(float& value);
        void ReadIntComponent(int& value);

        std::unique_ptr<unsigned char[]> m_pReadBuffer;
        size_t m_ReadBegin = 0;
        size_t m_ReadEnd = 0;
        bool m_ReadEndOfFile = false;
    };
}
