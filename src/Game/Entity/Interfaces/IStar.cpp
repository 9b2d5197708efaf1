/*
 * Chooses and loads a star's skybox and works out, for each camera, how the star's icon, its
 * far-star clouds and its planets' icons are shown. The two skybox names are saved state; the mesh
 * and the properties pointer are derived from them by UpdateSkyboxResources, which therefore has
 * to follow a change of either name. Distance decisions read what the owner's render part has
 * stored for the camera and give a fallback answer while no valid distance is there. The effective
 * system radius is the common scale: it sets the culling range, the icon fade and how far towards
 * the camera the icons are placed.
 */
#include "Game/Entity/Interfaces/IStar.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"
#include "Engine/Render/Billboard.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Render/Prim3D.h"
#include "Engine/Render/Texture/FileTexture.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IMainViewIcon.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/IStarDefinition.h"
#include "Game/Render/EntityMeshRenderer.h"
#include "Game/Render/GalaxyViewCamera.h"
#include "Game/Render/MainViewIconQueue.h"

namespace Kvar
{
    namespace
    {
        // Ten system radii: beyond that the star is a distant object.
        constexpr float CULL_RADII = 10.0f;
        // Both skybox settings can be on at once, so the array in ChooseSkybox needs room for two
        // full lists.
        constexpr int MAX_SKYBOX_CANDIDATES = 2 * IStarDefinition::MAX_SKYBOX_MESH_NAMES;

        // Null covers a missing owner, an owner without a render part and a camera ID out of
        // range, so callers need only one test before reading screen or distance data.
        const RenderVisibility* FindVisibility(const Entity* owner, CameraID::Enum cameraID)
        {
            const IRender* render = owner != nullptr ? owner->GetIRenderPtr() : nullptr;
            if (render == nullptr || cameraID < 0 || cameraID >= CameraID::Count)
            {
                return nullptr;
            }
            return &render->GetVisibility(cameraID);
        }

        // The distance of this frame, or false.
        bool GetSampledDistance(const Entity* owner, CameraID::Enum cameraID, float& distance)
        {
            const RenderVisibility* visibility = FindVisibility(owner, cameraID);
            // A stored distance counts only while it is flagged valid; on false the output
            // parameter keeps the caller's value.
            if (visibility == nullptr || !visibility->IsDistanceToCameraValid())
            {
                return false;
            }
            distance = visibility->m_DistanceToCamera;
            return true;
        }

        // The fallback is static because a reference is returned: it has to outlive the call for
        // an entity without a spatial part.
        const GalaxyPosition& PositionOf(const Entity& entity)
        {
            static const GalaxyPosition origin;
            const ISpatial* spatial = entity.GetISpatialPtr();
            return spatial != nullptr ? spatial->GetPosition() : origin;
        }
    }

    IStar::IStar(Entity* owner, const IStarDefinition* definition)
        : m_pOwnerEntity(owner)
        , m_pDefinition(definition)
    {
        // This first choice uses the local random stream, so machines can hold different skyboxes
        // until a deterministic choice or a load replaces it.
        ChooseSkybox(false);
        // A star without an icon name has no icon: nothing is looked up.
        if (m_pDefinition != nullptr && m_pDefinition->iconTextureName.GetLength() > 0)
        {
            m_pIconTexture = g_TextureSystem.GetFileTexture(m_pDefinition->iconTextureName.Get(),
                                                            FileTexture::LoadParams{false, -1, TextureQuality::Highest});
        }
    }

    // The mesh and the icon texture are held by this object and released here. The skybox
    // properties are only looked up in the renderer, so they are not released.
    IStar::~IStar()
    {
        if (m_pIconTexture != nullptr)
        {
            g_TextureSystem.ReleaseTexture(m_pIconTexture);
        }
        if (m_pSkyboxMesh != nullptr)
        {
            g_MeshSystem.ReleaseMesh(m_pSkyboxMesh);
        }
    }

