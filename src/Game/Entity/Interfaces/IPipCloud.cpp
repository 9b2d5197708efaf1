/*
 * Holds a group of entities standing at one place and turns it into pictures. AddEntity,
 * RemoveEntity and Reset keep two views of the same set in step: m_Entities gives the drawing
 * order, m_Index tells whether an entity is in it. Layout both measures and draws the empire
 * window block; a mouse position passed to it asks for the drawing. AddLayeredItems counts the
 * entities by selection and owner and spreads the colours over the ring segments. Load and Save
 * move only the container owner, so the list has to be filled again after a load.
 */
#include "Game/Entity/Interfaces/IPipCloud.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Color.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/PaintItems.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IMainViewIcon.h"
#include "Game/Entity/Interfaces/IPipCloudDef.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Entity/Support/PipCloudBrushInfo.h"
#include "Game/Entity/Support/PipCloudEmpireWindowRenderDef.h"
#include "Game/HUD/MainViewInterface.h"
#include "Game/Render/MainViewIconQueue.h"
#include "Game/Window/HUDColor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace Kvar
{
    namespace
    {
        constexpr int NAMED_COLOR_PIP_CLOUD = 135;
        constexpr int NORMAL_PLAYER_COUNT = 10;
        // Selected, others, then players 0 to 9.
        constexpr int MAX_SHARES = 2 + NORMAL_PLAYER_COUNT;

        // One group's colour and its part of the cloud. An entity is counted in exactly one group,
        // so the shares of a cloud add up to 1; 3 entities out of 12 give 0.25.
        struct ColorShare
        {
            Color colour;
            float share = 0.0f;
        };

        // A layout of 0 pips a column would divide by 0: it counts as 1,
        // reported the first time.
        unsigned GetPipsPerColumn(const PipCloudEmpireWindowRenderDef& renderDef)
        {
            if (renderDef.maxVPips != 0)
            {
                return renderDef.maxVPips;
            }
            static bool s_HasReported = false;
            if (!s_HasReported)
            {
                s_HasReported = true;
                VerifyText(false, u"maxVPips != 0");
            }
            return 1;
        }

        // The comparisons are strict: a point on an edge is outside, so two clouds standing edge
        // to edge are never both under the cursor, and a rectangle of width 0 holds no point.
        bool IsInside(const Rectangle& rectangle, const Point& point)
        {
            return point.x > rectangle.left && point.x < rectangle.right && point.y > rectangle.top &&
                   point.y < rectangle.bottom;
        }

        Color NamedColor(float alpha)
        {
            Color colour = Color::GetNamedColor(NAMED_COLOR_PIP_CLOUD);
            colour.a *= alpha;
            return colour;
        }

        // The entity's display colour, or the pip colour of its selection state
        // (its own red, green and blue; its alpha times the given alpha).
        Color GetPipColor(const Entity& entity, float alpha)
        {
            // The tests run from the strongest state to the weakest: the sub-selected entity is
            // shown as such even when it is also selected, and a selected one even when the
            // selection box marks it too. An entity without a user interface part can still be
            // sub-selected.
            const IUserInterface* userInterface = entity.GetIUserInterfacePtr();
            int pip = -1;
            if (MainViewInterface::Get().GetSubSelectedEntity() == &entity)
            {
                pip = HUDPip::SubSelected;
            }
            else if (userInterface != nullptr && userInterface->isSelected)
            {
                pip = HUDPip::Selected;
            }
            else if (userInterface != nullptr && userInterface->isBoxMarked)
            {
                pip = HUDPip::BandBoxed;
            }
            if (pip == -1)
            {
                return g_HUDColor.GetEntityDisplayColor(&entity, alpha);
            }
            Color colour = g_HUDColor.pipColor[pip];
            colour.a *= alpha;
            return colour;
        }

        // A hash of the address: membership only, never an order.
        uint32_t HashOf(const Entity* entity)
        {
            // The low three bits are 0 for an object aligned to 8 bytes and would only crowd the
            // slots, so they are dropped. The upper half of the product is kept because its bits
            // depend on more of the address than the lower ones do.
            const uint64_t bits = uint64_t(reinterpret_cast<uintptr_t>(entity)) >> 3;
            return uint32_t((bits * 0x9E3779B97F4A7C15ull) >> 32);
        }
    }

    // Both pointers are kept as given and are not owned. A missing definition is allowed: the type
    // then reads -1 and the main view icon and ring are left out.
    IPipCloud::IPipCloud(Entity* owner, const IPipCloudDef* definition)
        : m_pOwnerEntity(owner)
        , m_pDefinition(definition)
    {
    }

    int IPipCloud::GetPipCloudType() const
    {
        return m_pDefinition != nullptr ? int(m_pDefinition->pipCloudType) : -1;
    }

    Entity* IPipCloud::GetEntity(int index) const
    {
        if (!Verify(index >= 0 && index < m_Entities.Size()))
        {
            return nullptr;
        }
        return m_Entities[index];
    }

    // Linear probing: gives the slot that holds the entity or else the free slot where it belongs,
    // and -1 while there is no table. The mask works only because the size is a power of two; at
    // size 16 a probe that finds slot 15 taken goes on at slot 0. The loop ends because the table
    // is kept at most half full, so a free slot is met.
    int IPipCloud::FindSlot(const Entity* entity) const
    {
        const int size = m_Index.Size();
        if (size == 0)
        {
            return -1;
        }
        const int mask = size - 1;
        for (int slot = int(HashOf(entity)) & mask;; slot = (slot + 1) & mask)
        {
            if (m_Index[slot] == entity || m_Index[slot] == nullptr)
            {
                return slot;
            }
        }
    }

    bool IPipCloud::Contains(const Entity& entity) const
    {
        // FindSlot may answer with a free slot, so the slot's content has to be compared before
        // the entity counts as found.
        const int slot = FindSlot(&entity);
        return slot != -1 && m_Index[slot] == &entity;
    }

    // Picks the smallest power of two, from 16 up, that is at least twice the capacity: 8 entities
    // fit 16 slots, 9 need 32. The list is the source, so an entity must be in m_Entities before
    // this runs.
    void IPipCloud::RebuildIndex(int minimumCapacity)
    {
        int size = 16;
        while (size < 2 * minimumCapacity)
        {
            size *= 2;
        }
        if (m_Index.Size() != size)
        {
            m_Index.SetSize(size);
        }
        // The old entries are wiped before the first insertion, since FindSlot stops at a null
        // slot and places by the new mask.
        for (int i = 0; i < size; ++i)
        {
            m_Index[i] = nullptr;
        }
        for (Entity* entity : m_Entities)
        {
            m_Index[FindSlot(entity)] = entity;
        }
    }

    void IPipCloud::Reset()
    {
        m_Entities.Clear();
        // The table keeps its size and only loses its entries, so a cloud that is refilled to the
        // same count does not have to grow again.
        for (int i = 0; i < m_Index.Size(); ++i)
        {
            m_Index[i] = nullptr;
        }
        m_EmpireWindowRectangle = Rectangle();
    }

    void IPipCloud::AddEntity(Entity& entity)
    {
        // A second entry for the same entity would be drawn and counted twice, so a duplicate is
        // reported and dropped.
        if (!VerifyText(!Contains(entity), u"entities.Find(entity) == entities.ConstEnd()"))
        {
            return;
        }
        m_Entities.Add(&entity);
        // The first entity finds a table of size 0 and so builds it. The list already holds the
        // new entity here, which is why the rebuild needs no extra insertion, while the other
        // branch has to place it by hand.
        if (2 * m_Entities.Size() > m_Index.Size())
        {
            RebuildIndex(m_Entities.Size());
        }
        else
        {
            m_Index[FindSlot(&entity)] = &entity;
        }
    }

    bool IPipCloud::RemoveEntity(const Entity& entity)
    {
        const int slot = FindSlot(&entity);
        if (slot == -1 || m_Index[slot] != &entity)
        {
            return false;
        }
        // The cast only matches the list's element type; the entity itself is not changed. The
        // slot was found before this and stays valid, as removing from the list does not touch the
        // index.
        m_Entities.Remove(const_cast<Entity*>(&entity));
        RemoveFromIndex(slot);
        return true;
    }

    void IPipCloud::RemoveFromIndex(int hole)
    {
        // Backward-shift deletion: a crowded body's cloud loses many ships
        // at one release, and placing every other entity again for each of
        // them would cost the whole cloud per ship.
        const int mask = m_Index.Size() - 1;
        // A run of taken slots ends at the first free one, and entries past it cannot have probed
        // through the hole, so the walk stops there.
        for (int slot = (hole + 1) & mask; m_Index[slot] != nullptr; slot = (slot + 1) & mask)
        {
            // With mask 15, hole 3 and slot 5: an entry whose home is 4 has distance 1 against 2
            // and stays, since moving it to 3 would put it before its home. One whose home is 15
            // has distance 6 and moves. The mask makes the distances right across the end of the
            // table.
            const int home = int(HashOf(m_Index[slot])) & mask;
            // The entry may move to the hole unless its home is cyclically
            // within (hole, slot].
            if (((slot - home) & mask) >= ((slot - hole) & mask))
            {
                m_Index[hole] = m_Index[slot];
                // The moved entry leaves its old slot free, and that slot is now the gap the rest
                // of the run has to be tested against.
                hole = slot;
            }
        }
        m_Index[hole] = nullptr;
    }

    bool IPipCloud::IsEveryEntitySelected() const
    {
        for (const Entity* entity : m_Entities)
        {
            const IUserInterface* userInterface = entity->GetIUserInterfacePtr();
            // An entity without a user interface part cannot be selected and so makes the answer
            // false.
            if (userInterface == nullptr || !userInterface->isSelected)
            {
                return false;
            }
        }
        return true;
    }

    int IPipCloud::LayoutEmpireWindow(const Point& origin, const PipCloudEmpireWindowRenderDef& renderDef)
    {
        // Without a mouse position Layout stops after the width and the stored rectangle, and
        // queues no brushes.
        return Layout(origin, nullptr, renderDef);
    }

    int IPipCloud::DrawEmpireWindow(const Point& origin, const Point& mousePosition,
                                    const PipCloudEmpireWindowRenderDef& renderDef)
    {
        return Layout(origin, &mousePosition, renderDef);
    }

    int IPipCloud::Layout(const Point& origin, const Point* mousePosition,
                          const PipCloudEmpireWindowRenderDef& renderDef)
    {
        const int count = m_Entities.Size();
        const int pipsPerColumn = int(GetPipsPerColumn(renderDef));
        int width = 0;
        // The border and the minimum number of columns count only once there is an entity; an
        // empty cloud keeps width 0 and takes no room beside its neighbours.
        if (count > 0)
        {
            const int completedColumns = count / pipsPerColumn;
            width = renderDef.pipSize.x * std::max(int(renderDef.minHPips), completedColumns) +
                    2 * renderDef.borderSize.x + int(renderDef.pipSpacing);
        }
        const int height = pipsPerColumn * renderDef.pipSize.y + 2 * renderDef.borderSize.y;
        // Window y grows downward, so the top is the origin less the height. The rectangle is
        // stored on the measuring call too, and for an empty cloud it has no width.
        m_EmpireWindowRectangle = Rectangle(origin.x, origin.y - height, origin.x + width, origin.y);
        if (mousePosition == nullptr || count == 0)
        {
            return width;
        }

        const BrushRef* chosen = nullptr;
        // The cursor wins over the selection; with neither, no backdrop is drawn at all.
        if (IsInside(m_EmpireWindowRectangle, *mousePosition))
        {
            chosen = &renderDef.cloudBackdropCursorOver;
        }
        else if (IsEveryEntitySelected())
        {
            chosen = &renderDef.cloudBackdropSelected;
        }
        if (chosen != nullptr)
        {
            BrushRef backdrop = *chosen;
            g_WindowPainter.AddBrushItem(
                BrushInfo(backdrop.GetBrush(), m_EmpireWindowRectangle, NamedColor(1.0f), BrushDrawMode::Stretch));
        }

        BrushRef pipIcon;
        if (m_pDefinition != nullptr)
        {
            pipIcon = m_pDefinition->empireWindowPipIcon;
        }
        Brush* pipBrush = pipIcon.GetBrush();
        const Point start(origin.x + renderDef.borderSize.x, origin.y - renderDef.borderSize.y);
        for (int k = 0; k < count; ++k)
        {
            // Pips fill a column from the bottom up and then go on to the right. At 5 a column,
            // pip 7 is in column 1, row 2; its top edge lies 3 pip heights above the start, hence
            // row + 1.
            const int column = k / pipsPerColumn;
            const int row = k % pipsPerColumn;
            Rectangle pip;
            pip.MoveTo(start, Point(column * renderDef.pipSize.x, -(row + 1) * renderDef.pipSize.y), renderDef.pipSize);
            g_WindowPainter.AddBrushItem(
                BrushInfo(pipBrush, pip, GetPipColor(*m_Entities[k], 1.0f), BrushDrawMode::Centered));
        }
        return width;
    }

    void IPipCloud::DrawMainViewIcon(CameraID::Enum cameraID, float alpha, const Rectangle& ownerIconRectangle)
    {
        MainViewIconQueue* queue = MainViewIconQueue::Get();
        if (m_Entities.Size() == 0 || queue == nullptr || m_pOwnerEntity == nullptr || m_pDefinition == nullptr)
        {
            return;
        }
        // A copy is moved, because the definition's area is relative to the icon's centre and is
        // shared by other clouds of that definition.
        Rectangle rectangle = m_pDefinition->mainViewIconAreaOffsetFromCenter;
        rectangle.Offset(ownerIconRectangle.GetCenter());
        const IMainViewIcon* ownerIcon =
            m_pContainerOwner != nullptr ? m_pContainerOwner->GetIMainViewIconPtr() : nullptr;
        // The fade follows the icon of the container owner, not that of the cloud's own entity; it
        // is 0 when there is no such icon.
        const float fadeAlpha = ownerIcon != nullptr ? ownerIcon->GetVisibility(cameraID).fadeAlpha : 0.0f;
        queue->AddMainViewIcon(cameraID, *m_pOwnerEntity, rectangle, alpha, 0.0f, fadeAlpha, 0);
    }

    int IPipCloud::GetRingSegmentCount(int segmentCount, int entityCount, unsigned maxEntityCount)
    {
        if (maxEntityCount < 1)
        {
            return 0;
        }
        // With 19 segments and a limit of 10, 5 entities give floor(9.5) = 9, and 10 or more give
        // 19. The lower bound of 1 keeps a few ships visible in a cloud with a high limit.
        const float fill = std::min(float(entityCount) / float(maxEntityCount), 1.0f);
        return std::max(1, int(std::floor(float(segmentCount) * fill)));
    }

    void IPipCloud::AddLayeredItems(LayeredItem& list, const Rectangle& iconRectangle, float alpha)
    {
        const int type = GetPipCloudType();
        // The key is set before the test for a definition, so a list without one still gets a key:
        // -1 + 59 = 58.
        list.key = type + UNIQUE_ID_BASE;
        if (m_pDefinition == nullptr)
        {
            return;
        }
        const MainViewInterface& ui = MainViewInterface::Get();
        // The second test stops an absent owner from matching an absent mouse-over entity.
        BrushRef overlay = ui.GetMouseOverEntity() == m_pOwnerEntity && m_pOwnerEntity != nullptr
                               ? m_pDefinition->mainViewOverlayUnderCursor
                               : m_pDefinition->mainViewOverlay;
        list.AddBrush(BrushInfo(overlay.GetBrush(), iconRectangle, NamedColor(alpha), BrushDrawMode::Centered));

        // A limit of 0 means overlay only, and no ring entries are added.
        const unsigned maxEntityCount = m_pDefinition->mainViewIconMaxEntityCount;
        if (maxEntityCount < 1)
        {
            return;
        }
        VerifyText(PipCloudType::IsMainViewVisible(type), u"PipCloudType::IsMainViewVisible(pipCloudType)");
        const PipCloudBrushInfo::Records* layouts = ui.GetPipCloudBrushInfos();
        const PipCloudBrushInfo* layout =
            layouts != nullptr && type >= 0 && type < PipCloudType::EnumSize ? &(*layouts)[type] : nullptr;
        // More segments than the list holds are drawn as the most it holds.
        const int segmentCount =
            layout != nullptr ? std::min({layout->segmentCount, layout->segmentBrushes.Size(),
                                          layout->segmentOffsets.Size(), MAX_RING_SEGMENTS})
                              : 0;
        const int count = m_Entities.Size();
        const int drawn = GetRingSegmentCount(segmentCount, count, maxEntityCount);
        // GetRingSegmentCount gives at least 1 here, so a missing or empty layout, with 0
        // segments, is reported and ends the drawing before a brush is read.
        if (!VerifyText(drawn <= segmentCount, u"segmentCount <= maxSegmentCount"))
        {
            return;
        }

        // The shares: selected, the non-players, then each normal player.
        int selected = 0;
        int others = 0;
        int perPlayer[NORMAL_PLAYER_COUNT] = {};
        for (const Entity* entity : m_Entities)
        {
            const IUserInterface* userInterface = entity->GetIUserInterfacePtr();
            const int playerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(entity);
            // Selection is asked first, so a selected ship leaves its player's group and is not
            // counted twice.
            if (userInterface != nullptr && userInterface->isSelected)
            {
                ++selected;
            }
            else if (playerIndex >= 0 && playerIndex < NORMAL_PLAYER_COUNT)
            {
                ++perPlayer[playerIndex];
            }
            else
            {
                ++others;
            }
        }
        ColorShare shares[MAX_SHARES];
        int shareCount = 0;
        const auto addShare = [&](int groupCount, const Color& colour) {
            // Empty groups take no place in the array; a group that is not empty also proves that
            // count is not 0.
            if (groupCount > 0)
            {
                shares[shareCount++] = ColorShare{colour, float(groupCount) / float(count)};
            }
        };
        addShare(selected, g_HUDColor.GetNormal(alpha));
        Color npc = g_HUDColor.playerColorNPC;
        npc.a *= alpha;
        addShare(others, npc);
        for (int player = 0; player < NORMAL_PLAYER_COUNT; ++player)
        {
            addShare(perPlayer[player], g_HUDColor.GetPlayerDisplayColor(player, alpha));
        }
        // The largest group comes first. Equal shares keep the order in which they were added, so
        // the ring does not flicker between two orders.
        std::stable_sort(shares, shares + shareCount,
                         [](const ColorShare& a, const ColorShare& b) { return a.share > b.share; });

        int colourIndex = 0;
        float accumulated = 0.0f;
        const bool hasShares = VerifyText(shareCount > 0, u"colorWithPerc.Size() > 0");
        for (int i = 0; i < segmentCount; ++i)
        {
            if (i >= drawn || !hasShares)
            {
                // Undrawn segments still take an entry, so the list gets the same number of
                // entries however full the cloud is.
                IMainViewIcon::AddEmptyItem(list);
                continue;
            }
            // A single segment takes the largest group's colour. Running the sum would reach 1 at
            // once and step past that colour whenever a second group exists.
            if (drawn != 1)
            {
                accumulated += 1.0f / float(drawn);
                // Each segment adds its part of the ring, and the colour changes once the sum
                // passes the share. With 4 segments and shares of 0.5 and 0.5 the sums are 0.25,
                // 0.5 and 0.75: the third segment switches, and each colour gets two.
                if (shares[colourIndex].share < accumulated)
                {
                    // The last colour is kept for what remains, so rounding cannot carry the index
                    // past the shares.
                    colourIndex = std::min(colourIndex + 1, shareCount - 1);
                    accumulated = 0.0f;
                }
            }
            Brush* brush = const_cast<Brush*>(&layout->segmentBrushes[i]);
            Rectangle area;
            area.MoveTo(iconRectangle.GetTopLeft(), layout->segmentOffsets[i], brush->states[0].pixelBox.GetSize());
            list.AddBrush(BrushInfo(brush, area, shares[colourIndex].colour, BrushDrawMode::Centered));
        }
    }

    void IPipCloud::Load(Archive& archive)
    {
        ArchivableEntityPtr(u"orbitBody", &m_pContainerOwner).Read(archive);
    }

    void IPipCloud::Save(Archive& archive) const
    {
        ArchivableEntityPtr(u"orbitBody", &std::as_const(m_pContainerOwner)).Write(archive);
    }

    uint32_t IPipCloud::GetCheckSum() const
    {
        return m_pContainerOwner != nullptr ? uint32_t(m_pContainerOwner->GetEntityID()) : 0u;
    }
}
