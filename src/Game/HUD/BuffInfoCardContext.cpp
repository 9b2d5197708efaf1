/*
 * Writes the lines that describe a buff on an info card, either for an entity's buffs in force or
 * for one buff definition. AddBuffInfoCardLines builds a BuffLines, which decides the mode by
 * whether the context names an entity, and then walks constant tables of switches, numbers and
 * percentage adjustments; an entity also gets stolen production and proxy sensor lines. Live
 * values come from the entity's buff container, definition values from the context's current and
 * next level. Table order is line order, and m_Shown carries the need for a gap from a line to the
 * end of its category.
 */
#include "Game/HUD/BuffInfoCardContext.h"

#include "Engine/String/String.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IBuffDef.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/AbilityInfoCard.h"
#include "Game/HUD/InfoCard.h"
#include "Game/HUD/InfoCardDef.h"
#include "Game/HUD/InfoCardStringInfo.h"
#include "Game/Player/IPlayer.h"
#include "Game/Window/HUDColor.h"

#include <algorithm>
#include <cmath>

namespace Kvar
{
    namespace
    {
        using BuffBool = BuffEntityBoolModifierType;
        using BuffFloat = BuffEntityModifierType;
        using BuffOverTime = BuffOverTimeActionValueType;
        using BuffInstant = BuffInstantActionValueType;

        // Number formats handed on with a value: each table row's kind goes to AddLevelValuesLine,
        // and the percent kind also to String::FormatValue. They must match the kinds those
        // functions take.
        constexpr int BUFF_KIND_VALUE = 2;
        constexpr int BUFF_KIND_RATE = 3;
        constexpr int BUFF_KIND_RELATIONSHIP = 4;
        constexpr int BUFF_KIND_PERCENT = 5;
        // Bounds both the walk over the galaxy's players and the active player's index, so
        // GetPlayer is asked for slots 0 to 9.
        constexpr int BUFF_CARD_PLAYER_SLOTS = 10;

        // One possible line for a switch modifier: the text key, the modifier that brings it up
        // and whether it takes the positive or the negative colour.
        struct BuffBoolRow
        {
            const char16_t* key;
            BuffBool::Enum modifier;
            bool isPositive;
        };

        // Two pairs of rows share a key: plain and ultimate disabling of abilities, and of
        // weapons. A definition that lists both modifiers of a pair gets the same line twice; on a
        // live card the ultimate rows stay silent, since IsBuffBoolInForce answers false for them.
        constexpr BuffBoolRow FIRST_BOOL_GROUP[] = {
            {u"IDS_INFOCARD_BUFFBOOL_CANNOTBEDAMAGED", BuffBool::CannotBeDamaged, true},
            {u"IDS_INFOCARD_BUFFBOOL_CANBECAPTURED", BuffBool::CanBeCaptured, true},
            {u"IDS_INFOCARD_BUFFBOOL_CANNOTBESCUTTLED", BuffBool::CannotBeScuttled, true},
            {u"IDS_INFOCARD_BUFFBOOL_INSTANTBUILDFIGHTERS", BuffBool::InstantBuildFighters, true},
            {u"IDS_INFOCARD_BUFFBOOL_DISABLEABILITIES", BuffBool::DisableAbilities, false},
            {u"IDS_INFOCARD_BUFFBOOL_DISABLEABILITIES", BuffBool::DisableAbilitiesUltimate, false},
            {u"IDS_INFOCARD_BUFFBOOL_DISABLECONSTRUCTION", BuffBool::DisableConstruction, false},
            {u"IDS_INFOCARD_BUFFBOOL_DISABLEFIGHTERLAUNCH", BuffBool::DisableFighterLaunch, false},
            {u"IDS_INFOCARD_BUFFBOOL_DISABLEMODULEFUNCTIONALITY", BuffBool::DisableModuleFunctionality, false},
            {u"IDS_INFOCARD_BUFFBOOL_JUMPBLOCKERIMMUNE", BuffBool::JumpBlockerImmune, true},
            {u"IDS_INFOCARD_BUFFBOOL_DISABLEPHASEJUMP", BuffBool::DisablePhaseJump, false},
            {u"IDS_INFOCARD_BUFFBOOL_DISABLELINEARENGINES", BuffBool::DisableLinearEngines, false},
            {u"IDS_INFOCARD_BUFFBOOL_DISABLEANGULARENGINES", BuffBool::DisableAngularEngines, false},
            {u"IDS_INFOCARD_BUFFBOOL_DISABLEREGENERATION", BuffBool::DisableRegeneration, false},
            {u"IDS_INFOCARD_BUFFBOOL_DISABLEWEAPONS", BuffBool::DisableWeapons, false},
            {u"IDS_INFOCARD_BUFFBOOL_DISABLEWEAPONS", BuffBool::DisableWeaponsUltimate, false},
            {u"IDS_INFOCARD_BUFFBOOL_PHASEDODGE", BuffBool::PhaseDodge, false},
            {u"IDS_INFOCARD_BUFFBOOL_PHASEOUT", BuffBool::PhaseOut, false},
            {u"IDS_INFOCARD_BUFFBOOL_APPLYPROXYSENSOR", BuffBool::ApplyProxySensor, true},
            {u"IDS_INFOCARD_BUFFBOOL_ISPHASEGATEENDPOINT", BuffBool::IsPhaseGateEndPoint, true},
            {u"IDS_INFOCARD_BUFFBOOL_HASTAUNTTARGET", BuffBool::HasTauntTarget, false},
        };

