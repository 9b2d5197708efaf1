/*
 * Fills the table of watched files, pairing each path with a callback object that reloads what was
 * read from it. Paths come from two sources: resources and groups already loaded, which know their
 * own files, and fixed names looked up in the data folders. A small helper checks each name and
 * builds the callback, and one function per area feeds it. The table is emptied and filled between
 * BeginAdding and EndAdding, so resources must be loaded before the registration runs; those
 * loaded later are not in the table until it runs again.
 */
#include "Game/Debug/RegisterWatchedFileCallbacks.h"

#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/Render/Font/FontSystem.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/BrushSystem.h"
#include "Game/Debug/AsteroidDefChangedCallback.h"
#include "Game/Debug/BrushAnimationsChangedCallback.h"
#include "Game/Debug/BrushesChangedCallback.h"
#include "Game/Debug/CameraConstantsChangedCallback.h"
#include "Game/Debug/ColorsChangedCallback.h"
#include "Game/Debug/DustCloudDefChangedCallback.h"
#include "Game/Debug/EntityDefinitionsChangedCallback.h"
#include "Game/Debug/CoronaChangedCallback.h"
#include "Game/Debug/ExhaustTrailDefChangedCallback.h"
#include "Game/Debug/ExplosionEffectsChangedCallback.h"
#include "Game/Debug/FarStarChangedCallback.h"
#include "Game/Debug/FileTextureChangedCallback.h"
#include "Game/Debug/FontsChangedCallback.h"
#include "Game/Debug/GameplayConstantsChangedCallback.h"
#include "Game/Debug/LensFlareChangedCallback.h"
#include "Game/Debug/MeshChangedCallback.h"
#include "Game/Debug/MusicDataChangedCallback.h"
#include "Game/Debug/ParticleChangedCallback.h"
#include "Game/Debug/PipCloudBrushesChangedCallback.h"
#include "Game/Debug/PlanetElevatorsChangedCallback.h"
#include "Game/Debug/PlayerPictureDefChangedCallback.h"
#include "Game/Debug/PlayerPictureGroupChangedCallback.h"
#include "Game/Debug/PlayerThemeDefChangedCallback.h"
#include "Game/Debug/PlayerThemeGroupChangedCallback.h"
#include "Game/Debug/PostProcessDefChangedCallback.h"
#include "Game/Debug/ShaderChangedCallback.h"
#include "Game/Debug/SkyboxChangedCallback.h"
#include "Game/Debug/SoundDataChangedCallback.h"
#include "Game/Debug/StarscapeChangedCallback.h"
#include "Game/Debug/StringsChangedCallback.h"
#include "Game/Debug/WatchedDataFiles.h"
#include "Game/Debug/WindowDefChangedCallback.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Player/PlayerPictureSystem.h"
#include "Game/Player/PlayerThemeSystem.h"
#include "Game/Render/CameraControllerConstants.h"
#include "Game/Render/CoronaSystem.h"
#include "Game/Render/Particle/ParticleSimulationDefinition.h"
#include "Game/Render/PostProcess.h"
#include "Game/Render/SkyboxRenderer.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionSystem.h"
#include "Game/Window/WindowDefs.h"

#include <memory>

namespace Kvar
{
    namespace
    {
        // The single way into the table for the functions below. It holds references only and
        // lives for one registration, but the callbacks it builds are given the context by
        // reference too, so the holder's context must outlive the callbacks in the table.
        class WatchedFileRegistration
        {
        public:
            explicit WatchedFileRegistration(WatchedDataFiles& holder)
                : m_Table(holder.GetTable()), m_Context(holder.GetContext())
            {
            }

            // A file without a name (a slot never loaded, a miss its loader
            // reported) can never change: it is not watched.
            template <class Callback, class... Args>
            void Add(const char16_t* fileName, Args... args)
            {
                // The pointer is tested before its first character is read, so callers may pass a
                // null name.
                if (fileName != nullptr && *fileName != 0)
                {
                    // The context comes first and the extra arguments follow in order, so a
                    // callback used here needs a constructor of that shape, such as (context,
                    // index). Each call makes a new callback object, even when several files share
                    // one type.
                    m_Table.AddWatchedFile(fileName, std::make_unique<Callback>(m_Context, args...));
                }
            }

