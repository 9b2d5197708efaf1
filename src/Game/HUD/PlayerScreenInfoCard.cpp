/*
 * Fills the info card for the diplomacy screen's relationships, quests, alliances, pacts, war,
 * gifts and points. Control runs in two stages: a Show method resets the shared fields, stores the
 * mode with what it needs and opens the card window with this object as callback;
 * FillDetailedInfoCard later picks the fill method from those fields. Players, values and colours
 * are looked up during the fill, so an open card follows the game, while the pact's research
 * subject is found once when the card is shown. The stored pointers are not owned and must stay
 * valid for as long as the card can be filled.
 */
#include "Game/HUD/PlayerScreenInfoCard.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/AI/PlayerDiplomacyAI.h"
#include "Game/AI/PlayerDiplomacyAIDef.h"
#include "Game/AI/RelationshipLevel.h"
#include "Game/AI/RelationshipModifier.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IQuest.h"
#include "Game/Entity/Interfaces/IQuestDefinition.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"
#include "Game/Entity/Support/Resource.h"
#include "Game/HUD/DetailedInfoCardContext.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/HUDSkinBrush.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/HUD/InfoCard.h"
#include "Game/HUD/InfoCardDef.h"
#include "Game/HUD/ResearchInfoCard.h"
#include "Game/HUD/ResearchModifierGrouping.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Player/PlayerThemeType.h"
#include "Game/Research/ResearchModifierTable.h"
#include "Game/Window/HUDColor.h"

#include <algorithm>
#include <cmath>

namespace Kvar
{
    namespace
    {
        // Indexed by the factor number in FillRelationship, so the order must match
        // RelationshipModifier. An entry left out at the end would be null, which Text turns into
        // an empty label.
        constexpr const char16_t* FACTOR_LABELS[RelationshipModifier::EnumSize] = {
            u"IDS_RELATIONSHIPINFOCARD_AGGRESSIVENESSLABEL",   u"IDS_RELATIONSHIPINFOCARD_RACERELATIONSLABEL",
            u"IDS_RELATIONSHIPINFOCARD_ADJACENTERRITORYLABEL", u"IDS_RELATIONSHIPINFOCARD_MISSIONSLABEL",
            u"IDS_RELATIONSHIPINFOCARD_MISSIONREJECTIONS",     u"IDS_RELATIONSHIPINFOCARD_MILITARYPRESENCELABEL",
            u"IDS_RELATIONSHIPINFOCARD_MILITARYACTIONSLABEL",  u"IDS_RELATIONSHIPINFOCARD_DIPLOMATICACTIONSLABEL",
            u"IDS_RELATIONSHIPINFOCARD_RESOURCEGIVENLABEL",    u"IDS_RELATIONSHIPINFOCARD_TRADEBONUSLABEL",
            u"IDS_RELATIONSHIPINFOCARD_ENVOYBONUSLABEL",       u"IDS_RELATIONSHIPINFOCARD_RESEARCHBONUS",
            u"IDS_RELATIONSHIPINFOCARD_ISHUMAN"};

        // Indexed by the level that GetRelationshipLevel returns, so the order must match
        // RelationshipLevel. Both readers test the range first.
        constexpr const char16_t* LEVEL_NAMES[RelationshipLevel::EnumSize] = {
            u"IDS_RELATIONSHIPINFOCARD_HATEFUL",     u"IDS_RELATIONSHIPINFOCARD_ABYSMAL",
            u"IDS_RELATIONSHIPINFOCARD_WARMING",     u"IDS_RELATIONSHIPINFOCARD_NEUTRAL",
            u"IDS_RELATIONSHIPINFOCARD_FRIENDLY",    u"IDS_RELATIONSHIPINFOCARD_PEACEFUL",
            u"IDS_RELATIONSHIPINFOCARD_COOPERATIVE", u"IDS_RELATIONSHIPINFOCARD_BENEFICIAL",
            u"IDS_RELATIONSHIPINFOCARD_SYMBIOTIC",   u"IDS_RELATIONSHIPINFOCARD_DEVOTED"};

