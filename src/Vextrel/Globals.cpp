// Every global object of the program is defined here, in the order in which
// it must be constructed; C++ constructs them in this order and destroys them
// in reverse, so g_Core is built first and destroyed last. Libraries only
// declare them (extern), so no library code runs before main. The tool and
// every test program link this one file.
//
// No constructor here may use a global defined after it. Each destructor
// checks that its owner left it clean (no file open, no archive open,
// settings shut down, Core stopped, no saved-game registry left) and reports
// otherwise on the way out.
// Function-local statics first used while the program runs (the node pools
// of pooled lists among them) are destroyed before all of these.
//
// A numbered line ("// 29 a DynamicVector<...> (game core)") gives a global's
// place in the order: alone, it stands for an object defined elsewhere (an
// instance Core owns, a function-local static, a member of its class); with
// definitions under it, it heads that group.

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/DebugMemorySystem.h"
#include "Engine/Debug/DebugMenu.h"
#include "Engine/File/Directories.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Input/DirectInput.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Render/Font/FontSystem.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Prim2D.h"
#include "Engine/Render/Prim3D.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/Sound/AudioSystem.h"
#include "Engine/Sound/MusicSystem.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/MainWindow.h"
#include "Engine/Window/WindowDebugOptions.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Core/GameplayConstantsSystem.h"
#include "Game/Entity/Support/EntityArchive.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/HUD.h"
#include "Game/Interaction/Cursor.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Interaction/UserInputSystem.h"
#include "Game/Interaction/UserInterface.h"
#include "Game/Program/Game.h"
#include "Game/Program/GameLoadingSystem.h"
#include "Game/Program/GameRecordSystem.h"
#include "Game/Render/CameraSystem.h"
#include "Game/Render/Effect/EffectSystems.h"
#include "Game/Render/MoveToRenderer.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionSystem.h"
#include "Game/Render/Particle/ParticleSimulationSystem.h"
#include "Game/Render/Particle/ParticleStats.h"
#include "Game/Render/SkyboxRenderer.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/MessageWindow.h"

namespace Kvar
{
    // The engine's globals.
    Core g_Core;
    Directories g_Directories;
    Settings g_Settings;
    // The engine's debug variables at their first values; nothing allocated.
    DebugMenu g_DebugMenu;
    // The format of every debug text line: no drop shadow.
    constinit Font::TextFormat g_DebugTextFormat{0, 2, 1, 0, 1};
    // The debug memory table: constant data, one empty block.
    constinit FixedArray<DebugMemorySystem::BlockInfo, 1> g_DebugMemoryBlocks;
    // Holds no device and allocates nothing until Create.
    DirectInput g_DirectInput;
    FileSystem g_FileSystem;
    // 9 the data file system: Core owns the one instance (g_Core.GetDataFileSystem())
    // The batchers' caches and buffers need no code to construct (constinit):
    // a run that draws nothing pays nothing for them.
    constinit Prim2D g_Prim2D;
    constinit Prim3D g_Prim3D;
    // The fonts' globals hold fixed fields only: nothing is allocated
    // before the fonts are loaded.
    Font::DropShadow_Standard g_FontDropShadowStandard;
    FontSystem g_FontSystem;
    MeshSystem g_MeshSystem;
    TextureSystem g_TextureSystem;
    PipelineEffectSystem g_PipelineEffectSystem;
    // The audio device layer is the sound system's own: it is built just
    // before it and goes just after it.
    AudioSystem g_AudioSystem;
    SoundSystem g_SoundSystem;
    StringSystem g_StringSystem;
    TimeSystem g_TimeSystem;
    // The root window takes no block before the game hangs a window under
    // it; the painter takes its stores at the first item queued.
    MainWindow g_MainWindow;
    WindowPainter g_WindowPainter;

