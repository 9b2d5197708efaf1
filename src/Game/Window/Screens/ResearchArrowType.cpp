/*
 * Picks the arrow that joins two research subjects and gives its name. The choice goes from coarse
 * to fine: another field first, then the same block by exact step, then a crossing between blocks
 * by row.
 */
#include "Game/Window/Screens/ResearchArrowType.h"

#include "Engine/Debug/Verify.h"

namespace Kvar
{
    namespace
    {
        // Indexed by the enum's value, so the names must stand in the enum's order.
        constexpr const char16_t* ARROW_NAMES[ResearchArrowType::Count] = {
            u"Right1", u"Right2", u"Right3", u"Right4", u"Right1Down1", u"Right1BlockDown1", u"Down1",
            u"Up2",    u"Up1Right1", u"Up1Right2", u"BlockDown1", u"BlockUp1", u"OtherTab",
        };

        struct ArrowStep
        {
            int dx;
            int dy;
            ResearchArrowType::Enum type;
        };

        // Steps run from prerequisite to dependent, with negative dy pointing up. From (2, 3) to
        // (4, 2) the step is (2, -1), giving Up1Right2; a step not listed, such as (0, 2), gives
        // None.
        constexpr ArrowStep SAME_BLOCK_STEPS[] = {
            {0, 1, ResearchArrowType::Down1},     {0, -2, ResearchArrowType::Up2},
            {1, 0, ResearchArrowType::Right1},    {1, 1, ResearchArrowType::Right1Down1},
            {1, -1, ResearchArrowType::Up1Right1}, {2, 0, ResearchArrowType::Right2},
            {2, -1, ResearchArrowType::Up1Right2}, {3, 0, ResearchArrowType::Right3},
            {4, 0, ResearchArrowType::Right4},
        };
    }

    const char16_t* ResearchArrowType::ToString(int type)
    {
        if (type < 0 || type >= Count)
        {
            Verify(false);
            return u"";
        }
        return ARROW_NAMES[type];
    }

    ResearchArrowType::Enum ResearchArrowType::Get(const Place& prerequisite, const Place& dependent)
    {
        if (prerequisite.field != dependent.field)
        {
            return OtherTab;
        }
        const int dx = dependent.pos.x - prerequisite.pos.x;
        const int dy = dependent.pos.y - prerequisite.pos.y;
        if (prerequisite.block == dependent.block)
        {
            for (const ArrowStep& step : SAME_BLOCK_STEPS)
            {
                if (step.dx == dx && step.dy == dy)
                {
                    return step.type;
                }
            }
            return None;
        }
        // Between blocks only the dependent's row and the column step count here: from (2, 4) to
        // (3, 0) dx is 1, giving Right1BlockDown1. This test comes first, so it also decides when
        // both sit in a top row.
        if (dependent.pos.y == 0)
        {
            return dx == 0 ? BlockDown1 : dx == 1 ? Right1BlockDown1 : None;
        }
        return prerequisite.pos.y == 0 ? BlockUp1 : None;
    }
}
