#pragma once
// Exact decimal: a 64-bit integer of units and a scale (digits after the point).
// NUMERIC/DECIMAL values of Firebird 3 fit it exactly; amounts never pass through double.
#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

namespace platform {

class Decimal {
public:
    static constexpr int kMaxScale = 18;

    constexpr Decimal() = default;
    // units * 10^-scale
    static Decimal fromUnits(std::int64_t units, int scale);
    static Decimal fromInt(std::int64_t value) { return fromUnits(value, 0); }

    // Plain decimal text: optional blanks, sign, digits, optional separator and digits,
    // optional blanks. No thousands separators, no exponent. Nothing when malformed or too large.
    static std::optional<Decimal> parse(QStringView text, QChar separator = u'.');

    std::int64_t units() const { return m_units; }
    int scale() const { return m_scale; }
    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }
    int sign() const { return m_units < 0 ? -1 : (m_units > 0 ? 1 : 0); }

    // Same value at another scale; digits that fall off are rounded half to even.
    Decimal rescaled(int scale) const;
    Decimal roundHalfEven(int decimals) const { return rescaled(decimals); }
    Decimal abs() const;

    // Exactly scale() digits after the separator ("-0.50", "12", "0.005").
    QString toString(QChar separator = u'.') const;
    double toDouble() const; // display and float fields only

    Decimal operator-() const;
    friend Decimal operator+(const Decimal &a, const Decimal &b);
    friend Decimal operator-(const Decimal &a, const Decimal &b);
    friend Decimal operator*(const Decimal &a, const Decimal &b);
    Decimal &operator+=(const Decimal &o) { return *this = *this + o; }
    Decimal &operator-=(const Decimal &o) { return *this = *this - o; }

    friend bool operator==(const Decimal &a, const Decimal &b) { return compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(const Decimal &a, const Decimal &b) { return compare(a, b) <=> 0; }

private:
    static int compare(const Decimal &a, const Decimal &b);
    std::int64_t m_units = 0;
    int m_scale = 0;
};

} // namespace platform
