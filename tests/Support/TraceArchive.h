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
        void WriteBits(const char16_t* label, const unsigned int& value, int bitCount) override;
        KVAR_ARCHIVE_VALUE_OVERRIDES

        // Every item takes at least one entry of the replay.
        int64_t GetMaxItemsLeft(int smallestItemBytes, int smallestItemLines, int firstLineBytes) override;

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
