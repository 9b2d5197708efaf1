/*
 * Keeps archive calls as a flat list of entries in memory instead of encoding them. Reads and
 * writes both append to m_Trace through Record; reads also take the next entry of m_Replay through
 * Replay and copy its value out only if the call matches. Nested objects run their own Read or
 * Write against the same archive, between an opening and a closing marker entry, so nesting shows
 * in the flat list. A mismatch never stops a read: the value stays as it was, the trace goes on,
 * and FirstDifference finds the place afterwards.
 */
#include "Support/TraceArchive.h"

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Math/Point.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Platform/TextConversion.h"
#include "Engine/Render/Color.h"
#include "Engine/String/String.h"

#include <bit>
#include <sstream>

namespace Kvar::Test
{
    namespace
    {
        // Widens a value to 64 bits without changing its pattern: 1.0f becomes 0x3F800000, and the
        // int -1 becomes 0xFFFFFFFF, since four-byte values pass through uint32_t and are not
        // sign-extended. Other sizes, such as bool, are converted by value.
        template <class T>
        uint64_t ToBits(const T& value)
        {
            if constexpr (sizeof(T) == 8)
                return std::bit_cast<uint64_t>(value);
            else if constexpr (sizeof(T) == 4)
                return std::bit_cast<uint32_t>(value);
            else
                return uint64_t(value);
        }

        // The inverse of ToBits for the same T. Four-byte types use the low 32 bits alone, so
        // 0xFFFFFFFF read as an int gives -1 again.
        template <class T>
        T FromBits(uint64_t bits)
        {
            if constexpr (sizeof(T) == 8)
                return std::bit_cast<T>(bits);
            else if constexpr (sizeof(T) == 4)
                return std::bit_cast<T>(uint32_t(bits));
            else
                return T(bits);
        }

        // The float components of the compound kinds, in stored order.
        std::vector<float*> Components(Color& c) { return {&c.r, &c.g, &c.b, &c.a}; }
        std::vector<float*> Components(Quaternion& q) { return {&q.x, &q.y, &q.z, &q.w}; }
        std::vector<float*> Components(Vector3& v) { return {&v.x, &v.y, &v.z}; }

        std::vector<float*> Components(Matrix33& m)
        {
            std::vector<float*> result;
            for (int i = 0; i < 9; ++i)
            {
                // Row by row: i = 5 gives m_Elements[1][2].
                result.push_back(&m.m_Elements[i / 3][i % 3]);
            }
            return result;
        }

        std::vector<float*> Components(Matrix44& m)
        {
            std::vector<float*> result;
            for (int i = 0; i < 16; ++i)
            {
                // Row by row with four columns: i = 6 gives m_Elements[1][2].
                result.push_back(&m.m_Elements[i / 4][i % 4]);
            }
            return result;
        }

        // Works on a copy because Components hands out pointers to mutable floats, which a const
        // value cannot give. The pointers are used only while the copy lives.
        template <class T>
        std::vector<uint64_t> FloatBits(const T& value)
        {
            T copy = value;
            std::vector<uint64_t> bits;
            for (float* f : Components(copy))
            {
                bits.push_back(ToBits(*f));
            }
            return bits;
        }
    }

    // A null label is stored as an empty one, as a u16string cannot be built from a null pointer;
    // the two therefore compare equal in SameCall.
    void TraceArchive::Record(const char16_t* operation, const char16_t* label, std::vector<uint64_t> bits,
                              std::u16string text, int bitCount)
    {
        m_Trace.push_back({operation, label != nullptr ? label : u"", bitCount, std::move(bits), std::move(text)});
    }

    // Moves on by one entry whether or not the caller can use it, so one mismatched call does not
    // hold up the entries behind it. The pointer stays valid because m_Replay is not changed after
    // construction. An archive made without a replay gives null at once, and its reads leave their
    // values alone.
    const TraceEntry* TraceArchive::Replay()
    {
        if (m_Next < m_Replay.size())
        {
            return &m_Replay[m_Next++];
        }
        return nullptr;
    }

    // Bounds a count by the entries left, ignoring both byte sizes. With 10 entries, 3 of them
    // taken, and items of at least 2 lines, the answer is 7 / 2 = 3. A line count below 1 is
    // treated as 1, which avoids dividing by zero.
    int64_t TraceArchive::GetMaxItemsLeft(int, int smallestItemLines, int)
    {
        return int64_t(m_Replay.size() - m_Next) / (smallestItemLines > 1 ? smallestItemLines : 1);
    }

