/*
 * Draws the quest that the page's player has sent to the local player, and lets the local player
 * turn it down. The nested definitions are loaded from an archive and give each line its area,
 * font and icon, with positions kept relative to the panel. Paint asks GetShownQuest for the quest
 * afresh, shows or hides the reject button by the answer and leaves the lines to PaintQuest. The
 * button reaches back into the panel for the same quest, weighs its remaining time with
 * IsRejectAllowed, and when pressed only sends a command. The definition, page and card are held
 * by reference, so they must outlive the panel.
 */
#include "Game/Window/Screens/PlayerQuestWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/String/String.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/AI/PlayerDiplomacyAI.h"
#include "Game/AI/PlayerDiplomacyAIDef.h"
#include "Game/AI/QuestManager.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IQuest.h"
#include "Game/Entity/Interfaces/IQuestDefinition.h"
#include "Game/Entity/Support/QuestType.h"
#include "Game/Entity/Support/Resource.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/EntityDisplayName.h"
#include "Game/HUD/HUDServices.h"
#include "Game/HUD/HUDSkinBrush.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/HUD/PlayerScreenInfoCard.h"
#include "Game/Network/DiplomacyCommands.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerThemeType.h"
#include "Game/Player/Price.h"
#include "Game/Research/ResearchFloatModifierType.h"
#include "Game/Window/HUDColor.h"

#include <cmath>

namespace Kvar
{
    namespace
    {
        // Value and label lines: left aligned with a drop shadow; the time right aligned.
        constexpr int QUEST_ALIGN_LEFT = 0;
        constexpr int QUEST_ALIGN_RIGHT = 2;
        constexpr int QUEST_NO_SHADOW = 1;
        // Outline's last argument, where other calls here pass RED or YELLOW; labels and values
        // use different ones, so their boxes can be told apart.
        constexpr int QUEST_OUTLINE_LABEL = 51;
        constexpr int QUEST_OUTLINE_VALUE = 50;

        // The format must hold exactly one floating-point conversion, since the value is the only
        // argument: 399.6 under "%.0f" becomes "400", and 1.5 under "%.2f" becomes "1.50".
        template <int N>
        void QuestNumber(FixedString<N>& text, const char16_t* format, float value)
        {
            String::Format(text, format, static_cast<double>(value));
        }
    }

