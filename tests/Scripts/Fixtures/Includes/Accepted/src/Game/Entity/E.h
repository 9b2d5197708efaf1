#include "Game/Space/GalaxyPosition.h"
