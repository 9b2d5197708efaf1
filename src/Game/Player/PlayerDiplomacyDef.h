#pragma once
// The diplomacy part of a race definition: the two race words that pick the
// race's taunts out of the string table, and the taunt lists built from them
// on every read. The lists hold string table positions, so they belong to
// the table that was loaded when the definition was read; with no table
// loaded (the conversion tool loads none) they stay empty. Only the two
// words are stored.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/String/FixedString.h"
#include "Game/AI/TauntType.h"

namespace Kvar
{
    class StringSystem;

    class PlayerDiplomacyDef : public Archivable
    {
    public:
        static constexpr int MAX_TAUNTS_PER_TYPE = 7;
        using StringIDVector = FixedVector<int, MAX_TAUNTS_PER_TYPE>;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Empties the lists, then files every taunt ID of the table that
        // belongs to this race.
        void BuildTauntLists(const StringSystem& strings);
        // Files one string table entry if its ID is "IDS_TAUNT_", one of the
        // race words, '_', a taunt kind and optionally '_' and anything.
        void AddTauntStringID(int stringIndex, const char16_t* stringID);

        const StringIDVector& GetTaunts(TauntType::Enum type) const { return m_TauntLists[type]; }
        // The text of a random taunt of the kind, drawn from Core's second
        // stream; NULL (and no draw) for a kind without taunts.
        const char16_t* GetRandomTaunt(TauntType::Enum type) const;

        FixedString<256> raceNameParsePrefix;
        FixedString<256> raceNameParsePrefixFallback;

    protected:
        // The two stored keys, for a record that holds this part among its own keys.
        template <class IO>
        void TransferPrefixes(IO& io);

    private:
        FixedArray<StringIDVector, TauntType::EnumSize> m_TauntLists;
    };
}
