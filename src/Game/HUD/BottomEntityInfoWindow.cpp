/*
 * Turns the current sub-selection and the local player into small icon-and-text items, and into
 * the lines of the card for the item under the cursor. Paint and OnCursorOver both ask
 * GetShownItems first, so an item that is not painted cannot be hovered. The hover result is kept
 * in m_HoveredType, which FillDetailedInfoCard reads later, when the card calls back for its
 * contents. By then the selection may have changed, so the card code fetches and checks the entity
 * and player again. The enum's order ties these steps together: group ranges, card titles and
 * ranking numbers are all derived from it.
 */
#include "Game/HUD/BottomEntityInfoWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IAntiMatterPool.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetDefinition.h"
#include "Game/Entity/Support/PlanetUpgrade.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/DetailedInfoCardContext.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/HUD/InfoCard.h"
#include "Game/HUD/PlanetDetailsInfoCardContext.h"
#include "Game/HUD/InfoCardStringInfo.h"
#include "Game/HUD/MainViewInterface.h"
#include "Game/Player/PlayerRankingType.h"
#include "Game/Interaction/Selection.h"
#include "Game/Player/IPlayer.h"
#include "Engine/Render/Font/FontSystem.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/WidgetPaint.h"

#include <cmath>

namespace Kvar
{
    namespace
    {
        using Type = BottomEntityInfoType;

        // One string serves GetItemText and PaintItemText, so a change to its tokens alters the
        // plain text and the painted line together.
        constexpr const char16_t* INFO_TEXT_ID = u"IDSBottomEntityInfoWindowInfo";
        // Stands in for the rank number 0, both in the bar's items and in the ranking card.
        constexpr const char16_t* RANK_INVALID_ID = u"IDSPlayerRankingNumberInvalid";
        constexpr int ITEM_TEXT_FONT = 0;
        constexpr int INFO_TEXT_DEBUG_COLOUR = 98;

        // The hover groups in their order; within the planet and ranking
        // groups the first hit ends the group.
        struct InfoGroup
        {
            // Both ends are inclusive and the range runs over the enum's values, so the members of
            // a group must stay adjacent in the enum.
            Type::Enum first;
            Type::Enum last;
        };
        constexpr InfoGroup INFO_GROUPS[] = {
            {Type::PlanetAllegiance, Type::PlanetHealth},
            {Type::ShipHull, Type::ShipHull},
            {Type::ShipShield, Type::ShipShield},
            {Type::ShipAntimatter, Type::ShipAntimatter},
            {Type::MilitaryPlayerRanking, Type::EconomyPlayerRanking},
        };

        // The items in their paint order.
        constexpr Type::Enum PAINT_ORDER[] = {
            Type::PlanetAllegiance, Type::PlanetBonus, Type::PlanetHealth, Type::ShipHull, Type::ShipShield,
            Type::ShipAntimatter, Type::MilitaryPlayerRanking, Type::CivilianPlayerRanking, Type::EconomyPlayerRanking,
        };

        // Gives the planet part of an entity, or null as soon as one condition fails: no entity,
        // no planet part, no definition, not colonizable, no local player, or not detected by that
        // player. A result that is not null therefore also proves that both arguments were set,
        // which FillDetailedInfoCard relies on.
        const IPlanet* DetectedColonizablePlanet(const Entity* entity, const IPlayer* local)
        {
            const IPlanet* planet = entity != nullptr ? entity->GetIPlanetPtr() : nullptr;
            if (planet == nullptr || planet->GetPlanetDef() == nullptr || !planet->GetPlanetDef()->isColonizable)
            {
                return nullptr;
            }
            // The entity can be dereferenced here because a null one has already left through the
            // null planet above.
            return local != nullptr && local->IsDetected(*entity) ? planet : nullptr;
        }

        // Takes a fraction where 1.0 is the whole: 0.756 becomes 75.6 and prints as "76%" with the
        // default format. Another format must take exactly one double.
        const char16_t* Percent(float fraction, const char16_t* format = u"%.0f%%")
        {
            return String::FormatTemp(format, double(fraction * 100.0f));
        }

