#pragma once
// The small market panel at the top right: a buy and a sell button for
// metal and for crystal, and the quick pirate part. It hangs from the
// screen's top-right corner by one of two rectangles, chosen by whether the
// top bar's right cap is in its high-resolution place, and looks again at
// every paint, so it follows the cap without a change of the screen. Its
// backdrop has a form with and one without the pirate part. The HUD keeps
// it open while no record plays back and "ShowQuickNPCWindow" is on; a
// change of that setting opens or closes it at once. Definition
// "QuickMarket".

#include "Engine/Core/SettingsCallback.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Window/Window.h"
#include "Game/HUD/QuickMarketResourceWindow.h"
#include "Game/HUD/QuickPirateWindow.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class QuickMarketWindow final : public SettingsCallback, public Window, public WindowDef
    {
    public:
        QuickMarketWindow();
        ~QuickMarketWindow() override;

        QuickMarketResourceWindow& GetResourceWindow(Resource::Enum resource);
        QuickPirateWindow& GetPirateWindow() { return m_PirateWindow; }
        // The card its buttons open (the HUD's; none: no card).
        void SetMarketCard(MarketScreenInfoCard* card)
        {
            m_MetalWindow.SetMarketCard(card);
            m_CrystalWindow.SetMarketCard(card);
        }
        // The place for the current cap, from the parent's top-right corner.
        void UpdateArea();

        void OnSettingChanged(int index) override;
        void Read(Archive& archive) override;
        void OnParentAreaChanged() override { UpdateArea(); }
        void Paint(const Point& cursorPosition) override;

        Rectangle topRightRefArea;
        Rectangle highResTopRightRefArea;
        Rectangle backdropArea;
        Rectangle noPiratesBackdropArea;
        BrushRef backdrop;
        BrushRef highResBackdrop;
        BrushRef noPiratesBackdrop;
        BrushRef noPiratesHighResBackdrop;

    private:
        QuickMarketResourceWindow m_MetalWindow;
        QuickMarketResourceWindow m_CrystalWindow;
        QuickPirateWindow m_PirateWindow;
    };
}
