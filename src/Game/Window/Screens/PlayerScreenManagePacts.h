#pragma once
// The pact panel of another player's page: both players side by side
// (theme picture, name, how each feels about the other) and twelve pact
// windows, the first six for the pacts the local player's research has
// unlocked, the last six for those of the page's player. The rows are
// filled when the panel opens (RefreshPactButtons) and stay as they are
// while it stays open. Its close button clears the page's flag that shows
// it, and works whatever became of the page's player.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Window/Window.h"
#include "Game/Window/Screens/PlayerAllianceWindow.h"
#include "Game/Window/Screens/PlayerPactAllianceWindow.h"
#include "Game/Window/Screens/PlayerToggleBoolWindow.h"

namespace Kvar
{
    class IPlayer;
    class PlayerTabContentWindow;

    class PlayerScreenManagePacts final : public Window
    {
    public:
        static constexpr int PACTS_PER_ROW = 6;
        static constexpr int PACT_WINDOW_COUNT = 2 * PACTS_PER_ROW;

        class Def final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Rectangle area;
            BrushRef buttonsBackdrop;
            Rectangle buttonsArea;
            Rectangle icon1Area;
            Rectangle name1Area;
            Rectangle icon2Area;
            Rectangle name2Area;
            Rectangle label1Area;
            Rectangle label2Area;
            int nameFont = -1;
            int labelFont = -1;
            PlayerToggleBoolWindow::Def closeScreenButtonDef;
            FixedArray<PlayerAllianceWindow::SpecificDef, PACT_WINDOW_COUNT> pactButtonDefs;
        };

        PlayerScreenManagePacts(Def& def, PlayerAllianceWindow::SharedDef& shared, PlayerTabContentWindow& page,
                                bool& isOpen);
        ~PlayerScreenManagePacts() override;

        // The first pact types, in research order, that the player's
        // researched subjects unlock; the rest of the row gets -1.
        static void GetUnlockedPacts(const IPlayer* player, int (&types)[PACTS_PER_ROW]);
        void RefreshPactButtons();
        // 0 to 11; any other index is reported and gives the first window.
        PlayerPactAllianceWindow& GetPactWindow(int index);
        PlayerToggleBoolWindow& GetCloseWindow() { return m_Close; }

        void OnParentAreaChanged() override;
        void Paint(const Point& cursorPosition) override;

    private:
        void PaintPlayer(IPlayer& player, const Rectangle& iconArea, const Rectangle& nameArea);
        void PaintLabel(const char16_t* formatID, const IPlayer& from, int toIndex, const Rectangle& labelArea,
                        int colourPlayerIndex);

        Def& m_Def;
        PlayerTabContentWindow& m_Page;
        PlayerToggleBoolWindow m_Close;
        PlayerPactAllianceWindow m_PactWindows[PACT_WINDOW_COUNT];
    };
}
