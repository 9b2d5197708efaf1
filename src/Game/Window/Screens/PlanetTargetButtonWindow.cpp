/*
 * Steps a quest's target planet through the target player's explored planets, by star, by type or
 * by planet depending on the selector. The quest's planetID is the state the selectors share, so a
 * press on one button also changes what the others show. Presses and Reset only write that ID;
 * GetPlanet resolves it again on each use and gives null once the target player no longer owns the
 * planet. The text and icon getters then have the composer validate the mission and look once more
 * before giving up.
 */
#include "Game/Window/Screens/PlanetTargetButtonWindow.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IHUD.h"
#include "Game/Entity/Interfaces/IMainViewIcon.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Support/PlanetTypeNameTable.h"
#include "Game/Entity/Support/QuestInfo.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/EntityDisplayName.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Player/IPlayer.h"
#include "Game/Window/Screens/OfferMissionWindowInterface.h"
#include "Game/Window/Screens/ValidateMissionCallback.h"

#include <algorithm>
#include <vector>

namespace Kvar
{
    namespace
    {
        Entity* StarOf(const Entity& planet)
        {
            const IChild* child = planet.GetIChildPtr();
            return child != nullptr ? child->GetStar() : nullptr;
        }

        int TypeOf(const Entity& planet)
        {
            const IPlanet* part = planet.GetIPlanetPtr();
            // -1 stands for an entity without a planet part.
            return part != nullptr ? part->GetTypeNameIndex() : -1;
        }

        // A press walks the list by position (a press is rare; the lists are short).
        std::vector<Entity*> ToVector(const EntityList& list)
        {
            std::vector<Entity*> items;
            for (Entity* entity : list)
            {
                items.push_back(entity);
            }
            return items;
        }

        int IndexIn(const std::vector<Entity*>& items, const Entity* entity)
        {
            const auto found = std::find(items.begin(), items.end(), entity);
            // The position in the list, or -1 when the entity is not in it, which PressStar relies
            // on to choose a starting point.
            return found != items.end() ? int(found - items.begin()) : -1;
        }

        bool Owns(const IPlayer& player, const Entity* planet)
        {
            for (const Entity* owned : player.GetOwnedPlanets())
            {
                if (owned == planet)
                {
                    return true;
                }
            }
            return false;
        }

        Entity* FindEntity(int entityID)
        {
            Galaxy* galaxy = Galaxy::GetRunningGalaxy();
            // An ID of -1 means no planet is set and is never looked up.
            return galaxy != nullptr && entityID != -1 ? galaxy->GetEntityByID(entityID) : nullptr;
        }
    }

    PlanetTargetButtonWindow::PlanetTargetButtonWindow(Def& def, OfferMissionWindowInterface& part,
                                                       ValidateMissionCallback& composer, Selector selector)
        : MissionButton(u"PlanetTargetButtonWindow", def, part, Planet, composer), m_Selector(selector)
    {
    }

    bool PlanetTargetButtonWindow::IsCandidate(const Entity& planet) const
    {
        const IOrbitBody* body = planet.GetIOrbitBodyPtr();
        // An entity without an orbit body part cannot be explored and so is never a candidate.
        return body != nullptr && body->IsExploredByLocalPlayer();
    }

    Entity* PlanetTargetButtonWindow::GetPlanet() const
    {
        const IPlayer* target = HUDWindowPaint::Player(Quest().targetIndex);
        Entity* planet = FindEntity(Quest().planetID);
        // The ID alone is not enough: the planet may have changed hands since it was chosen, so it
        // must still be in the target player's list. Exploration is not asked here, only when a
        // planet is being picked.
        return target != nullptr && planet != nullptr && Owns(*target, planet) ? planet : nullptr;
    }

    Entity* PlanetTargetButtonWindow::FirstCandidate(const Entity* star, int typeIndex) const
    {
        const IPlayer* target = HUDWindowPaint::Player(Quest().targetIndex);
        if (target == nullptr)
        {
            return nullptr;
        }
        for (Entity* planet : target->GetOwnedPlanets())
        {
            // A null star and a type of -1 each switch off their test, so (nullptr, -1) accepts
            // any candidate. The first match in the order of the owned list wins.
            if (planet != nullptr && IsCandidate(*planet) && (star == nullptr || StarOf(*planet) == star) &&
                (typeIndex == -1 || TypeOf(*planet) == typeIndex))
            {
                return planet;
            }
        }
        return nullptr;
    }

    void PlanetTargetButtonWindow::Validate()
    {
        if (GetPlanet() == nullptr)
        {
            Reset();
        }
    }

    void PlanetTargetButtonWindow::Reset()
    {
        // With no candidate at all the quest keeps its old planetID, so GetPlanet stays null and
        // the buttons show no text and no icon.
        if (Entity* first = FirstCandidate(nullptr, -1))
        {
            Quest().planetID = first->GetEntityID();
        }
    }

    void PlanetTargetButtonWindow::OnPress(bool forward)
    {
        switch (m_Selector)
        {
        case Star: PressStar(forward); break;
        case PlanetType: PressType(forward); break;
        case PlanetName: PressPlanet(forward); break;
        }
    }

