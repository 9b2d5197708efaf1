#include "Game/Window/Screens/InGameScreenServices.h"

namespace Kvar
{
    InGameScreenServices& InGameScreenServices::Neutral()
    {
        static InGameScreenServices neutral;
        return neutral;
    }
}
