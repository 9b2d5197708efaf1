#pragma once
// The profiler's display window. Core owns the one instance.

namespace Kvar
{
    class ProfilerCard
    {
    public:
        ProfilerCard() = default;
        virtual ~ProfilerCard() = default;
        ProfilerCard(const ProfilerCard&) = delete;
        ProfilerCard& operator=(const ProfilerCard&) = delete;
    };
}