    void IStar::ChooseSkybox(bool useDeterministicStream)
    {
        if (!Verify(m_pDefinition != NULL))
        {
            return;
        }
        const IStarDefinition& definition = *m_pDefinition;
        const FixedString<256>* candidates[MAX_SKYBOX_CANDIDATES];
        int candidateCount = 0;
        if (g_Settings.GetBool(Settings::Index::UseColoredSkybox))
        {
            for (const FixedString<256>& name : definition.coloredSkyboxMeshNames)
            {
                candidates[candidateCount++] = &name;
            }
        }
        if (g_Settings.GetBool(Settings::Index::UseDeepSpaceSkybox))
        {
            for (const FixedString<256>& name : definition.deepSpaceSkyboxMeshNames)
            {
                candidates[candidateCount++] = &name;
            }
        }
        if (candidateCount == 0)
        {
            // Every machine draws as many values, whatever its settings.
            if (useDeterministicStream)
            {
                g_Core.GetDeterministicRandomStream().NextUnit();
            }
            // With both settings off there is no mesh to draw, but the first deep-space name still
            // supplies properties, so the far-star clouds can be drawn without a skybox mesh.
            m_SkyboxMeshName = u"";
            m_SkyboxMeshNameForProperties = definition.deepSpaceSkyboxMeshNames.Size() > 0
                                                ? definition.deepSpaceSkyboxMeshNames[0].Get()
                                                : u"";
        }
        else
        {
            RandomStream& stream =
                useDeterministicStream ? g_Core.GetDeterministicRandomStream() : g_Core.GetRandomStream();
            // The index runs over the joined list, coloured names first: with three coloured and
            // two deep-space names, 0 to 2 pick a coloured one and 3 or 4 a deep-space one.
            const int index = stream.RandomIndex(candidateCount);
            m_SkyboxMeshName = *candidates[index];
            m_SkyboxMeshNameForProperties = *candidates[index];
        }
        UpdateSkyboxResources();
    }

    void IStar::UpdateSkyboxResources()
    {
        if (m_pSkyboxMesh != nullptr)
        {
            g_MeshSystem.ReleaseMesh(m_pSkyboxMesh);
        }
        // Cleared before the names are tested, because an empty name skips its load and would
        // otherwise leave a pointer to the mesh just released or to the previous skybox's
        // properties.
        m_pSkyboxMesh = nullptr;
        m_pSkyboxProperties = nullptr;
        if (m_SkyboxMeshName.GetLength() > 0)
        {
            m_pSkyboxMesh = EntityMeshRenderer::LoadPlainMesh(m_SkyboxMeshName.Get(), u"skyboxMeshName", u"meshName");
        }
        if (m_SkyboxMeshNameForProperties.GetLength() > 0)
        {
            m_pSkyboxProperties = g_SkyboxRenderer.FindProperties(m_SkyboxMeshNameForProperties.Get());
        }
    }

    // Raises small or unset extents to the minimum: the initial -1 gives 1,500,000, while
    // 2,000,000 stays as it is. The result is therefore above zero, which lets GetIconAlpha divide
    // by a range built from it.
    float IStar::GetEffectiveSystemRadius() const
    {
        return m_PlanetExtentsRadius < MIN_SYSTEM_RADIUS ? MIN_SYSTEM_RADIUS : m_PlanetExtentsRadius;
    }

    // Not const, because the helper updates the per-camera cache it is given. At the minimum
    // radius the range is 10 * 1,500,000 = 15,000,000.
    bool IStar::IsCulledByDistance(CameraID::Enum cameraID)
    {
        float distance = 0.0f;
        if (!GetSampledDistance(m_pOwnerEntity, cameraID, distance))
        {
            return false;
        }
        return !MeshVisibilityHelper::UpdateCachedInfo(m_VisibilityCache, cameraID, distance,
                                                       CULL_RADII * GetEffectiveSystemRadius());
    }

    // The opacity follows the distance as a fraction of the culling range. At the minimum radius,
    // a distance of 7,500,000 gives 7,500,000 / 15,000,000 = 0.5, which is then mapped between the
    // camera's near and far ratios. Without a camera or a valid distance the icon is fully
    // transparent.
    float IStar::GetIconAlpha(CameraID::Enum cameraID) const
    {
        float distance = 0.0f;
        const GalaxyViewCamera* camera = GalaxyViewCamera::Get(cameraID);
        if (camera == nullptr || !GetSampledDistance(m_pOwnerEntity, cameraID, distance))
        {
            return 0.0f;
        }
        const GalaxyViewCamera::StarRenderSettings& settings = camera->GetStarRenderSettings();
        const float range = CULL_RADII * GetEffectiveSystemRadius();
        const float alpha = Math::LinearMapClamped(0.0f, settings.iconAlphaNearRatio, 1.0f,
                                                   settings.iconAlphaFarRatio, distance / range);
        return alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
    }

    float IStar::GetSystemFadeAlpha(CameraID::Enum cameraID) const
    {
        float distance = 0.0f;
        // This fade uses the raw planet extents, not the effective radius, so unset or zero
        // extents have to leave here before the division below.
        if (!GetSampledDistance(m_pOwnerEntity, cameraID, distance) || m_PlanetExtentsRadius <= 0.0f)
        {
            return 0.0f;
        }
        // The ratio is in planet extents: with extents of 2,000,000, a distance of 1,800,000 gives
        // 0.9 and one of 4,000,000 gives 2.0, the two ends of the fade.
        return Math::LinearMapClamped(1.0f, 0.9f, 0.0f, 2.0f, distance / m_PlanetExtentsRadius);
    }

