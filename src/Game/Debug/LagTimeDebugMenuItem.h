#pragma once
// A debug menu value in milliseconds of delay ("Fake Lag to Server", "Fake
// Lag to Clients", "Fake Lag of CPU"): each step adds or takes away its step,
// kept within 0 to 100000. Red while any delay is set.

#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class LagTimeDebugMenuItem final : public DebugMenuItem2
    {
    public:
        static constexpr int MAX_VALUE = 100000;

        constexpr LagTimeDebugMenuItem(const char16_t* name, int step)
            : m_Name(name)
            , m_Step(step)
        {
        }

        Color GetColor() const override;
        void Execute(bool forward) override;
        // "name                           300 (ms)".
        void GetDisplayText(FixedString<256>& text) const override;

        int GetValue() const { return m_Value; }
        void SetValue(int value) { m_Value = value; }
        const char16_t* GetName() const { return m_Name; }

    private:
        const char16_t* m_Name;
        int m_Value = 0;
        int m_Step;
    };
}
