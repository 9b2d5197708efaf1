#include "Support/TestKnowledge.h"

#include "Game/Entity/Entity.h"

namespace Kvar::Test
{
    void TestKnowledge::OnEntityAdded(Entity& child) { notices.push_back("+" + std::to_string(child.GetEntityID())); }

    void TestKnowledge::OnEntityRemoved(Entity& child)
    {
        notices.push_back("-" + std::to_string(child.GetEntityID()));
    }
}
