/*
 * Keeps the two sides of roster membership in step, saves and sums the shared state, orders
 * missions and judges whether a unit may leave one mission for another. AddToRoster and
 * RemoveFromRoster edit the list first, then the unit's own record of its mission, and then run
 * OnRosterChanged; ClearRoster and AssignToRoster go through them. The recruitment terms find a
 * unit's present mission through that record, not by searching rosters, so their answers hold
 * while both sides agree. CanRecruit joins the terms into reasons to leave and vetoes, and changes
 * nothing itself.
 */
#include "Game/Entity/Interfaces/IMission.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Verify.h"
#include "Game/AI/PlayerAttackAI.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IBombPlanet.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IMissionAttackPlanet.h"
#include "Game/Entity/Interfaces/IMissionDefinition.h"
#include "Game/Entity/Interfaces/IMissionRaid.h"
#include "Game/Entity/Interfaces/IMissionRosterMember.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/IsFrigateWithRole.h"
#include "Game/Entity/Support/FrigateRoleType.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Entity/Support/ArchivableEntityPtrList.h"
#include "Game/Entity/Support/RefusedRead.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Player/PlayerSystem.h"

#include <utility>

namespace Kvar
{
    // The definition is held by reference, so it must outlive the mission.
    IMission::IMission(Entity* owner, const IMissionDefinition& definition)
        : Routine(owner)
        , m_Definition(definition)
    {
    }

    IMission::~IMission()
    {
        // A mission thrown away with a refused read may still hold the values it had read, so the
        // release checks below do not apply to it.
        if (RefusedRead::IsDiscarding())
        {
            return;
        }
        // Both the initial -1 and a reset to 0 pass here; the owner index, target and roster must
        // be back at their empty values.
        VerifyText(m_Priority <= 0.f, u"priority <= 0.f");
        VerifyText(m_PlayerOwnerIndex == -1, u"playerOwnerIndex == -1");
        VerifyText(m_pTarget == nullptr, u"target == NULL");
        VerifyText(m_Roster.Size() == 0, u"roster.Size() == 0");
    }

    MissionType::Enum IMission::GetMissionType() const { return m_Definition.missionType; }

    void IMission::Read(Archive& archive)
    {
        Routine::Read(archive);
        // The archive takes unsigned values, so an index of -1 travels as 4294967295 and turns
        // back into -1 in the cast below. Starting the local from the member keeps the present
        // index if the read leaves it untouched.
        unsigned int ownerIndex = unsigned(m_PlayerOwnerIndex);
        archive.ReadUnsignedInt(u"playerOwnerIndex", ownerIndex);
        m_PlayerOwnerIndex = int(ownerIndex);
        unsigned int sourceIndex = unsigned(m_SourcePlayerIndex);
        archive.ReadUnsignedInt(u"sourcePlayerIndex", sourceIndex);
        m_SourcePlayerIndex = int(sourceIndex);
        archive.ReadFloat(u"priority", m_Priority);
        ArchivableEntityPtr target(u"target", &m_pTarget);
        target.Read(archive);
        ReadEntityPtrList(archive, u"roster", m_Roster);
    }

    // Names and order pair with Read: a field added here has to be added there as well, and to
    // GetCheckSum if it must stay in sync.
    void IMission::Write(Archive& archive) const
    {
        Routine::Write(archive);
        const unsigned int ownerIndex = unsigned(m_PlayerOwnerIndex);
        archive.WriteUnsignedInt(u"playerOwnerIndex", ownerIndex);
        const unsigned int sourceIndex = unsigned(m_SourcePlayerIndex);
        archive.WriteUnsignedInt(u"sourcePlayerIndex", sourceIndex);
        const float priority = m_Priority;
        archive.WriteFloat(u"priority", priority);
        ArchivableEntityPtr target(u"target", &std::as_const(m_pTarget));
        target.Write(archive);
        WriteEntityPtrList(archive, u"roster", m_Roster);
    }

