/*
 * Compares a loaded galaxy's parent lists with its children's parent references, in both
 * directions, and takes the tree apart when asked. IsAsPlayed checks each entity first as a
 * parent, its lists against one another, and then as a child, its place in its parent's lists.
 * Only a tree that passes is searched for parent loops. LetGo empties the lists first and then
 * clears the references that remain.
 */
#include "Game/Galaxy/SavedFamilyTree.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Interfaces/EntityWarUnit.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxyEntityWalk.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Kvar
{
    namespace
    {
        using EntitySet = std::unordered_set<const Entity*>;

        // Whether the list holds each entity once, each naming the parent;
        // the set is filled with them.
        bool IsListOfItsOwn(const EntityList& list, const Entity& parent, EntitySet& listed)
        {
            // The sets outlive one parent, so entities of the last one would otherwise be compared
            // as this one's.
            listed.clear();
            for (const Entity* entity : list)
            {
                const IChild* child = entity != nullptr ? entity->GetIChildPtr() : nullptr;
                // The insert refuses an entity it already holds, so a list of A, B, A fails at its
                // third entry. A null entry fails as having no child interface.
                if (child == nullptr || child->GetParent() != &parent || !listed.insert(entity).second)
                {
                    return false;
                }
            }
            return true;
        }

        bool IsShip(const Entity& entity)
        {
            // A star base counts as a ship here, so it has to stand in both the star base list and
            // the ship list.
            return entity.GetICapitalShipPtr() != nullptr || entity.GetIStarBasePtr() != nullptr ||
                   entity.GetIFrigatePtr() != nullptr;
        }

        // The sets are reused from one parent to the next.
        struct ListSets
        {
            EntitySet live;
            EntitySet dead;
            // One set for each row of typedLists, under the same index.
            EntitySet typed[6];
        };

        bool AreListsAsPlayed(const Entity& owner, const IParent& parent, ListSets& sets)
        {
            if (!IsListOfItsOwn(parent.GetChildren(), owner, sets.live) ||
                !IsListOfItsOwn(parent.GetDeadChildren(), owner, sets.dead))
            {
                return false;
            }
            // A child is either live or dead to its parent: one found in both lists fails the
            // check.
            for (const Entity* dead : sets.dead)
            {
                if (sets.live.count(dead) != 0)
                {
                    return false;
                }
            }
            struct TypedList
            {
                const EntityList& list;
                bool (*answers)(const Entity&);
            };
            // The kinds overlap. A capital ship answers the second row and the fourth, and must be
            // in both of those lists.
            const TypedList typedLists[6] = {
                {parent.GetPlanets(), [](const Entity& e) { return e.GetIPlanetPtr() != nullptr; }},
                {parent.GetCapitalShips(), [](const Entity& e) { return e.GetICapitalShipPtr() != nullptr; }},
                {parent.GetStarBases(), [](const Entity& e) { return e.GetIStarBasePtr() != nullptr; }},
                {parent.GetShips(), IsShip},
                {parent.GetSensorShips(), [](const Entity& e) { return IsEntityWarUnit(e); }},
                {parent.GetResourceAsteroids(), [](const Entity& e) { return e.GetIResourceAsteroidPtr() != nullptr; }},
            };
            for (int i = 0; i < 6; ++i)
            {
                if (!IsListOfItsOwn(typedLists[i].list, owner, sets.typed[i]))
                {
                    return false;
                }
                // From typed list to children: each entry must be of the list's kind and also a
                // live child.
                for (const Entity* entity : sets.typed[i])
                {
                    if (!typedLists[i].answers(*entity) || sets.live.count(entity) == 0)
                    {
                        return false;
                    }
                }
            }
            // From children to typed lists: a child missing from the list of a kind it answers
            // fails. A capital ship left out of GetShips passes the loop above and is caught here.
            for (const Entity* child : sets.live)
            {
                for (int i = 0; i < 6; ++i)
                {
                    if (typedLists[i].answers(*child) && sets.typed[i].count(child) == 0)
                    {
                        return false;
                    }
                }
            }
            return true;
        }

        // Whether some entity's parent chain comes back to itself. Lists that
        // agree with their children cannot show it (A listing B and B listing
        // A agree), yet every ancestor search would then walk for ever. Each
        // entity is walked once: a chain stops at the first entity already
        // known to end.
        bool HasParentLoop(const Galaxy& galaxy)
        {
            enum class Walk
            {
                // Met on the chain now being followed, whose end is not yet known.
                OnChain,
                Ends,
            };
            std::unordered_map<const Entity*, Walk> walked;
            std::vector<const Entity*> chain;
            bool hasLoop = false;
            // The callback does not stop the walk, so once a loop is found the remaining entities
            // return at once.
            ForEachListedEntity(galaxy, [&](Entity& start) {
                if (hasLoop)
                {
                    return;
                }
                chain.clear();
                const Entity* entity = &start;
                while (entity != nullptr)
                {
                    const auto [place, isNew] = walked.try_emplace(entity, Walk::OnChain);
                    if (!isNew)
                    {
                        // Earlier chains were all marked Ends, so an entity still OnChain belongs
                        // to this very chain. With A under B and B under A, the third step meets A
                        // again and reports the loop. Meeting an entity marked Ends means that
                        // this chain ends too.
                        hasLoop = place->second == Walk::OnChain;
                        break;
                    }
                    chain.push_back(entity);
                    const IChild* child = entity->GetIChildPtr();
                    entity = child != nullptr ? child->GetParent() : nullptr;
                }
                for (const Entity* ended : chain)
                {
                    // After a loop this marks its members as well, which does no harm: hasLoop is
                    // already set and no later chain is followed.
                    walked[ended] = Walk::Ends;
                }
            });
            return hasLoop;
        }
    }

    bool SavedFamilyTree::IsAsPlayed(const Galaxy& galaxy)
    {
        bool isAsPlayed = true;
        ListSets sets;
        ForEachListedEntity(galaxy, [&](Entity& entity) {
            if (!isAsPlayed)
            {
                return;
            }
            if (const IParent* parent = entity.GetIParentPtr(); parent != nullptr && !AreListsAsPlayed(entity, *parent, sets))
            {
                isAsPlayed = false;
                return;
            }
            const IChild* child = entity.GetIChildPtr();
            Entity* parentEntity = child != nullptr ? child->GetParent() : nullptr;
            if (parentEntity == nullptr)
            {
                return;
            }
            IParent* parent = parentEntity->GetIParentPtr();
            // The named parent cannot hold children, so no list could ever agree with this
            // reference.
            if (parent == nullptr)
            {
                isAsPlayed = false;
                return;
            }
            // Only a live child has one place; where a dead one may stand,
            // its parent's lists said above.
            const IDamage* damage = entity.GetIDamagePtr();
            // An entity without a damage interface cannot be dead, so it is held to the rule for
            // live children.
            if (damage == nullptr || !damage->IsDead())
            {
                // The flag is still true at this point, so the plain assignment cannot hide an
                // earlier failure.
                isAsPlayed = parent->HasChild(entity);
            }
        });
        return isAsPlayed && !HasParentLoop(galaxy);
    }

    void SavedFamilyTree::LetGo(const Galaxy& galaxy)
    {
        // This pass has to come first: with every parent's lists emptied, a child that drops its
        // reference in the second pass leaves no entry behind.
        ForEachListedEntity(galaxy, [](Entity& entity) {
            if (IParent* parent = entity.GetIParentPtr())
            {
                parent->RemoveAllChildren();
            }
        });
        // What is left names a parent that did not list it.
        ForEachListedEntity(galaxy, [](Entity& entity) {
            if (IChild* child = entity.GetIChildPtr(); child != nullptr && child->GetParent() != nullptr)
            {
                constexpr int FORGETS_PARENT = 2;
                child->OnEntityDetached(FORGETS_PARENT);
            }
        });
    }
}
