#include "Game/Core/GameOptions.h"
