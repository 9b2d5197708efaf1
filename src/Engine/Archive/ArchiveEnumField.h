#pragma once
// An enumeration stored under its key as the value's name (see EnumText.h),
// in every archive form: the text form shows the quoted name, the binary form
// a counted string. Records reach it as io.Enum(u"armorType", m_ArmorType);
// the scope is found from the member's type, or given by a tag when the
// member is an int: io.Enum(u"armorType", m_ArmorTypeAsInt, ArmorType{}).
//
// Reading always assigns, so the field never keeps a stale value: "Invalid"
// gives -1 silently, a key missing from a text file -1 (the archive reports
// the key), and an unknown name -1 with the conversion report and where it
// stands; an unknown name fails the read, since writing it back as "Invalid"
// would lose it. Writing a value that has no name
// reports "s != NULL" and writes "Invalid", which reads back as -1, so the
// file stays loadable; the archive's write-failed state records the loss.
// No heap: the name lives in a 256-unit stack buffer.

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/EnumText.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"

#include <type_traits>

namespace Kvar::ArchiveEnumField
{
    inline constexpr int NAME_CAPACITY = 256;

    // An unknown name fails the read: -1 written back as "Invalid" would lose it.
    void FailUnknownName(Archive& archive, const char16_t* label, const char16_t* name);

    template <class Scope, class V>
        requires(std::is_same_v<V, typename Scope::Enum> || std::is_same_v<V, int>)
    void Read(Archive& archive, const char16_t* label, V& value)
    {
        FixedString<NAME_CAPACITY> name;
        archive.ReadString(label, name.GetData(), NAME_CAPACITY);
        value = static_cast<V>(-1);
        if (archive.WasValueMissing())
        {
            // Reported by the archive.
            return;
        }
        const int found = EnumText::Find(Scope::NAMES, Scope::EnumSize, name.Get());
        if (found == EnumText::NOT_FOUND)
        {
            FailUnknownName(archive, label, name.Get());
            return;
        }
        value = static_cast<V>(found);
    }

    template <class E>
        requires std::is_enum_v<E>
    void Read(Archive& archive, const char16_t* label, E& value)
    {
        Read<EnumScopeOf<E>>(archive, label, value);
    }

    template <class Scope>
    void Write(Archive& archive, const char16_t* label, int value)
    {
        const char16_t* name = Scope::ToName(value);
        if (!VerifyText(name != nullptr, u"s != NULL"))
        {
            name = u"Invalid";
            archive.SetWriteFailed();
        }
        archive.WriteString(label, name);
    }

    template <class E>
        requires std::is_enum_v<E>
    void Write(Archive& archive, const char16_t* label, E value)
    {
        Write<EnumScopeOf<E>>(archive, label, static_cast<int>(value));
    }
}
