/*
 * Lets a record's Transfer template, written once against the reader's method names, save the
 * record as well. Each call goes straight to the archive, so the values are written in the order
 * the template names them. The adapter keeps nothing but a reference to that archive, and
 * enumerations and counted containers go through the same field helpers that read them.
 */
#pragma once
// The writing half of a record's key list: the same method names as
// ArchiveReader (see there), each calling the archive's matching write.

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Archive/ArchiveEnumField.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/StringBuffer.h"

namespace Kvar
{
    class ArchiveWriter
    {
    public:
        // Templates test this at compile time, as ArchiveValueReport::ReportIf does, to leave out
        // code that only makes sense after a read.
        static constexpr bool IS_READING = false;

        explicit ArchiveWriter(Archive& archive) : m_Archive(archive) {}

        Archive& GetArchive() const { return m_Archive; }
        // Every value is written: see ArchiveReader::Holds.
        bool Holds(const char16_t*) const { return true; }

        // Values come by const reference where the reader takes them mutable, so the same calls
        // also accept the members of a const record.
        void Int(const char16_t* label, const int& value) { m_Archive.WriteInt(label, value); }
        void UnsignedInt(const char16_t* label, const unsigned int& value) { m_Archive.WriteUnsignedInt(label, value); }
        void Bits(const char16_t* label, const unsigned int& value, int bitCount) { m_Archive.WriteBits(label, value, bitCount); }
        void Float(const char16_t* label, const float& value) { m_Archive.WriteFloat(label, value); }
        void Double(const char16_t* label, const double& value) { m_Archive.WriteDouble(label, value); }
        void Bool(const char16_t* label, const bool& value) { m_Archive.WriteBool(label, value); }

        template <int N>
        void String(const char16_t* label, const FixedString<N>& value)
        {
            // No capacity is passed, unlike the read: the text is written up to its own
            // terminator.
            m_Archive.WriteString(label, value.Get());
        }
        void String(const char16_t* label, StringBuffer value) { m_Archive.WriteString(label, value.m_Buffer); }

        void Vector3(const char16_t* label, const ::Kvar::Vector3& value) { m_Archive.WriteVector3(label, value); }
        void Vector4(const char16_t* label, const ::Kvar::Quaternion& value) { m_Archive.WriteVector4(label, value); }
        void Matrix33(const char16_t* label, const ::Kvar::Matrix33& value) { m_Archive.WriteMatrix33(label, value); }
        void Matrix44(const char16_t* label, const ::Kvar::Matrix44& value) { m_Archive.WriteMatrix44(label, value); }
        void Color(const char16_t* label, const ::Kvar::Color& value) { m_Archive.WriteColor(label, value); }
        void IntRect(const char16_t* label, const ::Kvar::Rectangle& value) { m_Archive.WriteIntRect(label, value); }
        void IntVector2(const char16_t* label, const ::Kvar::Point& value) { m_Archive.WriteIntVector2(label, value); }
        void IntPoint(const char16_t* label, const ::Kvar::Point& value) { m_Archive.WriteIntPoint(label, value); }

        // The object is not const because the archive's WriteObject takes it as a mutable
        // reference.
        void Object(const char16_t* label, Archivable& value) { m_Archive.WriteObject(label, value); }
        void SingleLine(const char16_t* label, SingleLineArchivable& value) { m_Archive.WriteSingleLine(label, value); }

        template <class E>
            requires std::is_enum_v<E>
        void Enum(const char16_t* label, const E& value)
        {
            ArchiveEnumField::Write(m_Archive, label, value);
        }
        // Only the type of the unnamed last argument is used, to pick the scope; its value is
        // ignored.
        template <class Scope>
        void Enum(const char16_t* label, const int& value, Scope)
        {
            ArchiveEnumField::Write<Scope>(m_Archive, label, value);
        }

        template <class Container, class... Form>
        void Counted(const char16_t* countKey, const char16_t* itemKey, const Container& data, Form... form)
        {
            ArchiveCountedField::Write(m_Archive, countKey, itemKey, data, form...);
        }

    private:
        // Borrowed, so the archive must outlive this adapter.
        Archive& m_Archive;
    };
}
