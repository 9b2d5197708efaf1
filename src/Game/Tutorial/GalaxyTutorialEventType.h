#pragma once
// What the game reports to a running tutorial: one flag per kind of event in
// the tutorial's event record (GalaxyTutorialEvents). The values are the
// indices of the flags; raisers and steps name them, never the numbers.

namespace Kvar
{
    namespace GalaxyTutorialEventType
    {
        enum Enum : int
        {
            PlanetBombed = 0,
            EntityFocused = 1,
            CameraRotated = 2,
            CameraTilted = 3,
            CameraZoomModeChanged = 4,
            CameraZoomLevel0 = 5,
            CameraZoomLevel1 = 6,
            CameraZoomLevel2 = 7,
            ZoomToCursorEnabled = 8,
            EntitySelected = 9,
            EntityUnderCursor = 10,
            SquadRequested = 11,
            ShipCreated = 12,
            HyperspaceStarted = 13,
            HyperspaceExited = 14,
            OKClicked = 15,
            ModuleCompleted = 16,
            ModuleQueued = 17,
            MoveToArbitraryOrdered = 18,
            MoveToTargetOrdered = 19,
            PlanetColonized = 20,
            RallyPointSet = 21,
            ResearchQueued = 22,
            GameEventResponded = 23,
            SubSelectionCycled = 24,
            SearchWindowToggled = 25,
            UserActionExecuted = 26,
            EnumSize = 27,
        };
    }
}
