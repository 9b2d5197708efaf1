#include "Game/Program/GameProgram.h"
