#pragma once
// The texture system (g_TextureSystem) owns every texture loaded from a file.
//
// Callers ask for a texture by file name (a bare name or a path) and hand it
// back when done. The key is the base name, without folder and extension,
// compared exactly: "Button.dds", "..\Art\Button.tga" and "Button" are the
// same texture. The first request finds the file in the data folders below
// the texture folder (the ".dds" file before the ".tga" file) and fixes
// the load parameters; later requests only add a reference. The last
// release deletes the texture, so a later request finds the file again.
//
// A name whose file is not found still gives a texture (after a debug line):
// every request returns an object, and every object must be released.
// Cube textures are shared the same way; render-target textures and
// render-to-texture helpers belong to the renderers that register them.
//
// The textures follow the graphics device through the device events: with
// a device, a found file's image information is read at its first request
// and its device texture made from the file (the quality's top mip levels
// left out); its size is the device texture's. Without one (the program)
// no device resource is ever made, so textures report size 0.
//
// Textures with a quality setting go through the background loader once it
// is started (never, in this build).
//
// The system must be empty when it is destroyed; the destructor reports
// every list that is not, then frees what is left.
//
// Engine/Render/Texture holds the texture system (g_TextureSystem). It shares
// file textures by base name, compared exactly; a texture's file is found by
// the data file search below the texture folder, which the tool sets to
// "Textures" first thing, ".dds" before ".tga". The last release deletes a
// texture, and the destructor reports and frees anything left. Textures follow
// the device through the texture system's device callbacks: with a device a
// found file's image information is read at its first request and its device
// texture made leaving out the quality's top mip levels, and sizes are the
// device texture's; without one (the program) every texture reports size 0.
// The texture background loader is the system's member; its thread is never
// started (tests mark it started and run its work by hand with
// LoadNextQueued), and Core::OnFrame steps it every 0.5 s. A TextureAnimation
// cuts at most 20 frames from one texture; over a texture of size 0 its
// coordinates are 0.

