#pragma once
// One value per player slot, stored as a counted fixed array: the count key
// holds the array's size and a file with another count is reported (the
// places it does not fill keep their values; surplus values are read and
// dropped).

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/DataStructures/FixedArray.h"

namespace Kvar
{
    template <class T, int N>
    class PerPlayerArray : public FixedArray<T, N>, public Archivable
    {
    public:
        PerPlayerArray() { Reset(); }

        void Reset()
        {
            for (T& value : *this)
            {
                value = T{};
            }
        }

        void Read(Archive& archive) override { ArchiveReader io{archive}; Transfer(io); }
        void Write(Archive& archive) override { ArchiveWriter io{archive}; Transfer(io); }

    private:
        // The quest array has its own count key, since it also holds the
        // quest giver after the ten normal players.
        static constexpr const char16_t* COUNT_KEY = N == 11 ? u"questPlayerCount" : u"playerCount";

        template <class IO>
        void Transfer(IO& io)
        {
            io.Counted(COUNT_KEY, u"value", static_cast<FixedArray<T, N>&>(*this));
        }
    };

    inline constexpr int MAX_NORMAL_PLAYERS = 10;

    using BoolPerNormalPlayerArray = PerPlayerArray<bool, MAX_NORMAL_PLAYERS>;
    using FloatPerNormalPlayerArray = PerPlayerArray<float, MAX_NORMAL_PLAYERS>;
    using IntPerNormalPlayerArray = PerPlayerArray<int, MAX_NORMAL_PLAYERS>;
    using FloatPerQuestPlayerArray = PerPlayerArray<float, MAX_NORMAL_PLAYERS + 1>;
}