        // Indexed by the alliance state. The array takes its size from its entries while
        // FillAlliance tests against AllianceOfferStatus::EnumSize, so a new status needs a new
        // key here or the lookup runs past the end.
        constexpr const char16_t* OFFER_STATUS_KEYS[] = {
            u"IDSPlayerScreenInfoCardAllianceStatusMutualAlliance",
            u"IDSPlayerScreenInfoCardAllianceStatusAllianceOfferedByActiveOnly",
            u"IDSPlayerScreenInfoCardAllianceStatusAllianceOfferedToActiveOnly",
            u"IDSPlayerScreenInfoCardAllianceStatusNoAlliance"};

        // Null gives an empty text, which lets callers pass the null of a failed ID lookup
        // straight through.
        const char16_t* Text(const char16_t* key) { return key != nullptr ? g_StringSystem.GetString(key) : u""; }

        IPlayer* PlayerOfEntity(Entity* entity) { return entity != nullptr ? entity->GetIPlayerPtr() : nullptr; }

        // The format must hold exactly one floating-point conversion, as the value is passed on as
        // a double.
        InfoCardStringInfo Number(const char16_t* format, float value, const Color& colour)
        {
            FixedString<64> text;
            String::Format(text, format, double(value));
            return InfoCardStringInfo(text.Get(), colour);
        }

        Color Named(int index) { return Color::GetNamedColor(index); }

        // Active in the interface's view: the flag as the local user sees it.
        bool IsActive(const IPlayer& from, int toIndex, int type)
        {
            // The flag has a direction: it is what one player holds toward the other. A caller
            // that wants to know about both sides has to ask twice with the roles swapped.
            return from.HasAllianceFlagInContext(toIndex, AllianceType::Enum(type), UISimulationContext::UserInterface);
        }

        // The local player's present total of a modifier's type, per its link.
        float GetLinkedTotal(const IPlayer& local, const ResearchFloatModifierTable& modifier)
        {
            // The link tells which of the modifier's linked fields has a meaning, and each kind
            // has its own accessor. The planet-type case passes no modifier type, as that accessor
            // covers just the population cap. A modifier without a link leaves the switch and
            // takes the player's plain total.
            switch (ResearchFloatModifierTable::GetLink(modifier.modifierType))
            {
            case ResearchFloatModifierTable::Link::WeaponClass:
                return local.GetWeaponClassAdjustment(modifier.linkedWeaponClass, modifier.modifierType);
            case ResearchFloatModifierTable::Link::PlanetType:
                return local.GetPopulationCapAdjustment(modifier.linkedPlanetType);
            case ResearchFloatModifierTable::Link::UpgradePath:
                return local.GetPlanetUpgradeAdjustment(modifier.linkedPlanetUpgradeType, modifier.modifierType);
            case ResearchFloatModifierTable::Link::None:
                break;
            }
            return local.GetFloatModifier(modifier.modifierType, false);
        }
    }

    // Puts every field back to its unset value so that nothing from the previous card leaks into
    // the next. missionMode matters most: FillDetailedInfoCard tests it before mode, so a leftover
    // 0 or 1 would show mission lines in place of the requested card.
    void PlayerScreenInfoCard::Reset()
    {
        missionMode = -1;
        composerButtonKind = -1;
        icon = nullptr;
        text = nullptr;
        isPirateQuest = false;
        player = nullptr;
        quest = nullptr;
        mode = None;
        allianceType = -1;
        resource = -1;
        titleIcon = nullptr;
        titleText = nullptr;
        viewpointPlayerIndex = -1;
        isProposingAllowed = true;
        managePactsIcon = nullptr;
        pactResearchSubject = nullptr;
    }

