/*
 * Keeps the list of mission entities that belong to one owner and runs them from creation to
 * release. Each Start method goes through CreateMission, which makes the entity in the owner's
 * galaxy, lists it and ties it to this object, and then calls the mission's Start. Update sorts
 * and advances the listed missions and drops the ended ones through RemoveMission, the single way
 * out of the list. After a load PostLoad must run before the missions are used, and
 * ReleaseAllMissions has to empty the list before destruction.
 */
#include "Game/Player/MissionManagement.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Debug/Verify.h"
#include "Game/AI/PlayerAttackAI.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Entity/Interfaces/IMissionAttackPlanet.h"
#include "Game/Entity/Interfaces/IMissionRaid.h"
#include "Game/Entity/Interfaces/IMissionRosterMember.h"
#include "Game/Entity/Support/ArchivableEntityPtrList.h"
#include "Game/Entity/Support/RefusedRead.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"

#include <utility>

namespace Kvar
{
    namespace
    {
        // Compared with the number of missions shown, not of text lines: one mission may add
        // several lines.
        constexpr int MISSION_DEBUG_LINES_MAX = 21;

    }

    MissionManagement::~MissionManagement()
    {
        // The list holds plain pointers, so destroying it releases no mission; a filled list is
        // accepted only while a refused read is being discarded.
        VerifyText(m_Missions.Size() == 0 || RefusedRead::IsDiscarding(), u"m_Missions.Size() == 0");
    }

    // The index is -1 without an owning player, the same value RemoveMission writes into a mission
    // it lets go.
    int MissionManagement::GetOwnerIndex() const
    {
        const IPlayer* player = PlayerOf(std::as_const(m_pOwner));
        return player != nullptr ? player->GetPlayerIndex() : -1;
    }

    void MissionManagement::Read(Archive& archive)
    {
        // The wrapper works on m_Missions itself, so reading fills the member directly. Its count
        // key and the object name must stay the same as in Write.
        ArchivableEntityPtrList missions(u"numEntities", &m_Missions);
        archive.ReadObject(u"Missions", missions);
    }

    void MissionManagement::Write(Archive& archive)
    {
        ArchivableEntityPtrList missions(u"numEntities", &std::as_const(m_Missions));
        archive.WriteObject(u"Missions", missions);
    }

    void MissionManagement::PostLoad()
    {
        // Entries that did not resolve have to go first, because the loop below dereferences each
        // one. Only the entity list is written here, so the missions' pointers back to this object
        // are set again.
        DropUnresolved(m_Missions);
        for (Entity* missionEntity : m_Missions)
        {
            missionEntity->GetIMissionPtr()->SetManagement(this);
        }
    }

    // Returns a mission that is listed and set up but not started: the caller adds what its kind
    // needs and calls Start. Null comes back without a galaxy, for a definition that cannot be
    // created, or for an entity that is no mission.
    Entity* MissionManagement::CreateMission(const EntityDefName& definitionName, Entity* target,
                                             int sourcePlayerIndex, float priority)
    {
        Galaxy* galaxy = GalaxyOf(m_pOwner);
        Entity* entity = galaxy != nullptr ? galaxy->CreateEntity(definitionName) : nullptr;
        IMission* mission = entity != nullptr ? entity->GetIMissionPtr() : nullptr;
        if (!VerifyText(mission != nullptr, u"pMission != NULL"))
        {
            if (entity != nullptr)
            {
                // An entity that is no mission was never listed, so nothing else here would
                // release it.
                galaxy->ReleaseEntity(*entity);
            }
            return nullptr;
        }
        m_Missions.PushBack(entity);
        mission->SetManagement(this);
        mission->SetPriority(priority);
        // The owner is the player this list belongs to, while the source is the player the mission
        // is started for; the two differ when a caller passes another player's index.
        mission->SetPlayerOwnerIndex(GetOwnerIndex());
        mission->SetSourcePlayerIndex(sourcePlayerIndex);
        mission->SetTarget(target);
        return entity;
    }

    Entity* MissionManagement::StartAttackPlanetMission(Entity* target, AIAttackType::Enum attackType,
                                                        int sourcePlayerIndex, bool isTargetFixed)
    {
        // The priority is worked out from the target and the owner; if either is missing it stays
        // at -1.
        const float priority =
            target != nullptr && m_pOwner != nullptr ? PlayerAttackAI::GetAttackPriority(*target, attackType, *m_pOwner)
                                                     : -1.0f;
        Entity* entity = CreateMission(EntityDefName(u"MissionAttackPlanet"), target, sourcePlayerIndex, priority);
        if (entity == nullptr)
        {
            return nullptr;
        }
        if (IMissionAttackPlanet* attack = entity->GetIMissionAttackPlanetPtr())
        {
            // Both values are set before Start, so the mission already knows its attack type when
            // it begins.
            attack->SetAttackType(attackType);
            attack->SetTargetFixed(isTargetFixed);
        }
        entity->GetIMissionPtr()->Start();
        return entity;
    }

