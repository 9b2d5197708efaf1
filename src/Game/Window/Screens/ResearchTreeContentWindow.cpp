/*
 * Runs one tab of the research screen: it spreads a player's subjects of one field over the blocks
 * and draws arrows from prerequisites to the subjects that need them. SetUp passes the definitions
 * down to the blocks. Populate then empties the blocks, fills them again and works out the arrows
 * once, and PaintContents draws those stored arrows. Arrows point at buttons inside the blocks,
 * and blocks point at the player's entities, so Populate has to run again before such an entity
 * goes away.
 */
#include "Game/Window/Screens/ResearchTreeContentWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"
#include "Game/HUD/HUDSkinBrush.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Player/IPlayer.h"
#include "Game/Window/Screens/ResearchTreeSharedDef.h"
#include "Game/Window/WidgetPaint.h"

namespace Kvar
{
    namespace
    {
        // For other fields Populate skips the arrow search, so their arrow list stays empty and
        // PaintArrows draws nothing.
        bool HasArrows(int field)
        {
            return field == ResearchField::Combat || field == ResearchField::Defense ||
                   field == ResearchField::NonCombat || field == ResearchField::Diplomacy;
        }

        // The default covers the fleet field and also any number without a case, so there is
        // always an icon to ask for.
        HUDSkinBrushID::Enum TabIconOf(int field)
        {
            switch (field)
            {
            case ResearchField::Combat:
                return HUDSkinBrushID::ResearchFieldButtonIconCombat;
            case ResearchField::Defense:
                return HUDSkinBrushID::ResearchFieldButtonIconDefense;
            case ResearchField::NonCombat:
                return HUDSkinBrushID::ResearchFieldButtonIconNonCombat;
            case ResearchField::Diplomacy:
                return HUDSkinBrushID::ResearchFieldButtonIconDiplomacy;
            case ResearchField::Artifact:
                return HUDSkinBrushID::ResearchFieldButtonIconArtifact;
            default:
                return HUDSkinBrushID::ResearchFieldButtonIconFleet;
            }
        }

        // Follows the research interface and its definition without testing them, so it may be
        // given only entities that have both.
        ResearchArrowType::Place PlaceOf(const Entity& subject)
        {
            const IResearchSubjectDefinition& def = *subject.GetIResearchSubjectPtr()->GetResearchSubjectDef();
            return {def.researchField, def.researchWindowLocation.block, def.researchWindowLocation.pos};
        }

        // The geometry miss is told once per run.
        bool g_IsArrowMissReported = false;
    }

    // Prefers the player definition and falls back to the other one when that is null. Callers
    // must test the result, as it is null without a player and may be null from the fallback.
    const IPlayerDef* ResearchTreeContentWindow::GetRaceOf(const IPlayer* player)
    {
        if (player == nullptr)
        {
            return nullptr;
        }
        return player->GetPlayerDef() != nullptr ? player->GetPlayerDef() : player->GetDefinition();
    }

    ResearchTreeContentWindow::ResearchTreeContentWindow(int field, int blockCount)
        : TabContentWindow(u"ResearchTreeContentWindow"), m_Field(field), m_BlockCount(blockCount)
    {
        VerifyText(blockCount >= 1 && blockCount <= MAX_BLOCKS, u"blockCount >= 1 && blockCount <= 3");
        // Caps the count after reporting it, so that the loops over m_Blocks stay inside it. A
        // count of 0 or less simply makes those loops empty.
        if (m_BlockCount > MAX_BLOCKS)
        {
            m_BlockCount = MAX_BLOCKS;
        }
        for (int i = 0; i < m_BlockCount; ++i)
        {
            AddChild(&m_Blocks[i]);
        }
    }

    // The blocks are members and are destroyed after this body but before the base class, so they
    // are detached here while both sides still exist.
    ResearchTreeContentWindow::~ResearchTreeContentWindow()
    {
        for (int i = 0; i < m_BlockCount; ++i)
        {
            m_Blocks[i].Clear();
            RemoveChild(&m_Blocks[i]);
        }
    }

    void ResearchTreeContentWindow::SetUp(const ResearchTreeSharedDef* treeDef,
                                          const ResearchSubjectButton::SharedDef* buttonDef, const InGameScreen* screen)
    {
        m_pTreeDef = treeDef;
        for (int i = 0; i < m_BlockCount; ++i)
        {
            // Each block gets the address of this window's own m_BlockDef, so one definition
            // serves them all, and a Read that fills it later reaches them without another SetUp.
            m_Blocks[i].SetUp(treeDef, m_Field, buttonDef, &m_BlockDef, i, screen);
        }
    }