    uint32_t IMission::GetCheckSum() const
    {
        // The terms are added as unsigned numbers, so the sum wraps instead of overflowing; an
        // index of -1 simply adds 4294967295. The target counts by entity ID, not by address,
        // since addresses differ between machines.
        uint32_t sum = CalculateCheckSum(m_Priority);
        sum += Routine::GetCheckSum();
        sum += uint32_t(m_SourcePlayerIndex);
        sum += uint32_t(m_PlayerOwnerIndex);
        sum += m_pTarget != nullptr ? uint32_t(m_pTarget->GetEntityID()) : 0u;
        sum += CalculateEntityListCheckSum(m_Roster);
        return sum;
    }

    // Works on the list alone and does not itself run OnRosterChanged.
    void IMission::PostLoad() { DropUnresolved(m_Roster); }

    void IMission::AddToRoster(Entity& unit)
    {
        if (!VerifyText(!m_Roster.Contains(&unit),
                        u"Algorithm::Find(roster.ConstBegin(), roster.ConstEnd(), entity) == roster.ConstEnd()"))
        {
            return;
        }
        const IMove* move = unit.GetIMovePtr();
        const IChild* child = unit.GetIChildPtr();
        // This check only reports: the unit joins even when it fails. A status of 0 means the unit
        // can move to the target. The question is skipped without a target, and for a unit that
        // cannot move or has no parent.
        VerifyText(m_pTarget == nullptr || move == nullptr || child == nullptr || child->GetParent() == nullptr ||
                       move->GetCanMoveToStatus(m_pTarget, false, !IsAttackMission()) == 0,
                   u"target == NULL || entity->GetIMovePtr() == NULL || entity->GetIChildPtr()->GetParent() == NULL "
                   u"|| entity->GetIMovePtr()->IsValidMoveTarget(target, false, !isAttackMission)");
        m_Roster.PushBack(&unit);
        // A unit without this part is still listed, but GetCurrentMission finds no mission for it.
        if (IMissionRosterMember* member = unit.GetIMissionRosterMemberPtr())
        {
            member->SetMission(GetOwner(), &unit);
        }
        // Runs last, so that an override sees the list and the unit's record already agreeing.
        OnRosterChanged();
    }

    void IMission::RemoveFromRoster(Entity& unit)
    {
        EntityList::Iterator found = m_Roster.Find(&unit);
        if (!VerifyText(found != m_Roster.End(), u"iFind != roster.End()"))
        {
            return;
        }
        m_Roster.Erase(found);
        if (IMissionRosterMember* member = unit.GetIMissionRosterMemberPtr())
        {
            member->ClearMission(GetOwner(), &unit);
        }
        OnRosterChanged();
    }

    // Takes units off one at a time from the front, so each one's record is cleared and
    // OnRosterChanged runs once per unit: three units give three calls. The front is looked up
    // afresh each round because the removal invalidates the old position.
    void IMission::ClearRoster()
    {
        while (!m_Roster.IsEmpty())
        {
            RemoveFromRoster(**m_Roster.Begin());
        }
    }

    // The old mission is found through the unit's own record, which AddToRoster sets anew, so the
    // removal has to come first. A unit already on this roster is taken off and put back at the
    // end, with OnRosterChanged run twice.
    void IMission::AssignToRoster(Entity& unit)
    {
        if (IMission* current = GetCurrentMission(unit))
        {
            current->RemoveFromRoster(unit);
        }
        AddToRoster(unit);
    }

    Entity* IMission::GetPlayerOwner() const
    {
        if (!VerifyText(m_PlayerOwnerIndex != -1, u"playerOwnerIndex != -1"))
        {
            return nullptr;
        }
        // An owner entity outside a galaxy also gives NULL, but without a report, so callers must
        // check the result.
        const Galaxy* galaxy = GalaxyOf(GetOwner());
        return galaxy != nullptr ? galaxy->GetPlayer(m_PlayerOwnerIndex) : nullptr;
    }