    Entity* MissionManagement::StartOwnAttackPlanetMission(AIAttackType::Enum attackType, Entity* target)
    {
        return StartAttackPlanetMission(target, attackType, GetOwnerIndex(), false);
    }

    Entity* MissionManagement::StartBuildMinesMission(Entity* target)
    {
        return StartOwnMission(u"MissionBuildMines", target, 14.0f);
    }

    Entity* MissionManagement::StartFosterRelationshipsMission(Entity* target)
    {
        return StartOwnMission(u"MissionFosterRelationships", target, 15.0f);
    }

    Entity* MissionManagement::StartExploreMission() { return StartOwnMission(u"MissionExplore", nullptr, 15.0f); }

    Entity* MissionManagement::StartRaidMission(int sourcePlayerIndex, Entity* target, Entity* returnPlanet,
                                                bool isPirateQuest)
    {
        // A source of -1 stands for the owner itself; another index is passed on unchanged.
        Entity* entity = CreateMission(EntityDefName(u"MissionRaid"), target,
                                       sourcePlayerIndex == -1 ? GetOwnerIndex() : sourcePlayerIndex, 5.0f);
        if (entity == nullptr)
        {
            return nullptr;
        }
        // Unlike an attack mission, a raid is started before its return planet and quest flag are
        // set, so its Start cannot rely on them.
        entity->GetIMissionPtr()->Start();
        if (IMissionRaid* raid = entity->GetIMissionRaidPtr())
        {
            raid->SetReturnPlanet(returnPlanet);
            raid->SetPirateQuest(isPirateQuest);
        }
        return entity;
    }

    Entity* MissionManagement::StartOwnMission(const char16_t* definitionName, Entity* target, float priority)
    {
        Entity* entity = CreateMission(EntityDefName(definitionName), target, GetOwnerIndex(), priority);
        if (entity != nullptr)
        {
            entity->GetIMissionPtr()->Start();
        }
        return entity;
    }

    void MissionManagement::Update()
    {
        // Sorting comes first because the list order is the order in which missions are updated,
        // and new ones were simply added at the back.
        m_Missions.Sort([](const Entity* first, const Entity* second)
                        { return IMission::IsBefore(*first->GetIMissionPtr(), *second->GetIMissionPtr()); });
        // The iterator moves on in one of two ways: by ++ for a mission that goes on, or to the
        // successor RemoveMission returns. With A, B and C listed and B ending in its update, B is
        // removed in this same pass and C is still updated. A mission already done on arrival is
        // removed without another update.
        for (EntityList::Iterator i = m_Missions.Begin(); i != m_Missions.End();)
        {
            IMission* mission = (*i)->GetIMissionPtr();
            if (!mission->IsDone())
            {
                mission->Update(0.0f);
                if (!mission->IsDone())
                {
                    ++i;
                    continue;
                }
            }
            i = RemoveMission(**i);
        }
    }

    // Returns the entry after the removed one, so a caller can go on walking the list. An entity
    // that is not listed is left untouched and the end iterator is returned.
    EntityList::Iterator MissionManagement::RemoveMission(Entity& entity)
    {
        EntityList::Iterator found = m_Missions.Find(&entity);
        if (!VerifyText(found != m_Missions.End(), u"iFind != m_Missions.End()"))
        {
            return found;
        }
        if (IMission* mission = entity.GetIMissionPtr())
        {
            // Finish runs while the target, the player indices and the management are still set;
            // they are cleared only afterwards.
            mission->Finish();
            mission->SetPriority(-1.0f);
            mission->SetPlayerOwnerIndex(-1);
            mission->SetSourcePlayerIndex(-1);
            mission->SetTarget(nullptr);
            mission->SetManagement(nullptr);
        }
        // The entry leaves the list before the entity is released, so the list does not hold a
        // pointer to a released mission.
        EntityList::Iterator next = m_Missions.Erase(found);
        if (Galaxy* galaxy = GalaxyOf(&entity))
        {
            galaxy->ReleaseEntity(entity);
        }
        return next;
    }