    void PlayerScreenInfoCard::ShowDetailedInfoCard()
    {
        // The window shows it whether or not it was open, and fills it each frame.
        g_DetailedInfoCardWindow.Show(DetailedInfoCardContext(static_cast<DetailedInfoCardContextCallback*>(this)));
    }

    // A viewpoint of -1 stands for the local player; it is stored as it is and resolved by
    // GetViewpointIndex on each fill. As in the other Show methods, Reset has to come before the
    // fields are set, or it would wipe them.
    void PlayerScreenInfoCard::ShowRelationship(Entity* relationshipPlayer, int viewpoint)
    {
        Reset();
        mode = Relationship;
        player = relationshipPlayer;
        viewpointPlayerIndex = viewpoint;
        ShowDetailedInfoCard();
    }

    void PlayerScreenInfoCard::ShowQuest(Entity* questEntity)
    {
        Reset();
        mode = Quest;
        quest = questEntity;
        ShowDetailedInfoCard();
    }

    void PlayerScreenInfoCard::ShowAlliance(Entity* otherPlayer, int type)
    {
        Reset();
        mode = Alliance;
        player = otherPlayer;
        allianceType = type;
        isProposingAllowed = true;
        ShowDetailedInfoCard();
    }

    void PlayerScreenInfoCard::ShowPact(Entity* otherPlayer, int type, bool proposingAllowed)
    {
        Reset();
        mode = Pact;
        player = otherPlayer;
        allianceType = type;
        isProposingAllowed = proposingAllowed;
        // The subject that grants the pact's bonus: named by the first bool
        // modifier of the type among the source player's subjects, looked
        // up among the local player's.
        IPlayer* local = HUDWindowPaint::LocalPlayer();
        // If proposing is allowed, the local player's own subjects name the one that grants the
        // pact; otherwise the other player's do. The local player is needed in both cases, because
        // the subject kept is the local one, whose level and bonuses the card shows.
        IPlayer* source = proposingAllowed ? local : PlayerOfEntity(otherPlayer);
        if (source != nullptr && local != nullptr)
        {
            for (Entity* subject : source->GetResearchSubjects())
            {
                const IResearchSubject* research = subject != nullptr ? subject->GetIResearchSubjectPtr() : nullptr;
                const IResearchSubjectDefinition* def = research != nullptr ? research->GetResearchSubjectDef() : nullptr;
                if (def == nullptr)
                {
                    continue;
                }
                for (const ResearchBoolModifierTable& table : def->boolModifierTables)
                {
                    // The null test keeps the first subject found. If the local player has no
                    // subject of that name the field stays null, and the search goes on with later
                    // modifiers and subjects.
                    if (table.allianceType == type && pactResearchSubject == nullptr)
                    {
                        pactResearchSubject = local->GetResearchSubject(table.pactUnlockEntityDefName);
                    }
                }
                if (pactResearchSubject != nullptr)
                {
                    break;
                }
            }
        }
        ShowDetailedInfoCard();
    }

    void PlayerScreenInfoCard::ShowGoToWar(Entity* otherPlayer, Brush* buttonIcon, const char16_t* buttonText)
    {
        Reset();
        mode = GoToWar;
        player = otherPlayer;
        // Only the pointers are stored, and the card reads them again on every fill, so the
        // caller's icon and text must outlive the card's display.
        titleIcon = buttonIcon;
        titleText = buttonText;
        ShowDetailedInfoCard();
    }

    void PlayerScreenInfoCard::ShowGiveResources(int resourceType)
    {
        Reset();
        mode = GiveResources;
        resource = resourceType;
        ShowDetailedInfoCard();
    }

    void PlayerScreenInfoCard::ShowRejectMission()
    {
        Reset();
        mode = RejectMission;
        ShowDetailedInfoCard();
    }

    void PlayerScreenInfoCard::ShowManagePacts(Brush* buttonIcon)
    {
        Reset();
        mode = ManagePacts;
        managePactsIcon = buttonIcon;
        ShowDetailedInfoCard();
    }

