#pragma once
// The load screen (g_GameLoadingSystem): the full-window picture that covers
// the interface while a game starts: a backdrop picture and a hint chosen at
// random, the race's character and a progress bar, laid out by its
// definition ("LoadScreen", GameLoadingSystemDef).
//
// Loading blocks the frame loop, so the load screen draws its own frames:
// Start and every progress report that comes at least a millisecond of real
// time after the last forced frame force one whole frame (D3D9::ForceRender)
// and then update the sound system, so music goes on. Reports within the
// same millisecond only move the bar.
//
// The picture, hint and random race come from Core's second stream, never
// the deterministic one: showing the load screen cannot disturb a
// synchronised game.
//
// Life: stopped (outside the window tree) until Start hangs it under the
// main window's proxy child, started until Stop takes it out; each asserts
// the state it expects and goes on. The mesh system's reports
// (OnRenderInfoCreated) move the bar by 0.00375 up to 0.95 (254 meshes);
// only the developer step (ForceShowStep) fills it to 1.0 and then closes
// it. The global holds no block until its definition is read: the
// definition's lists are empty and the window takes no child list.
//
// Who calls: the game's start-up registers the definition (the game object,
// G1); the start-game command (G2) calls Start with the local player's race
// and the galaxy or the command calls Stop; the developer menu (V) calls
// ForceShowStep.
//
// The definition comes from "LoadScreen.window";
// GameGalaxyOptions::StopLoadScreen takes the screen down at the galaxy's
// first update.

#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Time/Timer.h"
#include "Engine/Window/Window.h"
#include "Game/Program/GameLoadingSystemDef.h"

namespace Kvar
{
    class Entity;
    class EntityDefName;
    class GameWatchedFiles;

    class GameLoadingSystem : public Window, public MeshSystem::RenderInfoCreatedFunctor
    {
    public:
        static constexpr const char16_t* DEF_NAME = u"LoadScreen";
        static constexpr const char16_t* BRUSH_SET_NAME = u"LoadScreen";
        static constexpr float MESH_PROGRESS = 0.00375f;
        static constexpr float MESH_PROGRESS_CAP = 0.95f;
        static constexpr float DEVELOPER_STEP = 0.25f;
        // The content area every definition rectangle is placed in.
        static constexpr int CONTENT_WIDTH = 1024;
        static constexpr int CONTENT_HEIGHT = 768;

        GameLoadingSystem();
        ~GameLoadingSystem() override;

        // raceName: the local player's race; empty shows a random race.
        void Start(const EntityDefName& raceName);
        // Also registers the watched data files again (when set), so that
        // the textures, meshes and particles loaded meanwhile are watched.
        void Stop();
        // The game's watched files while they poll; NULL (none) otherwise.
        void SetWatchedFiles(GameWatchedFiles* watchedFiles) { m_pWatchedFiles = watchedFiles; }
        // Nothing while stopped; capped at 0.95 when capAtLimit.
        void AddProgress(float amount, bool capAtLimit);
        void OnRenderInfoCreated() override;
        // "Force Show Load Screen": start, then 0.25 per step, then stop once full.
        void ForceShowStep();

        void OnParentAreaChanged() override;
        void Paint(const Point& cursorPosition) override;

        bool IsStarted() const { return isStarted; }
        float GetProgress() const { return progress; }
        int GetCurrentTipIndex() const { return currentTipIndex; }
        int GetCurrentPictureIndex() const { return currentPictureIndex; }
        const Entity* GetCharacterEntity() const { return characterEntity; }
        // The content area's top-left corner in the window's area.
        Point GetContentTopLeft() const;

        GameLoadingSystemDef def;

    private:
        void PickCharacterEntity(const EntityDefName& raceName);
        void ForceFrame();
        Rectangle Place(const Rectangle& defArea) const;
        void PaintPicture(bool showAreas);
        void PaintTip(bool showAreas);
        void PaintBar(bool showAreas);
        void PaintCharacter(bool showAreas);

        int currentTipIndex = -1;
        int currentPictureIndex = -1;
        Entity* characterEntity = nullptr;
        bool isStarted = false;
        float progress = 0.0f;
        Timer<0> renderTimer;
        GameWatchedFiles* m_pWatchedFiles = nullptr;
    };

    extern GameLoadingSystem g_GameLoadingSystem;
}
