/*
 * Holds one context and draws it as a tooltip card, laid out afresh on every Paint. Show copies a
 * context in and Hide resets it. Paint runs FillCard twice, first on a measuring card to learn the
 * size, then on a drawing card at the final place. In between, GetPlacement collects the state of
 * the screen and HUD, GetCardAnchor picks an anchor point and GetTextRectangle turns it into the
 * text's rectangle. Both passes have to add the same lines, or the backdrop would not fit the
 * text.
 */
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/PlayerInfoCard.h"

#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeFunctions.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/BrushState.h"
#include "Engine/Window/MainWindow.h"
#include "Engine/Window/WindowPainter.h"
#include "Engine/Window/WindowTextColour.h"
#include "Game/Core/GameEventDef.h"
#include "Game/Core/GameStats.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/AbilityInfoCard.h"
#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IPipCloud.h"
#include "Game/HUD/DetailedInfoCardContextCallback.h"
#include "Game/HUD/EntityInfoCard.h"
#include "Game/HUD/BottomWindow.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/HUDSkinBrush.h"
#include "Game/HUD/HUDServices.h"
#include "Game/HUD/MainViewInterface.h"
#include "Game/Core/LocalGameEventSystem.h"
#include "Game/Window/HUDColor.h"
#include "Game/HUD/InfoCard.h"
#include "Game/HUD/InfoCardStringInfo.h"
#include "Game/HUD/PlanetDetailsInfoCardContext.h"
#include "Game/HUD/StarBaseUpgradeInfoCard.h"
#include "Game/HUD/UserInputInfoCard.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Game/Window/WindowInfoCard.h"

#include <algorithm>
#include <cmath>

namespace Kvar
{
    namespace
    {
        // A current event's details sit this far right of its title.
        constexpr int EVENT_DETAILS_INDENT = 16;

        // The ability card's pairs: no data gives them values, so every pair is 0.
        constexpr float ABILITY_CARD_VALUES[DetailedInfoCardWindow::ABILITY_CARD_ENTRY_COUNT][2] = {};
    }

    FixedString<256> DetailedInfoCardWindow::FormatGameEventCategoryTitle(int category)
    {
        const char16_t* nameId = GetGameEventCategoryTextId(category);
        FixedString<256> title;
        // A category without a text id still gets a title, with an empty name put into the format.
        String::Format(title, g_StringSystem.GetString(u"IDS_INFOCARD_GAMEEVENTCATEGORYTITLEFORMAT"),
                       nameId != nullptr ? g_StringSystem.GetString(nameId) : u"");
        return title;
    }

    float DetailedInfoCardWindow::GetAbilityCardValue(int entry, int index)
    {
        // A bad entry or index is reported and answered with 0, so the table is never read out of
        // bounds.
        if (!Verify(entry >= 0 && entry < ABILITY_CARD_ENTRY_COUNT) || !Verify(index == 0 || index == 1))
        {
            return 0.0f;
        }
        return ABILITY_CARD_VALUES[entry][index];
    }

    DetailedInfoCardWindow::DetailedInfoCardWindow() : Window(u"DetailedInfoCardWindow")
    {
        consumesCursorButtons = false;
        // The window starts with an empty context and hidden, the same state a later Hide brings
        // back.
        Hide();
    }

    DetailedInfoCardWindow::~DetailedInfoCardWindow()
    {
        // The target is a bare entity pointer, so the window must have dropped it by now. Hide
        // does that, and so does showing a context without a target.
        VerifyText(m_Context.m_pTarget == nullptr, u"context.m_pTarget == NULL");
    }

    void DetailedInfoCardWindow::Show(const DetailedInfoCardContext& newContext)
    {
        // The context is replaced as a whole, so nothing of the kind shown before lingers in the
        // unused fields.
        m_Context = newContext;
        isVisible = true;
        OnOpenChanged();
    }

    void DetailedInfoCardWindow::Hide()
    {
        m_Context = DetailedInfoCardContext();
        isVisible = false;
        OnOpenChanged();
    }

