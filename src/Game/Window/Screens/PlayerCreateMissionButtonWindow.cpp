/*
 * Gives a mission button its caption, looked up by the definition's key, or an empty text when the
 * key is empty. The definition is kept by reference, so it must outlive the button.
 */
#include "Game/Window/Screens/PlayerCreateMissionButtonWindow.h"

#include "Game/HUD/HUDWindowPaint.h"

namespace Kvar
{
    PlayerCreateMissionButtonWindow::PlayerCreateMissionButtonWindow(IconAndTextDef& def,
                                                                     OfferMissionWindowInterface& part, int kind,
                                                                     ValidateMissionCallback& composer)
        : MissionButton(u"PlayerCreateMissionButtonWindow", def, part, kind, composer), m_IconDef(def)
    {
    }

    const char16_t* PlayerCreateMissionButtonWindow::GetText()
    {
        return m_IconDef.buttonTextId.IsEmpty() ? u"" : HUDWindowPaint::Text(m_IconDef.buttonTextId.Get());
    }
}
