#pragma once
// The part of a player that holds its place in the rankings. Until the
// ranking is built it has none: nothing is saved and the checksum term is 0.

#include "Engine/Archive/Archivable.h"

#include <cstdint>

namespace Kvar
{
    class PlayerRanking : public Archivable
    {
    public:
        virtual ~PlayerRanking() = default;

        void Read(Archive&) override {}
        void Write(Archive&) override {}

        uint32_t GetCheckSum() const { return 0; }
    };
}
