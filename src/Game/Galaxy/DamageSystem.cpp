/*
 * Steps the damage of registered entities and, separately, the time that dead ones have spent
 * dead. The updater paces the fast and slow steps through two callbacks, while deadEntities holds
 * what AddDeadEntity accepted until release. m_DealerHolders notes which entities name a dealer in
 * their damage, so that a released dealer can be forgotten by them. After a load, PostLoad must
 * follow Read, since the notes are not archived.
 */
#include "Game/Galaxy/DamageSystem.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Support/ArchivableEntityPtrList.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxySystems.h"

namespace Kvar
{
    namespace
    {
        // Compares addresses and never reads through the stored dealer. The entity's damage part
        // is used unchecked, so it must have one.
        bool DamageNamesDealer(const Entity& entity, const Entity& dealer)
        {
            for (const IDamage::DamageApplier& applier : entity.GetIDamagePtr()->GetDamageAppliers())
            {
                if (applier.m_DamageDealer == &dealer)
                {
                    return true;
                }
            }
            return false;
        }

        void DamageForgetsDealer(Entity& entity, Entity& dealer)
        {
            entity.GetIDamagePtr()->ForgetDamageDealer(&dealer);
        }

        void NoteDamageDealers(Entity& entity, TargetHolders& notes)
        {
            for (const IDamage::DamageApplier& applier : entity.GetIDamagePtr()->GetDamageAppliers())
            {
                notes.Note(entity, applier.m_DamageDealer);
            }
        }
    }

    // The holder notes are built from the updater's indexed entities, so damageUpdater has to be
    // constructed before m_DealerHolders; members are constructed in the order of their
    // declaration, not of this list.
    DamageSystem::DamageSystem()
        : m_DealerHolders(damageUpdater.GetIndexedEntities(), &DamageNamesDealer, &NoteDamageDealers)
    {
        damageUpdater.SetFastPeriod(FAST_UPDATE_PERIOD);
        damageUpdater.SetFastCallback(&m_FastCallback);
        damageUpdater.SetSlowInterval(SLOW_UPDATE_INTERVAL);
        damageUpdater.SetSlowMaxCount(SLOW_UPDATE_MAX_COUNT);
        damageUpdater.SetSlowCallback(&m_SlowCallback);
    }

    DamageSystem::~DamageSystem()
    {
        VerifyText(deadEntities.Size() == 0, u"deadEntities.Size() == 0");
    }

    void DamageSystem::FastDamageUpdateCallback::Update(Entity* entity)
    {
        entity->GetIDamagePtr()->FastUpdate();
    }

    void DamageSystem::SlowDamageUpdateCallback::Update(Entity* entity)
    {
        entity->GetIDamagePtr()->SlowUpdate();
    }

    // One template serves Read and Write, so the names and their order cannot differ between
    // saving and loading.
    template <class IO>
    void DamageSystem::Transfer(IO& io)
    {
        TransferEntityPtrList(io, u"deadEntities", deadEntities);
        io.Float(u"lastUpdateTime", lastUpdateTime);
        io.Object(u"damageUpdater", damageUpdater);
    }

    void DamageSystem::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void DamageSystem::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void DamageSystem::Update()
    {
        // Runs before the dead are walked: an entity that enters deadEntities during this call
        // gets its first dead step in the same Update.
        damageUpdater.Update(false);
        const float now = float(g_TimeSystem.GetGameSeconds());
        // Game time since the previous Update, not a fixed step: with lastUpdateTime 12.0 and now
        // 12.5, each dead entity is stepped by 0.5. lastUpdateTime is archived, so the first step
        // after a load measures from the saved time.
        const float timeElapsed = now - lastUpdateTime;
        VerifyText(timeElapsed >= 0.f, u"timeElapsed >= 0.f");
        lastUpdateTime = now;
        // A dead-time step may kill another entity, which joins the end of
        // the list and is stepped in this same walk.
        for (Entity* entity : deadEntities)
        {
            entity->GetIDamagePtr()->UpdateDead(timeElapsed);
        }
    }

    void DamageSystem::AddEntity(Entity& entity)
    {
        damageUpdater.AddEntity(&entity);
        m_DealerHolders.NoteHeld(entity);
    }

    // Reaches the notes through the entity's own galaxy. A null dealer, or an entity without a
    // galaxy or its systems, leaves nothing noted.
    void DamageSystem::NoteDamageDealer(Entity& entity, const Entity* dealer)
    {
        const Galaxy* galaxy = dealer != nullptr ? entity.GetGalaxy() : nullptr;
        if (GalaxySystems* systems = galaxy != nullptr ? galaxy->GetSystems() : nullptr)
        {
            systems->damage.m_DealerHolders.Note(entity, dealer);
        }
    }

    void DamageSystem::PostLoad()
    {
        damageUpdater.PostLoad();
        m_DealerHolders.NoteEveryHolder();
    }

    void DamageSystem::AddDeadEntity(Entity& entity)
    {
        // A second entry would outlive the entity: its release removes one.
        if (!VerifyText(!deadEntities.Contains(&entity), u"!deadEntities.Contains(entity)"))
        {
            return;
        }
        // The damage part must already report death when the entity is handed in; one that is
        // still alive is not listed.
        const IDamage* damage = entity.GetIDamagePtr();
        if (VerifyText(damage != nullptr && damage->IsDead(), u"entity->GetIDamagePtr()->IsDead()"))
        {
            deadEntities.PushBack(&entity);
        }
    }

    void DamageSystem::RemoveEntity(Entity& entity, bool released)
    {
        if (!released)
        {
            return;
        }
        // Comes before the damage check below, because a dealer need not have a damage part itself
        // and must still be forgotten by those it hurt.
        if (IDamage::CanEntityBeDamageDealer(&entity))
        {
            m_DealerHolders.Visit(entity, false, &DamageForgetsDealer);
        }
        IDamage* damage = entity.GetIDamagePtr();
        if (damage == nullptr)
        {
            return;
        }
        damageUpdater.RemoveEntity(&entity);
        // The dead state decides whether the list is searched, so it must still be set at release
        // for an entity listed earlier.
        if (damage->IsDead())
        {
            const EntityList::Iterator found = deadEntities.Find(&entity);
            if (VerifyText(found != deadEntities.End(), u"deadEntities.Contains(entity)"))
            {
                deadEntities.Erase(found);
            }
        }
    }

    // Adds the updater's cursors and fast count to the dead list and the time, so a difference in
    // whose turn comes next can show too. The sum is unsigned and wraps around on overflow.
    uint32_t DamageSystem::GetCheckSum() const
    {
        return CalculateEntityListCheckSum(deadEntities) + CalculateCheckSum(lastUpdateTime) +
               uint32_t(damageUpdater.GetSlowCursorIndex()) + uint32_t(damageUpdater.GetFastCursorIndex()) +
               CalculateCheckSum(damageUpdater.GetFastUpdateEntityCount());
    }
}
