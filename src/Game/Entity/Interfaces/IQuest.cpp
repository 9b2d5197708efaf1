/*
 * Runs one quest from start to end: it keeps the state that is saved and checksummed, works out
 * the time left and the diplomacy effects, counts gifts and kills, and supplies the texts and
 * icons. Start must come first, because the handlers compare each giver or killer with the
 * receiver it stores. Gifts go through PayOff and kills through OnEntityKilled; once nothing
 * remains, either calls End with Completed, while other endings come from the caller. End sets the
 * done flag before it touches diplomacy, statistics, events or resources, so the outcome is
 * applied once. Players are looked up by index on each use and may be null.
 */
#include "Game/Entity/Interfaces/IQuest.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/AI/PlayerDiplomacyAIDef.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IQuestDefinition.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Research/ResearchFloatModifierType.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // Game time narrowed to float, the same precision in which the start time is kept and
        // saved.
        float QuestNow() { return float(g_TimeSystem.GetGameSeconds()); }

        // The order matters where a loop picks a single resource: GetValueText stops at the first
        // one demanded, GetIcon keeps the last.
        constexpr Resource::Enum QUEST_RESOURCES[] = {Resource::Credits, Resource::Metal, Resource::Crystal};

        // A modifier of 1 + the research value, never below 0.
        float QuestResearchFactor(const IPlayer* player, ResearchFloatModifierType::Enum type)
        {
            // A missing player counts as no research, which gives a factor of 1. A value of -0.25
            // gives 0.75, and -1.5 is held at 0 so that a factor can't turn a duration or a reward
            // negative.
            const float value = player != nullptr ? player->GetResearchFloatModifier(type) : 0.0f;
            return std::max(0.0f, 1.0f + value);
        }

        // OnEntityKilled needs this test because the remaining value is 0 by default: without it,
        // a qualifying kill would complete a quest of another kind.
        bool IsQuestKillType(int type)
        {
            return type == QuestType::KillShips || type == QuestType::KillCapitalShips ||
                   type == QuestType::KillCivilianStructures || type == QuestType::KillTacticalStructures;
        }

        // -1 stands both for an entity that is no planet module and for a module without a
        // definition.
        int QuestModuleSlotType(const Entity& entity)
        {
            const IPlanetModule* module = entity.GetIPlanetModulePtr();
            const IPlanetModuleDefinition* def = module != nullptr ? module->GetPlanetModuleDefinition() : nullptr;
            return def != nullptr ? int(def->planetUpgradeSlotType) : -1;
        }

        // Gives an empty string for a missing player, so the text formats never receive a null
        // pointer.
        const char16_t* QuestPlayerName(const IPlayer* player) { return player != nullptr ? player->GetName().Get() : u""; }
    }

    int IQuest::GetQuestType() const { return m_pDefinition != nullptr ? m_pDefinition->questType : QuestType::Invalid; }

    // Loading and saving share this one member list, so both use the same keys in the same order;
    // a member added here is both read and written. It can't be const because the reader writes
    // into the members, which is why SaveQuest isn't const either.
    template <class IO>
    void IQuest::Transfer(IO& io)
    {
        io.Bool(u"isDone", m_IsDone);
        io.Bool(u"isSuccess", m_IsSuccess);
        IntAsUnsigned(io, u"senderPlayerIndex", m_SenderPlayerIndex);
        IntAsUnsigned(io, u"receiverPlayerIndex", m_ReceiverPlayerIndex);
        io.Float(u"startTime", m_StartTime);
        IntAsUnsigned(io, u"targetPlayerIndex", m_TargetPlayerIndex);
        io.Object(u"priceRemaining", m_PriceRemaining);
        io.Float(u"valueToKillRemaining", m_ValueToKillRemaining);
        io.Bool(u"isPlayerCreatedQuest", m_IsPlayerCreatedQuest);
        io.Float(u"overrideDuration", m_OverrideDuration);
        io.Object(u"overrideReward", m_OverrideReward);
        io.Bool(u"isPirateQuest", m_IsPirateQuest);
        IntAsUnsigned(io, u"planetId", m_PlanetId);
        io.Float(u"cachedAIRoll", m_CachedAIRoll);
    }

    void IQuest::LoadQuest(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IQuest::SaveQuest(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // A plain unsigned sum that may wrap, so the order of the terms has no effect on the result.
    // It covers the same members as Transfer; a new saved member has to be added in both places to
    // be checked as well.
    uint32_t IQuest::GetQuestCheckSum() const
    {
        uint32_t sum = 0;
        for (const float value :
             {m_StartTime, m_PriceRemaining.m_Credits, m_PriceRemaining.m_Metal, m_PriceRemaining.m_Crystal,
              m_ValueToKillRemaining, m_OverrideDuration, m_OverrideReward.m_Credits, m_OverrideReward.m_Metal,
              m_OverrideReward.m_Crystal, m_CachedAIRoll})
        {
            sum += CalculateCheckSum(value);
        }
        for (const bool flag : {m_IsPirateQuest, m_IsPlayerCreatedQuest, m_IsSuccess, m_IsDone})
        {
            sum += flag ? 1u : 0u;
        }
        for (const int index : {m_PlanetId, m_TargetPlayerIndex, m_ReceiverPlayerIndex, m_SenderPlayerIndex})
        {
            // An unset index of -1 converts to the largest unsigned value and so lowers the sum by
            // 1: planet -1, target 2, receiver 1 and sender 0 add 2 in total.
            sum += uint32_t(index);
        }
        return sum;
    }

    Galaxy* IQuest::GetQuestGalaxy() const { return GalaxyOf(m_pThisEntity); }

    // Null for an unset index of -1, for an index past the last player, and for a quest entity
    // without a galaxy or a player system. The range is checked before the player system is asked,
    // so callers may pass a stored index as it is, but must test the result.
    IPlayer* IQuest::GetQuestPlayer(int playerIndex) const
    {
        const Galaxy* galaxy = GetQuestGalaxy();
        PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        return players != nullptr && playerIndex >= 0 && playerIndex < players->GetAllPlayersCount()
                   ? PlayerOf(players->GetAnyPlayer(playerIndex))
                   : nullptr;
    }

    void IQuest::Start(int senderPlayerIndex, int receiverPlayerIndex)
    {
        // Both checks have to precede the assignments, since -1 is what marks a quest that has not
        // been started.
        VerifyText(m_SenderPlayerIndex == -1, u"senderPlayerIndex == -1");
        VerifyText(m_ReceiverPlayerIndex == -1, u"receiverPlayerIndex == -1");
        m_SenderPlayerIndex = senderPlayerIndex;
        m_ReceiverPlayerIndex = receiverPlayerIndex;
        m_StartTime = QuestNow();
    }

    // Nothing ends here when time runs out: the result simply goes below 0, and the caller has to
    // notice it and call End.
    float IQuest::GetTimeRemaining() const
    {
        const float duration =
            m_IsPlayerCreatedQuest ? m_OverrideDuration : (m_pDefinition != nullptr ? m_pDefinition->duration : 0.0f);
        // The receiver's research is read at every call, so research finished during a quest moves
        // its deadline at once.
        const float factor = m_IsPlayerCreatedQuest ? 1.0f
                                                    : QuestResearchFactor(GetQuestPlayer(m_ReceiverPlayerIndex),
                                                                          ResearchFloatModifierType::QuestDeadlineAdjustment);
        // With a duration of 600, a factor of 0.9, a start at 100 and the clock at 400, this is
        // 540 + 100 - 400 = 240 seconds.
        return factor * duration + m_StartTime - QuestNow();
    }

    // Multiplies the definition's base value by the receiver's research factor and by a bonus for
    // how well the sender already regards the receiver. Unlike the failure value, it also applies
    // to a quest made from an offer.
    float IQuest::GetHappinessChangeForSuccess() const
    {
        const IPlayer* sender = GetQuestPlayer(m_SenderPlayerIndex);
        if (sender == nullptr || m_pDefinition == nullptr)
        {
            return 0.0f;
        }
        const PlayerDiplomacyAI& diplomacy = sender->GetDiplomacyAI();
        const PlayerDiplomacyAIDef& def = diplomacy.GetDef();
        const bool known = diplomacy.GetPlayerInfo(m_ReceiverPlayerIndex) != nullptr;
        // A receiver the sender has no information on counts as relationship 0. With a maximum of
        // 10, a total of 12 becomes 10 and -3 becomes 0. The inner max keeps the upper bound from
        // falling below the lower one, for which std::clamp is undefined.
        const float rel = known ? std::clamp(diplomacy.GetRelationshipModifierTotal(m_ReceiverPlayerIndex), 0.0f,
                                             std::max(0.0f, def.maxRelationship))
                                : 0.0f;
        const float levelBonus = def.relationshipLevelMissionBonus[diplomacy.GetRelationshipLevel(rel)];
        const float research = QuestResearchFactor(GetQuestPlayer(m_ReceiverPlayerIndex),
                                                   ResearchFloatModifierType::QuestRewardHappinessAdjustment);
        // A level bonus of 1.5, a research factor of 1.2 and a base value of 2 give 1.5 * 2.4 =
        // 3.6.
        return levelBonus * (research * m_pDefinition->happinessChangeForSuccess);
    }

    // Failing a quest made from an offer costs no happiness. For the others only the receiver's
    // research scales the value; the relationship level plays no part.
    float IQuest::GetHappinessChangeForFailure() const
    {
        if (m_IsPlayerCreatedQuest || m_pDefinition == nullptr)
        {
            return 0.0f;
        }
        return QuestResearchFactor(GetQuestPlayer(m_ReceiverPlayerIndex),
                                   ResearchFloatModifierType::QuestFailureHappinessAdjustment) *
               m_pDefinition->happinessChangeForFailure;
    }

    float IQuest::GetRejectPenalty() const
    {
        if (m_IsPlayerCreatedQuest)
        {
            return 0.0f;
        }
        // The amount comes from the receiver's diplomacy definition, although End passes it to the
        // sender's diplomacy.
        const IPlayer* receiver = GetQuestPlayer(m_ReceiverPlayerIndex);
        return receiver != nullptr ? receiver->GetDiplomacyAI().GetDef().rejectMissionsPenalty : 0.0f;
    }

    const Price& IQuest::GetReward() const
    {
        // Static, so that the returned reference stays valid after the call when there is neither
        // an offer nor a definition.
        static const Price none;
        return m_IsPlayerCreatedQuest ? m_OverrideReward : (m_pDefinition != nullptr ? m_pDefinition->reward : none);
    }

    // Does nothing without an event system or with an Invalid type, which is what End holds when
    // no case chose an event.
    void IQuest::PostEndEvent(int eventType, const char16_t* text, bool senderLocal) const
    {
        const Galaxy* galaxy = GetQuestGalaxy();
        GameEventSystem* events = galaxy != nullptr ? galaxy->GetGameEventSystem() : nullptr;
        if (events == nullptr || eventType == GameEventType::Invalid)
        {
            return;
        }
        // The event opens the other player's screen: the receiver's for a
        // local sender, else the sender's.
        const GameEventFocusAction action(GameEventFocusActionType::OpenPlayerWindow,
                                          senderLocal ? m_ReceiverPlayerIndex : m_SenderPlayerIndex);
        events->AddGameEvent(GameEvent(GameEventType::Enum(eventType), text, action));
    }

    // Works in two halves: the switch picks the text and event, updates diplomacy and statistics
    // and sets the flags, then the steps after it post the event and move the resources according
    // to those flags. Either player may be missing, so each use is guarded separately and the
    // other side is still handled.
    void IQuest::End(QuestEndReason::Enum reason)
    {
        IPlayer* sender = GetQuestPlayer(m_SenderPlayerIndex);
        IPlayer* receiver = GetQuestPlayer(m_ReceiverPlayerIndex);
        // 1. The receiver's quest attack goes whether or not the quest was already done.
        if (receiver != nullptr)
        {
            receiver->GetQuestAI().DropAttackMission(m_SenderPlayerIndex);
        }
        // 2.
        if (m_IsDone)
        {
            return;
        }
        // Set before any of the calls below, so that an End reached again through one of them
        // stops at the test above and can't pay or refund twice.
        m_IsDone = true;
        // 3.
        const Galaxy* galaxy = GetQuestGalaxy();
        const int local = galaxy != nullptr ? galaxy->GetActivePlayerIndex() : -1;
        // Without this range test, a local index of -1 would equal an unset sender or receiver and
        // count as a match. A local player beyond the normal ones is treated as neither side.
        const bool hasLocal = local >= 0 && local < PlayerSystem::NORMAL_PLAYER_COUNT;
        const bool senderLocal = hasLocal && m_SenderPlayerIndex == local;
        const bool receiverLocal = hasLocal && m_ReceiverPlayerIndex == local;
        const IPlayer* target = GetQuestPlayer(m_TargetPlayerIndex);
        FixedString<512> text;
        FixedString<256> questName;
        int eventType = GameEventType::Invalid;
        // At most one of refund and pay becomes true, so the reward goes either back to the sender
        // or on to the receiver. The message flag only silences the event and changes nothing
        // else.
        bool refund = false;
        bool pay = false;
        bool message = true;
        // The arguments must come in the order the localized string expects, so a change to a call
        // below has to fit the text behind its key.
        const auto format = [&](const char16_t* key, const auto&... arguments) {
            String::Format(text, g_StringSystem.GetString(key), arguments...);
        };
        // 4.
        switch (reason)
        {
        // The sender is tested first, so a local player on both sides would get the sender's text.
        // That text names the other player, while the receiver's names the quest and its sender.
        case QuestEndReason::Failed:
            if (senderLocal)
            {
                format(u"IDS_GAMEMESSAGE_PLAYERQUESTFAILED", QuestPlayerName(receiver));
                eventType = GameEventType::PlayerQuestFailed;
            }
            else if (receiverLocal)
            {
                GetNameText(questName);
                format(u"IDS_GAMEMESSAGE_QUESTFAILED", questName.Get(), QuestPlayerName(sender));
                eventType = GameEventType::QuestFailed;
            }
            // Diplomacy and statistics change whichever player is local; only the choice of text
            // depends on that.
            if (sender != nullptr)
            {
                sender->GetDiplomacyAI().OnQuestFailed(m_ReceiverPlayerIndex, GetHappinessChangeForFailure());
            }
            if (receiver != nullptr)
            {
                receiver->GetPlayerMiscStats().Add(PlayerStats::MISC_QUESTS_FAILED, 1.0f);
            }
            // Only a quest made from an offer gives anything back; for a random quest a failure
            // moves no resources.
            refund = m_IsPlayerCreatedQuest;
            break;
        case QuestEndReason::Completed:
            if (senderLocal)
            {
                format(u"IDS_GAMEMESSAGE_PLAYERQUESTCOMPLETED", QuestPlayerName(receiver));
                eventType = GameEventType::PlayerQuestCompleted;
            }
            else if (receiverLocal)
            {
                GetNameText(questName);
                format(u"IDS_GAMEMESSAGE_QUESTCOMPLETED", questName.Get(), QuestPlayerName(sender));
                eventType = GameEventType::QuestCompleted;
            }
            // The one place in End that marks success; every other reason leaves the quest done
            // but unsuccessful.
            m_IsSuccess = true;
            if (sender != nullptr)
            {
                sender->GetDiplomacyAI().OnQuestCompleted(m_ReceiverPlayerIndex, GetHappinessChangeForSuccess(),
                                                          m_pDefinition != nullptr ? m_pDefinition->relationshipDecayRate
                                                                                   : 0.0f);
            }
            if (receiver != nullptr)
            {
                receiver->GetPlayerMiscStats().Add(PlayerStats::MISC_QUESTS_COMPLETED, 1.0f);
            }
            // Applies to random quests and to those made from an offer alike; GetReward picks the
            // right amounts.
            pay = true;
            break;
        case QuestEndReason::Rejected:
            if (senderLocal)
            {
                format(u"IDS_GAMEMESSAGE_PLAYERQUESTREJECTED", QuestPlayerName(receiver));
            }
            else
            {
                // The local player learns of a rejection only as the sender. The event type set
                // below then stays unused.
                message = false;
            }
            eventType = GameEventType::QuestRejected;
            if (sender != nullptr)
            {
                sender->GetDiplomacyAI().OnQuestRejected(m_ReceiverPlayerIndex, GetRejectPenalty());
            }
            refund = m_IsPlayerCreatedQuest;
            break;
        case QuestEndReason::TargetLost:
            if (!senderLocal && receiverLocal)
            {
                // The second name is the lost player's, here the target's.
                format(u"IDS_GAMEMESSAGE_QUESTENDED", QuestPlayerName(sender), QuestPlayerName(target));
            }
            eventType = GameEventType::QuestEnded;
            refund = m_IsPlayerCreatedQuest;
            break;
        case QuestEndReason::SenderLost:
            if (!senderLocal && receiverLocal)
            {
                // The sender is itself the lost player, so its name fills both places.
                format(u"IDS_GAMEMESSAGE_QUESTENDED", QuestPlayerName(sender), QuestPlayerName(sender));
            }
            eventType = GameEventType::QuestEnded;
            // No refund flag is set here, because the player who would receive it is the one who
            // was lost.
            break;
        case QuestEndReason::ReceiverLost:
            // Ends silently and without any diplomacy or statistics; only the refund of an offer
            // remains to be done.
            message = false;
            refund = m_IsPlayerCreatedQuest;
            break;
        default:
            // For an unknown reason the quest is already marked done, but nobody is told, paid or
            // refunded.
            VerifyText(false, u"false");
            message = false;
            break;
        }
        // 5.
        if (message && (senderLocal || receiverLocal) && !m_IsPirateQuest)
        {
            PostEndEvent(eventType, text.Get(), senderLocal);
        }
        const Price& amounts = GetReward();
        // 6. The sender gets back what it paid for an offer that did not succeed.
        if (refund && sender != nullptr)
        {
            for (const Resource::Enum resource : QUEST_RESOURCES)
            {
                // The refund is the full reward; the income loss applied to a payment below
                // doesn't reduce it.
                sender->AddResourceAmount(resource, amounts.GetAmount(resource),
                                          ResourceChangeContext::GainedFromFailedQuestRefund);
            }
        }
        // 7.
        if (pay && receiver != nullptr)
        {
            // A fraction of the reward that the receiver loses: with 0.2, a reward of 500 pays 500
            // - 100 = 400.
            const float lost = receiver->GetResearchFloatModifier(ResearchFloatModifierType::IncomePercLost);
            for (const Resource::Enum resource : QUEST_RESOURCES)
            {
                const float amount = amounts.GetAmount(resource);
                receiver->AddResourceAmount(resource, amount - amount * lost, ResourceChangeContext::GainedFromQuest);
            }
        }
    }

    // Takes a gift off the outstanding price and completes the quest once all three resources are
    // covered. It doesn't test whether the quest is already done, because End ignores a repeated
    // completion.
    void IQuest::PayOff(const Price& given)
    {
        for (const Resource::Enum resource : QUEST_RESOURCES)
        {
            const float left = m_PriceRemaining.GetAmount(resource) - given.GetAmount(resource);
            // Each resource stops at 0 by itself, so a surplus in one never pays for another. With
            // 500 credits and 100 metal open, a gift of 600 credits and 40 metal leaves 0 and 60,
            // and the quest goes on.
            m_PriceRemaining.SetAmount(resource, std::max(left, 0.0f));
        }
        if (m_PriceRemaining.m_Credits <= 0.0f && m_PriceRemaining.m_Metal <= 0.0f &&
            m_PriceRemaining.m_Crystal <= 0.0f)
        {
            m_PriceRemaining = Price();
            End(QuestEndReason::Completed);
        }
    }

    void IQuest::OnResourcesGiven(const Price& given, int giverPlayerIndex)
    {
        // The recipient isn't known here, so the caller must pass only gifts made to the quest's
        // sender. This handler and the next ask for opposite values of the player-created flag, so
        // a gift reported to both is counted once at most.
        if (GetQuestType() == QuestType::GiveResources && !m_IsPlayerCreatedQuest &&
            giverPlayerIndex == m_ReceiverPlayerIndex)
        {
            PayOff(given);
        }
    }

    void IQuest::OnResourcesGivenToPlayer(const Price& given, int giverPlayerIndex, int recipientPlayerIndex)
    {
        // Here the gift must reach the target player; one to anybody else leaves the price
        // unchanged.
        if (GetQuestType() == QuestType::GiveResources && m_IsPlayerCreatedQuest &&
            giverPlayerIndex == m_ReceiverPlayerIndex && recipientPlayerIndex == m_TargetPlayerIndex)
        {
            PayOff(given);
        }
    }

    // Counts a kill only if the victim belongs to the target and the killer is the receiver, so
    // help from a third player brings no progress. The owner is read from the entity during the
    // call, so the kill must be reported while the victim still has its owner.
    void IQuest::OnEntityKilled(const Entity& killed, int killerPlayerIndex)
    {
        if (IPlayerOwned::GetEntityPlayerOwnerIndex(&killed) != m_TargetPlayerIndex ||
            killerPlayerIndex != m_ReceiverPlayerIndex)
        {
            return;
        }
        const int type = GetQuestType();
        bool counts = false;
        switch (type)
        {
        case QuestType::KillShips:
            // Capital ships count here as well as frigates, while the next case accepts capital
            // ships alone.
            counts = killed.GetICapitalShipPtr() != nullptr || killed.GetIFrigatePtr() != nullptr;
            break;
        case QuestType::KillCapitalShips:
            counts = killed.GetICapitalShipPtr() != nullptr;
            break;
        case QuestType::KillCivilianStructures:
            counts = QuestModuleSlotType(killed) == PlanetUpgradeModuleSlotType::Civilian;
            break;
        case QuestType::KillTacticalStructures:
            counts = QuestModuleSlotType(killed) == PlanetUpgradeModuleSlotType::Tactical;
            break;
        default:
            break;
        }
        if (counts)
        {
            // Every matching kill is worth exactly 1, whatever the strength or price of the
            // victim.
            m_ValueToKillRemaining -= 1.0f;
        }
        if (IsQuestKillType(type) && m_ValueToKillRemaining <= 0.0f)
        {
            // Keeps the shown value from going negative when the remainder was a fraction, such as
            // 0.5 - 1 = -0.5, or when kills still arrive after the quest is done.
            m_ValueToKillRemaining = 0.0f;
            End(QuestEndReason::Completed);
        }
    }

    void IQuest::GetNameText(FixedString<256>& text) const
    {
        // A quest made from an offer is named after its type, a random one by its definition's own
        // title. Without a key the text becomes empty.
        const char16_t* key = m_IsPlayerCreatedQuest ? QuestType::GetNameStringID(GetQuestType())
                                                     : (m_pDefinition != nullptr ? m_pDefinition->titleStringId.Get()
                                                                                 : nullptr);
        text = key != nullptr ? g_StringSystem.GetString(key) : u"";
    }

    // Each case supplies the arguments that its type's localized string expects, so string and
    // case have to be changed together. A type without a status string gives an empty text.
    void IQuest::GetStatusText(FixedString<512>& text) const
    {
        const int type = GetQuestType();
        const char16_t* key = QuestType::GetStatusStringID(type);
        if (key == nullptr)
        {
            text = u"";
            return;
        }
        const char16_t* format = g_StringSystem.GetString(key);
        switch (type)
        {
        case QuestType::BombAnyPlanet:
        {
            const Galaxy* galaxy = GetQuestGalaxy();
            // The planet is looked up by its id on every call, so one that can't be found leaves
            // an empty name instead of a stale pointer.
            const Entity* planet = galaxy != nullptr ? galaxy->GetEntityByID(m_PlanetId) : nullptr;
            const IName* name = planet != nullptr ? planet->GetINamePtr() : nullptr;
            String::Format(text, format, name != nullptr ? name->GetName().Get() : u"");
            break;
        }
        case QuestType::GiveResources:
            // Passes all three amounts, including those never demanded. The conversion to int
            // drops the fraction, so 99.9 shows as 99, whereas GetValueText keeps one decimal.
            String::Format(text, format, int(m_PriceRemaining.m_Credits), int(m_PriceRemaining.m_Metal),
                           int(m_PriceRemaining.m_Crystal));
            break;
        case QuestType::SendEnvoy:
            String::Format(text, format, QuestPlayerName(GetQuestPlayer(m_TargetPlayerIndex)));
            break;
        default:
            String::Format(text, format, int(m_ValueToKillRemaining));
            break;
        }
    }

    bool IQuest::GetValueText(int resource, FixedString<256>& text) const
    {
        // A given resource is shown whatever the quest type is. Its range isn't checked here, so
        // the caller has to pass a valid one or -1.
        if (resource != -1)
        {
            String::Format(text, u"%.1f", m_PriceRemaining.GetAmount(resource));
            return true;
        }
        const int type = GetQuestType();
        switch (type)
        {
        case QuestType::GiveResources:
            for (const Resource::Enum demanded : QUEST_RESOURCES)
            {
                // No null test is needed: without a definition the type is Invalid and this case
                // isn't reached. The definition's price selects the resource and the remaining
                // price supplies the number, so a demand of 500 credits that is fully paid still
                // shows "0.0".
                if (m_pDefinition->priceDemanded.GetAmount(demanded) > 0.0f)
                {
                    String::Format(text, u"%.1f", m_PriceRemaining.GetAmount(demanded));
                    return true;
                }
            }
            // Reached when the definition demands nothing; the text is left as the caller passed
            // it, so the false result must be respected.
            VerifyText(false, u"text != NULL");
            return false;
        case QuestType::SendEnvoy:
            text = QuestPlayerName(GetQuestPlayer(m_TargetPlayerIndex));
            return true;
        default:
            // Rejects Invalid and other values outside the enum, again without touching the text.
            // Any type left over shows its remaining kill value.
            if (type < 0 || type >= QuestType::EnumSize)
            {
                VerifyText(false, u"false");
                return false;
            }
            String::Format(text, u"%.1f", m_ValueToKillRemaining);
            return true;
        }
    }

    HUDSkinBrushID::Enum IQuest::GetIcon(int resource) const
    {
        // Indexed directly by the Resource value, so the entries must follow that enum's numbering
        // and cover all of its values.
        static constexpr HUDSkinBrushID::Enum RESOURCE_ICONS[] = {
            HUDSkinBrushID::ResourceHUDIconCredits, HUDSkinBrushID::ResourceHUDIconMetal,
            HUDSkinBrushID::ResourceHUDIconCrystal};
        if (resource != -1)
        {
            // The range test guards the array access: an index outside it is reported and gives
            // Invalid.
            return VerifyText(resource >= 0 && resource < Resource::EnumSize, u"false") ? RESOURCE_ICONS[resource]
                                                                                        : HUDSkinBrushID::Invalid;
        }
        switch (GetQuestType())
        {
        case QuestType::GiveResources:
        {
            HUDSkinBrushID::Enum icon = HUDSkinBrushID::Invalid;
            // The loop runs on after a match, so the last demanded resource decides the icon. As
            // in GetValueText, the type already guarantees a definition.
            for (const Resource::Enum demanded : QUEST_RESOURCES)
            {
                if (m_pDefinition->priceDemanded.GetAmount(demanded) > 0.0f)
                {
                    icon = RESOURCE_ICONS[demanded];
                }
            }
            VerifyText(icon != HUDSkinBrushID::Invalid, u"icon != NULL");
            return icon;
        }
        case QuestType::BombAnyPlanet:
            return HUDSkinBrushID::QuestStatusIconBombAnyPlanet;
        case QuestType::KillShips:
            return HUDSkinBrushID::QuestStatusIconKillShips;
        case QuestType::KillCapitalShips:
            return HUDSkinBrushID::QuestStatusIconKillCapitalShips;
        case QuestType::KillCivilianStructures:
            return HUDSkinBrushID::QuestStatusIconKillCivilianStructures;
        case QuestType::KillTacticalStructures:
            return HUDSkinBrushID::QuestStatusIconKillTacticalStructures;
        case QuestType::SendEnvoy:
            return HUDSkinBrushID::QuestStatusIconSendEnvoy;
        default:
            // A quest without a definition ends up here too, since its type is Invalid.
            VerifyText(false, u"false");
            return HUDSkinBrushID::Invalid;
        }
    }
}