            // A callback that reaches nothing of the game.
            template <class Callback>
            void AddAlone(const char16_t* fileName)
            {
                if (fileName != nullptr && *fileName != 0)
                {
                    m_Table.AddWatchedFile(fileName, std::make_unique<Callback>());
                }
            }

            // Looks the file up once, now. One that is missing at this moment is not watched, and
            // creating it later goes unnoticed until the next registration; AddDataFileAlways is
            // for files where that matters.
            template <class Callback>
            void AddDataFile(int folder, const char16_t* fileName)
            {
                FixedString<260> path;
                if (Find(folder, fileName, path))
                {
                    Add<Callback>(path.Get());
                }
            }

            // Watched whether or not it is there yet: a file that is missing
            // is watched where the lookup would find it, so creating it
            // later counts as a change and reloads it.
            template <class Callback>
            void AddDataFileAlways(int folder, const char16_t* fileName)
            {
                FixedString<260> path;
                // The order matters: an existing file is watched where it was found, and the last
                // candidate path is taken only after the lookup fails. If both fail, as they do
                // without a data file system, nothing is added.
                if (Find(folder, fileName, path) || FindLastCandidate(folder, fileName, path))
                {
                    Add<Callback>(path.Get());
                }
            }

        private:
            // Gives a path to watch for a file that the lookup did not find. The null test comes
            // first, so without a data file system this is false and the path is not written.
            static bool FindLastCandidate(int folder, const char16_t* fileName, FixedString<260>& path)
            {
                const DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
                return dataFiles != nullptr &&
                       dataFiles->GetLastDataFileCandidate(g_Core.GetDirectoryPath(folder).Get(), path, fileName);
            }

            // Quiet: the owner's loader reported the miss when it loaded.
            static bool Find(int folder, const char16_t* fileName, FixedString<260>& path)
            {
                const DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
                return dataFiles != nullptr &&
                       dataFiles->FindDataFile(g_Core.GetDirectoryPath(folder).Get(), path, fileName, false);
            }

            // Both are references into the holder, so additions go straight into its own table.
            WatchedFiles& m_Table;
            const HotReloadContext& m_Context;
        };

        // The sound files share one callback type but get an object each, so a change to one is
        // reported under its own path. These are the only files here that are watched even when
        // missing.
        void AddSoundAndMusic(WatchedFileRegistration& files)
        {
            using Folder = Directories::Index;
            files.AddDataFileAlways<SoundDataChangedCallback>(Folder::GameInfo, u"SoundEffects.sounddata");
            files.AddDataFileAlways<SoundDataChangedCallback>(Folder::GameInfo, u"SoundDialogue.sounddata");
            files.AddDataFileAlways<SoundDataChangedCallback>(Folder::GameInfo, u"SoundMusic.sounddata");
            files.AddDataFileAlways<MusicDataChangedCallback>(Folder::GameInfo, u"Game.musicdata");
        }

