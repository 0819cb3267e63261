#include "generator/pasta_compartilhada.h"
#include "platform/file/accounts.h"
#include "platform/file/replace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace generator {

namespace {

// "do usuário maria (grupo maria, permissões 0755)"
QString dono(const struct stat &st)
{
    return u"do usuário %1 (grupo %2, permissões %3)"_s.arg(platform::userName(st.st_uid), platform::groupName(st.st_gid),
                                                            platform::modeText(st.st_mode));
}

QString conselho(const QStringList &pastas)
{
    QStringList entreAspas;
    for (const QString &p : pastas)
        entreAspas << u'"' + p + u'"';
    const QString lista = entreAspas.join(u' ');
    return u"Para vários usuários gravarem na mesma pasta, o administrador do computador deve dar %1 um grupo "
           u"comum a todos eles, com gravação para o grupo e o bit set-group-ID, sem o sticky bit (chgrp GRUPO "
           u"%2 e chmod 2775 %2), dar esse grupo e gravação para o grupo aos arquivos que já estão %3 "
           u"(chgrp GRUPO e chmod g+w em cada um), e cada usuário deve trabalhar com umask 002 (por exemplo em "
           u"~/.profile), para que os arquivos que ele cria fiquem graváveis pelo grupo."_s.arg(
               pastas.size() == 1 ? u"a ela"_s : u"a elas"_s, lista, pastas.size() == 1 ? u"nela"_s : u"nelas"_s);
}

// "\"a\"", "\"a\" e \"b\"", "\"a\", \"b\" e \"c\""
QString listaDeNomes(const QStringList &nomes)
{
    QStringList entreAspas;
    for (const QString &n : nomes)
        entreAspas << u'"' + n + u'"';
    const QString ultimo = entreAspas.takeLast();
    return entreAspas.isEmpty() ? ultimo : entreAspas.join(u", "_s) + u" e "_s + ultimo;
}

// Files the run may not write, alike: one folder (the file's own, or the nearest existing one
// above it, where the missing ones would be made), one answer, and for a file that is there,
// one owner, group and mode.
struct Recusa {
    QString pasta;
    struct stat stPasta {};
    platform::Replace resposta = platform::Replace::Allowed;
    struct stat stArquivo {};
    QStringList caminhos;

