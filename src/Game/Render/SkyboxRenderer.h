#pragma once
// The galaxy view's sky (g_SkyboxRenderer): a star-field mesh shared by every
// sky and a backdrop mesh, both centred on the camera and turned with the
// orientation of the star nearest to it. The backdrop is either chosen
// (the galaxy's saved "skyboxRenderer" row, the tutorial, the debug tools)
// or, when none is chosen, the nearest star's own.
//
// It also holds one lighting record per backdrop (Properties: light and
// dust colours, three far-star icon clouds, a cube map), looked up by the
// backdrop's mesh name; the stars keep a pointer to theirs, so the records
// stay where they are until the table is emptied. The lighting queries
// answer from the current record: the chosen backdrop's when one is chosen
// or no star is near, else the nearest star's; white (index -1, no cube map)
// without one.
//
// Files: "skybox.manifest" (data root: the backdrop names the debug tools
// cycle through), "SkyBoxProperties.skyboxstarsdata" and
// "SkyBoxProperties.skyboxbackdropdata" (GameInfo). StartUp reads them,
// ShutDown gives back every mesh and texture; the conversion tool only
// constructs and destroys the global. Mesh and texture names from the files
// are looked up only inside the data folders.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DirectX/SkyboxSeries.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"

#include <vector>

namespace Kvar
{
    class ChatSystemMessages;
    class Entity;
    class FileCubeTexture;
    class FileTexture;
    class Galaxy;
    class Mesh;
    class Texture;

    class SkyboxRenderer final : public Archivable, public SkyboxSeries
    {
    public:
        static constexpr int FAR_STAR_ICON_CLOUD_COUNT = 3;
        static constexpr const char16_t* MANIFEST_FILE_NAME = u"skybox.manifest";
        static constexpr const char16_t* STARS_FILE_NAME = u"SkyBoxProperties.skyboxstarsdata";
        static constexpr const char16_t* BACKDROP_FILE_NAME = u"SkyBoxProperties.skyboxbackdropdata";

        struct FarStarIconCloud
        {
            FixedString<256> name;
            // Not owned: the record's loader holds the texture.
            Texture* texture = nullptr;
        };

        class Properties final : public Archivable
        {
        public:
            Properties();

            // "meshName" .. "environmentMapName". A cloud count other than
            // three keeps the file in step: the first three names are kept,
            // others read and dropped, missing ones left empty (reported once).
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            // Its place in the table; -1 outside one.
            int index = -1;
            // "meshName": the backdrop these belong to.
            FixedString<256> skyboxName;
            Color diffuseLiteColor;
            Color diffuseDarkColor;
            Color ambientLiteColor;
            Color ambientDarkColor;
            Color specularColor;
            Color dustCloudColor;
            FixedArray<FarStarIconCloud, FAR_STAR_ICON_CLOUD_COUNT> farStarIconClouds;
            FixedString<256> environmentMapName;
            // Taken by the loader, given back at shut-down.
            FileCubeTexture* cubeTexture = nullptr;
        };

        SkyboxRenderer();
        ~SkyboxRenderer();
        SkyboxRenderer(const SkyboxRenderer&) = delete;
        SkyboxRenderer& operator=(const SkyboxRenderer&) = delete;

        // The galaxy row: "meshName", the chosen backdrop's name (empty for
        // none). Reading it chooses that backdrop.
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // The stars file and mesh, the manifest, the backdrop records with
        // their textures. The galaxy gives the stars the sky is measured
        // from (NULL: none).
        void StartUp(const Galaxy* galaxy);
        void ShutDown();
        // The records and the stars file again; the chosen backdrop and every
        // star of the galaxy find their records anew.
        void Reload();
        // The galaxy's shut-down: the chosen backdrop's mesh goes.
        void ReleaseBackdrop();

