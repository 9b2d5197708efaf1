#pragma once
// A player's market buckets: the metal and crystal it has parked for sale to
// other players, each at a price between the market's sell price (0) and its
// buy price (1). Only the saved data and the checksum live here; the trades
// come with the market.

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

#include <cstdint>

namespace Kvar
{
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

        void Read(Archive& archive) override { ArchiveReader io{archive}; Transfer(io); }
        void Write(Archive& archive) override { ArchiveWriter io{archive}; Transfer(io); }
        // The float checksums of the four values.
        uint32_t GetCheckSum() const;

        ResourceBucket metalBucket;
        ResourceBucket crystalBucket;

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            io.Object(u"metalResourceBucket", metalBucket);
            io.Object(u"crystalResourceBucket", crystalBucket);
        }
    };
}