    void ResearchTreeContentWindow::Read(Archive& archive)
    {
        ArchiveReader(archive).Object(u"blockWindowSharedDef", m_BlockDef);
    }

    void ResearchTreeContentWindow::Write(Archive&) { Verify(false); }

    // Rebuilds the tab from nothing in a fixed order: areas, clearing, placing, arrows. With a
    // null player it stops after clearing and leaves the tab empty.
    void ResearchTreeContentWindow::Populate(const IPlayer* player)
    {
        // The block areas depend on the local player's race as well as on this window's area, so
        // they are worked out again before filling.
        OnAreaChanged();
        for (int i = 0; i < m_BlockCount; ++i)
        {
            m_Blocks[i].Clear();
        }
        // Both lists point at what the blocks held until now, so they have to be emptied along
        // with them.
        m_ArrowSources.Clear();
        m_Arrows.Clear();
        if (player == nullptr)
        {
            return;
        }
        for (Entity* entity : player->GetResearchSubjects())
        {
            const IResearchSubject* subject = entity != nullptr ? entity->GetIResearchSubjectPtr() : nullptr;
            const IResearchSubjectDefinition* def = subject != nullptr ? subject->GetResearchSubjectDef() : nullptr;
            // Entities without a research definition and subjects of other fields are passed over
            // without a report.
            if (def == nullptr || def->researchField != m_Field)
            {
                continue;
            }
            const int block = def->researchWindowLocation.block;
            // Only the block number is checked here; PlaceSubject checks the grid point and
            // reports a bad one.
            if (block < 0 || block >= m_BlockCount)
            {
                ReportError(u"ResearchSubject has invalid ResearchWindow block: %s\n", entity->GetDef()->name.GetText());
                continue;
            }
            if (m_Blocks[block].PlaceSubject(def->researchWindowLocation.pos, *entity) && def->prerequisites.prerequisites.Size() > 0)
            {
                // Collects the subjects that have prerequisites, which are the ends the arrows
                // lead to. One that was refused its cell is left out and gets no arrows.
                m_ArrowSources.Add(entity);
            }
        }
        // Runs after the whole loop because a prerequisite may come later in the list than its
        // dependent, and FindButton finds only subjects already placed.
        if (HasArrows(m_Field))
        {
            FindArrows(*player);
        }
    }

    // Works out the cell from the subject's definition instead of searching. The ranges are
    // checked here because GetButton does not check them.
    ResearchSubjectButton* ResearchTreeContentWindow::FindButton(const Entity& subject)
    {
        const ResearchArrowType::Place place = PlaceOf(subject);
        if (place.field != m_Field || place.block < 0 || place.block >= m_BlockCount || place.pos.x < 0 ||
            place.pos.x >= ResearchSubjectBlockWindow::GRID_WIDTH || place.pos.y < 0 ||
            place.pos.y >= ResearchSubjectBlockWindow::GRID_HEIGHT)
        {
            return nullptr;
        }
        ResearchSubjectButton& button = m_Blocks[place.block].GetButton(place.pos);
        // The cell may be empty or hold another subject, since the first one placed keeps it; a
        // subject refused as a duplicate therefore gives null.
        return button.GetSubject() == &subject ? &button : nullptr;
    }

    Brush* ResearchTreeContentWindow::GetTabButtonIcon() { return GetHUDSkinBrush(TabIconOf(m_Field)); }

    const char16_t* ResearchTreeContentWindow::GetTabButtonText()
    {
        const int local = HUDWindowPaint::LocalPlayerIndex();
        // Titles are asked for by local player, so without one, or without a title id, the tab
        // text is empty.
        const char16_t* id = local != -1 ? ResearchField::GetTitleStringID(local, m_Field) : nullptr;
        return id != nullptr ? WidgetPaint::GetString(id) : u"";
    }

    void ResearchTreeContentWindow::OnAreaChanged()
    {
        const IPlayer* local = HUDWindowPaint::LocalPlayer();
        const IPlayerDef* race = GetRaceOf(local);
        for (int i = 0; i < m_BlockCount; ++i)
        {
            // A block beyond the race's list keeps the area it had: with 2 areas given and 3
            // blocks, the block at index 2 is not touched.
            if (race != nullptr && i < race->researchScreenData.fields[m_Field].blocks.Size())
            {
                Rectangle blockArea = race->researchScreenData.fields[m_Field].blocks[i].area;
                blockArea.Offset(area.GetTopLeft());
                m_Blocks[i].SetArea(blockArea);
            }
        }
    }

