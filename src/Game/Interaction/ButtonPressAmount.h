#pragma once
// How much one press of a market, trade or bounty button changes a value:
// the large amount while the modifier key is held, else the small one.

#include "Engine/Archive/Archivable.h"

namespace Kvar
{
    class ButtonPressAmount : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        float GetAmount(bool isModifierKeyDown) const { return isModifierKeyDown ? m_LargeAmount : m_SmallAmount; }

        float m_SmallAmount = 0.0f;
        float m_LargeAmount = 0.0f;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
