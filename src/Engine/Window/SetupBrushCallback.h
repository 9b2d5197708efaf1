#pragma once
// A list of brushes that a BrushLayout fills in (the planet pip-cloud
// brushes, player themes and pictures). The count is asked again after every
// brush.

namespace Kvar
{
    class Brush;

    class SetupBrushCallback
    {
    public:
        virtual int GetBrushCount() = 0;
        virtual Brush* GetBrush(int index) = 0;

    protected:
        ~SetupBrushCallback() = default;
    };
}
