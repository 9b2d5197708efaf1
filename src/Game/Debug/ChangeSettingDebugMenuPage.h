#pragma once
// The "Settings" page: "Reset All", the lobby service's address and port,
// then every on/off user setting in table order. Its entries are made anew
// at each opening, so they always match the settings table; every change
// is saved to the user settings file at once.

#include "Engine/Debug/DebugMenuPage.h"

#include <memory>
#include <vector>

namespace Kvar
{
    class ChangeSettingDebugMenuPage final : public DebugMenuPage
    {
    public:
        explicit ChangeSettingDebugMenuPage(DebugMenu2* menu)
            : DebugMenuPage(menu, u"Settings", true)
        {
        }

        // Rebuilds the entries, then opens the page.
        void Execute(bool forward) override;

    private:
        std::vector<std::unique_ptr<DebugMenuItem2>> m_Entries;
    };
}
