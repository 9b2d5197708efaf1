/*
 * Turns debug variable and branch numbers into names by direct table lookup. The two ToString
 * functions check the range first and differ in their answer to a bad value.
 */
#include "Engine/Debug/DebugVariable.h"

namespace Kvar
{
    namespace
    {
        // Indexed by the enum value, so the order must match DebugVariable::Enum: entry 13 is
        // "LensFlareOverrideAlpha". A name left out would shift the later ones and leave NULL at
        // the end, without a compile error.
        constexpr const char16_t* VARIABLE_NAMES[DebugVariable::EnumSize] = {
            u"HideSkybox",
            u"HideStars",
            u"ShowPlanetElevatorConnections",
            u"ShowSensorSystemStatus",
            u"ApplyBuffSelectType",
            u"ApplyBuffDoAction",
            u"EnableAutoAttack",
            u"EnableAutoCast",
            u"TranslateForward",
            u"TranslateUp",
            u"TranslateCross",
            u"TranslateDist",
            u"RotateObjectsAngle",
            u"LensFlareOverrideAlpha",
            u"ShowMoveToRenderer",
            u"TakeScreenshotsWithAllSkyboxes",
            u"TogglePlanetHasRings",
            u"LockCamera",
            u"IgnoreWinLostConditions",
            u"EnableScreenshotToggleWhenHUDDisabled",
        };

        constexpr const char16_t* BRANCH_NAMES[DebugBranch::EnumSize] = {
            u"BreakNetwork1", u"BreakNetwork2",    u"BreakNetwork3", u"Screenshot", u"Windows",
            u"TextOverlays1", u"TextOverlays2",    u"MainViewOverlays", u"Effects", u"Sound",
            u"Camera",        u"DustClouds",       u"PostProcess",   u"Dump",
        };
    }

    const char16_t* DebugVariable::ToString(int value)
    {
        return value >= 0 && value < EnumSize ? VARIABLE_NAMES[value] : u"*error*";
    }

    const char16_t* DebugBranch::ToString(int value)
    {
        // 13 gives "Dump"; 14 gives NULL, so a caller must test the result before using it as
        // text.
        return value >= 0 && value < EnumSize ? BRANCH_NAMES[value] : nullptr;
    }
}
