#pragma once
// How the research cards show and group each float modifier type: the
// display kind of its values (String::FormatValue) and what it says about
// the entities a subject improves (a filter kind, planet module roles, or
// the modifier's linked weapon class). One row per type, in type order.

#include "Game/Research/ResearchFloatModifierType.h"

namespace Kvar
{
    class ResearchModifierGrouping
    {
    public:
        // String::FormatValue kinds.
        static constexpr int WHOLE = 0;
        static constexpr int ROUNDED = 2;
        static constexpr int ONE_DECIMAL = 3;
        static constexpr int TWO_DECIMALS = 4;
        static constexpr int PERCENT = 5;

        enum class Contribution
        {
            None,
            // Sets the pending filter kind (value0).
            Kind,
            // Appends planet module roles value0, then value1 when not -1.
            Roles,
            // The modifier's linked weapon class, or kind 4 without one.
            WeaponClass,
        };

        struct Row
        {
            int formatKind;
            Contribution contribution;
            int value0;
            int value1;
        };

        // The row of a type; an out-of-range type is reported and gets a
        // percent row without contribution.
        static const Row& Get(int modifierType);
    };
}
