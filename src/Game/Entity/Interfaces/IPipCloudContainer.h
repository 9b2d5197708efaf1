#pragma once
// An entity that holds pip clouds (an orbit body, a fleet, the hyperspace
// node): its one operation gives its container. The entity saves the
// container with its own keys.

namespace Kvar
{
    class PipCloudContainer;

    class IPipCloudContainer
    {
    public:
        IPipCloudContainer() = default;
        virtual ~IPipCloudContainer() = default;
        IPipCloudContainer(const IPipCloudContainer&) = delete;
        IPipCloudContainer& operator=(const IPipCloudContainer&) = delete;

        virtual PipCloudContainer& GetPipCloudContainer() = 0;
    };
}
