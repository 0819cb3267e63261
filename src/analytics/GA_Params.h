#pragma once
// A hit's name=value list: pairs in insertion order; setting a name that is there replaces
// its value in place, and setting it to the empty text removes it, so no empty value is sent.
#include <QList>
#include <QString>
#include <utility>

class TGAParams {
public:
    using Pair = std::pair<QString, QString>;

    TGAParams() = default;
    TGAParams(std::initializer_list<Pair> pairs);

    void setValue(const QString &name, const QString &value);
    QString value(const QString &name) const;
    bool contains(const QString &name) const;
    qsizetype count() const { return m_pairs.size(); }
    bool isEmpty() const { return m_pairs.isEmpty(); }
    const QList<Pair> &pairs() const { return m_pairs; }
    void clear() { m_pairs.clear(); }

    bool operator==(const TGAParams &other) const = default;

private:
    qsizetype indexOf(const QString &name) const;

    QList<Pair> m_pairs;
};
