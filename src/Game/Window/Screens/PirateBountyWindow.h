#pragma once
// The pirate page's bounty panel: the local (active) player's own row
// first, then up to nine rows of the other human and computer players of
// the running game's setup, in slot order. The rows are assigned each time
// the screen opens (AssignRows) and keep their players until the next
// opening. The local row shows no button: nobody puts a bounty on
// themselves. Without an active player every seated player is a candidate
// for the nine rows; a tenth gets none, with one report.
//
// Definition: "area", "activePlayerBountyWindowArea",
// "changeBountyWindowsFirstArea", "changeBountyWindowsStride", "backdrop",
// "changeBountyWindowDef" (the rows' shared definition). Writing it is
// refused.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Math/Point.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Window/Window.h"
#include "Game/Window/Screens/PirateChangeBountyWindow.h"

#include <memory>

namespace Kvar
{
    class PlayerSetup;

    class PirateBountyWindow final : public Window
    {
    public:
        static constexpr int OTHER_ROW_COUNT = 9;

        class Def final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Rectangle area;
            Rectangle activePlayerBountyWindowArea;
            Rectangle changeBountyWindowsFirstArea;
            Point changeBountyWindowsStride{};
            BrushRef backdrop;
            PirateChangeBountyWindow::Def changeBountyWindowDef;
        };

        explicit PirateBountyWindow(Def& def);
        ~PirateBountyWindow() override;

        // From the running game's setup and active player.
        void AssignRows();
        // The active player's index (-1: none) and the setup whose seated
        // (human or computer) slots take the other rows.
        void AssignRows(int activePlayerIndex, const PlayerSetup& setup);

        PirateChangeBountyWindow& GetActivePlayerRow() { return m_ActiveRow; }
        PirateChangeBountyWindow& GetRow(int index) { return *m_Rows[index]; }

        void OnParentAreaChanged() override;
        void Paint(const Point& cursorPosition) override;

    private:
        Def& m_Def;
        PirateChangeBountyWindow m_ActiveRow;
        FixedArray<std::unique_ptr<PirateChangeBountyWindow>, OTHER_ROW_COUNT> m_Rows;
    };
}