        // PhaseDodge is in both groups: a buff with it gets both lines.
        constexpr BuffBoolRow SECOND_BOOL_GROUP[] = {
            {u"IDS_INFOCARD_BUFFBOOL_DETECTINCOMINGHYPERSPACINGENTITIES", BuffBool::DetectIncomingHyperspacingEntities,
             true},
            {u"IDS_INFOCARD_BUFFBOOL_PHASEDODGE", BuffBool::PhaseDodge, true},
        };

        // Tells NumericValues which list of the definition and which container getter a row reads,
        // and with that which enum the row's type belongs to.
        enum class BuffValueSource
        {
            BuffOverTime,
            // BuffInstant values of one use: nothing running carries them.
            InstantDefinitionOnly,
            // Values the container is asked for on a live card as well, so these rows can appear
            // on both sorts of card.
            BuffInstant,
            FloatValue,
        };

        // One number line. The value is fetched through source and type, printed by kind and
        // coloured by isPositive, which does not depend on the number's sign.
        struct BuffNumericRow
        {
            const char16_t* key;
            BuffValueSource source;
            // An int because it holds a value of one of three enums; source says which, and
            // NumericValues goes by that. A type paired with the wrong source compiles and reads
            // an unrelated value.
            int type;
            int kind;
            bool isPositive;
        };

