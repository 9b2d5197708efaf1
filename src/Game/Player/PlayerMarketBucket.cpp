#include "Game/Player/PlayerMarketBucket.h"

#include "Engine/Archive/CheckSum.h"

namespace Kvar
{
    uint32_t PlayerMarketBucket::GetCheckSum() const
    {
        return CalculateCheckSum(metalBucket.pricePerc) + CalculateCheckSum(metalBucket.amount) +
               CalculateCheckSum(crystalBucket.pricePerc) + CalculateCheckSum(crystalBucket.amount);
    }
}
