#include "Engine/Archive/TextLineScanner.h"

#include "Engine/Archive/NumberText.h"

namespace Kvar
{
    TextLineScanner& TextLineScanner::Space()
    {
        while (m_P < m_End && NumberText::IsSpace(*m_P))
        {
            ++m_P;
        }
        return *this;
    }

    TextLineScanner& TextLineScanner::Literal(char c)
    {
        if (!m_Failed)
        {
            if (m_P < m_End && *m_P == c)
            {
                ++m_P;
            }
            else
            {
                m_Failed = true;
            }
        }
        return *this;
    }

    TextLineScanner& TextLineScanner::Literal(const char* text)
    {
        for (const char* c = text; *c != 0; ++c)
        {
            Literal(*c);
        }
        return *this;
    }

    template <class Parse>
    TextLineScanner& TextLineScanner::Field(Parse parse)
    {
        if (!m_Failed)
        {
            const char* after = parse(m_P, m_End);
            if (after != nullptr)
            {
                m_P = after;
                ++m_Fields;
            }
            else
            {
                m_Failed = true;
            }
        }
        return *this;
    }

    TextLineScanner& TextLineScanner::Int(int32_t& value)
    {
        return Field([&](const char* p, const char* end) { return NumberText::ParseInt32(p, end, value, m_Padded); });
    }

    TextLineScanner& TextLineScanner::Int64(int64_t& value)
    {
        return Field([&](const char* p, const char* end) { return NumberText::ParseInt64(p, end, value, m_Padded); });
    }

    TextLineScanner& TextLineScanner::Float(float& value)
    {
        return Field([&](const char* p, const char* end) { return NumberText::ParseFloat(p, end, value, m_Padded); });
    }

    TextLineScanner& TextLineScanner::Double(double& value)
    {
        return Field([&](const char* p, const char* end) { return NumberText::ParseDouble(p, end, value, m_Padded); });
    }

    TextLineScanner& TextLineScanner::Hex(uint32_t& value)
    {
        return Field([&](const char* p, const char* end) { return NumberText::ParseHex(p, end, value); });
    }
}
