/*
 * Rebuilds the list from the lobby client's characters and restores the selection by index, not by
 * name, so the same line may afterwards hold another player.
 */
#include "Game/Window/Screens/OrvixPlayerList.h"

#include "Game/Network/OrvixClient.h"
#include "Game/Network/OrvixRecords.h"

#include <algorithm>

namespace Kvar
{
    void OrvixPlayerList::Refresh(const OrvixClient* client)
    {
        // Must run before ClearSelection. Unless exactly one line is selected, a pendingSelection
        // set beforehand stays in force.
        if (selectedIndexes.Size() == 1)
        {
            pendingSelection = selectedIndexes[0];
        }
        ClearSelection();
        Clear();
        scrollBar.position = 0;
        UpdateScrollRange();
        if (client != nullptr && client->GetLoginStatus() == OrvixClientLoginStatus::LoggedIn)
        {
            for (const OrvixText& name : client->GetCharacters())
            {
                AddItem(TextListItem(name.Get(), -1));
            }
        }
        if (GetItemCount() > 0)
        {
            // With pendingSelection 4 and three names left, index 2 is selected.
            const int index = pendingSelection != -1 ? std::min(pendingSelection, GetItemCount() - 1) : 0;
            SetItemSelected(index, true);
            ScrollToItem(index);
        }
        pendingSelection = -1;
    }

    const char16_t* OrvixPlayerList::GetSelectedName() const
    {
        const int index = GetFirstSelected();
        return index != -1 ? GetItem(index).text.Get() : nullptr;
    }
}
