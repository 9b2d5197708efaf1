/*
 * Keeps the quests one player has sent and decides which new ones it may offer. Offers come from a
 * player's QuestInfo through SendQuest or from the computer player's two update methods; both
 * create and start a quest entity, Append it to the sent list and then call AddSentQuest, which
 * looks it up in that list. Game events such as a bombed planet or a lost player end matching
 * quests but leave them listed. UpdateQuests later erases the finished ones, notes the time per
 * receiver and releases the entities. The status methods read that list and those times, and
 * assume one quest per receiver.
 */
#include "Game/AI/QuestManager.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/AI/PlayerDiplomacyAIDef.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IQuest.h"
#include "Game/Entity/Interfaces/IQuestDefinition.h"
#include "Game/Entity/Support/ArchivableEntityPtrList.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/QuestInfo.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/PirateRaidSystem.h"
#include "Game/HUD/GalaxyHudNotices.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerAIDifficulty.h"
#include "Game/Player/PlayerSetupSlot.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Research/ResearchBoolModifierType.h"
#include "Game/Window/HUDColor.h"

#include <cmath>

namespace Kvar
{
    namespace
    {
        using QuestOfferStatus = CanOfferQuestStatus;

        constexpr int QUEST_NORMAL_PLAYER_COUNT = PlayerSystem::NORMAL_PLAYER_COUNT;
        // The alliance types are held as plain ints because IsAlliedWith takes an int and casts it
        // back to the enum.
        constexpr int QUEST_CEASE_FIRE = AllianceType::CeaseFire;
        constexpr int QUEST_PEACE_TREATY = AllianceType::PeaceTreaty;

        // Start times, removal times and the wait between quests are all measured on this clock,
        // so they can be subtracted from one another.
        float QuestManagerNow() { return float(g_TimeSystem.GetGameSeconds()); }

        // Gives null both for a missing entity and for one without a quest part, so callers need a
        // single null check before using the result.
        IQuest* QuestOf(Entity* quest) { return quest != nullptr ? quest->GetIQuestPtr() : nullptr; }
        const IQuest* QuestOf(const Entity* quest) { return quest != nullptr ? quest->GetIQuestPtr() : nullptr; }

        // The finite test is needed for infinity, which would pass the comparison with zero. NaN
        // fails as well. Zero is a valid amount, so a caller that can't accept it has to test for
        // it separately, as IsValidOffer does for the duration.
        bool IsQuestAmount(float value) { return std::isfinite(value) && value >= 0.0f; }
        bool IsQuestPrice(const Price& price)
        {
            return IsQuestAmount(price.m_Credits) && IsQuestAmount(price.m_Metal) && IsQuestAmount(price.m_Crystal);
        }

        // A quest made for an offer: started by the sender, with the offer's terms to come.
        void StartOfferedQuest(Entity* entity, int senderIndex, int receiverIndex)
        {
            // An entity without a quest part is left as it is. The player-created flag set here
            // makes AddSentQuest stamp the start time; quests from CreateRandomQuest call Start
            // directly and don't pass through here.
            if (IQuest* quest = QuestOf(entity))
            {
                quest->Start(senderIndex, receiverIndex);
                quest->SetPlayerCreatedQuest(true);
            }
        }

        // The level's definition name of the type in the diplomacy tuning; NULL outside the list.
        const EntityDefName* QuestLevelName(const PlayerDiplomacyAIDef& def, int questType, int level)
        {
            // The type must be checked before it indexes the per-type table, as it may come
            // straight from an offer. The pointer returned refers into the tuning itself, so it is
            // valid only as long as that definition is.
            if (questType < 0 || questType >= QuestType::EnumSize)
            {
                return nullptr;
            }
            const auto& names = def.questTypeLevelInfos[questType].questDefNames;
            return level >= 0 && level < names.Size() ? &names[level] : nullptr;
        }
    }

// Builds one text ID per status: LockedTeams becomes IDSPlayerScreen_CanOfferQuest_LockedTeams.
// The unprefixed literal made from the identifier joins the u-prefixed one and becomes char16_t
// too. A renamed status therefore needs its text ID renamed with it.
#define KVAR_CAN_OFFER_QUEST_STRING_ID(identifier) u"IDSPlayerScreen_CanOfferQuest_" #identifier,
    const char16_t* CanOfferQuestStatus::ToStringID(int e)
    {
        static constexpr const char16_t* STRING_IDS[] = {
            KVAR_CAN_OFFER_QUEST_STATUS(KVAR_CAN_OFFER_QUEST_STRING_ID, KVAR_CAN_OFFER_QUEST_STRING_ID)};
        // Ties the table to the enum, so a status missing from the list stops the build instead of
        // leading to a read past the end.
        static_assert(sizeof(STRING_IDS) / sizeof(STRING_IDS[0]) == EnumSize);
        return VerifyText(e >= 0 && e < EnumSize, u"false") ? STRING_IDS[e] : nullptr;
    }
#undef KVAR_CAN_OFFER_QUEST_STRING_ID

    QuestManager::QuestManager(Entity* owner) : m_pOwner(owner)
    {
        // A negative time means that no quest to that player has finished yet. HasSentAnyQuests
        // tests for exactly this, so zero would wrongly count as a real time.
        for (float& time : m_SentQuestTimes)
        {
            time = -1.0f;
        }
    }

    // The destructor releases nothing itself. Reset, which hands the entities back to the galaxy,
    // has to have emptied the list before the manager goes away.
    QuestManager::~QuestManager() { VerifyText(m_SentQuests.Size() == 0, u"sentQuests.Size() == 0"); }

    // Reading and writing share this one body, so the names and their order can't drift apart. The
    // two names are part of the saved format, and changing one breaks the match with existing
    // saves.
    template <class IO>
    void QuestManager::Transfer(IO& io)
    {
        TransferEntityPtrList(io, u"sentQuests", m_SentQuests);
        io.Object(u"sentQuestTimes", m_SentQuestTimes);
    }

    void QuestManager::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void QuestManager::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Covers the same two members that Transfer saves. State added to the manager that influences
    // the simulation belongs in both places.
    uint32_t QuestManager::GetCheckSum() const
    {
        uint32_t sum = CalculateEntityListCheckSum(m_SentQuests);
        for (const float time : m_SentQuestTimes)
        {
            sum += CalculateCheckSum(time);
        }
        return sum;
    }

    void QuestManager::PostLoad() { DropUnresolved(m_SentQuests); }

    Galaxy* QuestManager::GetGalaxy() const { return m_pOwner != nullptr ? GalaxyOf(m_pOwner) : nullptr; }

    IPlayer* QuestManager::GetOwnerPlayer() const { return PlayerOf(m_pOwner); }

    // Looks among all players rather than just the normal ones, so the pirate player's index works
    // too. An index out of range, including the -1 that GetOwnIndex gives without an owner, yields
    // null; the yes-or-no helpers below turn that into false.
    IPlayer* QuestManager::GetPlayer(int playerIndex) const
    {
        const Galaxy* galaxy = GetGalaxy();
        const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        return players != nullptr && playerIndex >= 0 && playerIndex < players->GetAllPlayersCount()
                   ? PlayerOf(players->GetAnyPlayer(playerIndex))
                   : nullptr;
    }