        // Rows are printed from top to bottom. The antimatter removed key occurs twice: as an
        // amount from AntiMatterRemoved, for a definition alone, and as a percentage from
        // AntiMatterRemovedPerc, which a live card can show too.
        constexpr BuffNumericRow NUMERIC_ROWS[] = {
            {u"IDS_INFOCARD_BUFFOVERTIME_DAMAGERATETOTARGET", BuffValueSource::BuffOverTime, BuffOverTime::DamageRateToTarget, BUFF_KIND_RATE,
             false},
            {u"IDS_INFOCARD_BUFFOVERTIME_RESTOREANTIMATTER", BuffValueSource::BuffOverTime, BuffOverTime::RestoreAntiMatterRate,
             BUFF_KIND_RATE, true},
            {u"IDS_INFOCARD_BUFFOVERTIME_RESTORESHIELDSRATE", BuffValueSource::BuffOverTime, BuffOverTime::RestoreShieldsRate, BUFF_KIND_RATE,
             true},
            {u"IDS_INFOCARD_BUFFOVERTIME_RESTOREHULLRATE", BuffValueSource::BuffOverTime, BuffOverTime::RestoreHullRate, BUFF_KIND_RATE, true},
            {u"IDS_INFOCARD_BUFFOVERTIME_RESTOREALLEGIANCERATE", BuffValueSource::BuffOverTime, BuffOverTime::RestoreAllegianceRate,
             BUFF_KIND_RATE, true},
            {u"IDS_INFOCARD_BUFFOVERTIME_RESTOREPLANETHEALTHRATE", BuffValueSource::BuffOverTime, BuffOverTime::RestorePlanetHealthRate,
             BUFF_KIND_RATE, true},
            {u"IDS_INFOCARD_BUFFOVERTIME_CREDITRATE", BuffValueSource::BuffOverTime, BuffOverTime::CreditRate, BUFF_KIND_RATE, true},
            {u"IDS_INFOCARD_BUFFOVERTIME_RESOURCERATE", BuffValueSource::BuffOverTime, BuffOverTime::ResourceRate, BUFF_KIND_RATE, true},
            {u"IDS_INFOCARD_BUFFOVERTIME_DAMAGERATETOPLANET", BuffValueSource::BuffOverTime, BuffOverTime::DamageRateToPlanet, BUFF_KIND_RATE,
             false},
            {u"IDS_INFOCARD_BUFFOVERTIME_DAMAGERATE", BuffValueSource::BuffOverTime, BuffOverTime::DamageRate, BUFF_KIND_RATE, false},
            {u"IDS_INFOCARD_BUFFOVERTIME_DRAINANTIMATTERRATE", BuffValueSource::BuffOverTime, BuffOverTime::DrainAntiMatterRate,
             BUFF_KIND_RATE, false},
            {u"IDS_INFOCARD_BUFFOVERTIME_DAMAGERATEPERCTOPLANET", BuffValueSource::BuffOverTime, BuffOverTime::DamageRatePercToPlanet,
             BUFF_KIND_PERCENT, false},
            {u"IDS_INFOCARD_BUFFOVERTIME_POPULATIONKILLEDRATEPERC", BuffValueSource::BuffOverTime, BuffOverTime::PopulationKilledRatePerc,
             BUFF_KIND_PERCENT, false},
            {u"IDS_INFOCARD_BUFFVALUE_DAMAGE", BuffValueSource::InstantDefinitionOnly, BuffInstant::Damage, BUFF_KIND_VALUE, false},
            {u"IDS_INFOCARD_BUFFVALUE_POPULATIONKILLED", BuffValueSource::InstantDefinitionOnly, BuffInstant::PopulationKilled,
             BUFF_KIND_VALUE, false},
            {u"IDS_INFOCARD_BUFFVALUE_ANTIMATTERRESTORED", BuffValueSource::InstantDefinitionOnly, BuffInstant::AntiMatterRestored,
             BUFF_KIND_VALUE, true},
            {u"IDS_INFOCARD_BUFFVALUE_ANTIMATTERREMOVED", BuffValueSource::InstantDefinitionOnly, BuffInstant::AntiMatterRemoved,
             BUFF_KIND_VALUE, false},
            {u"IDS_INFOCARD_BUFFVALUE_ANTIMATTERSTOLEN", BuffValueSource::InstantDefinitionOnly, BuffInstant::AntiMatterStolen,
             BUFF_KIND_VALUE, false},
            {u"IDS_INFOCARD_BUFFVALUE_HULLPOINTSRESTORED", BuffValueSource::InstantDefinitionOnly, BuffInstant::HullRestored,
             BUFF_KIND_VALUE, true},
            {u"IDS_INFOCARD_BUFFVALUE_SHIELDPOINTSRESTORED", BuffValueSource::InstantDefinitionOnly, BuffInstant::ShieldsRestored,
             BUFF_KIND_VALUE, true},
            {u"IDS_INFOCARD_BUFFVALUE_SPAWNRESOURCEEXTRACTORS", BuffValueSource::InstantDefinitionOnly, BuffInstant::NumExtractors,
             BUFF_KIND_VALUE, true},
            {u"IDS_INFOCARD_BUFFVALUE_BOUNTYAPPLIED", BuffValueSource::InstantDefinitionOnly, BuffInstant::BountyAmount, BUFF_KIND_VALUE,
             false},
            {u"IDS_INFOCARD_BUFFVALUE_CREDITSEARNED", BuffValueSource::InstantDefinitionOnly, BuffInstant::CreditsGiven, BUFF_KIND_VALUE,
             true},
            {u"IDS_INFOCARD_BUFFVALUE_RELATIONSHIPINCREASE", BuffValueSource::InstantDefinitionOnly,
             BuffInstant::RelationshipIncrease, BUFF_KIND_RELATIONSHIP, true},
            {u"IDS_INFOCARD_BUFFVALUE_DAMAGERETALIATIONPERC", BuffValueSource::BuffInstant, BuffInstant::DamageRetaliationPerc,
             BUFF_KIND_PERCENT, false},
            {u"IDS_INFOCARD_BUFFVALUE_ANTIMATTERRESTOREDPERCFROMDAMAGE", BuffValueSource::BuffInstant,
             BuffInstant::AntiMatterFromDamagePerc, BUFF_KIND_PERCENT, true},
            {u"IDS_INFOCARD_BUFFVALUE_DAMAGEPERCOFCURRENTHULL", BuffValueSource::BuffInstant, BuffInstant::HullDamagePerc, BUFF_KIND_PERCENT,
             false},
            {u"IDS_INFOCARD_BUFFVALUE_ANTIMATTERREMOVED", BuffValueSource::BuffInstant, BuffInstant::AntiMatterRemovedPerc, BUFF_KIND_PERCENT,
             false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_ARMOR", BuffValueSource::FloatValue, BuffFloat::ArmorAsDamageTarget, BUFF_KIND_VALUE, true},
            {u"IDS_INFOCARD_BUFFVALUE_FIGHTERSPERSQUADRON", BuffValueSource::FloatValue, BuffFloat::FightersPerSquadron, BUFF_KIND_VALUE,
             true},
            {u"IDS_INFOCARD_BUFFVALUE_BONUSMAXSQUADS", BuffValueSource::FloatValue, BuffFloat::BonusMaxSquads, BUFF_KIND_VALUE, true},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_PLANETHEALTHMAXADJUSTMENT", BuffValueSource::FloatValue,
             BuffFloat::PlanetHealthMaxAdjustment, BUFF_KIND_VALUE, true},
        };

