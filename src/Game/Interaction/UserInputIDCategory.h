#pragma once
// The groups of user inputs on the key-binding page. An input's category is
// a column of the input table (UserInputIDTable.h); None is an input the page
// does not list.

namespace Kvar
{
    struct UserInputIDCategory
    {
        enum Enum
        {
            None = -1,
            Screens,
            ActionGrid,
            Globals,
            EmpireWindow,
            Market,
            Pirates,
            Camera,
            QuickSelect,
            HotKeyGroups,
            Overlays,
            CoreActions,
            FleetActions,
            CapitalShipActions,
            SquadActions,
            PlanetCapitalShips,
            PlanetFrigates,
            PlanetModules,
            PlanetUpgrades,
            AIControl,
            StarBaseUpgrades,
            EnumSize
        };

        // The category's string ID; any other value is reported and gives NULL.
        static const char16_t* GetTextId(int category);
    };
}
