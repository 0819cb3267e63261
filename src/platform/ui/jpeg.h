#pragma once
// JPEG pictures decoded through libjpeg, so the program does not depend on which image
// plug-ins the Qt installation carries.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace platform::ui {

// The picture held in data (JFIF/baseline or progressive, grey or colour); a null image
// with the decoder's reason in erro when the data is not a JPEG or is damaged.
QImage decodificaJpeg(const QByteArray &data, QString *erro = nullptr);
// The same for a file (or a Qt resource path).
QImage carregaJpeg(const QString &path, QString *erro = nullptr);

} // namespace platform::ui