        // The string's "*VALUE0*" and "*VALUE1*" tokens take the values; the
        // other pieces are kept as they are.
        FixedString<128> FillValues(const char16_t* text, const char16_t* value0, const char16_t* value1)
        {
            // The text is cut at every asterisk and the asterisks are dropped. With "75%" and
            // "400", the text "*VALUE0* / *VALUE1*" yields an empty piece, VALUE0, " / ", VALUE1
            // and another empty piece, which join to "75% / 400".
            FixedString<128> out;
            FixedString<64> piece;
            auto flush = [&]() {
                const char16_t* kept = piece.Get();
                if (String::IsEqual(kept, u"VALUE0"))
                {
                    kept = value0;
                }
                else if (String::IsEqual(kept, u"VALUE1"))
                {
                    kept = value1;
                }
                // A null value counts as empty text, so its token disappears from the result.
                String::Append(out, kept != nullptr ? kept : u"");
                // The piece must be emptied here, or the next one would start with this one's
                // characters and a token would no longer match.
                piece.SetTruncated(u"");
            };
            for (const char16_t* c = text; *c != 0; ++c)
            {
                if (*c == u'*')
                {
                    flush();
                }
                else
                {
                    String::AppendChar(piece, *c);
                }
            }
            // The loop flushes at asterisks alone, so whatever follows the last one, or a text
            // with none, is added here.
            flush();
            return out;
        }

        // Military gives 0, Civilian 1 and Economy 2. The result is passed to GetRankingInfo as a
        // category, so the three items must keep their order and stay adjacent in the enum.
        int RankingOf(int type) { return type - Type::MilitaryPlayerRanking; }
    }

    void BottomEntityInfoWindow::Read(Archive& archive)
    {
        // The key "area" fills definitionArea, while painting and hit tests work with area, the
        // window's place on screen.
        archive.ReadIntRect(u"area", definitionArea);
        archive.ReadIntRect(u"iconArea", iconArea);
        archive.ReadIntRect(u"textArea", textArea);
        // The keys come from the enumerators through BottomEntityInfoTypeToString, so adding or
        // renaming one changes what the definition has to contain.
        for (int type = 0; type < Type::EnumSize; ++type)
        {
            archive.ReadIntRect(BottomEntityInfoTypeToString(type), infoAreas[type]);
        }
        archive.ReadSingleLine(u"entityInfoInfoCardIcon", entityInfoInfoCardIcon);
        archive.ReadSingleLine(u"planetAllegianceIcon", planetAllegianceIcon);
        archive.ReadSingleLine(u"planetBonusIcon", planetBonusIcon);
        archive.ReadSingleLine(u"planetHealthIcon", planetHealthIcon);
        archive.ReadSingleLine(u"hullIcon", hullIcon);
        archive.ReadSingleLine(u"shieldIcon", shieldIcon);
        archive.ReadSingleLine(u"antiMatterIcon", antiMatterIcon);
        archive.ReadSingleLine(u"militaryPlayerRankingSmallIcon", militaryPlayerRankingSmallIcon);
        archive.ReadSingleLine(u"militaryPlayerRankingLargeIcon", militaryPlayerRankingLargeIcon);
        archive.ReadSingleLine(u"civilianPlayerRankingSmallIcon", civilianPlayerRankingSmallIcon);
        archive.ReadSingleLine(u"civilianPlayerRankingLargeIcon", civilianPlayerRankingLargeIcon);
        archive.ReadSingleLine(u"economyPlayerRankingSmallIcon", economyPlayerRankingSmallIcon);
        archive.ReadSingleLine(u"economyPlayerRankingLargeIcon", economyPlayerRankingLargeIcon);
    }

    // Definitions of this window are read but not written: a call fails the Verify and leaves the
    // archive untouched.
    void BottomEntityInfoWindow::Write(Archive&) { Verify(false); }