        // Chooses the backdrop (empty: none) with its record.
        void SetSkybox(const char16_t* name);
        // The mesh of the backdrop name in use, without looking up a record.
        void CreateSkyboxMesh();
        // The manifest's name after the current one, chosen and announced
        // ("Skybox changed to '%s'") to the chat when there is one.
        void CycleSkybox(ChatSystemMessages* chat);
        // The name CycleSkybox would choose; empty without a manifest.
        FixedString<260> GetFollowingSkyboxName() const;

        // The record of the backdrop, compared exactly; NULL with a warning
        // when there is none.
        const Properties* FindProperties(const char16_t* skyboxName) const;
        // For tables built by hand; the table is reserved first, so records
        // handed out stay put until ClearProperties.
        void AddProperties(const Properties& properties);
        // Forgets the records without giving back their textures.
        void ClearProperties();

        // Unless "Show GreenScreen": the stars mesh, then the backdrop, with
        // "GS_Skybox.fx" ("GS_SkyboxBloom.fx" in the bloom pass).
        void Render(bool bloomPass);
        // The colour multiplier and threshold the sky effects get.
        void SetEffectValues(float colorMultiplier, float intensityThreshold);

        const Properties* GetCurrentProperties() const;
        Color GetDiffuseLiteColor() const;
        Color GetDiffuseDarkColor() const;
        Color GetAmbientLiteColor() const;
        Color GetAmbientDarkColor() const;
        Color GetSpecularColor() const;
        Color GetDustCloudColor() const;
        int GetPropertiesIndex() const;
        Texture* GetCubeMap() const;

        // The files' readers, from an open archive, without meshes or
        // textures; each false when the read failed. Records are appended.
        static bool ReadManifest(Archive& archive, DynamicVector<FixedString<260>, 1>& names);
        static bool ReadBackdrops(Archive& archive, std::vector<Properties>& records);

        // The star nearest to camera 0 (NULL without a galaxy, a camera or a star).
        Entity* GetNearestStar() const;

        // SkyboxSeries: the screenshot series walks the manifest.
        int GetSkyboxCount() override { return m_cachedBackdropMeshNames.Size(); }
        void SwitchToNextSkybox() override { CycleSkybox(nullptr); }

        const FixedString<260>& GetBackdropName() const { return m_BackdropName; }
        const FixedString<256>& GetStarsMeshName() const { return m_StarsMeshName; }
        const DynamicVector<FixedString<260>, 1>& GetManifestNames() const { return m_cachedBackdropMeshNames; }
        const std::vector<Properties>& GetProperties() const { return m_Properties; }
        Mesh* GetStarsMesh() const { return m_starsMesh; }
        Mesh* GetBackdropMesh() const { return m_backdropMesh; }
        const Properties* GetBackdropProperties() const { return m_backdropProperties; }
        void SetBackdropProperties(const Properties* properties) { m_backdropProperties = properties; }
        const Matrix33& GetSkyOrientation() const { return m_SkyOrientation; }

    private:
        void LoadStars();
        void LoadManifest();
        void LoadBackdrops();
        void ReleaseProperties();
        void RenderMesh(Mesh* mesh, bool bloomPass) const;

        DynamicVector<FixedString<260>, 1> m_cachedBackdropMeshNames;
        FixedString<260> m_BackdropName;
        FixedString<256> m_StarsMeshName;
        Mesh* m_starsMesh = nullptr;
        Mesh* m_backdropMesh = nullptr;
        std::vector<Properties> m_Properties;
        // Parallel to the records: the cloud textures the loader took.
        std::vector<FixedArray<FileTexture*, FAR_STAR_ICON_CLOUD_COUNT>> m_farStarIconCloudTextures;
        Matrix33 m_SkyOrientation;
        const Properties* m_backdropProperties = nullptr;
        const Galaxy* m_pGalaxy = nullptr;
        float m_ColorMultiplier = 1.0f;
        float m_IntensityThreshold = 0.0f;
    };

    extern SkyboxRenderer g_SkyboxRenderer;
}