    void ResearchTreeContentWindow::PaintContents(const Point& cursorPosition)
    {
        // The base class paints first, so the arrows lie over what it draws.
        TabContentWindow::PaintContents(cursorPosition);
        PaintArrows();
    }

    // Adds at most one arrow for each pair of prerequisite and dependent. The definitions are
    // followed without tests because Populate lists only subjects that have them.
    void ResearchTreeContentWindow::FindArrows(const IPlayer& player)
    {
        for (Entity* dependent : m_ArrowSources)
        {
            const IResearchSubjectDefinition& def = *dependent->GetIResearchSubjectPtr()->GetResearchSubjectDef();
            const ResearchArrowType::Place to = PlaceOf(*dependent);
            for (const ResearchPrerequisite& prerequisite : def.prerequisites.prerequisites)
            {
                Entity* source = player.GetResearchSubject(prerequisite.subject);
                // A prerequisite the player has no subject for is skipped alone; the other
                // prerequisites of the same dependent still get their arrows.
                if (!VerifyText(source != nullptr, u"prerequisiteResearchSubject != 0"))
                {
                    continue;
                }
                const ResearchArrowType::Place from = PlaceOf(*source);
                const ResearchArrowType::Enum type = ResearchArrowType::Get(from, to);
                // The flag is shared by the tabs, so after the first miss later ones are dropped
                // silently, whichever tab finds them.
                if (type == ResearchArrowType::None && !g_IsArrowMissReported)
                {
                    g_IsArrowMissReported = true;
                    FixedString<32> fromText;
                    FixedString<32> toText;
                    source->GetIResearchSubjectPtr()->GetResearchSubjectDef()->researchWindowLocation.ToString(fromText);
                    def.researchWindowLocation.ToString(toText);
                    ReportError(u"No ResearchWindow ArrowType found...\n\n%s -> %s\n%s -> %s\n",
                                source->GetDef()->name.GetText(), dependent->GetDef()->name.GetText(), fromText.Get(),
                                toText.Get());
                }
                const ResearchSubjectButton* button = FindButton(*source);
                // OtherTab means the prerequisite lies on another tab, so there is no cell here to
                // start from and nothing to report. The button is null when the prerequisite was
                // not placed.
                if (type != ResearchArrowType::None && type != ResearchArrowType::OtherTab && button != nullptr)
                {
                    m_Arrows.Add(Arrow{button, type});
                }
            }
        }
    }

    void ResearchTreeContentWindow::PaintArrows()
    {
        if (m_pTreeDef == nullptr)
        {
            return;
        }
        auto& brushes = const_cast<ResearchTreeSharedDef*>(m_pTreeDef)->arrowBrushes;
        for (const Arrow& arrow : m_Arrows)
        {
            Brush* brush = brushes[arrow.type].GetBrush();
            if (brush == nullptr)
            {
                continue;
            }
            // The button's area is read at each paint, so the arrows follow a new layout without
            // another FindArrows.
            const Rectangle& from = arrow.from->area;
            const Point size = brush->states[BrushState::Normal].pixelBox.GetSize();
            Point anchor = from.GetTopLeft();
            // Depends on the order of the enum: the types up to Right1BlockDown1 start at the
            // button's top right corner. A new type must be put on the proper side of this limit.
            if (arrow.type <= ResearchArrowType::Right1BlockDown1)
            {
                anchor = from.GetTopRight();
            }
            else if (arrow.type == ResearchArrowType::Down1 || arrow.type == ResearchArrowType::BlockDown1)
            {
                // Straight down arrows hang from the bottom left corner.
                anchor = from.GetBottomLeft();
            }
            else
            {
                // The remaining types end at the button's top edge: with the top at 200 and a
                // brush 40 high, the arrow covers 160 to 200.
                anchor.y -= size.y;
            }
            // The rectangle has the size of the brush's Normal state, so the arrow is drawn at its
            // own pixel size.
            g_WindowPainter.AddBrushItem(BrushInfo(brush, Rectangle(anchor.x, anchor.y, anchor.x + size.x, anchor.y + size.y),
                                                   GetColor(), BrushDrawMode::Stretch));
        }
    }
}
