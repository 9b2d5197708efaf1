#pragma once
// The camera controller's tuning values, kept in the user's own settings
// file "plenthar.camera.setting" (the "Setting" user folder, version 34):
// 48 keys after "Version", every one a float but the two zoom-to-cursor
// switches. A missing, unreadable or other-version file is written anew from
// the values in memory (the defaults at the first start) and read back.
//
// Values that would make the camera's motion non-finite (a value that is
// not finite, a zoom power constant of 1 or less, a transition time of 0 or
// less) are reported with the file and key and replaced by their defaults;
// every other value is taken as read.

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class CameraControllerConstants : public Archivable
    {
    public:
        static constexpr int FILE_VERSION = 34;
        static constexpr const char16_t* FILE_NAME = u"plenthar.camera.setting";
        static constexpr int KEY_COUNT = 48;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // The file's full name in the "Setting" user folder.
        static FixedString<260> GetFileName();
        // Reads the file into these values (writing it first when it is
        // missing, unreadable or of another version); false when no file
        // could be read or written.
        bool Load();

        float secondsPerZoom = 1.0f;
        float minZoomPowerConstant = 100.0f;
        float maxZoomPowerConstant = 5000.0f;
        float zoomMult = 1.0f;
        float slowZoomMult = 0.2f;
        float transitionTime = 7.5f;
        float transitionSplineExtension = 0.5f;
        float baseRotationSpeed = 5.0f;
        float maxRotationSpeed = 50.0f;
        float rotationDragRate = 10.0f;
        float baseStrafeSpeed = 5.0f;
        float maxStrafeSpeed = 50.0f;
        float strafeDragRate = 10.0f;
        float strafeDistanceToTargetScale = 0.05f;
        float noFreeRotateMinVerticalAngle = -89.0f;
        float noFreeRotateMaxVerticalAngle = 89.0f;
        // Kept in the file; nothing moves by them.
        float noFreeRotateHorizontalSnapBackBaseSpeed = 2200.0f;
        float noFreeRotateMinHorizontalSnapBackSpeedMult = 0.1f;
        float cinematicStartDistMult = 5.0f;
        float cinematicStopDistMult = 9.0f;
        float shakeMaxDuration = 4.0f;
        float shakeMinDuration = 0.5f;
        float shakeFrameTime = 0.03f;
        float shake_xtrans = 10.0f;
        float shake_ytrans = 13.0f;
        float shake_ztrans = 9.0f;
        float shake_xrot = 0.01f;
        float shake_yrot = 0.018f;
        float shake_zrot = 0.01f;
        float destabilise_xtrans = 0.04f;
        float destabilise_ytrans = 0.04f;
        float destabilise_ztrans = 0.04f;
        float destabilise_xrot = 0.001f;
        float destabilise_yrot = 0.002f;
        float destabilise_zrot = 0.006f;
        float translationReductionFactorForFighters = 0.3f;
        float defaultRecenteringFactor = 2.2f;
        float entityRecenteringFactor = 1.0f;
        float zoomSpeedTargettingThreshold = 0.75f;
        float gravWellZoomMultiplier = 1.25f;
        float iconZoomTolerance = 75.0f;
        bool zoomToCursorLocksOnMovingEntities = true;
        bool zoomToCursorSnapsToEntities = true;
        float distanceToEntitySnap = 100.0f;
        float frontEndHorizontalOffsetPercentage = -0.3f;
        float frontEndVerticalOffsetPercentage = 0.2f;
        float frontEndVerticalDegreeAngle = 15.0f;
        float maxDistanceMult = 5.0f;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
