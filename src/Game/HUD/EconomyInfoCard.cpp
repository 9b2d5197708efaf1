#include "Game/HUD/EconomyInfoCard.h"

#include "Game/HUD/DetailedInfoCardContext.h"
#include "Game/HUD/DetailedInfoCardWindow.h"

namespace Kvar
{
    void EconomyInfoCard::Show(int newMode, int newResource)
    {
        mode = newMode;
        resource = newResource;
        extra = 0;
        g_DetailedInfoCardWindow.Show(DetailedInfoCardContext(this));
    }
}
