#pragma once
// An enumeration stored under its key as the value's name (see EnumText.h),
// in every archive form: the text form shows the quoted name, the binary form
// a counted string. Records reach it as io.Enum(u"armorType", m_ArmorType);
// the scope is found from the member's type, or given by a tag when the
// member is an int: io.Enum(u"armorType", m_ArmorTypeAsInt, ArmorType{}).
//
// Reading always assigns: an unknown name, and a key that is missing from a
// text file, give -1 with the conversion report ("Invalid" gives -1 silently),
// so the field never keeps a stale value. Writing a value that has no name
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

    template <class Scope, class V>
        requires(std::is_same_v<V, typename Scope::Enum> || std::is_same_v<V, int>)
    void Read(Archive& archive, const char16_t* label, V& value)
    {
        FixedString<NAME_CAPACITY> name;
        archive.ReadString(label, name.GetData(), NAME_CAPACITY);
        value = static_cast<V>(Scope::FromName(name.Get()));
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