    void MissionManagement::ReleaseAllMissions()
    {
        // The first entry is fetched anew each round, as each removal changes the list.
        while (!m_Missions.IsEmpty())
        {
            RemoveMission(**m_Missions.Begin());
        }
    }

    // Clears what the missions hold of an entity that is going away. The roster and target checks
    // are independent, since one entity can be both; the missions themselves stay listed.
    void MissionManagement::ForgetRemovedEntity(Entity& entity)
    {
        const IMissionRosterMember* member = entity.GetIMissionRosterMemberPtr();
        for (Entity* missionEntity : m_Missions)
        {
            IMission* mission = missionEntity->GetIMissionPtr();
            // The entity's own record and the mission's roster must both agree before it is
            // removed from the roster.
            if (member != nullptr && member->GetMission() == missionEntity && mission->GetRoster().Contains(&entity))
            {
                mission->RemoveFromRoster(entity);
            }
            if (mission->GetTarget() == &entity)
            {
                mission->SetTarget(nullptr);
            }
        }
    }

    void MissionManagement::ClearTarget(const Entity& entity)
    {
        for (Entity* missionEntity : m_Missions)
        {
            IMission* mission = missionEntity->GetIMissionPtr();
            if (mission->GetTarget() == &entity)
            {
                mission->SetTarget(nullptr);
            }
        }
    }

    // Returns the first match in list order. A null target is a valid search and finds a mission
    // without one, as StartExploreMission creates.
    Entity* MissionManagement::FindMission(const Entity* target, MissionType::Enum missionType) const
    {
        for (Entity* missionEntity : m_Missions)
        {
            const IMission* mission = missionEntity->GetIMissionPtr();
            if (mission->GetMissionType() == missionType && mission->GetTarget() == target)
            {
                return missionEntity;
            }
        }
        return nullptr;
    }

    // Appends to the list it is given without clearing it, so several types can be gathered by
    // repeated calls.
    void MissionManagement::CollectMissions(EntityList& out, MissionType::Enum missionType) const
    {
        for (Entity* missionEntity : m_Missions)
        {
            if (missionEntity->GetIMissionPtr()->GetMissionType() == missionType)
            {
                out.PushBack(missionEntity);
            }
        }
    }

    int MissionManagement::CountMissions(MissionType::Enum missionType) const
    {
        int count = 0;
        for (const Entity* missionEntity : m_Missions)
        {
            count += missionEntity->GetIMissionPtr()->GetMissionType() == missionType ? 1 : 0;
        }
        return count;
    }

    void MissionManagement::CollectAttackMissions(EntityList& out, AIAttackType::Enum attackType) const
    {
        for (Entity* missionEntity : m_Missions)
        {
            // Missions of other kinds give null here and are skipped.
            const IMissionAttackPlanet* attack = missionEntity->GetIMissionAttackPlanetPtr();
            if (attack != nullptr && attack->GetAttackType() == attackType)
            {
                out.PushBack(missionEntity);
            }
        }
    }

    void MissionManagement::FinishAttackMissionsNotTargeting(AIAttackType::Enum attackType, const EntityList& targets)
    {
        for (Entity* missionEntity : m_Missions)
        {
            const IMissionAttackPlanet* attack = missionEntity->GetIMissionAttackPlanetPtr();
            IMission* mission = missionEntity->GetIMissionPtr();
            if (attack != nullptr && attack->GetAttackType() == attackType && !targets.Contains(mission->GetTarget()))
            {
                // Finish leaves the entry in place, which keeps the loop valid; Update removes the
                // mission once it reports being done. RemoveMission then calls Finish again, so a
                // mission's Finish must bear a second call.
                mission->Finish();
            }
        }
    }

    void MissionManagement::RenderDebug() const
    {
        if (m_Missions.IsEmpty())
        {
            return;
        }
        DebugTextRender::StringList lines;
        int shown = 0;
        for (const Entity* missionEntity : m_Missions)
        {
            // The old value is compared before it is raised: the 21st mission sees 20 and is
            // shown, the 22nd sees 21 and ends the loop.
            if (shown++ == MISSION_DEBUG_LINES_MAX)
            {
                break;
            }
            missionEntity->GetIMissionPtr()->GetDebugLines(lines);
        }
        // The text starts a quarter of the way across the window, for example at x 480 when it is
        // 1920 wide.
        DebugTextRender::RenderStrings(lines, Point(g_Core.GetClientWidth() / 4, 20),
                                       DebugTextRender::Placement::TopLeft, false, u' ');
    }
}
