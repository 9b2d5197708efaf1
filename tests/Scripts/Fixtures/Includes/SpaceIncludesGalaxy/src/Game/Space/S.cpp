#include "Game/Galaxy/Galaxy.h"