    void IStar::AddStarIcon(int cacheValue, CameraID::Enum cameraID, int size)
    {
        const RenderVisibility* visibility = FindVisibility(m_pOwnerEntity, cameraID);
        MainViewIconQueue* queue = MainViewIconQueue::Get();
        if (visibility == nullptr || queue == nullptr || !Verify(m_pOwnerEntity != NULL))
        {
            return;
        }
        // Integer halving keeps the rectangle centred on the screen point but rounds an odd size
        // down: 33 gives a half of 16 and a rectangle 32 wide.
        const int half = size / 2;
        const Point& p = visibility->m_ScreenPoint;
        queue->AddMainViewIcon(cameraID, *m_pOwnerEntity, Rectangle(p.x - half, p.y - half, p.x + half, p.y + half),
                               GetIconAlpha(cameraID), 0.0f, 1.0f, cacheValue);
    }

    // Places a planet's icon by shifting the star's own screen rectangle, so it has the size of
    // the star's icon area and shares the star's opacity. The planet must not already have a valid
    // cached icon for this camera; the two checks report a breach but do not stop the call.
    void IStar::AddPlanetIcon(CameraID::Enum cameraID, Entity& planet)
    {
        VerifyText(planet.GetIPlanetPtr() != NULL, u"planet->GetIPlanetPtr() != NULL");
        if (const IMainViewIcon* icon = planet.GetIMainViewIconPtr())
        {
            VerifyText(!icon->GetVisibility(cameraID).IsCacheValid(),
                       u"!planet->GetIMainViewIconPtr()->GetVisibility(cameraID).IsCacheValid()");
        }
        const IRender* render = m_pOwnerEntity != nullptr ? m_pOwnerEntity->GetIRenderPtr() : nullptr;
        const GalaxyViewCamera* camera = GalaxyViewCamera::Get(cameraID);
        MainViewIconQueue* queue = MainViewIconQueue::Get();
        if (render == nullptr || camera == nullptr || queue == nullptr)
        {
            return;
        }
        const RenderVisibility& visibility = render->GetVisibility(cameraID);
        // The star's rectangle is the base for the planet's, so nothing is queued while the star's
        // screen data is out of date or the camera is inactive.
        if (!render->IsScreenSpaceInfoValid(visibility) || !camera->IsActive())
        {
            return;
        }
        const GalaxyPosition& starPosition = PositionOf(*m_pOwnerEntity);
        const Vector3 towardsCamera = starPosition.GetVectorToPrecise(camera->GetPosition()).GetNormalized();
        const float offset = GetEffectiveSystemRadius() * camera->GetStarRenderSettings().planetIconOffsetScale;
        // The planet's direction is measured from a point moved from the star towards the camera,
        // by the effective radius times the camera's offset scale.
        const GalaxyPosition point = starPosition + towardsCamera * offset;
        const Vector3 toPlanet = point.GetVectorToPrecise(PositionOf(planet));
        const Point screenOffset = camera->GetScreenOffset(toPlanet);
        // A copy is moved, so the star's stored rectangle stays untouched. All four edges shift by
        // the same offset: left 100 and right 132 with x offset 20 become 120 and 152, still 32
        // wide.
        Rectangle rectangle = visibility.m_ScreenRectangle;
        rectangle.left += screenOffset.x;
        rectangle.right += screenOffset.x;
        rectangle.top += screenOffset.y;
        rectangle.bottom += screenOffset.y;
        queue->AddMainViewIcon(cameraID, planet, rectangle, GetIconAlpha(cameraID), 0.0f, 1.0f, 0);
    }

    // Dereferences the owner without a test, so callers check it first, as both drawing methods
    // do. The last step turns the galaxy position into a vector from the camera, the form
    // DrawBillboard takes.
    Vector3 IStar::GetIconAnchor(const GalaxyViewCamera& camera, float distanceScale) const
    {
        const GalaxyPosition& starPosition = PositionOf(*m_pOwnerEntity);
        const Vector3 towardsCamera = starPosition.GetVectorToPrecise(camera.GetPosition()).GetNormalized();
        const GalaxyPosition anchor = starPosition + towardsCamera * (GetEffectiveSystemRadius() * distanceScale);
        return camera.GetPosition().GetVectorToPrecise(anchor);
    }

