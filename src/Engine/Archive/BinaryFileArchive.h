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

        void ReadColor(const char16_t* label, Color& value) override;
        void ReadIntRect(const char16_t* label, Rectangle& value) override;
        void ReadIntVector2(const char16_t* label, Point& value) override;
        void ReadIntPoint(const char16_t* label, Point& value) override;
        void ReadVector4(const char16_t* label, Quaternion& value) override;
        void ReadMatrix44(const char16_t* label, Matrix44& value) override;
        void ReadMatrix33(const char16_t* label, Matrix33& value) override;
        void ReadVector3(const char16_t* label, Vector3& value) override;
        void ReadString(const char16_t* label, char16_t* buffer, int bufferSize) override;
        void ReadBool(const char16_t* label, bool& value) override;
        void ReadDouble(const char16_t* label, double& value) override;
        void ReadFloat(const char16_t* label, float& value) override;
        void ReadInt(const char16_t* label, int& value) override;
        void ReadUnsignedInt(const char16_t* label, unsigned int& value) override;
        void ReadSingleLine(const char16_t* label, SingleLineArchivable& value) override;
        void ReadObject(const char16_t* label, Archivable& value) override;

        void WriteColor(const char16_t* label, const Color& value) override;
        void WriteIntRect(const char16_t* label, const Rectangle& value) override;
        void WriteIntVector2(const char16_t* label, const Point& value) override;
        void WriteIntPoint(const char16_t* label, const Point& value) override;
        void WriteVector4(const char16_t* label, const Quaternion& value) override;
        void WriteMatrix44(const char16_t* label, const Matrix44& value) override;
        void WriteMatrix33(const char16_t* label, const Matrix33& value) override;
        void WriteVector3(const char16_t* label, const Vector3& value) override;
        void WriteString(const char16_t* label, const char16_t* value) override;
        void WriteBool(const char16_t* label, const bool& value) override;
        void WriteDouble(const char16_t* label, const double& value) override;
        void WriteFloat(const char16_t* label, const float& value) override;
        void WriteInt(const char16_t* label, const int& value) override;
        void WriteUnsignedInt(const char16_t* label, const unsigned int& value) override;
        void WriteSingleLine(const char16_t* label, SingleLineArchivable& value) override;
        void WriteObject(const char16_t* label, Archivable& value) override;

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
