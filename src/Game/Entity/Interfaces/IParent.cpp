/*
 * Keeps an entity's children in eight lists and moves a child in and out of them as one step.
 * AddChild and RemoveChild change the live or dead list, the counts by owner, the typed lists and
 * the child's pointer back to its parent together. Load fills the lists raw and marks them
 * unindexed, so code that looks up or changes a single entry calls IndexReadLists first. The owner
 * counts are a cache: they can be dropped at any moment, and GetChildCountsByOwner rebuilds them
 * from the live children.
 */
#include "Game/Entity/Interfaces/IParent.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/EntityWarUnit.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/ArchivableEntityPtrList.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxySystems.h"

namespace Kvar
{
    namespace
    {
        // GetPlanetModules returns a reference, so an owner that is no planet needs a real list
        // that outlives the call.
        const EntityList& EmptyPlanetModules()
        {
            // Built on first use: a global list would reserve the node pool at start-up.
            static const EntityList empty;
            // All such owners share this one list, so an entry put into it would show up as a
            // module of each of them.
            Verify(empty.Size() == 0);
            return empty;
        }

    }

    IParent::~IParent()
    {
        // Children that outlive this parent must not keep a pointer to its owner entity, so they
        // are made to forget it before the lists go.
        RemoveAllChildren();
        Verify(m_Children.Size() == 0);
        Verify(m_DeadChildren.Size() == 0);
    }

    // The child's damage state picks its list: without IDamage or not dead it is live, dead with
    // death effects it goes to the dead children, and dead without them it is listed nowhere but
    // still gets its parent.
    void IParent::AddChild(Entity* child)
    {
        if (!Verify(child != nullptr))
        {
            return;
        }
        IChild* childLink = child->GetIChildPtr();
        if (!Verify(childLink != nullptr))
        {
            return;
        }
        // Adding a child that another parent still lists would leave it in
        // two parents' lists, and the first would keep a pointer to it after
        // its release.
        if (!Verify(child->GetIChildPtr()->GetParent() == NULL))
        {
            return;
        }
        // Adding to lists that a load has just filled needs their index built first.
        IndexReadLists();
        const IDamage* damage = child->GetIDamagePtr();
        if (damage == nullptr || !damage->IsDead())
        {
            // A body keeps its counts by owner from its first child on: the
            // first detection pass would otherwise count every child of
            // every well at once, a cache miss each.
            if (!m_AreOwnerCountsKnown && m_Children.IsEmpty() && m_pOwnerEntity->GetIOrbitBodyPtr() != nullptr)
            {
                // Starting from zeros is right only because the list is still empty. With children
                // already present the counts would miss them, and GetChildCountsByOwner would not
                // recount since the flag says they are known.
                m_AreOwnerCountsKnown = true;
                m_ChildCountsByOwner.assign(size_t(MAX_COUNTED_OWNER_INDEX) + 1, 0);
            }
            m_Children.PushBack(*child);
            // RemoveChild later subtracts under the owner index of that moment, so a change of
            // owner in between has to pass through OnChildOwnerChanged to keep the two in step.
            CountOwner(IPlayerOwned::GetEntityPlayerOwnerIndex(child), 1);
            AddToTypedLists(*child);
        }
        else if (damage->ShouldPlayDeathEffects())
        {
            m_DeadChildren.PushBack(*child);
        }
        // Set for a child in neither list too; RemoveChild accepts that case and clears the link
        // again.
        childLink->m_pParent = m_pOwnerEntity;
        AskForRoomWhenCrowded();
    }

    // Does nothing while the counts are unknown or for a negative index, which stands for no
    // owner. It is const, working on mutable members, because the const GetChildCountsByOwner
    // counts through it.
    void IParent::CountOwner(int ownerIndex, int change) const
    {
        if (!m_AreOwnerCountsKnown || ownerIndex < 0)
        {
            return;
        }
        if (ownerIndex > MAX_COUNTED_OWNER_INDEX)
        {
            // The vector has 32 slots: index 31 lands in the last one, while index 32 has none and
            // gives up all the counts rather than leave them incomplete.
            m_AreOwnerCountsKnown = false;
            return;
        }
        m_ChildCountsByOwner[size_t(ownerIndex)] += change;
    }