    void PlayerQuestWindow::LabelDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", area);
        io.String(u"text", text);
        io.Enum(u"font", font, FontID{});
    }

    // The definitions are only loaded. Write exists because Archivable declares it, and reaching
    // it fails the verification; the same holds for the other Write methods below.
    void PlayerQuestWindow::LabelDef::Write(Archive&) { Verify(false); }

    // A line of text without an icon; the panel uses it for the quest's title.
    void PlayerQuestWindow::TextValueDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", area);
        io.Enum(u"font", font, FontID{});
    }

    void PlayerQuestWindow::TextValueDef::Write(Archive&) { Verify(false); }

    void PlayerQuestWindow::TextAndIconValueDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", area);
        // Width of the icon's strip at the left of the area; PaintValue starts the text where it
        // ends.
        io.UnsignedInt(u"textOffsetFromLeft", textOffsetFromLeft);
        io.Enum(u"font", font, FontID{});
    }

    void PlayerQuestWindow::TextAndIconValueDef::Write(Archive&) { Verify(false); }

    // One area serves the backdrop, the time text and the overlay, which PaintQuest stacks in that
    // order.
    void PlayerQuestWindow::TimeDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", area);
        io.SingleLine(u"backdrop", backdrop);
        io.SingleLine(u"overlay", overlay);
        io.Enum(u"font", font, FontID{});
    }

    void PlayerQuestWindow::TimeDef::Write(Archive&) { Verify(false); }

    void PlayerQuestWindow::RejectMissionButtonDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        // The button keeps a pointer to these internals rather than a copy, so this definition
        // must stay in place while the button exists.
        io.Object(u"buttonInternals", buttonInternals);
        io.SingleLine(u"buttonIcon", buttonIcon);
        io.String(u"buttonTextId", buttonTextId);
    }

    void PlayerQuestWindow::RejectMissionButtonDef::Write(Archive&) { Verify(false); }

    // The panel's own area is relative to its parent window, while the areas of the nested lines
    // are relative to the panel. OnParentAreaChanged resolves the first kind, Placed the second.
    void PlayerQuestWindow::Def::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", area);
        io.SingleLine(u"backdrop", backdrop);
        io.Object(u"titleLabelDef", titleLabelDef);
        io.Object(u"statusLabelDef", statusLabelDef);
        io.Object(u"targetLabelDef", targetLabelDef);
        io.Object(u"rewardLabelDef", rewardLabelDef);
        io.Object(u"penaltyLabelDef", penaltyLabelDef);
        io.Object(u"planetLabelDef", planetLabelDef);
        io.Object(u"targetDef", targetDef);
        io.Object(u"planetDef", planetDef);
        io.Object(u"happinessRewardDef", happinessRewardDef);
        io.Object(u"happinessPenaltyDef", happinessPenaltyDef);
        io.Object(u"creditRewardDef", creditRewardDef);
        io.Object(u"metalRewardDef", metalRewardDef);
        io.Object(u"crystalRewardDef", crystalRewardDef);
        io.Object(u"status1Def", status1Def);
        io.Object(u"status2Def", status2Def);
        io.Object(u"status3Def", status3Def);
        io.SingleLine(u"happinessRewardIcon", happinessRewardIcon);
        io.SingleLine(u"happinessPenaltyIcon", happinessPenaltyIcon);
        io.SingleLine(u"creditRewardIcon", creditRewardIcon);
        io.SingleLine(u"metalRewardIcon", metalRewardIcon);
        io.SingleLine(u"crystalRewardIcon", crystalRewardIcon);
        io.Object(u"titleDef", titleDef);
        io.Object(u"timeDef", timeDef);
        io.Object(u"rejectMissionButtonDef", rejectMissionButtonDef);
    }

    void PlayerQuestWindow::Def::Write(Archive&) { Verify(false); }

    // The reject button.

    PlayerQuestWindow::RejectMissionButton::RejectMissionButton(PlayerQuestWindow& panel, RejectMissionButtonDef& def)
        : ScreenButton(u"RejectMissionButton", this), m_Panel(panel), m_Def(def)
    {
        // Points into the panel's definition, which the button does not own.
        sharedInternals = &def.buttonInternals;
        // The button answers for its own enabled state, so IsWindowEnabled below decides whether
        // it can be pressed.
        enabledCallback = this;
    }

    const char16_t* PlayerQuestWindow::RejectMissionButton::GetText()
    {
        return HUDWindowPaint::Text(m_Def.buttonTextId.Get());
    }

    bool PlayerQuestWindow::RejectMissionButton::IsWindowEnabled(const Window* window) const
    {
        // The callback interface could serve several windows, but this object is registered for
        // itself alone.
        Verify(window == this);
        const Entity* entity = m_Panel.GetShownQuest();
        const IQuest* quest = entity != nullptr ? entity->GetIQuestPtr() : nullptr;
        // Without a quest there is no time to weigh. Paint hides the button in that case, so this
        // answer does not make it appear.
        if (quest == nullptr)
        {
            return true;
        }
        // The ratio comes from the diplomacy definition of the player who sent the quest, not from
        // the local player's. If that player cannot be found, refusal is disabled.
        const IPlayer* sender = HUDWindowPaint::Player(m_Panel.m_Page.GetPagePlayerIndex());
        return sender != nullptr && IsRejectAllowed(*quest, sender->GetDiplomacyAI().GetDef().questTimeoutRatio);
    }

    void PlayerQuestWindow::RejectMissionButton::OnButtonPressed(ScreenButton* screenButton, int)
    {
        VerifyText(screenButton == this, u"screenButton == this");
        HUDServices* services = m_Panel.m_Page.GetPageServices();
        const int local = HUDWindowPaint::LocalPlayerIndex();
        // A command needs both a channel to go through and a valid sender index; if either is
        // absent, the press is dropped.
        if (services == nullptr || local == -1)
        {
            return;
        }
        // The local player answers (the command's sender); the page's player offered the quest.
        RespondToMissionCommand command;
        command.response = 0;
        command.sendingPlayerIndex = local;
        command.receivingPlayerIndex = m_Panel.m_Page.GetPagePlayerIndex();
        // The quest is not touched here. The panel goes on showing it until GetShownQuest stops
        // returning it, and the next Paint then hides the button.
        services->SendCommand(command);
    }

    bool PlayerQuestWindow::RejectMissionButton::OnCursorOver(const Point& position)
    {
        // The base class handles the hover first; its result is dropped, because the button
        // reports the cursor as handled in every case.
        ScreenButton::OnCursorOver(position);
        m_Panel.m_Card.ShowRejectMission();
        return true;
    }

    // The panel.

    PlayerQuestWindow::PlayerQuestWindow(Def& def, const PlayerTradeResourceButton::Page& page, PlayerScreenInfoCard& card)
        : Window(u"PlayerQuestWindow"), rejectButton(*this, def.rejectMissionButtonDef), m_Def(def), m_Page(page),
          m_Card(card)
    {
        // The button is a member of the panel, so the child list refers to an object that it must
        // not outlast.
        AddChild(&rejectButton);
    }

    // Members are destroyed after this body but before the Window base, so the button has to leave
    // the child list here. Otherwise the base destructor would run with a child that no longer
    // exists.
    PlayerQuestWindow::~PlayerQuestWindow() { RemoveChild(&rejectButton); }

    Entity* PlayerQuestWindow::GetShownQuest() const
    {
        const int local = HUDWindowPaint::LocalPlayerIndex();
        const IPlayer* sender = HUDWindowPaint::Player(m_Page.GetPagePlayerIndex());
        // A player sends no quest to itself, so the local player's own page yields null, as does a
        // page without a player or a game without a local player.
        if (sender == nullptr || local == -1 || local == m_Page.GetPagePlayerIndex())
        {
            return nullptr;
        }
        // The quest is looked up on the sender's side, with the receiver's index as the key.
        return sender->GetDiplomacyAI().GetQuestManager().GetSentQuest(local);
    }

    // Compares the share of time left with a threshold. With a duration of 600 and a ratio of
    // 0.25, the share must exceed 0.75: at 480 remaining it is 0.8 and refusal is allowed, while
    // at 450 it is exactly 0.75 and refusal is over.
    bool PlayerQuestWindow::IsRejectAllowed(const IQuest& quest, float questTimeoutRatio)
    {
        const IQuestDefinition* def = quest.GetQuestDefinition();
        // An override above zero wins over the definition's duration; zero or a negative override
        // falls back to the definition, and a quest without a definition counts as having no
        // duration.
        const float duration = quest.GetOverrideDuration() > 0.0f ? quest.GetOverrideDuration()
                               : def != nullptr                   ? def->duration
                                                                  : 0.0f;
        // Written as a negated comparison so that NaN is turned away along with zero and negative
        // values, before the division below.
        if (!(duration > 0.0f))
        {
            return false;
        }
        return quest.GetTimeRemaining() / duration > 1.0f - questTimeoutRatio;
    }

    // Turns a panel-relative rectangle into window coordinates. With the panel's corner at (100,
    // 50), an area starting at (10, 20) lands at (110, 70). It reads the panel's current area, so
    // OnParentAreaChanged must have placed the panel first.
    Rectangle PlayerQuestWindow::Placed(const Rectangle& relative) const
    {
        Rectangle placed = relative;
        placed.Offset(area.GetTopLeft());
        return placed;
    }

    void PlayerQuestWindow::OnParentAreaChanged()
    {
        // Starts from the definition's area on each call, not from the current one, so repeated
        // calls do not add up their offsets. A panel without a parent keeps the defined position.
        Rectangle placed = m_Def.area;
        placed.Offset(parent != nullptr ? parent->area.GetTopLeft() : Point(0, 0));
        SetArea(placed);
    }

    bool PlayerQuestWindow::OnCursorOver(const Point&)
    {
        const IPlayer* sender = HUDWindowPaint::Player(m_Page.GetPagePlayerIndex());
        // Only a computer player's quest goes to the card. The quest may be null here, and it is
        // passed on as it is.
        if (sender != nullptr && sender->IsComputerPlayerOn())
        {
            m_Card.ShowQuest(GetShownQuest());
        }
        return true;
    }

    void PlayerQuestWindow::PaintLabel(const LabelDef& label, const Color& colour)
    {
        const Rectangle placed = Placed(label.area);
        g_WindowPainter.AddFormattedText(HUDWindowPaint::Text(label.text.Get()), placed, label.font, QUEST_ALIGN_LEFT,
                                         QUEST_NO_SHADOW, colour);
        HUDWindowPaint::Outline(placed, QUEST_OUTLINE_LABEL);
    }

    void PlayerQuestWindow::PaintValue(const TextAndIconValueDef& line, const char16_t* text, const Color& textColour,
                                       Brush* icon, const Color& iconColour)
    {
        const Rectangle placed = Placed(line.area);
        // Converted to a signed value so that adding it to the coordinates does not fall into
        // unsigned arithmetic.
        const int offset = static_cast<int>(line.textOffsetFromLeft);
        HUDWindowPaint::AddBrush(icon, Rectangle(placed.left, placed.top, placed.left + offset, placed.bottom), iconColour);
        // Icon and text split the line without overlapping: for a line from 100 to 300 with an
        // offset of 24, the icon takes 100 to 124 and the text 124 to 300.
        const Rectangle textArea(placed.left + offset, placed.top, placed.right, placed.bottom);
        g_WindowPainter.AddFormattedText(text, textArea, line.font, QUEST_ALIGN_LEFT, QUEST_NO_SHADOW, textColour);
        HUDWindowPaint::Outline(placed, QUEST_OUTLINE_VALUE);
        HUDWindowPaint::Outline(textArea, HUDWindowPaint::RED);
    }

    void PlayerQuestWindow::Paint(const Point&)
    {
        // Drawn before the quest is looked at, so it lies beneath the lines and also appears when
        // there is no quest.
        HUDWindowPaint::AddBrush(m_Def.backdrop.GetBrush(), area, HUDWindowPaint::Named(HUDWindowPaint::WHITE, alpha));
        const Entity* entity = GetShownQuest();
        const IQuest* quest = entity != nullptr ? entity->GetIQuestPtr() : nullptr;
        // Set on each paint because the quest can come or go between two paints; no other code
        // here updates it.
        rejectButton.isVisible = quest != nullptr;
        if (quest != nullptr)
        {
            PaintQuest(*quest);
        }
    }

    void PlayerQuestWindow::PaintQuest(const IQuest& quest)
    {
        const Color normal = g_HUDColor.GetNormal(alpha);
        Color inverted = g_HUDColor.normalInverted;
        // This colour is read straight from the field, so the window's alpha has to be multiplied
        // in by hand; the getters around it take alpha as an argument.
        inverted.a *= alpha;
        const Color highlight = g_HUDColor.GetHighlight(alpha);
        const Color white = HUDWindowPaint::Named(HUDWindowPaint::WHITE, alpha);
        PaintLabel(m_Def.titleLabelDef, inverted);
        PaintLabel(m_Def.statusLabelDef, normal);
        PaintLabel(m_Def.rewardLabelDef, normal);
        PaintLabel(m_Def.penaltyLabelDef, normal);

        // Target, and the planet of a bombing quest.
        if (IPlayer* target = HUDWindowPaint::Player(quest.GetTargetPlayerIndex()))
        {
            // The target player's colour and planet icon also mark the planet line below. A quest
            // without a target player shows neither line, nor their labels.
            const Color colour = g_HUDColor.GetPlayerDisplayColor(target->GetPlayerIndex(), alpha);
            Brush* icon = target->GetThemeRef().GetTheme(PlayerThemeType::PlanetIcon);
            PaintLabel(m_Def.targetLabelDef, normal);
            PaintValue(m_Def.targetDef, target->GetName().Get(), colour, icon, colour);
            if (quest.GetQuestType() == QuestType::BombAnyPlanet)
            {
                const Galaxy* galaxy = Galaxy::GetRunningGalaxy();
                // The entity is looked up by id on each paint, so no pointer to the planet is kept
                // between frames; it stays null when no galaxy is running.
                const Entity* planet = galaxy != nullptr ? galaxy->GetEntityByID(quest.GetPlanetId()) : nullptr;
                PaintLabel(m_Def.planetLabelDef, normal);
                PaintValue(m_Def.planetDef, GetEntityDisplayName(planet).Get(), colour, icon, colour);
            }
        }

        FixedString<256> title;
        quest.GetNameText(title);
        const Rectangle titleArea = Placed(m_Def.titleDef.area);
        g_WindowPainter.AddFormattedText(title.Get(), titleArea, m_Def.titleDef.font, QUEST_ALIGN_LEFT, QUEST_NO_SHADOW,
                                         inverted);
        HUDWindowPaint::Outline(titleArea, QUEST_OUTLINE_VALUE);

        // Status: what a gift quest still asks for, else the quest's own status line.
        if (quest.GetQuestType() == QuestType::GiveResources)
        {
            // Both arrays follow the resource index used by GetAmount: 0 credits, 1 metal, 2
            // crystal. Reordering one without the other would put an icon beside the wrong amount.
            const TextAndIconValueDef* lines[] = {&m_Def.status1Def, &m_Def.status2Def, &m_Def.status3Def};
            const HUDSkinBrushID::Enum icons[] = {HUDSkinBrushID::ResourceHUDIconCredits, HUDSkinBrushID::ResourceHUDIconMetal,
                                                  HUDSkinBrushID::ResourceHUDIconCrystal};
            for (int r = 0; r < 3; ++r)
            {
                FixedString<32> amount;
                // Rounds to the nearest whole number, halves away from zero, so 99.5 still owed
                // reads as 100. The cast matches %d, as lround returns a long.
                String::Format(amount, u"%d", static_cast<int>(std::lround(quest.GetPriceRemaining().GetAmount(r))));
                PaintValue(*lines[r], amount.Get(), highlight, GetHUDSkinBrush(icons[r]), normal);
            }
        }
        else
        {
            FixedString<512> status;
            quest.GetStatusText(status);
            // A single status text needs only the first line; the second and third stay unpainted.
            PaintValue(m_Def.status1Def, status.Get(), highlight, GetHUDSkinBrush(quest.GetIcon(-1)), normal);
        }

        // Rewards: the relationship, and the resources less the local player's income loss.
        const IQuestDefinition* def = quest.GetQuestDefinition();
        FixedString<32> number;
        QuestNumber(number, u"%.2f", quest.GetHappinessChangeForSuccess());
        // The colour follows the sign in the definition, while the number comes from the quest
        // itself. Without a definition the change counts as not positive.
        const bool isRewardPositive = def != nullptr && def->happinessChangeForSuccess > 0.0f;
        PaintValue(m_Def.happinessRewardDef, number.Get(),
                   isRewardPositive ? g_HUDColor.GetPositive(alpha) : g_HUDColor.GetSubValue(alpha),
                   m_Def.happinessRewardIcon.GetBrush(), normal);
        const IPlayer* local = HUDWindowPaint::LocalPlayer();
        // A fraction of income, taken as zero when there is no local player.
        const float lost = local != nullptr ? local->GetFloatModifier(ResearchFloatModifierType::IncomePercLost, false) : 0.0f;
        const TextAndIconValueDef* rewardLines[] = {&m_Def.creditRewardDef, &m_Def.metalRewardDef, &m_Def.crystalRewardDef};
        BrushRef* rewardIcons[] = {&m_Def.creditRewardIcon, &m_Def.metalRewardIcon, &m_Def.crystalRewardIcon};
        for (int r = 0; r < 3; ++r)
        {
            const float amount = quest.GetReward().GetAmount(r);
            // With a reward of 500 and a loss of 0.2, the line shows 400. The colour is chosen
            // from this reduced amount as well, so text and colour agree.
            const float received = amount - amount * lost;
            QuestNumber(number, u"%.0f", received);
            PaintValue(*rewardLines[r], number.Get(), g_HUDColor.GetPositiveOrSubValue(received, alpha),
                       rewardIcons[r]->GetBrush(), normal);
        }

        // The buffer from the reward lines is reused; their text has already been handed to the
        // painter.
        QuestNumber(number, u"%.2f", quest.GetHappinessChangeForFailure());
        PaintValue(m_Def.happinessPenaltyDef, number.Get(), g_HUDColor.GetNegative(alpha),
                   m_Def.happinessPenaltyIcon.GetBrush(), normal);

        // Time left, hours dropped.
        const Rectangle timeArea = Placed(m_Def.timeDef.area);
        // Backdrop, text, overlay: the order matters, since later drawing covers earlier drawing
        // and the overlay is meant to lie over the digits.
        HUDWindowPaint::AddBrush(m_Def.timeDef.backdrop.GetBrush(), timeArea, white);
        char16_t time[16];
        PlayerScreenInfoCard::FormatGraceTime(quest.GetTimeRemaining(), time);
        g_WindowPainter.AddFormattedText(time, timeArea, m_Def.timeDef.font, QUEST_ALIGN_RIGHT, QUEST_NO_SHADOW,
                                         HUDWindowPaint::Named(HUDWindowPaint::BLACK, alpha));
        HUDWindowPaint::AddBrush(m_Def.timeDef.overlay.GetBrush(), timeArea, white);
        HUDWindowPaint::Outline(timeArea, HUDWindowPaint::YELLOW);
    }
}
