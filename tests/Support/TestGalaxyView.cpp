#include "Support/TestGalaxyView.h"

#include "Engine/String/String.h"

namespace Kvar::Test
{
    TestCamera::TestCamera()
        : m_pPrevious(GalaxyViewCamera::Install(this))
        , m_pPreviousControl(GalaxyViewCameraControl::Install(this))
    {
    }

    TestCamera::~TestCamera()
    {
        GalaxyViewCameraControl::Install(m_pPreviousControl);
        GalaxyViewCamera::Install(m_pPrevious);
    }

    GalaxyViewCamera::Projection TestCamera::Project(const Vector3& fromCamera) const
    {
        projected.push_back(fromCamera);
        return projection;
    }

    int TestCamera::GetSphereScreenSize(const Vector3&, float) const
    {
        // With sphereSizes {5, 8} successive calls answer 5, 8, 8. For an empty list size() - 1
        // wraps round to a huge index, but the return below then answers 0 without using it.
        const size_t index = sphereSizeCalls < sphereSizes.size() ? sphereSizeCalls : sphereSizes.size() - 1;
        ++sphereSizeCalls;
        return sphereSizes.empty() ? 0 : sphereSizes[index];
    }

    Point TestCamera::GetScreenOffset(const Vector3& vector) const
    {
        offsetVectors.push_back(vector);
        return screenOffset;
    }

    RecordingIconQueue::RecordingIconQueue()
        : m_pPrevious(MainViewIconQueue::Install(this))
    {
    }

    RecordingIconQueue::~RecordingIconQueue()
    {
        MainViewIconQueue::Install(m_pPrevious);
    }

    void RecordingIconQueue::AddMainViewIcon(CameraID::Enum cameraID, Entity& entity, const Rectangle& rectangle,
                                             float alpha, float rotation, float fadeAlpha, int cacheValue)
    {
        // The entity is kept as a pointer, so a test must read it while the entity still exists.
        icons.push_back(Icon{cameraID, &entity, rectangle, alpha, rotation, fadeAlpha, cacheValue});
    }

    SkyboxPropertiesTable::SkyboxPropertiesTable(std::initializer_list<const char16_t*> skyboxNames)
    {
        for (const char16_t* name : skyboxNames)
        {
            SkyboxRenderer::Properties properties;
            properties.skyboxName = name;
            for (int i = 0; i < SkyboxRenderer::FAR_STAR_ICON_CLOUD_COUNT; ++i)
            {
                String::Format(properties.farStarIconClouds[i].name, u"%sCloud%d", name, i);
            }
            g_SkyboxRenderer.AddProperties(properties);
        }
    }

    SkyboxPropertiesTable::~SkyboxPropertiesTable()
    {
        // Clears the whole table, including entries this object did not add, so two such tables
        // should not overlap in time.
        g_SkyboxRenderer.ClearProperties();
    }
}