    // Goes from the unit to its membership part, to the mission entity named there, to that
    // entity's mission part; a gap at any step gives NULL.
    IMission* IMission::GetCurrentMission(const Entity& unit)
    {
        const IMissionRosterMember* member = unit.GetIMissionRosterMemberPtr();
        Entity* mission = member != nullptr ? member->GetMission() : nullptr;
        return mission != nullptr ? mission->GetIMissionPtr() : nullptr;
    }

    bool IMission::IsBefore(const IMission& first, const IMission& second)
    {
        if (second.m_Priority < first.m_Priority)
        {
            return true;
        }
        if (first.IsDone())
        {
            return false;
        }
        if (second.IsDone())
        {
            return true;
        }
        // Targets can be compared only between attack missions of one attack type. For other pairs
        // false means that the first has no claim to go ahead, not that it belongs behind.
        const IMissionAttackPlanet* firstAttack = first.GetOwner()->GetIMissionAttackPlanetPtr();
        const IMissionAttackPlanet* secondAttack = second.GetOwner()->GetIMissionAttackPlanetPtr();
        if (firstAttack == nullptr || secondAttack == nullptr ||
            firstAttack->GetAttackType() != secondAttack->GetAttackType())
        {
            return false;
        }
        // Both targets are judged for the first mission's owner.
        return PlayerAttackAI::IsBetterTarget(first.GetTarget(), second.GetTarget(), first.GetPlayerOwnerIndex(),
                                              firstAttack->GetAttackType());
    }

    namespace
    {
        // The attack part sits on the mission's entity, not on the mission object, so it is
        // reached through the owner. NULL in gives NULL out, which lets callers chain this with
        // OtherAttackMissionOf.
        const IMissionAttackPlanet* AttackPartOf(const IMission* mission)
        {
            return mission != nullptr ? mission->GetOwner()->GetIMissionAttackPlanetPtr() : nullptr;
        }

        // The unit's current mission when it is an attack mission other than
        // the given one.
        const IMission* OtherAttackMissionOf(const Entity& unit, const IMission& mission)
        {
            const IMission* current = IMission::GetCurrentMission(unit);
            return current != nullptr && current != &mission && current->IsAttackMission() ? current : nullptr;
        }

        // False for no target, a target nobody can own, or a galaxy without a pirate player.
        bool IsOwnedByPirates(const Entity* target)
        {
            const IPlayerOwned* owned = target != nullptr ? target->GetIPlayerOwnedPtr() : nullptr;
            const Galaxy* galaxy = GalaxyOf(target);
            const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
            const Entity* pirateEntity = players != nullptr ? players->GetPiratePlayer() : nullptr;
            const IPlayer* pirate = PlayerOf(pirateEntity);
            return owned != nullptr && pirate != nullptr && owned->GetPlayerIndex() == pirate->GetPlayerIndex();
        }

        bool IsAllyRequestMission(const IMission& mission)
        {
            const IMissionAttackPlanet* attack = AttackPartOf(&mission);
            return attack != nullptr && attack->IsAllyRequest();
        }

        // A frigate with the role, taken from another attack mission that
        // does not need what it brings.
        bool IsSpareFrigateOfRole(const Entity& unit, const IMission& mission, FrigateRoleType::Enum role,
                                  bool (IMissionAttackPlanet::*needs)() const)
        {
            // The caller passes the question to put to the unit's current mission. For
            // IsSpareScout that is NeedsScout: a scout frigate is spare when its mission answers
            // false. The NULL test must stay ahead of the call through the member pointer.
            const IMissionAttackPlanet* current = AttackPartOf(OtherAttackMissionOf(unit, mission));
            return IsFrigateWithRole(role)(&unit) && current != nullptr && !(current->*needs)();
        }
    }

