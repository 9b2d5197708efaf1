/*
 * Acts as the installed main view while the object lives and records what is asked of it. The
 * methods that fill a LayeredItem log a line to calls and add one white item without a brush, so a
 * test can check order and alpha. The lookups answer from ownerIcon or with null.
 */
#include "Support/TestMainView.h"

#include "Engine/Window/PaintItems.h"
#include "Game/Entity/Entity.h"

namespace Kvar::Test
{
    TestMainView::TestMainView()
        : m_pPrevious(MainViewInterface::Install(this))
    {
    }

    TestMainView::~TestMainView()
    {
        // Puts back the view that was installed before this one, so nested instances must be
        // destroyed in reverse order of construction.
        MainViewInterface::Install(m_pPrevious);
    }

    void TestMainView::AddStandardIconItem(LayeredItem& list, Entity& entity, float alpha) const
    {
        calls.push_back("standard " + std::to_string(entity.GetEntityID()));
        list.AddBrush(BrushInfo(nullptr, Rectangle(), Color(1.0f, 1.0f, 1.0f, alpha), BrushDrawMode::Centered));
    }

    void TestMainView::AddIconAndBars(LayeredItem& list, Entity& entity, const Rectangle& area, float alpha,
                                      bool isStatusShown) const
    {
        // Entity 7 with its status shown logs "bars 7 1".
        calls.push_back("bars " + std::to_string(entity.GetEntityID()) + " " + (isStatusShown ? "1" : "0"));
        list.AddBrush(BrushInfo(nullptr, area, Color(1.0f, 1.0f, 1.0f, alpha), BrushDrawMode::Centered));
    }

    bool TestMainView::GetOwnerIcon(const Entity&, float alpha, Brush*& brush, Color& colour) const
    {
        // Without an ownerIcon, brush and colour keep the caller's values.
        if (ownerIcon == nullptr)
        {
            return false;
        }
        brush = ownerIcon;
        colour = Color(1.0f, 1.0f, 1.0f, alpha);
        return true;
    }

    void TestMainView::AddIconOverlays(LayeredItem& list, Entity& entity, const Rectangle& area, float alpha,
                                       bool isIconShown) const
    {
        calls.push_back("overlays " + std::to_string(entity.GetEntityID()) + " " + (isIconShown ? "1" : "0"));
        list.AddBrush(BrushInfo(nullptr, area, Color(1.0f, 1.0f, 1.0f, alpha), BrushDrawMode::Centered));
    }

    Brush* TestMainView::GetSkinBrush(int index) const
    {
        // Requested indices are kept in call order, repeats included.
        skinBrushes.push_back(index);
        return nullptr;
    }
}
