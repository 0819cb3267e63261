/*
 * Makes the writer of a type that has no fixed-width layout yet. It carries a finding that names
 * the lower-case ".rem" file and tells the user to untick it.
 */
#include "writers_earliest/pendente.h"

namespace writers_earliest {

using namespace Qt::StringLiterals;

generator::escritores::Escritor pendente(const char *tipo)
{
    // A type "ABC" gives "abc.rem".
    const QString arquivo = QString::fromUtf8(tipo).toLower() + u".rem"_s;
    return generator::escritores::escritorPendente(
        tipo, {u"O ARQUIVO %1 DO LAYOUT DOS EXERCÍCIOS ANTERIORES A 2000 AINDA NÃO É GERADO POR ESTA VERSÃO DO "
               u"PROGRAMA. NENHUM ARQUIVO FOI GRAVADO."_s.arg(arquivo),
               u"DESMARQUE ESTE ARQUIVO NA LISTA DE ARQUIVOS PARA GERAR OS DEMAIS, OU AGUARDE A VERSÃO DO "
               u"MÓDULO RIVAR AM QUE O GERA."_s});
}

} // namespace writers_earliest
