#pragma once
// A planet's background layers: its asteroid field, its dust cloud and its
// elevator stations. The planet makes them the first time the galaxy view
// has something to keep (a template to build from, a station to place), so a
// planet without any costs one pointer; they go with the planet, giving back
// every pooled asteroid and particle and every mesh and texture they hold.

#include "Game/Render/AsteroidField.h"
#include "Game/Render/PlanetDustCloud.h"
#include "Game/Render/PlanetElevatorSet.h"

namespace Kvar
{
    class PlanetLayers
    {
    public:
        AsteroidField asteroidField;
        PlanetDustCloud dustCloud;
        PlanetElevatorSet elevatorSet;
    };
}
