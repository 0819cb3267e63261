#pragma once
// An image list: square pictures of one size, taken by index for button glyphs. A disabled
// look is derived by Qt from each icon.
#include <QIcon>
#include <QList>
#include <QString>

namespace platform::ui {

class TImageList {
public:
    TImageList(QString name, int size) : m_name(std::move(name)), m_size(size) {}

    const QString &name() const { return m_name; }
    // Width and height of each picture; 0 for a plain list of pictures of any size.
    int size() const { return m_size; }
    int count() const { return int(m_images.size()); }
    void add(const QIcon &icon) { m_images.append(icon); }
    // A null icon for an index out of range, as a missing glyph.
    QIcon icon(int index) const { return index >= 0 && index < count() ? m_images.at(index) : QIcon(); }

private:
    QString m_name;
    int m_size;
    QList<QIcon> m_images;
};

} // namespace platform::ui
