#pragma once
// A player's market buckets: the metal and crystal it has parked for sale to
// other players, each at a price between the market's sell price (0) and its
// buy price (1). Parking takes from the owner's stock, as far as it goes;
// taking back gives to it, unless the market took the units for a buyer.
//
// The changes come from the market command, which acts for the owner: a
// resource other than metal or crystal and a delta that is not a finite
// number are refused with one report and change nothing.

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/Support/Resource.h"

#include <cstdint>

namespace Kvar
{
    class PlayerEconomy;

    class PlayerMarketBucket : public Archivable
    {
    public:
        class ResourceBucket : public Archivable
        {
        public:
            void Read(Archive& archive) override { ArchiveReader io{archive}; Transfer(io); }
            void Write(Archive& archive) override { ArchiveWriter io{archive}; Transfer(io); }

            float pricePerc = 0.5f;
            float amount = 0.0f;

        private:
            template <class IO>
            void Transfer(IO& io)
            {
                io.Float(u"pricePerc", pricePerc);
                io.Float(u"amount", amount);
            }
        };

        // The economy whose stock the buckets fill from and return to (NULL
        // for a bucket of no player: only its values change).
        explicit PlayerMarketBucket(PlayerEconomy* owner = nullptr) : m_pOwner(owner) {}
        PlayerMarketBucket(const PlayerMarketBucket&) = delete;
        PlayerMarketBucket& operator=(const PlayerMarketBucket&) = delete;

        void Read(Archive& archive) override { ArchiveReader io{archive}; Transfer(io); }
        void Write(Archive& archive) override { ArchiveWriter io{archive}; Transfer(io); }
        // The float checksums of the four values.
        uint32_t GetCheckSum() const;

        // The metal or crystal bucket; another resource is reported
        // ("false") and gives a scratch bucket.
        ResourceBucket& GetResourceBucket(Resource::Enum resource);
        const ResourceBucket& GetResourceBucket(Resource::Enum resource) const;
        // A delta above 0 parks as much of it as the stock holds; one of 0
        // or below takes back as much as the bucket holds, into the stock
        // when returnToStock is set.
        void ChangeBucketAmount(Resource::Enum resource, float delta, bool returnToStock);
        // Clamped to [0, 1].
        void ChangeBucketPricePerc(Resource::Enum resource, float delta);

        ResourceBucket metalBucket;
        ResourceBucket crystalBucket;

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            io.Object(u"metalResourceBucket", metalBucket);
            io.Object(u"crystalResourceBucket", crystalBucket);
        }
        // The bucket of a change from a peer, or NULL with one report.
        ResourceBucket* GetChangedBucket(Resource::Enum resource, float delta);

        PlayerEconomy* m_pOwner;
    };
}
