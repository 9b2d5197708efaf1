/*
 * Brings the engine up in nine numbered steps, runs frames in three and takes everything down
 * again in nine. Each start-up step sets its bit before doing its work, and the shut-down tests
 * those bits, so a start-up that ended early is undone only as far as it got. The Core pointers
 * replaced on the way up are kept in members and put back near the end. Frames are meant to run
 * between StartUp and ShutDown.
 */
#include "Game/Program/GameProgram.h"

#include "Engine/Core/Settings.h"
#include "Engine/File/Directories.h"
#include "Engine/Input/DirectInput.h"
#include "Engine/Platform/InputDevices.h"
#include "Engine/Platform/HostWindow.h"
#include "Engine/Render/Font/FontSystem.h"
#include "Engine/Render/GammaRamp.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Prim2D.h"
#include "Engine/Render/Prim3D.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/Sound/AudioSystem.h"
#include "Engine/Sound/SoundSystem.h"
#include "Game/Program/Game.h"
#include "Game/Program/GameKeyRouter.h"

namespace Kvar
{
    // The three lists take the device layer by reference, so m_Device must stay declared before
    // them in the class.
    GameProgram::GameProgram(GraphicsDeviceFactory& factory)
        : m_Device(factory)
        , m_Resolutions(m_Device)
        , m_RefreshRates(m_Device)
        , m_MultiSampleTypes(m_Device)
    {
    }

    GameProgram::GameProgram()
        : m_Resolutions(m_Device)
        , m_RefreshRates(m_Device)
        , m_MultiSampleTypes(m_Device)
    {
    }

    GameProgram::~GameProgram()
    {
        if (IsStarted())
        {
            ShutDown();
        }
    }

    // Only engine start-up steps leave a bit; frame and shut-down steps are just reported. The
    // step number is the bit index, so steps 1 to 9 need ten bits and bit 0 stays clear.
    void GameProgram::Step(GameStepList::Enum list, int step)
    {
        if (list == GameStepList::EngineStartUp)
        {
            m_StepsRun.set(step);
        }
        if (m_pStepObserver != nullptr)
        {
            m_pStepObserver->OnGameStep(list, step);
        }
    }

    bool GameProgram::IsCloseRequested() const { return Platform::GetHostWindow().IsCloseRequested(); }

    void GameProgram::StartUp()
    {
        // A second start-up without a shut-down is refused, because it would overwrite the saved
        // previous pointers with this program's own device and functor.
        if (!Verify(!IsStarted()))
        {
            return;
        }
        constexpr GameStepList::Enum list = GameStepList::EngineStartUp;
        Platform::GetHostWindow().ClearCloseRequest();

        Step(list, 1);
        g_Core.StartUp();

        Step(list, 2);
        // Each old value is read before its replacement is set; shut-down step 8 needs them to
        // restore Core.
        m_pPreviousDevice = g_Core.GetD3D9();
        g_Core.SetD3D9(&m_Device);
        m_Device.SetRenderCallback(&g_Core);
        m_pPreviousFunctor = g_Core.GetFunctor();
        g_Core.SetFunctor(&g_Game);
        m_pPreviousCoreWindow = g_Core.GetMainWindow();
        void* const window = Platform::GetHostWindow().GetHandle();
        g_Core.SetMainWindow(window);
        m_Device.SetMainWindow(window);

        Step(list, 3);
        g_TextureSystem.SetTextureFolder(g_Core.GetDirectoryPath(Directories::Index::Textures).Get());
        m_Device.RegisterDeviceChangeCallback(&g_TextureSystem);
        // The effects before the batchers that draw with them; every window,
        // icon and line of a frame goes through the two batchers.
        m_Device.RegisterDeviceChangeCallback(&g_PipelineEffectSystem);
        m_Device.RegisterDeviceChangeCallback(&g_Prim2D);
        m_Device.RegisterDeviceChangeCallback(&g_Prim3D);

        Step(list, 4);
        g_MeshSystem.RegisterDeviceCallback();

        Step(list, 5);
        g_FontSystem.LoadFonts();

        Step(list, 6);
        g_AudioSystem.StartUp(g_Settings.GetBool(Settings::Index::SoundUseHardware));
        g_SoundSystem.LoadSoundData();

        Step(list, 7);
        g_Settings.AddCallback(&g_SoundSystem);
        g_Settings.AddCallback(g_Core.GetGammaRamp());

        Step(list, 8);
        // Every device made from here on refills the options screen's lists.
        m_Device.RegisterDeviceChangeCallback(&m_Resolutions);
        m_Device.RegisterDeviceChangeCallback(&m_RefreshRates);
        m_Device.RegisterDeviceChangeCallback(&m_MultiSampleTypes);
        m_Device.RegisterDeviceChangeCallback(g_Core.GetGammaRamp());

        Step(list, 9);
        // The keyboard and the mouse the platform offers (none here; a test
        // or the headless player puts in its own backend first).
        g_DirectInput.Create(Platform::GetInputDevices());
        // The observer and the option page sources go in before Game::StartUp, so that they are in
        // place while it runs.
        g_Game.SetStepObserver(m_pStepObserver);
        g_Game.SetOptionPageSources(&m_OptionPages);
        g_Game.StartUp();
    }

