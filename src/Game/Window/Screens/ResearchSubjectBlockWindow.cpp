/*
 * Lays out, fills and paints one block of a research page. SetUp has to run first, because it
 * hands over the definitions and the field and block numbers that layout and painting read; both
 * return early while the block definition is null. PlaceSubject then puts subjects into fixed
 * cells and makes those cells children, and Clear undoes both. Paint looks up the local player's
 * race data afresh at each call and draws in layers from the backdrop upwards. Positions in the
 * definitions are relative, so they are shifted by the window's own corner before use.
 */
#include "Game/Window/Screens/ResearchSubjectBlockWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/String/String.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Player/IPlayer.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/Screens/ResearchTreeContentWindow.h"
#include "Game/Window/Screens/ResearchTreeSharedDef.h"
#include "Game/Window/WidgetPaint.h"

#include <cmath>

namespace Kvar
{
    namespace
    {
        // Picks the fields whose blocks get a tier indicator and a picture in Paint; the fleet and
        // artifact pages get neither.
        bool IsTreeField(int field)
        {
            return field == ResearchField::Combat || field == ResearchField::Defense ||
                   field == ResearchField::NonCombat || field == ResearchField::Diplomacy;
        }

        // Gives null quietly when there is no race or the field or block number is out of range
        // below, but goes through VerifyText when the block number runs past the race's list. The
        // result points into the race definition, so the caller does not own it.
        const PlayerResearchScreenData::BlockInfo* FindBlockInfo(int field, int blockIndex)
        {
            const IPlayer* local = HUDWindowPaint::LocalPlayer();
            const IPlayerDef* race = ResearchTreeContentWindow::GetRaceOf(local);
            // The field has to be checked before it indexes the race's fields. The -1 that a block
            // holds before SetUp ends here too.
            if (race == nullptr || field < 0 || field >= ResearchField::EnumSize || blockIndex < 0)
            {
                return nullptr;
            }
            const PlayerResearchScreenData::FieldInfo& info = race->researchScreenData.fields[field];
            if (!VerifyText(blockIndex < info.blocks.Size(), u"index < fieldInfo.blockInfo.Size()"))
            {
                return nullptr;
            }
            return &info.blocks[blockIndex];
        }
    }