    // Lets a unit leave an attack on pirates for a mission aimed elsewhere, a mission without a
    // target included. Attacks made at an ally's request do not count as pirate duty, and one
    // pirate attack gives no reason to leave another.
    bool IMission::IsOnPirateDuty(const Entity& unit, const IMission& mission)
    {
        const IMission* current = OtherAttackMissionOf(unit, mission);
        return current != nullptr && !IsAllyRequestMission(*current) && IsOwnedByPirates(current->GetTarget()) &&
               !IsOwnedByPirates(mission.GetTarget());
    }

    // A veto in CanRecruit: a mission attacking pirates gets only units that have no mission,
    // unless an ally asked for the attack.
    bool IMission::AttacksPirates(const IMission& mission)
    {
        return mission.IsAttackMission() && !IsAllyRequestMission(mission) && IsOwnedByPirates(mission.GetTarget());
    }

    // Goes by the ability to bomb rather than by a frigate role, but still accepts frigates only,
    // so a larger ship that can bomb is never spare here.
    bool IMission::IsSpareBomber(const Entity& unit, const IMission& mission)
    {
        const IMissionAttackPlanet* current = AttackPartOf(OtherAttackMissionOf(unit, mission));
        return IBombPlanet::HasBombingCapability(&unit) && unit.GetIFrigatePtr() != nullptr && current != nullptr &&
               !current->NeedsBombers();
    }

    bool IMission::IsSpareScout(const Entity& unit, const IMission& mission)
    {
        return IsSpareFrigateOfRole(unit, mission, FrigateRoleType::Scout, &IMissionAttackPlanet::NeedsScout);
    }

    bool IMission::IsSpareAntiModule(const Entity& unit, const IMission& mission)
    {
        return IsSpareFrigateOfRole(unit, mission, FrigateRoleType::AntiModule, &IMissionAttackPlanet::NeedsAntiModule);
    }

    bool IMission::IsSpareAntiMine(const Entity& unit, const IMission& mission)
    {
        return IsSpareFrigateOfRole(unit, mission, FrigateRoleType::AntiMine, &IMissionAttackPlanet::NeedsAntiMine);
    }

    // True when a unit on an attack mission is at the given mission's target, or jumping there,
    // and its owner last detected enemies at that place. CanRecruit asks this twice: about the new
    // mission as a reason to join the fight there, and about the current one as a veto that keeps
    // the unit in its own fight.
    bool IMission::IsAtHotTarget(const IMission& mission, const Entity& unit)
    {
        const IMission* current = GetCurrentMission(unit);
        if (current == nullptr || !current->IsAttackMission() || !mission.IsAttackMission() ||
            mission.GetTarget() == nullptr ||
            IHyperspace::GetOrbitBodyOrHyperspaceDestination(&unit) != mission.GetTarget())
        {
            return false;
        }
        const IPlayerOwned* owned = unit.GetIPlayerOwnedPtr();
        const IOrbitBody* body = mission.GetTarget()->GetIOrbitBodyPtr();
        // This is what the unit's owner knows of the place, not what is there now; without such
        // knowledge the target is not hot.
        const PlayerOrbitBodyInfo* knowledge =
            owned != nullptr && body != nullptr ? body->GetConstPlayerOrbitBodyInfo(owned->GetPlayerIndex()) : nullptr;
        return knowledge != nullptr && knowledge->GetLastDetectedFleetInfoOfEnemyEntities().HasAny();
    }

    bool IMission::Outranks(const Entity& unit, const IMission& mission)
    {
        const IMission* current = GetCurrentMission(unit);
        if (current == nullptr || !IsBefore(mission, *current))
        {
            return false;
        }
        const IMissionRosterMember* member = unit.GetIMissionRosterMemberPtr();
        // A mission without a roster may take the unit on rank alone; one that has a roster gets
        // only a unit its current mission can do without. The member pointer needs no test,
        // because a current mission was found through it.
        return !mission.HasRoster() || (current->HasRoster() && member->IsNotNeededInCurrentRoster());
    }