    BottomEntityInfoWindow::ShownItems BottomEntityInfoWindow::GetShownItems(const Entity* subSelected,
                                                                             const IPlayer* local)
    {
        ShownItems shown;
        // Cleared first because the branches below set just some of the flags; with an entity
        // sub-selected, for instance, the ranking flags are not touched again.
        for (bool& item : shown)
        {
            item = false;
        }
        if (subSelected == nullptr)
        {
            // Without a local player there is nobody to rank, so the panel stays empty.
            shown[Type::MilitaryPlayerRanking] = shown[Type::CivilianPlayerRanking] =
                shown[Type::EconomyPlayerRanking] = local != nullptr;
            return shown;
        }
        // The planet, damage and antimatter checks are independent of each other: an entity that
        // passes several of them shows the items of each.
        const bool isPlanet = DetectedColonizablePlanet(subSelected, local) != nullptr;
        shown[Type::PlanetAllegiance] = shown[Type::PlanetBonus] = shown[Type::PlanetHealth] = isPlanet;
        const Galaxy* galaxy = Galaxy::GetRunningGalaxy();
        if (const IDamage* damage = subSelected->GetIDamagePtr())
        {
            shown[Type::ShipHull] = true;
            // An entity whose maximum shield is 0 shows its hull but no shield item, rather than a
            // percentage of nothing.
            shown[Type::ShipShield] = damage->GetMaxShieldPoints(galaxy) > 0.0f;
        }
        const IAntiMatterPool* pool = subSelected->GetIAntiMatterPoolPtr();
        shown[Type::ShipAntimatter] = pool != nullptr && pool->HasAntiMatterPool();
        return shown;
    }

    // The stored areas are relative to the window, so a copy is moved to the screen. With the
    // window at (200, 900), an area starting at (10, 5) comes out at (210, 905). The type indexes
    // infoAreas directly and must be a valid item.
    Rectangle BottomEntityInfoWindow::GetInfoArea(int type) const
    {
        Rectangle info = infoAreas[type];
        info.Offset(area.GetTopLeft());
        return info;
    }

    int BottomEntityInfoWindow::FindHoveredType(const Point& position, const ShownItems& shown) const
    {
        int hovered = INVALID_TYPE;
        for (const InfoGroup& group : INFO_GROUPS)
        {
            for (int type = group.first; type <= group.last; ++type)
            {
                const Rectangle info = GetInfoArea(type);
                // A hidden item is skipped before it can win, so it does not block a shown one
                // that lies under the same point.
                if (shown[type] && position.x >= info.left && position.x <= info.right && position.y >= info.top &&
                    position.y <= info.bottom)
                {
                    hovered = type;
                    // Leaves the inner loop alone: the rest of this group is skipped, but later
                    // groups are still tested and may overwrite the result. A point inside both
                    // PlanetHealth and ShipHull ends as ShipHull.
                    break;
                }
            }
        }
        return hovered;
    }

    // Hands out the member itself, not a copy, so Paint works on the window's own BrushRef. The
    // default branch serves PlanetHealth and would also catch an unknown type.
    BrushRef& BottomEntityInfoWindow::GetIcon(int type)
    {
        switch (type)
        {
        case Type::ShipHull:
            return hullIcon;
        case Type::ShipShield:
            return shieldIcon;
        case Type::ShipAntimatter:
            return antiMatterIcon;
        case Type::MilitaryPlayerRanking:
            return militaryPlayerRankingSmallIcon;
        case Type::CivilianPlayerRanking:
            return civilianPlayerRankingSmallIcon;
        case Type::EconomyPlayerRanking:
            return economyPlayerRankingSmallIcon;
        case Type::PlanetAllegiance:
            return planetAllegianceIcon;
        case Type::PlanetBonus:
            return planetBonusIcon;
        default:
            return planetHealthIcon;
        }
    }

