#include "Game/Player/PlayerEconomy.h"

namespace Kvar
{
    float PlayerEconomy::GetResourceAmount(Resource::Enum) const { return 0.0f; }

    void PlayerEconomy::AddResourceAmount(Resource::Enum, float, ResourceChangeContext::Enum) {}

    bool PlayerEconomy::CanMakePurchase(const Price& price, bool, UISimulationContext::Enum) const
    {
        // Empty stocks cover a part of 0 or below; a part that is not a number is never covered.
        auto isCovered = [](float part) { return part <= 0.0f; };
        return isCovered(price.m_Credits) && isCovered(price.m_Metal) && isCovered(price.m_Crystal);
    }

    void PlayerEconomy::MakePurchase(const Price&, ResourceChangeContext::Enum) {}

    void PlayerEconomy::RefundPurchase(Entity*, const Price&, float) {}
}
