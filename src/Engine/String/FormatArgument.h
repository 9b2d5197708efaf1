#pragma once
// The printf engine of 16-bit text. Every printf-style function of the system
// boxes its arguments into an array of FormatArgument (a small tagged value)
// and hands it to one engine, so a wrong argument type or a missing argument
// is a reported assertion and a placeholder, never undefined behaviour.
//
// Grammar: %[flags -+ 0#][width|*][.precision|.*][h|l|ll]conversion with the
// conversions d i u x X o c s f F e E g G and %%. "%s" takes 16-bit text.
// Numbers are produced by the C library in the "C" locale and widened.

#include "Engine/String/StringBuffer.h"

#include <concepts>
#include <cstdint>
#include <type_traits>

namespace Kvar
{
    struct FormatArgument
    {
        enum class Kind : uint8_t
        {
            Int32,
            UInt32,
            Int64,
            UInt64,
            Double,
            String,
            Char,
        };

        Kind kind;
        union
        {
            int64_t i;
            uint64_t u;
            double d;
            const char16_t* s;
        };
    };

    // Any string holder that shows its text through Get() formats as "%s".
    template <class T>
    concept WideTextHolder = requires(const T& t) {
        { t.Get() } -> std::convertible_to<const char16_t*>;
    };

    namespace Detail
    {
        template <class T>
        FormatArgument BoxFormatArgument(const T& value)
        {
            FormatArgument a;
            if constexpr (WideTextHolder<T>)
            {
                a.kind = FormatArgument::Kind::String;
                a.s = value.Get();
            }
            else if constexpr (std::is_convertible_v<T, const char16_t*> && !std::is_arithmetic_v<T>)
            {
                a.kind = FormatArgument::Kind::String;
                a.s = value;
            }
            else if constexpr (std::is_same_v<T, char16_t>)
            {
                a.kind = FormatArgument::Kind::Char;
                a.u = value;
            }
            else if constexpr (std::is_floating_point_v<T>)
            {
                a.kind = FormatArgument::Kind::Double;
                a.d = double(value);
            }
            else if constexpr (std::is_enum_v<T>)
            {
                return BoxFormatArgument(static_cast<std::underlying_type_t<T>>(value));
            }
            else if constexpr (std::is_integral_v<T>)
            {
                if constexpr (std::is_signed_v<T>)
                {
                    a.kind = sizeof(T) > 4 ? FormatArgument::Kind::Int64 : FormatArgument::Kind::Int32;
                    a.i = int64_t(value);
                }
                else
                {
                    a.kind = sizeof(T) > 4 ? FormatArgument::Kind::UInt64 : FormatArgument::Kind::UInt32;
                    a.u = uint64_t(value);
                }
            }
            else
            {
                static_assert(sizeof(T) == 0, "this type cannot be a format argument");
            }
            return a;
        }
    }

    // Formats into dest (always terminated when its capacity is at least 1).
    // Returns false when the text was cut or the capacity was below 1; an
    // argument mismatch is reported where found and is not a failure.
    bool FormatArguments(StringBuffer dest, const char16_t* format, const FormatArgument* arguments, int argumentCount);

    template <class... Args>
    bool FormatInto(StringBuffer dest, const char16_t* format, const Args&... args)
    {
        if constexpr (sizeof...(Args) == 0)
        {
            return FormatArguments(dest, format, nullptr, 0);
        }
        else
        {
            const FormatArgument boxed[] = {Detail::BoxFormatArgument(args)...};
            return FormatArguments(dest, format, boxed, int(sizeof...(Args)));
        }
    }
}
