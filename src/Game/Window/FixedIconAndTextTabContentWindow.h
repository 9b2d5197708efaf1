#pragma once
// A page whose tab button shows a fixed icon and text from its definition:
// "tabButtonIcon" (a brush name) and "tabButtonText" (a string ID; empty
// shows no text). Read only (Write reports "false").

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Window/TabContentWindow.h"

namespace Kvar
{
    class FixedIconAndTextTabContentWindow : public TabContentWindow, public Archivable
    {
    public:
        explicit FixedIconAndTextTabContentWindow(const char16_t* windowName) : TabContentWindow(windowName) {}
        ~FixedIconAndTextTabContentWindow() override = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        Brush* GetTabButtonIcon() override;
        const char16_t* GetTabButtonText() override;

        BrushRef tabButtonIcon;
        FixedString<256> tabButtonText;
    };
}