    // The caller gets a pointer to the live vector, not a copy, so later arrivals, departures and
    // owner changes show through it. Once the counts become unknown its numbers are no longer kept
    // up, so ask again instead of holding on to it.
    bool IParent::GetChildCountsByOwner(const std::vector<int>*& counts) const
    {
        if (m_pOwnerEntity->GetIOrbitBodyPtr() == nullptr)
        {
            return false;
        }
        if (!m_AreOwnerCountsKnown)
        {
            // Must be set before the loop, because CountOwner ignores calls while the counts are
            // unknown.
            m_AreOwnerCountsKnown = true;
            // Sized once for every owner counted: an arrival never grows it.
            m_ChildCountsByOwner.assign(size_t(MAX_COUNTED_OWNER_INDEX) + 1, 0);
            for (const Entity* child : m_Children.GetList())
            {
                CountOwner(IPlayerOwned::GetEntityPlayerOwnerIndex(child), 1);
            }
            // CountOwner clears the flag again when it meets an owner index past the limit. The
            // next call then starts over with a full count, and succeeds once no such child is
            // left.
            if (!m_AreOwnerCountsKnown)
            {
                return false;
            }
        }
        counts = &m_ChildCountsByOwner;
        return true;
    }

    void IParent::OnChildOwnerChanged(const Entity& child, int oldOwnerIndex, int newOwnerIndex)
    {
        // Nothing to correct here: the next full count reads each child's owner as it is then.
        if (!m_AreOwnerCountsKnown)
        {
            return;
        }
        IndexReadLists();
        // Only live children are counted, so a change on a dead child must not move the numbers.
        // For a live one going from owner 2 to owner 5, slot 2 loses one and slot 5 gains one;
        // going from -1 to 3, only slot 3 changes.
        if (m_Children.Contains(child))
        {
            CountOwner(oldOwnerIndex, -1);
            CountOwner(newOwnerIndex, 1);
        }
    }

    // Not const, since the first lookup after a load has to build the index.
    bool IParent::HasChild(const Entity& entity)
    {
        IndexReadLists();
        return m_Children.Contains(entity);
    }

    void IParent::AskForRoomWhenCrowded()
    {
        // Only wells take crowds at once; a ship's or a squad's lists stay
        // short. The players' knowledge of a well keeps the room it grew
        // to: its lists are many (nine per player), and room to double for
        // each would cost tens of megabytes in a full galaxy.
        if (m_IsWaitingForRoom || m_pOwnerEntity->GetIOrbitBodyPtr() == nullptr)
        {
            return;
        }
        bool hasRoom = true;
        for (const IndexedEntityList* list : {&m_Children, &m_Planets, &m_CapitalShips, &m_StarBases, &m_Ships,
                                              &m_SensorShips, &m_ResourceAsteroids, &m_DeadChildren})
        {
            // A single list without room is enough to ask, as MakeRoom treats all eight together.
            hasRoom = hasRoom && list->HasRoomToDouble();
        }
        if (hasRoom)
        {
            return;
        }
        const Galaxy* galaxy = m_pOwnerEntity->GetGalaxy();
        if (GalaxySystems* systems = galaxy != nullptr ? galaxy->GetSystems() : nullptr)
        {
            // Set only when a request really goes out; without a galaxy or its systems the next
            // add tries again.
            m_IsWaitingForRoom = true;
            systems->AskForRoom(*m_pOwnerEntity);
        }
    }

    void IParent::MakeRoom()
    {
        // Cleared before the early return below, so that a well whose lists were loaded meanwhile
        // can still ask again at a later add.
        m_IsWaitingForRoom = false;
        // Lists still waiting for their index are left alone; IndexReadLists builds it before
        // their first change.
        if (!m_AreListsIndexed)
        {
            return;
        }
        for (IndexedEntityList* list : {&m_Children, &m_Planets, &m_CapitalShips, &m_StarBases, &m_Ships,
                                        &m_SensorShips, &m_ResourceAsteroids, &m_DeadChildren})
        {
            list->MakeRoom();
        }
    }

    namespace
    {
        // Adding and removing share this one test, so a child is taken out of the ships exactly
        // when it was put in, as long as its kinds do not change while it is listed.
        bool IsShip(const Entity& entity)
        {
            return entity.GetICapitalShipPtr() != nullptr || entity.GetIStarBasePtr() != nullptr ||
                   entity.GetIFrigatePtr() != nullptr;
        }
    }

