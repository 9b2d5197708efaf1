  #  include "Game/Program/Game.h"
