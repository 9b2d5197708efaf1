#pragma once
// What the pip cloud table asks of a pip cloud entity: its definition (its
// type). The pip cloud containers complete this interface.

namespace Kvar
{
    class IPipCloudDef;

    class IPipCloud
    {
    public:
        explicit IPipCloud(const IPipCloudDef* definition) : m_pDefinition(definition) {}
        virtual ~IPipCloud() = default;
        IPipCloud(const IPipCloud&) = delete;
        IPipCloud& operator=(const IPipCloud&) = delete;

        const IPipCloudDef* GetPipCloudDef() const { return m_pDefinition; }

    private:
        const IPipCloudDef* m_pDefinition;
    };
}
