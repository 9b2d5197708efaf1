/*
 * Builds the page's entries anew at each use: three fixed ones, then one for each boolean setting
 * in index order.
 */
#include "Game/Debug/ChangeSettingDebugMenuPage.h"

#include "Engine/Core/Settings.h"
#include "Engine/DataStructures/Variant.h"
#include "Game/Debug/BoolSettingDebugMenuItem.h"
#include "Game/Debug/OrvixServerAddressDebugMenuItem.h"
#include "Game/Debug/OrvixServerPortDebugMenuItem.h"
#include "Game/Debug/ResetSettingsDebugMenuItem.h"

namespace Kvar
{
    void ChangeSettingDebugMenuPage::Execute(bool forward)
    {
        // The page's items point to objects that m_Entries owns, so they are dropped before those
        // objects are destroyed.
        m_Items.Clear();
        m_Entries.clear();
        m_Entries.push_back(std::make_unique<ResetSettingsDebugMenuItem>());
        m_Entries.push_back(std::make_unique<OrvixServerAddressDebugMenuItem>());
        m_Entries.push_back(std::make_unique<OrvixServerPortDebugMenuItem>());
        for (int index = 0; index < Settings::MAX_SIZE; ++index)
        {
            if (Settings::GetDataType(index) == int(DataType::BOOL))
            {
                m_Entries.push_back(std::make_unique<BoolSettingDebugMenuItem>(index));
            }
        }
        for (const std::unique_ptr<DebugMenuItem2>& entry : m_Entries)
        {
            // The page gets a plain pointer; ownership stays with m_Entries.
            AddItem(entry.get());
        }
        // Called last, when the list is complete.
        DebugMenuPage::Execute(forward);
    }
}
