#pragma once
// The thirteen prerequisite arrows of the research screen, by where the
// dependent sits from its prerequisite: the same block (a fixed table of
// column and row steps), the next block of the field (into its top row or
// out of the top row), or another field's page (OtherTab, drawn nowhere).
// Their names are the arrow brush keys.

#include "Engine/Math/Point.h"

namespace Kvar
{
    class ResearchArrowType
    {
    public:
        enum Enum
        {
            None = -1,
            Right1,
            Right2,
            Right3,
            Right4,
            Right1Down1,
            Right1BlockDown1,
            Down1,
            Up2,
            Up1Right1,
            Up1Right2,
            BlockDown1,
            BlockUp1,
            OtherTab,
            Count,
        };

        // A subject's place: its field, block and grid point.
        struct Place
        {
            int field = -1;
            int block = 0;
            Point pos{};
        };

        // "Right1" ...; any other value reports "false" and gives "".
        static const char16_t* ToString(int type);
        static Enum Get(const Place& prerequisite, const Place& dependent);
    };
}