    // Rank plays no part here: a mission without a roster may take an unneeded unit even from a
    // mission of higher priority.
    bool IMission::IsSpareMember(const Entity& unit, const IMission& mission)
    {
        const IMission* current = GetCurrentMission(unit);
        return current != nullptr && !mission.HasRoster() && current->HasRoster() &&
               unit.GetIMissionRosterMemberPtr()->IsNotNeededInCurrentRoster();
    }

    // Keeps a unit that is defending a planet, for its owner or for an ally, from being drawn off
    // by an ally's request. Other missions are not held back by this.
    bool IMission::HoldsDefence(const Entity& unit, const IMission& mission)
    {
        const IMissionAttackPlanet* current = AttackPartOf(OtherAttackMissionOf(unit, mission));
        return IsAllyRequestMission(mission) && current != nullptr &&
               (current->GetAttackType() == AIAttackType::DefendPlanet ||
                current->GetAttackType() == AIAttackType::AllyRequestDefendPlanet);
    }

    bool IMission::CanRecruit(const Entity& unit, const IMission& mission, bool takeBombers, bool wantScout,
                              bool wantAntiModule, bool wantAntiMine)
    {
        // A unit without a damage part cannot be dead and goes on to the next test.
        const IDamage* damage = unit.GetIDamagePtr();
        if (damage != nullptr && damage->IsDead())
        {
            return false;
        }
        const IMission* current = GetCurrentMission(unit);
        // A free unit may join at once; the vetoes at the end guard only units that would have to
        // leave a mission.
        if (current == nullptr)
        {
            return true;
        }
        // One reason is enough. The four switches open only their own spare-ship terms; the
        // remaining reasons apply whatever the caller passes.
        const bool mayLeave = IsOnPirateDuty(unit, mission) || (takeBombers && IsSpareBomber(unit, mission)) ||
                              (wantScout && IsSpareScout(unit, mission)) ||
                              (wantAntiModule && IsSpareAntiModule(unit, mission)) ||
                              (wantAntiMine && IsSpareAntiMine(unit, mission)) || IsAtHotTarget(mission, unit) ||
                              Outranks(unit, mission) || IsSpareMember(unit, mission);
        // A single veto outweighs all reasons. For example, a mission of priority 9 with no roster
        // outranks a current one of priority 2, yet the unit stays if it is at its current target
        // with enemies detected there.
        return mayLeave && !AttacksPirates(mission) && !HoldsDefence(unit, mission) && !IsAtHotTarget(*current, unit);
    }

    void IMission::GetDebugLines(DebugTextRender::StringList& lines) const
    {
        const char16_t* targetName = u"None";
        if (m_pTarget != nullptr)
        {
            const IName* name = m_pTarget->GetINamePtr();
            targetName = name != nullptr ? name->GetName().Get() : u"non-IName";
        }
        DebugTextRender::PrintWithColors(lines, u"Ships: %d Target: %s ID: %d Type: %s Src: %d Priority: %f",
                                         m_Roster.Size(), targetName,
                                         m_pTarget != nullptr ? m_pTarget->GetEntityID() : -1,
                                         MissionType::ToName(GetMissionType()), m_SourcePlayerIndex, double(m_Priority));
        // An attack mission ends with its own line, while a raid gets its state line and then the
        // roster line as well.
        if (const IMissionAttackPlanet* attack = GetOwner()->GetIMissionAttackPlanetPtr())
        {
            DebugTextRender::PrintWithColors(lines,
                                             u"     Obj: %s State: %s IsDoneAssemblyReason: %s IsRosterComplete %s",
                                             AIAttackType::ToName(attack->GetAttackType()), attack->GetStateName(),
                                             attack->GetDoneAssemblyReasonName(),
                                             attack->IsRosterComplete() ? u"TRUE" : u"FALSE");
            return;
        }
        if (const IMissionRaid* raid = GetOwner()->GetIMissionRaidPtr())
        {
            DebugTextRender::PrintWithColors(lines, u"     Raid State: %s", raid->GetStateName());
        }
        DebugTextRender::PrintWithColors(lines, u"     Roster Size: %d", m_Roster.Size());
    }
}