    // Call it between StartQuads and Stop, which set the texture for the quads. The corners are
    // built from the camera's cross and up axes, so the quad faces the camera.
    void IStar::DrawBillboard(const GalaxyViewCamera& camera, const Vector3& position, float size, float alpha) const
    {
        const Matrix33& axes = camera.GetAxes();
        const BillboardCornerOffsets offsets =
            Billboard::ComputeCornerOffsets(BillboardOrientation{axes.GetCross(), axes.GetUp()},
                                            Billboard::GetAnchorRect(BillboardAnchor::Center), size, size);
        Billboard::Draw(position, offsets, Color(1.0f, 1.0f, 1.0f, alpha));
    }

    void IStar::DrawIcon(CameraID::Enum cameraID)
    {
        const GalaxyViewCamera* camera = GalaxyViewCamera::Get(cameraID);
        if (camera == nullptr || m_pOwnerEntity == nullptr)
        {
            return;
        }
        const GalaxyViewCamera::StarRenderSettings& settings = camera->GetStarRenderSettings();
        g_Prim3D.StartQuads(m_pIconTexture);
        // Drawn at full opacity whatever the distance; the distance fade applies to the queued
        // icons and the far-star clouds.
        DrawBillboard(*camera, GetIconAnchor(*camera, settings.starDistanceScale), settings.starIconSize, 1.0f);
        g_Prim3D.Stop();
    }

    void IStar::DrawFarStarIconClouds(CameraID::Enum cameraID)
    {
        const GalaxyViewCamera* camera = GalaxyViewCamera::Get(cameraID);
        if (camera == nullptr || m_pOwnerEntity == nullptr || m_pSkyboxProperties == nullptr)
        {
            return;
        }
        const float alpha = GetIconAlpha(cameraID);
        const GalaxyViewCamera::StarRenderSettings& settings = camera->GetStarRenderSettings();
        const Vector3 anchor = GetIconAnchor(*camera, settings.starDistanceScale);
        const ISpatial* spatial = m_pOwnerEntity->GetISpatialPtr();
        const Matrix33 orientation = spatial != nullptr ? spatial->GetOrientation() : Matrix33();
        // One index joins two sources: the skybox properties give the cloud's texture and the
        // camera settings give its stars. Each cloud needs its own quad batch because the texture
        // is set when the batch starts.
        for (int cloud = 0; cloud < SkyboxRenderer::FAR_STAR_ICON_CLOUD_COUNT; ++cloud)
        {
            g_Prim3D.StartQuads(m_pSkyboxProperties->farStarIconClouds[cloud].texture);
            for (const GalaxyViewCamera::FarStar& farStar : settings.farStarClouds[cloud])
            {
                // Transform changes the vector in place, so a copy is turned and the shared camera
                // settings stay as they are. The star's orientation turns the whole cloud with the
                // star.
                Vector3 direction = farStar.direction;
                direction.Transform(orientation);
                DrawBillboard(*camera, anchor + direction, farStar.size, alpha);
            }
            g_Prim3D.Stop();
        }
    }

    // Written by hand in both directions: a load also reloads the resources.
    void IStar::Load(Archive& archive)
    {
        ArchiveReader io{archive};
        io.String(u"skyboxMeshName", m_SkyboxMeshName);
        io.String(u"skyboxMeshNameForProperties", m_SkyboxMeshNameForProperties);
        io.Float(u"planetExtentsRadius", m_PlanetExtentsRadius);
        // Has to come after both names are read. It also releases the mesh loaded for the skybox
        // chosen before the load.
        UpdateSkyboxResources();
    }

    // The keys and their order match Load, so a change here needs the same change there. The icon
    // texture is not saved because it comes from the definition.
    void IStar::Save(Archive& archive) const
    {
        archive.WriteString(u"skyboxMeshName", m_SkyboxMeshName.Get());
        archive.WriteString(u"skyboxMeshNameForProperties", m_SkyboxMeshNameForProperties.Get());
        archive.WriteFloat(u"planetExtentsRadius", m_PlanetExtentsRadius);
    }

    void IStar::PrintDebugText(DebugTextRender::StringList& lines) const
    {
        // The properties hold the cloud names, so without them one line is printed and the mesh
        // name is left out as well.
        if (m_pSkyboxProperties == nullptr)
        {
            DebugTextRender::PrintWithColors(lines, u"No Skybox Properties Found.");
            return;
        }
        DebugTextRender::PrintWithColors(lines, u"Skybox Mesh: %s", m_SkyboxMeshName);
        for (const SkyboxRenderer::FarStarIconCloud& cloud : m_pSkyboxProperties->farStarIconClouds)
        {
            DebugTextRender::PrintWithColors(lines, u"Skybox FarStarIconCloudName: %s", cloud.name);
        }
    }
}
