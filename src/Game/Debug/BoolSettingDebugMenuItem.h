#pragma once
// One on/off user setting of the "Settings" page: each use flips it and
// saves the settings file. Green while true, light grey while false.

#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class BoolSettingDebugMenuItem final : public DebugMenuItem2
    {
    public:
        explicit constexpr BoolSettingDebugMenuItem(int settingIndex)
            : m_SettingIndex(settingIndex)
        {
        }

        Color GetColor() const override;
        void Execute(bool forward) override;
        // "ShowGravWell                   true".
        void GetDisplayText(FixedString<256>& text) const override;

        int GetSettingIndex() const { return m_SettingIndex; }

    private:
        int m_SettingIndex;
    };
}
