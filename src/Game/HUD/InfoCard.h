#pragma once
// The lines of an entity's info card as the entities add them: a label (the
// text of a string key) and a value text, the value drawn in one of a few
// styles. The info cards derive from this and lay the lines out in their
// own fonts and colours.

namespace Kvar
{
    class InfoCard
    {
    public:
        enum class ValueStyle
        {
            Normal,
            // A value of the viewer's or another player's unit.
            Owned,
            Unowned,
            // A count that reached its maximum, or one that has not.
            Full,
            NotFull,
        };

        virtual ~InfoCard() = default;
        virtual void AddLine(const char16_t* label, const char16_t* value, ValueStyle style) = 0;
    };
}