    int QuestManager::GetOwnIndex() const
    {
        const IPlayer* owner = GetOwnerPlayer();
        return owner != nullptr ? owner->GetPlayerIndex() : -1;
    }

    bool QuestManager::IsComputer(int playerIndex) const
    {
        const IPlayer* player = GetPlayer(playerIndex);
        return player != nullptr && player->IsPlayerAIControlActive();
    }

    // A missing player doesn't count as lost. The status methods catch it with the IsInGame test
    // that accompanies this one, since that is false for a missing player.
    bool QuestManager::HasLost(int playerIndex) const
    {
        const IPlayer* player = GetPlayer(playerIndex);
        return player != nullptr && player->GetVictoryStatus() == IPlayer::VICTORY_LOST;
    }

    bool QuestManager::IsInGame(int playerIndex) const
    {
        const IPlayer* player = GetPlayer(playerIndex);
        return player != nullptr && player->IsInGame();
    }

    // Asks the player's setup slot, not the player itself as IsInGame does. ChooseQuestTarget
    // relies on this one when it gathers targets.
    bool QuestManager::IsSlotInGame(int playerIndex) const
    {
        const IPlayer* player = GetPlayer(playerIndex);
        const PlayerSetupSlot* slot = player != nullptr ? player->GetPlayerSetupSlot() : nullptr;
        return slot != nullptr && slot->IsInGame();
    }

    bool QuestManager::HasDiscovered(int playerIndex) const
    {
        const IPlayer* owner = GetOwnerPlayer();
        return owner != nullptr && playerIndex >= 0 && playerIndex < owner->GetSensorInfo().Size() &&
               owner->GetSensorInfo().Get(playerIndex).isDiscovered;
    }

    // Checks that the player exists before asking the owner, so a bad index means not allied. The
    // question is put in the simulation context, because the answer steers which quests are
    // created.
    bool QuestManager::IsAlliedWith(int playerIndex, int allianceType) const
    {
        const IPlayer* owner = GetOwnerPlayer();
        return owner != nullptr && GetPlayer(playerIndex) != nullptr &&
               owner->IsAllied(playerIndex, AllianceType::Enum(allianceType), UISimulationContext::Simulation);
    }

    // Asks about the owner's own pirate quest, as the raid info is looked up by the sender's
    // index. Without a raid system the answer is false, and GetReceiverStatus then reports the
    // pirates as lost.
    bool QuestManager::IsPirateBusy() const
    {
        const Galaxy* galaxy = GetGalaxy();
        const PirateRaidSystem* raids = galaxy != nullptr ? galaxy->GetPirateRaidSystem() : nullptr;
        const PirateQuestInfo* info = raids != nullptr ? raids->GetQuestInfo(GetOwnIndex()) : nullptr;
        return info != nullptr && info->isDoingPirateQuest;
    }

    // Returns the first match, which is enough because a sender is meant to have one quest per
    // receiver. A finished quest is still found here until UpdateQuests erases it.
    Entity* QuestManager::GetSentQuest(int receiverIndex) const
    {
        for (Entity* quest : m_SentQuests)
        {
            const IQuest* part = QuestOf(quest);
            if (part != nullptr && part->GetReceiverPlayerIndex() == receiverIndex)
            {
                return quest;
            }
        }
        return nullptr;
    }

    bool QuestManager::HasSentAnyQuests(int playerIndex) const
    {
        return playerIndex >= 0 && playerIndex < m_SentQuestTimes.Size() && m_SentQuestTimes[playerIndex] >= 0.0f;
    }

    // The time is written when UpdateQuests removes a quest, or by Reset, and not at the moment of
    // sending. It must be read only after HasSentAnyQuests has said yes; otherwise the check
    // reports it and -1 comes back.
    float QuestManager::GetLastQuestSentTime(int playerIndex) const
    {
        return VerifyText(HasSentAnyQuests(playerIndex), u"HasSentAnyQuests(playerIndex)") ? m_SentQuestTimes[playerIndex]
                                                                                          : -1.0f;
    }

    // Gifts and envoys are the two types that may name the sender as the target. For the rest,
    // GetCanOfferQuestStatusForTarget refuses the sender, and also a target with which a computer
    // receiver has a cease fire.
    bool QuestManager::QuestTypeHasEnemyTarget(int questType)
    {
        return questType != QuestType::GiveResources && questType != QuestType::SendEnvoy;
    }

    // Decides whether the owner can send anything, before a receiver is considered. A missing
    // owner is reported as YouHaveLost, so an OK also guarantees that GetOwnerPlayer isn't null;
    // GetReceiverStatus and UpdateAIQuests dereference it on that basis. Computer players skip the
    // research conditions.
    CanOfferQuestStatus::Enum QuestManager::GetSenderStatus(bool isPirate) const
    {
        const IPlayer* owner = GetOwnerPlayer();
        const int own = GetOwnIndex();
        if (owner == nullptr || HasLost(own))
        {
            return QuestOfferStatus::YouHaveLost;
        }
        const bool computer = owner->IsPlayerAIControlActive();
        if (isPirate)
        {
            if (!computer && !owner->GetResearchBoolModifier(ResearchBoolModifierType::AllowPirateMissions))
            {
                return QuestOfferStatus::NeedMoreResearch;
            }
            const Galaxy* galaxy = GetGalaxy();
            const PirateRaidSystem* raids = galaxy != nullptr ? galaxy->GetPirateRaidSystem() : nullptr;
            // Without a raid system the minimum is 0, so credits don't stop the offer here;
            // GetReceiverStatus turns it down afterwards.
            const float minCost = raids != nullptr ? float(raids->GetMinRaidCost()) : 0.0f;
            return owner->GetResourceAmount(Resource::Credits) < minCost ? QuestOfferStatus::NotEnoughCredits : QuestOfferStatus::OK;
        }
        if (own > 9)
        {
            return QuestOfferStatus::InvalidPlayer;
        }
        if (computer)
        {
            const Galaxy* galaxy = GetGalaxy();
            const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
            // A computer player needs at least three normal players in the game: with two it gets
            // NotEnoughPlayers, with three OK. Human senders aren't held to this and need the
            // research instead.
            return players == nullptr || players->GetNumNormalPlayersInGame() < 3 ? QuestOfferStatus::NotEnoughPlayers
                                                                                 : QuestOfferStatus::OK;
        }
        return owner->GetResearchBoolModifier(ResearchBoolModifierType::AllowMissionOffers) ? QuestOfferStatus::OK
                                                                                           : QuestOfferStatus::NeedMoreResearch;
    }

