#pragma once
// The mods page of the options screen: the mods present and the mods
// enabled (top row first: highest priority), buttons to enable, disable and
// reorder them, the enabled mods' checksum, the mods folder's path in the
// message window, and an apply button enabled while there are changes not
// yet applied. Every list and flag lives in the data file system; the page
// rebuilds both lists whenever its tab is shown and the enabled list after
// every change, keeping the selection by the mod's name. Read only (Write
// reports "false").

#include "Engine/String/FixedString.h"
#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/FixedIconAndTextTabContentWindow.h"
#include "Game/Window/FixedTextScreenLabel.h"
#include "Game/Window/Screens/ArchivableWindowDef.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/ScreenLabel.h"
#include "Game/Window/ScreenLabelCallback.h"
#include "Game/Window/ScreenTextList.h"

namespace Kvar
{
    class DataFileSystem;

    class ManageModsWindow : public FixedIconAndTextTabContentWindow,
                             public ScreenButtonCallback,
                             public ScreenLabelCallback
    {
    public:
        static constexpr const char16_t* DEF_NAME = u"ManageMods";

        ManageModsWindow();
        ~ManageModsWindow() override;

        void Read(Archive& archive) override;

        void OnTabActivated() override;
        bool IsWindowEnabled(const Window* window) const override;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;
        const char16_t* GetLabelText(ScreenLabel* label) override;
        Color GetLabelTextColor(ScreenLabel* label) override;

        void RefreshAvailableList();
        void RefreshEnabledList();

        ScreenTextList availableModNameList{u"availableModNameList"};
        ScreenTextList enabledModNameList{u"enabledModNameList"};
        FixedIconAndTextScreenButton enableModButton{u"enableModButton", this};
        FixedIconAndTextScreenButton disableModButton{u"disableModButton", this};
        FixedIconAndTextScreenButton increaseModPriorityButton{u"increaseModPriorityButton", this};
        FixedIconAndTextScreenButton decreaseModPriorityButton{u"decreaseModPriorityButton", this};
        FixedIconAndTextScreenButton showModPathButton{u"showModPathButton", this};
        FixedIconAndTextScreenButton applyModChangesButton{u"applyModChangesButton", this};
        FixedTextScreenLabel availableModNameListLabel{u"availableModNameListLabel"};
        FixedTextScreenLabel enabledModNameListLabel{u"enabledModNameListLabel"};
        FixedTextScreenLabel enabledModChecksumHeaderLabel{u"enabledModChecksumHeaderLabel"};
        ScreenLabel enabledModChecksumValueLabel{u"enabledModChecksumValueLabel", this};

        // What the options screen registers.
        ArchivableWindowDef windowDef{*this};
        // NULL: the core's.
        DataFileSystem* dataFileSystem = nullptr;
        int checksum = 0;
        FixedString<256> showModPathDialogTitleStringId;
        int showModPathDialogContentFontId = -1;

    private:
        // NULL without a data file system.
        DataFileSystem* Data() const;

        FixedString<32> m_ChecksumText;
    };
}