    // The game's globals.
    // File names and hot spots only: no surface before a device reset.
    Cursor g_Cursor;
    // Its subsystems stay idle until StartUp: the tool builds it on every
    // run and never starts it.
    Game g_Game;
    // Stopped and outside the window tree; its definition's lists stay
    // empty until the "LoadScreen" definition is read.
    GameLoadingSystem g_GameLoadingSystem;
    // Holds a pointer until the constants are loaded.
    GameplayConstantsSystem g_GameplayConstantsSystem;
    // Idle; its checksum list takes a block only when a game is recorded or played back.
    GameRecordSystem g_GameRecordSystem;
    // Empty; its list takes pooled nodes only when something is selected.
    Selection g_Selection;
    // The user actions: plain fields, no constructor code, nothing held.
    UserActionSystem g_UserActionSystem;
    // Empty groups and band box, no entity held; its lists take pooled nodes
    // only when something is grouped.
    UserInterface g_UserInterface;
    // 29 a DynamicVector<const char16_t*, 1> (game core)
    // 30 a global list with pooled nodes (game core)
    // 31 IWeaponOwnerMeshDefData::DefaultWeaponPointInfoPerBank, FixedArray<PointInfo, 4> (entity model)
    EntityArchive g_EntityArchive;
    // Camera 0's slot: matrices and frustum computed once, the controller's
    // timer started; no list, icon queue or file is touched before the
    // game's start-up.
    CameraSystem g_CameraSystem;
    SkyboxRenderer g_SkyboxRenderer;
    // The travel lines' pulse: valid and started at construction, a clock
    // reading and nothing more.
    MoveToPulseTimer g_MoveToPulseTimer;
    // 36 the twelve effect pools, in their fixed order, after the culling
    // switch. No pool takes a block or a list node before its first effect.
    constinit bool g_IsEffectCullingEnabled = true;
    LinearPathEffectSystem g_LinearPathEffectSystem(u"LinearPaths");
    BeamEffectSystem g_BeamEffectSystem(u"Beams");
    AttachedWeaponsFireEffectSystem g_AttachedWeaponsFireEffectSystem(u"Attached_WeaponsFire");
    AttachedWeaponsHitEffectSystem g_AttachedWeaponsHitEffectSystem(u"Attached_WeaponsHit");
    AttachedWeaponsCriticalEffectSystem g_AttachedWeaponsCriticalEffectSystem(u"Attached_WeaponsCritical");
    AttachedPersistentDamageEffectSystem g_AttachedPersistentDamageEffectSystem(u"Attached_PersistentDamage");
    AttachedBuffEffectSystem g_AttachedBuffEffectSystem(u"Attached_Buff");
    AttachedExhaustEffectSystem g_AttachedExhaustEffectSystem(u"Attached_Exhaust");
    AttachedExplosionEffectSystem g_AttachedExplosionEffectSystem(u"Attached_Explosion");
    ShieldEffectSystem g_ShieldEffectSystem(u"Shields");
    MissileEffectSystem g_MissileEffectSystem(u"Missiles");
    TrailEffectSystem g_TrailEffectSystem(u"Trails");
    // 37-40 the particle registries hold no definition, pool block or
    // renderer entry until a game asks for them; the statistics are fixed
    // counters.
    ParticleSimulationDefinitionSystem g_ParticleSimulationDefinitionSystem;
    ParticleSimulationSystem g_ParticleSimulationSystem;
    ParticleStats::History ParticleStats::s_History;
    ParticleStats::ValueArray ParticleStats::s_Latest;
    MusicSystem g_MusicSystem;
    // 42 the user input tables: each input's id is set, every binding empty
    // until the game's start-up loads the mappings.
    UserInputSystem g_UserInputSystem;
    // Hidden, with the empty context, outside the window tree.
    DetailedInfoCardWindow g_DetailedInfoCardWindow;
    // No window, screen or block until the game's start-up.
    HUD g_HUD;
    // Colours only, all transparent black until the game reads its file.
    HUDColor g_HUDColor;
    // 46 to 48 three five-int records, from {0, 0, 1, 1, 1}, {0, 2, 1, 0, 1} and {0, 2, 1, 0, 0}
    // 49, 50 two five-int records, from {0, 2, 1, 0, 0}
    // 51 a global list with pooled nodes
    // 52 a five-int record, from {0, 2, 1, 0, 1}
    // Closed, with no child and no focus entry until the game hangs it
    // into its window tree.
    MessageWindow g_MessageWindow;
}