        // One modifier that may yield two lines under the same key, one for its increase and one
        // for its decrease.
        struct BuffAdjustmentRow
        {
            const char16_t* key;
            BuffFloat::Enum modifier;
            // Decides which part takes the positive colour and is printed first; the number itself
            // is unaffected.
            bool isIncreaseFavourable;
            // Limits the part to [-1, 1] before its sign is dropped, so 1.5 and -1.5 both show as
            // 1.
            bool isClamped;
        };

        // The favourable flag follows the modifier and not the wording of the key. The dodge line
        // reads ChanceToHitAsDamageTarget, where a decrease helps: a value of -0.1 is printed as
        // 0.1 in the positive colour. Check the sign a modifier uses before adding a row, as
        // similar names can differ: AbilityCooldownRate favours an increase, WeaponCooldown a
        // decrease.
        constexpr BuffAdjustmentRow ADJUSTMENT_ROWS[] = {
            {u"IDS_INFOCARD_BUFFADJUSTMENT_ABILITYCOOLDOWN", BuffFloat::AbilityCooldownRate, true, false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_ABILITYANTIMATTERCOST", BuffFloat::AntimatterCostOfNonUltimates, false, false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_PLANETBOMBINGCOOLDOWN", BuffFloat::PlanetBombingCooldown, false, false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_WEAPONCOOLDOWN", BuffFloat::WeaponCooldown, false, false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_ENERGYWEAPONCOOLDOWN", BuffFloat::EnergyWeaponCooldown, false, false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_WEAPONRANGE", BuffFloat::WeaponRange, true, false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_DAMAGEOUTPUT", BuffFloat::DamageAsDamageDealer, true, false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_PHYSICALDAMAGEOUTPUT", BuffFloat::PhysicalDamageAsDamageDealer, true, false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_ENERGYDAMAGEOUTPUT", BuffFloat::EnergyDamageAsDamageDealer, true, false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_CHANCETOIGNORESHIELDS", BuffFloat::ChanceToIgnoreShieldsAsDamageDealer, true,
             false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_CHANCETOHIT", BuffFloat::ChanceToHitAsDamageDealer, true, false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_CHANCETOCHANGEATTACKERTARGET",
             BuffFloat::ChanceToChangeAttackerTargetAsDamageTarget, true, false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_DAMAGEREDUCTION", BuffFloat::DamageAsDamageTarget, false, false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_DAMAGEASDAMAGETARGETFROMFORWARD", BuffFloat::DamageAsDamageTargetFromForward,
             false, false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_HULLPOINTRESTORERATE", BuffFloat::HullPointRestoreRate, true, false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_SHIELDPOINTRESTORERATE", BuffFloat::ShieldPointRestoreRate, true, false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_CHANCETOABSORBWITHSHIELDS", BuffFloat::ChanceToIgnoreShieldsAsDamageTarget, false,
             false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_CHANCETODODGE", BuffFloat::ChanceToHitAsDamageTarget, false, false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_DAMAGESHARING", BuffFloat::DamageSharing, true, false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_MAXSPEED", BuffFloat::LinearMaxSpeed, true, false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_ACCELERATION", BuffFloat::LinearThrust, true, false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_TURNRATE", BuffFloat::AngularThrust, true, false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_HYPERSPACESPEED", BuffFloat::HyperspaceSpeed, true, false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_HYPERSPACEEXITDISTANCE", BuffFloat::GravityWellRangeForHyperspace, false, false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_SHIPBUILDTIME", BuffFloat::ShipBuildTime, false, false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_TRADEINCOME", BuffFloat::TradeIncome, true, false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_REFINERYINCOME", BuffFloat::RefineryIncome, true, false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_MODULEBUILDTIME", BuffFloat::PlanetModuleBuildTime, false, false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_RESOURCEOUTPUT", BuffFloat::PlanetResourceOutput, true, false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_RESOURCEEXTRACTIONRATE", BuffFloat::ResourceExtractionRate, true, false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_POPULATIONGROWTHRATE", BuffFloat::PlanetPopulationGrowthRate, true, false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_SHIELDMITIGATION", BuffFloat::ShieldMitigation, true, false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_HYPERSPACECHARGEUPRATE", BuffFloat::HyperspaceChargeUpRate, true, false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_PLANETUPGRADECOST", BuffFloat::PlanetUpgradeCost, false, false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_PLANETUPGRADEBUILDRATEADJUSTMENT", BuffFloat::PlanetUpgradeBuildRateAdjustment,
             false, false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_PROPAGATEWEAPONDAMAGEPERC", BuffFloat::PropagateWeaponDamagePerc, false, false},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_PLANETMAXPOPULATION", BuffFloat::PlanetMaxPopulation, true, true},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_CULTURESPREADRATEFOROWNER", BuffFloat::CultureSpreadRateForOwner, true, true},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_UNDERCONSTRUCTIONRATE", BuffFloat::UnderConstructionRate, true, true},
            {u"IDS_INFOCARD_BUFFADJUSTMENT_ANTIMATTERRESTORERATE", BuffFloat::AntimatterRestoreRate, true, false},
        };