    void PlayerScreenInfoCard::ShowDiplomaticPoints(Entity* pointsPlayer, int viewpoint)
    {
        Reset();
        mode = DiplomaticPoints;
        player = pointsPlayer;
        viewpointPlayerIndex = viewpoint;
        ShowDetailedInfoCard();
    }

    const char16_t* PlayerScreenInfoCard::GetRelationshipLevelNameID(int level)
    {
        return level >= 0 && level < RelationshipLevel::EnumSize ? LEVEL_NAMES[level] : nullptr;
    }

    // Returns an index for Color::GetNamedColor: 112 below zero, 50 above, 137 for exactly zero. A
    // factor that has no effect thus stands apart from one that helps or harms.
    int PlayerScreenInfoCard::GetFactorColourIndex(float value)
    {
        if (value < 0.0f)
        {
            return 112;
        }
        return value > 0.0f ? 50 : 137;
    }

    void PlayerScreenInfoCard::FormatGraceTime(float seconds, char16_t (&out)[16])
    {
        // Negative time counts as zero, and whole hours are dropped because the format has no
        // place for them: 3725 seconds leave 125, shown as 02:05.
        const float rest = std::fmod(std::max(seconds, 0.0f), 3600.0f);
        const float minutes = std::floor(rest / 60.0f);
        FixedString<16> formatted;
        // Seconds are floored before printing because %02.0f rounds: 59.7 would otherwise appear
        // as 00:60 and not 00:59.
        String::Format(formatted, u"%02.0f:%02.0f", double(minutes), double(std::floor(rest - minutes * 60.0f)));
        String::Copy(StringBuffer(out, 16), formatted.Get());
    }

    int PlayerScreenInfoCard::GetViewpointIndex() const
    {
        return viewpointPlayerIndex != -1 ? viewpointPlayerIndex : HUDWindowPaint::LocalPlayerIndex();
    }

    void PlayerScreenInfoCard::FillDetailedInfoCard(InfoCard& card)
    {
        // The mission composer's cards take precedence over mode; any other missionMode, such as
        // the -1 set by Reset, falls through to the switch.
        if (missionMode == 0 || missionMode == 1)
        {
            FillMissionLines(card);
            return;
        }
        switch (mode)
        {
        case Relationship: FillRelationship(card); break;
        case Quest: FillQuest(card); break;
        // Both share one fill method, which tests mode again to add the research bonus for pacts.
        case Alliance:
        case Pact: FillAlliance(card); break;
        case GoToWar: FillGoToWar(card); break;
        case GiveResources: FillGiveResources(card); break;
        case RejectMission:
            card.AddText(nullptr, Text(u"IDSPlayerScreenInfoCardRejectMissionTitle"));
            card.AddCategoryGap();
            card.AddMultiLineText(Text(u"IDSPlayerScreenInfoCardRejectMissionDesc"), card.GetHighlightColor());
            break;
        case ManagePacts:
            card.AddText(managePactsIcon, Text(u"IDSPlayerScreenManagePactsButton"));
            card.AddCategoryGap();
            card.AddMultiLineText(Text(u"IDSPlayerScreenManagePactsDesc"), card.GetHighlightColor());
            break;
        case DiplomaticPoints: FillDiplomaticPoints(card); break;
        default: break;
        }
    }

