#pragma once
// The 45 miscellaneous statistics of a player, by entry. Some are added to
// by events, the rest refreshed whenever the game statistics take a sample.
// A synchronisation error file holds 0 for the user actions (entry 44),
// which only the local machine counts.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"

namespace Kvar
{
    class PlayerMiscStats : public Archivable
    {
    public:
        static constexpr int ENTRY_COUNT = 45;
        static constexpr int USER_ACTIONS = 44;

        PlayerMiscStats();

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        void Add(int entry, float value) { m_Values[entry] += value; }
        void Set(int entry, float value) { m_Values[entry] = value; }
        float Get(int entry) const { return m_Values[entry]; }

    private:
        FixedArray<float, ENTRY_COUNT> m_Values;
    };
}
