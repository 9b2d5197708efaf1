#pragma once
// The galaxy view's list of the main-view icons of one frame: it takes an
// icon for a rendering camera, stamps the entity's icon cache with the
// rectangle and the cache value (IMainViewIcon::SetCache) and keeps the icon
// for drawing. A camera takes at most MAX_ICONS icons a frame; the next one
// is refused with one warning for the list's lifetime. A new camera frame
// starts an empty list for that camera.
//
// The list reserves its records when it is built, so the per-frame queueing
// allocates nothing.

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Math/Rectangle.h"
#include "Game/Render/MainViewIconQueue.h"

namespace Kvar
{
    class MainViewIconList final : public MainViewIconQueue
    {
    public:
        static constexpr int MAX_ICONS = 1999;

        struct Icon
        {
            Entity* entity = nullptr;
            Rectangle rectangle;
            float alpha = 0.0f;
            float rotation = 0.0f;
            float fadeAlpha = 0.0f;
            int cacheValue = 0;
            bool isUnitIcon = false;
        };

        MainViewIconList();
        ~MainViewIconList();
        MainViewIconList(const MainViewIconList&) = delete;
        MainViewIconList& operator=(const MainViewIconList&) = delete;

        // Asserts the camera is active; an icon past the limit is dropped.
        void AddMainViewIcon(CameraID::Enum cameraID, Entity& entity, const Rectangle& rectangle, float alpha,
                             float rotation, float fadeAlpha, int cacheValue) override;

        // This frame's icons of the camera (none from an earlier frame).
        int GetIconCount(CameraID::Enum cameraID) const;
        const Icon& GetIcon(CameraID::Enum cameraID, int index) const;
        // What the camera's list holds, of whichever frame.
        int GetQueuedCount(CameraID::Enum cameraID) const;
        // The frame's end: the camera's list is emptied.
        void Clear(CameraID::Enum cameraID);

    private:
        struct CameraIcons
        {
            int frame = -1;
            DynamicVector<Icon, 0> icons;
        };

        // The camera's list, emptied when the camera's frame moved on.
        CameraIcons* GetCurrent(CameraID::Enum cameraID);

        FixedArray<CameraIcons, CameraID::Count> m_Cameras;
        bool m_HasWarned = false;
    };
}
