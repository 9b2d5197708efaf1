#pragma once
// The look every labelled scroll bar of an owner shares: the label's font
// and the width the label takes at the left.

#include "Engine/Archive/Archivable.h"

namespace Kvar
{
    class ScreenScrollBarDef : public Archivable
    {
    public:
        ScreenScrollBarDef() = default;
        virtual ~ScreenScrollBarDef() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        int labelFontId = -1;
        int labelWidth = 0;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
