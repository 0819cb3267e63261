/*
 * Turns errno values into Portuguese sentences for messages. diskErrorReason covers only five
 * codes, those meaning the disk is full, over quota, past a size limit, failing or read-only, and
 * returns an empty string for any other code. systemErrorReason asks it first, so those five codes
 * read the same from both functions. It then maps access, path, resource and network-folder codes,
 * several of them to one shared sentence.
 */
#include "platform/file/errorreason.h"

#include <cerrno>

using namespace Qt::StringLiterals;

namespace platform {

QString diskErrorReason(int code)
{
    switch (code) {
    case ENOSPC:
        return u"não há espaço livre no disco"_s;
    case EDQUOT:
        return u"a cota de disco do usuário foi excedida"_s;
    case EFBIG:
        return u"o arquivo excede o tamanho máximo permitido"_s;
    case EIO:
        return u"erro de leitura ou gravação no disco"_s;
    case EROFS:
        return u"o disco é somente leitura"_s;
    default:
        // Empty rather than a generic text: systemErrorReason relies on isEmpty() to fall through
        // to its own switch.
        return QString();
    }
}

QString systemErrorReason(int code)
{
    // Disk codes return here, so the switch below never sees them.
    if (const QString disk = diskErrorReason(code); !disk.isEmpty())
        return disk;
    switch (code) {
    // Zero means no error number was recorded, so no specific reason can be given.
    case 0:
        return u"erro desconhecido"_s;
    case EPERM:
        return u"a operação não é permitida ao usuário"_s;
    case EACCES:
        return u"o usuário não tem permissão de acesso à pasta ou ao arquivo"_s;
    case ENOENT:
        return u"a pasta ou o arquivo não existe"_s;
    case ENOTDIR:
        return u"uma parte do caminho não é uma pasta"_s;
    case EISDIR:
        return u"o nome é de uma pasta"_s;
    case ENAMETOOLONG:
        return u"o nome do arquivo ou o caminho é longo demais"_s;
    case EEXIST:
        return u"já existe um arquivo com esse nome"_s;
    case ENOTEMPTY:
        return u"a pasta não está vazia"_s;
    case ELOOP:
        return u"o caminho tem links simbólicos demais"_s;
    case EBUSY:
    case ETXTBSY:
        return u"o arquivo está em uso"_s;
    case EXDEV:
        return u"o arquivo não pode ser movido para outro disco"_s;
    case EMFILE:
    case ENFILE:
        return u"há arquivos abertos demais"_s;
    case ENOMEM:
        return u"não há memória suficiente"_s;
    case EINVAL:
        return u"o disco não aceita esse nome ou essa operação"_s;
    case EOPNOTSUPP: // ENOTSUP too
    case ENOSYS:     // a FUSE driver without the call
        return u"o disco não aceita essa operação"_s;
    case EMLINK:
        return u"a pasta tem subpastas ou links demais"_s;
    case EBADF:
        return u"o arquivo não está aberto"_s;
    case EAGAIN:
        return u"o recurso está temporariamente indisponível"_s;
    case ESTALE:
    case ENOTCONN: // a FUSE disk whose program ended (a share stopped)
    case ENODEV:
    case ENXIO:
        return u"o disco ou a pasta de rede não está mais disponível"_s;
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ECONNRESET:
    case ECONNREFUSED:
    case ECONNABORTED:
    case EREMOTEIO:
    case ENOLINK:
        return u"a conexão com a pasta de rede falhou"_s;
    default:
        // A code that is not listed keeps its number: a code of 9999 gives "erro do sistema número
        // 9999".
        return u"erro do sistema número %1"_s.arg(code);
    }
}

} // namespace platform
