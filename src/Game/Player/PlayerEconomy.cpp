#include "Game/Player/PlayerEconomy.h"

namespace Kvar
{
    float PlayerEconomy::GetResourceAmount(Resource::Enum) const { return 0.0f; }

    void PlayerEconomy::AddResourceAmount(Resource::Enum, float, ResourceChangeContext::Enum) {}

    bool PlayerEconomy::CanMakePurchase(const Price& price, bool, UISimulationContext::Enum) const
    {
        return !(price.m_Credits > 0.0f) && !(price.m_Metal > 0.0f) && !(price.m_Crystal > 0.0f);
    }

    void PlayerEconomy::MakePurchase(const Price&, ResourceChangeContext::Enum) {}

    void PlayerEconomy::RefundPurchase(Entity*, const Price&, float) {}
}
