#pragma once
// The reading half of a record's key list. A record's Transfer template calls
// io.Int(u"count", m_Count) and friends; run with an ArchiveReader each call
// is the archive's matching read, run with an ArchiveWriter (same method
// names) the matching write, so every label is written once in the code and
// both directions make the same calls in the same order.
//
// Composite shapes are reader/writer pairs beside these: enumerations stored
// by name (ArchiveEnumField.h) and counted containers
// (ArchiveCountedField.h). Records call them and never loop over counts
// themselves:
//
//     io.Enum(u"armorType", m_ArmorType);                 // ArmorType::Enum member
//     io.Enum(u"armorType", m_ArmorTypeInt, ArmorType{}); // int member
//     io.Counted(u"brushCount", u"brush", m_Brushes);     // any container kind
//     io.Counted(u"typeCount", u"frigateRoleType", m_Roles, FixedVectorForm::Plain);

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Archive/ArchiveEnumField.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/StringBuffer.h"

namespace Kvar
{
    class ArchiveReader
    {
    public:
        static constexpr bool IS_READING = true;

        explicit ArchiveReader(Archive& archive) : m_Archive(archive) {}

        Archive& GetArchive() const { return m_Archive; }
        // A value added to the record after files of it were written (see
        // Archive::HoldsLaterValue): if (io.Holds(u"key")) io.Float(u"key", m_Value);
        bool Holds(const char16_t* label) const { return m_Archive.HoldsLaterValue(label); }

        void Int(const char16_t* label, int& value) { m_Archive.ReadInt(label, value); }
        void UnsignedInt(const char16_t* label, unsigned int& value) { m_Archive.ReadUnsignedInt(label, value); }
        void Bits(const char16_t* label, unsigned int& value, int bitCount) { m_Archive.ReadBits(label, value, bitCount); }
        void Float(const char16_t* label, float& value) { m_Archive.ReadFloat(label, value); }
        void Double(const char16_t* label, double& value) { m_Archive.ReadDouble(label, value); }
        void Bool(const char16_t* label, bool& value) { m_Archive.ReadBool(label, value); }

        template <int N>
        void String(const char16_t* label, FixedString<N>& value)
        {
            m_Archive.ReadString(label, value.GetData(), N);
        }
        void String(const char16_t* label, StringBuffer value)
        {
            m_Archive.ReadString(label, value.m_Buffer, value.m_BufferSize);
        }

        void Vector3(const char16_t* label, ::Kvar::Vector3& value) { m_Archive.ReadVector3(label, value); }
        void Vector4(const char16_t* label, ::Kvar::Quaternion& value) { m_Archive.ReadVector4(label, value); }
        void Matrix33(const char16_t* label, ::Kvar::Matrix33& value) { m_Archive.ReadMatrix33(label, value); }
        void Matrix44(const char16_t* label, ::Kvar::Matrix44& value) { m_Archive.ReadMatrix44(label, value); }
        void Color(const char16_t* label, ::Kvar::Color& value) { m_Archive.ReadColor(label, value); }
        void IntRect(const char16_t* label, ::Kvar::Rectangle& value) { m_Archive.ReadIntRect(label, value); }
        void IntVector2(const char16_t* label, ::Kvar::Point& value) { m_Archive.ReadIntVector2(label, value); }
        void IntPoint(const char16_t* label, ::Kvar::Point& value) { m_Archive.ReadIntPoint(label, value); }

        void Object(const char16_t* label, Archivable& value) { m_Archive.ReadObject(label, value); }
        void SingleLine(const char16_t* label, SingleLineArchivable& value) { m_Archive.ReadSingleLine(label, value); }

        template <class E>
            requires std::is_enum_v<E>
        void Enum(const char16_t* label, E& value)
        {
            ArchiveEnumField::Read(m_Archive, label, value);
        }
        // A value kept as an int names its scope with a tag: io.Enum(u"side", m_Side, Side{}).
        template <class Scope>
        void Enum(const char16_t* label, int& value, Scope)
        {
            ArchiveEnumField::Read<Scope>(m_Archive, label, value);
        }

        template <class Container, class... Form>
        void Counted(const char16_t* countKey, const char16_t* itemKey, Container& data, Form... form)
        {
            ArchiveCountedField::Read(m_Archive, countKey, itemKey, data, form...);
        }

    private:
        Archive& m_Archive;
    };
}
