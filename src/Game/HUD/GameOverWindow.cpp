/*
 * Shows the end-of-game dialog in the look of the local player's race and quits the game when it
 * is accepted. Opening reads the brush set that holds the art, painting resolves brushes and texts
 * from the race's data on each call, and closing clears the set again. One flag remembers whether
 * the art is still held, so that destruction clears it only when no close did. Texts and pictures
 * are picked from the player's victory kind and status at paint time, so these must be set before
 * the dialog is painted.
 */
#include "Game/HUD/GameOverWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Core/Core.h"
#include "Engine/String/String.h"
#include "Engine/Window/BrushSystem.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/HUDServices.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Player/IPlayer.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/WindowBrushSet.h"
#include "Game/Window/WidgetPaint.h"

namespace Kvar
{
    namespace
    {
        constexpr int GAME_OVER_THEME_TYPE = 2;
        constexpr int GAME_OVER_KIND_MILITARY = 1;
        constexpr int GAME_OVER_KIND_DIPLOMATIC = 2;
        constexpr int GAME_OVER_WON = 1;
        constexpr int GAME_OVER_LOST = 2;
        // The debug outlines.
        constexpr int GAME_OVER_STATUS_OUTLINE = 137;
        constexpr int GAME_OVER_PHRASE_OUTLINE = 138;
        constexpr int GAME_OVER_THEME_BACKDROP_OUTLINE = 9;
        constexpr int GAME_OVER_THEME_ICON_OUTLINE = 10;
        constexpr int GAME_OVER_PICTURE_OUTLINE = 108;

        // Only looks the set up and never adds it. Clearing therefore does not bring in a set that
        // no opening has added; opening uses FindOrAddWindowBrushSet instead.
        BrushSystem::BrushSet* FindGameOverSet(BrushSystem& brushes)
        {
            return brushes.FindBrushSet(GameOverWindow::BRUSH_SET_NAME);
        }

        // The race's references only cache what they resolve.
        Brush* Resolve(const BrushRef& reference) { return const_cast<BrushRef&>(reference).GetBrush(); }
    }

    GameOverWindow::GameOverWindow() : DialogWindow(u"GameOverWindow", BothButtons) {}

    GameOverWindow::~GameOverWindow()
    {
        // After a normal close the flag is already false and nothing is done here. It is still
        // true when the dialog goes while open, and then this is the last chance to clear the set.
        if (m_IsArtRead)
        {
            ClearArt();
        }
    }

    // Returns pointers into the race's data, not copies, so the result must not outlive that data.
    // The three exact pairs are tested first and everything else falls through to the last return:
    // kind 1 with status 2 gives the military defeat, while kind 0 with status 0 gives the
    // diplomatic one.
    GameOverWindow::Texts GameOverWindow::ChooseTexts(const PlayerGameOverWindowData& data, int victoryKind,
                                                      int victoryStatus)
    {
        if (victoryKind == GAME_OVER_KIND_MILITARY && victoryStatus == GAME_OVER_WON)
        {
            return {&data.hasWonMilitaryStatusFormatStringId, &data.hasWonMilitaryPhraseStringId};
        }
        if (victoryKind == GAME_OVER_KIND_MILITARY && victoryStatus == GAME_OVER_LOST)
        {
            return {&data.hasLostMilitaryStatusFormatStringId, &data.hasLostMilitaryPhraseStringId};
        }
        if (victoryKind == GAME_OVER_KIND_DIPLOMATIC && victoryStatus == GAME_OVER_WON)
        {
            return {&data.hasWonDiplomaticStatusFormatStringId, &data.hasWonDiplomaticPhraseStringId};
        }
        return {&data.hasLostDiplomaticStatusFormatStringId, &data.hasLostDiplomaticPhraseStringId};
    }

    FixedString<256> GameOverWindow::FormatStatus(const char16_t* format, const char16_t* playerName)
    {
        // The name is only ever an argument: a format that does not take
        // one text shows the placeholder, never the name as a format.
        FixedString<256> status;
        String::Format(status, format, playerName);
        return status;
    }

    void GameOverWindow::Read(Archive& archive)
    {
        DialogWindow::Read(archive);
        ArchiveReader io{archive};
        io.IntRect(u"pictureArea", pictureArea);
        io.IntRect(u"themeBackdropArea", themeBackdropArea);
        io.IntRect(u"themeIconArea", themeIconArea);
        io.IntRect(u"textBackdropArea", textBackdropArea);
        io.IntRect(u"playerStatusTextArea", playerStatusTextArea);
        io.IntRect(u"playerPhraseTextArea", playerPhraseTextArea);
        io.Enum(u"playerStatusTextFont", playerStatusTextFont, FontID{});
        io.Enum(u"playerPhraseTextFont", playerPhraseTextFont, FontID{});
        io.SingleLine(u"textBackdropBrush", textBackdropBrush);
        io.SingleLine(u"textOverlayBrush", textOverlayBrush);
        io.SingleLine(u"pictureOverlayBrush", pictureOverlayBrush);
    }

    bool GameOverWindow::OnAccept()
    {
        // The services are null before the HUD starts up and after it shuts down; accepting then
        // quits nothing, but the answer is still true.
        if (HUDServices* services = g_HUD.GetServices())
        {
            services->QuitGame();
        }
        return true;
    }

