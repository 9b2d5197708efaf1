#pragma once
// The achievements' definitions from "AchievementsDef.AchievementsDef": the
// three races and the pirate base the checks compare with, the thresholds,
// and per achievement its title, description format (one "%s" for the
// threshold) and icon. Read only: writing reports and writes nothing.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Core/AchievementType.h"
#include "Game/Entity/EntityDefName.h"

namespace Kvar
{
    struct AchievementsDef : public Archivable
    {
        // Without the file no threshold is ever reached: a missing file
        // earns nothing.
        static constexpr unsigned int NEVER_COUNT = 0xFFFFFFFFu;
        static constexpr float NEVER_AMOUNT = 3.0e38f;

        class AchievementsUIInfo : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            FixedString<256> name;
            FixedString<256> desc;
            BrushRef icon;
        };

        class AchievementsUIInfoArray : public FixedArray<AchievementsUIInfo, AchievementType::EnumSize>,
                                        public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;
        };

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        EntityDefName techName;
        EntityDefName psiName;
        EntityDefName phaseName;
        EntityDefName pirateBaseName;
        unsigned int squadsBuilt = NEVER_COUNT;
        unsigned int questsCompleted = NEVER_COUNT;
        float giveAmountCredits = NEVER_AMOUNT;
        float giveAmountMetal = NEVER_AMOUNT;
        float giveAmountCrystal = NEVER_AMOUNT;
        float population = NEVER_AMOUNT;
        float taxIncome = NEVER_AMOUNT;
        float tradeIncome = NEVER_AMOUNT;
        float metalIncome = NEVER_AMOUNT;
        float crystalIncome = NEVER_AMOUNT;
        float refineryIncome = NEVER_AMOUNT;
        // A fraction: 0.5 is half the galaxy.
        float galaxyCulturePerc = NEVER_AMOUNT;
        float planetBombingDamage = NEVER_AMOUNT;
        unsigned int frigatesKilled = NEVER_COUNT;
        unsigned int capitalShipsKilled = NEVER_COUNT;
        unsigned int modulesKilled = NEVER_COUNT;
        unsigned int fightersKilled = NEVER_COUNT;
        unsigned int piratesKilled = NEVER_COUNT;
        float metalBought = NEVER_AMOUNT;
        float metalSoldToMarket = NEVER_AMOUNT;
        float crystalBought = NEVER_AMOUNT;
        float crystalSoldToMarket = NEVER_AMOUNT;
        float creditsFromSellingToPlayers = NEVER_AMOUNT;
        float bountyIncreased = NEVER_AMOUNT;
        unsigned int planetsColonized = NEVER_COUNT;
        unsigned int tradeShipsKilled = NEVER_COUNT;
        unsigned int refineryShipsKilled = NEVER_COUNT;
        unsigned int moduleConstructorShipsKilled = NEVER_COUNT;
        AchievementsUIInfoArray uiInfo;
    };
}