#include "Engine/DataStructures/BuiltOnFirstUse.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/DirectX/D3D9DeviceChangeCallback.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Render/Texture/FileTexture.h"
#include "Engine/Render/Texture/TextureBackgroundLoader.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class FileCubeTexture;
    class Noise3DTexture;
    class RenderToTextureHelper;
    class Texture;

    template <class T, int G>
    class DynamicVector;

    class TextureSystem : public D3D9DeviceChangeCallback
    {
    public:
        // One line of the debug view's texture list.
        struct TextureListEntry
        {
            FixedString<260> name;
            int bitsPerPixel = 0;
        };
        static constexpr int MAX_TEXTURE_LIST_SIZE = 1000;
        using TextureList = FixedVector<TextureListEntry, MAX_TEXTURE_LIST_SIZE>;
        // The textures of a mesh's materials, one per material, NULL where
        // a material names none.
        using TexturePtrVector = DynamicVector<const FileTexture*, 0>;
        static constexpr int MEMORY_REPORT_MAX_LINES = 25;

        static constexpr int MAX_FILE_TEXTURES = 2000;
        static constexpr int MAX_FILE_CUBE_TEXTURES = 10;
        static constexpr int MAX_RENDER_TARGET_TEXTURES = 200;
        static constexpr int MAX_RENDER_TO_TEXTURE_HELPERS = 5;

        TextureSystem() = default;
        virtual ~TextureSystem();
        TextureSystem(const TextureSystem&) = delete;
        TextureSystem& operator=(const TextureSystem&) = delete;

        // The data sub-folder textures are looked for in: the tool sets it
        // first thing, from the "Textures" entry of the directories table. A
        // folder that does not fit is cut to 255 characters and reported.
        void SetTextureFolder(const char16_t* folder) { m_TextureFolder = folder; }
        const FixedString<256>& GetTextureFolder() const { return m_TextureFolder; }

        // Never NULL; one reference more. The parameters of the first request stay.
        FileTexture* GetFileTexture(const char16_t* fileName, const FileTexture::LoadParams& params);
        // One reference more to a texture already held: the same as asking
        // for it again by name, without the lookup. Returns the texture.
        FileTexture* AddReference(FileTexture* pFileTexture);
        // One reference less; the last deletes the texture.
        void ReleaseTexture(FileTexture* pFileTexture);

        FileCubeTexture* GetFileCubeTexture(const char16_t* fileName);
        void ReleaseCubeTexture(FileCubeTexture* pCubeTexture);

        // A mesh texture takes its quality from the setting named; an
        // animation texture is always loaded at full quality.
        FileTexture* GetMeshTexture(bool isPreload, const char16_t* fileName, int qualitySettingId);
        FileTexture* GetAnimationTexture(bool isPreload, const char16_t* fileName);

        // The galaxy view's turbulence volume texture ("turbulence.dds"),
        // made once at start-up and destroyed at shut-down.
        void CreateTurbulenceTexture();
        void DestroyTurbulenceTexture();
        Noise3DTexture* GetTurbulenceTexture() const { return m_pTurbulenceTexture; }

        // The renderers register what they own for the device events.
        void AddRenderTargetTexture(Texture* texture);
        void RemoveRenderTargetTexture(Texture* texture);
        void AddRenderToTextureHelper(RenderToTextureHelper* helper);
        void RemoveRenderToTextureHelper(RenderToTextureHelper* helper);

        int GetFileTextureCount() const { return m_FileTextures->Size(); }
        FileTexture* GetFileTextureAt(int index) const { return (*m_FileTextures)[index]; }
        int GetFileCubeTextureCount() const { return m_FileCubeTextures.Size(); }
        // The listed texture of that base name, or NULL; adds no reference.
        FileTexture* FindFileTexture(const char16_t* baseName) const;

        // The key of a file name: the name without folder and extension.
        static FixedString<260> GetBaseName(const char16_t* fileName);
        // A file name to store for the texture (NULL: none, "") that gives its
        // name back as the key: the name itself, or, when the name holds a
        // dot that the key would take for an extension, the name with its
        // file's extension (the first one looked for when no file was found).
        static FixedString<260> GetFileNameToStore(const FileTexture* texture);

        // Every listed texture that is loading in the background is finished
        // now (NULL entries are passed over); the vector is unchanged.
        void FinishLoadingTextures(const TexturePtrVector& textures);
        // Hands back every texture of the vector and empties it (its
        // capacity stays).
        void ReleaseTextures(TexturePtrVector& textures);
        // Every file texture drops its device texture, then makes it again.
        void ReloadAllTextures();

        // The debug report of the device textures, largest first, and the
        // background loader's state.
        void GetMemoryReport(DebugTextRender::StringList& lines);
        // Every file texture with a device texture, by name and texel size.
        void ListLoadedTextures(TextureList& list) const;
        static void ListTexture(TextureList& list, const FileTexture* texture);
        // In bytes, over every level; 0 for none.
        static double GetMemorySize(DeviceTexture* texture);

        TextureBackgroundLoader& GetBackgroundLoader() { return m_BackgroundLoader; }

        // Kept by the game's start-up for its load report.
        void SetTextureLoadTime(float seconds) { m_TextureLoadTime = seconds; }
        float GetTextureLoadTime() const { return m_TextureLoadTime; }

        void OnDeviceCreated() override;
        void OnDeviceDestroyed() override;
        void OnDeviceReset() override;
        void OnDeviceLost() override;

    private:
        // True, with the path, when key.dds or else key.tga is a data file
        // below the texture folder; a miss writes a debug line.
        bool FindTextureFile(const char16_t* key, FixedString<260>& path) const;
        // The extensions of texture files, in the order they are looked for.
        static constexpr const char16_t* FILE_EXTENSIONS[] = {u".dds", u".tga"};
        bool IsBackgroundLoaderStarted() const { return m_BackgroundLoader.IsStarted(); }

        float m_TextureLoadTime = 0.0f;
        FixedString<256> m_TextureFolder;
        // 16 KB of zeroed slots that a run loading no texture leaves
        // untouched: built at the first texture or query.
        BuiltOnFirstUse<FixedVector<FileTexture*, MAX_FILE_TEXTURES>> m_FileTextures;
        FixedVector<FileCubeTexture*, MAX_FILE_CUBE_TEXTURES> m_FileCubeTextures;
        FixedVector<Texture*, MAX_RENDER_TARGET_TEXTURES> m_RenderTargetTextures;
        FixedVector<RenderToTextureHelper*, MAX_RENDER_TO_TEXTURE_HELPERS> m_RenderToTextureHelpers;
        Noise3DTexture* m_pTurbulenceTexture = nullptr;
        TextureBackgroundLoader m_BackgroundLoader;
        bool m_UseQualitySettingsForMeshes = true;
    };

    extern TextureSystem g_TextureSystem;
}
