#include "Game/Entity/Support/RefusedRead.h"

namespace Kvar::RefusedRead
{
    namespace
    {
        // The simulation and its saved games run on the main thread alone.
        bool s_IsDiscarding = false;
    }

    bool IsDiscarding() { return s_IsDiscarding; }

    Discard::Discard() : m_WasDiscarding(s_IsDiscarding) { s_IsDiscarding = true; }

    Discard::~Discard() { s_IsDiscarding = m_WasDiscarding; }
}