        // The modifiers with a test of their own: the container's switch
        // alone does not say they hold (immunity, phase space, what the
        // entity can do); the cancelling and ultimate ones never show live.
        bool IsBuffBoolInForce(const IBuffContainer& buffs, BuffBool::Enum type)
        {
            switch (type)
            {
            case BuffBool::DisableAbilities:
                return buffs.AreAbilitiesDisabled();
            case BuffBool::DisableWeapons:
                return buffs.AreWeaponsDisabled();
            case BuffBool::DisableConstruction:
                return buffs.IsConstructionDisabled();
            case BuffBool::DisableModuleFunctionality:
                return buffs.IsModuleFunctionalityDisabled();
            case BuffBool::DisablePhaseJump:
                return buffs.IsPhaseJumpDisabled();
            case BuffBool::DisableLinearEngines:
                return buffs.AreLinearEnginesDisabled();
            case BuffBool::DisableAngularEngines:
                return buffs.AreAngularEnginesDisabled();
            case BuffBool::DisableRegeneration:
                return buffs.IsRegenerationDisabled();
            case BuffBool::CannotBeDamaged:
                return buffs.IsCannotBeDamagedOn();
            case BuffBool::PhaseOut:
                return buffs.IsPhasedOut();
            case BuffBool::CancelCannotBeDamaged:
            case BuffBool::DisableAbilitiesUltimate:
            case BuffBool::DisableWeaponsUltimate:
            case BuffBool::CancelPhaseOut:
                return false;
            default:
                // Modifiers without a case, such as PhaseDodge or CanBeCaptured, show whenever
                // their switch is on.
                return buffs.IsBoolModifierOn(type);
            }
        }

        // Builds the lines of one card. It keeps references to the context and its card and so
        // must not outlive them; it is made for a single pass, with the Add methods called in card
        // order.
        class BuffLines
        {
        public:
            // The card pointer is dereferenced here, so the caller has to rule out NULL first.
            // m_pBuffs is NULL for a definition, and also for an entity that returns no buff
            // container.
            explicit BuffLines(const BuffInfoCardContext& context)
                : m_Context(context), m_Card(*context.m_pCard),
                  m_pBuffs(context.m_pEntity != nullptr ? context.m_pEntity->GetIBuffContainerPtr() : nullptr)
            {
            }

            // The mode hangs on the entity and not on m_pBuffs: an entity without a container is
            // still a live card, with no switches and zero numbers, and does not fall back to the
            // definition.
            bool IsLive() const { return m_Context.m_pEntity != nullptr; }

