#include "Game/Debug/AutoSingleStepDebugMenuItem.h"

#include "Engine/Debug/BoolDebugMenuItem.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Debug/DebugMenuGame.h"

namespace Kvar
{
    void AutoSingleStepDebugMenuItem::Execute(bool forward) { m_Rate += forward ? 0.01f : -0.01f; }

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
