/*
 * Walks the loaded manifest once and files each definition's name by asking its reference entity,
 * through the interface accessors, what kind of object it is. The player list from that walk feeds
 * a second pass, which picks the selectable players and sorts them by priority. Build appends
 * without emptying the lists, so Clear has to come between two builds, and the manifest and its
 * reference entities must be in place before Build runs.
 */
#include "Game/Entity/AllDefNameEntitySystemHelper.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"
#include "Game/Player/IPlayer.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // Goes from name to reference entity to player to player definition and answers 0 when a
        // link is missing. Names in the selectable list have already passed the same tests, so
        // there the 0 is only a fallback.
        int SelectablePriority(EntitySystem& system, const EntityDefName& name)
        {
            const Entity* ref = system.GetEntityRef(name);
            const IPlayer* player = ref != nullptr ? ref->GetIPlayerPtr() : nullptr;
            const IPlayerDef* def = player != nullptr ? player->GetPlayerDef() : nullptr;
            return def != nullptr ? int(def->selectablePriorty) : 0;
        }
    }

    void AllDefNameEntitySystemHelper::Build(EntitySystem& system)
    {
        for (int i = 0; i < system.GetManifestCount(); ++i)
        {
            const EntityManifest& entry = system.GetManifest(i);
            const Entity* ref = entry.ref;
            // Classifying needs the reference entity and the name comes from the definition, so an
            // entry lacking either is in no list.
            if (ref == nullptr || entry.def == nullptr)
            {
                continue;
            }
            const EntityDefName& name = entry.def->name;
            // The order of these tests decides the list when an entity answers to several
            // interfaces, so reordering them moves definitions. An entity that answers to none of
            // them is left out.
            if (ref->GetICapitalShipPtr() != nullptr)
            {
                m_Lists[List::CapitalShips].Add(name);
            }
            else if (ref->GetIFrigatePtr() != nullptr)
            {
                m_Lists[List::Frigates].Add(name);
            }
            else if (ref->GetISquadPtr() != nullptr)
            {
                m_Lists[List::Squads].Add(name);
            }
            else if (ref->GetIBuffPtr() != nullptr)
            {
                m_Lists[List::Buffs].Add(name);
            }
            else if (ref->GetIStarPtr() != nullptr)
            {
                m_Lists[List::Stars].Add(name);
            }
            else if (const IResearchSubject* subject = ref->GetIResearchSubjectPtr())
            {
                // A research subject is in the general list and may be in a narrower one as well:
                // an Artifact subject is added to ResearchSubjects and to
                // ArtifactResearchSubjects.
                m_Lists[List::ResearchSubjects].Add(name);
                const IResearchSubjectDefinition* def = subject->GetResearchSubjectDef();
                if (def != nullptr && def->researchField == ResearchField::Artifact)
                {
                    m_Lists[List::ArtifactResearchSubjects].Add(name);
                }
                if (def != nullptr && def->researchField == ResearchField::PactBonus)
                {
                    m_Lists[List::PactBonusResearchSubjects].Add(name);
                }
            }
            else if (ref->GetIPlanetBonusPtr() != nullptr)
            {
                m_Lists[List::PlanetBonuses].Add(name);
            }
            else if (ref->GetIPlayerPtr() != nullptr)
            {
                // Set before Add, so the list copies a name that already holds its manifest index,
                // which is i.
                name.SetCachedIndex(i);
                m_Lists[List::Players].Add(name);
            }
            else if (ref->GetIPlanetPtr() != nullptr)
            {
                name.SetCachedIndex(i);
                m_Lists[List::Planets].Add(name);
            }
            else if (ref->GetIQuestPtr() != nullptr)
            {
                m_Lists[List::Quests].Add(name);
            }
            else if (ref->GetIStarBasePtr() != nullptr)
            {
                m_Lists[List::StarBases].Add(name);
            }
        }

        // With selectable players A, B and C of priority 5, 9 and 5, this list ends as B, A, C.
        NameList& selectable = m_Lists[List::SelectablePlayers];
        for (const EntityDefName& name : m_Lists[List::Players])
        {
            const Entity* ref = system.GetEntityRef(name);
            const IPlayer* player = ref != nullptr ? ref->GetIPlayerPtr() : nullptr;
            const IPlayerDef* def = player != nullptr ? player->GetPlayerDef() : nullptr;
            if (def != nullptr && def->isSelectable)
            {
                selectable.Add(name);
            }
        }
        // Stable, so that every machine lists equal priorities alike (in
        // manifest order) whatever its library's sort does with ties.
        std::stable_sort(selectable.Begin(), selectable.End(),
                         [&system](const EntityDefName& a, const EntityDefName& b)
                         { return SelectablePriority(system, a) > SelectablePriority(system, b); });
    }

    void AllDefNameEntitySystemHelper::Clear()
    {
        for (NameList& list : m_Lists)
        {
            list.Clear();
        }
    }
}
