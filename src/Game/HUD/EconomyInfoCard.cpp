/*
 * Fills the tooltip cards that break down a player's income of one resource, ship slots or capital
 * ship slots. Show stores the mode and resource and hands the card to the detail window; filling
 * then enters through FillDetailedInfoCard, which looks up the local player and picks one of three
 * builders by the stored mode. The income builder writes a total per source and, for most sources,
 * a list of single earners beneath it, both formatted by the same helpers. Nothing computed is
 * kept between fills, so figures are read from the player afresh each time.
 */
#include "Game/HUD/EconomyInfoCard.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/ICapitalShipDefinition.h"
#include "Game/Entity/Interfaces/IHUD.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Support/Resource.h"
#include "Game/HUD/DetailedInfoCardContext.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/EntityGroup.h"
#include "Game/HUD/HUDSkinBrush.h"
#include "Game/HUD/HUDSkinBrushID.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/HUD/InfoCard.h"
#include "Game/HUD/InfoCardDef.h"
#include "Game/HUD/InfoCardStringInfo.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Player/IPlayer.h"
#include "Game/Research/ResearchFloatModifierType.h"
#include "Game/Window/HUDColor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace Kvar
{
    namespace
    {
        // Half-width of the band around zero that counts as no income. It decides both the colour
        // of a rate and whether an earner is listed, so a listed earner never has the neutral
        // colour.
        constexpr float INCOME_EPSILON = 0.0001f;

        const char16_t* EconomyText(const char16_t* stringID) { return g_StringSystem.GetString(stringID); }

        // A null brush gives a default item instead of an icon, so callers can pass on a failed
        // lookup without a check of their own.
        InfoCardStringInfo EconomyIconItem(const InfoCard& card, Brush* brush)
        {
            return brush != nullptr ? InfoCardStringInfo(brush, card.GetDef().stringInfoIconSizeDefault)
                                    : InfoCardStringInfo();
        }

        InfoCardStringInfo EconomyEntityIcon(const InfoCard& card, const Entity& entity)
        {
            const IHUD* hud = entity.GetIHUDPtr();
            return EconomyIconItem(card, hud != nullptr ? hud->GetInfoCardIcon() : nullptr);
        }

        // An entity without a name part yields an empty text, so its line still appears with its
        // rate.
        const char16_t* EconomyEntityName(const Entity& entity)
        {
            const IName* named = entity.GetINamePtr();
            return named != nullptr ? named->GetName().Get() : u"";
        }

        // The sign is shown by colour alone: -2.5 becomes "2.5" in the negative colour. A rate
        // just above the epsilon, such as 0.01, reads "0.0" yet still has the positive colour.
        InfoCardStringInfo EconomyRate(float rate, float alpha)
        {
            return InfoCardStringInfo(String::FormatTemp(u"%.1f", double(std::fabs(rate))),
                                      EconomyInfoCard::GetIncomeColor(rate, alpha));
        }

        void EconomyAddTotalLine(InfoCard& card, const char16_t* stringID, int brush, float rate)
        {
            card.AddStringLine(stringID, EconomyIconItem(card, GetHUDSkinBrush(brush)), EconomyRate(rate, card.GetAlpha()));
        }

        // The race's picture of the player's slot level; none outside its nine levels.
        Brush* EconomySlotLevelIcon(const IPlayer& player, bool isCapital)
        {
            const IPlayerDef* def = player.GetDefinition();
            const int level = isCapital ? player.GetCapitalShipSlotLevel() : player.GetShipSlotLevel();
            // The definition is tested before its picture tables are touched, and the level must
            // lie in 0 to SLOT_LEVEL_PICTURES - 1 because it indexes them directly. The caller
            // gets null otherwise and the title goes without a picture.
            if (def == nullptr || level < 0 || level >= PlayerResearchScreenData::SLOT_LEVEL_PICTURES)
            {
                return nullptr;
            }
            const PlayerResearchScreenData& data = def->researchScreenData;
            // A reference resolves its brush on first use.
            const BrushRef& picture = isCapital ? data.capitalShipSlotLevelPictures[level] : data.shipSlotLevelPictures[level];
            return const_cast<BrushRef&>(picture).GetBrush();
        }

        // One candidate line of an earner list. The entity is borrowed from the player's list and
        // is used only within a single AddIndividualIncomeLines call.
        struct EconomyEarner
        {
            const Entity* entity;
            float income;
        };
    }

    // Both comparisons are strict, so a rate of exactly plus or minus the epsilon, like zero
    // itself, gets the neutral sub-value colour.
    Color EconomyInfoCard::GetIncomeColor(float rate, float alpha)
    {
        if (rate > INCOME_EPSILON)
        {
            return g_HUDColor.GetPositive(alpha);
        }
        if (rate < -INCOME_EPSILON)
        {
            return g_HUDColor.GetNegative(alpha);
        }
        return g_HUDColor.GetSubValue(alpha);
    }

    // Returns one entity's signed share of a source. The resource matters only for extraction and
    // refinery; tax and trade ignore it. An entity that is no planet gives 0 for tax and
    // extraction, which keeps it out of the list, and so does a source outside the four cases.
    float EconomyInfoCard::GetEntityIncome(const IPlayer& player, IncomeSource source, const Entity& entity,
                                           int resource)
    {
        switch (source)
        {
        case IncomeSource::PlanetTax:
            {
            const IPlanet* planet = entity.GetIPlanetPtr();
            return planet != nullptr ? planet->GetTaxIncome() : 0.0f;
        }
        case IncomeSource::TradePort:
            return player.GetTradeIncomeAt(entity);
        case IncomeSource::ResourceExtraction:
        {
            const IPlanet* planet = entity.GetIPlanetPtr();
            return planet != nullptr ? planet->GetExtractionIncome(resource, player.GetPlayerIndex()) : 0.0f;
        }
        case IncomeSource::Refinery:
            return player.GetRefineryIncomeAt(entity, Resource::Enum(resource));
        }
        return 0.0f;
    }

    // Without a local player, or with a mode outside the three cases, the card is left without
    // lines. Since a card is built in a measuring and a drawing pass, the builders must add the
    // same lines for the same player state.
    void EconomyInfoCard::FillDetailedInfoCard(InfoCard& card)
    {
        IPlayer* player = HUDWindowPaint::LocalPlayer();
        if (player == nullptr)
        {
            return;
        }
        switch (mode)
        {
        case ResourceMode:
            FillIncome(card, *player);
            break;
        case ShipSlotsMode:
            FillShipSlots(card, *player);
            break;
        case CapitalShipSlotsMode:
            FillCapitalShipSlots(card, *player);
            break;
        default:
            break;
        }
    }

    // Lists the earners of one source, gains first and then losses, each by falling magnitude.
    // Entities within the epsilon of zero are dropped before the limit is applied, so they never
    // use up a place. The list must hold no null pointers, as each entry is dereferenced.
    void EconomyInfoCard::AddIndividualIncomeLines(InfoCard& card, const IPlayer& player, IncomeSource source,
                                                   const EntityList& entities) const
    {
        std::vector<EconomyEarner> gains;
        std::vector<EconomyEarner> losses;
        for (const Entity* entity : entities)
        {
            const float income = GetEntityIncome(player, source, *entity, resource);
            if (income > INCOME_EPSILON)
            {
                gains.push_back({entity, income});
            }
            else if (income < -INCOME_EPSILON)
            {
                losses.push_back({entity, income});
            }
        }
        // Compares magnitudes so that one rule serves both lists: losses of -1 and -4 come out as
        // -4, -1. The stable sort leaves equal earners in the order of the player's list.
        const auto larger = [](const EconomyEarner& a, const EconomyEarner& b) { return std::fabs(a.income) > std::fabs(b.income); };
        std::stable_sort(gains.begin(), gains.end(), larger);
        std::stable_sort(losses.begin(), losses.end(), larger);

        // A negative limit is raised to zero, which keeps the place counts below from going
        // negative. With a limit of zero, any earner at all leaves just the overflow line.
        const int most = std::max(card.GetDef().maxIndividualPlanetIncomeItems, 0);
        const int gainCount = int(gains.size());
        const int lossCount = int(losses.size());
        const bool isCut = gainCount + lossCount > most;
        // When the list is too long, losses take places first and gains get the rest. With a limit
        // of 5, 4 gains and 3 losses, all 3 losses and the 2 largest gains are shown; with 7
        // losses, 5 losses and no gain.
        const int lossPlaces = isCut ? std::min(lossCount, most) : lossCount;
        const int gainPlaces = isCut ? most - lossPlaces : gainCount;
        const float alpha = card.GetAlpha();
        const auto addLine = [&](const EconomyEarner& earner) {
            card.AddLine(InfoCardStringInfo::GetLine(
                u"IDSEconomyInfoCardIndividualPlanetIncome", card.GetNormalColor(), EconomyEntityIcon(card, *earner.entity),
                InfoCardStringInfo(EconomyEntityName(*earner.entity), g_HUDColor.GetEntityDisplayColor(earner.entity, alpha)),
                EconomyRate(earner.income, alpha)));
        };
        for (int i = 0; i < gainPlaces; ++i)
        {
            addLine(gains[i]);
        }
        for (int i = 0; i < lossPlaces; ++i)
        {
            addLine(losses[i]);
        }
        // The overflow line comes on top of the limit, so a cut list takes up one line more than
        // the limit.
        if (isCut)
        {
            card.AddStringLine(u"IDSEconomyInfoCardIndividualPlanetIncomeOverflow", card.GetNormalColor());
        }
    }

    void EconomyInfoCard::FillIncome(InfoCard& card, IPlayer& player) const
    {
        // Guards the title table, which is indexed by the resource itself and so has to keep the
        // order of the enum. It also lets the else branch below assume metal or crystal.
        if (resource < Resource::Credits || resource > Resource::Crystal)
        {
            return;
        }
        static constexpr const char16_t* TITLES[] = {u"IDS_INFOCARD_TITLE_CREDITS", u"IDS_INFOCARD_TITLE_METAL",
                                                     u"IDS_INFOCARD_TITLE_CRYSTAL"};
        card.AddText(GetResourceHUDSkinBrush(resource), EconomyText(TITLES[resource]));
        const Resource::Enum kind = Resource::Enum(resource);
        if (kind == Resource::Credits)
        {
            // Planet upkeep is taken off the tax here, so this total can be negative and then
            // appears in the negative colour.
            EconomyAddTotalLine(card, u"IDSEconomyInfoCardTotalPlanetIncome", HUDSkinBrushID::InfoCardIconCombinedPlanetIncome,
                         player.GetPlanetTaxIncomeRate(false) - player.GetPlanetUpkeepRate());
            AddIndividualIncomeLines(card, player, IncomeSource::PlanetTax, player.GetOwnedPlanets());
            card.AddCategoryGap();
            // The ports decide whether the section appears, but its lines run over the bodies they
            // orbit, since trade income is asked for per body.
            if (!player.GetOwnedTradePorts().IsEmpty())
            {
                EconomyAddTotalLine(card, u"IDSEconomyInfoCardTotalTradeNetworkIncome", HUDSkinBrushID::InfoCardIconTradeShip,
                             player.GetTradeNetworkIncomeRate(false));
                AddIndividualIncomeLines(card, player, IncomeSource::TradePort, player.GetOwnedTradePortOrbitBodies());
                card.AddCategoryGap();
            }
            if (!player.GetOwnedStarBases().IsEmpty())
            {
                // Owning star bases is not enough: the line and its gap appear only when they
                // bring in tax. This source has no list of single earners.
                if (const float rate = player.GetStarBaseTaxIncomeRate(false); rate > 0.0f)
                {
                    EconomyAddTotalLine(card, u"IDSEconomyInfoCardTotalStarBaseIncome",
                                 HUDSkinBrushID::InfoCardIconCombinedStarBaseIncome, rate);
                    card.AddCategoryGap();
                }
            }
        }
        else
        {
            EconomyAddTotalLine(card, u"IDSEconomyInfoCardTotalResourceExtractionIncome",
                         kind == Resource::Metal ? HUDSkinBrushID::ResourceInfoCardIconMetal
                                                 : HUDSkinBrushID::ResourceInfoCardIconCrystal,
                         player.GetExtractionRate(kind, false));
            AddIndividualIncomeLines(card, player, IncomeSource::ResourceExtraction,
                                     player.GetOwnedResourceExtractorPlanets());
            card.AddCategoryGap();
            if (!player.GetOwnedRefineries().IsEmpty())
            {
                EconomyAddTotalLine(card, u"IDSEconomyInfoCardTotalResourceRefineryIncome",
                             HUDSkinBrushID::InfoCardIconRefineryShip, player.GetRefineryIncomeRate(kind, false));
                AddIndividualIncomeLines(card, player, IncomeSource::Refinery, player.GetOwnedRefineryPlanets());
                card.AddCategoryGap();
            }
        }

        // The upkeep is the share of the taxed incomes that the fleet's
        // income loss takes.
        const float upkeep = player.GetIncomeRate(kind, false) - player.GetIncomeRate(kind, true);
        // The difference must not be negative, because it is negated below to get the negative
        // colour. Incomes of 50 without the loss and 40 with it give an upkeep of 10, shown as
        // "10.0", and the closing total reads "40.0".
        VerifyText(upkeep >= 0.0f, u"upkeepRate >= 0.f");
        const float lost = player.GetResearchFloatModifier(ResearchFloatModifierType::IncomePercLost);
        const float alpha = card.GetAlpha();
        // The modifier is a fraction, so 0.25 is shown as "25%". The line is added even when there
        // is no upkeep; its rate is then "0.0" in the neutral colour.
        card.AddStringLine(u"IDSEconomyInfoCardFleetUpkeep",
                           EconomyIconItem(card, GetHUDSkinBrush(HUDSkinBrushID::InfoCardIconFleetUpkeep)),
                           InfoCardStringInfo(String::FormatTemp(u"%.0f%%", double(lost * 100.0f)),
                                              card.GetHighlightColor()),
                           EconomyRate(-upkeep, alpha));
        card.AddCategoryGap();

        if (kind == Resource::Credits)
        {
            // Turns the credits counted over a minute into a rate per second to match the other
            // lines: 90 credits give 1.5. The line is left out when there are none.
            if (const float rate = player.GetBuffCreditsThisMinute() / 60.0f; rate > 0.0f)
            {
                card.AddStringLine(u"IDSEconomyInfoCardAbilityIncome", EconomyRate(rate, alpha));
                card.AddCategoryGap();
            }
        }
        card.AddStringLine(u"IDSEconomyInfoCardTotalIncomeRate", EconomyRate(player.GetIncomeRate(kind, true), alpha));
        card.AddCategoryGap();
    }

    // Shows free slots, used slots, the ships holding them and finally the requests for new ships.
    // All pending counts are read in the user-interface context, so the card's figures share one
    // view of the record.
    void EconomyInfoCard::FillShipSlots(InfoCard& card, IPlayer& player) const
    {
        const PlayerEconomyShipSlots& slots = player.GetShipSlotRecord();
        const UISimulationContext::Enum ui = UISimulationContext::UserInterface;
        const float byFrigates = slots.pendingSupplySlotsUsedByFrigates.InContext(slots.supplySlotsUsedByFrigates, ui);
        const float byCapitalShips =
            slots.pendingSupplySlotsUsedByCapitalShips.InContext(slots.supplySlotsUsedByCapitalShips, ui);
        card.AddText(EconomySlotLevelIcon(player, false), EconomyText(u"IDSEconomyInfoCardShipSlots"));
        card.AddCategoryGap();

        const float used = byCapitalShips + byFrigates;
        // Rounds down and stops at zero, so a player over the limit sees 0 in the neutral colour.
        // Free and used are floored separately and need not add up to the maximum: 100 slots with
        // 37.5 used show 62 free and 37 used.
        const int available = std::max(int(std::floor(slots.maxSupplySlots - used)), 0);
        card.AddStringLine(u"IDSEconomyInfoCardAvailableShipSlots",
                           InfoCardStringInfo(String::FormatTemp(u"%d", available),
                                              available > 0 ? card.GetPositiveColor() : card.GetSubValueColor()));
        if (used > 0.0f)
        {
            card.AddCategoryGap();
            card.AddStringLine(u"IDSEconomyInfoCardUsedShipSlots",
                               InfoCardStringInfo(String::FormatTemp(u"%d", std::max(int(std::floor(used)), 0)),
                                                  card.GetNegativeColor()));
        }
        card.AddCategoryGap();

        // Each list gets a group of its own, which keeps the frigate lines together ahead of the
        // capital ship lines.
        for (const EntityList* ships : {&player.GetOwnedFrigates(), &player.GetOwnedCapitalShips()})
        {
            EntityGroup group;
            group.Build(*ships, true);
            group.AddItemLines(card, EntityGroup::CONTENT_SHIP_SLOTS, false, true);
        }

        const int capitalRequests = slots.pendingNumCapitalShipRequests.InContext(int(slots.numCapitalShipRequests), ui);
        const int frigateRequests = slots.pendingNumFrigateRequests.InContext(int(slots.numFrigateRequests), ui);
        // Shared layout for both kinds of request: icon, label, number of requests and slots held.
        // The slots are rounded to the nearest whole number here, unlike the floored totals above,
        // so 12.7 reads "13".
        const auto addConstruction = [&](int brush, const char16_t* textID, int count, float held) {
            card.AddLine(InfoCardStringInfo::GetLine(
                u"IDS_ENTITYGROUPINFOCARD_ITEMWITHCOUNT", card.GetNormalColor(),
                EconomyIconItem(card, GetHUDSkinBrush(brush)), InfoCardStringInfo(EconomyText(textID), card.GetNormalColor()),
                InfoCardStringInfo(String::FormatTemp(u"%d", count), card.GetHighlightColor()),
                InfoCardStringInfo(String::FormatTemp(u"%.0f", double(held)), card.GetNegativeColor())));
        };
        if (capitalRequests > 0)
        {
            // The slots of the capital ships that exist, as the line has always shown.
            addConstruction(HUDSkinBrushID::InfoCardIconCapitalShip,
                            u"IDSEconomyInfoCardShipSlotsLostToCapitalShipConstruction", capitalRequests, byCapitalShips);
        }
        if (frigateRequests > 0)
        {
            addConstruction(HUDSkinBrushID::InfoCardIconFrigate, u"IDSEconomyInfoCardShipSlotsLostToFrigateConstruction",
                            frigateRequests,
                            slots.pendingSupplySlotsUsedByFrigateRequests.InContext(slots.supplySlotsUsedByFrigateRequests,
                                                                                    ui));
        }
    }

    void EconomyInfoCard::FillCapitalShipSlots(InfoCard& card, IPlayer& player) const
    {
        const PlayerEconomyShipSlots& slots = player.GetShipSlotRecord();
        const int used = slots.pendingUsedCapitalShipSlots.InContext(int(slots.usedCapitalShipSlots),
                                                                     UISimulationContext::UserInterface);
        card.AddText(EconomySlotLevelIcon(player, true), EconomyText(u"IDSEconomyInfoCardCapitalShipSlots"));
        card.AddCategoryGap();
        // Counts whole ships' slots, so no rounding is needed; the clamp shows 0 if more are used
        // than the maximum allows.
        const int available = std::max(int(slots.maxCapitalShipSlots) - used, 0);
        card.AddStringLine(u"IDSEconomyInfoCardAvailableCapitalShipSlots",
                           InfoCardStringInfo(String::FormatTemp(u"%d", available),
                                              available > 0 ? card.GetPositiveColor() : card.GetSubValueColor()));
        card.AddCategoryGap();

        const EntityList& ships = player.GetOwnedCapitalShips();
        // Without capital ships the card ends after the free slots, so the list header never
        // stands over an empty list.
        if (ships.IsEmpty())
        {
            return;
        }
        card.AddSingleLineText(EconomyText(u"IDSEconomyInfoCardCapitalShipListHeader"), card.GetNormalColor());
        card.AddCategoryGap();
        // Sorts a copy of the pointers, because the player's own list is only borrowed and its
        // order must stay as it is.
        std::vector<const Entity*> sorted(ships.begin(), ships.end());
        // Levels count from zero here and are shown plus one, so level 0 reads "1". An entity
        // without the capital ship part is treated as level 0.
        const auto levelOf = [](const Entity* ship) {
            const ICapitalShip* part = ship->GetICapitalShipPtr();
            return part != nullptr ? part->GetExperienceLevel() : 0;
        };
        // Highest level first; ships of equal level keep the order of the player's list.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](const Entity* a, const Entity* b) { return levelOf(a) > levelOf(b); });
        const int most = card.GetDef().maxIndividualCapitalShips;
        const int count = int(sorted.size());
        const float alpha = card.GetAlpha();
        for (int i = 0; i < count; ++i)
        {
            // The overflow line takes the last place instead of adding one, unlike in the income
            // lists. With a limit of 5, 8 ships give 4 ships and the overflow line, while exactly
            // 5 ships are all listed.
            if (i + 1 == most && count > most)
            {
                card.AddStringLine(u"IDSEconomyInfoCardCapitalShipListOverflowItem", card.GetNormalColor());
                break;
            }
            const Entity& ship = *sorted[i];
            const ICapitalShip* part = ship.GetICapitalShipPtr();
            // The definition supplies the ship's type name; when it or its string ID is absent,
            // that text stays empty and the rest of the line is kept.
            const ICapitalShipDefinition* def = part != nullptr ? part->GetCapitalShipDef() : nullptr;
            card.AddLine(InfoCardStringInfo::GetLine(
                u"IDSEconomyInfoCardCapitalShipListItem", card.GetNormalColor(), EconomyEntityIcon(card, ship),
                InfoCardStringInfo(EconomyEntityName(ship), g_HUDColor.GetEntityDisplayColor(&ship, alpha)),
                InfoCardStringInfo(String::FormatTemp(u"%d", levelOf(&ship) + 1), card.GetHighlightColor()),
                InfoCardStringInfo(def != nullptr && !def->NameStringID.IsEmpty() ? EconomyText(def->NameStringID.Get()) : u"",
                                   card.GetNormalColor())));
        }
        card.AddCategoryGap();
    }

    // The fields are set before the card is handed over, so a fill through the new context sees
    // the new mode. The context receives this card's address, so the card has to stay alive while
    // it is shown. The resource is read only in ResourceMode.
    void EconomyInfoCard::Show(int newMode, int newResource)
    {
        mode = newMode;
        resource = newResource;
        extra = 0;
        g_DetailedInfoCardWindow.Show(DetailedInfoCardContext(this));
    }
}
