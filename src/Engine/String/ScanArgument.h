#pragma once
// The scanner matching the printf engine: the C scanner's rules for 16-bit
// input, typed by boxing the destination pointers. Conversions d i u x f e g
// (with h, l, ll), c, n and %%; white space in the format skips any white
// space; other characters must match. Returns the number of fields converted
// and stored, or -1 when the input ended before the first conversion.

#include <cstdint>
#include <type_traits>

namespace Kvar
{
    struct ScanArgument
    {
        enum class Kind : uint8_t
        {
            Int32,
            UInt32,
            Int64,
            UInt64,
            Float,
            Double,
            Char,
        };

        Kind kind;
        void* p;
    };

    namespace Detail
    {
        template <class T>
        ScanArgument BoxScanArgument(T* p)
        {
            using K = ScanArgument::Kind;
            if constexpr (std::is_same_v<T, float>) return {K::Float, p};
            else if constexpr (std::is_same_v<T, double>) return {K::Double, p};
            else if constexpr (std::is_same_v<T, char16_t>) return {K::Char, p};
            else if constexpr (std::is_integral_v<T> && std::is_signed_v<T> && sizeof(T) == 4) return {K::Int32, p};
            else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T> && sizeof(T) == 4) return {K::UInt32, p};
            else if constexpr (std::is_integral_v<T> && std::is_signed_v<T> && sizeof(T) == 8) return {K::Int64, p};
            else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T> && sizeof(T) == 8) return {K::UInt64, p};
            else static_assert(sizeof(T) == 0, "this type cannot be a scan destination");
        }
    }

    int ScanArguments(const char16_t* input, const char16_t* format, const ScanArgument* arguments, int argumentCount);

    template <class... Args>
    int ScanFrom(const char16_t* input, const char16_t* format, Args*... args)
    {
        if constexpr (sizeof...(Args) == 0)
        {
            return ScanArguments(input, format, nullptr, 0);
        }
        else
        {
            const ScanArgument boxed[] = {Detail::BoxScanArgument(args)...};
            return ScanArguments(input, format, boxed, int(sizeof...(Args)));
        }
    }
}
