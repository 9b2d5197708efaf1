#pragma once
// The page of the HUD's action grid (UserActionSystem keeps it): the main
// page, the three pages of a capital ship and the build and upgrade pages of
// a planet or star base. Pages 5 and 6 show page 0 and 1 of the local
// player's frigate build list, pages 7 and 8 page 0 and 1 of its planet
// module build list.

namespace Kvar
{
    namespace ActionGridState
    {
        enum Enum
        {
            Main = 0,
            ManageSquadrons = 1,
            ManageInternals = 2,
            ManageTactics = 3,
            CapitalShipManagement = 4,
            FrigateManagement0 = 5,
            FrigateManagement1 = 6,
            PlanetModuleManagement0 = 7,
            PlanetModuleManagement1 = 8,
            PlanetUpgradeManagement = 9,
            StarBaseUpgradeManagement = 10,
            EnumSize = 11,
        };
    }
}
