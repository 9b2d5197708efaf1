// The planet, research, player and event enumerations against their tables:
// size, first and last name, and every name reading back to its value. The
// names are file format (values and key labels), so a slip in a list shows
// here rather than as a file that no longer reads.

#include "Game/AI/TauntType.h"
#include "Game/Core/GameEventType.h"
#include "Game/Entity/Support/FleetInfoRole.h"
#include "Game/Entity/Support/PlanetBonusType.h"
#include "Game/Entity/Support/PlanetUpgradeModuleSlotType.h"
#include "Game/Entity/Support/PlanetUpgradePathType.h"
#include "Game/HUD/HUDSkinBrushID.h"
#include "Game/Player/AllianceType.h"
#include "Game/Player/PlayerAIDifficulty.h"
#include "Game/Player/PlayerAIStyle.h"
#include "Game/Player/PlayerPictureType.h"
#include "Game/Player/PlayerRankingType.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Game/Player/PlayerSetupType.h"
#include "Game/Player/PlayerThemeType.h"
#include "Game/Player/ResourceChangeContext.h"
#include "Game/Render/PlanetElevatorType.h"
#include "Game/Research/ResearchBoolModifierType.h"
#include "Game/Research/ResearchField.h"
#include "Game/Research/ResearchFloatModifierType.h"