    void GameOverWindow::OnDialogOpened()
    {
        BrushSystem* brushes = g_Core.GetBrushSystem();
        if (brushes == nullptr)
        {
            return;
        }
        // The first opening adds the set, later ones find it. The flag is raised only on this
        // path, since without a set there is no art to clear later.
        if (BrushSystem::BrushSet* set = FindOrAddWindowBrushSet(*brushes, BRUSH_SET_NAME))
        {
            brushes->ReadOnDemandSet(*set);
            m_IsArtRead = true;
            return;
        }
        // Without a set the generation still moves on, which is what makes the brush references
        // look again instead of keeping an earlier result.
        brushes->AdvanceOnDemandGeneration();
    }

    void GameOverWindow::OnDialogClosed() { ClearArt(); }

    void GameOverWindow::ClearArt()
    {
        // The flag drops before any early return, so the destructor does not repeat the clearing
        // after a close, even when no brush system was there.
        m_IsArtRead = false;
        BrushSystem* brushes = g_Core.GetBrushSystem();
        if (brushes == nullptr)
        {
            return;
        }
        if (BrushSystem::BrushSet* set = FindGameOverSet(*brushes))
        {
            brushes->ClearOnDemandSet(*set);
            return;
        }
        brushes->AdvanceOnDemandGeneration();
    }

    void GameOverWindow::Paint(const Point& cursorPosition)
    {
        // The order is the layering: the dialog's frame first, the player's part over it, then the
        // picture overlay over the picture, and the outlines last.
        DialogWindow::Paint(cursorPosition);
        if (IPlayer* player = HUDWindowPaint::LocalPlayer())
        {
            PaintPlayer(*player);
        }
        const Rectangle picture = MapRefArea(pictureArea);
        HUDWindowPaint::AddBrush(pictureOverlayBrush.GetBrush(), picture, GetColor());
        HUDWindowPaint::Outline(MapRefArea(playerStatusTextArea), GAME_OVER_STATUS_OUTLINE);
        HUDWindowPaint::Outline(MapRefArea(playerPhraseTextArea), GAME_OVER_PHRASE_OUTLINE);
        HUDWindowPaint::Outline(MapRefArea(themeBackdropArea), GAME_OVER_THEME_BACKDROP_OUTLINE);
        HUDWindowPaint::Outline(MapRefArea(themeIconArea), GAME_OVER_THEME_ICON_OUTLINE);
        HUDWindowPaint::Outline(picture, GAME_OVER_PICTURE_OUTLINE);
    }

    void GameOverWindow::PaintPlayer(IPlayer& player)
    {
        const IPlayerDef* race = player.GetDefinition();
        const Color white = GetColor();
        // The dialog's own alpha goes into this colour and into the phrase's highlight, so the
        // texts and the emblem follow the dialog's transparency.
        const Color playerColour = g_HUDColor.GetPlayerColor(player.GetPlayerIndex(), alpha);
        // A player without a race definition gets no picture, texts or theme backdrop; the emblem
        // after this block is drawn all the same.
        if (race != nullptr)
        {
            const PlayerGameOverWindowData& data = race->gameOverWindowData;
            // 1: the picture.
            const bool hasWon = player.GetVictoryStatus() == GAME_OVER_WON;
            HUDWindowPaint::AddBrush(Resolve(hasWon ? data.hasWonPicture : data.hasLostPicture),
                                     MapRefArea(pictureArea), white);
            // 2: the texts over their backdrop.
            const Rectangle textBackdrop = MapRefArea(textBackdropArea);
            HUDWindowPaint::AddBrush(textBackdropBrush.GetBrush(), textBackdrop, white);
            const Texts texts = ChooseTexts(data, player.GetVictoryKind(), player.GetVictoryStatus());
            // Centred across, at the bottom of their areas.
            const Font::TextFormat format{2, 1, 0, 0, 0};
            // The formatted line is a local copy that must live until MakeText has taken it, so it
            // is held in a named variable rather than passed as a temporary's pointer.
            const FixedString<256> status =
                FormatStatus(HUDWindowPaint::Text(texts.statusFormat->Get()), player.GetName().Get());
            g_WindowPainter.AddFontText(WidgetPaint::MakeText(status.Get(), MapRefArea(playerStatusTextArea),
                                                              playerStatusTextFont, format, playerColour));
            g_WindowPainter.AddFontText(WidgetPaint::MakeText(HUDWindowPaint::Text(texts.phrase->Get()),
                                                              MapRefArea(playerPhraseTextArea), playerPhraseTextFont,
                                                              format, g_HUDColor.GetHighlight(alpha)));
            // Drawn after both texts and over the same area as their backdrop, so the overlay lies
            // on top of the words.
            HUDWindowPaint::AddBrush(textOverlayBrush.GetBrush(), textBackdrop, white);
            // 3: the theme.
            HUDWindowPaint::AddBrush(Resolve(data.themeBackdropBrush), MapRefArea(themeBackdropArea), white);
        }
        // The emblem comes after the theme backdrop so that it lies over it, and it is tinted with
        // the player's colour, where the backdrop takes the dialog's own.
        HUDWindowPaint::AddBrush(player.GetThemeRef().GetTheme(GAME_OVER_THEME_TYPE), MapRefArea(themeIconArea),
                                 playerColour);
    }
}
