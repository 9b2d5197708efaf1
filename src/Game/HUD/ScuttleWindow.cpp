/*
 * Finds the entity whose scuttle countdown is to be shown and draws a backdrop, a label and the
 * time for it. No shown state is stored: Paint and the cursor handlers each ask GetShownEntity
 * afresh, so drawing and cursor capture follow one rule. Read fills the offset, size and areas,
 * and OnParentAreaChanged turns offset and size into the window's area, so it has to run after
 * Read for the values to take effect.
 */
#include "Game/HUD/ScuttleWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/String/String.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/SelectionActionType.h"
#include "Game/Player/IPlayer.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/WidgetPaint.h"

namespace Kvar
{
    namespace
    {
        // Multiplied by the window's alpha in Paint: at a window alpha of 0.5 the backdrop gets
        // 0.3.
        constexpr float SCUTTLE_BACKDROP_ALPHA = 0.6f;
    }

    ScuttleWindow::ScuttleWindow() : Window(u"ScuttleWindow") { consumesCursorButtons = false; }

    void ScuttleWindow::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntPoint(u"offsetFromBottomCenter", offsetFromBottomCenter);
        io.IntVector2(u"size", size);
        io.IntRect(u"labelArea", labelArea);
        io.IntRect(u"timeArea", timeArea);
    }

    Entity* ScuttleWindow::GetShownEntity()
    {
        if (g_HUD.IsRenameWindowOpen())
        {
            return nullptr;
        }
        Entity* entity = g_Selection.GetActingEntityForSelection(SelectionActionType::Scuttle);
        // Stays null when there is no entity, so the one test of scuttle below also guards the
        // uses of entity after it.
        const IScuttle* scuttle = entity != nullptr ? entity->GetIScuttlePtr() : nullptr;
        const IPlayer* local = HUDWindowPaint::LocalPlayer();
        if (scuttle == nullptr || local == nullptr || local->GetVictoryStatus() == IPlayer::VICTORY_LOST)
        {
            return nullptr;
        }
        const IBuffContainer* buffs = entity->GetIBuffContainerPtr();
        const IPlayerOwned* owned = entity->GetIPlayerOwnedPtr();
        const IOrder* order = entity->GetIOrderPtr();
        // A missing buff container or order interface counts as a pass, since nothing can then
        // forbid the display; a missing owner fails, as ownership has to be proved.
        const bool qualifies = (buffs == nullptr || !buffs->IsBoolModifierOn(BuffEntityBoolModifierType::CannotBeScuttled)) &&
                               owned != nullptr && owned->GetPlayerIndex() == local->GetPlayerIndex() &&
                               entity->GetIFighterPtr() == nullptr &&
                               (order == nullptr || order->GetCurrentOrder() != Order::AUTODOCK);
        return qualifies && scuttle->IsScuttled() ? entity : nullptr;
    }

    FixedString<32> ScuttleWindow::FormatTime(float secondsLeft)
    {
        // One decimal: the third display kind; the first would round to whole seconds.
        FixedString<32> text;
        // A negative time becomes 0.0, and 2.34 gives "2.3".
        text.SetTruncated(String::FormatValue(3, secondsLeft > 0.0f ? secondsLeft : 0.0f));
        return text;
    }

    void ScuttleWindow::OnParentAreaChanged()
    {
        if (parent == nullptr)
        {
            return;
        }
        const Rectangle& outer = parent->area;
        const int left = outer.GetCenter().x + offsetFromBottomCenter.x - size.x / 2;
        // The y offset is measured upwards from the parent's bottom edge to the top of the window,
        // so its height is not subtracted. With a bottom of 1080 and an offset of 200, top is 880.
        const int top = outer.bottom - offsetFromBottomCenter.y;
        SetArea(Rectangle(left, top, left + size.x, top + size.y));
    }

    void ScuttleWindow::Paint(const Point& /*cursorPosition*/)
    {
        const Entity* entity = GetShownEntity();
        if (entity == nullptr)
        {
            return;
        }
        g_WindowPainter.AddRectangle(area, HUDWindowPaint::Named(HUDWindowPaint::BLACK, SCUTTLE_BACKDROP_ALPHA * alpha),
                                     nullptr);
        // The areas from the definition are relative to the window. Copies are moved, because
        // shifting the members would add the offset again on each paint.
        Rectangle label = labelArea;
        label.Offset(area.GetTopLeft());
        Rectangle time = timeArea;
        time.Offset(area.GetTopLeft());
        const char16_t* labelID =
            entity->GetIPlanetPtr() != nullptr ? u"IDS_SCUTTLEWINDOW_LABELTEXTFORPLANET" : u"IDS_SCUTTLEWINDOW_LABELTEXT";
        const Font::TextFormat format{0, 2, 0, 0, 0};
        g_WindowPainter.AddFontText(WidgetPaint::MakeText(HUDWindowPaint::Text(labelID), label, FontID::ScuttleInfo,
                                                          format, g_HUDColor.GetNormal(alpha)));
        g_WindowPainter.AddFontText(WidgetPaint::MakeText(FormatTime(entity->GetIScuttlePtr()->GetRemainingScuttleTime()).Get(),
                                                          time, FontID::ScuttleInfo, format,
                                                          g_HUDColor.GetHighlight(alpha)));
        HUDWindowPaint::Outline(area, HUDWindowPaint::YELLOW);
        HUDWindowPaint::Outline(label, HUDWindowPaint::BLUE);
        HUDWindowPaint::Outline(time, HUDWindowPaint::WHITE);
    }
}
