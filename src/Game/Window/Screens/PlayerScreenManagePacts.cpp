/*
 * Builds, fills and paints the pact panel from a definition and the live state of two players. The
 * constructor ties each of the twelve pact windows to its own entry of the definition;
 * RefreshPactButtons later gives them their pact types through GetUnlockedPacts. Paint looks up
 * both players anew at each call, so names, colours and relationship values follow the game, while
 * the pact types change only with a refresh. Rectangles in the definition are relative to the
 * panel and are moved by its top left corner before use.
 */
#include "Game/Window/Screens/PlayerScreenManagePacts.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/AI/PlayerDiplomacyAI.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/HUD/PlayerScreenInfoCard.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerThemeType.h"
#include "Game/Research/ResearchModifierTable.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/Screens/PlayerTabContentWindow.h"

namespace Kvar
{
    namespace
    {
        // Entry i names the key for pactButtonDefs[i]; the keys count from 1, so pactButton7Def
        // fills entry 6, the first window of the second row.
        constexpr const char16_t* PACTS_BUTTON_KEYS[PlayerScreenManagePacts::PACT_WINDOW_COUNT] = {
            u"pactButton1Def", u"pactButton2Def", u"pactButton3Def",  u"pactButton4Def",
            u"pactButton5Def", u"pactButton6Def", u"pactButton7Def",  u"pactButton8Def",
            u"pactButton9Def", u"pactButton10Def", u"pactButton11Def", u"pactButton12Def"};

        // Takes the rectangle by value, so the definition keeps its relative position and can be
        // moved afresh at each paint.
        Rectangle PactsMoved(Rectangle area, const Point& by)
        {
            area.Offset(by);
            return area;
        }
    }

    void PlayerScreenManagePacts::Def::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", area);
        io.SingleLine(u"buttonsBackdrop", buttonsBackdrop);
        io.IntRect(u"buttonsArea", buttonsArea);
        io.IntRect(u"icon1Area", icon1Area);
        io.IntRect(u"name1Area", name1Area);
        io.IntRect(u"icon2Area", icon2Area);
        io.IntRect(u"name2Area", name2Area);
        io.IntRect(u"label1Area", label1Area);
        io.IntRect(u"label2Area", label2Area);
        io.Enum(u"nameFont", nameFont, FontID{});
        io.Enum(u"labelFont", labelFont, FontID{});
        io.Object(u"closeScreenButtonDef", closeScreenButtonDef);
        for (int i = 0; i < PACT_WINDOW_COUNT; ++i)
        {
            io.Object(PACTS_BUTTON_KEYS[i], pactButtonDefs[i]);
        }
    }

    // The definition is only ever read; a call to write it is reported.
    void PlayerScreenManagePacts::Def::Write(Archive&) { Verify(false); }

// Counts n from 1, as the keys do: n = 7 gives the name pactButton7 and the definition
// pactButtonDefs[6]. The words page, shared and def are the constructor's own parameters, so the
// macro works only there and is undefined again after it.
#define KVAR_PACT_WINDOW(n, proposing) {u"pactButton" #n, page, shared, def.pactButtonDefs[n - 1], proposing}

    PlayerScreenManagePacts::PlayerScreenManagePacts(Def& def, PlayerAllianceWindow::SharedDef& shared,
                                                     PlayerTabContentWindow& page, bool& isOpen)
        : Window(u"PlayerScreenManagePacts"), m_Def(def), m_Page(page),
          m_Close(u"closeScreenButton", page, def.closeScreenButtonDef, isOpen, false, true),
          m_PactWindows{KVAR_PACT_WINDOW(1, true),   KVAR_PACT_WINDOW(2, true),   KVAR_PACT_WINDOW(3, true),
                        KVAR_PACT_WINDOW(4, true),   KVAR_PACT_WINDOW(5, true),   KVAR_PACT_WINDOW(6, true),
                        KVAR_PACT_WINDOW(7, false),  KVAR_PACT_WINDOW(8, false),  KVAR_PACT_WINDOW(9, false),
                        KVAR_PACT_WINDOW(10, false), KVAR_PACT_WINDOW(11, false), KVAR_PACT_WINDOW(12, false)}
    {
        // The children are members of this panel, and the panel keeps references to def, page and
        // isOpen's owner through its windows; those objects have to outlive it.
        AddChild(&m_Close);
        for (PlayerPactAllianceWindow& window : m_PactWindows)
        {
            AddChild(&window);
        }
    }

