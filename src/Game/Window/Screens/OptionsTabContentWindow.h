#pragma once
// The shape every option page shares: the tab's icon and text, a plain
// anchor window as the page's only child, placed at the page's top-left
// moved by the holder's "anchorOffset" (same size), and the page's controls
// below it in the order the page adds them, each read from the page's
// definition under its key in that order (after "tabButtonIcon" and
// "tabButtonText"). The page is the callback of its buttons; a button that
// is not its own is ignored. Read only (Write reports "false").

#include "Engine/DataStructures/DynamicVector.h"
#include "Game/Window/FixedIconAndTextTabContentWindow.h"
#include "Game/Window/Screens/ArchivableWindowDef.h"
#include "Game/Window/ScreenButtonCallback.h"

namespace Kvar
{
    class OptionsScreenSharedDef;

    class OptionsTabContentWindow : public FixedIconAndTextTabContentWindow, public ScreenButtonCallback
    {
    public:
        OptionsTabContentWindow(const char16_t* windowName, OptionsScreenSharedDef& sharedDef);
        ~OptionsTabContentWindow() override;

        void Read(Archive& archive) override;
        void OnAreaChanged() override;
        void OnButtonPressed(ScreenButton*, int) override {}

        OptionsScreenSharedDef& sharedDef;
        Window anchorWindow{u"anchorWindow"};
        // What the holder registers.
        ArchivableWindowDef windowDef{*this};

    protected:
        // The control joins the anchor window; with a key, its definition is
        // read under it.
        void AddControl(Window& control, const char16_t* key, Archivable* def);
        // The page's own keys between the tab's and the controls'.
        virtual void ReadOwnKeys(Archive&) {}

    private:
        struct Control
        {
            Window* window = nullptr;
            const char16_t* key = nullptr;
            Archivable* def = nullptr;
        };
        DynamicVector<Control, 1> m_Controls;
    };
}
