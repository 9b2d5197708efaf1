#pragma once
// The front end's screens by index; None is no screen. Game setup code asks
// for the same numbers (GameSetup::Screen).

namespace Kvar
{
    namespace FrontEndScreenIndex
    {
        enum Enum : int
        {
            None = -1,
            PublisherLogo = 0,
            DeveloperLogo = 1,
            OpeningCinematic = 2,
            MainMenu = 3,
            SinglePlayerSetup = 4,
            SinglePlayerGameLobby = 5,
            MultiPlayerSetup = 6,
            MultiPlayerGameLobby = 7,
            Options = 8,
            OrvixLogin = 9,
            OrvixLobby = 10,
            OrvixGameLobby = 11,
            Count = 12,
        };
    }
}