#undef KVAR_PACT_WINDOW

    PlayerScreenManagePacts::~PlayerScreenManagePacts()
    {
        // Detached here because the member windows are destroyed before the Window base is, which
        // would otherwise still list them as children.
        for (int i = PACT_WINDOW_COUNT - 1; i >= 0; --i)
        {
            RemoveChild(&m_PactWindows[i]);
        }
        RemoveChild(&m_Close);
    }

    // Walks the subjects in the player's order and collects the types of their UnlockPact tables.
    // A type unlocked by two subjects is listed twice. A null player yields a row of -1 only.
    void PlayerScreenManagePacts::GetUnlockedPacts(const IPlayer* player, int (&types)[PACTS_PER_ROW])
    {
        int found = 0;
        if (player != nullptr)
        {
            // A subject's pact is unlocked from its first level on, as its other bool tables are.
            for (const Entity* entity : player->GetResearchSubjects())
            {
                const IResearchSubject* subject = entity != nullptr ? entity->GetIResearchSubjectPtr() : nullptr;
                const IResearchSubjectDefinition* def = subject != nullptr ? subject->GetResearchSubjectDef() : nullptr;
                if (def == nullptr || subject->GetCurrentLevel() < 1)
                {
                    continue;
                }
                for (const ResearchBoolModifierTable& table : def->boolModifierTables)
                {
                    // The room is tested for each table, since one subject can have several. With
                    // five types found and two more unlocking tables in the next subject, the
                    // first goes to types[5] and the second is passed over.
                    if (found < PACTS_PER_ROW && table.modifierType == ResearchBoolModifierType::UnlockPact)
                    {
                        types[found++] = table.allianceType;
                    }
                }
                if (found == PACTS_PER_ROW)
                {
                    break;
                }
            }
        }
        // Callers pass uninitialised arrays, so the rest has to be filled: with two types found,
        // entries 2 to 5 become -1.
        for (int i = found; i < PACTS_PER_ROW; ++i)
        {
            types[i] = -1;
        }
    }

    void PlayerScreenManagePacts::RefreshPactButtons()
    {
        int localTypes[PACTS_PER_ROW];
        int pageTypes[PACTS_PER_ROW];
        // Either player may be missing here; GetUnlockedPacts then gives -1 for the whole row,
        // which also clears types left from an earlier refresh.
        GetUnlockedPacts(HUDWindowPaint::LocalPlayer(), localTypes);
        GetUnlockedPacts(HUDWindowPaint::Player(m_Page.GetPagePlayerIndex()), pageTypes);
        for (int i = 0; i < PACTS_PER_ROW; ++i)
        {
            // Pact i of the local player goes to window i, pact i of the page's player to window 6
            // + i.
            m_PactWindows[i].SetAllianceType(localTypes[i]);
            m_PactWindows[PACTS_PER_ROW + i].SetAllianceType(pageTypes[i]);
        }
    }

    PlayerPactAllianceWindow& PlayerScreenManagePacts::GetPactWindow(int index)
    {
        if (!VerifyText(index >= 0 && index < PACT_WINDOW_COUNT, u"false"))
        {
            return m_PactWindows[0];
        }
        return m_PactWindows[index];
    }

    void PlayerScreenManagePacts::OnParentAreaChanged()
    {
        // Recomputed from the definition each time rather than from the current area, so repeated
        // calls do not add up offsets.
        SetArea(PactsMoved(m_Def.area, parent != nullptr ? parent->area.GetTopLeft() : Point(0, 0)));
    }

    void PlayerScreenManagePacts::PaintPlayer(IPlayer& player, const Rectangle& iconArea, const Rectangle& nameArea)
    {
        const Color colour = g_HUDColor.GetPlayerDisplayColor(player.GetPlayerIndex(), alpha);
        HUDWindowPaint::AddBrush(player.GetThemeRef().GetTheme(PlayerThemeType::Picture), iconArea, colour);
        g_WindowPainter.AddFormattedText(player.GetName().Get(), nameArea, m_Def.nameFont, 0, 0, colour);
    }

    void PlayerScreenManagePacts::PaintLabel(const char16_t* formatID, const IPlayer& from, int toIndex,
                                             const Rectangle& labelArea, int colourPlayerIndex)
    {
        // Reads how the player in from feels about toIndex, which can differ from the feeling the
        // other way round. The text behind formatID receives the level's name first and the number
        // second, so translations have to keep to these two arguments.
        const PlayerDiplomacyAI& diplomacy = from.GetDiplomacyAI();
        const float relationship = diplomacy.GetRelationship(toIndex, true);
        const char16_t* levelID = PlayerScreenInfoCard::GetRelationshipLevelNameID(diplomacy.GetRelationshipLevel(relationship));
        FixedString<512> label;
        String::Format(label, HUDWindowPaint::Text(formatID), levelID != nullptr ? HUDWindowPaint::Text(levelID) : u"",
                       double(relationship));
        g_WindowPainter.AddFormattedText(label.Get(), labelArea, m_Def.labelFont, 0, 0,
                                         g_HUDColor.GetPlayerDisplayColor(colourPlayerIndex, alpha));
    }

    void PlayerScreenManagePacts::Paint(const Point&)
    {
        const Point topLeft = area.GetTopLeft();
        // The backdrop stays opaque while the panel fades.
        HUDWindowPaint::AddBrush(m_Def.buttonsBackdrop.GetBrush(), PactsMoved(m_Def.buttonsArea, topLeft),
                                 HUDWindowPaint::Named(HUDWindowPaint::WHITE, 1.0f));
        IPlayer* local = HUDWindowPaint::LocalPlayer();
        IPlayer* other = HUDWindowPaint::Player(m_Page.GetPagePlayerIndex());
        // Both players are needed, as each label compares one with the other. If either is gone,
        // only the backdrop and the outlines are painted.
        if (local != nullptr && other != nullptr)
        {
            PaintPlayer(*local, PactsMoved(m_Def.icon1Area, topLeft), PactsMoved(m_Def.name1Area, topLeft));
            PaintPlayer(*other, PactsMoved(m_Def.icon2Area, topLeft), PactsMoved(m_Def.name2Area, topLeft));
            // Each label takes the colour of the player the feeling is about: the local player's
            // feeling is painted in the other's colour, and the second label the other way round.
            PaintLabel(u"IDS_PLAYERSCREEN_RELATIONSHIPLABELYOU", *local, other->GetPlayerIndex(),
                       PactsMoved(m_Def.label1Area, topLeft), other->GetPlayerIndex());
            PaintLabel(u"IDS_PLAYERSCREEN_RELATIONSHIPLABELTHEM", *other, local->GetPlayerIndex(),
                       PactsMoved(m_Def.label2Area, topLeft), local->GetPlayerIndex());
        }
        HUDWindowPaint::Outline(area, HUDWindowPaint::RED);
        for (const Rectangle* part : {&m_Def.icon1Area, &m_Def.icon2Area, &m_Def.name1Area, &m_Def.name2Area,
                                      &m_Def.label1Area, &m_Def.label2Area})
        {
            HUDWindowPaint::Outline(PactsMoved(*part, topLeft), HUDWindowPaint::WHITE);
        }
    }
}
