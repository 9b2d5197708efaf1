#pragma once
// An entity's flat icon in the galaxy view, per camera. So far only the
// icon cache: the rectangle and value the icon system stored when it took
// the entity's icon, stamped with the camera frame (one fill per frame).
// The decision, placement and overlays come with the main-view icons.

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Math/Rectangle.h"
#include "Game/Render/CameraID.h"

namespace Kvar
{
    class IMainViewIcon
    {
    public:
        struct Visibility
        {
            CameraID::Enum camera = CameraID::Invalid;
            int cacheFrame = -1;
            Rectangle iconRectangle;
            int cacheValue = 0;
            float fadeAlpha = 0.0f;

            // Filled in the camera's current frame.
            bool IsCacheValid() const;
        };

        IMainViewIcon();
        virtual ~IMainViewIcon() = default;

        Visibility& GetVisibility(CameraID::Enum cameraID);
        const Visibility& GetVisibility(CameraID::Enum cameraID) const;
        // Asserts the cache is not yet filled this frame.
        void SetCache(Visibility& visibility, const Rectangle& rectangle, int value);
        // Asserts the cache is this frame's.
        const Rectangle& GetCache(const Visibility& visibility, int& value) const;

    private:
        FixedArray<Visibility, CameraID::Count> m_Visibilities;
    };
}