            // Adds a line for each shown switch and closes the group with one gap, or none if no
            // row applied.
            void AddBoolGroup(const BuffBoolRow* rows, int count)
            {
                for (int i = 0; i < count; ++i)
                {
                    if (IsBoolModifierShown(rows[i].modifier))
                    {
                        const Color colour = rows[i].isPositive ? g_HUDColor.GetPositive(1.0f) : g_HUDColor.GetNegative(1.0f);
                        m_Card.AddLine(InfoCardStringInfo::GetLine(rows[i].key, colour), m_Card.GetDef().fontDefault);
                        m_Shown = true;
                    }
                }
                Gap();
            }

            // Goes through both numeric tables and closes them with a single Gap. AddBoolGroup
            // leaves m_Shown false, so that gap depends on what AddLevelValuesLine does with the
            // flag it is given.
            void AddNumericLines()
            {
                for (const BuffNumericRow& row : NUMERIC_ROWS)
                {
                    AddLevelValuesLine(m_Card, m_Shown, row.key, ValueColour(row.isPositive), row.kind,
                                       NumericValues(row));
                }
                for (const BuffAdjustmentRow& row : ADJUSTMENT_ROWS)
                {
                    // The favourable part first.
                    const bool first = row.isIncreaseFavourable;
                    // Take a definition value of -0.25 for WeaponCooldown, where a decrease is
                    // favourable: first is false, so this call gets the decrease part, 0.25 in the
                    // positive colour, and the next call gets an increase part of 0.
                    AddLevelValuesLine(m_Card, m_Shown, row.key, g_HUDColor.GetPositive(1.0f), BUFF_KIND_PERCENT,
                                       PartValues(row, first));
                    AddLevelValuesLine(m_Card, m_Shown, row.key, g_HUDColor.GetNegative(1.0f), BUFF_KIND_PERCENT,
                                       PartValues(row, !first));
                }
                Gap();
            }

            // Adds a line per player with a non-zero share of the entity's PlanetProductionStolen
            // modifier, the name in the player's colour and the share in the negative one.
            void AddProductionStolenLines()
            {
                // The total is tested first, so an unaffected entity skips the walk over the
                // players. Getting past this test also proves m_pEntity is set, because m_pBuffs
                // was taken from it.
                if (m_pBuffs == nullptr || m_pBuffs->GetFloatModifierValue(BuffFloat::PlanetProductionStolen) == 0.0f)
                {
                    Gap();
                    return;
                }
                const Galaxy* galaxy = m_Context.m_pEntity->GetGalaxy();
                // The galaxy test sits in the loop condition: without a galaxy no slot is visited
                // and the method goes straight to its Gap.
                for (int slot = 0; galaxy != nullptr && slot < BUFF_CARD_PLAYER_SLOTS; ++slot)
                {
                    const Entity* player = galaxy->GetPlayer(slot);
                    // An empty slot is skipped and does not end the walk, so unused slots may lie
                    // between players.
                    if (player == nullptr)
                    {
                        continue;
                    }
                    const float share =
                        m_pBuffs->GetFloatModifierSumForPlayer(BuffFloat::PlanetProductionStolen, player, false);
                    if (share == 0.0f)
                    {
                        continue;
                    }
                    // The slot number serves as the player's colour index as well, so it must stay
                    // the number GetPlayer was asked with.
                    const IPlayer* iPlayer = player->GetIPlayerPtr();
                    const InfoCardStringInfo name(iPlayer != nullptr ? iPlayer->GetName().Get() : u"",
                                                  g_HUDColor.GetPlayerColor(slot, 1.0f));
                    const InfoCardStringInfo value(String::FormatValue(BUFF_KIND_PERCENT, share), g_HUDColor.GetNegative(1.0f));
                    m_Card.AddLine(InfoCardStringInfo::GetLine(u"IDS_INFOCARD_STRINGINFO_BUFFPLANETPRODUCTIONSTOLEN",
                                                               InfoCardStringInfo::GetPlainColour(), name, value),
                                   m_Card.GetDef().fontDefault);
                    m_Shown = true;
                }
                Gap();
            }