    void DetailedInfoCardWindow::ShowHoverCard(Entity& entity, int contextKind)
    {
        if (contextKind == DetailedInfoCardContext::EntityGroup)
        {
            // The group card lists what the pip cloud or fleet holds.
            EntityList group;
            // A fleet is tried before a pip cloud. An entity that is neither becomes a group of
            // one, so the group card has something to list.
            if (const IFleet* fleet = entity.GetIFleetPtr())
            {
                group = fleet->GetShips();
            }
            else if (const IPipCloud* cloud = entity.GetIPipCloudPtr())
            {
                for (int i = 0; i < cloud->GetEntityCount(); ++i)
                {
                    group.PushBack(cloud->GetEntity(i));
                }
            }
            else
            {
                group.PushBack(&entity);
            }
            // The context copies the list, so the local one may go at the return.
            Show(DetailedInfoCardContext(group));
            return;
        }
        // Any other context kind ends up here and shows the plain card of the entity, without
        // builder or slot actions.
        Show(DetailedInfoCardContext(&entity));
    }

    void DetailedInfoCardWindow::Show(const WindowInfoCard& source)
    {
        // A screen's entry is a player card record: mode, player index and
        // the opener's word; a registered window makes it prefer the top
        // centre, out of the way of the screen's panels.
        DetailedInfoCardContext::PlayerCardInfo card;
        // The numbering shifts by one between the two records: value1 becomes value0, value2
        // becomes value1 and value3 becomes value2. FillCard passes them on in that order.
        card.value0 = source.value1;
        card.value1 = source.value2;
        card.value2 = source.value3;
        card.isTopCentre = source.window != nullptr;
        Show(DetailedInfoCardContext(card));
    }

    bool DetailedInfoCardWindow::PrefersTopCentre(const DetailedInfoCardContext& context)
    {
        switch (context.m_Kind)
        {
        case DetailedInfoCardContext::Callback:
            // Paint asks this through GetPlacement each time it runs, so a callback's card can
            // change its place from one frame to the next.
            return context.m_pCallback != nullptr && context.m_pCallback->HasContextChanged();
        case DetailedInfoCardContext::EntityCard:
            // Among entity cards only those of research subjects go to the top centre.
            return context.m_pTarget != nullptr && context.m_pTarget->GetIResearchSubjectPtr() != nullptr;
        case DetailedInfoCardContext::PlayerCard:
            return context.m_PlayerCardInfo.isTopCentre;
        default:
            return false;
        }
    }

    // Tries the places in order and returns the point with its kind: 0 for the screen's bottom
    // right corner, 1 for the top centre, 2 for the bottom bar's corner. Later steps choose the
    // backdrop and the width by that kind.
    DetailedInfoCardWindow::Anchor DetailedInfoCardWindow::GetCardAnchor(const Placement& placement,
                                                                         const InfoCardDef& def)
    {
        const Rectangle& screen = placement.screen;
        const Anchor corner{screen.GetBottomRight(), 0};
        if (!placement.isHUDShown)
        {
            return corner;
        }
        if (placement.prefersTopCentre)
        {
            const Point top(screen.GetCenter().x + def.offsetFromTopCenterWhenFullScreenDialogOpen.x,
                            screen.top + def.offsetFromTopCenterWhenFullScreenDialogOpen.y);
            // The top centre is used only if the minimum width fits to its right. With an offset
            // of 200 and a minimum width of 300, a screen 1920 wide gives 960 + 200 + 300 = 1460
            // and fits; one 1000 wide gives exactly 1000 and falls back to the corner.
            return top.x + def.minWidth < screen.right ? Anchor{top, 1} : corner;
        }
        // The corner is kept when no bar is in the way. On a screen 1920 wide with a minimum width
        // of 300, a bar ending at 1400 leaves room (1700), while one ending at 1700 does not
        // (2000) and the card moves to the bar's corner. The first test also guards
        // bottomBarCorner, which is not set without a bar.
        if (!placement.hasBottomBar || placement.bottomBarCorner.x + def.minWidth < screen.right ||
            placement.isFullScreenWindowOpen)
        {
            return corner;
        }
        return Anchor{Point(placement.bottomBarCorner.x + def.offsetFromBottomBarBottomRight.x,
                            placement.bottomBarCorner.y + def.offsetFromBottomBarBottomRight.y),
                      2};
    }

