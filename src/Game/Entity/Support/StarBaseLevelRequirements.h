#pragma once
// The star base upgrade levels a level mesh waits for: up to three
// (property, level) pairs, all of which must be reached. More pairs in a file
// are reported and dropped; the keys after them still read in step.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Game/Entity/Support/StarBaseUpgradePropertyType.h"

#include <cmath>

namespace Kvar
{
    class Entity;

    class StarBaseLevelRequirements : public Archivable
    {
    public:
        static constexpr int MAX_REQUIREMENTS = 3;

        class StarBaseLevelRequirement : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            StarBaseUpgradePropertyType::Enum upgradePropertyType = StarBaseUpgradePropertyType::Invalid;
            // -1 as an unsigned int: no level named.
            unsigned int upgradeLevel = 0xFFFFFFFFu;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        FixedVector<StarBaseLevelRequirement, MAX_REQUIREMENTS> requirements;

        // Every requirement's property value, floored, reaches its level
        // (true for none). The entity must be a star base.
        bool AreMet(const Entity& starBase) const;
        // The same over values given by valueOf(type).
        template <class ValueOf>
        bool AreMetBy(ValueOf valueOf) const
        {
            for (const StarBaseLevelRequirement& requirement : requirements)
            {
                const float value = std::floor(valueOf(requirement.upgradePropertyType));
                if (value < 0.0f || static_cast<unsigned int>(value) < requirement.upgradeLevel)
                {
                    return false;
                }
            }
            return true;
        }

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
