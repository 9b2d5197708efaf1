#pragma once
// The HUD icons of a definition: three brushes by name, shown by the HUD, the
// empire window (the small icon is its default) and the info cards. Keys, in
// order: "hudIcon", "smallHudIcon", "infoCardIcon", one line each. The
// brushes resolve on use.

#include "Engine/Archive/Archivable.h"
#include "Engine/Window/BrushRef.h"

namespace Kvar
{
    class IHUDDefinition : public Archivable
    {
    public:
        IHUDDefinition() = default;
        virtual ~IHUDDefinition() = default;

        BrushRef& GetHUDIcon() { return hudIcon; }
        BrushRef& GetSmallHUDIcon() { return smallHudIcon; }
        BrushRef& GetInfoCardIcon() { return infoCardIcon; }

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

    private:
        template <class IO>
        void Transfer(IO& io);

        BrushRef hudIcon;
        BrushRef smallHudIcon;
        BrushRef infoCardIcon;
    };
}
