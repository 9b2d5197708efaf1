#pragma once
// A network namespace of its own whose only interface is the loopback, for
// tests whose traffic must reach nothing else on the machine (a broadcast
// above all): a small process holds it from construction to destruction, and
// child processes enter it (ProcessOptions::namespaces = GetEntries()).
// Where the system lets no namespace be made, IsMade answers false and the
// test skips.

#include <string>
#include <sys/types.h>
#include <vector>

namespace Kvar::Test
{
    class LoopbackNamespace
    {
    public:
        LoopbackNamespace();
        // Ends the process that holds the namespace.
        ~LoopbackNamespace();
        LoopbackNamespace(const LoopbackNamespace&) = delete;
        LoopbackNamespace& operator=(const LoopbackNamespace&) = delete;

        bool IsMade() const { return !m_Entries.empty(); }
        // The files a child enters, in order: the user namespace first where
        // one had to be made for the network namespace.
        const std::vector<std::string>& GetEntries() const { return m_Entries; }

    private:
        pid_t m_Holder = -1;
        int m_Stay = -1; // closed: the holder ends
        std::vector<std::string> m_Entries;
    };
}