#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    namespace
    {
        // One row per enumeration. The names are converted through functions that take and give
        // plain int, so enumerations of different types fit in one table and one loop.
        struct NamedEnumCase
        {
            const char* scope;
            // enumSize comes from the enumeration and expectedSize is written out in the table, so
            // a name added or dropped shows as a difference between the two.
            int enumSize;
            int expectedSize;
            const char16_t* (*toName)(int);
            int (*fromName)(const char16_t*);
            const char16_t* first;
            const char16_t* last;
        };

// #Scope turns the scope into the text shown by the trace. A lambda without captures, which
// converts to the plain function pointer the row needs, casts FromName's result to int. ToName is
// used directly, so it must already take an int and return const char16_t*.
#define KVAR_NAMED_ENUM_CASE(Scope, N, FIRST, LAST)                                                      \
    NamedEnumCase                                                                                        \
    {                                                                                                    \
        #Scope, Scope::EnumSize, N, &Scope::ToName,                                                      \
            [](const char16_t* text) { return static_cast<int>(Scope::FromName(text)); }, FIRST, LAST    \
    }

        // The number is the count of names, so the last name belongs to the value one below it:
        // ResearchField has 7 names and PactBonus is value 6. A name added to an enumeration needs
        // its count changed here, and the last name too if it was added at the end.
        const NamedEnumCase CASES[] = {
            KVAR_NAMED_ENUM_CASE(PlanetBonusType, 15, u"AdditiveCultureSpreadPerc", u"PopulationGrowthPerc"),
            KVAR_NAMED_ENUM_CASE(PlanetBonusIntType, 2, u"ModuleConstructors", u"SpacePonies"),
            KVAR_NAMED_ENUM_CASE(PlanetUpgradePathType, 6, u"Population", u"Infrastructure"),
            KVAR_NAMED_ENUM_CASE(PlanetUpgradeModuleSlotType, 2, u"Civilian", u"Tactical"),
            KVAR_NAMED_ENUM_CASE(ResearchField, 7, u"Combat", u"PactBonus"),
            KVAR_NAMED_ENUM_CASE(ResearchBoolModifierType, 20, u"AllowGalaxyTravel",
                                 u"AllowUseAlliedPhaseGateWithPhaseJumpPact"),
            KVAR_NAMED_ENUM_CASE(ResearchFloatModifierType, 105, u"AllegianceFromCultureMaxPerc",
                                 u"WeaponTargetsPerBankAdjustmentCapitalShipsOrStarbases"),
            KVAR_NAMED_ENUM_CASE(AllianceType, 23, u"Trade", u"TradeIncomePact"),
            KVAR_NAMED_ENUM_CASE(AllianceOfferStatus, 4, u"MutualAlliance", u"NoAlliance"),
            KVAR_NAMED_ENUM_CASE(CanChangeAllianceStatus, 11, u"CanChange", u"TargetPlayerNeedsBetterRelationship"),
            KVAR_NAMED_ENUM_CASE(PlayerSetupSlotStatus, 5, u"Available", u"Closed"),
            KVAR_NAMED_ENUM_CASE(PlayerAIDifficulty, 6, u"Easy", u"Impossible"),
            KVAR_NAMED_ENUM_CASE(PlayerAIStyle, 5, u"Random", u"Economic"),
            KVAR_NAMED_ENUM_CASE(PlayerSetupType, 15, u"SinglePlayerTutorial", u"MultiPlayerOrvixClientMatch"),
            KVAR_NAMED_ENUM_CASE(PlayerThemeType, 4, u"Icon", u"PlanetIcon"),
            KVAR_NAMED_ENUM_CASE(PlayerPictureType, 5, u"LargeScreenPicture", u"MediumScreenPicture"),
            KVAR_NAMED_ENUM_CASE(ResourceChangeContext, 31, u"GainedFromDebug", u"LostToPayForQuestReward"),
            KVAR_NAMED_ENUM_CASE(PlayerRankingType, 16, u"Military", u"EnvoyBonuses"),
            KVAR_NAMED_ENUM_CASE(FleetInfoRole, 14, u"Light", u"Structure"),
            KVAR_NAMED_ENUM_CASE(GameEventType, 169, u"AllianceCeaseFireBroken", u"MissionDiscovered"),
            KVAR_NAMED_ENUM_CASE(TauntType, 67, u"AllianceAcceptCeaseFire", u"PirateRaidStart"),
            KVAR_NAMED_ENUM_CASE(HUDSkinBrushID, 174, u"Bandbox", u"UserActionIconDecreaseGameSpeed"),
            KVAR_NAMED_ENUM_CASE(PlanetElevatorType, 7, u"TaxCenter", u"ProductionCenter"),
        };
    }

    // Goes through each enumeration in both directions, from value to name and back to the value.
    // If two values shared a name, FromName could return only one of them and the other would
    // fail.
    TEST(NamedEnumTables, SizesEndsAndEveryNameReadsBack)
    {
        Kvar::Test::ReportCapture capture;
        for (const NamedEnumCase& c : CASES)
        {
            SCOPED_TRACE(c.scope);
            // Stops at a wrong size, because the last-name check and the loop below both depend on
            // it.
            ASSERT_EQ(c.expectedSize, c.enumSize);
            // Wrapping the expected name in a string makes this compare characters instead of
            // pointers.
            EXPECT_EQ(std::u16string(c.first), c.toName(0));
            EXPECT_EQ(std::u16string(c.last), c.toName(c.enumSize - 1));
            for (int value = 0; value < c.enumSize; ++value)
            {
                EXPECT_EQ(value, c.fromName(c.toName(value)));
            }
        }
        capture.ExpectNone();
    }

    // Pins values inside the lists, where the test above checks only that the names read back. A
    // name inserted earlier in a list moves the later values by one: with one added before it,
    // NewPlanetDiscovered would become 52 instead of 51.
    TEST(NamedEnumTables, SelectedValuesOthersRelyOn)
    {
        EXPECT_EQ(51, GameEventType::NewPlanetDiscovered);
        EXPECT_EQ(54, GameEventType::BonusDiscovered);
        EXPECT_EQ(66, GameEventType::PlayerCapitalPlanetChanged);
        EXPECT_EQ(75, GameEventType::AchievementCompleted);
        EXPECT_EQ(166, GameEventType::EnvoyTargetPlanetIsNowInvalid);
        EXPECT_EQ(41, TauntType::AllyPlanetLost);
        EXPECT_EQ(51, ResearchFloatModifierType::PlanetPopulationCapAdjustment);
        EXPECT_EQ(103, ResearchFloatModifierType::WeaponRateOfFireAdjustment);
        EXPECT_EQ(15, ResearchBoolModifierType::UnlockPact);
    }
}
