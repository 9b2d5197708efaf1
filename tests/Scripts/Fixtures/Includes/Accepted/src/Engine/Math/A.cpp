#include "Engine/Math/B.h"