    // Records the call first, so that m_Trace.back() is this very call when the replayed entry is
    // compared with it. The value is written only if operation, label and bit count agree and the
    // entry holds exactly one component; otherwise the caller's value is kept. The recorded read
    // entry carries no value, which is enough because traces are compared by call.
    template <class T>
    void TraceArchive::ReadScalar(const char16_t* operation, const char16_t* label, T& value, int bitCount)
    {
        Record(operation, label, {}, {}, bitCount);
        const TraceEntry* entry = Replay();
        if (entry != nullptr && entry->SameCall(m_Trace.back()) && entry->bits.size() == 1)
        {
            value = FromBits<T>(entry->bits[0]);
        }
    }

    // The compound counterpart of ReadScalar: the component pointers lead into the caller's value,
    // and it is filled completely or not at all. The count check keeps a Vector3 from taking an
    // entry that does not hold three floats.
    template <class T>
    void TraceArchive::ReadFloats(const char16_t* operation, const char16_t* label, T& value)
    {
        Record(operation, label);
        const TraceEntry* entry = Replay();
        const std::vector<float*> components = Components(value);
        if (entry != nullptr && entry->SameCall(m_Trace.back()) && entry->bits.size() == components.size())
        {
            for (size_t i = 0; i < components.size(); ++i)
            {
                *components[i] = FromBits<float>(entry->bits[i]);
            }
        }
    }

    // The width is part of the match, so a field written with 3 bits and read with 4 keeps its old
    // value and shows up as a difference.
    void TraceArchive::ReadBits(const char16_t* label, unsigned int& value, int bitCount)
    {
        ReadScalar(u"Bits", label, value, bitCount);
    }

    void TraceArchive::ReadColor(const char16_t* label, Color& value) { ReadFloats(u"Color", label, value); }
    void TraceArchive::ReadVector4(const char16_t* label, Quaternion& value) { ReadFloats(u"Vector4", label, value); }
    void TraceArchive::ReadMatrix44(const char16_t* label, Matrix44& value) { ReadFloats(u"Matrix44", label, value); }
    void TraceArchive::ReadMatrix33(const char16_t* label, Matrix33& value) { ReadFloats(u"Matrix33", label, value); }
    void TraceArchive::ReadVector3(const char16_t* label, Vector3& value) { ReadFloats(u"Vector3", label, value); }

    // Each edge was stored as 32 unsigned bits; the conversion to int brings the sign back, so
    // 0xFFFFFFFB becomes -5.
    void TraceArchive::ReadIntRect(const char16_t* label, Rectangle& value)
    {
        Record(u"IntRect", label);
        const TraceEntry* entry = Replay();
        if (entry != nullptr && entry->SameCall(m_Trace.back()) && entry->bits.size() == 4)
        {
            value.left = int(entry->bits[0]);
            value.top = int(entry->bits[1]);
            value.right = int(entry->bits[2]);
            value.bottom = int(entry->bits[3]);
        }
    }

    void TraceArchive::ReadIntVector2(const char16_t* label, Point& value)
    {
        Record(u"IntVector2", label);
        const TraceEntry* entry = Replay();
        if (entry != nullptr && entry->SameCall(m_Trace.back()) && entry->bits.size() == 2)
        {
            value.x = int(entry->bits[0]);
            value.y = int(entry->bits[1]);
        }
    }

    void TraceArchive::ReadIntPoint(const char16_t* label, Point& value)
    {
        Record(u"IntPoint", label);
        const TraceEntry* entry = Replay();
        if (entry != nullptr && entry->SameCall(m_Trace.back()) && entry->bits.size() == 2)
        {
            value.x = int(entry->bits[0]);
            value.y = int(entry->bits[1]);
        }
    }

    // An entry is consumed even when the buffer is null or has no room, which keeps later reads
    // aligned with the replay.
    void TraceArchive::ReadString(const char16_t* label, char16_t* buffer, int bufferSize)
    {
        Record(u"String", label);
        const TraceEntry* entry = Replay();
        if (entry != nullptr && entry->SameCall(m_Trace.back()) && buffer != nullptr && bufferSize > 0)
        {
            String::Copy(StringBuffer(buffer, bufferSize), entry->text.c_str());
        }
    }

    void TraceArchive::ReadBool(const char16_t* label, bool& value) { ReadScalar(u"Bool", label, value); }
    void TraceArchive::ReadDouble(const char16_t* label, double& value) { ReadScalar(u"Double", label, value); }
    void TraceArchive::ReadFloat(const char16_t* label, float& value) { ReadScalar(u"Float", label, value); }
    void TraceArchive::ReadInt(const char16_t* label, int& value) { ReadScalar(u"Int", label, value); }

    void TraceArchive::ReadUnsignedInt(const char16_t* label, unsigned int& value)
    {
        ReadScalar(u"UnsignedInt", label, value);
    }