    // The tests are independent, not alternatives: a capital ship enters both the capital ships
    // and the ships. A kind added here needs its counterpart in RemoveFromTypedLists, or the list
    // would keep a pointer to a child that has left.
    void IParent::AddToTypedLists(Entity& child)
    {
        if (child.GetIPlanetPtr() != nullptr)
        {
            m_Planets.PushBack(child);
        }
        if (child.GetICapitalShipPtr() != nullptr)
        {
            m_CapitalShips.PushBack(child);
        }
        if (child.GetIStarBasePtr() != nullptr)
        {
            m_StarBases.PushBack(child);
        }
        if (IsShip(child))
        {
            m_Ships.PushBack(child);
        }
        if (IsEntityWarUnit(child))
        {
            m_SensorShips.PushBack(child);
        }
        // Only an owner that is an orbit body has per-player knowledge to tell, and even then it
        // may be absent.
        if (IOrbitBody* orbitBody = m_pOwnerEntity->GetIOrbitBodyPtr())
        {
            if (AllPlayerOrbitBodyInfo* info = orbitBody->GetAllPlayerOrbitBodyInfo())
            {
                info->OnEntityAdded(child);
            }
        }
        if (child.GetIResourceAsteroidPtr() != nullptr)
        {
            m_ResourceAsteroids.PushBack(child);
        }
    }

    // Undoes AddChild for a live child, a dead one, or one held in neither list.
    void IParent::RemoveChild(Entity* child)
    {
        if (!Verify(child != nullptr))
        {
            return;
        }
        IndexReadLists();
        const bool foundInChildren = m_Children.Erase(*child);
        if (foundInChildren)
        {
            // Only a child found among the live ones was counted and typed; a dead child never
            // touches the counts or typed lists here.
            CountOwner(IPlayerOwned::GetEntityPlayerOwnerIndex(child), -1);
            RemoveFromTypedLists(*child);
        }
        const bool foundInDeadChildren = m_DeadChildren.Erase(*child);
        // Accepts exactly one list holding the child, or neither when it has IDamage and plays no
        // death effects. Being in both, or missing for another reason, is reported.
        Verify((foundInChildren && !foundInDeadChildren) || (foundInDeadChildren && !foundInChildren) ||
               (child->GetIDamagePtr() != NULL && !child->GetIDamagePtr()->ShouldPlayDeathEffects() &&
                !foundInChildren && !foundInDeadChildren));
        if (IChild* childLink = child->GetIChildPtr())
        {
            // AddChild refuses a child that still names a parent, so without this the child could
            // not move on to another one.
            childLink->m_pParent = nullptr;
        }
    }

    // A child that answers to a kind was listed under it when it came; one
    // missing from a list is reported, as a plain list's removal reports it.
    void IParent::RemoveFromTypedLists(Entity& child)
    {
        if (child.GetIPlanetPtr() != nullptr)
        {
            VerifyText(m_Planets.Erase(child), u"i != End()");
        }
        if (child.GetICapitalShipPtr() != nullptr)
        {
            VerifyText(m_CapitalShips.Erase(child), u"i != End()");
        }
        if (child.GetIStarBasePtr() != nullptr)
        {
            VerifyText(m_StarBases.Erase(child), u"i != End()");
        }
        if (IsShip(child))
        {
            VerifyText(m_Ships.Erase(child), u"i != End()");
        }
        if (IsEntityWarUnit(child))
        {
            VerifyText(m_SensorShips.Erase(child), u"i != End()");
        }
        if (IOrbitBody* orbitBody = m_pOwnerEntity->GetIOrbitBodyPtr())
        {
            if (AllPlayerOrbitBodyInfo* info = orbitBody->GetAllPlayerOrbitBodyInfo())
            {
                info->OnEntityRemoved(child);
            }
        }
        if (child.GetIResourceAsteroidPtr() != nullptr)
        {
            VerifyText(m_ResourceAsteroids.Erase(child), u"i != End()");
        }
    }

    // Load is the one place that clears the flag, so this costs a single test on every later call.
    void IParent::IndexReadLists()
    {
        if (m_AreListsIndexed)
        {
            return;
        }
        m_AreListsIndexed = true;
        for (IndexedEntityList* list : {&m_Children, &m_Planets, &m_CapitalShips, &m_StarBases, &m_Ships,
                                        &m_SensorShips, &m_ResourceAsteroids, &m_DeadChildren})
        {
            list->Reindex();
        }
    }

