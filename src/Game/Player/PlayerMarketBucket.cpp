/*
 * Moves metal and crystal between an owner's stock and the two buckets, and shifts the price set
 * on each. Both kinds of change first pass GetChangedBucket, which hands out a bucket only for a
 * valid resource and a finite delta. The sign of an amount delta then picks the direction, and the
 * move is cut to what the giving side holds.
 */
#include "Game/Player/PlayerMarketBucket.h"

#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Verify.h"
#include "Game/Player/PlayerEconomy.h"

#include <algorithm>
#include <cmath>

namespace Kvar
{
    uint32_t PlayerMarketBucket::GetCheckSum() const
    {
        return CalculateCheckSum(metalBucket.pricePerc) + CalculateCheckSum(metalBucket.amount) +
               CalculateCheckSum(crystalBucket.pricePerc) + CalculateCheckSum(crystalBucket.amount);
    }

    PlayerMarketBucket::ResourceBucket& PlayerMarketBucket::GetResourceBucket(Resource::Enum resource)
    {
        // The shared fallback bucket is a const object, so writing through this reference is valid
        // only for metal and crystal; check the resource first.
        return const_cast<ResourceBucket&>(static_cast<const PlayerMarketBucket*>(this)->GetResourceBucket(resource));
    }

    const PlayerMarketBucket::ResourceBucket& PlayerMarketBucket::GetResourceBucket(Resource::Enum resource) const
    {
        if (resource == Resource::Metal)
        {
            return metalBucket;
        }
        if (resource == Resource::Crystal)
        {
            return crystalBucket;
        }
        VerifyText(false, u"false");
        // Written to by nobody: every change refuses the resource first.
        static const ResourceBucket scratch;
        return scratch;
    }

    PlayerMarketBucket::ResourceBucket* PlayerMarketBucket::GetChangedBucket(Resource::Enum resource, float delta)
    {
        // The || stops at the first failed check, so a wrong resource with a wrong delta still
        // makes a single report.
        if (!VerifyText(resource == Resource::Metal || resource == Resource::Crystal, u"false") ||
            !VerifyText(std::isfinite(delta), u"isfinite(delta)"))
        {
            return nullptr;
        }
        return &GetResourceBucket(resource);
    }

    void PlayerMarketBucket::ChangeBucketAmount(Resource::Enum resource, float delta, bool returnToStock)
    {
        ResourceBucket* bucket = GetChangedBucket(resource, delta);
        if (bucket == nullptr)
        {
            return;
        }
        if (delta > 0.0f)
        {
            // A stock in debt parks nothing.
            const float stock = m_pOwner != nullptr ? m_pOwner->GetResourceAmount(resource) : 0.0f;
            // With a delta of 50 and a stock of 30, 30 are moved; with a stock of -10 the outer
            // max makes it 0.
            const float moved = std::max(0.0f, std::min(delta, stock));
            bucket->amount += moved;
            if (m_pOwner != nullptr)
            {
                m_pOwner->AddResourceAmount(resource, -moved, ResourceChangeContext::LostToStockMarketBucket);
            }
            return;
        }
        // The delta is 0 or below here: -50 against a bucket of 30 moves 30 and leaves 0, so the
        // amount does not go negative.
        const float moved = std::min(-delta, bucket->amount);
        bucket->amount -= moved;
        if (returnToStock && m_pOwner != nullptr)
        {
            m_pOwner->AddResourceAmount(resource, moved, ResourceChangeContext::LostToStockMarketBucket);
        }
    }

    void PlayerMarketBucket::ChangeBucketPricePerc(Resource::Enum resource, float delta)
    {
        if (ResourceBucket* bucket = GetChangedBucket(resource, delta))
        {
            // A price of 0.5 raised by 0.75 ends at 1. The finite check matters here, as clamp
            // would let a NaN through.
            bucket->pricePerc = std::clamp(bucket->pricePerc + delta, 0.0f, 1.0f);
        }
    }
}
