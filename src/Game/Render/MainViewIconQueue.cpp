/*
 * Keeps the one installed queue as a plain pointer without owning it; Install swaps it, so a
 * caller can restore the previous.
 */
#include "Game/Render/MainViewIconQueue.h"

namespace Kvar
{
    namespace
    {
        constinit MainViewIconQueue* s_pQueue = nullptr;
    }

    MainViewIconQueue* MainViewIconQueue::Get()
    {
        return s_pQueue;
    }

    MainViewIconQueue* MainViewIconQueue::Install(MainViewIconQueue* queue)
    {
        MainViewIconQueue* previous = s_pQueue;
        s_pQueue = queue;
        return previous;
    }
}