    // Writes how one player feels about another, not a mutual value. FillRelationship calls it
    // twice with the roles swapped, since the two directions can differ.
    void PlayerScreenInfoCard::AddRelationshipLines(InfoCard& card, const IPlayer& from, int toIndex)
    {
        const float alpha = card.GetAlpha();
        const PlayerDiplomacyAI& diplomacy = from.GetDiplomacyAI();
        const float value = diplomacy.GetRelationship(toIndex, true);
        card.AddLine(InfoCardStringInfo::GetLine(
            u"IDSPlayerScreenInfoCardRelationshipWindowBonusRelationshipStatus", card.GetNormalColor(),
            InfoCardStringInfo(from.GetName().Get(), g_HUDColor.GetPlayerDisplayColor(from.GetPlayerIndex(), alpha))));
        const int level = diplomacy.GetRelationshipLevel(value);
        // The relationship's own colour keeps its alpha.
        const InfoCardStringInfo levelItem(level >= 0 && level < RelationshipLevel::EnumSize ? Text(LEVEL_NAMES[level]) : u"",
                                           PlayerDiplomacyAI::GetRelationshipColor(value));
        // The first number is twice the definition's maxRelationship, the second the present
        // value: with a maximum of 10 and a value of 3.5 the line gets 20.00 and 3.50.
        card.AddLine(InfoCardStringInfo::GetLine(
            u"IDSPlayerScreenInfoCardRelationshipWindowBonsuRelationshipStatusNumbers", card.GetNormalColor(), levelItem,
            Number(u"%.2f", 2.0f * diplomacy.GetDef().maxRelationship, card.GetHighlightColor()),
            Number(u"%.2f", value, card.GetHighlightColor())));
    }

    void PlayerScreenInfoCard::FillRelationship(InfoCard& card)
    {
        IPlayer* subject = PlayerOfEntity(player);
        // VerifyText hands back the condition, so a missing player is reported and the card stays
        // empty.
        if (!VerifyText(subject != nullptr, u"GetPlayer() != 0"))
        {
            return;
        }
        const int viewpoint = GetViewpointIndex();
        const float alpha = card.GetAlpha();
        card.AddTextWithIconColor(subject->GetThemeRef().GetTheme(PlayerThemeType::Picture),
                                  Text(u"IDSPlayerScreenInfoCardRelationshipWindowName"),
                                  g_HUDColor.GetPlayerDisplayColor(subject->GetPlayerIndex(), alpha));
        AddRelationshipLines(card, *subject, viewpoint);
        if (!subject->IsComputerPlayerOn())
        {
            card.AddSingleLineText(Text(u"IDSPlayerScreenInfoCardRelationshipWindowHuman"), card.GetHighlightColor());
        }
        card.AddCategoryGap();
        // The opposite direction needs a player at the viewpoint; without one these lines are left
        // out and the rest of the card still follows.
        if (IPlayer* viewer = HUDWindowPaint::Player(viewpoint))
        {
            AddRelationshipLines(card, *viewer, subject->GetPlayerIndex());
        }
        card.AddCategoryGap();
        card.AddMultiLineText(Text(u"IDSPlayerScreenInfoCardRelationshipWindowDesc"), card.GetHighlightColor());
        card.AddCategoryGap();
        const PlayerDiplomacyAI& diplomacy = subject->GetDiplomacyAI();
        // Lists what makes up the subject's view of the viewpoint player, one line per factor.
        // Factors at zero are listed too, so the number of lines stays the same.
        for (int factor = 0; factor < RelationshipModifier::EnumSize; ++factor)
        {
            const float value = diplomacy.GetRelationshipModifier(viewpoint, factor);
            Color colour = Named(GetFactorColourIndex(value));
            // Named colours carry their own alpha and know nothing of the card's, so it is
            // multiplied in to let these numbers fade along with the card: 1.0 at a card alpha of
            // 0.5 gives 0.5.
            colour.a *= alpha;
            card.AddLine(InfoCardStringInfo::GetLine(
                u"IDSPlayerScreenInfoCardRelationshipWindowRelationshipFactorStatus", card.GetNormalColor(),
                InfoCardStringInfo(Text(FACTOR_LABELS[factor]), card.GetHighlightColor()),
                Number(u"%.2f", value, colour)));
        }
    }

