#include "Engine/Math/Vector3.h"
