/*
 * Compiles the button template once for each listed enumeration. The header's extern declarations
 * suppress implicit instantiation elsewhere, so both lists must match: an entry declared there but
 * absent here leaves its members undefined at link time.
 */
#include "Game/Window/StatefulEnumScreenButton.h"

namespace Kvar
{
    template class StatefulEnumScreenButton<BuildSpeed>;
    template class StatefulEnumScreenButton<CultureSpeed>;
    template class StatefulEnumScreenButton<ResearchSpeed>;
    template class StatefulEnumScreenButton<IncomeSpeed>;
    template class StatefulEnumScreenButton<ShipPhysicsSpeed>;
    template class StatefulEnumScreenButton<DiplomaticPointsSpeed>;
    template class StatefulEnumScreenButton<FleetSupplyScalar>;
    template class StatefulEnumScreenButton<NumberOfVictors>;
    template class StatefulEnumScreenButton<GalaxyScenarioFileLocation>;
    template class StatefulEnumScreenButton<OrvixFriendsOnlyState>;
    template class StatefulEnumScreenButton<QuestType>;
}
