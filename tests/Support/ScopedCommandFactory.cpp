/*
 * Empties the command table row by row, keeping the creators SetCreator hands back, then runs the
 * installer; the destructor writes the kept rows over whatever stands there.
 */
#include "Support/ScopedCommandFactory.h"

namespace Kvar::Test
{
    ScopedCommandFactory::ScopedCommandFactory(void (*install)())
    {
        for (int id = 0; id < CommandID::COUNT; ++id)
        {
            m_Previous[id] = CommandID::SetCreator(id, nullptr);
        }
        if (install != nullptr)
        {
            install();
        }
    }

    ScopedCommandFactory::~ScopedCommandFactory()
    {
        for (int id = 0; id < CommandID::COUNT; ++id)
        {
            CommandID::SetCreator(id, m_Previous[id]);
        }
    }
}
