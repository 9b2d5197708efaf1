#include "Game/Entity/Support/ScuttleCheckSum.h"

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Time/Timer.h"
#include "Game/Entity/Interfaces/IScuttle.h"

namespace Kvar
{
    namespace
    {
        // Reaches the countdown through the scuttle state's own key list,
        // the one place that names it; nothing is read or written.
        struct ScuttleTimerProbe
        {
            void Bool(const char16_t*, bool&) {}
            void Object(const char16_t*, Archivable& timer) { pTimer = static_cast<const Timer<1>*>(&timer); }
            const Timer<1>* pTimer = nullptr;
        };
    }

    uint32_t GetScuttleCheckSum(const IScuttle& scuttle)
    {
        ScuttleTimerProbe probe;
        const_cast<IScuttle&>(scuttle).TransferScuttle(probe);
        const float elapsed =
            probe.pTimer != nullptr && probe.pTimer->IsValid() ? probe.pTimer->GetElapsedTime() : 0.0f;
        return uint32_t(scuttle.IsScuttled() ? 1 : 0) + CalculateCheckSum(elapsed);
    }
}