            // Adds one line when the active player is among the container's proxy sensor players.
            // Needs a live card, since it dereferences m_pEntity without a test;
            // AddBuffInfoCardLines checks IsLive first.
            void AddProxySensorLine()
            {
                const Galaxy* galaxy = m_Context.m_pEntity->GetGalaxy();
                // A missing galaxy gives -1, which the range test below turns into a NULL player
                // without touching the galaxy pointer. An index of 10 or more ends the same way.
                const int active = galaxy != nullptr ? galaxy->GetActivePlayerIndex() : -1;
                const Entity* player =
                    active >= 0 && active < BUFF_CARD_PLAYER_SLOTS ? galaxy->GetPlayer(active) : nullptr;
                if (player == nullptr || m_pBuffs == nullptr)
                {
                    return;
                }
                for (const Entity* seeing : m_pBuffs->GetProxySensorPlayers())
                {
                    if (seeing == player)
                    {
                        m_Card.AddLine(InfoCardStringInfo::GetLine(u"IDS_INFOCARD_STRINGINFO_BUFFPROXYSENSOR",
                                                                   g_HUDColor.GetPositive(1.0f)),
                                       m_Card.GetDef().fontDefault);
                        // Adds its gap directly because m_Shown was not set for this line, and
                        // returns so that a player listed twice gets one line.
                        m_Card.AddCategoryGap();
                        return;
                    }
                }
            }

        private:
            // Ends a category: a gap is added if a line was flagged, and the flag is cleared, so
            // empty categories leave no blank space and two calls in a row add one gap.
            void Gap()
            {
                if (m_Shown)
                {
                    m_Card.AddCategoryGap();
                    m_Shown = false;
                }
            }

            Color ValueColour(bool isPositive) const
            {
                return isPositive ? g_HUDColor.GetPositive(1.0f) : g_HUDColor.GetNegative(1.0f);
            }

            // On a live card the container decides; for a definition, the modifier just has to be
            // in its list. With neither container nor definition no switch shows.
            bool IsBoolModifierShown(BuffBool::Enum type) const
            {
                if (IsLive())
                {
                    return m_pBuffs != nullptr && IsBuffBoolInForce(*m_pBuffs, type);
                }
                if (m_Context.m_pBuffDef == nullptr)
                {
                    return false;
                }
                const auto& list = m_Context.m_pBuffDef->entityBoolModifiers;
                return std::find(list.begin(), list.end(), type) != list.end();
            }

            // A live value, or the definition's at both levels.
            template <class PerLevel>
            AbilityInfoCard::LevelValues Values(float liveValue, const PerLevel& perLevel) const
            {
                AbilityInfoCard::LevelValues values;
                // A live number is marked as current even when it is 0 or there is no container,
                // and is returned before a level is looked at. perLevel is not called, so no
                // definition is needed here.
                if (IsLive())
                {
                    values.hasCurrent = true;
                    values.current = liveValue;
                    return values;
                }
                // This test guards the callers' lambdas: they capture the definition pointer,
                // which may be NULL, and dereference it when called below.
                if (m_Context.m_pBuffDef == nullptr)
                {
                    return values;
                }
                // A level of -1 is absent. Levels 0 and 1 give a current and a next value; -1 and
                // 0 give a next value alone, and -1 twice gives neither.
                if (m_Context.m_Level != -1)
                {
                    values.hasCurrent = true;
                    values.current = perLevel(m_Context.m_Level);
                }
                if (m_Context.m_NextLevel != -1)
                {
                    values.hasNext = true;
                    values.next = perLevel(m_Context.m_NextLevel);
                }
                return values;
            }

            // Brings a level into the table's range: a negative one reads the first entry and one
            // past the end the last.
            static int TableLevel(int level) { return std::clamp(level, 0, BuffLevelFloatTable::LEVEL_COUNT - 1); }

