#pragma once
// The game's WindowImpl: the engine's scroll bars, text entries and text
// lists take every look from the shared window definition "Common"
// (ImplDef) and the selection and highlight colours from g_HUDColor, and
// are painted into g_WindowPainter. The game's buttons are screen buttons,
// so PaintButton is not supported (it reports "false").
//
// One instance, made at first use of Get; until the game registers
// "Common" (RegisterDefs, with the registry given to SetWindowDefs) every
// value is 0 and no brush resolves: content areas are the areas given,
// margins 0, and brush items carry no brush, so nothing is drawn for them.
// The game's start-up installs it as the program's WindowImpl (Install);
// the tool never does.
//
// WindowImplForGS is the game's WindowImpl: one function-local instance
// (WindowImplForGS::Get, installed by WindowImplForGS::Install at the game's
// start-up, never by the tool) whose ImplDef is registered as "Common" in the
// game's registry and gives the scroll bars, text entries and text lists their
// brushes and sizes; ScreenButtonDef inside it is shared by every screen
// button. It queues everything in g_WindowPainter (a scroll bar as one layered
// item of key 2) and takes the selection and highlight colours from
// g_HUDColor. Its records are read only; an unresolved brush draws nothing and
// gives the area unchanged or zero margins.

#include "Engine/Window/WindowImpl.h"
#include "Game/Window/ScreenButtonDef.h"
#include "Game/Window/ScrollBarDef.h"
#include "Game/Window/TextEntryDef.h"
#include "Game/Window/TextListDef.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class Window;
    class WindowDefs;

    class WindowImplForGS : public WindowImpl
    {
    public:
        class ImplDef : public WindowDef
        {
        public:
            void Read(Archive& archive) override;

            TextEntryDef textEntryDef;
            TextListDef textListDef;
            ScreenButtonDef screenButtonDef;
            ScrollBarDef horizontalScrollBarDef;
            ScrollBarDef verticalScrollBarDef;
        };

        WindowImplForGS() = default;
        ~WindowImplForGS() override = default;
        WindowImplForGS(const WindowImplForGS&) = delete;
        WindowImplForGS& operator=(const WindowImplForGS&) = delete;

        // The program's one instance, made at first use.
        static WindowImplForGS& Get();
        // Installs Get() as the program's WindowImpl.
        static void Install();

        // The registry RegisterDefs and UnregisterDefs use (the game's).
        void SetWindowDefs(WindowDefs* registry) { m_pWindowDefs = registry; }

        void RegisterDefs() override;
        void UnregisterDefs() override;
        const ScreenButtonDef* GetScreenButtonDef() override { return &m_Def.screenButtonDef; }
        void PaintButton(Button* button) override;
        Brush* GetScrollBarBackdropBrush(int orientation) override;
        Brush* GetScrollBarThumbBrush(int orientation, bool isDragging) override;
        Brush* GetScrollBarThumbOverlayBrush(int orientation, bool isDragging) override;
        void PaintScrollBar(ScrollBar* scrollBar, bool isDragging, const Rectangle& thumb,
                            const Rectangle& beginArrow, const Rectangle& endArrow) override;
        Rectangle GetTextEntryContentArea(const Rectangle& area) override;
        float GetCaretBlinkRate() override { return 1.0f; }
        int GetCaretWidth() override { return m_Def.textEntryDef.caretWidth; }
        void PaintTextEntry(TextEntry* entry) override;
        const char16_t* GetPasswordMaskText() override { return u"*"; }
        Font::TextFormat GetTextListItemTextFormat(const TextListItem& item) override;
        void PaintTextListItem(TextList* list, int index, const Rectangle& itemArea) override;
        void PaintTextListBackdrop(Window* list, const Rectangle& area) override;
        void InitTextList(TextList* list) override;
        Rectangle GetTextListContentArea(const Rectangle& area) override;
        Brush::Margins GetTextListBackdropMargins() override;
        int GetTextListItemTextOffset() override { return m_Def.textListDef.itemTextOffsetFromLeft; }

        Brush* GetScrollBarBeginArrowBrush(int orientation);
        Brush* GetScrollBarEndArrowBrush(int orientation);

        ImplDef& GetDef() { return m_Def; }

    private:
        ScrollBarDef& GetScrollBarDef(int orientation);

        ImplDef m_Def;
        WindowDefs* m_pWindowDefs = nullptr;
    };
}