    void IParent::RemoveAllChildren()
    {
        // Every listed entity that names this parent forgets it (an orbit
        // body's knowledge hears of the live ones leaving), and every list
        // is emptied at once. A refused load's lists may hold an entity
        // twice, NULL, in both the live and the dead, under a kind it is
        // not, or naming another parent: such an entry is only dropped.
        AllPlayerOrbitBodyInfo* info = nullptr;
        if (IOrbitBody* orbitBody = m_pOwnerEntity->GetIOrbitBodyPtr())
        {
            info = orbitBody->GetAllPlayerOrbitBodyInfo();
        }
        for (IndexedEntityList* list : {&m_Children, &m_DeadChildren})
        {
            for (Entity* listed : list->GetList())
            {
                IChild* child = listed != nullptr ? listed->GetIChildPtr() : nullptr;
                // Comparing the link protects a child that has another parent: its pointer stays
                // untouched.
                if (child == nullptr || child->m_pParent != m_pOwnerEntity)
                {
                    continue;
                }
                // Clearing the link also deals with duplicates: a second entry for the same entity
                // fails the test above, so the knowledge hears of it once.
                child->m_pParent = nullptr;
                if (info != nullptr && list == &m_Children)
                {
                    info->OnEntityRemoved(*listed);
                }
            }
        }
        for (IndexedEntityList* list : {&m_Children, &m_Planets, &m_CapitalShips, &m_StarBases, &m_Ships,
                                        &m_SensorShips, &m_ResourceAsteroids, &m_DeadChildren})
        {
            list->Clear();
        }
        // Empty lists have nothing left to index, even if a load had filled them before.
        m_AreListsIndexed = true;
        // The next child of an orbit body finds the list empty and starts the counts from zero
        // again.
        m_AreOwnerCountsKnown = false;
    }

    const EntityList& IParent::GetPlanetModules() const
    {
        const IPlanet* planet = m_pOwnerEntity->GetIPlanetPtr();
        return planet != nullptr ? planet->GetPlanetModules() : EmptyPlanetModules();
    }

    void IParent::GetAllDescendants(EntityList& out, bool includeDead) const
    {
        CollectDescendants(out, includeDead, false);
    }

    void IParent::GetNonOrbitBodyChildren(EntityList& out, bool includeDead) const
    {
        CollectDescendants(out, includeDead, true);
    }

    // Appends to out without clearing it. With live children A (holding A1) and B and a dead child
    // D, the order is A, A1, B, D, and D is left out unless includeDead is set.
    void IParent::CollectDescendants(EntityList& out, bool includeDead, bool skipOrbitBodies) const
    {
        for (Entity* child : m_Children)
        {
            if (skipOrbitBodies && child->GetIOrbitBodyPtr() != nullptr)
            {
                continue;
            }
            out.PushBack(child);
            if (const IParent* childParent = child->GetIParentPtr())
            {
                // The skip applies to direct children only, so orbit bodies deeper down are still
                // collected.
                childParent->CollectDescendants(out, includeDead, false);
            }
        }
        if (includeDead)
        {
            for (Entity* child : m_DeadChildren.GetList())
            {
                // Dead children are added alone: their own descendants are not walked, and the
                // orbit body skip does not apply to them.
                out.PushBack(child);
            }
        }
    }

    namespace
    {
        // The save keys of the eight lists, in saved order.
        constexpr const char16_t* LIST_LABELS[] = {u"numChildren",
                                                   u"numPlanets",
                                                   u"numCapitalShips",
                                                   u"numStarBases",
                                                   u"numCapitalShipsAndFrigatesAndStarBases",
                                                   u"sensorShips",
                                                   u"resourceAsteroids",
                                                   u"numDeadChildren"};
    }

    void IParent::Load(Archive& archive)
    {
        // The order has to match LIST_LABELS and the array in Save, because label and list are
        // paired by position.
        IndexedEntityList* lists[] = {&m_Children,   &m_Planets,     &m_CapitalShips,      &m_StarBases,
                                      &m_Ships,      &m_SensorShips, &m_ResourceAsteroids, &m_DeadChildren};
        for (int i = 0; i < 8; ++i)
        {
            // Reads straight into the plain list behind the index, which therefore no longer fits
            // and is marked so after the loop.
            ArchivableEntityPtrList(LIST_LABELS[i], &lists[i]->GetListToRead()).Read(archive);
        }
        m_AreListsIndexed = false;
        // The children are pointers still to fix up: counted when first asked.
        m_AreOwnerCountsKnown = false;
    }

    void IParent::Save(Archive& archive) const
    {
        const IndexedEntityList* lists[] = {&m_Children,   &m_Planets,     &m_CapitalShips,      &m_StarBases,
                                            &m_Ships,      &m_SensorShips, &m_ResourceAsteroids, &m_DeadChildren};
        for (int i = 0; i < 8; ++i)
        {
            ArchivableEntityPtrList(LIST_LABELS[i], &lists[i]->GetList()).Write(archive);
        }
    }

    // Sums all eight lists, wrapping on overflow, so a difference in a typed list can show even
    // when the children themselves agree.
    uint32_t IParent::GetCheckSum() const
    {
        uint32_t sum = 0;
        for (const IndexedEntityList* list : {&m_Children, &m_Planets, &m_CapitalShips, &m_StarBases, &m_Ships,
                                              &m_SensorShips, &m_ResourceAsteroids, &m_DeadChildren})
        {
            sum += CalculateEntityListCheckSum(list->GetList());
        }
        return sum;
    }
}
