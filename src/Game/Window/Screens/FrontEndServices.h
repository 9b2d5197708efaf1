#pragma once
// What the front end reaches beyond its screens: the window definitions it
// registers the screens' definitions with, camera 0 (GameCameraSystem),
// the HUD it closes on entering and whose screen fade the main menu starts,
// the entity pool, game answers and game options of its background galaxy,
// the movie player (NULL: the engine's), the brush animations its screens'
// tab windows draw their indicators with, and the saved games its panels
// list, what the options screen's pages take from the program (without it
// the options slot stays an empty screen), the game setup its lobby
// screens show (and what the LAN screens ask of it), and what the login and
// lobby screens reach (without it, or without the game setup, those slots
// stay empty screens). The game object fills it before the screens are made; a
// member left NULL is not used.

namespace Kvar
{
    class Achievements;
    class BrushAnimationSystem;
    class EntityPool;
    class GalaxyGame;
    class GalaxyGameOptions;
    class GameCameraSystem;
    class GameHUD;
    class LanScreenSetup;
    class LobbyScreenSetup;
    class MoviePlayer;
    class OrvixScreenServices;
    struct OptionPageSources;
    class SavedGames;
    class WindowDefs;

    struct FrontEndServices
    {
        WindowDefs* windowDefs = nullptr;
        GameCameraSystem* cameraSystem = nullptr;
        GameHUD* hud = nullptr;
        EntityPool* entityPool = nullptr;
        GalaxyGame* galaxyGame = nullptr;
        GalaxyGameOptions* galaxyOptions = nullptr;
        MoviePlayer* moviePlayer = nullptr;
        BrushAnimationSystem* brushAnimations = nullptr;
        SavedGames* savedGames = nullptr;
        const OptionPageSources* optionPages = nullptr;
        LobbyScreenSetup* lobbySetup = nullptr;
        OrvixScreenServices* orvixServices = nullptr;
        // With lobbySetup, what the LAN screens ask beyond it.
        LanScreenSetup* lanSetup = nullptr;
        // The user's achievements, for the single-player screen's page.
        Achievements* achievements = nullptr;
    };
}
