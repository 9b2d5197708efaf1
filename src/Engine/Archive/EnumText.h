#pragma once
// The text form of enumerations. Every enumeration stored in a file is stored
// as its name; each enumeration supplies its names once, in value order, and
// both directions come from that one list:
//
//     #define KVAR_ARMOR_TYPE(X) X(CapitalShip) X(VeryLight) X(Light)
//     KVAR_NAMED_ENUM(ArmorType, KVAR_ARMOR_TYPE)
//
// gives the scope ArmorType with ArmorType::Enum (Invalid = -1, the named
// values from 0, EnumSize), ArmorType::NAMES, ArmorTypeToString and
// ArmorTypeFromString. A name that is not a C++ identifier (or differs from
// it) is given as XN(Identifier, u"Text").
//
// To text: a named value gives its name, -1 gives "Invalid", anything else is
// reported ("false", located in the enumeration's own header) and gives NULL.
// From text: an exact, case-sensitive match gives the value; "Invalid" gives -1
// silently; anything else reports "Failed to convert '%s' to an enum value.\n"
// and gives -1.
//
// Generic code reaches the same pair as Scope::ToName and Scope::FromName, and
// finds the scope of a value type E through EnumScopeOf<E> (a hidden friend
// that argument-dependent lookup finds from Scope::Enum), so a field routine
// given a member of type ArmorType::Enum needs no other hint.

#include "Engine/Debug/Verify.h"

#include <type_traits>

namespace Kvar
{
    namespace EnumText
    {
        enum class InvalidName
        {
            Named,   // -1 is written as "Invalid"
            Unnamed, // -1 has no text: it is out of range like any other value
        };

        enum class OutOfRange
        {
            Report,
            Silent,
        };

        const char16_t* ToText(const char16_t* const* names, int count, int value, InvalidName invalidName,
                               OutOfRange outOfRange, const char16_t* file, int line);
        int FromText(const char16_t* const* names, int count, const char16_t* text);
        // FromText without the report: -1 for "Invalid", NOT_FOUND for a name
        // that names nothing.
        constexpr int NOT_FOUND = -2;
        int Find(const char16_t* const* names, int count, const char16_t* text);
    }
}

namespace Kvar
{
    // The scope (the struct made by KVAR_NAMED_ENUM) of the value type E.
    template <class E>
    using EnumScopeOf = std::remove_pointer_t<decltype(KvarEnumScope(E{}))>;
}

#define KVAR_ENUM_VALUE(identifier) identifier,
#define KVAR_ENUM_VALUE_NAMED(identifier, text) identifier,
#define KVAR_ENUM_TEXT(identifier) u"" #identifier,
#define KVAR_ENUM_TEXT_NAMED(identifier, text) text,

// The trailing arguments, if any, are member declarations placed in the scope
// after Enum, for the few enumerations that carry a query of their own
// (defined out of line as Scope::Member).
#define KVAR_NAMED_ENUM_WITH_MEMBERS(Scope, LIST, INVALID_NAME, OUT_OF_RANGE, ...)                              \
    struct Scope                                                                                                \
    {                                                                                                           \
        enum Enum                                                                                               \
        {                                                                                                       \
            Invalid = -1,                                                                                       \
            LIST(KVAR_ENUM_VALUE, KVAR_ENUM_VALUE_NAMED) EnumSize                                               \
        };                                                                                                      \
        static constexpr const char16_t* NAMES[] = {LIST(KVAR_ENUM_TEXT, KVAR_ENUM_TEXT_NAMED)};                \
        static_assert(sizeof(NAMES) / sizeof(NAMES[0]) == EnumSize);                                            \
        static const char16_t* ToName(int value)                                                                \
        {                                                                                                       \
            return ::Kvar::EnumText::ToText(NAMES, EnumSize, value, ::Kvar::EnumText::INVALID_NAME,              \
                                            ::Kvar::EnumText::OUT_OF_RANGE, KVAR_WIDEN_LITERAL(__FILE__),       \
                                            __LINE__);                                                          \
        }                                                                                                       \
        static Enum FromName(const char16_t* text)                                                              \
        {                                                                                                       \
            return static_cast<Enum>(::Kvar::EnumText::FromText(NAMES, EnumSize, text));                        \
        }                                                                                                       \
        friend Scope* KvarEnumScope(Enum); /* only named in decltype, never called */                     \
        __VA_ARGS__                                                                                             \
    };                                                                                                          \
    inline const char16_t* Scope##ToString(int value) { return Scope::ToName(value); }                          \
    inline Scope::Enum Scope##FromString(const char16_t* text) { return Scope::FromName(text); }

#define KVAR_NAMED_ENUM_WITH(Scope, LIST, INVALID_NAME, OUT_OF_RANGE) \
    KVAR_NAMED_ENUM_WITH_MEMBERS(Scope, LIST, INVALID_NAME, OUT_OF_RANGE)

// The list macro takes two arguments: X for a plain identifier and XN for an
// identifier with a text of its own: #define LIST(X, XN) X(A) XN(B, u"b-text")
#define KVAR_NAMED_ENUM(Scope, LIST) KVAR_NAMED_ENUM_WITH(Scope, LIST, InvalidName::Named, OutOfRange::Report)
