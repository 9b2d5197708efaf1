#pragma once
// Test doubles for the container tests: an element type that counts how it
// is built, copied, assigned and destroyed; a random stream that answers
// from a script and records the ranges asked for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::Test
{
    struct ProbeStats
    {
        int defaultConstructed = 0;
        int copyConstructed = 0;
        int assigned = 0;
        int destroyed = 0;
        int nextSerial = 0;
        std::vector<int> constructedSerials;
        std::vector<int> destroyedValues;
    };

    inline ProbeStats& Stats()
    {
        static ProbeStats s_Stats;
        return s_Stats;
    }

    inline void ResetStats()
    {
        Stats() = ProbeStats();
    }

    // value is the payload compared by ==; serial tells construction order.
    struct Probe
    {
        Probe()
            : serial(Stats().nextSerial++)
        {
            ++Stats().defaultConstructed;
            Stats().constructedSerials.push_back(serial);
        }

        explicit Probe(int v)
            : value(v)
            , serial(-1)
        {
        }

        Probe(const Probe& other)
            : value(other.value)
            , serial(-1)
        {
            ++Stats().copyConstructed;
        }

        Probe& operator=(const Probe& other)
        {
            ++Stats().assigned;
            value = other.value;
            return *this;
        }

        ~Probe()
        {
            ++Stats().destroyed;
            Stats().destroyedValues.push_back(value);
        }

        bool operator==(const Probe& other) const { return value == other.value; }

        int value = 0;
        int serial;
    };

    class ScriptedStream
    {
    public:
        explicit ScriptedStream(std::vector<int> draws)
            : m_Draws(std::move(draws))
        {
        }

        int RandomIndex(int rangeSize)
        {
            m_Ranges.push_back(rangeSize);
            if (m_Next >= m_Draws.size())
            {
                ADD_FAILURE() << "more draws than scripted";
                return 0;
            }
            return m_Draws[m_Next++];
        }

        const std::vector<int>& Ranges() const { return m_Ranges; }

    private:
        std::vector<int> m_Draws;
        size_t m_Next = 0;
        std::vector<int> m_Ranges;
    };

    // Draws from a fixed-seed generator, each in range; the ranges are kept.
    class SeededStream
    {
    public:
        explicit SeededStream(unsigned seed)
            : m_State(seed)
        {
        }

        int RandomIndex(int rangeSize)
        {
            m_State = m_State * 1103515245u + 12345u;
            const int draw = static_cast<int>((m_State >> 8) % static_cast<unsigned>(rangeSize));
            m_Draws.push_back(draw);
            return draw;
        }

        const std::vector<int>& Draws() const { return m_Draws; }

    private:
        unsigned m_State;
        std::vector<int> m_Draws;
    };

    // The shuffle as stated: take the k-th of the indices left, in order,
    // erasing it from a plain array each time.
    inline std::vector<int> ReferenceShuffleOrder(int count, const std::vector<int>& draws)
    {
        std::vector<int> left;
        for (int i = 0; i < count; ++i)
        {
            left.push_back(i);
        }
        std::vector<int> order;
        for (int draw : draws)
        {
            order.push_back(left[draw]);
            left.erase(left.begin() + draw);
        }
        return order;
    }
}