    // Gives the rectangle of the text alone, without the backdrop's margins; Paint adds those back
    // to get the outer box.
    Rectangle DetailedInfoCardWindow::GetTextRectangle(const Anchor& anchor, const Point& cardSize,
                                                       const Brush* backdrop)
    {
        Brush::Margins margins;
        int backdropWidth = 0;
        if (backdrop != nullptr)
        {
            margins = backdrop->contentMargins;
            const Rectangle& box = backdrop->states[BrushState::Normal].pixelBox;
            backdropWidth = box.right - box.left;
        }
        // A top centre card is as wide as its measured text, less the side margins. The other
        // kinds take the width of the backdrop's picture whatever the text measures: 300 pixels
        // with margins of 10 leave 280.
        const int width = anchor.kind == 1 ? cardSize.x - margins.left - margins.right
                                           : backdropWidth - margins.left - margins.right;
        // The anchor marks the lower edge for every kind, so a longer card grows upwards. With an
        // anchor at 1080, a bottom margin of 10 and a height of 200, the text spans 870 to 1070.
        const int bottom = anchor.point.y - margins.bottom;
        const int top = bottom - cardSize.y;
        if (anchor.kind == 1)
        {
            const int left = anchor.point.x - margins.right;
            return Rectangle(left, top, left + width, bottom);
        }
        // The text ends one margin short of the anchor, so the backdrop's right edge falls on it:
        // anchor 1920, margin 10 and width 280 give 1630 to 1910.
        const int right = anchor.point.x - margins.right;
        return Rectangle(right - width, top, right, bottom);
    }

    DetailedInfoCardWindow::PlayerOrder DetailedInfoCardWindow::OrderStatisticPlayers(const PlayerSetup& setup,
                                                                                    const PlayerValues& values)
    {
        PlayerOrder order;
        // The loop stops at the shorter of the two ranges, because the sort below uses each slot
        // number as an index into values.
        for (int i = 0; i < PlayerSetup::SLOT_COUNT && i < values.Size(); ++i)
        {
            const int status = setup.GetSlot(i).status;
            if (status == PlayerSetupSlotStatus::Human || status == PlayerSetupSlotStatus::AI)
            {
                order.Add(i);
            }
        }
        // Highest value first, with ties left in slot order: values 5, 9, 5 in slots 0 to 2 give
        // 1, 0, 2. A sort that is not stable could let equal players swap lines between the two
        // passes.
        std::stable_sort(order.begin(), order.end(), [&values](int a, int b) { return values[a] > values[b]; });
        return order;
    }

    DetailedInfoCardWindow::Placement DetailedInfoCardWindow::GetPlacement() const
    {
        Placement placement;
        placement.screen = g_MainWindow.area;
        // The visible flag alone is not enough: a HUD without a parent also counts as not shown,
        // which sends the card to the screen's corner.
        placement.isHUDShown = g_HUD.isVisible && g_HUD.parent != nullptr;
        placement.prefersTopCentre = PrefersTopCentre(m_Context);
        const BottomWindow* bottomBar = g_HUD.GetBottomWindow();
        placement.hasBottomBar = bottomBar != nullptr;
        if (bottomBar != nullptr)
        {
            placement.bottomBarCorner = bottomBar->area.GetBottomRight();
        }
        placement.isFullScreenWindowOpen = g_HUD.IsFullScreenWindowOpen();
        return placement;
    }

    PlanetKnowledge::Enum DetailedInfoCardWindow::GetPlanetKnowledge(const Entity& planet)
    {
        const Galaxy* galaxy = planet.GetGalaxy();
        // Present sight decides before past exploration, so a visible planet is fully known even
        // if it was never explored. Without a galaxy only the exploration test remains.
        if (galaxy != nullptr && (galaxy->IsFullVisibilityEnabled() || galaxy->IsVisibleToActivePlayer(planet)))
        {
            return PlanetKnowledge::Full;
        }
        const IOrbitBody* orbitBody = planet.GetIOrbitBodyPtr();
        // An entity that is no orbit body counts as unexplored.
        return orbitBody != nullptr && orbitBody->IsExploredByLocalPlayer() ? PlanetKnowledge::Explored
                                                                            : PlanetKnowledge::Unexplored;
    }

