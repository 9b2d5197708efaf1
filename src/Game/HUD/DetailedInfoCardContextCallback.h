#pragma once
// A card that describes itself (a screen's button, an empire window row):
// it fills the card's lines, and says whether what it shows has changed,
// which sends its card to the top centre of the screen.

namespace Kvar
{
    class InfoCard;

    class DetailedInfoCardContextCallback
    {
    public:
        virtual void FillDetailedInfoCard(InfoCard& card) = 0;
        virtual bool HasContextChanged() = 0;

    protected:
        ~DetailedInfoCardContextCallback() = default;
    };
}
