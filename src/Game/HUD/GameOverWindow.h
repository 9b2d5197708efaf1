#pragma once
// The dialog the local player sees when the game ends for them: the race's
// victory or defeat picture, the player's emblem, a status line naming the
// player and a phrase, in the race's game-over look. Its art is the
// "GameOver" brush set, read when the dialog opens and cleared when it
// closes, so it stays in memory only while shown; the first opening adds
// the set's file ("GameOver.brushes" in the "Window" data folder) to the
// brush system when no set of that name is there yet. A game may shut down
// with the dialog still open: the set is cleared then too, so its textures
// are never held past the game. Without the file the
// brush references still look again, and what resolves is drawn. Accepting
// leaves the game.
// Without a local player only the frame and the picture overlay are drawn.
// Definition "GameOverDialog": the dialog's keys, then the areas (in the
// dialog's reference coordinates), the two fonts and three brushes.

#include "Engine/Render/Font/FontID.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Window/DialogWindow.h"

namespace Kvar
{
    class IPlayer;
    class PlayerGameOverWindowData;

    class GameOverWindow final : public DialogWindow
    {
    public:
        static constexpr const char16_t* BRUSH_SET_NAME = u"GameOver";

        struct Texts
        {
            const FixedString<256>* statusFormat;
            const FixedString<256>* phrase;
        };

        GameOverWindow();
        ~GameOverWindow() override;

        // The race's keys for the victory kind (1 military, 2 diplomatic) and
        // status (1 won, 2 lost); any other pair takes the diplomatic defeat.
        static Texts ChooseTexts(const PlayerGameOverWindowData& data, int victoryKind, int victoryStatus);
        // The status line: the race's format with the player's name as its one argument.
        static FixedString<256> FormatStatus(const char16_t* format, const char16_t* playerName);

        void Read(Archive& archive) override;
        const char16_t* GetTitleText() override { return nullptr; }
        bool GetIsAcceptButtonEnabled() override { return true; }
        // Quits the game; the dialog closes.
        bool OnAccept() override;
        void OnDialogOpened() override;
        void OnDialogClosed() override;
        void Paint(const Point& cursorPosition) override;

        Rectangle pictureArea;
        Rectangle themeBackdropArea;
        Rectangle themeIconArea;
        Rectangle textBackdropArea;
        Rectangle playerStatusTextArea;
        Rectangle playerPhraseTextArea;
        int playerStatusTextFont = 0;
        int playerPhraseTextFont = 0;
        BrushRef textBackdropBrush;
        BrushRef textOverlayBrush;
        BrushRef pictureOverlayBrush;

    private:
        void PaintPlayer(IPlayer& player);
        void ClearArt();

        // The set was read and not cleared since.
        bool m_IsArtRead = false;
    };
}
