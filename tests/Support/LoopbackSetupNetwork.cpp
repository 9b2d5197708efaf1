/*
 * Lets several PlayerSetups in one process talk as though over a network. A call on an endpoint
 * becomes one queued delivery per machine, or a single one to the host for a slot request.
 * Handlers may send in turn; such messages wait in the queue until the running delivery has
 * returned. The outermost send returns only once the queue is empty, so a test can check the
 * results straight after it.
 */
#include "Support/LoopbackSetupNetwork.h"

namespace Kvar::Test
{
    LoopbackEndpoint::LoopbackEndpoint(LoopbackSetupNetwork& network, int machine)
        : m_Network(network)
        , m_Machine(machine)
    {
    }

    void LoopbackEndpoint::SendSlot(PlayerSetup&, int slotIndex, const PlayerSetupSlot& slot)
    {
        for (int machine = 0; machine < m_Network.GetMachineCount(); ++machine)
        {
            // The slot is captured by value, because a delivery queued from inside another runs
            // after this call has returned. The sender gets its own copy too.
            m_Network.Deliver([this, machine, slotIndex, slot] {
                // Checked on delivery, so a machine that drops out while the message waits does
                // not receive it.
                if (m_Network.IsConnected(machine))
                {
                    m_Network.Machine(machine).OnSlotChanged(slotIndex, slot);
                }
            });
        }
    }

    void LoopbackEndpoint::RequestSlot(PlayerSetup&, int slotIndex, const PlayerSetupSlot& slot)
    {
        const int sender = GetLocalNetworkPlayerID();
        m_Network.Deliver([this, sender, slotIndex, slot] {
            // Here the asking machine must still be connected; otherwise its waiting request is
            // dropped.
            if (m_Network.IsConnected(m_Machine))
            {
                m_Network.Host().SendSlotChange(sender, slotIndex, slot);
            }
        });
    }

    void LoopbackEndpoint::SendGalaxyCreationInfo(PlayerSetup&, int)
    {
        for (int machine = 0; machine < m_Network.GetMachineCount(); ++machine)
        {
            m_Network.Deliver([this, machine] { ++m_Network.Endpoint(machine).galaxyCreationInfos; });
        }
    }

    void LoopbackEndpoint::SendHostSetupType(PlayerSetup&, int hostType, const HostExeInfo& info)
    {
        for (int machine = 0; machine < m_Network.GetMachineCount(); ++machine)
        {
            m_Network.Deliver([this, machine, hostType, info] {
                if (m_Network.IsConnected(machine))
                {
                    m_Network.Machine(machine).OnHostSetupType(hostType, info);
                }
            });
        }
    }

    void LoopbackEndpoint::ShowMessage(const char16_t* titleKey, const char16_t* textKey, const char16_t* argument0,
                                       const char16_t* argument1)
    {
        std::u16string message = std::u16string(titleKey) + u" " + textKey;
        for (const char16_t* argument : {argument0, argument1})
        {
            // Null arguments are skipped: keys "T" and "X" with "a" and null give "T X a".
            if (argument != nullptr)
            {
                message += std::u16string(u" ") + argument;
            }
        }
        messages.push_back(message);
    }

    LoopbackSetupNetwork::LoopbackSetupNetwork(int clientCount)
    {
        // The bound is inclusive: 2 clients make three machines, numbered 0 to 2. Each setup and
        // endpoint is allocated on its own, so its address holds while the vectors grow.
        for (int machine = 0; machine <= clientCount; ++machine)
        {
            m_Setups.push_back(std::make_unique<PlayerSetup>());
            m_Endpoints.push_back(std::make_unique<LoopbackEndpoint>(*this, machine));
            m_Setups.back()->SetTransport(*m_Endpoints.back());
            m_IsConnected.push_back(true);
        }
    }

    void LoopbackSetupNetwork::Join(int machine, const char16_t* name)
    {
        Host().PlaceJoiningPlayer(name, NetworkID(machine), false, 0, 0, 0);
    }

    void LoopbackSetupNetwork::HostSkirmishWithEveryMachine()
    {
        Host().Reset(PlayerSetupSlotStatus::Available);
        Host().SetType(PlayerSetupType::MultiPlayerLANHostSkirmish);
        Join(0, u"Hosty");
        for (int machine = 1; machine < GetMachineCount(); ++machine)
        {
            // Machine 1 becomes "Clienta", machine 2 "Clientb".
            const std::u16string name = u"Client" + std::u16string(1, char16_t(u'a' + machine - 1));
            Join(machine, name.c_str());
        }
    }

    void LoopbackSetupNetwork::Disconnect(int machine)
    {
        // Cleared before the host is told, so slot changes it sends in response no longer reach
        // this machine.
        m_IsConnected[size_t(machine)] = false;
        Host().OnNetworkPlayerDisconnected(NetworkID(machine));
    }

    void LoopbackSetupNetwork::Deliver(std::function<void()> delivery)
    {
        m_Queue.push_back(std::move(delivery));
        // A send from inside a delivery only joins the queue. If A sends B while C is waiting, the
        // order is A, C, B.
        if (m_IsDelivering)
        {
            return;
        }
        m_IsDelivering = true;
        while (!m_Queue.empty())
        {
            // Moved out and popped before the call, because running it may add to the queue.
            std::function<void()> next = std::move(m_Queue.front());
            m_Queue.pop_front();
            next();
        }
        m_IsDelivering = false;
    }
}
