/*
 * Creates a fixed set of bounty rows up front and afterwards only reassigns, shows and hides them,
 * so an opening builds no windows. The no-argument AssignRows fetches the active player and the
 * setup and passes them to the overload that fills the rows through ShowRow. Placement is
 * separate: OnParentAreaChanged positions hidden rows too, so a row that is shown later already
 * has its area.
 */
#include "Game/Window/Screens/PirateBountyWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupSlot.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Window/Screens/PirateScreenPaint.h"

namespace Kvar
{
    namespace
    {
        // The index goes in first because the button reads its target through the row. Each flag
        // is set before its OnOpenChanged call, so the notification runs against the new state.
        void ShowRow(PirateChangeBountyWindow& row, int playerIndex, bool isVisible, bool isButtonVisible)
        {
            row.SetPlayerIndex(playerIndex);
            row.isVisible = isVisible;
            row.OnOpenChanged();
            row.GetButton().isVisible = isButtonVisible;
            row.GetButton().OnOpenChanged();
        }
    }

    void PirateBountyWindow::Def::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", area);
        io.IntRect(u"activePlayerBountyWindowArea", activePlayerBountyWindowArea);
        io.IntRect(u"changeBountyWindowsFirstArea", changeBountyWindowsFirstArea);
        io.IntVector2(u"changeBountyWindowsStride", changeBountyWindowsStride);
        io.SingleLine(u"backdrop", backdrop);
        io.Object(u"changeBountyWindowDef", changeBountyWindowDef);
    }

    void PirateBountyWindow::Def::Write(Archive&) { Verify(false); }

    // The definition is kept by reference, here and in each row, so it must outlive this window.
    PirateBountyWindow::PirateBountyWindow(Def& def)
        : Window(u"PirateBountyWindow"), m_Def(def), m_ActiveRow(def.changeBountyWindowDef)
    {
        AddChild(&m_ActiveRow);
        for (std::unique_ptr<PirateChangeBountyWindow>& row : m_Rows)
        {
            row = std::make_unique<PirateChangeBountyWindow>(def.changeBountyWindowDef);
            AddChild(row.get());
        }
    }

    PirateBountyWindow::~PirateBountyWindow()
    {
        // The rows are detached while they still exist; the unique_ptrs destroy them only after
        // this body has run.
        for (std::unique_ptr<PirateChangeBountyWindow>& row : m_Rows)
        {
            RemoveChild(row.get());
        }
        RemoveChild(&m_ActiveRow);
    }

    void PirateBountyWindow::AssignRows()
    {
        const PlayerSystem* players = PirateScreenPaint::GetPlayers();
        const PlayerSetup empty;
        AssignRows(players != nullptr ? players->GetActivePlayerIndex() : -1,
                   players != nullptr ? players->GetPlayerSetup() : empty);
    }

    void PirateBountyWindow::AssignRows(int activePlayerIndex, const PlayerSetup& setup)
    {
        const bool hasActive = activePlayerIndex != -1;
        ShowRow(m_ActiveRow, activePlayerIndex, hasActive, false);
        for (std::unique_ptr<PirateChangeBountyWindow>& row : m_Rows)
        {
            // All nine rows are cleared first, so a row that gets no player below does not keep
            // the one from an earlier opening.
            ShowRow(*row, -1, false, hasActive);
        }
        int next = 0;
        bool isReported = false;
        for (int slot = 0; slot < PlayerSetup::SLOT_COUNT; ++slot)
        {
            // Slot numbers and player indices are the same numbering here. With active player 2
            // and slots 0, 2 and 5 in the game, row 0 takes slot 0 and row 1 takes slot 5, with no
            // gap for the skipped slot.
            if (!setup.GetSlot(slot).IsInGame() || slot == activePlayerIndex)
            {
                continue;
            }
            // Ten seated players and no active one: the tenth has no row to take.
            if (next >= OTHER_ROW_COUNT)
            {
                if (!isReported)
                {
                    isReported = true;
                    VerifyText(false, u"freeRowIndex < OTHER_ROW_COUNT");
                }
                continue;
            }
            ShowRow(*m_Rows[next++], slot, true, true);
        }
    }

    void PirateBountyWindow::OnParentAreaChanged()
    {
        if (parent == nullptr)
        {
            return;
        }
        using PirateScreenPaint::Moved;
        SetArea(Moved(m_Def.area, parent->area.GetTopLeft()));
        // Read after SetArea, because the rows are offset from this window's new corner and not
        // from the parent's.
        const Point topLeft = area.GetTopLeft();
        m_ActiveRow.SetArea(Moved(m_Def.activePlayerBountyWindowArea, topLeft));
        for (int i = 0; i < OTHER_ROW_COUNT; ++i)
        {
            // The stride is counted from the first row: with a stride of (0, 40), row 0 stays on
            // the first area and row 2 lies 80 lower.
            const Point step(m_Def.changeBountyWindowsStride.x * i, m_Def.changeBountyWindowsStride.y * i);
            m_Rows[i]->SetArea(Moved(Moved(m_Def.changeBountyWindowsFirstArea, topLeft), step));
        }
    }

    void PirateBountyWindow::Paint(const Point&)
    {
        PirateScreenPaint::QueueBrush(m_Def.backdrop, area, HUDWindowPaint::Named(HUDWindowPaint::WHITE, alpha));
    }
}
