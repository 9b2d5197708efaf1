/*
 * Writes the lines that diplomacy cards share for the mission-offer button and for the mission
 * composer's buttons. The mission mode decides the path: a composer button gets a description
 * looked up by its kind, while the offer button gets its title, a reason when no quest can be
 * offered, the state of the quest already sent, and a closing description. The data comes from
 * public members that the page sets beforehand, and it is read again at every call, so the quest's
 * time and status stay current.
 */
#include "Game/HUD/MissionInfoCard.h"

#include "Engine/String/FixedString.h"
#include "Game/AI/CanOfferQuestStatus.h"
#include "Game/AI/PlayerDiplomacyAI.h"
#include "Game/AI/QuestManager.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IQuest.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/HUD/InfoCard.h"
#include "Game/HUD/InfoCardStringInfo.h"
#include "Game/HUD/PlayerScreenInfoCard.h"
#include "Game/Player/IPlayer.h"
#include "Game/Window/HUDColor.h"

namespace Kvar
{
    namespace
    {
        // The description of each composer button kind, 2 to 9.
        constexpr const char16_t* KIND_DESCRIPTIONS[] = {
            u"IDS_PLAYERSCREEN_CHANGEMISSIONTYPEDESC", u"IDS_PLAYERSCREEN_CHANGEMISSIONTARGETDESC",
            u"IDS_PLAYERSCREEN_CHANGEMISSIONREWARD",   u"IDS_PLAYERSCREEN_CHANGEMISSIONPRICE",
            u"IDS_PLAYERSCREEN_CHANGEMISSIONKILLVALUE", u"IDS_PLAYERSCREEN_CHANGEMISSIONTIME",
            u"IDS_PLAYERSCREEN_CHANGEMISSIONPLANET",  u"IDS_PLAYERSCREEN_CHANGEMISSIONLEVEL"};

        // The kinds start at 2, so the index is the kind minus 2: kind 4 reads entry 2, the reward
        // text. Anything outside 2 to 9, including the initial -1, gives null. The range and the
        // table have to be extended together.
        const char16_t* KindDescription(int kind)
        {
            return kind >= 2 && kind <= 9 ? KIND_DESCRIPTIONS[kind - 2] : nullptr;
        }
    }

    // Returns early for an unknown mode or a composer kind without a description, before anything
    // is added, so the card stays empty in those cases.
    void MissionInfoCard::FillMissionLines(InfoCard& card) const
    {
        if (missionMode == 1)
        {
            const char16_t* key = KindDescription(composerButtonKind);
            const char16_t* description = key != nullptr ? HUDWindowPaint::Text(key) : nullptr;
            // A key the table lacks shows as itself; an empty text shows nothing.
            if (description == nullptr || description[0] == u'\0')
            {
                return;
            }
            card.AddText(nullptr, HUDWindowPaint::Text(u"IDSPlayerScreenCreateMissionActionButton"));
            card.AddCategoryGap();
            card.AddMultiLineText(description, card.GetHighlightColor());
            return;
        }
        if (missionMode != 0)
        {
            return;
        }
        card.AddText(icon, text != nullptr ? text : u"");
        const IPlayer* local = HUDWindowPaint::LocalPlayer();
        // Both pointers are tested because the page may leave the player unset. The status line is
        // then left out and the quest part below still runs.
        const IPlayer* receiver = player != nullptr ? player->GetIPlayerPtr() : nullptr;
        if (local != nullptr && receiver != nullptr)
        {
            const int status = local->GetDiplomacyAI().GetQuestManager().GetCanOfferQuestStatus(
                receiver->GetPlayerIndex(), isPirateQuest);
            // A line appears just when something stands in the way of an offer. A status without a
            // text key gives an empty line instead of a null string.
            if (status != CanOfferQuestStatus::OK)
            {
                const char16_t* key = CanOfferQuestStatus::ToStringID(status);
                card.AddSingleLineText(key != nullptr ? HUDWindowPaint::Text(key) : u"", card.GetNegativeColor());
            }
        }
        const IQuest* sent = quest != nullptr ? quest->GetIQuestPtr() : nullptr;
        if (sent != nullptr)
        {
            // A quest whose time has run out counts as ended even if it does not report itself
            // done yet. The success flag then chooses between the completed and the failed text.
            if (sent->IsDone() || sent->GetTimeRemaining() <= 0.0f)
            {
                card.AddStringLine(sent->IsSuccess() ? u"IDS_OFFERMISSIONBUTTON_COMPLETEDSTATUS"
                                                     : u"IDS_OFFERMISSIONBUTTON_FAILEDSTATUS",
                                   card.GetNormalColor());
            }
            else
            {
                FixedString<256> title;
                sent->GetNameText(title);
                card.AddSingleLineText(title.Get(), card.GetNormalColor());
                const int target = sent->GetTargetPlayerIndex();
                // The target may have no player behind it. The name is then empty, but the line is
                // kept.
                const IPlayer* targetPlayer = HUDWindowPaint::Player(target);
                card.AddStringLine(u"IDS_QUESTINFOCARDSTATUS_TARGET",
                                   InfoCardStringInfo(targetPlayer != nullptr ? targetPlayer->GetName().Get() : u"",
                                                      g_HUDColor.GetPlayerDisplayColor(target, card.GetAlpha())));
                // Pirate quests get no remaining-time line.
                if (!sent->IsPirateQuest())
                {
                    char16_t time[16];
                    PlayerScreenInfoCard::FormatGraceTime(sent->GetTimeRemaining(), time);
                    card.AddStringLine(u"IDS_QUESTINFOCARDSTATUS_TIME", InfoCardStringInfo(time, card.GetNormalColor()));
                }
                FixedString<512> objective;
                sent->GetStatusText(objective);
                card.AddSingleLineText(objective.Get(), card.GetNormalColor());
            }
        }
        card.AddCategoryGap();
        card.AddMultiLineText(HUDWindowPaint::Text(u"IDSPlayerScreenInfoCardOfferMissionButtonDesc"),
                              card.GetHighlightColor());
    }
}
