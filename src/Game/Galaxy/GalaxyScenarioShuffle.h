#pragma once
// The shuffle of scenario lists (militia players, planet types, names): n
// draws on the stream, each taking one of the positions still left (the
// later ones move down), so every machine of a game gets the same order.
// Lists are short (a few hundred entries at most), so taking out of the
// middle is cheap enough.

#include "Engine/DataStructures/DynamicVector.h"

namespace Kvar
{
    class RandomStream;

    namespace GalaxyScenarioShuffle
    {
        // The positions 0 .. count - 1 in drawn order.
        DynamicVector<int, 1> MakeOrder(int count, RandomStream& stream);
    }
}
