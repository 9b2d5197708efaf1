#pragma once
// A test archive that records every call: operation, label and bit count,
// with the value. For every record, the trace of Write must equal the trace
// of Read; when they differ, FirstDifference names the first label that
// diverges instead of a garbled field further on.
//
// Reading from a TraceArchive made from a write trace replays the written
// values in order, so reads that depend on earlier values (a count, a
// version) take the same path as the writes did.

#include "Engine/Archive/Archive.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Kvar::Test
{
    struct TraceEntry
    {
        std::u16string operation;
        std::u16string label;
        int bitCount = 0;
        // The value: scalars as raw bits (floats and doubles bit for bit),
        // strings as text, compound values as their components' bits.
        std::vector<uint64_t> bits;
        std::u16string text;

        // Calls match when operation, label and bit count match.
        bool SameCall(const TraceEntry& other) const
        {
            return operation == other.operation && label == other.label && bitCount == other.bitCount;
        }
    };

    class TraceArchive : public Archive
    {
    public:
        TraceArchive() = default;
        explicit TraceArchive(std::vector<TraceEntry> replay) : m_Replay(std::move(replay)) {}
        ~TraceArchive() override = default;

        const std::vector<TraceEntry>& GetTrace() const { return m_Trace; }
        // True when every replayed entry was read.
        bool ReplayConsumed() const { return m_Next == m_Replay.size(); }

        void ReadBits(const char16_t* label, unsigned int& value, int bitCount) override;
        void ReadColor(const char16_t* label, Color& value) override;
        void ReadIntRect(const char16_t* label, Rectangle& value) override;
        void ReadIntVector2(const char16_t* label, Point& value) override;
        void ReadIntPoint(const char16_t* label, Point& value) override;
        void ReadVector4(const char16_t* label, Quaternion& value) override;
        void ReadMatrix44(const char16_t* label, Matrix44& value) override;
        void ReadMatrix33(const char16_t* label, Matrix33& value) override;
        void ReadVector3(const char16_t* label, Vector3& value) override;
        void ReadString(const char16_t* label, char16_t* buffer, int bufferSize) override;
        void ReadBool(const char16_t* label, bool& value) override;
        void ReadDouble(const char16_t* label, double& value) override;
        void ReadFloat(const char16_t* label, float& value) override;
        void ReadInt(const char16_t* label, int& value) override;
        void ReadUnsignedInt(const char16_t* label, unsigned int& value) override;
        void ReadSingleLine(const char16_t* label, SingleLineArchivable& value) override;
        void ReadObject(const char16_t* label, Archivable& value) override;

        void WriteBits(const char16_t* label, const unsigned int& value, int bitCount) override;
        void WriteColor(const char16_t* label, const Color& value) override;
        void WriteIntRect(const char16_t* label, const Rectangle& value) override;
        void WriteIntVector2(const char16_t* label, const Point& value) override;
        void WriteIntPoint(const char16_t* label, const Point& value) override;
        void WriteVector4(const char16_t* label, const Quaternion& value) override;
        void WriteMatrix44(const char16_t* label, const Matrix44& value) override;
        void WriteMatrix33(const char16_t* label, const Matrix33& value) override;
        void WriteVector3(const char16_t* label, const Vector3& value) override;
        void WriteString(const char16_t* label, const char16_t* value) override;
        void WriteBool(const char16_t* label, const bool& value) override;
        void WriteDouble(const char16_t* label, const double& value) override;
        void WriteFloat(const char16_t* label, const float& value) override;
        void WriteInt(const char16_t* label, const int& value) override;
        void WriteUnsignedInt(const char16_t* label, const unsigned int& value) override;
        void WriteSingleLine(const char16_t* label, SingleLineArchivable& value) override;
        void WriteObject(const char16_t* label, Archivable& value) override;

        // Every item takes at least one entry of the replay.
        int64_t GetMaxItemsLeft(int smallestItemBytes) override;

    private:
        void Record(const char16_t* operation, const char16_t* label, std::vector<uint64_t> bits = {},
                    std::u16string text = {}, int bitCount = 0);
        // The replayed entry for a read, or NULL past the end of the replay.
        const TraceEntry* Replay();
        template <class T>
        void ReadScalar(const char16_t* operation, const char16_t* label, T& value, int bitCount = 0);
        template <class T>
        void ReadFloats(const char16_t* operation, const char16_t* label, T& value);

        std::vector<TraceEntry> m_Trace;
        std::vector<TraceEntry> m_Replay;
        size_t m_Next = 0;
    };

    // "" when both traces make the same calls; else the index, operation and
    // label of the first call that differs in each.
    std::string FirstDifference(const std::vector<TraceEntry>& written, const std::vector<TraceEntry>& read);
}
