// A Qt plugin that anyone could leave in a folder: it claims to be the platform theme
// "plantado" and, once Qt loads it, appends a line to the file named by PLANTADO_MARCA. The
// library's own initialisation writes the line, before Qt asks it for anything.
#include <QObject>
#include <QtPlugin>

#include <cstdio>
#include <cstdlib>

namespace {

struct Marca {
    Marca()
    {
        const char *arquivo = std::getenv("PLANTADO_MARCA");
        if (!arquivo)
            return;
        if (FILE *f = std::fopen(arquivo, "a")) {
            std::fputs("carregado\n", f);
            std::fclose(f);
        }
    }
} marca;

} // namespace

class Plantado : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformThemeFactoryInterface.5.1" FILE "plantado_plugin.json")
};

#include "plantado_plugin.moc"
