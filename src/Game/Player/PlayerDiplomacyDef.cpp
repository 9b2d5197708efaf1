/*
 * Sorts the string table's taunt IDs into one list per taunt type for a race and picks a random
 * text from them. Read loads the two race words first and then scans the whole table, since an ID
 * is kept only if its race word equals one of them. The lists hold table indices rather than text,
 * so they fit only the table they were built from, and GetRandomTaunt fetches the text when asked.
 */
#include "Game/Player/PlayerDiplomacyDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Core/Core.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        constexpr char16_t TAUNT_PREFIX[] = u"IDS_TAUNT_";
        // The array size counts the closing null, so one is taken off: 11 units give a length of
        // 10.
        constexpr int TAUNT_PREFIX_LENGTH = sizeof(TAUNT_PREFIX) / sizeof(TAUNT_PREFIX[0]) - 1;

        bool StartsWith(const char16_t* text, const char16_t* prefix, int prefixLength)
        {
            // Text shorter than the prefix is fine: its closing null differs from the prefix
            // character there, so the loop returns before reading past the end.
            for (int i = 0; i < prefixLength; ++i)
            {
                if (text[i] != prefix[i])
                {
                    return false;
                }
            }
            return true;
        }

        // The word that starts at text and ends before the next '_' or the end.
        int WordLength(const char16_t* text)
        {
            int length = 0;
            while (text[length] != u'\0' && text[length] != u'_')
            {
                ++length;
            }
            return length;
        }

        template <int N>
        bool IsWord(const char16_t* word, int length, const FixedString<N>& expected)
        {
            // Comparing lengths first makes this a whole-word match: "RED" does not match
            // "REDDER", nor the other way round.
            return length == expected.GetLength() && StartsWith(word, expected.Get(), length);
        }
    }

    template <class IO>
    void PlayerDiplomacyDef::TransferPrefixes(IO& io)
    {
        io.String(u"raceNameParsePrefix", raceNameParsePrefix);
        io.String(u"raceNameParsePrefixFallback", raceNameParsePrefixFallback);
    }

    // The template's body is only in this file, so these two instantiations let other source files
    // call it.
    template void PlayerDiplomacyDef::TransferPrefixes(ArchiveReader& io);
    template void PlayerDiplomacyDef::TransferPrefixes(ArchiveWriter& io);

    void PlayerDiplomacyDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        TransferPrefixes(io);
        // Must follow the prefixes, which decide the IDs to keep, and needs the string table to be
        // loaded already.
        BuildTauntLists(g_StringSystem);
    }

    void PlayerDiplomacyDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        TransferPrefixes(io);
    }

    void PlayerDiplomacyDef::BuildTauntLists(const StringSystem& strings)
    {
        // A reread starts afresh: appending to the old lists would keep the
        // taunts of an earlier table or earlier race words.
        for (StringIDVector& list : m_TauntLists)
        {
            list.Clear();
        }
        const int count = strings.GetStringCount();
        for (int i = 0; i < count; ++i)
        {
            AddTauntStringID(i, strings.GetIDAt(i));
        }
    }

    void PlayerDiplomacyDef::AddTauntStringID(int stringIndex, const char16_t* stringID)
    {
        // Only an ID that begins with the prefix is parsed: one that merely
        // contains it would have its first characters taken for the prefix.
        if (stringID == nullptr || !StartsWith(stringID, TAUNT_PREFIX, TAUNT_PREFIX_LENGTH))
        {
            return;
        }
        // With the race word "RED", "IDS_TAUNT_RED_X_2" gives raceLength 3, then the kind word
        // "X"; the rest is ignored.
        const char16_t* raceWord = stringID + TAUNT_PREFIX_LENGTH;
        const int raceLength = WordLength(raceWord);
        if (!IsWord(raceWord, raceLength, raceNameParsePrefix) &&
            !IsWord(raceWord, raceLength, raceNameParsePrefixFallback))
        {
            return;
        }
        const char16_t* kindWord = raceWord + raceLength;
        // If the ID ends after the race word, there is no '_' to skip and the kind word is empty.
        if (*kindWord == u'_')
        {
            ++kindWord;
        }
        // IDs are at most 1023 units; a longer kind word matches no name anyway.
        FixedString<1024> kind;
        String::CopySubString(0, kind, std::min(WordLength(kindWord), 1023), kindWord);
        const TauntType::Enum type = TauntType::FromName(kind.Get());
        // Invalid is tested first so that it never serves as an index. Once a list is full, later
        // table entries are dropped.
        if (type == TauntType::Invalid || m_TauntLists[type].Size() >= MAX_TAUNTS_PER_TYPE)
        {
            return;
        }
        m_TauntLists[type].Add(stringIndex);
    }

    const char16_t* PlayerDiplomacyDef::GetRandomTaunt(TauntType::Enum type) const
    {
        if (type < 0 || type >= TauntType::EnumSize)
        {
            return nullptr;
        }
        const StringIDVector& taunts = m_TauntLists[type];
        // Checked before drawing, so an empty list returns null without using the random stream.
        // Callers must handle null.
        if (taunts.Size() == 0)
        {
            return nullptr;
        }
        const int stringIndex = taunts[g_Core.GetRandomStream().RandomIndex(taunts.Size())];
        return stringIndex != -1 ? g_StringSystem.GetStringAt(stringIndex) : nullptr;
    }
}
