/*
 * Shows a movie or a still logo and then asks the front end for the next screen. The Make
 * functions chain the screens: developer logo, publisher logo, opening cinematic, main menu. The
 * movie's end, a skip and the display timer all leave through RequestNextScreen. While its movie
 * plays, the screen is the callback of the front end's shared movie player, so it has to withdraw
 * from there when it closes or is destroyed.
 */
#include "Game/Window/Screens/MovieScreen.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Render/Color.h"
#include "Engine/Sound/MusicSystem.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Window/Screens/FrontEnd.h"

namespace Kvar
{
    namespace
    {
        constexpr int BACKGROUND_COLOUR = 7;
        constexpr int LOGO_COLOUR = 135;

        void ShowHardwareCursor(bool isShown)
        {
            // Without a Direct3D layer there is no cursor to switch, and the call does nothing.
            if (D3D9* layer = g_Core.GetD3D9())
            {
                layer->ShowCursor(isShown);
            }
        }
    }

    MovieScreen::MovieScreen(FrontEnd& frontEnd, const char16_t* windowName, const char16_t* movie,
                             const char16_t* alternateMovie, const char16_t* logoBrushName, float displayTime,
                             int nextScreen, int alternateSetting)
        : FrontEndScreen(windowName)
        , m_FrontEnd(frontEnd)
        , m_Movie(movie)
        , m_AlternateMovie(alternateMovie)
        , m_LogoBrush(logoBrushName)
        , m_DisplayTime(displayTime)
        , m_NextScreen(nextScreen)
        , m_AlternateSetting(alternateSetting)
    {
        m_AnchorMode = WholeParent;
        m_DisplayTimer.Start();
    }

    MovieScreen::~MovieScreen()
    {
        MoviePlayer* player = GetPlayer();
        // The player is shared, so the callback is cleared only while it is still this screen;
        // another screen's callback must survive this destructor.
        if (player != nullptr && player->GetCallback() == this)
        {
            player->SetCallback(nullptr);
        }
    }

    std::unique_ptr<MovieScreen> MovieScreen::MakePublisherLogo(FrontEnd& frontEnd)
    {
        return std::make_unique<MovieScreen>(frontEnd, u"PublisherLogoScreen", u"HalvornLogo.bik", nullptr,
                                             u"HALVORNLOGO", DISPLAY_TIME, FrontEndScreenIndex::OpeningCinematic, -1);
    }

    std::unique_ptr<MovieScreen> MovieScreen::MakeDeveloperLogo(FrontEnd& frontEnd)
    {
        // The -1 goes with the missing alternate movie: OnScreenOpened then never looks up a
        // setting for it.
        return std::make_unique<MovieScreen>(frontEnd, u"DeveloperLogoScreen", u"PellimorLogo.bik", nullptr,
                                             u"PELLIMORLOGO", DISPLAY_TIME, FrontEndScreenIndex::PublisherLogo, -1);
    }

    std::unique_ptr<MovieScreen> MovieScreen::MakeOpeningCinematic(FrontEnd& frontEnd)
    {
        return std::make_unique<MovieScreen>(frontEnd, u"OpeningCinematicScreen", u"GameLogo.bik",
                                             u"OpeningCinematic.bik", u"GAMELOGO_OPENING", DISPLAY_TIME,
                                             FrontEndScreenIndex::MainMenu, Settings::Index::ShowOpeningCinematic);
    }

    MoviePlayer* MovieScreen::GetPlayer() const
    {
        return m_FrontEnd.GetMoviePlayer();
    }

    bool MovieScreen::IsShowingMovie() const
    {
        // The setting is read on each call, so opening and painting both follow its current value
        // rather than one remembered from construction.
        return m_PlaysMovie && g_Settings.GetBool(Settings::Index::ShowIntroMovies);
    }

    void MovieScreen::OnScreenOpened()
    {
        ShowHardwareCursor(false);
        // The constructor started the timer as well, but a screen may be opened long after it was
        // made; without this restart the logo could be gone at once.
        m_DisplayTimer.Start();
        if (!IsShowingMovie())
        {
            return;
        }
        g_MusicSystem.SetAllowMusic(m_AllowMusic);
        const char16_t* file = m_Movie;
        // The test for -1 comes first, because -1 is no setting index and must not reach GetBool.
        if (m_AlternateSetting != -1 && g_Settings.GetBool(m_AlternateSetting))
        {
            // The setting is turned off and saved before the movie is looked up, so the alternate
            // counts as shown even when it is skipped or its file isn't found.
            g_Settings.SetBool(m_AlternateSetting, false);
            g_Settings.Save();
            if (VerifyText(m_AlternateMovie != nullptr, u"alternateMovieName != NULL"))
            {
                file = m_AlternateMovie;
            }
        }
        const DataFileSystem* data = g_Core.GetDataFileSystem();
        MoviePlayer* player = GetPlayer();
        FixedString<260> path;
        if (data != nullptr && player != nullptr && data->FindDataFile(u"Movie", path, file, false))
        {
            player->Play(path.Get(), this);
        }
    }

    void MovieScreen::OnScreenClosed()
    {
        MoviePlayer* player = GetPlayer();
        if (player != nullptr && player->GetCallback() == this)
        {
            // Once detached, a movie that ends later can't make this closed screen request a
            // change of screens.
            player->SetCallback(nullptr);
        }
    }

    void MovieScreen::RequestNextScreen() { m_FrontEnd.ChangeScreen(m_NextScreen); }

    bool MovieScreen::OnCursorButtonClicked(const Point&, int)
    {
        RequestNextScreen();
        return true;
    }

    bool MovieScreen::OnKey(const KeyEvent&)
    {
        RequestNextScreen();
        return true;
    }

    bool MovieScreen::OnGamePadButton(const NavigationEvent&)
    {
        RequestNextScreen();
        return true;
    }

    void MovieScreen::Paint(const Point&)
    {
        if (IsShowingMovie())
        {
            return;
        }
        Color background = Color::GetNamedColor(BACKGROUND_COLOUR);
        // The background is forced opaque while only the logo follows the screen's alpha: a logo
        // alpha of 1 at a screen alpha of 0.5 is drawn at 0.5 over a solid background.
        background.a = 1.0f;
        g_WindowPainter.AddRectangle(area, background, nullptr);
        Color logo = Color::GetNamedColor(LOGO_COLOUR);
        logo.a *= alpha;
        g_WindowPainter.AddBrush(m_LogoBrush.GetBrush(), area, logo);
        // Asked every frame until the front end changes screens; it ignores the repeats.
        if (m_DisplayTimer.GetElapsedTime() > m_DisplayTime)
        {
            RequestNextScreen();
        }
    }
}
