#pragma once
// The engine's debug variables and the branches the engine debug menu
// lists them under (DebugMenu). The values are process state only: never
// saved, never sent.

namespace Kvar
{
    struct DebugVariable
    {
        enum Enum : int
        {
            HideSkybox = 0,
            HideStars = 1,
            ShowPlanetElevatorConnections = 2,
            ShowSensorSystemStatus = 3,
            ApplyBuffSelectType = 4,
            // One-shot: the per-frame debug actions carry it out and clear it.
            ApplyBuffDoAction = 5,
            EnableAutoAttack = 6,
            EnableAutoCast = 7,
            // One-shot, as the two after it.
            TranslateForward = 8,
            TranslateUp = 9,
            TranslateCross = 10,
            TranslateDist = 11,
            RotateObjectsAngle = 12,
            LensFlareOverrideAlpha = 13,
            ShowMoveToRenderer = 14,
            TakeScreenshotsWithAllSkyboxes = 15,
            // One-shot.
            TogglePlanetHasRings = 16,
            LockCamera = 17,
            IgnoreWinLostConditions = 18,
            EnableScreenshotToggleWhenHUDDisabled = 19,
            EnumSize = 20,
        };

        // "*error*" for any other value.
        static const char16_t* ToString(int value);
    };

    struct DebugBranch
    {
        enum Enum : int
        {
            BreakNetwork1 = 0,
            BreakNetwork2 = 1,
            BreakNetwork3 = 2,
            Screenshot = 3,
            Windows = 4,
            TextOverlays1 = 5,
            TextOverlays2 = 6,
            MainViewOverlays = 7,
            Effects = 8,
            Sound = 9,
            Camera = 10,
            DustClouds = 11,
            PostProcess = 12,
            Dump = 13,
            EnumSize = 14,
        };

        // NULL for any other value.
        static const char16_t* ToString(int value);
    };
}