    // Judges the receiver without looking at a target or a quest type. It must run after
    // GetSenderStatus has returned OK, because the owner is used further down without a null
    // check. The first condition that fails gives the reason, so reordering the tests changes what
    // the caller is told.
    CanOfferQuestStatus::Enum QuestManager::GetReceiverStatus(int r, bool isPirate) const
    {
        const IQuest* existing = QuestOf(GetSentQuest(r));
        // A quest that has run out of time, is done or has succeeded doesn't block the receiver in
        // this check, even while it is still in the list.
        const bool finished = existing != nullptr &&
                              (existing->GetTimeRemaining() <= 0.0f || existing->IsDone() || existing->IsSuccess());
        const Galaxy* galaxy = GetGalaxy();
        if (r == GetOwnIndex() || galaxy == nullptr)
        {
            return QuestOfferStatus::InvalidPlayer;
        }
        // With locked teams, a receiver must hold a peace treaty with the sender. Pirate offers
        // are exempt, since the pirates aren't bound by the teams.
        if (!isPirate && galaxy->AreTeamsLocked() && !IsAlliedWith(r, QUEST_PEACE_TREATY))
        {
            return QuestOfferStatus::LockedTeams;
        }
        if (existing != nullptr && !finished)
        {
            return QuestOfferStatus::AlreadyOfferedQuest;
        }
        if (HasLost(r))
        {
            return QuestOfferStatus::PlayerHasLost;
        }
        if (!IsInGame(r) || (isPirate && !galaxy->GetGalaxySetup().gameOptions.arePiratesActive))
        {
            return QuestOfferStatus::PlayerNotActive;
        }
        const IPlayer* owner = GetOwnerPlayer();
        const bool computer = owner->IsPlayerAIControlActive();
        if (!isPirate)
        {
            if (!HasDiscovered(r))
            {
                return QuestOfferStatus::HaventDiscoveredPlayer;
            }
            return computer || owner->GetResearchBoolModifier(ResearchBoolModifierType::AllowMissionOffers)
                       ? QuestOfferStatus::OK
                       : QuestOfferStatus::NeedMoreResearch;
        }
        if (!computer && !owner->GetResearchBoolModifier(ResearchBoolModifierType::AllowPirateMissions))
        {
            return QuestOfferStatus::NeedMoreResearch;
        }
        if (IsPirateBusy())
        {
            return QuestOfferStatus::PiratesBusy;
        }
        const PirateRaidSystem* raids = galaxy->GetPirateRaidSystem();
        // Raid state 0 is treated as the pirates being out of the game, just like having no raid
        // system at all.
        return raids == nullptr || raids->GetState() == 0 ? QuestOfferStatus::PiratesHaveLost : QuestOfferStatus::OK;
    }

    // Holds the conditions that depend on the quest type; the general ones are tested by
    // GetCanOfferQuestStatusForTarget before it calls here. Of the known types, pirates can take
    // those of the default branch, where the sender may not be the target.
    CanOfferQuestStatus::Enum QuestManager::GetQuestTypeStatus(int r, int t, int questType, bool isPirate) const
    {
        switch (questType)
        {
        case QuestType::GiveResources:
        {
            if (isPirate)
            {
                return QuestOfferStatus::InvalidPlayer;
            }
            const IPlayer* receiver = GetPlayer(r);
            // A computer receiver can be asked for resources at once, while a human one needs the
            // research for demands and gifts. The status then speaks of the receiver's research,
            // not the sender's.
            if (IsComputer(r))
            {
                return QuestOfferStatus::OK;
            }
            return receiver != nullptr &&
                           receiver->GetResearchBoolModifier(ResearchBoolModifierType::AllowResourceDemandAndGifts)
                       ? QuestOfferStatus::OK
                       : QuestOfferStatus::PlayerNeedsMoreResearch;
        }
        case QuestType::KillShips:
        case QuestType::KillCapitalShips:
        case QuestType::KillCivilianStructures:
        case QuestType::KillTacticalStructures:
            return isPirate ? QuestOfferStatus::InvalidPlayer : QuestOfferStatus::OK;
        case QuestType::SendEnvoy:
        {
            const IPlayer* receiver = GetPlayer(r);
            // An envoy goes to the sender, so the target has to be the owner, and the receiver
            // must already have a cease fire with that target. The alliance is tested first: a
            // wrong target without one is reported as InvalidPlayer, not InvalidTarget.
            if (receiver == nullptr || !receiver->IsAllied(t, AllianceType::CeaseFire, UISimulationContext::Simulation))
            {
                return QuestOfferStatus::InvalidPlayer;
            }
            return t != GetOwnIndex() ? QuestOfferStatus::InvalidTarget : QuestOfferStatus::OK;
        }
        default:
            return t == GetOwnIndex() ? QuestOfferStatus::InvalidTarget : QuestOfferStatus::OK;
        }
    }

    // Tells whether the active player on this machine has explored at least one planet of the
    // target. With full visibility, or with no active player, owning a planet is enough. A target
    // without planets gives false.
    bool QuestManager::TargetHasKnownPlanet(int t) const
    {
        const IPlayer* target = GetPlayer(t);
        if (target == nullptr)
        {
            return false;
        }
        for (Entity* planet : target->GetOwnedPlanets())
        {
            const Galaxy* galaxy = planet->GetGalaxy();
            if (galaxy == nullptr || galaxy->IsFullVisibilityEnabled())
            {
                return true;
            }
            const int local = galaxy->GetActivePlayerIndex();
            if (local < 0)
            {
                return true;
            }
            IOrbitBody* body = planet->GetIOrbitBodyPtr();
            const PlayerOrbitBodyInfo* info = body != nullptr ? body->GetPlayerOrbitBodyInfo(local) : nullptr;
            if (info != nullptr && info->IsExplored())
            {
                return true;
            }
        }
        return false;
    }

