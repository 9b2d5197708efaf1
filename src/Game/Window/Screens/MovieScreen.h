#pragma once
// The logo and movie screens: the developer logo (the first screen), the
// publisher logo and the opening cinematic, one class with three sets of
// arguments (the Make functions). Opening starts the screen's movie when
// "ShowIntroMovies" is on and the movie file is found below "Movie"; the
// movie's end moves on to the next screen. With movies off the screen paints
// its logo and moves on once the logo has shown longer than its display
// time; a movie that cannot be found paints nothing and waits for a skip. A
// click, a key or a gamepad button skips at once. The opening cinematic
// plays its alternate movie once, while "ShowOpeningCinematic" is on, and
// then turns that setting off and saves it.

#include "Engine/Render/MoviePlayer.h"
#include "Engine/Time/Timer.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Core/Settings.h"
#include "Game/Window/Screens/FrontEndScreen.h"

#include <memory>

namespace Kvar
{
    class FrontEnd;

    class MovieScreen final : public FrontEndScreen, public MoviePlayerCallback
    {
    public:
        static constexpr float DISPLAY_TIME = 10.0f;

        // alternateMovie NULL: none; alternateSetting -1: none.
        MovieScreen(FrontEnd& frontEnd, const char16_t* windowName, const char16_t* movie,
                    const char16_t* alternateMovie, const char16_t* logoBrushName, float displayTime, int nextScreen,
                    int alternateSetting);
        ~MovieScreen() override;

        static std::unique_ptr<MovieScreen> MakePublisherLogo(FrontEnd& frontEnd);
        static std::unique_ptr<MovieScreen> MakeDeveloperLogo(FrontEnd& frontEnd);
        static std::unique_ptr<MovieScreen> MakeOpeningCinematic(FrontEnd& frontEnd);

        void OnScreenOpened() override;
        void OnScreenClosed() override;
        void OnMovieFinished() override { RequestNextScreen(); }

        bool OnCursorButtonClicked(const Point& position, int button) override;
        bool OnKey(const KeyEvent& event) override;
        bool OnGamePadButton(const NavigationEvent& event) override;
        void Paint(const Point& cursorPosition) override;

        int GetNextScreen() const { return m_NextScreen; }

    private:
        void RequestNextScreen();
        bool IsShowingMovie() const;
        MoviePlayer* GetPlayer() const;

        FrontEnd& m_FrontEnd;
        const char16_t* m_Movie;
        const char16_t* m_AlternateMovie;
        bool m_PlaysMovie = true;
        BrushRef m_LogoBrush;
        float m_DisplayTime;
        int m_NextScreen;
        Timer<0> m_DisplayTimer;
        int m_AlternateSetting;
        bool m_AllowMusic = false;
    };
}