    // Keys are delivered before the update so that it can act on them in the same frame, and
    // rendering follows so that the picture shows the updated state.
    void GameProgram::RunFrame()
    {
        constexpr GameStepList::Enum list = GameStepList::Frame;

        Step(list, 1);
        GameKeyRouter::DeliverHostKeys(g_Game);
        g_Game.Update(0.0f);

        Step(list, 2);
        m_Device.RenderFrame();

        Step(list, 3);
        g_SoundSystem.Update();
    }

    // Undoes the start-up from its last step to its first. If the start-up ended within step 5,
    // bits 1 to 5 are set: the game, device list, settings and audio parts are skipped, while
    // fonts, meshes, textures and Core are undone. Without any start-up the nine steps are only
    // reported.
    void GameProgram::ShutDown()
    {
        constexpr GameStepList::Enum list = GameStepList::EngineShutDown;

        Step(list, 1);
        if (WasRun(9))
        {
            // The game goes down while the device, sounds and fonts it may use still exist.
            g_Game.ShutDown();
            g_Game.SetStepObserver(nullptr);
            g_Game.SetOptionPageSources(nullptr);
            g_DirectInput.Release();
        }

        Step(list, 2);
        // The device goes first, so every listener hears it lost and destroyed.
        if (WasRun(2))
        {
            m_Device.ReleaseDevice();
        }
        // These listeners leave only after the device is released, since an earlier removal would
        // keep the loss from reaching them.
        if (WasRun(8))
        {
            m_Device.UnregisterDeviceChangeCallback(g_Core.GetGammaRamp());
            m_Device.UnregisterDeviceChangeCallback(&m_MultiSampleTypes);
            m_Device.UnregisterDeviceChangeCallback(&m_RefreshRates);
            m_Device.UnregisterDeviceChangeCallback(&m_Resolutions);
        }

        Step(list, 3);
        if (WasRun(7))
        {
            g_Settings.RemoveCallback(g_Core.GetGammaRamp());
            g_Settings.RemoveCallback(&g_SoundSystem);
        }

        Step(list, 4);
        if (WasRun(6))
        {
            g_SoundSystem.ShutDown();
            g_AudioSystem.ShutDown();
        }

        Step(list, 5);
        if (WasRun(5))
        {
            g_FontSystem.UnloadFonts();
        }

        Step(list, 6);
        if (WasRun(4))
        {
            // Deletes every mesh and leaves the device layer.
            g_MeshSystem.Shutdown();
        }

        Step(list, 7);
        if (WasRun(3))
        {
            m_Device.UnregisterDeviceChangeCallback(&g_Prim3D);
            m_Device.UnregisterDeviceChangeCallback(&g_Prim2D);
            m_Device.UnregisterDeviceChangeCallback(&g_PipelineEffectSystem);
            m_Device.UnregisterDeviceChangeCallback(&g_TextureSystem);
        }

        Step(list, 8);
        // Core must let go of m_Device here, because the device layer is a member and dies with
        // this object.
        if (WasRun(2))
        {
            g_Core.SetMainWindow(m_pPreviousCoreWindow);
            m_Device.SetMainWindow(nullptr);
            g_Core.SetFunctor(m_pPreviousFunctor);
            m_Device.SetRenderCallback(nullptr);
            g_Core.SetD3D9(m_pPreviousDevice);
        }

        Step(list, 9);
        if (WasRun(1))
        {
            g_Core.ShutDown();
        }
        // With the bits cleared IsStarted is false, so StartUp may run again and the destructor
        // does not shut down a second time.
        m_StepsRun.reset();
    }
}