    // The complete test for one receiver, target and type, used by HasValidTarget for the player's
    // choices and by OfferRandomQuest before a computer's quest is kept. It returns the first
    // failing reason, so the order decides which message wins. A quest already listed for the
    // receiver blocks here even if it has finished.
    CanOfferQuestStatus::Enum QuestManager::GetCanOfferQuestStatusForTarget(int r, int t, int questType,
                                                                            bool isPirate) const
    {
        const Galaxy* galaxy = GetGalaxy();
        const IPlayer* owner = GetOwnerPlayer();
        const int own = GetOwnIndex();
        // 1 - 3.
        if (r == own || galaxy == nullptr || owner == nullptr)
        {
            return QuestOfferStatus::InvalidPlayer;
        }
        if (GetSentQuest(r) != nullptr)
        {
            return QuestOfferStatus::AlreadyOfferedQuest;
        }
        const bool enemyTarget = QuestTypeHasEnemyTarget(questType);
        if (r == t || HasLost(t) || !IsInGame(t) || (enemyTarget && t == own))
        {
            return QuestOfferStatus::InvalidTarget;
        }
        // 4 - 6.
        if (!isPirate && galaxy->AreTeamsLocked() && !IsAlliedWith(r, QUEST_PEACE_TREATY))
        {
            return QuestOfferStatus::LockedTeams;
        }
        const IPlayer* receiver = GetPlayer(r);
        // A computer receiver isn't asked to act against somebody it has a cease fire with. Gifts
        // and envoys pass, because their target isn't an enemy.
        if (IsComputer(r) && receiver != nullptr && receiver->HasAllianceFlag(t, AllianceType::CeaseFire) &&
            enemyTarget)
        {
            return QuestOfferStatus::InvalidTarget;
        }
        if (t > 9)
        {
            return QuestOfferStatus::InvalidTarget;
        }
        // 7 - 10.
        if (HasLost(r))
        {
            return QuestOfferStatus::PlayerHasLost;
        }
        if (!IsInGame(r) || (isPirate && !galaxy->GetGalaxySetup().gameOptions.arePiratesActive))
        {
            return QuestOfferStatus::PlayerNotActive;
        }
        const bool computer = owner->IsPlayerAIControlActive();
        // Computer players don't send quests to each other, so a computer's offers reach only
        // players that aren't under computer control.
        if (computer && IsComputer(r))
        {
            return QuestOfferStatus::InvalidPlayer;
        }
        if (!isPirate)
        {
            if (!HasDiscovered(r))
            {
                return QuestOfferStatus::HaventDiscoveredPlayer;
            }
            if (!computer && !owner->GetResearchBoolModifier(ResearchBoolModifierType::AllowMissionOffers))
            {
                return QuestOfferStatus::NeedMoreResearch;
            }
        }
        else
        {
            if (!computer && !owner->GetResearchBoolModifier(ResearchBoolModifierType::AllowPirateMissions))
            {
                return QuestOfferStatus::NeedMoreResearch;
            }
            if (IsPirateBusy())
            {
                return QuestOfferStatus::PiratesBusy;
            }
        }
        // 11 - 14.
        const QuestOfferStatus::Enum typeStatus = GetQuestTypeStatus(r, t, questType, isPirate);
        if (typeStatus != QuestOfferStatus::OK)
        {
            return typeStatus;
        }
        // Limited to the active player because TargetHasKnownPlanet reads that player's
        // exploration. For other senders its answer would concern the wrong player.
        if (own == galaxy->GetActivePlayerIndex() && questType == QuestType::BombAnyPlanet && !TargetHasKnownPlanet(t))
        {
            return QuestOfferStatus::NoTargetPlanetsFound;
        }
        if (computer && HasSentAnyQuests(r))
        {
            const float between = owner->GetDiplomacyAI().GetDef().timeBetweenQuests;
            // The wait must be exceeded, not just reached. With a wait of 60 and a last quest
            // removed at 100, an offer at 160 is refused and one at 161 passes. A receiver with no
            // recorded time skips the wait.
            if (!(QuestManagerNow() - GetLastQuestSentTime(r) > between))
            {
                return QuestOfferStatus::InvalidPlayer;
            }
        }
        return QuestOfferStatus::OK;
    }

    // Type -1 stands for any type and makes the method call itself once per real type. Otherwise
    // it tries the normal players as targets, including the sender, which gifts and envoys need,
    // and stops at the first that fits.
    bool QuestManager::HasValidTarget(int r, int questType, bool isPirate) const
    {
        if (questType == -1)
        {
            for (int type = 0; type < QuestType::EnumSize; ++type)
            {
                if (HasValidTarget(r, type, isPirate))
                {
                    return true;
                }
            }
            return false;
        }
        for (int t = 0; t < QUEST_NORMAL_PLAYER_COUNT; ++t)
        {
            if (GetCanOfferQuestStatusForTarget(r, t, questType, isPirate) == QuestOfferStatus::OK)
            {
                return true;
            }
        }
        return false;
    }

    // Goes from cheap to costly: sender, receiver, then types and targets. For pirates one valid
    // target is enough. For normal quests a valid type must also be affordable, and the last line
    // separates having targets but too few resources from having no targets.
    CanOfferQuestStatus::Enum QuestManager::GetCanOfferQuestStatus(int r, bool isPirate) const
    {
        QuestOfferStatus::Enum status = GetSenderStatus(isPirate);
        if (status != QuestOfferStatus::OK)
        {
            return status;
        }
        status = GetReceiverStatus(r, isPirate);
        if (status != QuestOfferStatus::OK)
        {
            return status;
        }
        if (isPirate)
        {
            return HasValidTarget(r, -1, true) ? QuestOfferStatus::OK : QuestOfferStatus::NoTargetPlanetsFound;
        }
        const IPlayer* owner = GetOwnerPlayer();
        bool anyValid = false;
        for (int type = 0; type < QuestType::EnumSize; ++type)
        {
            if (HasValidTarget(r, type, false))
            {
                anyValid = true;
                if (owner->GetDiplomacyAI().CanAffordQuest(type, 0))
                {
                    return QuestOfferStatus::OK;
                }
            }
        }
        return anyValid ? QuestOfferStatus::CannotAffordAnyQuest : QuestOfferStatus::NoValidTargets;
    }

    // Takes the first quest definition of the type, so the order of the definition list matters
    // when several share one. A reference is returned only if it has a quest part and a
    // definition, which lets CreateQuestOfType dereference both.
    Entity* QuestManager::GetQuestRefOfType(int questType) const
    {
        if (g_EntitySystem == nullptr)
        {
            return nullptr;
        }
        for (const EntityDefName& name : g_EntitySystem->GetDefNames(AllDefNameEntitySystemHelper::List::Quests))
        {
            Entity* ref = g_EntitySystem->GetEntityRefForPlayer(name, -1);
            const IQuest* quest = QuestOf(ref);
            const IQuestDefinition* def = quest != nullptr ? quest->GetQuestDefinition() : nullptr;
            if (def != nullptr && def->questType == questType)
            {
                return ref;
            }
        }
        return nullptr;
    }

    // Makes the entity and sets its target and the one term its type needs, but neither starts nor
    // lists it; the caller does both. The two kinds of failure differ: null means nothing was
    // created, while an entity without a quest part comes back unchanged.
    Entity* QuestManager::CreateQuest(const IQuestDefinition& definition, const EntityDefName& definitionName,
                                      int targetIndex, const Price& price, float killValue)
    {
        Galaxy* galaxy = GetGalaxy();
        const int type = definition.questType;
        if (galaxy == nullptr || !VerifyText(type >= 0 && type < QuestType::EnumSize, u"false"))
        {
            return nullptr;
        }
        Entity* entity = galaxy->CreateEntity(definitionName);
        IQuest* quest = QuestOf(entity);
        if (quest == nullptr)
        {
            return entity;
        }
        quest->SetTargetPlayerIndex(targetIndex);
        switch (type)
        {
        case QuestType::BombAnyPlanet:
            // The killValue argument is ignored for this type, and 1 is set instead.
            // CreateQuestFromInfo writes the offer's own value over it afterwards.
            quest->SetValueToKillRemaining(1.0f);
            break;
        case QuestType::GiveResources:
            quest->SetPriceRemaining(price);
            break;
        case QuestType::SendEnvoy:
            break;
        default:
            quest->SetValueToKillRemaining(killValue);
            break;
        }
        return entity;
    }

