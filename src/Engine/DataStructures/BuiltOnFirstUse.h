#pragma once
// BuiltOnFirstUse<T>: a T stored inline in its owner and default-constructed
// at its first access instead of with the owner. For the large tables of the
// program's globals (a definition per event type, a record per achievement):
// constructing them with the global writes every page they span at each
// start of the program, while most runs (the tool's conversions) never read
// them. Left unbuilt, a global's storage stays untouched zero pages.
//
// An unbuilt value behaves as a default-constructed one: the first Get,
// const or not, constructs it there and then, so a T's default constructor
// must not depend on anything that changes while the program runs. The
// first access is not guarded against other threads: owners build (or
// reach) the value on the thread that owns them. Destroyed with its owner
// when it was built. Not copyable: the owners are single objects.

#include <new>

namespace Kvar
{
    template <class T>
    class BuiltOnFirstUse
    {
    public:
        // Writes the flag only: the value's storage is left as it was.
        BuiltOnFirstUse() {}

        ~BuiltOnFirstUse()
        {
            if (m_IsBuilt)
            {
                // Exactly a T was built here: no virtual call is wanted.
                Value()->T::~T();
            }
        }

        BuiltOnFirstUse(const BuiltOnFirstUse&) = delete;
        BuiltOnFirstUse& operator=(const BuiltOnFirstUse&) = delete;

        T& Get()
        {
            if (! m_IsBuilt) [[unlikely]]
            {
                Build();
            }
            return *Value();
        }

        const T& Get() const
        {
            if (! m_IsBuilt) [[unlikely]]
            {
                Build();
            }
            return *Value();
        }

        T& operator*() { return Get(); }
        const T& operator*() const { return Get(); }
        T* operator->() { return &Get(); }
        const T* operator->() const { return &Get(); }

        bool IsBuilt() const { return m_IsBuilt; }

    private:
        [[gnu::noinline]] void Build() const
        {
            ::new (static_cast<void*>(m_Storage)) T();
            m_IsBuilt = true;
        }

        T* Value() const { return std::launder(reinterpret_cast<T*>(m_Storage)); }

        mutable bool m_IsBuilt = false;
        alignas(T) mutable unsigned char m_Storage[sizeof(T)];
    };
}