    // Formats what one item displays. Both colours start as the normal one; the percentage items
    // then recolour value0, while value1, the maximum, stays normal. If the interface an item
    // needs is absent, its values are left as they were constructed.
    BottomEntityInfoWindow::ItemValues BottomEntityInfoWindow::GetItemValues(int type, const Entity* subSelected,
                                                                             const IPlayer* local, float alpha) const
    {
        const Galaxy* galaxy = Galaxy::GetRunningGalaxy();
        ItemValues values;
        values.colour0 = g_HUDColor.GetNormal(alpha);
        values.colour1 = g_HUDColor.GetNormal(alpha);
        const IPlanet* planet = DetectedColonizablePlanet(subSelected, local);
        const IDamage* damage = subSelected != nullptr ? subSelected->GetIDamagePtr() : nullptr;
        const IAntiMatterPool* pool = subSelected != nullptr ? subSelected->GetIAntiMatterPoolPtr() : nullptr;
        // A fraction shown as a percentage in its gradient colour.
        const auto fraction = [&values](float value, const Color& colour) {
            values.value0.SetTruncated(Percent(value));
            values.colour0 = colour;
        };
        switch (type)
        {
        case Type::PlanetAllegiance:
            if (planet != nullptr)
            {
                fraction(planet->GetAllegiance(), g_HUDColor.GetHullColor(planet->GetAllegiance(), alpha));
            }
            break;
        case Type::PlanetBonus:
            if (planet != nullptr && local != nullptr)
            {
                // The artifact bonus is looked up for the local player's index, so it is that
                // player's value and not necessarily the planet owner's. A bonus of 0.15 prints as
                // "15%", and value1 is not set.
                const float bonus = planet->GetPlanetUpgrade()
                                        ->GetPath(PlanetUpgradePathType::ArtifactLevel)
                                        .GetArtifactLevelValue(local->GetPlayerIndex());
                fraction(bonus, g_HUDColor.GetHullColor(bonus, alpha));
            }
            break;
        case Type::PlanetHealth:
            if (planet != nullptr)
            {
                fraction(planet->GetHealthPerc(), g_HUDColor.GetHullColor(planet->GetHealthPerc(), alpha));
                // The maximum is a plain number beside the percentage: half of 3000 health gives
                // "50%" and "3000". Hull, shield and antimatter follow the same pattern.
                values.value1.SetTruncated(String::FormatTemp(u"%.0f", double(planet->GetMaxHealth())));
            }
            break;
        case Type::ShipHull:
            if (damage != nullptr)
            {
                fraction(damage->GetHullPointsPerc(), g_HUDColor.GetHullColor(damage->GetHullPointsPerc(), alpha));
                values.value1.SetTruncated(String::FormatTemp(u"%.0f", double(damage->GetMaxHullPoints(galaxy))));
            }
            break;
        case Type::ShipShield:
            if (damage != nullptr)
            {
                fraction(damage->GetShieldPointsPerc(), g_HUDColor.GetShieldsColor(damage->GetShieldPointsPerc(), alpha));
                values.value1.SetTruncated(String::FormatTemp(u"%.0f", double(damage->GetMaxShieldPoints(galaxy))));
            }
            break;
        case Type::ShipAntimatter:
            if (pool != nullptr)
            {
                fraction(pool->GetAntiMatterPerc(), g_HUDColor.GetAntiMatterColor(pool->GetAntiMatterPerc(), alpha));
                values.value1.SetTruncated(String::FormatTemp(u"%.0f", double(pool->GetMaxAntiMatter(galaxy))));
            }
            break;
        default:
            // The three ranking items end up here. They show a place such as "2" instead of a
            // percentage, so the fraction helper is bypassed and the normal colour stays.
            if (local != nullptr)
            {
                const unsigned int number = local->GetRankingInfo(RankingOf(type)).number;
                // Not ranked yet.
                values.value0.SetTruncated(number == 0 ? HUDWindowPaint::Text(RANK_INVALID_ID)
                                                       : String::FormatTemp(u"%d", int(number)));
            }
            break;
        }
        return values;
    }

    // Joins the values into one string without their colours. Paint does not come through here: it
    // draws coloured pieces with PaintItemText, from the same values and string ID.
    FixedString<128> BottomEntityInfoWindow::GetItemText(int type, const Entity* subSelected, const IPlayer* local) const
    {
        const ItemValues values = GetItemValues(type, subSelected, local, alpha);
        return FillValues(HUDWindowPaint::Text(INFO_TEXT_ID), values.value0.Get(), values.value1.Get());
    }