    void ResearchSubjectBlockWindow::SharedDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"titleArea", titleArea);
        io.Enum(u"titleFontId", titleFontId, FontID{});
        io.IntPoint(u"buttonTopLeftOffset", buttonTopLeftOffset);
        io.IntVector2(u"buttonSize", buttonSize);
        io.IntPoint(u"buttonSpacing", buttonSpacing);
        // All buttons of the block point at this one instance after SetUp, so it must outlive
        // them.
        io.Object(u"buttonSpecificDef", buttonSpecificDef);
        io.Bool(u"isBackdropStretched", isBackdropStretched);
    }

    // Definitions are only loaded: a write trips Verify and puts nothing into the archive.
    void ResearchSubjectBlockWindow::SharedDef::Write(Archive&) { Verify(false); }

    // Keeps the pointers without owning them, so the definitions and the screen must outlive the
    // block. The buttons get no position here; that is left to OnAreaChanged, which needs the
    // block definition stored below.
    void ResearchSubjectBlockWindow::SetUp(const ResearchTreeSharedDef* treeDef, int field,
                                           const ResearchSubjectButton::SharedDef* buttonDef, const SharedDef* blockDef,
                                           int blockIndex, const InGameScreen* screen)
    {
        m_pTreeDef = treeDef;
        m_Field = field;
        m_pBlockDef = blockDef;
        m_BlockIndex = blockIndex;
        for (ResearchSubjectButton& button : m_Buttons)
        {
            // The address of a member of blockDef is taken, so blockDef must not be null.
            button.SetUp(buttonDef, &blockDef->buttonSpecificDef, screen);
        }
    }

    // The held subject marks which cells were added as children, so RemoveChild is called just for
    // those, and a second Clear finds nothing to do.
    void ResearchSubjectBlockWindow::Clear()
    {
        for (ResearchSubjectButton& button : m_Buttons)
        {
            if (button.GetSubject() != nullptr)
            {
                RemoveChild(&button);
                button.SetSubject(nullptr);
            }
        }
    }

    bool ResearchSubjectBlockWindow::PlaceSubject(const Point& point, Entity& subject)
    {
        // This has to come before GetButton, which does not check its index. With 20 columns,
        // point (20, 0) would give index 20, the cell of (0, 1), and (0, 10) would give 200, one
        // past the last button.
        if (point.x < 0 || point.x >= GRID_WIDTH || point.y < 0 || point.y >= GRID_HEIGHT)
        {
            ReportError(u"ResearchWindow GridPoint Not Valid: %s\n", subject.GetDef()->name.GetText());
            return false;
        }
        ResearchSubjectButton& button = GetButton(point);
        if (const Entity* held = button.GetSubject())
        {
            ReportError(u"ResearchWindow GridPoint Duplication:\n%s\n%s\n", held->GetDef()->name.GetText(),
                        subject.GetDef()->name.GetText());
            return false;
        }
        // Setting the subject and adding the child belong together: Clear relies on a cell being a
        // child exactly while it holds a subject.
        button.SetSubject(&subject);
        AddChild(&button);
        return true;
    }

    // Places every cell, the empty ones too, so a subject put in later needs no new layout.
    void ResearchSubjectBlockWindow::OnAreaChanged()
    {
        if (m_pBlockDef == nullptr)
        {
            return;
        }
        const Point size = m_pBlockDef->buttonSize;
        // The distance between two neighbouring cells' corners. With area.left 100, an offset of
        // 10, a button width of 50 and a spacing of 5, column 2 starts at 100 + 10 + 2 * 55 = 220
        // and ends at 270.
        const Point step = size + m_pBlockDef->buttonSpacing;
        for (int y = 0; y < GRID_HEIGHT; ++y)
        {
            for (int x = 0; x < GRID_WIDTH; ++x)
            {
                const int left = area.left + m_pBlockDef->buttonTopLeftOffset.x + x * step.x;
                const int top = area.top + m_pBlockDef->buttonTopLeftOffset.y + y * step.y;
                GetButton(Point(x, y)).SetArea(Rectangle(left, top, left + size.x, top + size.y));
            }
        }
    }

    void ResearchSubjectBlockWindow::Paint(const Point&)
    {
        const PlayerResearchScreenData::BlockInfo* info = FindBlockInfo(m_Field, m_BlockIndex);
        // PaintFleet and PaintFleetValue use m_pTreeDef without a test of their own, so this one
        // covers them as well.
        if (info == nullptr || m_pBlockDef == nullptr || m_pTreeDef == nullptr)
        {
            return;
        }
        // Getting a brush needs a non-const reference; nothing else of the race data is meant to
        // change here.
        auto& block = const_cast<PlayerResearchScreenData::BlockInfo&>(*info);
        const Color colour = GetColor();
        if (m_pBlockDef->isBackdropStretched)
        {
            g_WindowPainter.AddBrushItem(BrushInfo(block.backdrop.GetBrush(), area, colour, BrushDrawMode::Stretch));
        }
        else
        {
            PaintBrush(block.backdrop.GetBrush());
        }
        // The indicator is stretched over the same area as the backdrop, so a tree block whose
        // backdrop is not stretched trips the check and gets no indicator.
        if (IsTreeField(m_Field) && VerifyText(m_pBlockDef->isBackdropStretched, u"blockSharedDef->isBackdropStretched"))
        {
            const IPlayer* local = HUDWindowPaint::LocalPlayer();
            // Without a local player the -1 skips the indicator; tier 0 still paints one.
            const int tier = local != nullptr ? local->GetCurrentTier(m_Field) : -1;
            if (tier >= 0)
            {
                Rectangle indicator = area;
                // Only the right edge moves with the tier. With area.left 100, a start offset of
                // 40 and a stride of 60, tier 2 ends at 100 + 40 + 120 = 260.
                indicator.right = area.left + int(m_pTreeDef->tierStartOffset) + tier * int(m_pTreeDef->tierStride);
                g_WindowPainter.AddBrushItem(
                    BrushInfo(block.tierIndicatorBackdrop.GetBrush(), indicator, colour, BrushDrawMode::Stretch));
            }
        }
        if (!block.title.IsEmpty())
        {
            // A copy is shifted, since the definition must stay relative for the next paint.
            Rectangle titleArea = m_pBlockDef->titleArea;
            titleArea.Offset(area.GetTopLeft());
            PaintLabelText(WidgetPaint::GetString(block.title.Get()), titleArea, m_pBlockDef->titleFontId, 0);
        }
        if (m_Field == ResearchField::Fleet)
        {
            // FindBlockInfo hands back only the block's data, so the player and the race are
            // looked up again.
            const IPlayer* local = HUDWindowPaint::LocalPlayer();
            const IPlayerDef* race = ResearchTreeContentWindow::GetRaceOf(local);
            if (local != nullptr && race != nullptr)
            {
                PaintFleet(*race, *local, colour);
            }
        }
        if (IsTreeField(m_Field))
        {
            if (Brush* picture = block.picture.GetBrush())
            {
                const Point topLeft = area.GetTopLeft() + m_pTreeDef->pictureTopLeft;
                // Sized from the brush's Normal state, so the picture is drawn at its own pixel
                // size at a fixed offset instead of filling the block.
                const Point size = picture->states[BrushState::Normal].pixelBox.GetSize();
                g_WindowPainter.AddBrushItem(BrushInfo(picture, Rectangle(topLeft.x, topLeft.y, topLeft.x + size.x,
                                                                          topLeft.y + size.y),
                                                       colour, BrushDrawMode::Stretch));
            }
        }
    }

    // Paints the picture of the player's present slot level, then the value rows for that level
    // and, if there is one, the next. Paint has already checked the tree definition.
    void ResearchSubjectBlockWindow::PaintFleet(const IPlayerDef& race, const IPlayer& player, const Color& colour)
    {
        using FleetTreeDef = ResearchTreeSharedDef::FleetTreeDef;
        const bool isCapital = m_BlockIndex == CAPITAL_SHIP_SLOT_BLOCK;
        // Other blocks of the fleet page have no slot picture or values.
        if (!isCapital && m_BlockIndex != SHIP_SLOT_BLOCK)
        {
            return;
        }
        const PlayerResearchScreenData& screenData = race.researchScreenData;
        const auto& pictures = isCapital ? screenData.capitalShipSlotLevelPictures : screenData.shipSlotLevelPictures;
        const int level = isCapital ? player.GetCapitalShipSlotLevel() : player.GetShipSlotLevel();
        // The level indexes the pictures below, so a level without a picture paints neither
        // picture nor values.
        if (!VerifyText(level >= 0 && level < pictures.Size(), u"currentLevel >= 0 && currentLevel < pictureBrushes->Size()"))
        {
            return;
        }
        const FleetTreeDef& def = m_pTreeDef->fleetTreeDef;
        const auto place = [this](Rectangle relative) {
            relative.Offset(area.GetTopLeft());
            return relative;
        };
        // Used twice, for the backdrop under the picture and the overlay above it; the order of
        // the three calls makes the layers.
        const Rectangle backdropArea = place(def.pictureBackdropArea);
        // The brushes resolve (and cache) on use; the definitions are read only otherwise.
        HUDWindowPaint::AddBrush(const_cast<BrushRef&>(def.pictureBackdrop).GetBrush(), backdropArea, colour);
        HUDWindowPaint::AddBrush(const_cast<BrushRef&>(pictures[level]).GetBrush(), place(def.pictureArea), colour);
        HUDWindowPaint::AddBrush(const_cast<BrushRef&>(def.pictureOverlay).GetBrush(), backdropArea, colour);

        const Color positive = g_HUDColor.GetPositive(alpha);
        const Color negative = g_HUDColor.GetNegative(alpha);
        // The number of pictures stands for the number of levels: with 4 of them, level 2 has a
        // next level and level 3 is the last.
        const bool hasNextLevel = level + 1 < pictures.Size();
        FixedString<32> text;
        if (isCapital)
        {
            const PlayerResearch::FloatPerFleetSubjectLevel& slots = player.GetCapitalShipSlotsPerLevel();
            String::Format(text, u"%d", int(std::floor(slots.Get(level))));
            PaintFleetValue(FleetTreeDef::CurrentCapitalShipMaxSlots, text.Get(), positive, colour);
            if (hasNextLevel)
            {
                String::Format(text, u"%d", int(std::floor(slots.Get(level + 1))));
                PaintFleetValue(FleetTreeDef::NextCapitalShipMaxSlots, text.Get(), positive, colour);
            }
            // Capital ships show no upkeep and are not scaled by supply, so the rest is for
            // ordinary ship slots.
            return;
        }
        const Galaxy* galaxy = GalaxyOf(player.GetEntity());
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        // Without a galaxy or constants the scalar is 1, which shows the slots unscaled.
        const float supply = constants != nullptr ? constants->GetFleetSupplyScalar(*galaxy) : 1.0f;
        const PlayerResearch::FloatPerFleetSubjectLevel& slots = player.GetShipSlotsPerLevel();
        const PlayerResearch::FloatPerFleetSubjectLevel& upkeep = player.GetIncomeLostPerLevel();
        // Rounds down twice, before and after scaling. For 10.8 slots and a supply of 1.5 this
        // gives 10 * 1.5 = 15, where rounding only at the end would give 16.
        const auto shipSlots = [&](int at) { return int(std::floor(std::floor(slots.Get(at)) * supply)); };
        // The upkeep is the share of income lost; shown in percent.
        const auto upkeepPercent = [&](int at) { return upkeep.Get(at) * 100.0f; };
        String::Format(text, u"%d", shipSlots(level));
        PaintFleetValue(FleetTreeDef::CurrentShipMaxSlots, text.Get(), positive, colour);
        // An upkeep of 0.07 becomes 7 and shows as "7%". It takes the negative colour because it
        // is a cost.
        String::Format(text, u"%.0f%%", upkeepPercent(level));
        PaintFleetValue(FleetTreeDef::CurrentUpkeep, text.Get(), negative, colour);
        if (hasNextLevel)
        {
            String::Format(text, u"%d", shipSlots(level + 1));
            PaintFleetValue(FleetTreeDef::NextShipMaxSlots, text.Get(), positive, colour);
            String::Format(text, u"%.0f%%", upkeepPercent(level + 1));
            PaintFleetValue(FleetTreeDef::NextUpkeep, text.Get(), negative, colour);
        }
    }

    // The value indexes the definition's rows unchecked, so callers must pass one of the
    // FleetTreeDef constants. Layout and fonts come from the part shared by the rows; the area,
    // icon and label come from the row's own part.
    void ResearchSubjectBlockWindow::PaintFleetValue(int value, const char16_t* text, const Color& valueColour,
                                                     const Color& colour)
    {
        const ResearchTreeSharedDef::FleetTreeDef& def = m_pTreeDef->fleetTreeDef;
        auto& shared = const_cast<ResearchTreeSharedDef::FleetTreeDef::ValueSharedDef&>(def.valueSharedDef);
        auto& specific = const_cast<ResearchTreeSharedDef::FleetTreeDef::ValueSpecificDef&>(def.values[value]);
        Rectangle row = specific.area;
        row.Offset(area.GetTopLeft());
        // Parts are placed relative to the row, and the row relative to the block: with area.left
        // 100, a row at 20 and an icon at 5, the icon starts at 125.
        const auto inRow = [&row](Rectangle relative) {
            relative.Offset(row.GetTopLeft());
            return relative;
        };
        HUDWindowPaint::AddBrush(shared.backdrop.GetBrush(), row, colour);
        HUDWindowPaint::AddBrush(specific.icon.GetBrush(), inRow(shared.iconArea), colour);
        // The label takes the normal HUD colour, while the value below takes the colour the caller
        // chose for a gain or a cost.
        g_WindowPainter.AddFormattedText(WidgetPaint::GetString(specific.labelStringId.Get()), inRow(shared.labelArea),
                                         shared.labelFont, 0, 0, g_HUDColor.GetNormal(alpha));
        g_WindowPainter.AddFormattedText(text, inRow(shared.valueArea), shared.valueFont, 2, 0, valueColour);
        HUDWindowPaint::AddBrush(shared.overlay.GetBrush(), row, colour);
    }
}