    // Paint calls this twice per frame, once to measure and once to draw. A case added here must
    // give the same lines both times and must not change what it reads. A kind without a case,
    // such as None, leaves the card empty.
    void DetailedInfoCardWindow::FillCard(InfoCard& card)
    {
        switch (m_Context.m_Kind)
        {
        case DetailedInfoCardContext::Callback:
            if (m_Context.m_pCallback != nullptr)
            {
                m_Context.m_pCallback->FillDetailedInfoCard(card);
            }
            break;
        case DetailedInfoCardContext::UserActions:
        {
            // The card's own alpha is passed along with it, as for the player card below.
            UserInputInfoCard record(card, card.GetAlpha(), m_Context.m_Action0, m_Context.m_Action1);
            UserInputInfoCard::Fill(record);
            break;
        }
        case DetailedInfoCardContext::EntityCard:
            if (m_Context.m_pTarget != nullptr)
            {
                EntityInfoCard(card, m_Context.m_pBuilder, *m_Context.m_pTarget, m_Context.m_IsUpgradeView,
                               m_Context.m_Action0, m_Context.m_Action1)
                    .Fill();
            }
            break;
        case DetailedInfoCardContext::Text:
            if (m_Context.m_pText != nullptr)
            {
                card.AddStringLine(m_Context.m_pText, InfoCardStringInfo::GetPlainColour());
            }
            break;
        case DetailedInfoCardContext::EntityGroup:
            // Paint has already built m_Group from the context's list, so this case only reads it.
            m_Group.AddHeaderLine(card);
            m_Group.AddItemLines(card, EntityGroup::CONTENT_HEALTH, true, true);
            break;
        case DetailedInfoCardContext::Statistic:
            FillStatisticCard(card);
            break;
        case DetailedInfoCardContext::PlayerCard:
            PlayerInfoCard::Fill({card, card.GetAlpha(), m_Context.m_PlayerCardInfo.value0,
                                  m_Context.m_PlayerCardInfo.value1, m_Context.m_PlayerCardInfo.value2});
            break;
        case DetailedInfoCardContext::GameEventCategory:
            FillGameEventCategoryCard(card);
            break;
        default:
            break;
        }
    }

    void DetailedInfoCardWindow::FillStatisticCard(InfoCard& card) const
    {
        const int stat = m_Context.m_Statistic.statType;
        const int sample = m_Context.m_Statistic.sampleIndex;
        const HUDServices* services = g_HUD.GetServices();
        const GameStats* stats = services != nullptr ? services->GetGameStats() : nullptr;
        const PlayerSetup* setup = services != nullptr ? services->GetPlayerSetup() : nullptr;
        // The range test must come before the cast to the enum below. Without services both
        // pointers are null and the card stays empty.
        if (stat < 0 || stat >= GameStatType::EnumSize || stats == nullptr || setup == nullptr)
        {
            return;
        }
        const auto type = GameStatType::Enum(stat);
        const char16_t* nameID = GameStatType::GetTextId(type);
        card.AddStringLine(u"IDS_INFOCARD_STRINGINFO_STATISTICSNAME",
                           InfoCardStringInfo(nameID != nullptr ? g_StringSystem.GetString(nameID) : u"",
                                              g_HUDColor.GetNormal(1.0f)));
        // A sample the ring no longer holds (or never did) has no time or values.
        if (sample < 0 || sample >= stats->GetSampleCount())
        {
            return;
        }
        // Whole seconds: split as they come, 59.6 s would read ":60".
        TimeOfDay time{};
        // The index counts from the first sample held, so index 0 shows that sample's own time and
        // each further one adds an interval.
        String::SplitTimeOfDay(time, std::floor(stats->GetFirstSampleTime() +
                                                float(sample) * GameStats::SAMPLE_INTERVAL_SECONDS));
        card.AddStringLine(u"IDS_INFOCARD_STRINGINFO_STATISTICSTIME",
                           InfoCardStringInfo(FormatTime(time), g_HUDColor.GetHighlight(1.0f)));
        PlayerValues values;
        // All values are fetched before a line is added, because the order of the lines depends on
        // comparing them.
        for (int i = 0; i < values.Size(); ++i)
        {
            values[i] = stats->GetSampledStat(type, i, sample);
        }
        for (int player : OrderStatisticPlayers(*setup, values))
        {
            FixedString<32> value;
            // The value is rounded to a whole number, unlike the time above, which is cut: 1234.6
            // reads "1235".
            String::Format(value, u"%.0f", double(values[player]));
            card.AddStringLine(u"IDS_INFOCARD_STRINGINFO_STATISTICVALUE",
                               InfoCardStringInfo(setup->GetSlot(player).name.Get(), g_HUDColor.GetPlayerColor(player, 1.0f)),
                               InfoCardStringInfo(value.Get(), g_HUDColor.GetHighlight(1.0f)));
        }
    }

