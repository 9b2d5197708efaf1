#pragma once
// The run-time side of a star: the skybox of its system (chosen from the
// definition's lists, its mesh and the skybox renderer's properties kept
// loaded), whether the camera is far enough away for the star to be drawn
// as a distant object, and the drawing of its icon, of its skybox's
// far-star icon clouds and of its planets' icons next to its own.
//
// Saved: "skyboxMeshName", "skyboxMeshNameForProperties",
// "planetExtentsRadius"; the resources are loaded again after a load.

#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Math/Vector3.h"
#include "Engine/String/FixedString.h"
#include "Game/Render/CameraID.h"
#include "Game/Render/MeshVisibilityHelper.h"
#include "Game/Render/SkyboxRenderer.h"

namespace Kvar
{
    class Archive;
    class Entity;
    class FileTexture;
    class GalaxyViewCamera;
    class IStarDefinition;
    class Mesh;

    class IStar
    {
    public:
        // The system radius used for drawing is never below this.
        static constexpr float MIN_SYSTEM_RADIUS = 1500000.0f;

        IStar(Entity* owner, const IStarDefinition* definition);
        virtual ~IStar();
        IStar(const IStar&) = delete;
        IStar& operator=(const IStar&) = delete;

        // Picks the skybox, then loads its resources. Only a deterministic
        // choice draws from the game stream, and it always draws once.
        void ChooseSkybox(bool useDeterministicStream);
        void UpdateSkyboxResources();

        // False when the camera distance was not found this frame.
        bool IsCulledByDistance(CameraID::Enum cameraID);
        float GetIconAlpha(CameraID::Enum cameraID) const;
        float GetSystemFadeAlpha(CameraID::Enum cameraID) const;
        void AddStarIcon(int cacheValue, CameraID::Enum cameraID, int size);
        void AddPlanetIcon(CameraID::Enum cameraID, Entity& planet);
        void DrawIcon(CameraID::Enum cameraID);
        void DrawFarStarIconClouds(CameraID::Enum cameraID);

        void Load(Archive& archive);
        void Save(Archive& archive) const;
        // The lines the debug screen shows for the star.
        void PrintDebugText(DebugTextRender::StringList& lines) const;

        float GetEffectiveSystemRadius() const;
        float GetPlanetExtentsRadius() const { return m_PlanetExtentsRadius; }
        void SetPlanetExtentsRadius(float radius) { m_PlanetExtentsRadius = radius; }
        const FixedString<256>& GetSkyboxMeshName() const { return m_SkyboxMeshName; }
        const FixedString<256>& GetSkyboxMeshNameForProperties() const { return m_SkyboxMeshNameForProperties; }
        Mesh* GetSkyboxMesh() const { return m_pSkyboxMesh; }
        const SkyboxRenderer::Properties* GetSkyboxProperties() const { return m_pSkyboxProperties; }
        FileTexture* GetIconTexture() const { return m_pIconTexture; }
        const IStarDefinition* GetStarDefinition() const { return m_pDefinition; }

    private:
        // The camera-facing place the star's icons are drawn from, relative
        // to the camera.
        Vector3 GetIconAnchor(const GalaxyViewCamera& camera, float distanceScale) const;
        void DrawBillboard(const GalaxyViewCamera& camera, const Vector3& position, float size, float alpha) const;

        Entity* m_pOwnerEntity;
        const IStarDefinition* m_pDefinition;
        MeshVisibilityHelper::Cache m_VisibilityCache;
        Mesh* m_pSkyboxMesh = nullptr;
        const SkyboxRenderer::Properties* m_pSkyboxProperties = nullptr;
        FileTexture* m_pIconTexture = nullptr;
        FixedString<256> m_SkyboxMeshName;
        FixedString<256> m_SkyboxMeshNameForProperties;
        float m_PlanetExtentsRadius = -1.0f;
    };
}