    Entity* QuestManager::CreateQuestOfType(int questType, int receiverIndex)
    {
        if (!VerifyText(questType >= 0 && questType < QuestType::EnumSize, u"false"))
        {
            return nullptr;
        }
        Entity* ref = GetQuestRefOfType(questType);
        if (ref == nullptr)
        {
            return nullptr;
        }
        // The receiver is passed as the target as well. When the call comes from
        // CreateQuestFromInfo, the offer's real target replaces it straight afterwards.
        Entity* entity = CreateQuest(*QuestOf(ref)->GetQuestDefinition(), ref->GetDef()->name, receiverIndex,
                                     Price(), 0.0f);
        StartOfferedQuest(entity, GetOwnIndex(), receiverIndex);
        return entity;
    }

    Entity* QuestManager::CreateQuestFromInfo(const QuestInfo& offer)
    {
        // The quest is made from its level's definition, so that a saved game
        // brings it back with that definition (not the type's first).
        const IPlayer* owner = GetOwnerPlayer();
        const EntityDefName* levelName =
            owner != nullptr ? QuestLevelName(owner->GetDiplomacyAI().GetDef(), offer.type, offer.level) : nullptr;
        Entity* levelRef = levelName != nullptr && g_EntitySystem != nullptr
                               ? g_EntitySystem->GetEntityRefForPlayer(*levelName, -1)
                               : nullptr;
        const IQuest* levelQuest = QuestOf(levelRef);
        // A level name is used only if its definition really has the offered type. Otherwise, as
        // for a level outside the tuning's list, the first definition of the type is taken.
        const bool isLevelOfType = levelQuest != nullptr && levelQuest->GetQuestType() == offer.type;
        Entity* entity = nullptr;
        if (isLevelOfType)
        {
            entity = CreateQuest(*levelQuest->GetQuestDefinition(), levelRef->GetDef()->name, offer.receiverIndex,
                                 Price(), 0.0f);
            StartOfferedQuest(entity, GetOwnIndex(), offer.receiverIndex);
        }
        else
        {
            entity = CreateQuestOfType(offer.type, offer.receiverIndex);
        }
        IQuest* quest = QuestOf(entity);
        if (quest == nullptr)
        {
            return entity;
        }
        // The offer's terms overwrite what CreateQuest set from the definition, so these calls
        // have to come after the creation. In both branches it was given an empty price and a kill
        // value of 0 as placeholders.
        quest->SetTargetPlayerIndex(offer.targetIndex);
        quest->SetOverrideDuration(offer.duration);
        quest->SetValueToKillRemaining(offer.killValue);
        quest->SetOverrideReward(offer.reward);
        quest->SetPriceRemaining(offer.price);
        quest->SetPirateQuest(offer.isPirateQuest);
        quest->SetPlanetId(offer.planetID);
        return entity;
    }

    void QuestManager::Append(Entity& quest) { m_SentQuests.PushBack(&quest); }

    // Announces a quest that Append has already put in the list. The check requires it to be the
    // very quest GetSentQuest finds for its receiver; if it is missing, or another for that
    // receiver comes first, the notice, the statistics and the start time are all skipped.
    void QuestManager::AddSentQuest(Entity& quest)
    {
        IQuest* part = QuestOf(&quest);
        if (!VerifyText(part != nullptr && GetSentQuest(part->GetReceiverPlayerIndex()) == &quest,
                        u"GetSentQuest(quest->GetIQuestPtr()->GetReceiverPlayerIndex()) == quest"))
        {
            return;
        }
        const Galaxy* galaxy = GetGalaxy();
        IPlayer* receiver = GetPlayer(part->GetReceiverPlayerIndex());
        const int local = galaxy != nullptr ? galaxy->GetActivePlayerIndex() : -1;
        // The message and the HUD notice concern the person at this machine, so they appear only
        // where the active player is the receiver. What follows the block doesn't depend on the
        // active player and runs on every machine.
        if (galaxy != nullptr && local >= 0 && local == part->GetReceiverPlayerIndex())
        {
            if (GameEventSystem* events = galaxy->GetGameEventSystem())
            {
                const IPlayer* owner = GetOwnerPlayer();
                FixedString<512> text;
                String::Format(text, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_QUESTADDED"),
                               owner != nullptr ? owner->GetName().Get() : u"");
                // Activating the event opens the player screen on the quest's sender.
                events->AddGameEvent(GameEvent(GameEventType::QuestAdded, text.Get(),
                                               GameEventFocusAction(GameEventFocusActionType::OpenPlayerWindow,
                                                                    GetOwnIndex())));
            }
            galaxy->GetHudNotices().OnQuestReceived(GetOwnIndex());
        }
        if (receiver != nullptr)
        {
            receiver->GetPlayerMiscStats().Add(PlayerStats::MISC_QUESTS_RECEIVED, 1.0f);
        }
        // Quests started through StartOfferedQuest, which include the computer's pirate quests,
        // count their time from now. Those from CreateRandomQuest lack the flag and keep the start
        // they already have.
        if (part->IsPlayerCreatedQuest())
        {
            part->SetStartTime(QuestManagerNow());
        }
    }

    // Checks an offer before anything is built from it. The acting player, the named sender and
    // this manager's owner must be one and the same, so a player can't send in another's name.
    // Receiver and target must exist and differ, and amounts must be finite and not negative.
    bool QuestManager::IsValidOffer(int actingPlayerIndex, const QuestInfo& offer) const
    {
        const IPlayer* owner = GetOwnerPlayer();
        if (owner == nullptr || offer.senderIndex != actingPlayerIndex || offer.senderIndex != GetOwnIndex())
        {
            return false;
        }
        if (offer.type < 0 || offer.type >= QuestType::EnumSize)
        {
            return false;
        }
        // A pirate quest names no level of the tuning's lists.
        if (!offer.isPirateQuest && QuestLevelName(owner->GetDiplomacyAI().GetDef(), offer.type, offer.level) == nullptr)
        {
            return false;
        }
        if (GetPlayer(offer.receiverIndex) == nullptr || GetPlayer(offer.targetIndex) == nullptr ||
            offer.receiverIndex == offer.targetIndex)
        {
            return false;
        }
        // Zero is fine for rewards, prices and kill values, but a duration of zero is refused
        // separately because IsQuestAmount lets it through.
        return IsQuestPrice(offer.reward) && IsQuestPrice(offer.price) && IsQuestAmount(offer.killValue) &&
               IsQuestAmount(offer.duration) && offer.duration != 0.0f;
    }

    bool QuestManager::SendQuest(int actingPlayerIndex, const QuestInfo& offer)
    {
        if (!VerifyText(IsValidOffer(actingPlayerIndex, offer), u"A quest offer was refused: its sender, type, level, "
                                                                 u"players or terms do not hold."))
        {
            return false;
        }
        Entity* quest = CreateQuestFromInfo(offer);
        if (quest == nullptr)
        {
            return false;
        }
        Append(*quest);
        AddSentQuest(*quest);
        return true;
    }

