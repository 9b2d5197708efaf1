#pragma once
// The program's start-up around the game object: the engine's start-up
// (Core, the graphics device layer with Core as its frame callback and
// g_Game as Core's functor, the main window's handle, textures, meshes,
// fonts, audio and sound data, the settings' listeners, the device lists),
// then Game::StartUp; a frame (Game::Update, the device layer's frame, which
// reaches Core::OnFrame and through Core's functor Game::Render, then the
// sound system's update); and the reverse at shut-down, undoing only what the
// start-up did and giving every seam what it held before.
//
// Tests and a headless player run it; the conversion tool never does. The
// device layer takes its devices from the factory given (the program's makes
// none).
//
// GameProgram is the program around the game object (g_Game): the engine's
// start-up (Core, a D3D9 over the factory given with Core as its frame
// callback and g_Game as Core's functor, the host window's handle, textures,
// the pipeline effects and the 2-D and 3-D batchers on the device, meshes, fonts, audio and sound data, the sound system and gamma on the
// settings, the options screen's three device lists on the device; the
// option pages' sources: those lists, g_UserInputSystem and its key
// bindings, given to the game object), then the keyboard and mouse of the
// platform's input backend (g_DirectInput, released after the game's
// shut-down), then Game::StartUp; a frame (the host window's key messages to the windows
// through GameKeyRouter, Game::Update, D3D9::RenderFrame reaching
// Game::Render through Core, SoundSystem::Update); the reverse at shut-down.

#include "Engine/Core/Core.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/DirectX/MultiSampleTypeList.h"
#include "Engine/DirectX/RefreshRateList.h"
#include "Engine/DirectX/ResolutionList.h"
#include "Game/Core/GameStepObserver.h"
#include "Game/Interaction/UserInputKeyBindings.h"
#include "Game/Interaction/UserInputSystem.h"
#include "Game/Window/Screens/OptionPageSources.h"

#include <bitset>

namespace Kvar
{
    class GraphicsDeviceFactory;

    class GameProgram
    {
    public:
        static constexpr int ENGINE_STEP_COUNT = 9;
        static constexpr int FRAME_STEP_COUNT = 3;

        explicit GameProgram(GraphicsDeviceFactory& factory);
        GameProgram();
        // Shuts down what a start-up left running.
        ~GameProgram();
        GameProgram(const GameProgram&) = delete;
        GameProgram& operator=(const GameProgram&) = delete;

        void StartUp();
        void RunFrame();
        void ShutDown();
        bool IsStarted() const { return m_StepsRun.any(); }
        // The user asked the host window to close (the main menu's quit): the
        // runner stops after this frame. A start-up clears it.
        bool IsCloseRequested() const;

        // Also the game object's observer while the program runs.
        void SetStepObserver(GameStepObserver* observer) { m_pStepObserver = observer; }

        D3D9& GetDeviceLayer() { return m_Device; }
        ResolutionList& GetResolutionList() { return m_Resolutions; }
        RefreshRateList& GetRefreshRateList() { return m_RefreshRates; }
        MultiSampleTypeList& GetMultiSampleTypeList() { return m_MultiSampleTypes; }

    private:
        void Step(GameStepList::Enum list, int step);
        bool WasRun(int step) const { return m_StepsRun.test(step); }

        D3D9 m_Device;
        ResolutionList m_Resolutions;
        RefreshRateList m_RefreshRates;
        MultiSampleTypeList m_MultiSampleTypes;
        UserInputKeyBindings m_KeyBindings{g_UserInputSystem};
        OptionPageSources m_OptionPages{{m_Resolutions, m_RefreshRates, m_MultiSampleTypes}, g_UserInputSystem, m_KeyBindings};
        GameStepObserver* m_pStepObserver = nullptr;
        std::bitset<ENGINE_STEP_COUNT + 1> m_StepsRun;

        // What the start-up replaced.
        D3D9* m_pPreviousDevice = nullptr;
        void* m_pPreviousCoreWindow = nullptr;
        Core::Functor* m_pPreviousFunctor = nullptr;
    };
}
