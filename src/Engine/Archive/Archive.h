#pragma once
// Archives: every data file, settings file, saved game, record and network
// message body is read and written through Archive, a sequence of labelled
// values.
//
// How data flows. A loader calls one read per value, in a fixed order, with
// the value's label (its key) and the variable that receives it; a writer
// calls the matching writes in the same order with the same labels. Records
// do not call these operations one by one: they list their keys once in a
// Transfer template run by ArchiveReader and ArchiveWriter (see Archivable.h),
// so both directions make the same calls by construction.
//
// What every form guarantees:
//   - A read that finds no value leaves the variable as it was, so a record
//     initialises its members with their defaults before it reads.
//   - The binary and bit-stream forms store no labels: a different sequence
//     of reads misreads everything after it (the trace archive of the tests
//     names the first label that differs).
//   - Nothing is ever written outside a caller's buffer, whatever the input.
//   - Hostile input does not stop a read: each failure is reported once where
//     it is found, the read goes on, and the archive's failed state is set
//     and stays set. The caller checks HasReadFailed() once, after its last
//     read, and refuses to use (or to pass on) what it read. A missing text
//     label is not a failure: the value keeps its default and is reported.
//   - A value that a form cannot store faithfully (a text string holding a
//     double quote or a line break) is reported when it is written and sets
//     the write-failed state.
//   - A count read from the input (ArchiveCountedField) is checked against
//     what the rest of the input can hold (GetMaxItemsLeft) before anything
//     is reserved for it; a count that cannot be right fails the read.
//
// Compound values in the binary form are their components in order (Color
// red, green, blue, alpha; Vector3 x, y, z; matrices row by row; Point x, y;
// Rectangle left, top, right, bottom); the text form writes them on one
// line, matrices and objects as an indented block.
//
// The read checksum of the file forms is kept by FileArchive.

#include <cstdint>

namespace Kvar
{
    class Archivable;
    class SingleLineArchivable;
    class Color;
    class Matrix33;
    class Matrix44;
    class Vector3;
    class Quaternion;
    class Point;
    class Rectangle;

    class Archive
    {
    public:
        virtual ~Archive() = 0;

        // The bit count is honoured by the bit-stream form only; every other
        // form stores a whole unsigned int.
        virtual void ReadBits(const char16_t* label, unsigned int& value, int bitCount);
        virtual void ReadColor(const char16_t* label, Color& value) = 0;
        virtual void ReadIntRect(const char16_t* label, Rectangle& value) = 0;
        // An integer pair used as a size ("frameSize").
        virtual void ReadIntVector2(const char16_t* label, Point& value) = 0;
        // An integer pair used as a position ("startTopLeft").
        virtual void ReadIntPoint(const char16_t* label, Point& value) = 0;
        // Four floats in order (x, y, z, w): a rotation or any four-float vector.
        virtual void ReadVector4(const char16_t* label, Quaternion& value) = 0;
        virtual void ReadMatrix44(const char16_t* label, Matrix44& value) = 0;
        virtual void ReadMatrix33(const char16_t* label, Matrix33& value) = 0;
        virtual void ReadVector3(const char16_t* label, Vector3& value) = 0;
        // Stores at most bufferSize - 1 units and always terminates the buffer.
        virtual void ReadString(const char16_t* label, char16_t* buffer, int bufferSize) = 0;
        virtual void ReadBool(const char16_t* label, bool& value) = 0;
        virtual void ReadDouble(const char16_t* label, double& value) = 0;
        virtual void ReadFloat(const char16_t* label, float& value) = 0;
        virtual void ReadInt(const char16_t* label, int& value) = 0;
        virtual void ReadUnsignedInt(const char16_t* label, unsigned int& value) = 0;
        virtual void ReadSingleLine(const char16_t* label, SingleLineArchivable& value) = 0;
        virtual void ReadObject(const char16_t* label, Archivable& value) = 0;

        virtual void WriteBits(const char16_t* label, const unsigned int& value, int bitCount);
        virtual void WriteColor(const char16_t* label, const Color& value) = 0;
        virtual void WriteIntRect(const char16_t* label, const Rectangle& value) = 0;
        virtual void WriteIntVector2(const char16_t* label, const Point& value) = 0;
        virtual void WriteIntPoint(const char16_t* label, const Point& value) = 0;
        virtual void WriteVector4(const char16_t* label, const Quaternion& value) = 0;
        virtual void WriteMatrix44(const char16_t* label, const Matrix44& value) = 0;
        virtual void WriteMatrix33(const char16_t* label, const Matrix33& value) = 0;
        virtual void WriteVector3(const char16_t* label, const Vector3& value) = 0;
        virtual void WriteString(const char16_t* label, const char16_t* value) = 0;
        virtual void WriteBool(const char16_t* label, const bool& value) = 0;
        virtual void WriteDouble(const char16_t* label, const double& value) = 0;
        virtual void WriteFloat(const char16_t* label, const float& value) = 0;
        virtual void WriteInt(const char16_t* label, const int& value) = 0;
        virtual void WriteUnsignedInt(const char16_t* label, const unsigned int& value) = 0;
        virtual void WriteSingleLine(const char16_t* label, SingleLineArchivable& value) = 0;
        virtual void WriteObject(const char16_t* label, Archivable& value) = 0;

        // The most items the rest of the input can still hold, when an item
        // takes at least smallestItemBytes in the binary form and at least one
        // line in the text form. A stored count above it is hostile and is
        // refused before anything is reserved for it. Forms that cannot tell
        // (and archives that do not read) give INT64_MAX.
        virtual int64_t GetMaxItemsLeft(int smallestItemBytes);

        // Sticky: once a read failed (short input, an unparsable value, an
        // unreadable line) this stays true for the archive's life.
        bool HasReadFailed() const { return m_ReadFailed; }
        // Sticky: a value could not be stored faithfully or a write failed.
        bool HasWriteFailed() const { return m_WriteFailed; }

        // Public for the composite fields built on the typed operations (a
        // count that cannot be right, a value with no name), which find
        // failures of their own; they report first, then set the state.
        void SetReadFailed() { m_ReadFailed = true; }
        void SetWriteFailed() { m_WriteFailed = true; }

    protected:
        // For an archive that is reused from the start (a bit stream restarted
        // for the next message): what failed belonged to the last use.
        void ClearFailedStates() { m_ReadFailed = m_WriteFailed = false; }

    private:
        bool m_ReadFailed = false;
        bool m_WriteFailed = false;
    };
}
