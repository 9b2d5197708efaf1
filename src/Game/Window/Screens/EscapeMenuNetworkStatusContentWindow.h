#pragma once
// The escape menu's network page: one row per human player of the game, in
// slot order (computers and empty slots get none), with the player's name,
// a computer-speed figure, a network-speed figure (the shared latency
// formatter's one-way milliseconds), a status word and, when it applies,
// one action: the host drops a lagging player (never its own row), the new
// server of a migration gives up on a player that has not come back, or a
// client cancels the migration on its own row until it asked to. Statuses
// and actions are worked out at every paint and press, never kept. The
// debug menu's forced action applies when positive and not a multiple of
// 4 (its remainder by 4 for every row).
//
// Definition (the menu's "networkStatus"): "tabButtonIcon",
// "tabButtonText", the three label text ids and areas
// ("computerSpeedLabelTextId", ...), "firstPlayerWindowArea",
// "playerWindowStride", "playerWindowDef".

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Window/FixedIconAndTextTabContentWindow.h"
#include "Game/Window/ScreenButton.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/ScreenButtonInternals.h"

namespace Kvar
{
    class InGameScreen;
    class PlayerSetup;

    class EscapeMenuNetworkStatusContentWindow final : public FixedIconAndTextTabContentWindow
    {
    public:
        static constexpr int ROW_COUNT = 10;

        enum class Status
        {
            Ok,
            Lagging,
            Migrating,
            Loading,
            Disconnected,
        };

        enum Action
        {
            NoAction = 0,
            DropLaggingPlayer = 1,
            DropMigratingPlayer = 2,
            CancelMigration = 3,
        };

        // The look of a row ("playerWindowDef"). Read only.
        class PlayerWindowDef final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            FixedArray<FixedString<256>, 5> statusTextIds;
            FixedArray<FixedString<256>, 3> actionTextIds;
            FixedArray<BrushRef, 3> actionIcons;
            Rectangle themeArea{};
            Rectangle nameArea{};
            Rectangle computerSpeedArea{};
            Rectangle networkSpeedArea{};
            Rectangle statusArea{};
            ScreenButtonInternals actionButtonInternals;
        };

        // One row; its button shows and runs the row's action.
        class PlayerWindow final : public Window, public ScreenButtonCallback
        {
        public:
            PlayerWindow(EscapeMenuNetworkStatusContentWindow& page, int row);
            ~PlayerWindow() override;

            void OnAreaChanged() override;
            void Paint(const Point& cursorPosition) override;
            void OnButtonPressed(ScreenButton* screenButton, int source) override;

            int playerIndex = -1;

        private:
            class ActionButton final : public ScreenButton
            {
            public:
                explicit ActionButton(PlayerWindow& row);
                const char16_t* GetText() override;
                Brush* GetIconBrush() override;

            private:
                PlayerWindow& m_Row;
            };

            EscapeMenuNetworkStatusContentWindow& m_Page;
            int m_Row;
            ActionButton m_ActionButton;
        };

        explicit EscapeMenuNetworkStatusContentWindow(const InGameScreen& screen);
        ~EscapeMenuNetworkStatusContentWindow() override;

        void Read(Archive& archive) override;

        // Every row hidden and without a player; then each Human slot in
        // order takes the next row. NULL: the running game's setup.
        void AssignRows(const PlayerSetup* setup);
        PlayerWindow& GetRow(int row) { return *m_Rows[row]; }
        Status GetStatus(int row) const;
        int GetAction(int row) const;
        void PressAction(int row);

        // (1 - t) x 100 of the tick time against 0.1 to 2 hundredths of a
        // second, in the three-stop colour of t.
        static FixedString<32> FormatComputerSpeed(float averageTickUpdateTime, float alpha, Color& colour);

        void OnAreaChanged() override;
        void PaintContents(const Point& cursorPosition) override;

    private:
        int GetNetworkPlayerID(int row) const;

        const InGameScreen& m_Screen;
        FixedArray<FixedString<256>, 3> m_LabelTextIds;
        FixedArray<Rectangle, 3> m_LabelAreas;
        Rectangle m_FirstPlayerWindowArea{};
        Point m_PlayerWindowStride{};
        PlayerWindowDef m_PlayerWindowDef;
        FixedArray<PlayerWindow*, ROW_COUNT> m_Rows;
    };
}
