/*
 * Runs the research window's six pages, which are members of the screen and not made per rebuild.
 * A rebuild refills every page from one player's subjects and then puts the tabs together again.
 * Paint triggers a rebuild by itself when the race's screen data is flagged as changed. Field
 * numbers, not tab positions, identify pages to callers, since the number of tabs varies.
 */
#include "Game/Window/Screens/ResearchScreen.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/HUD/QuickMarketWindow.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"

namespace Kvar
{
    namespace
    {
        bool HasSubjectOfField(const IPlayer& player, int field)
        {
            for (const Entity* entity : player.GetResearchSubjects())
            {
                // Empty entries and entities that are no research subject are passed over.
                const IResearchSubject* subject = entity != nullptr ? entity->GetIResearchSubjectPtr() : nullptr;
                if (subject != nullptr && subject->GetResearchSubjectDef()->researchField == field)
                {
                    return true;
                }
            }
            return false;
        }

        // Any player of the running galaxy, else the player given.
        bool AnyPlayerHasField(const IPlayer* player, int field)
        {
            const PlayerSystem* players = PlayerSystem::GetGamePlayerSystem();
            const EntityList* entities = players != nullptr ? players->GetPlayerEntities() : nullptr;
            if (entities != nullptr)
            {
                for (const Entity* entity : *entities)
                {
                    const IPlayer* other = entity != nullptr ? entity->GetIPlayerPtr() : nullptr;
                    if (other != nullptr && HasSubjectOfField(*other, field))
                    {
                        return true;
                    }
                }
            }
            // Reached when no game is running or none of its players has the field. With no player
            // given either, the answer is false.
            return player != nullptr && HasSubjectOfField(*player, field);
        }

        bool IsStrictlyInside(const Rectangle& area, const Point& point)
        {
            // A point on the border counts as outside: for an area from 0 to 100, x 0 and x 100
            // both fail. A release exactly on the screen's edge therefore closes it.
            return point.x > area.left && point.x < area.right && point.y > area.top && point.y < area.bottom;
        }
    }

    ResearchScreen::ResearchScreen() : InGameScreen(u"ResearchScreen", 7)
    {
        // The list holds pointers so that the loop works on the members themselves. The pages get
        // the addresses of the shared definitions before Read has filled them; both are declared
        // ahead of the pages and so outlive them.
        for (ResearchTreeContentWindow* page : {&m_Combat, &m_Defense, &m_NonCombat, &m_Diplomacy, &m_Fleet, &m_Artifact})
        {
            page->SetUp(&treeSharedDef, &buttonSharedDef, this);
        }
        AddTabs(nullptr);
    }

    // The pages are destroyed before the base class, so the tabs pointing to them are dropped
    // first.
    ResearchScreen::~ResearchScreen() { tabWindow.RemoveAllTabs(); }

    void ResearchScreen::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Object(u"tabWindow", tabWindow);
        io.Object(u"buttonSharedDef", buttonSharedDef);
        io.Object(u"treeSharedDef", treeSharedDef);
        io.Object(u"combatContentWindow", m_Combat);
        io.Object(u"defenseContentWindow", m_Defense);
        io.Object(u"nonCombatContentWindow", m_NonCombat);
        io.Object(u"diplomacyContentWindow", m_Diplomacy);
        io.Object(u"fleetContentWindow", m_Fleet);
        io.Object(u"artifactContentWindow", m_Artifact);
    }

    void ResearchScreen::AddTabs(const IPlayer* player)
    {
        // Tabs are only appended here, so a caller must clear the old ones first or they would
        // appear twice. If no subject has the diplomacy field, the result is five tabs: combat,
        // defense, non-combat, fleet, artifact.
        for (ResearchTreeContentWindow* page : {&m_Combat, &m_Defense, &m_NonCombat, &m_Diplomacy})
        {
            if (AnyPlayerHasField(player, page->GetField()))
            {
                tabWindow.AddTab(page);
            }
        }
        tabWindow.AddTab(&m_Fleet);
        tabWindow.AddTab(&m_Artifact);
    }

    void ResearchScreen::Rebuild() { Rebuild(HUDWindowPaint::LocalPlayer()); }

    void ResearchScreen::Rebuild(const IPlayer* player)
    {
        for (ResearchTreeContentWindow* page : {&m_Combat, &m_Defense, &m_NonCombat, &m_Diplomacy, &m_Fleet, &m_Artifact})
        {
            // Pages that will get no tab are refilled too, so none keeps subjects of an earlier
            // player.
            page->Populate(player);
        }
        if (const IPlayerDef* race = ResearchTreeContentWindow::GetRaceOf(player))
        {
            // The flag sits in the race's definition, which is reached only as const here. It has
            // to be cleared, or Paint would rebuild the screen every time.
            const_cast<IPlayerDef*>(race)->researchScreenData.hasChanged = false;
        }
        tabWindow.RemoveAllTabs();
        AddTabs(player);
    }

    ResearchTreeContentWindow* ResearchScreen::GetPageOfField(int field)
    {
        for (ResearchTreeContentWindow* page : {&m_Combat, &m_Defense, &m_NonCombat, &m_Diplomacy, &m_Fleet, &m_Artifact})
        {
            if (page->GetField() == field)
            {
                return page;
            }
        }
        return nullptr;
    }

    int ResearchScreen::GetCurrentField()
    {
        const TabContentWindow* content = tabWindow.GetActiveContent();
        // The cast relies on AddTabs, which puts nothing but research pages into the tab window.
        return content != nullptr ? static_cast<const ResearchTreeContentWindow*>(content)->GetField() : -1;
    }

    // The const is cast away only because GetCurrentField is not a const method.
    int ResearchScreen::GetPage() const { return const_cast<ResearchScreen*>(this)->GetCurrentField(); }

    void ResearchScreen::SelectField(int field)
    {
        // The check compares enum values, so it depends on the order of the fields in
        // ResearchField.
        if (field < ResearchField::Combat || field > ResearchField::Fleet)
        {
            return;
        }
        if (const ResearchTreeContentWindow* page = GetPageOfField(field))
        {
            tabWindow.SelectTabOfContent(page);
        }
    }

    void ResearchScreen::OnCursorButtonUp(const Point& position, int)
    {
        if (IsStrictlyInside(area, position))
        {
            return;
        }
        const QuickMarketWindow* market = g_HUD.GetQuickMarketWindow();
        // The quick market can lie over the screen's surroundings, so a release inside it must not
        // close the screen, but only while it is visible.
        if (market != nullptr && market->isVisible && IsStrictlyInside(market->area, position))
        {
            return;
        }
        Close();
    }

    void ResearchScreen::Paint(const Point& cursorPosition)
    {
        const IPlayer* local = HUDWindowPaint::LocalPlayer();
        const IPlayerDef* race = ResearchTreeContentWindow::GetRaceOf(local);
        // Done before the base paints, so the new pages already show in this same paint. Without a
        // race there is no flag to look at and the pages stay as they are.
        if (race != nullptr && race->researchScreenData.hasChanged)
        {
            Rebuild(local);
            // Rebuild must have cleared the flag of this same race; if it is still set, the next
            // paint would rebuild again.
            VerifyText(!race->researchScreenData.hasChanged, u"!screenData->shouldRefreshResearchScreen");
        }
        InGameScreen::Paint(cursorPosition);
    }
}