        // The paths are asked of the loaded resources instead of being listed by name, so what is
        // watched depends on what the texture, effect, mesh, particle and font systems hold at
        // this moment.
        void AddRenderResources(WatchedFileRegistration& files)
        {
            const int textureCount = g_TextureSystem.GetFileTextureCount();
            for (int i = 0; i < textureCount; ++i)
            {
                FileTexture* texture = g_TextureSystem.GetFileTextureAt(i);
                // The texture is used without a null test, so each index below the count must have
                // one. Textures without a path, which have no file to watch, are left out.
                if (*texture->GetFullPath() != 0)
                {
                    // The callback is given the texture itself, so it needs no search by path when
                    // the file changes; that pointer must stay good for as long as the entry can
                    // fire.
                    files.Add<FileTextureChangedCallback>(texture->GetFullPath(), texture);
                }
            }
            for (int id = 0; id < PipelineEffectID::EnumSize; ++id)
            {
                const PipelineEffect* effect = g_PipelineEffectSystem.GetPipelineEffectPtr(id);
                // A slot may have no effect, so the pointer is tested before its path is asked
                // for; such a slot ends up unwatched.
                files.Add<ShaderChangedCallback>(effect != nullptr ? effect->GetFilePath().Get() : u"");
            }
            const int meshCount = g_MeshSystem.GetMeshCount();
            for (int i = 0; i < meshCount; ++i)
            {
                files.Add<MeshChangedCallback>(g_MeshSystem.GetMeshAt(i)->GetData().GetFileName().Get());
            }
            const int definitionCount = g_ParticleSimulationDefinitionSystem.GetDefinitionCount();
            for (int i = 0; i < definitionCount; ++i)
            {
                const ParticleSimulationDefinition* definition = g_ParticleSimulationDefinitionSystem.GetDefinition(i);
                // Particle callbacks work through the global particle systems and have no
                // constructor that takes the context, hence AddAlone.
                files.AddAlone<ParticleChangedCallback>(definition->GetFilePath().Get());
            }
            for (int id = 0; id < FontID::EnumSize; ++id)
            {
                const Font* font = g_FontSystem.GetFont(id);
                files.Add<FontsChangedCallback>(font != nullptr ? font->GetFilePath().Get() : u"");
            }
        }

        // Manifests and brush sets are handed over with their index, by which a callback can tell
        // which one changed: three manifests get callbacks with 0, 1 and 2. If their order or
        // number changes, the files must be registered again.
        void AddDefinitions(WatchedFileRegistration& files, const HotReloadContext& context)
        {
            // The entity system may be absent from the context; its manifests are then left out
            // and the rest is still added.
            if (const EntitySystem* entities = context.entitySystem)
            {
                const int count = entities->GetManifestCount();
                for (int i = 0; i < count; ++i)
                {
                    files.Add<EntityDefinitionsChangedCallback>(entities->GetManifest(i).fileName.Get(), i);
                }
            }
            // The brush system comes from the core and not from the context, and may be absent as
            // well.
            if (BrushSystem* brushes = g_Core.GetBrushSystem())
            {
                const int count = brushes->GetBrushSetCount();
                for (int i = 0; i < count; ++i)
                {
                    files.Add<BrushesChangedCallback>(brushes->GetBrushSet(i).fileName.Get(), i);
                }
            }
            using Folder = Directories::Index;
            files.AddDataFile<AsteroidDefChangedCallback>(Folder::GameInfo, u"AsteroidDef.asteroidDef");
            files.AddDataFile<DustCloudDefChangedCallback>(Folder::GameInfo, u"DustCloudsDef.renderingDef");
        }

        void AddInterface(WatchedFileRegistration& files, const HotReloadContext& context)
        {
            using Folder = Directories::Index;
            FixedString<260> strings;
            // Only the string file for the language in use now is added. After a switch of
            // language the table still holds the old language's file until the registration runs
            // again.
            if (g_StringSystem.GetStringFilePath(strings, false, g_StringSystem.GetLanguage()))
            {
                files.Add<StringsChangedCallback>(strings.Get());
            }
            files.AddDataFile<ColorsChangedCallback>(Folder::Window, u"colors.color");
            files.AddDataFile<PlayerThemeDefChangedCallback>(Folder::Window,
                                                                    u"PlayerThemesDef.playerThemesDef");
            // The definition file above is looked up by name, but the group files are known only
            // to the theme system. Without that system the definition is still watched, and its
            // callback then reports it as not known.
            if (const PlayerThemeSystem* themes = context.playerThemes)
            {
                const int count = themes->GetGroupCount();
                for (int i = 0; i < count; ++i)
                {
                    // No index is passed, unlike for brush sets: the callback hands the path to
                    // the theme system, so this must be the same path the group keeps.
                    files.Add<PlayerThemeGroupChangedCallback>(themes->GetGroup(i)->GetPath().Get());
                }
            }
            files.AddDataFile<PlayerPictureDefChangedCallback>(Folder::Window,
                                                                      u"PlayerPicturesDef.playerPicturesDef");
            if (const PlayerPictureSystem* pictures = context.playerPictures)
            {
                const int count = pictures->GetGroupCount();
                for (int i = 0; i < count; ++i)
                {
                    // As with the themes, the group is found again by the path given here.
                    files.Add<PlayerPictureGroupChangedCallback>(pictures->GetGroup(i)->GetPath().Get());
                }
            }
            files.AddDataFile<PipCloudBrushesChangedCallback>(Folder::Window, u"PipCloudBrush.brushlayout");
            files.AddDataFile<BrushAnimationsChangedCallback>(Folder::Window,
                                                                     u"BrushAnimation.brushanimations");
        }

