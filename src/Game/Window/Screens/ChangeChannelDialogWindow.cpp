/*
 * Joins the chat channel named in a text entry, which can be typed or filled by picking a line of
 * the list of visited channels. The list reports its selection to this dialog through the callback
 * set in the constructor. AddVisitedChannel is called from outside and grows that list; accepting
 * only sends the name to the lobby client and does not touch the list.
 */
#include "Game/Window/Screens/ChangeChannelDialogWindow.h"

#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/Network/OrvixClient.h"
#include "Game/Window/Screens/OrvixScreenServices.h"

namespace Kvar
{
    ChangeChannelDialogWindow::ChangeChannelDialogWindow(ScreenTextEntryDef* entryDef, OrvixScreenServices& services)
        : FixedTitleDialogWindow(u"ChangeChannelDialogWindow", BothButtons),
          channelNameTextEntry(u"channelNameTextEntry", entryDef, MAX_NAME_LENGTH),
          visitedChannelNamesTextList(u"visitedChannelNamesTextList"), m_Services(services)
    {
        visitedChannelNamesTextList.callback = this;
        AddChild(&channelNameTextEntry);
        AddChild(&visitedChannelNamesTextList);
    }

    ChangeChannelDialogWindow::~ChangeChannelDialogWindow()
    {
        RemoveChild(&visitedChannelNamesTextList);
        RemoveChild(&channelNameTextEntry);
    }

    void ChangeChannelDialogWindow::Read(Archive& archive)
    {
        FixedTitleDialogWindow::Read(archive);
        ArchiveReader io{archive};
        io.Object(u"channelNameTextEntry", channelNameTextEntry);
        io.Object(u"visitedChannelNamesTextList", visitedChannelNamesTextList);
        // These are string-table keys, not texts; AddVisitedChannel looks the texts up when it
        // first runs.
        io.Counted(u"defaultChannelNameStringIdCount", u"channelName", defaultChannelNameStringIds);
    }

    bool ChangeChannelDialogWindow::GetIsAcceptButtonEnabled()
    {
        return !channelNameTextEntry.textEntry.text.IsEmpty();
    }

    bool ChangeChannelDialogWindow::OnAccept()
    {
        if (OrvixClient* client = m_Services.GetLobbyClient())
        {
            client->JoinChatChannel(channelNameTextEntry.textEntry.text.Get());
        }
        channelNameTextEntry.textEntry.SetText(u"");
        return true;
    }

    void ChangeChannelDialogWindow::OnParentAreaChanged()
    {
        FixedTitleDialogWindow::OnParentAreaChanged();
        channelNameTextEntry.usesDefinitionArea = false;
        channelNameTextEntry.SetArea(MapRefArea(channelNameTextEntry.definitionArea));
        visitedChannelNamesTextList.usesDefinitionArea = false;
        visitedChannelNamesTextList.SetArea(MapRefArea(visitedChannelNamesTextList.definitionArea));
    }

    void ChangeChannelDialogWindow::OnTextListSelectionChanged(TextList* list)
    {
        // An index of -1 means that nothing is selected; the entry is then emptied, which also
        // disables accept.
        const int index = list->GetFirstSelected();
        channelNameTextEntry.textEntry.SetText(index != -1 ? list->GetItem(index).text.Get() : u"");
    }

    void ChangeChannelDialogWindow::AddVisitedChannel(const char16_t* channel)
    {
        // The defaults wait for the first call because Read fills their keys after construction.
        // The flag is cleared even when there are no keys, so Read has to come before the first
        // call.
        if (isFirstFill)
        {
            isFirstFill = false;
            for (const FixedString<256>& key : defaultChannelNameStringIds)
            {
                visitedChannelNamesTextList.AddItem(TextListItem(g_StringSystem.GetString(key.Get()), -1));
            }
        }
        // The search covers the defaults too. With defaults A and B, a first call with B leaves A,
        // B; a later call with C gives A, B, C.
        for (int i = 0; i < visitedChannelNamesTextList.GetItemCount(); ++i)
        {
            if (String::IsEqual(visitedChannelNamesTextList.GetItem(i).text.Get(), channel))
            {
                return;
            }
        }
        visitedChannelNamesTextList.AddItem(TextListItem(channel, -1));
    }
}
