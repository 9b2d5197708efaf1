#include "Game/AI/OrderAI.h"

namespace Kvar
{
    void OrderAI::Update(float) {}

    void OrderAI::SlowUpdate() {}

    void OrderAI::OnNewOrderStarted() {}

    void OrderAI::Forget() {}

    uint32_t OrderAI::GetCheckSum() const { return 0; }

    void OrderAI::Load(Archive&) {}

    void OrderAI::Save(Archive&) const {}
}