    void PlanetTargetButtonWindow::PressStar(bool forward)
    {
        Galaxy* galaxy = Galaxy::GetRunningGalaxy();
        const EntityList* list = galaxy != nullptr ? galaxy->GetStarEntities() : nullptr;
        if (list == nullptr)
        {
            return;
        }
        const std::vector<Entity*> stars = ToVector(*list);
        Entity* planet = GetPlanet();
        const int count = int(stars.size());
        if (count == 0)
        {
            return;
        }
        // -1 when there is no valid planet or its star is not in the list.
        int index = planet != nullptr ? IndexIn(stars, StarOf(*planet)) : -1;
        if (index < 0)
        {
            // Chosen so that the first step lands on an end of the list: with 5 stars, forward
            // starts at 4 and steps to 0, backward starts at 0 and steps to 4.
            index = forward ? count - 1 : 0;
        }
        for (int i = 0; i < count; ++i)
        {
            // The count is added because % keeps the sign in C++: stepping back from 0 with 5
            // stars gives -1 % 5 = -1, then -1 + 5 = 4. The loop takes count steps, so the star it
            // started from is tried last.
            index = ((index + (forward ? 1 : -1)) % count + count) % count;
            if (Entity* first = FirstCandidate(stars[index], -1))
            {
                Quest().planetID = first->GetEntityID();
                return;
            }
        }
    }

    void PlanetTargetButtonWindow::PressType(bool forward)
    {
        Entity* planet = GetPlanet();
        const int count = PlanetTypeNameTable::GetCount();
        // An empty type table is turned away here, as the step below divides by count.
        if (planet == nullptr || count == 0)
        {
            return;
        }
        const Entity* star = StarOf(*planet);
        int index = TypeOf(*planet);
        for (int i = 0; i < count; ++i)
        {
            // The result lies between 0 and count - 1, so FirstCandidate is never handed -1, which
            // it would take as any type. The current type comes up last, after the others have
            // been tried.
            index = ((index + (forward ? 1 : -1)) % count + count) % count;
            if (Entity* first = FirstCandidate(star, index))
            {
                Quest().planetID = first->GetEntityID();
                return;
            }
        }
    }

    void PlanetTargetButtonWindow::PressPlanet(bool forward)
    {
        Entity* planet = GetPlanet();
        const IPlayer* target = HUDWindowPaint::Player(Quest().targetIndex);
        if (planet == nullptr || target == nullptr)
        {
            return;
        }
        const std::vector<Entity*> owned = ToVector(target->GetOwnedPlanets());
        const int count = int(owned.size());
        const Entity* star = StarOf(*planet);
        const int type = TypeOf(*planet);
        // GetPlanet has just confirmed that the target player owns this planet, so it is found and
        // the list is not empty.
        int index = IndexIn(owned, planet);
        for (int i = 0; i < count; ++i)
        {
            index = ((index + (forward ? 1 : -1)) % count + count) % count;
            Entity* next = owned[index];
            // Star and type must both equal the current planet's, so this button never changes
            // what the other two show. The round ends on the current planet, so one without a
            // sibling to move to stays chosen.
            if (next != nullptr && IsCandidate(*next) && StarOf(*next) == star && TypeOf(*next) == type)
            {
                Quest().planetID = next->GetEntityID();
                return;
            }
        }
    }

    const char16_t* PlanetTargetButtonWindow::GetText()
    {
        // The returned pointer refers to m_Caption, so the next call overwrites the text a caller
        // got from this one.
        m_Caption.Clear();
        Entity* planet = GetPlanet();
        if (planet == nullptr)
        {
            // A planet gone since the last pass: find another first.
            m_Composer.ValidateMission();
            // Looked up again because validation may have written a new planetID.
            planet = GetPlanet();
        }
        if (planet == nullptr)
        {
            return m_Caption.Get();
        }
        switch (m_Selector)
        {
        case Star: m_Caption.SetTruncated(GetEntityDisplayName(StarOf(*planet)).Get()); break;
        case PlanetType:
        {
            const char16_t* key = PlanetTypeNameTable::Get(TypeOf(*planet));
            // A type without a name, such as an index the table has no key for, gives an empty
            // caption instead of a string lookup.
            m_Caption.SetTruncated(key != nullptr && key[0] != u'\0' ? HUDWindowPaint::Text(key) : u"");
            break;
        }
        case PlanetName: m_Caption.SetTruncated(GetEntityDisplayName(planet).Get()); break;
        }
        return m_Caption.Get();
    }

    Brush* PlanetTargetButtonWindow::GetIconBrush()
    {
        Entity* planet = GetPlanet();
        if (planet == nullptr)
        {
            // The same single retry as in GetText, since the icon may be asked for before the
            // text.
            m_Composer.ValidateMission();
            planet = GetPlanet();
        }
        if (planet == nullptr)
        {
            return nullptr;
        }
        switch (m_Selector)
        {
        case Star:
        {
            const Entity* star = StarOf(*planet);
            // A missing star or a star without an icon part leaves the button without a picture.
            const IMainViewIcon* icon = star != nullptr ? star->GetIMainViewIconPtr() : nullptr;
            return icon != nullptr ? icon->GetMainViewIconBrush() : nullptr;
        }
        case PlanetType:
        {
            const IHUD* hud = planet->GetIHUDPtr();
            return hud != nullptr ? hud->GetHUDIcon() : nullptr;
        }
        case PlanetName:
        {
            const IMainViewIcon* icon = planet->GetIMainViewIconPtr();
            return icon != nullptr ? icon->GetMainViewIconBrush() : nullptr;
        }
        }
        return nullptr;
    }

    bool PlanetTargetButtonWindow::OnCursorOver(const Point& position)
    {
        // The planet buttons show no card.
        ScreenButton::OnCursorOver(position);
        return true;
    }
}