    // The area parameter hides the window's own area inside this method; it is the item's text
    // rectangle, already in screen coordinates.
    void BottomEntityInfoWindow::PaintItemText(const Rectangle& area, const ItemValues& values) const
    {
        const Font* font = g_FontSystem.GetFont(ITEM_TEXT_FONT);
        if (font == nullptr)
        {
            return;
        }
        // The colours are already scaled by the window's alpha.
        InfoCardStringInfo::Line& line = InfoCardStringInfo::GetLine(
            INFO_TEXT_ID, g_HUDColor.GetNormal(alpha), InfoCardStringInfo(values.value0.Get(), values.colour0),
            InfoCardStringInfo(values.value1.Get(), values.colour1));
        // Works as a pen position: each piece is drawn where the previous one ended, so pieces of
        // different colours read as one line.
        int left = area.left;
        for (int i = 0; i < line.Size(); ++i)
        {
            // Measure gets the distance from the start of the line, not the screen position. If
            // the area starts at 210 and the first piece is 30 wide, the second is measured with
            // 30 and drawn from 240. The width comes from the measure, so this loop does not cut a
            // long text at area.right.
            const Point size = line[i].Measure(*font, left - area.left);
            line[i].Draw(ITEM_TEXT_FONT, Rectangle(left, area.top, left + size.x, area.bottom), 1.0f);
            left += size.x;
        }
    }

    void BottomEntityInfoWindow::Paint(const Point& /*cursorPosition*/)
    {
        const Entity* subSelected = g_Selection.GetSubSelectedEntity();
        const IPlayer* local = HUDWindowPaint::LocalPlayer();
        const ShownItems shown = GetShownItems(subSelected, local);
        for (Type::Enum type : PAINT_ORDER)
        {
            if (!shown[type])
            {
                continue;
            }
            const Rectangle info = GetInfoArea(type);
            // One iconArea and one textArea serve all items, each relative to the item's info
            // area. An item at (210, 905) on screen with an icon offset of (2, 2) gets its icon at
            // (212, 907). Copies are moved, so the shared rectangles stay relative for the next
            // item.
            Rectangle icon = iconArea;
            icon.Offset(info.GetTopLeft());
            Rectangle text = textArea;
            text.Offset(info.GetTopLeft());
            HUDWindowPaint::AddBrush(GetIcon(type).GetBrush(), icon, GetColor());
            PaintItemText(text, GetItemValues(type, subSelected, local, alpha));
            HUDWindowPaint::Outline(icon, HUDWindowPaint::YELLOW);
            HUDWindowPaint::Outline(text, INFO_TEXT_DEBUG_COLOUR);
        }
        HUDWindowPaint::Outline(area, HUDWindowPaint::RED);
    }

    bool BottomEntityInfoWindow::OnCursorOver(const Point& position)
    {
        // Stored before Show, since the context passed there points back to this window and
        // FillDetailedInfoCard picks its content by this member. Over a gap between items it
        // becomes INVALID_TYPE and no card is requested.
        m_HoveredType = FindHoveredType(position,
                                        GetShownItems(g_Selection.GetSubSelectedEntity(), HUDWindowPaint::LocalPlayer()));
        if (m_HoveredType != INVALID_TYPE)
        {
            g_DetailedInfoCardWindow.Show(DetailedInfoCardContext(this));
        }
        // The cursor counts as handled even when no item was hit.
        return true;
    }

