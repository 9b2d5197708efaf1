#pragma once
// The entities of a saved game refused while it was read are destroyed as the
// read left them: their lists and links still hold the entries it never
// filled in (a load fills them only once the whole galaxy has read), and no
// release emptied them. While such a discard runs, the checks that an
// entity was let go of in order (its lists empty at its end) have nothing to
// check. The galaxy's reader opens one (RefusedRead::Discard), and so does
// the shut-down of a galaxy read whole but then refused (its links let go).

namespace Kvar::RefusedRead
{
    // Whether the entities of a refused read are being destroyed now.
    bool IsDiscarding();

    // Marks the discard for its scope.
    class Discard
    {
    public:
        Discard();
        ~Discard();
        Discard(const Discard&) = delete;
        Discard& operator=(const Discard&) = delete;

    private:
        bool m_WasDiscarding;
    };
}
