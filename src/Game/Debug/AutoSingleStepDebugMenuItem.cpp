#include "Game/Debug/AutoSingleStepDebugMenuItem.h"

#include "Engine/Debug/BoolDebugMenuItem.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Debug/DebugMenuGame.h"

#include <cmath>

namespace Kvar
{
    void AutoSingleStepDebugMenuItem::Execute(bool forward)
    {
        // Kept on whole hundredths: summed steps of 0.01 drift, and a rate
        // shown as 0.00 would still step every frame.
        m_Rate = std::round(m_Rate * 100.0f + (forward ? 1.0f : -1.0f)) / 100.0f;
    }

    void AutoSingleStepDebugMenuItem::Update()
    {
        const float now = g_TimeSystem.GetRealTime();
        if (m_Rate > 0.0f && now - m_LastStepTime > m_Rate)
        {
            m_LastStepTime = now;
            DebugMenuGame::Get().RequestSingleStep();
        }
    }

    void AutoSingleStepDebugMenuItem::GetDisplayText(FixedString<256>& text) const
    {
        String::Format(text, u"%-*s %.2f", BoolDebugMenuItem::NAME_WIDTH, u"AutoSingleStepRate", m_Rate);
    }
}