    // Response 0 rejects the quest, and other values change nothing here. The quest is ended but
    // not removed; the sender's UpdateQuests clears it from the list. An unknown sender, or one
    // with no quest for the acting player, is ignored.
    void QuestManager::RespondToQuest(const Galaxy& galaxy, int actingPlayerIndex, int senderIndex, int response)
    {
        const PlayerSystem* players = galaxy.GetPlayerSystem();
        IPlayer* sender = players != nullptr && senderIndex >= 0 && senderIndex < QUEST_NORMAL_PLAYER_COUNT
                              ? PlayerOf(players->GetNormalPlayer(senderIndex))
                              : nullptr;
        // Looked up by the acting player: nobody answers for the receiver.
        IQuest* quest = sender != nullptr ? QuestOf(sender->GetDiplomacyAI().GetQuestManager().GetSentQuest(actingPlayerIndex))
                                          : nullptr;
        if (quest != nullptr && response == 0)
        {
            quest->End(QuestEndReason::Rejected);
        }
    }

    // Skips an entity that is already being released, so it isn't handed to the galaxy twice. The
    // list isn't touched, so the caller has to erase the pointer itself or it would dangle.
    void QuestManager::ReleaseQuest(Entity& quest) const
    {
        Galaxy* galaxy = GalaxyOf(&quest);
        if (galaxy != nullptr && !galaxy->IsEntityBeingReleased(quest))
        {
            galaxy->ReleaseEntity(quest);
        }
    }

    // Works in two passes: expired quests are ended first, then finished ones are erased. A quest
    // that becomes done in the first pass, or was ended by an event since the last update,
    // therefore leaves the list in this same call.
    void QuestManager::UpdateQuests()
    {
        for (Entity* quest : m_SentQuests)
        {
            IQuest* part = QuestOf(quest);
            if (part != nullptr && part->GetTimeRemaining() <= 0.0f)
            {
                part->End(QuestEndReason::Failed);
            }
        }
        const float now = QuestManagerNow();
        for (auto it = m_SentQuests.Begin(); it != m_SentQuests.End();)
        {
            Entity* quest = *it;
            const IQuest* part = QuestOf(quest);
            if (part == nullptr || !part->IsDone())
            {
                ++it;
                continue;
            }
            // The quest part is still read after the erase, which is fine because the list holds
            // only pointers. ReleaseQuest must stay last, since the part belongs to the entity it
            // gives up.
            it = m_SentQuests.Erase(it);
            // Pirate quests leave no time behind, so they don't feed the wait between quests that
            // GetCanOfferQuestStatusForTarget applies.
            if (!part->IsPirateQuest())
            {
                const int r = part->GetReceiverPlayerIndex();
                if (VerifyText(r >= 0 && r < m_SentQuestTimes.Size(), u"i < MAX_SIZE"))
                {
                    m_SentQuestTimes[r] = now;
                }
            }
            ReleaseQuest(*quest);
        }
    }

    void QuestManager::UpdateAIQuests()
    {
        if (GetSenderStatus(false) != QuestOfferStatus::OK)
        {
            return;
        }
        IPlayer* owner = GetOwnerPlayer();
        for (int i = 0; i < QUEST_NORMAL_PLAYER_COUNT; ++i)
        {
            PlayerDiplomacyAI::PlayerInfo* info = owner->GetDiplomacyAI().GetPlayerInfo(i);
            // The delay counts calls, not seconds. With a count of 2 the next two calls lower it
            // to 1 and 0 and skip the player, and the third makes an offer. A player without info
            // is offered a quest at once.
            if (info != nullptr && info->missionOfferDelayCount > 0)
            {
                --info->missionOfferDelayCount;
                continue;
            }
            // The owner's own index passes through here too; a quest made for it is turned away by
            // the status check in OfferRandomQuest.
            OfferRandomQuest(i);
        }
    }

    // The quest is created first and checked afterwards, because its type and target are known
    // only once they are drawn. A refused quest is released but has still used up random draws;
    // checking earlier would shift later draws from the shared deterministic stream.
    Entity* QuestManager::OfferRandomQuest(int receiverIndex)
    {
        Entity* quest = CreateRandomQuest(receiverIndex, false);
        const IQuest* part = QuestOf(quest);
        if (part == nullptr)
        {
            return nullptr;
        }
        if (GetCanOfferQuestStatusForTarget(receiverIndex, part->GetTargetPlayerIndex(), part->GetQuestType(), false) !=
            QuestOfferStatus::OK)
        {
            ReleaseQuest(*quest);
            return nullptr;
        }
        Append(*quest);
        AddSentQuest(*quest);
        return quest;
    }

    // Picks with a chance proportional to weight. With weights 1 and 3 the total is 4; a draw of
    // 2.5 passes the first sum of 1 and stops at the second, 4. Candidates must have a quest part
    // and a definition, which CreateRandomQuest ensures.
    Entity* QuestManager::PickWeightedQuest(const EntityList& candidates) const
    {
        float total = 0.0f;
        for (const Entity* ref : candidates)
        {
            total += QuestOf(ref)->GetQuestDefinition()->weight;
        }
        // An empty list or weights that add up to 0 end here, before the stream is touched, so
        // such a call uses no draw.
        if (!(total > 0.0f))
        {
            return nullptr;
        }
        const float r = g_Core.GetDeterministicRandomStream().RandomFloat(0.0f, total);
        float sum = 0.0f;
        for (Entity* ref : candidates)
        {
            sum += QuestOf(ref)->GetQuestDefinition()->weight;
            if (sum >= r)
            {
                return ref;
            }
        }
        // The running sum adds the same weights in the same order as the total, so it ends at the
        // total. Getting here would take a draw above that range.
        VerifyText(false, u"randQuestRef != NULL");
        return nullptr;
    }

    // Gathers the possible targets and draws one evenly, or returns -1 without drawing if there
    // are none. Peace treaty partners and players whose slot isn't in the game are left out. A
    // pirate quest then accepts everyone but the two parties; others need a discovered player that
    // the definition allows.
    int QuestManager::ChooseQuestTarget(int r, const IQuestDefinition& definition, bool isPirate) const
    {
        const Galaxy* galaxy = GetGalaxy();
        const int own = GetOwnIndex();
        FixedVector<int, QUEST_NORMAL_PLAYER_COUNT> candidates;
        for (int i = 0; i < QUEST_NORMAL_PLAYER_COUNT; ++i)
        {
            if (IsAlliedWith(i, QUEST_PEACE_TREATY) || !IsSlotInGame(i))
            {
                continue;
            }
            if (isPirate ? (i != r && i != own)
                         : HasDiscovered(i) && IQuestDefinition::IsTargetValid(
                                                   definition, false,
                                                   IQuestDefinition::TargetValidationForPlayer(own, r, i, galaxy)))
            {
                candidates.Add(i);
            }
        }
        if (candidates.Size() == 0)
        {
            return -1;
        }
        return candidates[g_Core.GetDeterministicRandomStream().RandomIndex(candidates.Size())];
    }