    void PlayerScreenInfoCard::FillQuest(InfoCard& card)
    {
        // The quest icon of the local player's race: its HUD skin's.
        card.AddText(GetHUDSkinBrush(HUDSkinBrushID::HUDIconQuest), Text(u"IDSPlayerScreenInfoCardQuestWindowName"));
        // A missing entity, one that is no quest and a quest without a definition all end in the
        // same "no quest" description.
        const IQuest* part = quest != nullptr ? quest->GetIQuestPtr() : nullptr;
        const IQuestDefinition* def = part != nullptr ? part->GetQuestDefinition() : nullptr;
        card.AddMultiLineText(def != nullptr ? Text(def->infoCardDescStringId.Get())
                                             : Text(u"IDSPlayerScreenInfoCardQuestWindowNoQuestDesc"),
                              card.GetHighlightColor());
    }

    void PlayerScreenInfoCard::FillAlliance(InfoCard& card)
    {
        const IPlayer* other = PlayerOfEntity(player);
        const IPlayer* local = HUDWindowPaint::LocalPlayer();
        // The type is used below as an index into relationshipRequirement, so it must be in range
        // before anything is written; an unset -1 leaves the card empty.
        if (allianceType < 0 || allianceType >= AllianceType::EnumSize)
        {
            return;
        }
        const AllianceType::Enum type = AllianceType::Enum(allianceType);
        card.AddText(GetPactHUDSkinBrush(type), Text(AllianceType::GetNameStringID(type)));
        if (other != nullptr && local != nullptr)
        {
            const int otherIndex = other->GetPlayerIndex();
            const int localIndex = local->GetPlayerIndex();
            if (isProposingAllowed)
            {
                // The relationship is checked only while the other player does not yet hold the
                // flag toward the local one. Once that side is in place, a poor relationship is no
                // longer given as a reason.
                const bool checkRelationship = !IsActive(*other, localIndex, type);
                const int reason = local->GetCanChangeAllianceStatus(otherIndex, type, checkRelationship,
                                                                     UISimulationContext::UserInterface);
                // TargetPlayerCannotAccept is left out on purpose of the test: it does not produce
                // a red reason line, while every other result except CanChange does.
                if (reason != CanChangeAllianceStatus::CanChange && reason != CanChangeAllianceStatus::TargetPlayerCannotAccept)
                {
                    card.AddMultiLineText(Text(CanChangeAllianceStatus::GetStringID(reason)), card.GetNegativeColor());
                    card.AddCategoryGap();
                }
            }
            else if (!IsActive(*other, localIndex, type) && !IsActive(*local, otherIndex, type))
            {
                // Reached when proposing is not allowed and neither side holds the flag; a flag in
                // one direction is enough to suppress the line.
                card.AddSingleLineText(Text(u"IDSPlayerScreenInfoCardOtherPlayersAlliance"), card.GetNegativeColor());
                card.AddCategoryGap();
            }
            // The threshold comes from the local player's definition. Zero or less means there is
            // nothing to require, so no line is written.
            const float required = local->GetDiplomacyAI().GetDef().relationshipRequirement[type];
            if (required > 0.0f)
            {
                card.AddLine(InfoCardStringInfo::GetLine(u"IDSPlayerScreenInfoCardRequiredRelationship",
                                                         card.GetNormalColor(),
                                                         Number(u"%.2f", required, card.GetNormalColor())));
                card.AddCategoryGap();
            }
            const PlayerSystem* players = PlayerSystem::GetGamePlayerSystem();
            // Without a player system the state counts as no alliance, and the line is still
            // shown.
            const int status = players != nullptr ? players->GetAllianceStateWithActivePlayer(otherIndex, type)
                                                  : int(AllianceOfferStatus::NoAlliance);
            if (status >= 0 && status < AllianceOfferStatus::EnumSize)
            {
                // Mutual is positive and none is negative; the two one-sided offers share the
                // highlight colour, and the text tells them apart.
                const Color colour = status == AllianceOfferStatus::MutualAlliance ? card.GetPositiveColor()
                                     : status == AllianceOfferStatus::NoAlliance   ? card.GetNegativeColor()
                                                                                   : card.GetHighlightColor();
                card.AddLine(InfoCardStringInfo::GetLine(u"IDSPlayerScreenInfoCardAllianceStatusString",
                                                         card.GetNormalColor(),
                                                         InfoCardStringInfo(Text(OFFER_STATUS_KEYS[status]), colour)));
                card.AddCategoryGap();
            }
        }
        if (mode == Pact && pactResearchSubject != nullptr)
        {
            AddPactBonusLines(card);
        }
        card.AddMultiLineText(Text(AllianceType::GetDescStringID(type)), card.GetHighlightColor());
    }

