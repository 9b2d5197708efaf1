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
//   - Hostile input does not stop a read: a failure is reported where it is
//     found, with where the read stands (file, line number, label and line
//     as read; key and byte offset), the read goes on, and the archive's
//     failed state is set and stays set. Only the first failure of an
//     archive is reported: what a failed read goes on to find is mostly an
//     echo of it. The caller checks HasReadFailed() once, after its last
//     read (a file loader through FileArchive::FinishRead, which also fails
//     input left unread), and refuses to use (or to pass on) what it read.
//     A missing text label is not a failure: the value keeps its default and
//     is reported.
//   - A value added to a record after files of it were written is read only
//     when HoldsLaterValue says the file holds it: a text file tells by its
//     next key, a form without keys by what its reader was told of the file
//     (SetOmitsLaterValues, from the file's version). Absent, the variable
//     keeps its value and nothing is reported.
//   - A value must be read whole: a number outside its type's range, text
//     after a value, a string longer than its buffer or holding a NUL, and
//     an enumeration name that names nothing fail the read rather than keep
//     part of what the file said.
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

// The typed value operations every archive form implements, in slot order,
// as X(name, the parameters after the label). Archive declares them pure;
// each form declares its overrides at once with KVAR_ARCHIVE_VALUE_OVERRIDES,
// so the signatures are written here alone.
#define KVAR_ARCHIVE_VALUE_READS(X)                                                       \
    X(ReadColor, Color& value)                                                            \
    X(ReadIntRect, Rectangle& value)                                                      \
    /* An integer pair used as a size ("frameSize"). */                                   \
    X(ReadIntVector2, Point& value)                                                       \
    /* An integer pair used as a position ("startTopLeft"). */                            \
    X(ReadIntPoint, Point& value)                                                         \
    /* Four floats in order (x, y, z, w): a rotation or any four-float vector. */         \
    X(ReadVector4, Quaternion& value)                                                     \
    X(ReadMatrix44, Matrix44& value)                                                      \
    X(ReadMatrix33, Matrix33& value)                                                      \
    X(ReadVector3, Vector3& value)                                                        \
    /* Stores at most bufferSize - 1 units and always terminates the buffer. */           \
    X(ReadString, char16_t* buffer, int bufferSize)                                       \
    X(ReadBool, bool& value)                                                              \
    X(ReadDouble, double& value)                                                          \
    X(ReadFloat, float& value)                                                            \
    X(ReadInt, int& value)                                                                \
    X(ReadUnsignedInt, unsigned int& value)                                               \
    X(ReadSingleLine, SingleLineArchivable& value)                                        \
    X(ReadObject, Archivable& value)

#define KVAR_ARCHIVE_VALUE_WRITES(X)                                                      \
    X(WriteColor, const Color& value)                                                     \
    X(WriteIntRect, const Rectangle& value)                                               \
    X(WriteIntVector2, const Point& value)                                                \
    X(WriteIntPoint, const Point& value)                                                  \
    X(WriteVector4, const Quaternion& value)                                              \
    X(WriteMatrix44, const Matrix44& value)                                               \
    X(WriteMatrix33, const Matrix33& value)                                               \
    X(WriteVector3, const Vector3& value)                                                 \
    X(WriteString, const char16_t* value)                                                 \
    X(WriteBool, const bool& value)                                                       \
    X(WriteDouble, const double& value)                                                   \
    X(WriteFloat, const float& value)                                                     \
    X(WriteInt, const int& value)                                                         \
    X(WriteUnsignedInt, const unsigned int& value)                                        \
    X(WriteSingleLine, SingleLineArchivable& value)                                       \
    X(WriteObject, Archivable& value)

#define KVAR_ARCHIVE_DECLARE_PURE(Name, ...) virtual void Name(const char16_t* label, __VA_ARGS__) = 0;
#define KVAR_ARCHIVE_DECLARE_OVERRIDE(Name, ...) void Name(const char16_t* label, __VA_ARGS__) override;

// In a form's class body: the overrides of every typed value operation (the
// bit fields, which have a default, are declared by the forms that store them).
#define KVAR_ARCHIVE_VALUE_OVERRIDES                         \
    KVAR_ARCHIVE_VALUE_READS(KVAR_ARCHIVE_DECLARE_OVERRIDE) \
    KVAR_ARCHIVE_VALUE_WRITES(KVAR_ARCHIVE_DECLARE_OVERRIDE)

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
        KVAR_ARCHIVE_VALUE_READS(KVAR_ARCHIVE_DECLARE_PURE)

        virtual void WriteBits(const char16_t* label, const unsigned int& value, int bitCount);
        KVAR_ARCHIVE_VALUE_WRITES(KVAR_ARCHIVE_DECLARE_PURE)

        // The most items the rest of the input can still hold, when an item
        // takes at least smallestItemBytes in the binary form, and in the text
        // form at least smallestItemLines lines, the first holding at least
        // firstLineBytes before its line break (the item's key, and a value
        // after it unless the item is an object). A stored count above it is
        // hostile and is refused before anything is reserved for it. Forms
        // that cannot tell (and archives that do not read) give INT64_MAX.
        virtual int64_t GetMaxItemsLeft(int smallestItemBytes, int smallestItemLines, int firstLineBytes);

        // Whether the file holds a value that later versions of its record
        // added, under label, next; consumes nothing.
        virtual bool HoldsLaterValue(const char16_t* label);
        // Set by the reader of a versioned file whose version predates the
        // later values: a form without keys then reads none of them.
        void SetOmitsLaterValues(bool omits) { m_OmitsLaterValues = omits; }

        // Sticky: once a read failed (short input, an unparsable value, an
        // unreadable line) this stays true for the archive's life.
        bool HasReadFailed() const { return m_ReadFailed; }
        // Sticky: a value could not be stored faithfully or a write failed.
        bool HasWriteFailed() const { return m_WriteFailed; }

        // Public for the composite fields built on the typed operations (a
        // count that cannot be right, a value with no name), which find
        // failures of their own. SetReadFailed sets the state without a word;
        // FailRead is the usual way: it reports what failed (a finished text)
        // with where the read stands (file, line or byte offset, the label),
        // but only for the archive's first failure, since what a failed read
        // goes on to find is mostly an echo of it. Later failures are quiet
        // until the archive is closed.
        void SetReadFailed() { m_ReadFailed = true; }
        void FailRead(const char16_t* label, const char16_t* text);
        void SetWriteFailed() { m_WriteFailed = true; }

        // Whether the last read of a value found none under its label (a key
        // missing from a text file): the variable was left as it was. Lets a
        // field built on a typed read tell a missing key from a read value.
        bool WasValueMissing() const { return m_WasValueMissing; }

    protected:
        // For an archive that is reused from the start (a bit stream restarted
        // for the next message): what failed belonged to the last use.
        void ClearFailedStates() { m_ReadFailed = m_WriteFailed = false; }

        // Delivers the report of FailRead; a form that knows where its read
        // stands adds that. By default the text alone.
        virtual void ReportReadFailure(const char16_t* label, const char16_t* text);

        void SetValueMissing(bool isMissing) { m_WasValueMissing = isMissing; }

    private:
        bool m_ReadFailed = false;
        bool m_WriteFailed = false;
        bool m_WasValueMissing = false;
        bool m_OmitsLaterValues = false;
    };
}
