/*
 * Holds an option page's controls in one anchor window and reads their definitions from the page's
 * archive. A derived page calls AddControl for each control before Read runs, since Read walks the
 * list built there.
 */
#include "Game/Window/Screens/OptionsTabContentWindow.h"

#include "Engine/Archive/Archive.h"
#include "Game/Window/Screens/OptionsScreenSharedDef.h"

namespace Kvar
{
    OptionsTabContentWindow::OptionsTabContentWindow(const char16_t* windowName, OptionsScreenSharedDef& shared)
        : FixedIconAndTextTabContentWindow(windowName), sharedDef(shared)
    {
        AddChild(&anchorWindow);
    }

    OptionsTabContentWindow::~OptionsTabContentWindow()
    {
        // The controls are members of the page, gone before this runs; each
        // left the anchor window as it went.
        RemoveChild(&anchorWindow);
    }

    void OptionsTabContentWindow::AddControl(Window& control, const char16_t* key, Archivable* def)
    {
        anchorWindow.AddChild(&control);
        // Just pointers are stored, so the control, key and definition must live as long as the
        // page uses them.
        m_Controls.Add(Control{&control, key, def});
    }

    void OptionsTabContentWindow::Read(Archive& archive)
    {
        FixedIconAndTextTabContentWindow::Read(archive);
        ReadOwnKeys(archive);
        for (const Control& control : m_Controls)
        {
            // A control added without a key or definition is still shown but reads nothing.
            if (control.key != nullptr && control.def != nullptr)
            {
                archive.ReadObject(control.key, *control.def);
            }
        }
    }

    void OptionsTabContentWindow::OnAreaChanged()
    {
        // A page at (100, 50) with an offset of (10, 20) puts the anchor at (110, 70).
        Rectangle anchor = area;
        anchor.Offset(sharedDef.anchorOffset);
        anchorWindow.SetArea(anchor);
    }
}