            // Picks the live getter and the per-level lookup for a row's source and lets Values
            // choose between them. On a definition card m_pBuffs is NULL, so the live argument is
            // 0 and goes unused.
            AbilityInfoCard::LevelValues NumericValues(const BuffNumericRow& row) const
            {
                const IBuffDef* def = m_Context.m_pBuffDef;
                switch (row.source)
                {
                case BuffValueSource::BuffOverTime:
                    return Values(m_pBuffs != nullptr ? m_pBuffs->GetOverTimeActionValue(row.type) : 0.0f,
                                  [def, &row](int level) {
                                      // A definition can hold several actions that give the same
                                      // type, so their values add up: two of 5 and 3 at a level
                                      // show as 8.
                                      float sum = 0.0f;
                                      for (const BuffOverTimeAction& action : def->overTimeActions)
                                      {
                                          sum += action.GetValue(BuffOverTime::Enum(row.type), TableLevel(level));
                                      }
                                      return sum;
                                  });
                case BuffValueSource::InstantDefinitionOnly:
                    // A live card gets a default LevelValues here and does not go through Values,
                    // which would set hasCurrent.
                    if (IsLive())
                    {
                        return AbilityInfoCard::LevelValues();
                    }
                    [[fallthrough]];
                case BuffValueSource::BuffInstant:
                    return Values(m_pBuffs != nullptr ? m_pBuffs->GetInstantActionValue(row.type) : 0.0f,
                                  [def, &row](int level) {
                                      float sum = 0.0f;
                                      for (const BuffInstantAction& action : def->instantActions)
                                      {
                                          sum += action.GetValue(BuffInstant::Enum(row.type), TableLevel(level));
                                      }
                                      return sum;
                                  });
                case BuffValueSource::FloatValue:
                    return Values(m_pBuffs != nullptr ? m_pBuffs->GetFloatModifierValue(BuffFloat::Enum(row.type)) : 0.0f,
                                  [def, &row](int level) {
                                      // Unlike the action sums above, the first modifier of the
                                      // type supplies the value and later ones are passed over;
                                      // with no match the value is 0.
                                      for (const BuffEntityModifier& modifier : def->entityModifiers)
                                      {
                                          if (modifier.buffEntityModifierType == row.type)
                                          {
                                              return AbilityInfoCard::GetTableValue(modifier.value, level);
                                          }
                                      }
                                      return 0.0f;
                                  });
                }
                return AbilityInfoCard::LevelValues();
            }

            // The increase part (0 or more) or the decrease part, shown
            // unsigned, clamped to [-1, 1] first where the row says.
            AbilityInfoCard::LevelValues PartValues(const BuffAdjustmentRow& row, bool increase) const
            {
                const IBuffDef* def = m_Context.m_pBuffDef;
                // Part 0 is the container's increase and part 1 its decrease.
                const float live = m_pBuffs != nullptr ? m_pBuffs->GetFloatModifierPart(row.modifier, increase ? 0 : 1)
                                                       : 0.0f;
                AbilityInfoCard::LevelValues values = Values(live, [def, &row, increase](int level) {
                    float part = 0.0f;
                    for (const BuffEntityModifier& modifier : def->entityModifiers)
                    {
                        if (modifier.buffEntityModifierType != row.modifier)
                        {
                            continue;
                        }
                        const float value = AbilityInfoCard::GetTableValue(modifier.value, level);
                        // Sorts a value by sign, with 0 counted as an increase. For 0.2 the
                        // increase call keeps 0.2 and the decrease call leaves part at 0. If
                        // several modifiers match in type and sign, the last one stays; they are
                        // not summed.
                        if ((value >= 0.0f) == increase)
                        {
                            part = value;
                        }
                    }
                    return part;
                });
                const auto shown = [&row](float part) {
                    return std::fabs(row.isClamped ? std::clamp(part, -1.0f, 1.0f) : part);
                };
                // Both numbers are converted whether or not they are set; hasCurrent and hasNext
                // still tell which of them count.
                values.current = shown(values.current);
                values.next = shown(values.next);
                return values;
            }

            const BuffInfoCardContext& m_Context;
            InfoCard& m_Card;
            // NULL means either a definition card or an entity without a container; IsLive tells
            // them apart.
            const IBuffContainer* m_pBuffs;
            // Set by a line that still needs a gap after it; Gap clears it.
            bool m_Shown = false;
        };
    }

    // Appends a buff's lines to the context's card in a fixed category order: switches, numbers,
    // then the live extras. Without a card it does nothing.
    void AddBuffInfoCardLines(const BuffInfoCardContext& context)
    {
        if (context.m_pCard == nullptr)
        {
            return;
        }
        BuffLines lines(context);
        // Each group is closed by its own gap, so a PhaseDodge buff shows its two lines in
        // separate categories.
        lines.AddBoolGroup(FIRST_BOOL_GROUP, int(std::size(FIRST_BOOL_GROUP)));
        lines.AddBoolGroup(SECOND_BOOL_GROUP, int(std::size(SECOND_BOOL_GROUP)));
        lines.AddNumericLines();
        // Both extras ask the container about particular players, which a definition cannot
        // answer.
        if (lines.IsLive())
        {
            lines.AddProductionStolenLines();
            lines.AddProxySensorLine();
        }
    }
}