    // First keeps the definitions that suit the receiver, then draws one by weight, then a target
    // if the type needs one. Both draws come from the deterministic stream, so their order and
    // number are part of the simulation. The caller gets a started quest that is not yet listed,
    // and must append or release it.
    Entity* QuestManager::CreateRandomQuest(int r, bool isPirate)
    {
        const Galaxy* galaxy = GetGalaxy();
        if (galaxy == nullptr || g_EntitySystem == nullptr)
        {
            return nullptr;
        }
        const int own = GetOwnIndex();
        EntityList candidates;
        for (const EntityDefName& name : g_EntitySystem->GetDefNames(AllDefNameEntitySystemHelper::List::Quests))
        {
            Entity* ref = g_EntitySystem->GetEntityRefForPlayer(name, -1);
            const IQuest* quest = QuestOf(ref);
            const IQuestDefinition* def = quest != nullptr ? quest->GetQuestDefinition() : nullptr;
            if (def != nullptr &&
                IQuestDefinition::IsTargetValid(*def, true, IQuestDefinition::TargetValidationForPlayer(own, own, r, galaxy)))
            {
                candidates.PushBack(ref);
            }
        }
        Entity* ref = PickWeightedQuest(candidates);
        if (ref == nullptr)
        {
            return nullptr;
        }
        const IQuestDefinition& def = *QuestOf(ref)->GetQuestDefinition();
        Entity* entity = nullptr;
        switch (def.questType)
        {
        case QuestType::BombAnyPlanet:
        case QuestType::KillShips:
        case QuestType::KillCapitalShips:
        case QuestType::KillCivilianStructures:
        case QuestType::KillTacticalStructures:
        {
            const int t = ChooseQuestTarget(r, def, isPirate);
            // Leaving before CreateQuest means that there is no entity to release when no target
            // fits.
            if (t == -1)
            {
                return nullptr;
            }
            entity = CreateQuest(def, ref->GetDef()->name, t, Price(), def.valueToKill);
            break;
        }
        case QuestType::GiveResources:
            // For gifts and envoys the sender is the target, which is what GetQuestTypeStatus
            // requires of an envoy quest.
            entity = CreateQuest(def, ref->GetDef()->name, own, def.priceDemanded, 0.0f);
            break;
        case QuestType::SendEnvoy:
            entity = CreateQuest(def, ref->GetDef()->name, own, Price(), 0.0f);
            break;
        default:
            return nullptr;
        }
        if (IQuest* quest = QuestOf(entity))
        {
            quest->Start(own, r);
        }
        return entity;
    }

    // Has the computer player hire the pirates once the sender and receiver checks pass. It gives
    // up without a target, without a reward to offer or before the expansion gate is reached. No
    // random draw happens until CreatePirateQuest, so a step that gives up here leaves the stream
    // alone.
    void QuestManager::UpdateAIPirateQuest()
    {
        if (GetSenderStatus(true) != QuestOfferStatus::OK)
        {
            return;
        }
        const Galaxy* galaxy = GetGalaxy();
        const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        const IPlayer* pirate = players != nullptr ? PlayerOf(players->GetPiratePlayer()) : nullptr;
        if (pirate == nullptr || GetReceiverStatus(pirate->GetPlayerIndex(), true) != QuestOfferStatus::OK)
        {
            return;
        }
        const int t = ChoosePirateQuestTarget();
        const float amount = GetPirateQuestReward();
        if (t == -1 || amount == 0.0f || IsAlliedWith(t, QUEST_CEASE_FIRE) ||
            !GetOwnerPlayer()->HasReachedExpansionGate(5, 30.0f))
        {
            return;
        }
        if (Entity* quest = CreatePirateQuest(t, amount))
        {
            Append(*quest);
            AddSentQuest(*quest);
        }
    }

    // Chooses the player who thinks worst of the owner: the relationship is read from the other
    // player's side. Cease fire partners are skipped. The comparison is strict, so with values 3,
    // 1 and 1 the first of the two at 1 wins. Returns -1 if nobody qualifies.
    int QuestManager::ChoosePirateQuestTarget() const
    {
        const Galaxy* galaxy = GetGalaxy();
        const IPlayer* owner = GetOwnerPlayer();
        if (galaxy == nullptr || owner == nullptr)
        {
            return -1;
        }
        const int own = GetOwnIndex();
        // Starting at twice the maximum lets even a player at a positive maximum relationship be
        // chosen when there is no worse one.
        float best = 2.0f * owner->GetDiplomacyAI().GetDef().maxRelationship;
        int choice = -1;
        for (int i = 0; i < galaxy->GetPlayerCount(); ++i)
        {
            const IPlayer* player = GetPlayer(i);
            if (player == nullptr || i == own)
            {
                continue;
            }
            const float rel = player->GetDiplomacyAI().GetRelationship(own, true);
            if (rel < best && !IsAlliedWith(i, QUEST_CEASE_FIRE))
            {
                best = rel;
                choice = i;
            }
        }
        return choice;
    }

    // The reward depends on the difficulty's share of the current credits. At Hard, 5000 credits
    // give 500, and the raid system turns that into a raid cost it can sell. Easy and Medium keep
    // a share of 0. A result of 0 makes UpdateAIPirateQuest drop the offer.
    float QuestManager::GetPirateQuestReward() const
    {
        const IPlayer* owner = GetOwnerPlayer();
        const Galaxy* galaxy = GetGalaxy();
        const PirateRaidSystem* raids = galaxy != nullptr ? galaxy->GetPirateRaidSystem() : nullptr;
        if (owner == nullptr || raids == nullptr)
        {
            return 0.0f;
        }
        float share = 0.0f;
        switch (owner->GetComputerPlayerDifficulty())
        {
        case PlayerAIDifficulty::Easy:
        case PlayerAIDifficulty::Medium:
            break;
        case PlayerAIDifficulty::Hard:
            share = 0.1f;
            break;
        case PlayerAIDifficulty::Unfair:
            share = 0.2f;
            break;
        case PlayerAIDifficulty::Nightmare:
        case PlayerAIDifficulty::Impossible:
            share = 0.3f;
            break;
        default:
            VerifyText(false, u"false");
            return 0.0f;
        }
        return float(raids->GetAffordableRaidCost(owner->GetResourceAmount(Resource::Credits) * share));
    }

    Entity* QuestManager::CreatePirateQuest(int t, float amount)
    {
        const IPlayer* target = GetPlayer(t);
        const Galaxy* galaxy = GetGalaxy();
        const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        const IPlayer* pirate = players != nullptr ? PlayerOf(players->GetPiratePlayer()) : nullptr;
        if (target == nullptr || pirate == nullptr)
        {
            return nullptr;
        }
        const EntityList& planets = target->GetOwnedPlanets();
        // An empty list has to be caught before the draw. It also ensures that the walk below
        // finds a planet, because the drawn position lies within the list.
        if (planets.Size() == 0)
        {
            return nullptr;
        }
        const int pick = g_Core.GetDeterministicRandomStream().RandomIndex(planets.Size());
        int i = 0;
        const Entity* planet = nullptr;
        for (const Entity* candidate : planets)
        {
            if (i++ == pick)
            {
                planet = candidate;
                break;
            }
        }
        QuestInfo offer(true);
        offer.senderIndex = GetOwnIndex();
        offer.receiverIndex = pirate->GetPlayerIndex();
        offer.targetIndex = t;
        offer.type = QuestType::BombAnyPlanet;
        offer.reward = Price(amount, 0.0f, 0.0f);
        offer.duration = PIRATE_QUEST_DURATION;
        offer.planetID = planet->GetEntityID();
        // Level 0 makes CreateQuestFromInfo look for the first name in the tuning's list for this
        // quest type.
        offer.level = 0;
        return CreateQuestFromInfo(offer);
    }

