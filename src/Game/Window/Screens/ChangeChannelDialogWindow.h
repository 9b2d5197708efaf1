#pragma once
// The lobby chat's dialog that joins a chat channel ("OrvixChangeChannelDialog"):
// a channel name of at most 20 characters and the list of visited channels.
// The list gets the definition's default channels (their string-table texts)
// at the first channel joined, ahead of every visited one, and each joined
// channel once (exact names). Picking a line copies it into the name.

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/TextListCallback.h"
#include "Game/Window/FixedTitleDialogWindow.h"
#include "Game/Window/ScreenTextEntry.h"
#include "Game/Window/ScreenTextList.h"

namespace Kvar
{
    class OrvixScreenServices;
    class ScreenTextEntryDef;

    class ChangeChannelDialogWindow final : public FixedTitleDialogWindow, public TextListCallback
    {
    public:
        static constexpr const char16_t* DEF_NAME = u"OrvixChangeChannelDialog";
        static constexpr int MAX_NAME_LENGTH = 20;

        ChangeChannelDialogWindow(ScreenTextEntryDef* entryDef, OrvixScreenServices& services);
        ~ChangeChannelDialogWindow() override;

        void Read(Archive& archive) override;
        bool GetIsAcceptButtonEnabled() override;
        bool OnAccept() override;
        void OnParentAreaChanged() override;
        void OnTextListSelectionChanged(TextList* list) override;

        void AddVisitedChannel(const char16_t* channel);

        ScreenTextEntry channelNameTextEntry;
        ScreenTextList visitedChannelNamesTextList;
        DynamicVector<FixedString<256>, 1> defaultChannelNameStringIds;
        bool isFirstFill = true;

    private:
        OrvixScreenServices& m_Services;
    };
}
