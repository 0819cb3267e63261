#pragma once
// A compiled PCRE (16-bit, UTF-16) pattern for the validators' shape tests.
#include <QString>

struct real_pcre16;

class PcreMatch {
public:
    explicit PcreMatch(const char *pattern);
    ~PcreMatch();
    PcreMatch(const PcreMatch &) = delete;
    PcreMatch &operator=(const PcreMatch &) = delete;

    // True when the pattern matches somewhere in text; text that is not well-formed
    // UTF-16 does not match.
    bool matches(const QString &text) const;

private:
    real_pcre16 *m_re = nullptr;
};