    // The markers' replayed entries are stepped over without a comparison. Both Replay calls are
    // needed: without the first, the value's own first read would be matched against the opening
    // marker.
    void TraceArchive::ReadSingleLine(const char16_t* label, SingleLineArchivable& value)
    {
        Record(u"SingleLine", label);
        Replay();
        value.Read(label, *this);
        Record(u"EndSingleLine", label);
        Replay();
    }

    // Uses the same two-marker scheme as ReadSingleLine, but the object's Read gets no label.
    void TraceArchive::ReadObject(const char16_t* label, Archivable& value)
    {
        Record(u"Object", label);
        Replay();
        value.Read(*this);
        Record(u"EndObject", label);
        Replay();
    }

    // The whole value is recorded, not cut down to bitCount.
    void TraceArchive::WriteBits(const char16_t* label, const unsigned int& value, int bitCount)
    {
        Record(u"Bits", label, {value}, {}, bitCount);
    }

    void TraceArchive::WriteColor(const char16_t* label, const Color& value) { Record(u"Color", label, FloatBits(value)); }
    void TraceArchive::WriteVector4(const char16_t* label, const Quaternion& value)
    {
        Record(u"Vector4", label, FloatBits(value));
    }
    void TraceArchive::WriteMatrix44(const char16_t* label, const Matrix44& value)
    {
        Record(u"Matrix44", label, FloatBits(value));
    }

    void TraceArchive::WriteMatrix33(const char16_t* label, const Matrix33& value)
    {
        Record(u"Matrix33", label, FloatBits(value));
    }

    void TraceArchive::WriteVector3(const char16_t* label, const Vector3& value)
    {
        Record(u"Vector3", label, FloatBits(value));
    }

    // The casts to uint32_t keep a negative edge to 32 bits, the form ReadIntRect expects.
    void TraceArchive::WriteIntRect(const char16_t* label, const Rectangle& value)
    {
        Record(u"IntRect", label,
               {uint32_t(value.left), uint32_t(value.top), uint32_t(value.right), uint32_t(value.bottom)});
    }

    void TraceArchive::WriteIntVector2(const char16_t* label, const Point& value)
    {
        Record(u"IntVector2", label, {uint32_t(value.x), uint32_t(value.y)});
    }

    void TraceArchive::WriteIntPoint(const char16_t* label, const Point& value)
    {
        Record(u"IntPoint", label, {uint32_t(value.x), uint32_t(value.y)});
    }

    // Null is recorded as empty text, so a replay cannot tell the two apart.
    void TraceArchive::WriteString(const char16_t* label, const char16_t* value)
    {
        Record(u"String", label, {}, value != nullptr ? value : u"");
    }

    void TraceArchive::WriteBool(const char16_t* label, const bool& value) { Record(u"Bool", label, {ToBits(value)}); }
    void TraceArchive::WriteDouble(const char16_t* label, const double& value) { Record(u"Double", label, {ToBits(value)}); }
    void TraceArchive::WriteFloat(const char16_t* label, const float& value) { Record(u"Float", label, {ToBits(value)}); }
    void TraceArchive::WriteInt(const char16_t* label, const int& value) { Record(u"Int", label, {ToBits(value)}); }

    void TraceArchive::WriteUnsignedInt(const char16_t* label, const unsigned int& value)
    {
        Record(u"UnsignedInt", label, {value});
    }

    // The marker names must stay equal to those in ReadSingleLine, or matching records would be
    // reported as different.
    void TraceArchive::WriteSingleLine(const char16_t* label, SingleLineArchivable& value)
    {
        Record(u"SingleLine", label);
        value.Write(label, *this);
        Record(u"EndSingleLine", label);
    }

    void TraceArchive::WriteObject(const char16_t* label, Archivable& value)
    {
        Record(u"Object", label);
        value.Write(*this);
        Record(u"EndObject", label);
    }

    // Compares calls only, not the values they carry. If three calls were written and the first
    // two were read alike, the result starts with "call 2: written" and ends with "read
    // (nothing)".
    std::string FirstDifference(const std::vector<TraceEntry>& written, const std::vector<TraceEntry>& read)
    {
        auto describe = [](const std::vector<TraceEntry>& trace, size_t i) {
            if (i >= trace.size())
            {
                return std::string("(nothing)");
            }
            return Platform::ToUtf8(trace[i].operation.c_str()) + " \"" + Platform::ToUtf8(trace[i].label.c_str()) +
                   "\" bits " + std::to_string(trace[i].bitCount);
        };
        // The longer length is used, so surplus calls at the end of either trace count as a
        // difference.
        const size_t count = written.size() > read.size() ? written.size() : read.size();
        for (size_t i = 0; i < count; ++i)
        {
            if (i >= written.size() || i >= read.size() || !written[i].SameCall(read[i]))
            {
                std::ostringstream text;
                text << "call " << i << ": written " << describe(written, i) << ", read " << describe(read, i);
                return text.str();
            }
        }
        return {};
    }
}
