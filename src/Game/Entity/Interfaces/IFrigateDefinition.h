#pragma once
// What a frigate is: its roles (at most MAX_ROLES; more in a file are
// reported and dropped, the keys after them still read in step), its
// statistics counter, names, price, slot count and build time, its values
// per level and the research it needs.
//
// With "hasLevels" each level value is stored as its level table; without,
// as one number, which reading puts into every level and writing takes from
// level 0.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Entity/Support/BuffLevelFloatTable.h"
#include "Game/Entity/Support/EntityCountType.h"
#include "Game/Entity/Support/FrigateRoleType.h"
#include "Game/Player/Price.h"
#include "Game/Research/ResearchPrerequisites.h"

#include <span>

namespace Kvar
{
    class IFrigateDefinition : public Archivable
    {
    public:
        IFrigateDefinition() = default;
        virtual ~IFrigateDefinition() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        static constexpr int MAX_ROLES = 3;

        bool HasRole(FrigateRoleType::Enum role) const;
        bool HasAnyRole(std::span<const FrigateRoleType::Enum> roles) const;
        // How many roles of the list the definition lists.
        int CountRoles(std::span<const FrigateRoleType::Enum> roles) const;

        FixedVector<FrigateRoleType::Enum, MAX_ROLES> roles;
        EntityCountType::Enum statCountType = EntityCountType::Invalid;
        BrushRef mainViewIcon;
        BrushRef picture;
        FixedString<256> NameStringID;
        FixedString<256> DescriptionStringID;
        FixedString<256> counterDescriptionStringID;
        Price basePrice;
        // Ship slots the frigate takes of its player's fleet supply.
        float slotCount = 0.0f;
        float BuildTime = -1.0f;
        bool hasLevels = false;
        BuffLevelFloatTable ExperiencePointsForDestroying;
        BuffLevelFloatTable MaxHullPoints;
        BuffLevelFloatTable MaxShieldPoints;
        BuffLevelFloatTable HullPointRestoreRate;
        BuffLevelFloatTable ShieldPointRestoreRate;
        BuffLevelFloatTable BaseArmorPoints;
        BuffLevelFloatTable maxMitigation;
        // Research the owner needs before it can build the frigate.
        ResearchPrerequisites prerequisites;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
