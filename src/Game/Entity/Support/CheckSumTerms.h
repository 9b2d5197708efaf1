#pragma once
// One list of terms per record gives both its checksum and its sync-log line,
// as one key list gives Read and Write: a record lists its terms once in a
// member template run with either adapter, so a term added to the checksum
// cannot be missed by the line or the other way round.
//
//     template <class Terms>
//     void ListCheckSumTerms(Terms& terms) const
//     {
//         terms.Term(u"Ba=", CalculateTransformCheckSum(GetBasis()));
//         terms.Term(u" , AT=", IAttacker::GetCheckSum());
//         terms.Unlabelled(IStats::GetCheckSum());
//     }
//
// A labelled term is summed and written as its label followed by the value
// as a signed decimal; an unlabelled term is summed only (a part that writes
// lines of its own, or one the line has never shown). A label carries the
// separator that stands before it in the line, so the line's text stays as
// the logs of other machines expect it.
//
// CheckSumTermTotal sums the terms for GetCheckSum, CheckSumTermLine writes
// the labelled ones as the sync-log line. The position reduction sums each
// in-sector float on its own (CalculatePositionCheckSum);
// tests/Game/Entity/Support/SyncCheckSumTest.cpp pins the reductions' known
// answers.

#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"

#include <cstdint>

namespace Kvar
{
    class CheckSumTermTotal
    {
    public:
        void Term(const char16_t* /*label*/, uint32_t value) { m_Total += value; }
        void Unlabelled(uint32_t value) { m_Total += value; }
        uint32_t Get() const { return m_Total; }

    private:
        uint32_t m_Total = 0;
    };

    class CheckSumTermLine
    {
    public:
        static constexpr int CAPACITY = 512;

        void Term(const char16_t* label, uint32_t value)
        {
            FixedString<64> term;
            String::Format(term, u"%s%d", label, int(value));
            String::Append(m_Line, term.Get());
        }
        void Unlabelled(uint32_t /*value*/) {}
        // Fixed text between or around the terms (the line's start or end).
        void Text(const char16_t* text) { String::Append(m_Line, text); }
        const char16_t* Get() const { return m_Line.Get(); }

    private:
        FixedString<CAPACITY> m_Line;
    };

    // The sum of the record's terms.
    template <class Record>
    uint32_t SumCheckSumTerms(const Record& record)
    {
        CheckSumTermTotal total;
        record.ListCheckSumTerms(total);
        return total.Get();
    }
}