    FixedVector<BottomEntityInfoWindow::Line, 5> BottomEntityInfoWindow::GetAllegianceLines(float maxAllegiance,
                                                                                            float allegiance, float rate)
    {
        // The capacity of 5 is used up exactly: three fixed lines, then two from one of the
        // branches below. A further line needs a larger vector here and in the declaration.
        FixedVector<Line, 5> lines;
        // Two decimals show the difference only where there is one.
        const char16_t* format = maxAllegiance == allegiance ? u"%.0f%%" : u"%.2f%%";
        auto add = [&lines](const char16_t* id, const char16_t* value) {
            Line line;
            line.label.SetTruncated(HUDWindowPaint::Text(id));
            line.value.SetTruncated(value);
            lines.Add(line);
        };
        // A maximum and current value of 1.0 both print as "100%"; with a current value of 0.953
        // they print as "100.00%" and "95.30%".
        add(u"IDSBottomEntityInfoWindowInfoCardMaxAllegiance", Percent(maxAllegiance, format));
        add(u"IDSBottomEntityInfoWindowInfoCardCurrentAllegiance", Percent(allegiance, format));
        // The sign is dropped, so a rising and a falling allegiance of the same speed read alike.
        add(u"IDSBottomEntityInfoWindowInfoCardAllegianceRate", Percent(std::fabs(rate), u"%.2f%%"));
        // Allegiance is treated as an income factor around 1.0, and tax and extractor income share
        // one percentage. 0.8 reports a loss of 20%, 1.25 a gain of 25%, and exactly 1.0 a gain of
        // 0%.
        if (allegiance < 1.0f)
        {
            const FixedString<32> loss(Percent(1.0f - allegiance));
            add(u"IDSBottomEntityInfoWindowInfoCardTaxIncomeLostToAllegiance", loss.Get());
            add(u"IDSBottomEntityInfoWindowInfoCardExtractorIncomeLostToAllegiance", loss.Get());
        }
        else
        {
            const FixedString<32> gain(Percent(allegiance - 1.0f));
            add(u"IDSBottomEntityInfoWindowInfoCardTaxIncomeGainedFromAllegiance", gain.Get());
            add(u"IDSBottomEntityInfoWindowInfoCardExtractorIncomeGainedFromAllegiance", gain.Get());
        }
        return lines;
    }

    void BottomEntityInfoWindow::FillDetailedInfoCard(InfoCard& card)
    {
        // Indexed by the item type, so the titles must follow the enum's order, which differs from
        // the paint order: the planet items come last here.
        static constexpr const char16_t* TITLES[] = {
            u"IDSBottomEntityInfoWindowInfoCardNameShipHull",
            u"IDSBottomEntityInfoWindowInfoCardNameShipShield",
            u"IDSBottomEntityInfoWindowInfoCardNameShipAntiMatter",
            u"IDSPlayerRankingNameMilitary",
            u"IDSPlayerRankingNameCivilian",
            u"IDSPlayerRankingNameEconomy",
            u"IDSBottomEntityInfoWindowInfoCardNamePlanetAllegiance",
            u"IDSBottomEntityInfoWindowInfoCardNamePlanetBonus",
            u"IDSBottomEntityInfoWindowInfoCardNamePlanetHealth",
        };
        // Keeps INVALID_TYPE, which is -1, from indexing the titles; the card is then left without
        // lines.
        if (m_HoveredType < 0 || m_HoveredType >= Type::EnumSize)
        {
            return;
        }
        // Added for every valid type. Hull, shield and planet health have no block below, so this
        // title is their whole card.
        card.AddLine(HUDWindowPaint::Text(TITLES[m_HoveredType]), u"", InfoCard::ValueStyle::Normal);
        const Entity* subSelected = g_Selection.GetSubSelectedEntity();
        const IPlayer* local = HUDWindowPaint::LocalPlayer();
        if (m_HoveredType == Type::PlanetAllegiance)
        {
            const IPlanet* planet = DetectedColonizablePlanet(subSelected, local);
            if (planet == nullptr)
            {
                return;
            }
            // local needs no check of its own: the planet above would be null without a local
            // player.
            if (local->GetHomePlanet() != nullptr)
            {
                card.AddLine(HUDWindowPaint::Text(u"IDSBottomEntityInfoWindowInfoCardHomePlanetDistance"),
                             String::FormatTemp(u"%d", planet->GetHomePlanetDistance()), InfoCard::ValueStyle::Normal);
            }
            else
            {
                card.AddLine(HUDWindowPaint::Text(u"IDSBottomEntityInfoWindowInfoCardNoHomePlanet"), u"",
                             InfoCard::ValueStyle::Normal);
            }
            for (const Line& line :
                 GetAllegianceLines(planet->GetMaxAllegiance(), planet->GetAllegiance(), planet->GetAllegianceRate()))
            {
                card.AddLine(line.label.Get(), line.value.Get(), InfoCard::ValueStyle::Normal);
            }
        }
        // Fetched again through a non-const pointer, because subSelected is const and the context
        // below is given the entity to work on.
        Entity* planet = g_Selection.GetSubSelectedEntity();
        if (m_HoveredType == Type::PlanetBonus && planet != nullptr && planet->GetIPlanetPtr() != nullptr)
        {
            PlanetDetailsInfoCardContext context;
            context.m_pCard = &card;
            context.m_pPlanet = planet;
            // The blocks take the card's alpha, not this window's, so their colours match the card
            // they are written to.
            context.m_Alpha = card.GetAlpha();
            AddPlanetBonusBlocks(context, true);
            AddArtifactBlock(context);
            card.AddCategoryGap();
        }
        if (m_HoveredType == Type::ShipAntimatter && subSelected != nullptr)
        {
            AddAntiMatterWaitLines(card, *subSelected);
        }
        if (local != nullptr && m_HoveredType >= Type::MilitaryPlayerRanking &&
            m_HoveredType <= Type::EconomyPlayerRanking)
        {
            AddRankingLines(card, *local, RankingOf(m_HoveredType));
        }
    }

