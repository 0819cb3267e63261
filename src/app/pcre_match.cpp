/*
 * Wraps one compiled 16-bit PCRE pattern: the constructor compiles it or throws, matches runs it
 * over a QString's UTF-16 units, and the destructor frees it.
 */
#include "app/pcre_match.h"

#include <pcre.h>
#include <stdexcept>
#include <string>

PcreMatch::PcreMatch(const char *pattern)
{
    // The pattern is ASCII; in 16-bit mode it is compiled from UTF-16 units.
    const QString p = QString::fromLatin1(pattern);
    const char *error = nullptr;
    int offset = 0;
    m_re = pcre16_compile(reinterpret_cast<PCRE_SPTR16>(p.utf16()), PCRE_UTF16, &error, &offset, nullptr);
    if (!m_re)
        throw std::logic_error(std::string("bad pattern ") + pattern + ": " + (error ? error : ""));
}

PcreMatch::~PcreMatch() { pcre16_free(m_re); }

bool PcreMatch::matches(const QString &text) const
{
    int ovector[3];
    const int rc =
        pcre16_exec(m_re, nullptr, reinterpret_cast<PCRE_SPTR16>(text.utf16()), int(text.size()), 0, 0, ovector, 3);
    // Any negative rc, whether no match or an error such as invalid UTF-16, reads as false.
    return rc >= 0;
}
