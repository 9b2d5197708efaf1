#include "Game/Program/GameSaveSystem.h"