    void DetailedInfoCardWindow::FillGameEventCategoryCard(InfoCard& card) const
    {
        const MainViewInterface& ui = MainViewInterface::Get();
        Entity* mouseOver = ui.GetMouseOverEntity();
        // All three conditions are needed: the modifier, an entity under the cursor, and that
        // entity being the sub-selected one. The null test keeps two missing entities from
        // counting as a match.
        if (ui.IsModifierKeyHeld() && mouseOver != nullptr && mouseOver == ui.GetSubSelectedEntity())
        {
            // With the modifier held over the sub-selected entity the card is that entity's.
            EntityInfoCard(card, nullptr, *mouseOver, false, -1, -1).Fill();
            return;
        }
        const int category = m_Context.m_GameEventCategory;
        // The title comes before the checks below, so the card keeps it even when there is no
        // event system to list from.
        card.AddText(GetGameEventCategoryHUDSkinBrush(category), FormatGameEventCategoryTitle(category).Get());
        HUDServices* services = g_HUD.GetServices();
        const LocalGameEventSystem* events = services != nullptr ? services->GetGameEventSystem() : nullptr;
        if (events == nullptr || category < 0 || category >= GameEventCategory::EnumSize)
        {
            return;
        }
        const auto shown = GameEventCategory::Enum(category);
        const GameEvent* current = events->GetSelectedOrNewestEvent(shown);
        // This must stay a reference. The current event is recognised by its address, and the
        // entries of a copied list would never match it.
        const auto& list = events->GetCategory(shown).gameEvents.events;
        // The events are listed from the last stored to the first.
        for (int i = list.Size() - 1; i >= 0; --i)
        {
            const GameEvent& event = list[i];
            // If there is no current event the pointer is null and no entry matches, so all lines
            // take the quieter colour and no details appear.
            const bool isCurrent = &event == current;
            InfoCardStringInfo::Line line;
            line.Add(InfoCardStringInfo(event.contextString.Get(),
                                        isCurrent ? g_HUDColor.GetHighlight(1.0f) : g_HUDColor.GetSubValue(1.0f)));
            card.AddLine(line);
            // Details go only under the current event, and an empty text adds no blank line.
            if (isCurrent && !event.detailsString.IsEmpty())
            {
                InfoCardStringInfo::Line details;
                details.Add(InfoCardStringInfo::MakeSpacing(EVENT_DETAILS_INDENT));
                details.Add(InfoCardStringInfo(event.detailsString.Get(), g_HUDColor.GetNormal(1.0f)));
                card.AddLine(details);
            }
        }
    }

    void DetailedInfoCardWindow::Paint(const Point& /*cursorPosition*/)
    {
        // The list's group is built once a frame for both passes.
        m_Group.Clear();
        if (m_Context.m_Kind == DetailedInfoCardContext::EntityGroup)
        {
            m_Group.Build(m_Context.m_Entities, true);
        }
        Point measured;
        // The fourth argument is the only switch between the passes: false measures, true draws.
        // The size comes back through the last argument, so it may be read only after FillCard.
        InfoCard measuring(def, Point(), alpha, false, measured);
        FillCard(measuring);
        // The minimum applies to the width alone: a measured 180 by 90 with a minimum of 250
        // becomes 250 by 90.
        const Point cardSize(std::max(measured.x, def.minWidth), measured.y);

        const Anchor anchor = GetCardAnchor(GetPlacement(), def);
        // The backdrop has to be chosen before the text rectangle, which needs its margins and,
        // away from the top centre, its width.
        Brush* backdrop = GetHUDSkinBrush(anchor.kind == 1 ? HUDSkinBrushID::InfoCardAttachedToScreenEdgeBackdrop
                                                           : HUDSkinBrushID::InfoCardAttachedToBottomBackdrop);
        const Rectangle text = GetTextRectangle(anchor, cardSize, backdrop);
        if (backdrop != nullptr)
        {
            // The margins taken off in GetTextRectangle are put back here: a text from 1630 to
            // 1910 with margins of 10 gets a backdrop from 1620 to 1920.
            const Brush::Margins& m = backdrop->contentMargins;
            Color colour = Color::GetNamedColor(WINDOW_TEXT_WHITE);
            // The backdrop fades with the window, as the card's contents get the same alpha.
            colour.a *= alpha;
            g_WindowPainter.AddBrush(backdrop,
                                     Rectangle(text.left - m.left, text.top - m.top, text.right + m.right,
                                               text.bottom + m.bottom),
                                     colour);
        }
        Point drawn;
        // The drawing pass comes after the backdrop so that the text lies on top of it. Its size
        // result is not needed any more.
        InfoCard drawing(def, Point(text.left, text.top), alpha, true, drawn);
        FillCard(drawing);
    }
}
