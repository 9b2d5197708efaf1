#pragma once
// A record kept only while a scope holds it open: it opens empty and is
// emptied again when the scope ends, by any way out. Closed, its owner
// answers without it. The derived class empties itself in Drop().

namespace Kvar
{
    template <class Derived>
    class StepKept
    {
    public:
        // Opens the record for a scope, closes it at the scope's end.
        class StepScope
        {
        public:
            explicit StepScope(Derived& kept) : m_Kept(kept) { m_Kept.Open(); }
            ~StepScope() { m_Kept.Close(); }
            StepScope(const StepScope&) = delete;
            StepScope& operator=(const StepScope&) = delete;

        private:
            Derived& m_Kept;
        };

        StepKept(const StepKept&) = delete;
        StepKept& operator=(const StepKept&) = delete;

        void Open()
        {
            static_cast<Derived&>(*this).Drop();
            m_IsOpen = true;
        }
        void Close()
        {
            static_cast<Derived&>(*this).Drop();
            m_IsOpen = false;
        }
        bool IsOpen() const { return m_IsOpen; }

    protected:
        StepKept() = default;
        ~StepKept() = default;

    private:
        bool m_IsOpen = false;
    };
}