    // Adds one line per ability whose use is refused for lack of antimatter. The entity needs both
    // abilities and a pool, or nothing is added.
    void BottomEntityInfoWindow::AddAntiMatterWaitLines(InfoCard& card, const Entity& entity)
    {
        const IAbilityContainer* container = entity.GetIAbilityContainerPtr();
        const IAntiMatterPool* pool = entity.GetIAntiMatterPoolPtr();
        if (container == nullptr || pool == nullptr)
        {
            return;
        }
        for (int slot = 0; slot < 5; ++slot)
        {
            const Entity* ability = container->GetAbility(slot);
            const IAbility* part = ability != nullptr ? ability->GetIAbilityPtr() : nullptr;
            // An ability that is ready, or refused with another status, gets no line; empty slots
            // are passed over in the same test.
            if (part == nullptr || part->CanUseAbility(false, false, UISimulationContext::UserInterface) !=
                                       CanUseAbilityStatus::NotEnoughAntiMatter)
            {
                continue;
            }
            const float rate = pool->GetAntiMatterRestoreRate();
            const float missing = part->GetAntiMatterCost(UISimulationContext::UserInterface) - pool->GetAntiMatter();
            // The missing amount divided by the restore rate: a cost of 100 with 40 in the pool
            // and a rate of 2.5 gives 60 / 2.5 = 24. A rate of 0 or below yields 0, which avoids
            // dividing by zero. The result is rounded to the nearest whole number when printed.
            const float wait = rate > 0.0f ? missing / rate : 0.0f;
            card.AddLine(InfoCardStringInfo::GetLine(
                u"IDSBottomEntityInfoWindowInfoCardAbilityStatus", InfoCardStringInfo::GetPlainColour(),
                InfoCardStringInfo(String::FormatTemp(u"%d", int(std::lround(wait))), card.GetNegativeColor()),
                InfoCardStringInfo(MainViewInterface::Get().GetEntityDisplayName(*ability).Get(),
                                   card.GetNormalColor())));
        }
    }

    void BottomEntityInfoWindow::AddRankingLines(InfoCard& card, const IPlayer& local, int group)
    {
        // Shared by the combined line and its parts, so both treat the number 0 as unranked. The
        // colour is asked for by category even then, at the card's alpha.
        const auto addLine = [&](const char16_t* labelID, int category) {
            const unsigned int number = local.GetRankingInfo(category).number;
            card.AddLine(InfoCardStringInfo::GetLine(
                u"IDSPlayerRankingString", InfoCardStringInfo::GetPlainColour(),
                InfoCardStringInfo(HUDWindowPaint::Text(labelID), card.GetNormalColor()),
                InfoCardStringInfo(number == 0 ? HUDWindowPaint::Text(RANK_INVALID_ID)
                                               : String::FormatTemp(u"%d", int(number)),
                                   local.GetRankColor(category, card.GetAlpha()))));
        };
        // The group number is itself a valid ranking category, the combined one, so it can be
        // looked up like its parts. It goes first, and the parts follow in the order GetSubTypes
        // gives them.
        addLine(u"IDSPlayerRankingNameCombined", group);
        for (PlayerRankingType::Enum part : PlayerRankingType::GetSubTypes(group))
        {
            addLine(PlayerRankingType::GetNameStringID(part), part);
        }
    }
}
