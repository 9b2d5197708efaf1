/*
 * Shows and flips one boolean setting through its index in g_Settings. No value is kept here, so
 * colour and text also follow changes made elsewhere.
 */
#include "Game/Debug/BoolSettingDebugMenuItem.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/BoolDebugMenuItem.h"
#include "Engine/String/String.h"

namespace Kvar
{
    Color BoolSettingDebugMenuItem::GetColor() const
    {
        return g_Settings.GetBool(m_SettingIndex) ? Color(0.0f, 0.5f, 0.0f, 1.0f) : Color(0.83f, 0.83f, 0.83f, 1.0f);
    }

    void BoolSettingDebugMenuItem::Execute(bool /*forward*/)
    {
        g_Settings.SetBool(m_SettingIndex, !g_Settings.GetBool(m_SettingIndex));
        g_Settings.Save();
    }

    void BoolSettingDebugMenuItem::GetDisplayText(FixedString<256>& text) const
    {
        const char16_t* name = Settings::GetKeyName(m_SettingIndex);
        // Pads the name to NAME_WIDTH so the values line up; a null name becomes empty text.
        String::Format(text, u"%-*s %s", BoolDebugMenuItem::NAME_WIDTH, name != nullptr ? name : u"",
                       g_Settings.GetBool(m_SettingIndex) ? u"true" : u"false");
    }
}
