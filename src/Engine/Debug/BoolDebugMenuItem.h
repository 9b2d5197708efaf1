#pragma once
// An on/off switch of a game debug menu. Code all over the game reads the
// switch's value directly; every switch starts off.

#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class BoolDebugMenuItem : public DebugMenuItem2
    {
    public:
        static constexpr int NAME_WIDTH = 30;

        explicit constexpr BoolDebugMenuItem(const char16_t* name)
            : m_Name(name)
        {
        }

        // Green while on, light grey while off.
        Color GetColor() const override;
        // Flips the switch, whatever the direction.
        void Execute(bool forward) override;
        // "name                           true".
        void GetDisplayText(FixedString<256>& text) const override;

        const char16_t* GetName() const { return m_Name; }
        bool IsOn() const { return m_Value; }

        const char16_t* m_Name;
        bool m_Value = false;
    };
}
