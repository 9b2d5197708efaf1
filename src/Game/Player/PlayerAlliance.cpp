/*
 * Holds this player's flags toward the other players, one per alliance type, and tells from them
 * who is ally, friend or enemy. A flag is one-sided: an alliance holds only while both players'
 * flags are set, so IsAllied also asks the other player. ChangeAlliance sets a flag, rebuilds the
 * partner lists of both sides, then tells the galaxy, the HUD, the player and the pact bonuses.
 * The partner lists follow from the flags, yet are archived and checksummed with them.
 * UpdateGracePeriods has to be called as time passes, because a grace period ends without any flag
 * changing.
 */
#include "Game/Player/PlayerAlliance.h"

#include "Game/Player/HasPlayerSide.h"

#include "Engine/Archive/ArchiveCountedField.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Debug/GalaxyDebugSwitches.h"
#include "Game/Entity/EntityLookups.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/HUD/GalaxyHudNotices.h"
#include "Game/Entity/Interfaces/ICargoShip.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Support/ArchivableEntityPtrList.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    namespace ArchiveCountedField
    {
        // 23 statuses of a bool, a float and a bool each.
        template <>
        inline constexpr int SMALLEST_ITEM_BYTES<PlayerAlliance::PerPlayerInfo> = AllianceType::EnumSize * 6;
    }

    namespace
    {
        // Without a galaxy the switch counts as off, so pending values stay visible in the
        // interface.
        bool IsForcingSimulationValues(const Entity* entity)
        {
            const Galaxy* galaxy = GalaxyOf(entity);
            return galaxy != nullptr && galaxy->GetDebugSwitches().IsForceShowSimulationValues();
        }

        // Guards the statuses array, since an enum value cast from an int can lie outside the
        // list.
        bool IsType(int type) { return type >= 0 && type < AllianceType::EnumSize; }
    }

    // Reads the fields in the order Write puts them, so the two must change together.
    // pendingChanges is in neither and isn't restored by a load.
    void PlayerAlliance::AllianceStatus::Read(Archive& archive)
    {
        archive.ReadBool(u"isAllied", isAllied);
        archive.ReadFloat(u"lastBrokenAllianceTime", lastBrokenAllianceTime);
        archive.ReadBool(u"forceHandleAllianceChangedWhenTimeExpired", forceHandleAllianceChangedWhenTimeExpired);
    }

    void PlayerAlliance::AllianceStatus::Write(Archive& archive)
    {
        archive.WriteBool(u"isAllied", isAllied);
        archive.WriteFloat(u"lastBrokenAllianceTime", lastBrokenAllianceTime);
        archive.WriteBool(u"forceHandleAllianceChangedWhenTimeExpired", forceHandleAllianceChangedWhenTimeExpired);
    }

    // isAllied is the simulation's value. Unless it is forced, pendingChanges decides what the
    // given context sees, so one flag can read differently in the interface and in the simulation.
    bool PlayerAlliance::AllianceStatus::IsAllied(UISimulationContext::Enum context, bool forceSimulationValues) const
    {
        return forceSimulationValues ? isAllied : pendingChanges.InContext(isAllied, context);
    }

    void PlayerAlliance::AllianceStatus::SetAllied(bool allied, float now)
    {
        VerifyText(now >= 0.0f, u"time >= 0.f");
        VerifyText(now >= lastBrokenAllianceTime, u"time >= lastBrokenAllianceTime");
        isAllied = allied;
        // Only clearing stamps the time and raises the mark that UpdateGracePeriods later takes
        // down. Setting the flag leaves the last break time as it was. Clearing at second 300
        // stores 300, whether or not the other side had agreed.
        if (!allied)
        {
            forceHandleAllianceChangedWhenTimeExpired = true;
            lastBrokenAllianceTime = now;
        }
    }

    uint32_t PlayerAlliance::AllianceStatus::GetCheckSum() const
    {
        return (isAllied ? 1u : 0u) + (forceHandleAllianceChangedWhenTimeExpired ? 1u : 0u) +
               CalculateCheckSum(lastBrokenAllianceTime);
    }

    // Each status is keyed by its type's name, so renaming a type changes the archive key. Write
    // walks the types in the same order.
    void PlayerAlliance::PerPlayerInfo::Read(Archive& archive)
    {
        for (int type = 0; type < AllianceType::EnumSize; ++type)
        {
            archive.ReadObject(AllianceType::ToName(type), statuses[type]);
        }
    }

    void PlayerAlliance::PerPlayerInfo::Write(Archive& archive)
    {
        for (int type = 0; type < AllianceType::EnumSize; ++type)
        {
            archive.WriteObject(AllianceType::ToName(type), statuses[type]);
        }
    }

    PlayerAlliance::PlayerAlliance(Entity* player)
        : m_pPlayerEntity(player)
    {
    }

    PlayerAlliance::~PlayerAlliance() = default;

    template <class IO>
    void PlayerAlliance::Transfer(IO& io)
    {
        io.Counted(u"playerCount", u"player", m_PerPlayerInfos);
        // Compiled in for reading only: a load into a used object starts from empty lists, while a
        // write must leave them as they are.
        if constexpr (IO::IS_READING)
        {
            m_TradePartnerPlayers.Clear();
            m_ShareExternalVisionPlayers.Clear();
            m_ShareInternalVisionPlayers.Clear();
            m_PeaceTreatyPlayers.Clear();
        }
        TransferEntityPtrList(io, u"tradePartnerPlayers", m_TradePartnerPlayers);
        TransferEntityPtrList(io, u"shareExternalVisionPlayers", m_ShareExternalVisionPlayers);
        TransferEntityPtrList(io, u"shareInternalVisionPlayers", m_ShareInternalVisionPlayers);
        TransferEntityPtrList(io, u"peaceTreatyPlayers", m_PeaceTreatyPlayers);
    }

    void PlayerAlliance::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlayerAlliance::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Covers the same state that Transfer archives, so a new field belongs in both. The addition
    // is unsigned and wraps by definition when it passes 32 bits.
    uint32_t PlayerAlliance::GetCheckSum() const
    {
        uint32_t sum = 0;
        for (const PerPlayerInfo& info : m_PerPlayerInfos)
        {
            for (const AllianceStatus& status : info.statuses)
            {
                sum += status.GetCheckSum();
            }
        }
        sum += CalculateEntityListCheckSum(m_TradePartnerPlayers);
        sum += CalculateEntityListCheckSum(m_ShareExternalVisionPlayers);
        sum += CalculateEntityListCheckSum(m_ShareInternalVisionPlayers);
        sum += CalculateEntityListCheckSum(m_PeaceTreatyPlayers);
        return sum;
    }

    // Entry i holds the flags toward player i, and the own index has an entry that stays unused. A
    // negative count leaves the size as it was.
    void PlayerAlliance::SetPlayerCount(int playerCount)
    {
        if (Verify(playerCount >= 0))
        {
            m_PerPlayerInfos.SetSize(playerCount);
        }
    }

    IPlayer* PlayerAlliance::GetOwnIPlayer() const
    {
        return m_pPlayerEntity != nullptr ? m_pPlayerEntity->GetIPlayerPtr() : nullptr;
    }

    // Gives -1 when there is no player object. As -1 also stands for no player in the arguments, a
    // caller comparing the two must rule it out first, as IsFriendlyPlayer does.
    int PlayerAlliance::GetOwnIndex() const
    {
        const IPlayer* player = GetOwnIPlayer();
        return player != nullptr ? player->GetPlayerIndex() : -1;
    }

    // Null covers a missing galaxy, a negative index and an entity that isn't a player, so callers
    // test the result before using it.
    IPlayer* PlayerAlliance::GetOtherIPlayer(int playerIndex) const
    {
        const Galaxy* galaxy = GalaxyOf(m_pPlayerEntity);
        Entity* entity = galaxy != nullptr && playerIndex >= 0 ? galaxy->GetPlayer(playerIndex) : nullptr;
        return entity != nullptr ? entity->GetIPlayerPtr() : nullptr;
    }

    // True for the indexes that can hold an alliance: 0 to NORMAL_PLAYER_COUNT - 1 without the own
    // one. The size of m_PerPlayerInfos isn't looked at, which is why ChangeAlliance tests it as
    // well.
    bool PlayerAlliance::IsOtherNormalIndex(int playerIndex) const
    {
        return playerIndex >= 0 && playerIndex < NORMAL_PLAYER_COUNT && playerIndex != GetOwnIndex();
    }

    // Both arguments must be in range. There is no substitute for a bad one here, unlike in
    // HasAllianceFlagInContext, which answers false.
    PlayerAlliance::AllianceStatus& PlayerAlliance::GetAllianceStatus(int otherPlayerIndex, AllianceType::Enum type)
    {
        VerifyText(otherPlayerIndex >= 0 && otherPlayerIndex < m_PerPlayerInfos.Size(),
                   u"otherPlayerIndex >= 0 && otherPlayerIndex < perPlayerInfo.Size()");
        VerifyText(IsType(type), u"type >= 0 && type < AllianceType::EnumSize");
        return m_PerPlayerInfos[otherPlayerIndex].statuses[type];
    }

    const PlayerAlliance::AllianceStatus& PlayerAlliance::GetAllianceStatus(int otherPlayerIndex,
                                                                           AllianceType::Enum type) const
    {
        // The cast only shares the lookup; the other overload changes nothing itself.
        return const_cast<PlayerAlliance*>(this)->GetAllianceStatus(otherPlayerIndex, type);
    }

    // Answers for this player's side alone, so true can mean a mere offer. A bad index or type is
    // a plain false without a report.
    bool PlayerAlliance::HasAllianceFlagInContext(int otherPlayerIndex, AllianceType::Enum type,
                                                  UISimulationContext::Enum context) const
    {
        if (otherPlayerIndex < 0 || otherPlayerIndex >= NORMAL_PLAYER_COUNT ||
            otherPlayerIndex >= m_PerPlayerInfos.Size() || !IsType(type))
        {
            return false;
        }
        // Pending values show only in the user interface, so only there can
        // the debug switch that hides them change the answer; the simulation
        // asks this for every enemy test and skips the galaxy look-up.
        const bool forceSimulationValues =
            context == UISimulationContext::UserInterface && IsForcingSimulationValues(m_pPlayerEntity);
        // The flag before the own index, which takes two virtual calls: most
        // flags are clear, and the own index holds none.
        return m_PerPlayerInfos[otherPlayerIndex].statuses[type].IsAllied(context, forceSimulationValues) &&
               otherPlayerIndex != GetOwnIndex();
    }

    // Needs both flags, read in the same context. The other player is asked for its flag and not
    // for IsAllied, which would ask back without end. With the own flag set and theirs clear, the
    // offer is still open and the answer is false.
    bool PlayerAlliance::IsAllied(int otherPlayerIndex, AllianceType::Enum type, UISimulationContext::Enum context) const
    {
        if (!HasAllianceFlagInContext(otherPlayerIndex, type, context))
        {
            return false;
        }
        const IPlayer* other = GetOtherIPlayer(otherPlayerIndex);
        return other != nullptr && other->HasAllianceFlagInContext(GetOwnIndex(), type, context);
    }

    bool PlayerAlliance::IsAtPeaceWith(int otherPlayerIndex) const
    {
        const Galaxy* galaxy = GalaxyOf(m_pPlayerEntity);
        // Locked teams give false even when both flags are set.
        if (galaxy != nullptr && galaxy->AreTeamsLocked())
        {
            return false;
        }
        return IsAllied(otherPlayerIndex, AllianceType::CeaseFire, UISimulationContext::Simulation) ||
               IsAllied(otherPlayerIndex, AllianceType::PeaceTreaty, UISimulationContext::Simulation);
    }

    bool PlayerAlliance::IsSelfOrTradePartner(int otherPlayerIndex) const
    {
        return otherPlayerIndex == GetOwnIndex() ||
               IsAllied(otherPlayerIndex, AllianceType::Trade, UISimulationContext::Simulation);
    }

    // True from the moment this player clears its peace treaty flag until the cool-down runs out,
    // unless a cease fire or treaty holds. HasBrokenAlliance must come before
    // GetGracePeriodTimeLeft, which reports a status that has no break.
    bool PlayerAlliance::IsInGracePeriod(int otherPlayerIndex) const
    {
        // The running cool-down first: it is one read, and rare, where the two
        // alliances ask both players each. IsFriendlyPlayer asks this of
        // every player that is neither allied nor this one.
        if (otherPlayerIndex < 0 || otherPlayerIndex >= NORMAL_PLAYER_COUNT ||
            otherPlayerIndex >= m_PerPlayerInfos.Size() ||
            !m_PerPlayerInfos[otherPlayerIndex].statuses[AllianceType::PeaceTreaty].HasBrokenAlliance() ||
            otherPlayerIndex == GetOwnIndex() || !(GetGracePeriodTimeLeft(otherPlayerIndex) > 0.0f))
        {
            return false;
        }
        return !IsAllied(otherPlayerIndex, AllianceType::CeaseFire, UISimulationContext::Simulation) &&
               !IsAllied(otherPlayerIndex, AllianceType::PeaceTreaty, UISimulationContext::Simulation);
    }

    // Break time plus cool-down minus now, so the result turns negative once the time is over.
    // Broken at 100 with a cool-down of 60, it gives 30 at second 130 and -10 at 170. Without
    // constants the cool-down is 0, which leaves no grace.
    float PlayerAlliance::GetGracePeriodTimeLeft(int otherPlayerIndex) const
    {
        const AllianceStatus& status = GetAllianceStatus(otherPlayerIndex, AllianceType::PeaceTreaty);
        VerifyText(status.HasBrokenAlliance(), u"status->HasBrokenAlliance()");
        const Galaxy* galaxy = GalaxyOf(m_pPlayerEntity);
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        const float cooldown = constants != nullptr ? constants->GetTimeForPeaceTreatyCooldown() : 0.0f;
        return status.lastBrokenAllianceTime + cooldown - float(g_TimeSystem.GetGameSeconds());
    }

    bool PlayerAlliance::IsFriendlyPlayer(int playerIndex) const
    {
        // This has to go first: GetOwnIndex is also -1 when the player object is missing, and no
        // player would then count as this one. An index at or above NORMAL_PLAYER_COUNT fails the
        // alliance and grace tests, so such a player is friendly only to itself.
        if (playerIndex == -1)
        {
            return false;
        }
        return playerIndex == GetOwnIndex() ||
               IsAllied(playerIndex, AllianceType::CeaseFire, UISimulationContext::Simulation) ||
               IsAllied(playerIndex, AllianceType::PeaceTreaty, UISimulationContext::Simulation) ||
               IsInGracePeriod(playerIndex);
    }

    bool PlayerAlliance::IsFriendlyOtherPlayer(int playerIndex) const
    {
        return playerIndex != GetOwnIndex() && IsFriendlyPlayer(playerIndex);
    }

    // No player, -1, is neither friend nor enemy. For the other indexes this is the exact opposite
    // of IsFriendlyPlayer, so a running grace period also keeps a former partner from being an
    // enemy.
    bool PlayerAlliance::IsEnemyPlayer(int playerIndex) const
    {
        return playerIndex != -1 && !IsFriendlyPlayer(playerIndex);
    }

    // A player entity is judged by its own index and an owned one by its owner. Null and entities
    // that are neither are not friendly.
    bool PlayerAlliance::IsFriendly(const Entity* entity) const
    {
        if (entity == nullptr)
        {
            return false;
        }
        if (const IPlayer* player = entity->GetIPlayerPtr())
        {
            return IsFriendlyPlayer(player->GetPlayerIndex());
        }
        const IPlayerOwned* owned = entity->GetIPlayerOwnedPtr();
        if (owned == nullptr)
        {
            return false;
        }
        // The own index is passed along because the owner reported can depend on who asks.
        const int owner = owned->GetPlayerIndexSeenBy(GetOwnIndex());
        // Trade alone is enough for cargo ships. With a partner in trade but not in a truce, they
        // are friendly while its other entities go through the stricter IsFriendlyPlayer.
        if (entity->GetICargoShipPtr() != nullptr && IsAllied(owner, AllianceType::Trade, UISimulationContext::Simulation))
        {
            return true;
        }
        return IsFriendlyPlayer(owner);
    }

    // The side test is needed because IsFriendly is also false for entities that belong to nobody.
    bool PlayerAlliance::IsEnemy(const Entity* entity) const
    {
        return HasPlayerSide(entity) && !IsFriendly(entity);
    }

    // Returns the first obstacle found, so the order of the tests picks the reason when several
    // apply. Nothing is changed here, and ChangeAlliance doesn't ask it, so a caller bound by
    // these rules has to ask first.
    CanChangeAllianceStatus::Enum PlayerAlliance::GetCanChangeAllianceStatus(int otherPlayerIndex,
                                                                             AllianceType::Enum type,
                                                                             bool checkRelationship,
                                                                             UISimulationContext::Enum context) const
    {
        using S = CanChangeAllianceStatus;
        const IPlayer* self = GetOwnIPlayer();
        const IPlayer* other = GetOtherIPlayer(otherPlayerIndex);
        const Galaxy* galaxy = GalaxyOf(m_pPlayerEntity);
        const int ownIndex = GetOwnIndex();
        const bool isPact = AllianceType::IsPact(type);
        // Locked teams freeze the other types but leave pacts open.
        if (galaxy != nullptr && galaxy->AreTeamsLocked() && !isPact)
        {
            return S::DisabledByGameSettings;
        }
        if ((self != nullptr && self->GetVictoryStatus() == IPlayer::VICTORY_LOST) ||
            (other != nullptr && other->GetVictoryStatus() == IPlayer::VICTORY_LOST))
        {
            return S::OneOrMorePlayersHasLost;
        }
        const bool ownFlag = HasAllianceFlagInContext(otherPlayerIndex, type, context);
        const bool theirFlag = other != nullptr && other->HasAllianceFlagInContext(ownIndex, type, context);
        // A treaty builds on a mutual cease fire. An own treaty flag that is already set passes
        // this test, so an unanswered offer can still be withdrawn.
        if (type == AllianceType::PeaceTreaty && !ownFlag && !IsAllied(otherPlayerIndex, AllianceType::CeaseFire, context))
        {
            return S::NeedCeaseFire;
        }
        // Applies only when both flags are set. With one flag set it is still an offer, which goes
        // on to the later tests.
        if ((type == AllianceType::CeaseFire || type == AllianceType::PeaceTreaty) && ownFlag && theirFlag)
        {
            return S::MustGoToWar;
        }
        // Only the side that offers first needs the pact unlocked. If the other player's flag is
        // already set, this one can accept without it.
        if (!ownFlag && !theirFlag && isPact && (self == nullptr || !self->IsPactUnlocked(type)))
        {
            return S::NeedMoreResearch;
        }
        // Each side may hold a pact type with one partner. A side whose flag toward the other is
        // already set is let through, since its count may come from this very pact.
        if (isPact)
        {
            if (self != nullptr && self->GetAllianceCount(type) != 0 && !ownFlag)
            {
                return S::AlreadyHasPact;
            }
            if (other != nullptr && other->GetAllianceCount(type) != 0 && !theirFlag)
            {
                return S::TargetPlayerAlreadyHasPact;
            }
        }
        if (checkRelationship && self != nullptr && other != nullptr)
        {
            // Both directions are held to this player's requirement. With a requirement of 5, a
            // value of 6 from the other player and 4 from this one passes the first test and fails
            // the second. If either player is missing, this step is skipped.
            const float requirement = self->GetRelationshipRequirement(type);
            if (other->GetRelationship(ownIndex) < requirement)
            {
                return S::NeedsBetterRelationship;
            }
            if (self->GetRelationship(otherPlayerIndex) < requirement)
            {
                return S::TargetPlayerNeedsBetterRelationship;
            }
        }
        return S::CanChange;
    }

    // Sets this player's side only; the alliance forms once the other flag is set too. The order
    // below matters, because the lists, events and bonuses are all worked out from the flag just
    // stored.
    void PlayerAlliance::ChangeAlliance(int otherPlayerIndex, AllianceType::Enum type, bool allied)
    {
        if (!IsOtherNormalIndex(otherPlayerIndex) || otherPlayerIndex >= m_PerPlayerInfos.Size() || !IsType(type))
        {
            // The own index and the other players hold no alliance.
            VerifyText(otherPlayerIndex >= 0 && otherPlayerIndex < m_PerPlayerInfos.Size(),
                       u"otherPlayerIndex >= 0 && otherPlayerIndex < perPlayerInfo.Size()");
            return;
        }
        AllianceStatus& status = GetAllianceStatus(otherPlayerIndex, type);
        // Repeating the current value ends here, before any notice or event. This also stops the
        // calls that players make to each other further down.
        if (status.isAllied == allied)
        {
            return;
        }
        IPlayer* self = GetOwnIPlayer();
        IPlayer* other = GetOtherIPlayer(otherPlayerIndex);
        const int ownIndex = GetOwnIndex();
        // Must be read before SetAllied. Compared with isMutual afterwards, it tells a formed or
        // broken alliance from an offer.
        const bool wasMutual = IsAllied(otherPlayerIndex, type, UISimulationContext::Simulation);
        status.SetAllied(allied, float(g_TimeSystem.GetGameSeconds()));
        // An entry depends on both players' flags, so both sides rebuild their list. This comes
        // before the notices, so that whoever is told finds the lists up to date.
        UpdatePartnerList(type);
        if (other != nullptr)
        {
            static_cast<PlayerAlliance*>(other)->UpdatePartnerList(type);
        }
        NotifyGalaxy();
        PostAllianceGameEvents(otherPlayerIndex, type);
        if (Galaxy* galaxy = GalaxyOf(m_pPlayerEntity))
        {
            galaxy->GetHudNotices().OnAllianceChanged(ownIndex, otherPlayerIndex);
        }
        const bool isMutual = IsAllied(otherPlayerIndex, type, UISimulationContext::Simulation);
        // At most one of the three is true. Withdrawing an unanswered offer has wasMutual,
        // isMutual and allied all false, which makes it revoked. A new offer without an answer
        // leaves all three false.
        const bool becameMutual = isMutual && !wasMutual;
        const bool brokeMutual = wasMutual && !isMutual;
        const bool revoked = !becameMutual && !brokeMutual && !allied;
        if (self != nullptr)
        {
            self->OnAllianceChanged(otherPlayerIndex, type, revoked, brokeMutual, isMutual);
        }
        if (AllianceType::IsPact(type) && self != nullptr)
        {
            // A pact is held with one partner at a time: the offers of every
            // other player toward this one go.
            if (self->GetAllianceCount(type) > 0)
            {
                // These nested calls only clear flags, and each one that passes the equality test
                // has cleared its flag before it goes further, so the chain comes to an end.
                for (int i = 0; i < m_PerPlayerInfos.Size() && i < NORMAL_PLAYER_COUNT; ++i)
                {
                    IPlayer* player = i != otherPlayerIndex && i != ownIndex ? GetOtherIPlayer(i) : nullptr;
                    if (player != nullptr)
                    {
                        player->ChangeAlliance(ownIndex, type, false);
                    }
                }
            }
            // Offers and withdrawals leave the bonuses alone. Since a pact can be accepted by a
            // side that hasn't unlocked it, the name is taken from whichever side has one, this
            // player first, and both sides apply the same name.
            if (becameMutual || brokeMutual)
            {
                EntityDefName name = self->GetPactUnlockName(type);
                if (!name.IsValid() && other != nullptr)
                {
                    name = other->GetPactUnlockName(type);
                }
                if (name.IsValid())
                {
                    if (other != nullptr)
                    {
                        other->ApplyPactBonus(ownIndex, type, becameMutual, name);
                    }
                    ApplyPactBonus(otherPlayerIndex, type, becameMutual, name);
                }
            }
        }
        LogAllianceChange(otherPlayerIndex, type, allied, wasMutual);
    }

    void PlayerAlliance::BreakAllAlliancesWith(int otherPlayerIndex)
    {
        IPlayer* other = GetOtherIPlayer(otherPlayerIndex);
        // Clears both directions, type by type. The first call breaks a mutual alliance and the
        // second takes back the other player's flag, so no open offer is left behind. Flags that
        // are already clear cause no notices.
        for (int type = 0; type < AllianceType::EnumSize; ++type)
        {
            ChangeAlliance(otherPlayerIndex, AllianceType::Enum(type), false);
            if (other != nullptr)
            {
                other->ChangeAlliance(GetOwnIndex(), AllianceType::Enum(type), false);
            }
        }
    }

    void PlayerAlliance::UpdateGracePeriods()
    {
        for (int i = 0; i < m_PerPlayerInfos.Size() && i < NORMAL_PLAYER_COUNT; ++i)
        {
            if (i == GetOwnIndex())
            {
                continue;
            }
            AllianceStatus& status = m_PerPlayerInfos[i].statuses[AllianceType::PeaceTreaty];
            // The end of a grace period can turn a friend into an enemy with no call to
            // ChangeAlliance, so the galaxy is told here. Taking the mark down keeps it to one
            // notice per break. The mark also falls if a truce is back before the time is over.
            if (status.forceHandleAllianceChangedWhenTimeExpired && !IsInGracePeriod(i))
            {
                status.forceHandleAllianceChangedWhenTimeExpired = false;
                NotifyGalaxy();
            }
        }
    }

    // Runs after the flags have changed and counts the partners that remain. The first parameter
    // is unused, because the count covers the other players anyway.
    void PlayerAlliance::ApplyPactBonus(int, AllianceType::Enum type, bool formed, const EntityDefName& name)
    {
        IPlayer* self = GetOwnIPlayer();
        if (self == nullptr)
        {
            return;
        }
        Entity* entity = self->GetResearchSubject(name);
        IResearchSubject* subject = entity != nullptr ? entity->GetIResearchSubjectPtr() : nullptr;
        int partners = 0;
        for (int i = 0; i < m_PerPlayerInfos.Size() && i < NORMAL_PLAYER_COUNT; ++i)
        {
            partners += IsAllied(i, type, UISimulationContext::Simulation) ? 1 : 0;
        }
        // The level moves only with the first partner gained or the last one lost. Formed with 1
        // partner changes it and formed with 2 doesn't; broken with 0 left changes it and broken
        // with 1 left doesn't.
        if (subject != nullptr && ((formed && partners == 1) || (!formed && partners == 0)))
        {
            subject->ChangePactBonusLevel(formed);
        }
        // Both recalculations run even when no subject was found or the level stayed the same.
        self->RecalculateModifiers(false);
        self->RecalculateModifiers(true);
    }

    void PlayerAlliance::UpdatePartnerList(AllianceType::Enum type)
    {
        // Only four types keep a list. The others, cease fire among them, have nothing to rebuild
        // and return just below.
        EntityList* list = type == AllianceType::Trade            ? &m_TradePartnerPlayers
                           : type == AllianceType::ExternalVision ? &m_ShareExternalVisionPlayers
                           : type == AllianceType::InternalVision ? &m_ShareInternalVisionPlayers
                           : type == AllianceType::PeaceTreaty    ? &m_PeaceTreatyPlayers
                                                                  : nullptr;
        if (list == nullptr)
        {
            return;
        }
        // Rebuilt from the flags in index order instead of patched, so calling it again does no
        // harm. Without a galaxy the list stays empty.
        list->Clear();
        const Galaxy* galaxy = GalaxyOf(m_pPlayerEntity);
        for (int i = 0; galaxy != nullptr && i < NORMAL_PLAYER_COUNT; ++i)
        {
            Entity* player = IsOtherNormalIndex(i) ? galaxy->GetPlayer(i) : nullptr;
            if (player != nullptr && IsAllied(i, type, UISimulationContext::Simulation))
            {
                list->PushBack(player);
            }
        }
    }

    // Used for changed flags and for expired grace periods, since both can change who counts as an
    // enemy.
    void PlayerAlliance::NotifyGalaxy() const
    {
        if (Galaxy* galaxy = GalaxyOf(m_pPlayerEntity))
        {
            galaxy->OnAllianceChangedAttackSystem();
            galaxy->OnAllianceChangedOrbitSystem();
        }
    }

    void PlayerAlliance::PostAllianceGameEvents(int otherPlayerIndex, AllianceType::Enum type) const
    {
        const Galaxy* galaxy = GalaxyOf(m_pPlayerEntity);
        GameEventSystem* events = galaxy != nullptr ? galaxy->GetGameEventSystem() : nullptr;
        // Only the player the change is aimed at gets a message, and only if it is the local one;
        // -1 stands for no local player.
        if (events == nullptr || galaxy->GetGame().GetLocalPlayerIndex() == -1 ||
            galaxy->GetGame().GetLocalPlayerIndex() != otherPlayerIndex)
        {
            return;
        }
        const IPlayer* self = GetOwnIPlayer();
        const IPlayer* local = GetOtherIPlayer(otherPlayerIndex);
        const bool own = HasAllianceFlag(otherPlayerIndex, type);
        const bool theirs = local != nullptr && local->HasAllianceFlag(GetOwnIndex(), type);
        const bool isTruce = type == AllianceType::CeaseFire || type == AllianceType::PeaceTreaty;
        GameEventType::Enum eventType;
        const char16_t* key;
        // The flags are read after the change, so they tell what happened. Both set means formed,
        // and only the own one means offered. Only theirs means this player has just left a mutual
        // alliance. With neither set, an offer was withdrawn, which gets no message.
        if (own && theirs)
        {
            eventType = isTruce ? GameEventType::AllianceCeaseFireFormed : GameEventType::AllianceOtherFormed;
            key = u"IDS_GAMEMESSAGE_ALLIANCEFORMED";
        }
        else if (own)
        {
            eventType = isTruce ? GameEventType::AllianceCeaseFireOffered : GameEventType::AllianceOtherOffered;
            key = u"IDS_GAMEMESSAGE_ALLIANCEOFFERED";
        }
        else if (theirs)
        {
            eventType = isTruce ? GameEventType::AllianceCeaseFireBroken : GameEventType::AllianceOtherBroken;
            key = u"IDS_GAMEMESSAGE_ALLIANCEBROKEN";
        }
        else
        {
            return;
        }
        FixedString<512> text;
        // The looked-up text serves as the format string, so it has to take two strings: this
        // player's name, then the alliance's name.
        String::Format(text, g_StringSystem.GetString(key), self != nullptr ? self->GetName().Get() : u"",
                       g_StringSystem.GetString(AllianceType::GetNameStringID(type)));
        events->AddGameEvent(GameEvent(eventType, text.Get(), m_pPlayerEntity));
    }

    void PlayerAlliance::LogAllianceChange(int otherPlayerIndex, AllianceType::Enum type, bool allied,
                                           bool wasMutual) const
    {
        const IPlayer* other = GetOtherIPlayer(otherPlayerIndex);
        // wasMutual goes first, because a flag that changes in a mutual alliance can only have
        // been cleared. Otherwise a cleared flag is a withdrawn offer, and a set one accepts if
        // the other player's flag is already there.
        const char16_t* verb = wasMutual ? u"Broke"
                               : !allied ? u"Revoked"
                               : other != nullptr && other->HasAllianceFlag(GetOwnIndex(), type) ? u"Accept"
                                                                                                 : u"Offer";
        KVAR_DEBUG_PRINT(u"DIPLOMACY: Player %d %s %s w/r to Player %d at %f\n", GetOwnIndex(), verb,
                         AllianceType::ToName(type), otherPlayerIndex, g_TimeSystem.GetGameSeconds());
    }
}
