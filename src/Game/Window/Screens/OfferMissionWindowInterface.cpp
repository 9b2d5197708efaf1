/*
 * Keeps one quest draft for one receiver and posts it as a network command. Both windows are built
 * with a reference to this object, which gives them access to the draft, the receiver and the open
 * flag. Update turns isComposerOpen into the visibility of the two windows, and SendQuest just
 * clears that flag, so the windows change at the next Update.
 */
#include "Game/Window/Screens/OfferMissionWindowInterface.h"

#include "Engine/Debug/Verify.h"
#include "Game/AI/PlayerDiplomacyAI.h"
#include "Game/AI/QuestManager.h"
#include "Game/HUD/HUDServices.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Network/DiplomacyCommands.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Window/Screens/InGameScreen.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // The sender is the local player at construction time; SendQuest sets it again before
        // posting.
        QuestInfo NewQuest(int receiverIndex, bool isPirateQuest)
        {
            QuestInfo quest(isPirateQuest);
            quest.senderIndex = HUDWindowPaint::LocalPlayerIndex();
            quest.receiverIndex = receiverIndex;
            // A bombing quest of the first level until the composer says otherwise.
            quest.type = QuestType::BombAnyPlanet;
            quest.killValue = 1.0f;
            return quest;
        }
    }

    // The windows are built last and receive this object while it is still under construction. The
    // receiver, card, screen and quest are declared before them in the class and so are already
    // set; keep that order.
    OfferMissionWindowInterface::OfferMissionWindowInterface(int receiverIndex, bool isPirateQuest,
                                                             MissionInfoCard* card,
                                                             PlayerCreateMissionWindowDef& createDef,
                                                             PlayerOfferMissionWindow::Def& offerDef,
                                                             const InGameScreen* screen)
        : m_ReceiverIndex(receiverIndex), m_pCard(card), m_pScreen(screen), m_Quest(NewQuest(receiverIndex, isPirateQuest)),
          m_Composer(createDef, *this), m_OfferWindow(offerDef, *this)
    {
    }

    Entity* OfferMissionWindowInterface::GetPlayer() const
    {
        // Without a player system the size is 0, so the second check fails for an index such as 0
        // and the pointer below is not used.
        const PlayerSystem* players = PlayerSystem::GetGamePlayerSystem();
        const int size = players != nullptr ? players->GetAllPlayersCount() : 0;
        if (!VerifyText(m_ReceiverIndex >= 0, u"i >= 0") || !VerifyText(m_ReceiverIndex < size, u"i < size"))
        {
            return nullptr;
        }
        return players->GetAnyPlayer(m_ReceiverIndex);
    }

    Entity* OfferMissionWindowInterface::GetSentQuest() const
    {
        const IPlayer* local = HUDWindowPaint::LocalPlayer();
        return local != nullptr ? local->GetDiplomacyAI().GetQuestManager().GetSentQuest(m_ReceiverIndex) : nullptr;
    }

    void OfferMissionWindowInterface::SendQuest()
    {
        // Cleared before the early return, so the composer closes even when nothing can be sent.
        isComposerOpen = false;
        const IPlayer* local = HUDWindowPaint::LocalPlayer();
        HUDServices* services = m_pScreen != nullptr ? m_pScreen->GetServices() : nullptr;
        if (local == nullptr || services == nullptr)
        {
            return;
        }
        // The stock as this machine sees it, pending requests included; the
        // command caps again at its tick and holds only what it took.
        for (Resource::Enum kind : {Resource::Credits, Resource::Metal, Resource::Crystal})
        {
            // A negative stock counts as zero. With 320 credits in stock a reward of 500 is cut to
            // 320; with a stock of -20 it becomes 0. The cut amount stays in the draft.
            const float stock = std::max(local->GetResourceAmountInContext(kind, UISimulationContext::UserInterface), 0.0f);
            m_Quest.reward.SetAmount(kind, std::min(m_Quest.reward.GetAmount(kind), stock));
        }
        m_Quest.senderIndex = local->GetPlayerIndex();
        SendQuestCommand command;
        command.quest = m_Quest;
        services->SendCommand(command);
    }

    void OfferMissionWindowInterface::Update(bool showsOtherPlayer)
    {
        // True just on the frame the flag goes from closed to open, so the draft is not reset or
        // validated again while the player edits it.
        if (isComposerOpen && !wasComposerOpen)
        {
            // A quest never composed yet gets every button's default first.
            if (m_Quest.targetIndex == -1)
            {
                m_Composer.RefreshFromQuest();
            }
            else
            {
                m_Composer.ValidateMission();
            }
        }
        // Has to follow the test above, which compares against the previous frame's value.
        wasComposerOpen = isComposerOpen;
        m_Composer.isVisible = isComposerOpen;
        m_OfferWindow.isVisible = showsOtherPlayer && !isComposerOpen;
    }
}
