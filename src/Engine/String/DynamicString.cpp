/*
 * Keeps one heap buffer of 16-bit text that grows on demand. Each constructor first appends the
 * empty text, which allocates the single unit for the terminator that the other methods rely on.
 * Assignment is a clear followed by an append, so Append is where the buffer is allocated and
 * replaced.
 */
#include "Engine/String/DynamicString.h"

#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"

namespace Kvar
{
    DynamicString::DynamicString()
    {
        Append(u"");
    }

    DynamicString::DynamicString(const char16_t* s)
    {
        Append(u"");
        Append(s);
    }

    DynamicString::DynamicString(const DynamicString& other)
    {
        Append(u"");
        Append(other.m_Buffer);
    }

    DynamicString::~DynamicString()
    {
        delete[] m_Buffer;
        m_Buffer = nullptr;
        m_BufferSize = 0;
    }

    DynamicString& DynamicString::operator=(const char16_t* s)
    {
        // Clearing first would erase the text when it is assigned to itself. A pointer further
        // into the buffer still works, as Clear overwrites just the first unit and Append copies
        // the rest.
        if (s != m_Buffer)
        {
            Clear();
            Append(s);
        }
        return *this;
    }

    DynamicString& DynamicString::operator=(const DynamicString& other)
    {
        return *this = other.m_Buffer;
    }

    void DynamicString::Clear()
    {
        if (Verify(m_Buffer != NULL) && Verify(m_BufferSize > 0))
        {
            m_Buffer[0] = 0;
        }
    }

    void DynamicString::Append(const char16_t* s)
    {
        if (m_Buffer != nullptr && s >= m_Buffer && s < m_Buffer + m_BufferSize)
        {
            // Growing would free the text being appended; append a copy.
            const DynamicString copy(s);
            Append(copy.m_Buffer);
            return;
        }
        const int current = m_Buffer != nullptr ? String::GetLength(m_Buffer) : 0;
        // "abc" plus "de" needs 2 + 1 + 3 = 6 units.
        const int newSize = String::GetLength(s) + 1 + current;
        if (m_BufferSize < newSize)
        {
            char16_t* grown = new char16_t[size_t(newSize)];
            if (m_Buffer != nullptr)
            {
                String::Copy(StringBuffer(grown, newSize), m_Buffer);
            }
            else
            {
                Verify(newSize > 0);
                grown[0] = 0;
            }
            delete[] m_Buffer;
            m_Buffer = grown;
            m_BufferSize = newSize;
        }
        String::Append(*this, s);
    }

    void DynamicString::ConvertEscapedNewLines()
    {
        const DynamicString copy(*this);
        Clear();
        // Build in one pass at a running position; the result is never longer.
        int written = 0;
        const char16_t* p = copy.m_Buffer;
        while (*p != 0)
        {
            if (p[0] == u'\\' && p[1] == u'n')
            {
                m_Buffer[written++] = u'\n';
                p += 2;
            }
            else
            {
                // Units are taken singly, so two backslashes and an n become one backslash and a
                // line break.
                m_Buffer[written++] = *p++;
            }
        }
        m_Buffer[written] = 0;
    }
}