    // The caller must have tested pactResearchSubject for null, as it is dereferenced here at
    // once.
    void PlayerScreenInfoCard::AddPactBonusLines(InfoCard& card)
    {
        const IPlayer* local = HUDWindowPaint::LocalPlayer();
        const IResearchSubject* research = pactResearchSubject->GetIResearchSubjectPtr();
        const IResearchSubjectDefinition* def = research != nullptr ? research->GetResearchSubjectDef() : nullptr;
        if (local == nullptr || def == nullptr)
        {
            return;
        }
        // Any shown level other than 0 counts as having the pact's bonus: each modifier then gets
        // one value. At level 0 the line shows the present value, an icon and the next value.
        const bool hasLevel = ResearchInfoCard::GetShownLevel(*pactResearchSubject) != 0;
        ResearchInfoCard::FilterBuilder builder;
        bool wroteLine = false;
        for (const ResearchFloatModifierTable& modifier : def->floatModifierTables)
        {
            const char16_t* nameID = ResearchFloatModifierType::GetNameStringID(modifier.modifierType);
            // Skipped before builder.Add, so a modifier without a name gets no line and has no
            // part in the list of improved entities either.
            if (nameID == nullptr)
            {
                continue;
            }
            builder.Add(modifier);
            // The modifier's grouping decides how its numbers are written, and the same kind is
            // used for the current and the next value so that the two can be compared.
            const int format = ResearchModifierGrouping::Get(modifier.modifierType).formatKind;
            const float bonus = ResearchInfoCard::GetPrerequisiteBonus(*pactResearchSubject, modifier);
            const float current = GetLinkedTotal(*local, modifier) + bonus;
            const InfoCardStringInfo name(Text(nameID), card.GetNormalColor());
            const InfoCardStringInfo currentItem(String::FormatValue(format, current), card.GetPositiveColor());
            if (hasLevel)
            {
                card.AddLine(InfoCardStringInfo::GetLine(u"IDSResearchInfoCardModifierValueAtMaxLevel",
                                                         card.GetNormalColor(), name, currentItem));
            }
            else
            {
                const float next = current + modifier.perLevelValue + modifier.baseValue + bonus;
                const InfoCardStringInfo iconItem(const_cast<InfoCardDef&>(card.GetDef()).nextResearchValueIcon.GetBrush(),
                                                  card.GetDef().stringInfoIconSizeDefault);
                card.AddLine(InfoCardStringInfo::GetLine(
                    u"IDSResearchInfoCardModifierValue", card.GetNormalColor(), name, currentItem, iconItem,
                    InfoCardStringInfo(String::FormatValue(format, next), card.GetPositiveColor())));
            }
            wroteLine = true;
        }
        // The gap belongs to the value lines; if every modifier was skipped there must be no empty
        // space before the next block.
        if (wroteLine)
        {
            card.AddCategoryGap();
        }
        ResearchImprovedEntityFilter filter;
        // The entity list follows only if the collected modifiers yield a filter, and it is
        // written by the research card's own code, using this card as its target.
        if (builder.Build(filter))
        {
            ResearchInfoCard(card, *pactResearchSubject).AddImprovedEntitiesLines(filter);
        }
    }

