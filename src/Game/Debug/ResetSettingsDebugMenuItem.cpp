/*
 * Restores the default settings first and saves second, so the defaults are what is stored.
 */
#include "Game/Debug/ResetSettingsDebugMenuItem.h"

#include "Engine/Core/Settings.h"

namespace Kvar
{
    void ResetSettingsDebugMenuItem::Execute(bool /*forward*/)
    {
        g_Settings.SetDefaults(0);
        g_Settings.Save();
    }
}
