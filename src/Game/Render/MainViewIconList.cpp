/*
 * Stores icons in one list per camera, each stamped with the camera frame it was filled in. Adding
 * goes through GetCurrent, which empties a list left from another frame before it is used.
 * GetIconCount and GetIcon answer only while the stamp matches the camera's frame, whereas
 * GetQueuedCount and Clear work on the list whatever its stamp.
 */
#include "Game/Render/MainViewIconList.h"

#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IMainViewIcon.h"
#include "Game/Render/GalaxyViewCamera.h"

namespace Kvar
{
    MainViewIconList::MainViewIconList()
    {
        for (int i = 0; i < CameraID::Count; ++i)
        {
            m_Cameras[i].icons.SetMaxSize(MAX_ICONS, false);
        }
    }

    MainViewIconList::~MainViewIconList() = default;

    MainViewIconList::CameraIcons* MainViewIconList::GetCurrent(CameraID::Enum cameraID)
    {
        const GalaxyViewCamera* camera = GalaxyViewCamera::Get(cameraID);
        if (camera == nullptr || !Verify(cameraID >= 0 && cameraID < CameraID::Count))
        {
            return nullptr;
        }
        CameraIcons& current = m_Cameras[cameraID];
        // The test is for a different frame, not a later one, so a frame number that goes back
        // also empties the list.
        if (current.frame != camera->GetFrame())
        {
            current.frame = camera->GetFrame();
            current.icons.Clear();
        }
        return &current;
    }

    void MainViewIconList::AddMainViewIcon(CameraID::Enum cameraID, Entity& entity, const Rectangle& rectangle,
                                           float alpha, float rotation, float fadeAlpha, int cacheValue)
    {
        const GalaxyViewCamera* camera = GalaxyViewCamera::Get(cameraID);
        if (!VerifyText(camera != nullptr && camera->IsActive(), u"camera is active"))
        {
            return;
        }
        CameraIcons* current = GetCurrent(cameraID);
        if (current == nullptr)
        {
            return;
        }
        // The limit is tested before the entity is touched, so a refused icon leaves its
        // visibility record and cache as they were.
        if (current->icons.Size() >= MAX_ICONS)
        {
            if (!m_HasWarned)
            {
                m_HasWarned = true;
                KVAR_DEBUG_PRINT(u"*** Warning: MaxNum MainView Icons Exceeded ***\n");
            }
            return;
        }
        // An entity without the interface is still queued, but not as a unit icon and with no
        // cache to stamp.
        IMainViewIcon* icon = entity.GetIMainViewIconPtr();
        Icon& added = current->icons.AddNew();
        added.entity = &entity;
        added.rectangle = rectangle;
        added.alpha = alpha;
        added.rotation = rotation;
        added.fadeAlpha = fadeAlpha;
        added.cacheValue = cacheValue;
        added.isUnitIcon = icon != nullptr && icon->IsUnitIcon();
        if (icon != nullptr)
        {
            IMainViewIcon::Visibility& visibility = icon->GetVisibility(cameraID);
            // This is the same value that MainViewIconSystem::AdvanceFade steps, so the next fade
            // continues from the alpha queued here.
            visibility.fadeAlpha = fadeAlpha;
            icon->SetCache(visibility, rectangle, cacheValue);
            icon->OnIconQueued(cameraID);
        }
    }

    int MainViewIconList::GetIconCount(CameraID::Enum cameraID) const
    {
        const GalaxyViewCamera* camera = GalaxyViewCamera::Get(cameraID);
        // The range test has to come before the array is indexed. A list from another frame counts
        // as empty, although its records are still there.
        if (camera == nullptr || cameraID < 0 || cameraID >= CameraID::Count ||
            m_Cameras[cameraID].frame != camera->GetFrame())
        {
            return 0;
        }
        return m_Cameras[cameraID].icons.Size();
    }

    int MainViewIconList::GetQueuedCount(CameraID::Enum cameraID) const
    {
        return cameraID >= 0 && cameraID < CameraID::Count ? m_Cameras[cameraID].icons.Size() : 0;
    }

    void MainViewIconList::Clear(CameraID::Enum cameraID)
    {
        if (Verify(cameraID >= 0 && cameraID < CameraID::Count))
        {
            // The frame stamp stays, so icons added later in the same frame simply start the list
            // again.
            m_Cameras[cameraID].icons.Clear();
        }
    }

    const MainViewIconList::Icon& MainViewIconList::GetIcon(CameraID::Enum cameraID, int index) const
    {
        // A bad index gets this shared default icon, whose entity is null, so the returned
        // reference is valid in either case.
        static const Icon none;
        // GetIconCount is 0 for a list from another frame, so this check also refuses icons whose
        // frame has passed.
        if (!Verify(index >= 0 && index < GetIconCount(cameraID)))
        {
            return none;
        }
        return m_Cameras[cameraID].icons[index];
    }
}
