#pragma once
// The names a new galaxy gives its name-less stars and planets: the
// positions of the string-table entries whose ID holds "IDS_STARNAME_" (kind
// 0) or "IDS_PLANETNAME_" (kind 1), gathered once after the string table is
// loaded, at most 512 per kind in table order (later matches are dropped
// silently). The lists never change afterwards; each galaxy build takes a
// shuffled copy of each, stars first.
//
// The shuffle swaps every position i with a position drawn from the whole
// list (not the Fisher-Yates walk): exactly count draws on the stream it is
// handed, so every machine that shuffles the same list from the same stream
// state gets the same order and leaves the stream alike. An empty list draws
// nothing.
//
// The players' capital ship and star base name lists gather with the same
// substring walk (CollectStringIndices), with their race's prefixes.
//
// The generator shuffles the lists GalaxyGame::GetStarNames and
// GetPlanetNames hand in with Shuffle, stars first.

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/String/StringSystem.h"

#include <span>
#include <string_view>
#include <type_traits>

namespace Kvar
{
    class RandomStream;

    class NameSystem
    {
    public:
        static constexpr int MAX_NAMES = 512;

        struct Kind
        {
            enum : int
            {
                Star = 0,
                Planet = 1,
                Count = 2,
            };
        };

        // String-table positions, in the order they were added.
        using NameStringIndices = FixedVector<int, MAX_NAMES>;

        // The kind's ID prefix; NULL, reported, for a kind outside 0 and 1.
        static const char16_t* GetPrefix(int kind);

        // Fills both lists from g_StringSystem, stars then planets.
        void PickNames();
        // Empties both lists (the game's shut-down).
        void Clear();

        // Appends (never clears) the positions of the string-table entries
        // whose ID holds the prefix anywhere (case counts), in table order,
        // while the list has room; the rest are dropped without a report.
        template <class List>
        static void CollectStringIndices(const char16_t* prefix, List& list);

        // A shuffled copy of the kind's list; the list itself stays. An
        // unknown kind is reported and gives an empty copy without a draw.
        NameStringIndices GetShuffledIndices(int kind, RandomStream& stream) const;
        // The shuffle itself, for lists handed in from elsewhere.
        static NameStringIndices Shuffle(const NameStringIndices& list, RandomStream& stream);

        // The kind's list as gathered; empty for an unknown kind.
        std::span<const int> GetIndices(int kind) const;

    private:
        FixedArray<NameStringIndices, Kind::Count> m_Lists;
    };

    template <class List>
    void NameSystem::CollectStringIndices(const char16_t* prefix, List& list)
    {
        if (prefix == nullptr)
        {
            return;
        }
        const std::u16string_view wanted(prefix);
        const int count = g_StringSystem.GetStringCount();
        for (int i = 0; i < count && !list.IsFull(); ++i)
        {
            const char16_t* id = g_StringSystem.GetIDAt(i);
            if (id != nullptr && std::u16string_view(id).find(wanted) != std::u16string_view::npos)
            {
                list.Add(static_cast<std::remove_cvref_t<decltype(list[0])>>(i));
            }
        }
    }
}
