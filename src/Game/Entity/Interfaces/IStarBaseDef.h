#pragma once
// A star base: the experience its destroyers earn, its names, the ability
// that builds it, its upgrade points and the upgrade types it offers (at most
// MAX_UPGRADE_TYPES; more in a file are reported and dropped, the keys after
// them still read in step).

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Support/EntityCountType.h"

namespace Kvar
{
    class IStarBaseDef : public Archivable
    {
    public:
        IStarBaseDef() = default;
        virtual ~IStarBaseDef() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        static constexpr int MAX_UPGRADE_TYPES = 9;

        BrushRef mainViewIcon;
        float experiencePointsForDestroying = 0.0f;
        FixedString<256> nameStringID;
        BrushRef picture;
        EntityCountType::Enum statCountType = EntityCountType::Invalid;
        EntityDefName creationSourceAbility;
        unsigned int maxUpgradeLevelCount = 0;
        FixedVector<EntityDefName, MAX_UPGRADE_TYPES> upgradeTypes;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