        // These are all single files with fixed names, so no context is needed to list them; the
        // helper still passes its own to each callback.
        void AddGameInfo(WatchedFileRegistration& files)
        {
            using Folder = Directories::Index;
            files.AddDataFile<LensFlareChangedCallback>(Folder::GameInfo, u"LensFlare.lensflaredata");
            files.AddDataFile<PlanetElevatorsChangedCallback>(Folder::GameInfo, u"PlanetElevators.data");
            files.AddDataFile<FarStarChangedCallback>(Folder::GameInfo, u"FarStar.data");
            files.AddDataFile<CoronaChangedCallback>(Folder::GameInfo, CoronaSystem::FILE_NAME);
            // The backdrop and the stars are separate files with the same callback type, so a
            // change to either one runs the same kind of reload.
            files.AddDataFile<SkyboxChangedCallback>(Folder::GameInfo, SkyboxRenderer::BACKDROP_FILE_NAME);
            files.AddDataFile<SkyboxChangedCallback>(Folder::GameInfo, SkyboxRenderer::STARS_FILE_NAME);
            files.AddDataFile<GameplayConstantsChangedCallback>(Folder::GameInfo, u"Gameplay.constants");
            files.AddDataFile<ExplosionEffectsChangedCallback>(Folder::GameInfo, u"Explosions.ExplosionData");
            files.AddDataFile<StarscapeChangedCallback>(Folder::GameInfo, u"Starscape.starscapedata");
            files.AddDataFile<PostProcessDefChangedCallback>(Folder::GameInfo, PostProcess::FILE_NAME);
            files.AddDataFile<ExhaustTrailDefChangedCallback>(Folder::GameInfo,
                                                                     u"ExhaustTrailDef.exhaustTrailDef");
        }

        void AddWindowsAndCamera(WatchedFileRegistration& files, const HotReloadContext& context)
        {
            if (const WindowDefs* windowDefs = context.windowDefs)
            {
                const int count = windowDefs->GetFileCount();
                for (int i = 0; i < count; ++i)
                {
                    // Declared inside the loop so that each file starts with a fresh path and
                    // cannot be registered under the previous one's name.
                    FixedString<260> path;
                    windowDefs->GetFilePath(i, path, false);
                    // The index ties the callback to its place in the window definitions' file
                    // list.
                    files.Add<WindowDefChangedCallback>(path.Get(), i);
                }
            }
            // The path the camera's controller reads its constants from.
            files.Add<CameraConstantsChangedCallback>(CameraControllerConstants::GetFileName().Get());
        }
    }

    // Can be run again at any time after loading, since it replaces the whole table and does not
    // add to it.
    void RegisterWatchedFileCallbacks(WatchedDataFiles& holder)
    {
        // Set before the test below, so the holder counts as registered even when watching is
        // switched off and the table stays untouched.
        holder.SetRegistered(true);
        WatchedFiles& table = holder.GetTable();
        if (!table.IsEnabled())
        {
            return;
        }
        const HotReloadContext& context = holder.GetContext();
        table.BeginAdding();
        // Drops the earlier entries, so a second run does not list a file twice or keep callbacks
        // for resources that are gone.
        table.Clear();
        WatchedFileRegistration files(holder);
        AddSoundAndMusic(files);
        AddRenderResources(files);
        AddDefinitions(files, context);
        AddInterface(files, context);
        AddGameInfo(files);
        AddWindowsAndCamera(files, context);
        // Closes what BeginAdding opened. Nothing between the two returns early, and a step added
        // there must not either, or the table would be left in its adding state.
        table.EndAdding();
    }
}
