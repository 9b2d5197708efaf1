/*
 * Picks the level a planet bonus needs by stretching one unit draw over the number of whole levels
 * in its definition's range.
 */
#include "Game/Entity/Interfaces/IPlanetBonus.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Entity/Interfaces/IPlanetBonusDefinition.h"

#include <algorithm>
#include <cstdint>

namespace Kvar
{
    void IPlanetBonus::RandomizeLevelNeeded(RandomStream& random)
    {
        const float r = random.NextUnit();
        if (!VerifyText(m_pDefinition != nullptr, u"m_pDefinition != NULL"))
        {
            return;
        }
        const int minV = m_pDefinition->minUpgradeLevelNeeded;
        const int maxV = m_pDefinition->maxUpgradeLevelNeeded;
        if (!VerifyText(maxV >= minV, u"maxV >= minV"))
        {
            m_LevelNeeded = maxV;
            return;
        }
        // The width in single precision, as the level tables were tuned with.
        const float width = float(int64_t(maxV) - int64_t(minV) + 1);
        // With levels 2 to 4 the width is 3, so a draw of 0.5 gives 2 + int(1.5) = 3.
        const int64_t level = int64_t(minV) + int64_t(r * width);
        // A product that reaches the full width would land one past the maximum.
        m_LevelNeeded = int(std::min<int64_t>(level, maxV));
    }
}