    // Any planet of the target counts, whatever planet the quest names. With receiver 2 and target
    // 4, a bombing of 4's planet by 2 completes the quest, and one by 3 fails it. The planet must
    // still belong to the target when this is called, as the match uses its current owner.
    void QuestManager::OnPlanetBombed(int bomberIndex, const Entity& planet)
    {
        const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(&planet);
        for (Entity* quest : m_SentQuests)
        {
            IQuest* part = QuestOf(quest);
            if (part != nullptr && part->GetQuestType() == QuestType::BombAnyPlanet &&
                part->GetTargetPlayerIndex() == owner)
            {
                part->End(bomberIndex == part->GetReceiverPlayerIndex() ? QuestEndReason::Completed
                                                                        : QuestEndReason::Failed);
            }
        }
    }

    // Passes the gift to every listed quest without looking at type or receiver; the quests judge
    // for themselves whether it concerns them. The next two event methods work the same way,
    // unlike OnPlanetBombed, which does the matching here.
    void QuestManager::OnResourcesGiven(int giverIndex, const Price& price)
    {
        for (Entity* quest : m_SentQuests)
        {
            if (IQuest* part = QuestOf(quest))
            {
                part->OnResourcesGiven(price, giverIndex);
            }
        }
    }

    void QuestManager::OnResourcesGivenToPlayer(int giverIndex, int recipientIndex, const Price& price)
    {
        for (Entity* quest : m_SentQuests)
        {
            if (IQuest* part = QuestOf(quest))
            {
                part->OnResourcesGivenToPlayer(price, giverIndex, recipientIndex);
            }
        }
    }

    void QuestManager::OnEntityKilled(const Entity& killed, int killerIndex)
    {
        for (Entity* quest : m_SentQuests)
        {
            if (IQuest* part = QuestOf(quest))
            {
                part->OnEntityKilled(killed, killerIndex);
            }
        }
    }

    // The envoy's owner must be the quest's receiver and the destination its target, so an envoy
    // sent by a third player doesn't complete the quest.
    void QuestManager::OnEnvoyArrived(int envoyOwnerIndex, int destinationPlayerIndex)
    {
        for (Entity* quest : m_SentQuests)
        {
            IQuest* part = QuestOf(quest);
            if (part != nullptr && part->GetQuestType() == QuestType::SendEnvoy &&
                part->GetReceiverPlayerIndex() == envoyOwnerIndex &&
                part->GetTargetPlayerIndex() == destinationPlayerIndex)
            {
                part->End(QuestEndReason::Completed);
            }
        }
    }

    // The sender's loss is tested first and ends the whole list. Otherwise a quest ends only if
    // the loser is its target or its receiver. Ended quests stay listed until UpdateQuests removes
    // them.
    void QuestManager::OnPlayerLost(int playerIndex)
    {
        const int own = GetOwnIndex();
        for (Entity* quest : m_SentQuests)
        {
            IQuest* part = QuestOf(quest);
            if (part == nullptr)
            {
                continue;
            }
            if (playerIndex == own)
            {
                part->End(QuestEndReason::SenderLost);
            }
            else if (playerIndex == part->GetTargetPlayerIndex())
            {
                part->End(QuestEndReason::TargetLost);
            }
            else if (playerIndex == part->GetReceiverPlayerIndex())
            {
                part->End(QuestEndReason::ReceiverLost);
            }
        }
    }

    // Releases and forgets every sent quest. A null entry is erased too, so the loop is sure to
    // finish.
    void QuestManager::Reset()
    {
        while (m_SentQuests.Size() != 0)
        {
            Entity* quest = *m_SentQuests.Begin();
            if (quest != nullptr)
            {
                ReleaseQuest(*quest);
            }
            m_SentQuests.Erase(m_SentQuests.Begin());
        }
        const float now = QuestManagerNow();
        for (float& time : m_SentQuestTimes)
        {
            // The times become the present, not the -1 of a new manager. HasSentAnyQuests is then
            // true for each player, and a computer player must wait the full time between quests
            // before it offers one.
            time = now;
        }
    }

    // Puts a random quest in place of the receiver's current one, without the status checks a
    // normal offer goes through. The old quest is removed first, because AddSentQuest expects the
    // new one to be the receiver's first in the list.
    void QuestManager::GiveDebugQuest(int r, bool isPirate)
    {
        for (auto it = m_SentQuests.Begin(); it != m_SentQuests.End(); ++it)
        {
            const IQuest* part = QuestOf(*it);
            if (part != nullptr && part->GetReceiverPlayerIndex() == r)
            {
                ReleaseQuest(**it);
                m_SentQuests.Erase(it);
                // The loop has to stop here, since erasing leaves the iterator unusable.
                break;
            }
        }
        if (Entity* quest = CreateRandomQuest(r, isPirate))
        {
            Append(*quest);
            AddSentQuest(*quest);
        }
    }

    // The count in the heading covers all entries, while those without a quest part get no line,
    // so it can exceed the lines shown.
    void QuestManager::RenderDebug(DebugTextRender::StringList& lines) const
    {
        DebugTextRender::PrintWithColors(lines, u"%d quests sent...", int(m_SentQuests.Size()));
        for (const Entity* quest : m_SentQuests)
        {
            const IQuest* part = QuestOf(quest);
            if (part == nullptr)
            {
                continue;
            }
            FixedString<64> receiver;
            FixedString<64> target;
            IPlayer::GetPlayerLabel(part->GetReceiverPlayerIndex(), receiver);
            IPlayer::GetPlayerLabel(part->GetTargetPlayerIndex(), target);
            // A negative type has no name to look up and is printed as Invalid.
            const char16_t* typeName = part->GetQuestType() >= 0 ? QuestType::ToName(part->GetQuestType()) : u"Invalid";
            FixedString<256> line;
            String::Format(line, u"%s QuestType:%-20s TargetPlayer:%s TimeLeft:%.2f", receiver.Get(), typeName,
                           target.Get(), double(part->GetTimeRemaining()));
            DebugTextRender::AddString(lines, line.Get(), g_HUDColor.GetPlayerColor(part->GetReceiverPlayerIndex(), 1.0f),
                                       DebugTextRender::GetDefaultBackgroundColor());
        }
        DebugTextRender::PrintWithColors(lines, u"");
    }
}
