#include "Game/Galaxy/GalaxyScenarioNameInfo.h"

#include "Engine/String/StringSystem.h"
#include "Game/Galaxy/GalaxyScenarioText.h"

namespace Kvar
{
    const char16_t* GalaxyScenarioNameInfo::GetInGameName(const NameList& list, int& counter) const
    {
        if (inGameName.IsEmpty() && list.Size() > 0)
        {
            // The counter is the owner's and only grows; a negative one
            // (never made here) still picks inside the list.
            const int slot = ((counter % list.Size()) + list.Size()) % list.Size();
            ++counter;
            return g_StringSystem.GetStringAt(list[slot]);
        }
        return GalaxyScenarioText::Show(inGameName.Get());
    }
}
