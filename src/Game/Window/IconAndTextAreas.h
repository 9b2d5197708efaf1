#pragma once
// An icon area and, right of its left edge by textOffsetFromLeft, the text
// area beside it (both share the right edge), relative to an origin.

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Point.h"
#include "Engine/Math/Rectangle.h"

namespace Kvar
{
    class IconAndTextAreas : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        Rectangle GetIconArea(const Point& origin) const;
        Rectangle GetTextArea(const Point& origin) const;

        Rectangle area;
        unsigned int textOffsetFromLeft = 0;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
