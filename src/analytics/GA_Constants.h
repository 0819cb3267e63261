#pragma once
// Fixed values of the collection service's measurement protocol, and the setting that names
// the service.
#include <QString>

namespace GA_Constants {

// Scheme and host of the collection service when the settings name none: section
// "analytics", key "host" of VOVERER.INI. Only "https://" is accepted, and plain "http://"
// only on a loopback address.
inline const QString HOST = QStringLiteral("https://www.google-analytics.com");
inline const QString ENDPOINT = QStringLiteral("/g/collect");
inline const QString PROTOCOL_VERSION = QStringLiteral("2");
inline const QString LANGUAGE = QStringLiteral("pt-br");

inline const QString SECAO = QStringLiteral("analytics");
inline const QString CHAVE_HOST = QStringLiteral("host");

} // namespace GA_Constants