    bool doArquivo() const { return resposta != platform::Replace::FolderClosed; }
    bool mesmaQue(const Recusa &r) const
    {
        if (pasta != r.pasta || resposta != r.resposta)
            return false;
        return !doArquivo()
               || (stArquivo.st_uid == r.stArquivo.st_uid && stArquivo.st_gid == r.stArquivo.st_gid
                   && (stArquivo.st_mode & 07777) == (r.stArquivo.st_mode & 07777));
    }
    // the user's own file or folder protected against writing: the chmod that frees it, which
    // the user runs alone ("u+w"); empty for a colleague's
    QString protecaoPropria() const { return platform::ownProtectionChmod(resposta, doArquivo() ? stArquivo : stPasta); }
    QString texto(const QString &esteUsuario) const
    {
        if (const QString chmod = protecaoPropria(); !chmod.isEmpty())
            return textoProtegido(esteUsuario, chmod);
        const QString motivo =
            resposta == platform::Replace::Sticky ? u": "_s + platform::replaceRefusalReason(resposta) + u'.' : u"."_s;
        if (caminhos.size() == 1) {
            if (!doArquivo())
                return u"Não foi possível gravar o arquivo \"%1\": a pasta \"%2\" é %3 e o usuário %4 não pode gravar "
                       u"nela."_s.arg(caminhos[0], pasta, dono(stPasta), esteUsuario);
            return u"Não foi possível gravar o arquivo \"%1\": ele é %2, na pasta \"%3\", %4, e o usuário %5 não pode "
                   u"substituí-lo"_s.arg(caminhos[0], dono(stArquivo), pasta, dono(stPasta), esteUsuario)
                   + motivo;
        }
        if (!doArquivo())
            return u"Não foi possível gravar os arquivos %1 na pasta \"%2\": ela é %3 e o usuário %4 não pode gravar "
                   u"nela."_s.arg(nomesNaPasta(), pasta, dono(stPasta), esteUsuario);
        return u"Não foi possível gravar os arquivos %1 da pasta \"%2\", %3: eles são %4, e o usuário %5 não pode "
               u"substituí-los"_s.arg(nomesNaPasta(), pasta, dono(stPasta), dono(stArquivo), esteUsuario)
               + motivo;
    }

private:
    // several: named from their folder
    QString nomesNaPasta() const
    {
        QStringList nomes;
        for (const QString &c : caminhos)
            nomes << QDir(pasta).relativeFilePath(c);
        return listaDeNomes(nomes);
    }
    // no administrator needed: what the user runs to free the file or the folder
    QString textoProtegido(const QString &esteUsuario, const QString &chmod) const
    {
        if (!doArquivo()) {
            const QString inicio = caminhos.size() == 1
                                       ? u"Não foi possível gravar o arquivo \"%1\": a pasta \"%2\" é %3"_s.arg(
                                           caminhos[0], pasta, dono(stPasta))
                                       : u"Não foi possível gravar os arquivos %1 na pasta \"%2\": ela é %3"_s.arg(
                                           nomesNaPasta(), pasta, dono(stPasta));
            return inicio
                   + u" e está protegida contra gravação. A pasta é do próprio usuário %1: para liberá-la, use "
                     u"chmod %2 \"%3\"."_s.arg(esteUsuario, chmod, pasta);
        }
        if (caminhos.size() == 1)
            return u"Não foi possível gravar o arquivo \"%1\": ele é %2, na pasta \"%3\", %4, e está protegido contra "
                   u"gravação. O arquivo é do próprio usuário %5: para liberá-lo, use chmod %6 \"%1\" ou apague-o."_s.arg(
                       caminhos[0], dono(stArquivo), pasta, dono(stPasta), esteUsuario, chmod);
        return u"Não foi possível gravar os arquivos %1 da pasta \"%2\", %3: eles são %4 e estão protegidos contra "
               u"gravação. Os arquivos são do próprio usuário %5: para liberá-los, use chmod %6 em cada um deles (por "
               u"exemplo chmod %6 \"%7\") ou apague-os."_s.arg(nomesNaPasta(), pasta, dono(stPasta), dono(stArquivo),
                                                               esteUsuario, chmod, caminhos[0]);
    }
};

// The refusal of one file, if any.
std::optional<Recusa> recusa(const QString &arquivo)
{
    const QFileInfo info(arquivo);
    Recusa r;
    const QString caminho = info.absoluteFilePath();
    r.caminhos << caminho;

    // the folder, or the nearest one above it where the missing ones will be made; the name
    // asked for is the file's own, or the first folder still to be made
    r.pasta = info.absolutePath();
    QString nome = info.fileName();
    struct stat st {};
    while (::stat(QFile::encodeName(r.pasta).constData(), &st) != 0) {
        if (errno != ENOENT)
            return std::nullopt;
        const QFileInfo pasta(r.pasta);
        const QString acima = pasta.absolutePath();
        if (acima == r.pasta)
            return std::nullopt;
        nome = pasta.fileName();
        r.pasta = acima;
    }
    const int fd = ::open(QFile::encodeName(r.pasta).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    const QByteArray nomeNaPasta = QFile::encodeName(nome);
    r.resposta = platform::mayReplace(fd, nomeNaPasta);
    const bool lido = ::fstat(fd, &r.stPasta) == 0
                      && (!r.doArquivo() || ::fstatat(fd, nomeNaPasta.constData(), &r.stArquivo, AT_SYMLINK_NOFOLLOW) == 0);
    ::close(fd);
    if (r.resposta == platform::Replace::Allowed || !lido)
        return std::nullopt;
    return r;
}

} // namespace

QString recusaArquivosCompartilhados(const QStringList &arquivos)
{
    std::vector<Recusa> recusas;
    for (const QString &arquivo : arquivos) {
        std::optional<Recusa> r = recusa(arquivo);
        if (!r)
            continue;
        bool juntou = false;
        for (Recusa &outra : recusas)
            if (outra.mesmaQue(*r)) {
                if (!outra.caminhos.contains(r->caminhos[0]))
                    outra.caminhos << r->caminhos[0];
                juntou = true;
                break;
            }
        if (!juntou)
            recusas.push_back(std::move(*r));
    }
    if (recusas.empty())
        return QString();

    const QString esteUsuario = platform::userName(::geteuid());
    QStringList textos, pastas;
    for (const Recusa &r : recusas) {
        textos << r.texto(esteUsuario);
        // the group advice is for the folders of colleagues' refusals: the user's own protection
        // says its own way out
        if (r.protecaoPropria().isEmpty() && !pastas.contains(r.pasta))
            pastas << r.pasta;
    }
    // one refusal reads as before; several, one paragraph each and the advice once
    const QString fim = pastas.isEmpty() ? u"Nada foi gerado."_s : u"Nada foi gerado. "_s + conselho(pastas);
    return textos.join(u"\n\n"_s) + (textos.size() == 1 ? u" "_s : u"\n\n"_s) + fim;
}

} // namespace generator
