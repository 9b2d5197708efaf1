#pragma once
// What the reload callbacks of the watched data files reach of the game: the
// game's own systems (the globals they reach directly) and the chat, where
// each reload posts its line. The game object fills it once; the callbacks
// hold it by reference and live no longer than the watched-files table that
// sits beside it.

#include "Game/Entity/Support/PipCloudBrushInfo.h"

namespace Kvar
{
    class BackgroundLayers;
    class BrushAnimationSystem;
    class CoronaSystem;
    class EntitySystem;
    class ExhaustTrailDef;
    class ExplosionEffectSystem;
    class HudChatLines;
    class PlayerPictureSystem;
    class PostProcess;
    class PlayerThemeSystem;
    class WindowDefs;

    class HotReloadContext
    {
    public:
        // "<what> Reloaded: <path>", or "<what> Reload Failed: <path>" when
        // the loader said it failed, as a system line of the chat. The path
        // is an argument, never a format.
        void PostReloadLine(const char16_t* what, const char16_t* path, bool isReloaded) const;
        // A line made elsewhere (the effect systems' reload lines).
        void PostLine(const char16_t* text) const;

        EntitySystem* entitySystem = nullptr;
        WindowDefs* windowDefs = nullptr;
        PlayerThemeSystem* playerThemes = nullptr;
        PlayerPictureSystem* playerPictures = nullptr;
        PipCloudBrushInfo::Records* pipCloudBrushInfos = nullptr;
        BrushAnimationSystem* brushAnimations = nullptr;
        ExplosionEffectSystem* explosions = nullptr;
        ExhaustTrailDef* exhaustTrailDef = nullptr;
        CoronaSystem* coronas = nullptr;
        PostProcess* postProcess = nullptr;
        BackgroundLayers* backgroundLayers = nullptr;
        // NULL: the lines go nowhere.
        HudChatLines* chat = nullptr;
    };
}
