#include "generator/pasta_compartilhada.h"
#include "app/lock_folder.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace generator {

namespace {

// "do usuário maria (grupo maria, permissões 0755)"
QString dono(const struct stat &st)
{
    return u"do usuário %1 (grupo %2, permissões %3)"_s.arg(userName(st.st_uid), groupName(st.st_gid),
                                                            QString::asprintf("%04o", unsigned(st.st_mode & 07777)));
}

QString conselho(const QString &pasta)
{
    return u"Para vários usuários gravarem na mesma pasta, o administrador do computador deve dar a ela um grupo "
           u"comum a todos eles, com gravação para o grupo e o bit set-group-ID, sem o sticky bit (chgrp GRUPO "
           u"\"%1\" e chmod 2775 \"%1\"), dar esse grupo e gravação para o grupo aos arquivos que já estão nela "
           u"(chgrp GRUPO e chmod g+w em cada um), e cada usuário deve trabalhar com umask 002 (por exemplo em "
           u"~/.profile), para que os arquivos que ele cria fiquem graváveis pelo grupo."_s.arg(pasta);
}

bool recusado(int codigo) { return codigo == EACCES || codigo == EPERM; }

} // namespace

QString recusaArquivoCompartilhado(const QString &arquivo)
{
    const QFileInfo info(arquivo);
    const QString caminho = info.absoluteFilePath();
    const QString pastaDoArquivo = info.absolutePath();
    const QString esteUsuario = userName(::geteuid());

    // the folder, or the nearest one above it where the missing ones will be made
    QString pasta = pastaDoArquivo;
    struct stat stPasta {};
    while (::stat(QFile::encodeName(pasta).constData(), &stPasta) != 0) {
        if (errno != ENOENT)
            return QString();
        const QString acima = QFileInfo(pasta).absolutePath();
        if (acima == pasta)
            return QString();
        pasta = acima;
    }
    if (::faccessat(AT_FDCWD, QFile::encodeName(pasta).constData(), W_OK | X_OK, AT_EACCESS) != 0) {
        if (!recusado(errno))
            return QString();
        return u"Não foi possível gravar o arquivo \"%1\": a pasta \"%2\" é %3 e o usuário %4 não pode gravar nela. "
               u"Nada foi gerado. "_s.arg(caminho, pasta, dono(stPasta), esteUsuario)
               + conselho(pasta);
    }
    if (pasta != pastaDoArquivo)
        return QString();

    // the older file: links and folders under the name are the save's to refuse
    struct stat st {};
    const QByteArray nome = QFile::encodeName(caminho);
    if (::lstat(nome.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return QString();
    bool podeSubstituir = true;
    if (::faccessat(AT_FDCWD, nome.constData(), W_OK, AT_EACCESS) != 0) {
        if (!recusado(errno))
            return QString();
        podeSubstituir = false;
    }
    // in a folder with the sticky bit only the file's owner (or the folder's) renames over it
    const uid_t eu = ::geteuid();
    if ((stPasta.st_mode & S_ISVTX) && eu != 0 && st.st_uid != eu && stPasta.st_uid != eu)
        podeSubstituir = false;
    if (podeSubstituir)
        return QString();
    return u"Não foi possível gravar o arquivo \"%1\": ele é %2, na pasta \"%3\", %4, e o usuário %5 não pode "
           u"substituí-lo. Nada foi gerado. "_s.arg(caminho, dono(st), pasta, dono(stPasta), esteUsuario)
           + conselho(pasta);
}

} // namespace generator