    void PlayerScreenInfoCard::FillGoToWar(InfoCard& card)
    {
        // titleText is finished text from the button and not a string ID, so it does not go
        // through Text, and null has to be handled here.
        card.AddText(titleIcon, titleText != nullptr ? titleText : u"");
        const IPlayer* local = HUDWindowPaint::LocalPlayer();
        const IPlayer* other = PlayerOfEntity(player);
        // The countdown appears only while the local player's grace period toward the other runs;
        // the description below is written in any case.
        if (local != nullptr && other != nullptr && local->IsInGracePeriod(other->GetPlayerIndex()))
        {
            char16_t time[16];
            FormatGraceTime(local->GetGracePeriodTimeLeft(other->GetPlayerIndex()), time);
            card.AddLine(InfoCardStringInfo::GetLine(u"IDSPlayerScreenInfoCardPeaceTreatyCooldownStatusString",
                                                     card.GetNormalColor(),
                                                     InfoCardStringInfo(time, card.GetNegativeColor())));
        }
        card.AddMultiLineText(Text(u"IDSPlayerScreenInfoCardGoToWarButtonDesc"), card.GetHighlightColor());
    }

    void PlayerScreenInfoCard::FillGiveResources(InfoCard& card)
    {
        FixedString<256> title;
        // A resource out of range, such as the -1 set by Reset, gives a null ID, and the title is
        // then formatted with an empty name.
        const char16_t* nameID = resource >= 0 && resource < Resource::EnumSize ? Resource::GetNameStringID(resource) : nullptr;
        String::FormatWithOneText(title, Text(u"IDSPlayerScreenInfoCardGiveResourcesButtonNameFormat"), Text(nameID));
        card.AddText(GetResourceHUDSkinBrush(resource), title.Get());
        const IPlayer* local = HUDWindowPaint::LocalPlayer();
        // With no local player the research counts as missing, so the warning is shown.
        if (local == nullptr || !local->GetBoolModifier(ResearchBoolModifierType::AllowResourceDemandAndGifts))
        {
            card.AddStringLine(u"IDSPlayerScreenNeedMoreResearchToGiveResources", card.GetNegativeColor());
        }
        card.AddMultiLineText(Text(u"IDSPlayerScreenInfoCardGiveResourcesButtonNameDesc"), card.GetHighlightColor());
    }

    void PlayerScreenInfoCard::FillDiplomaticPoints(InfoCard& card)
    {
        card.AddText(nullptr, Text(u"IDSPlayerScreenDiplomaticPoints"));
        card.AddCategoryGap();
        card.AddMultiLineText(Text(u"IDSPlayerScreenDiplomaticPointsDesc"), card.GetHighlightColor());
        card.AddCategoryGap();
        const IPlayer* subject = PlayerOfEntity(player);
        if (subject == nullptr)
        {
            // The title and description above are already written, so without a player the card
            // just lacks its two numbers.
            return;
        }
        const PlayerDiplomacyAI& diplomacy = subject->GetDiplomacyAI();
        // std::pair turns each key into a plain pointer, so literals of different lengths have one
        // type, as the braced list requires; both values must be of the same type too.
        for (const auto& [key, value] : {std::pair{u"IDS_PLAYERSCREENINFOCARD_DIPLOMACYRATE", diplomacy.GetDiplomaticRate()},
                                         std::pair{u"IDS_PLAYERSCREENINFOCARD_TOTALRELATIONSHIP",
                                                   diplomacy.GetRelationshipTowardPlayer()}})
        {
            // Zero gets the positive colour here, unlike in GetFactorColourIndex, where it has a
            // colour of its own.
            Color colour = Named(value >= 0.0f ? 50 : 112);
            colour.a *= card.GetAlpha();
            card.AddLine(InfoCardStringInfo::GetLine(key, card.GetNormalColor(), Number(u"%.2f", value, colour)));
        }
    }
}
