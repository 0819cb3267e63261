#include "writers2025/writers_licitacao.h"

#include "generator/uDm_GerarBase.h"
#include "generator/writers_comum.h"
#include "platform/db/fieldconv.h"

namespace generator::escritores {

namespace {

// The processes of the competitive modalities (the direct purchases have writers of their own).
QString competitivo(const QString &processo) { return processo + QStringLiteral(".MODLIC NOT IN ('DIS1','DIS8','INE9')"); }

// The direct purchases: waivers (DIS1, DIS8) and unenforceability (INE9).
QString direta(const QString &processo) { return processo + QStringLiteral(".MODLIC IN ('DIS1','DIS8','INE9')"); }

// Purchase kinds without quotations, bidders and certificates.
QString comDisputa(const QString &processo) { return processo + QStringLiteral(".COMP NOT IN ('5', '6')"); }

QString texto(const TdmGerarBase &g, const char *nome) { return col(nome)(g); }

// Remedy text: the fixed start followed by a column of the row (and an optional end).
Fonte remedio(const char16_t *inicio, const char *nome, const char16_t *fim = u"")
{
    return [i = QString::fromUtf16(inicio), nome, f = QString::fromUtf16(fim)](const TdmGerarBase &g) {
        return i + texto(g, nome) + f;
    };
}

Fonte problema(const char16_t *t) { return constante(QString::fromUtf16(t)); }

// ---- LICITACAO

const char16_t *const kRemedioObjeto =
    u"INFORMAR EM ROREZ >> LICITAÇÕES >> FASES DA LICITAÇÃO >> CADASTRO DE LICITAÇÃO >> ABA OBJETO. PROCESSO NRO: ";

bool concurso(const TdmGerarBase &g) { return texto(g, "MODALIDADE").trimmed() == QStringLiteral("04"); }

QString modalidade(const QString &a)
{
    return QStringLiteral("CASE WHEN %1.MODLIC IN ('CCO2','CCO5') THEN '01' WHEN %1.MODLIC IN ('TOM3','TOM6') THEN '02' "
                          "WHEN %1.MODLIC IN ('CON4','CON7') THEN '03' WHEN %1.MODLIC = 'CS01' THEN '04' "
                          "WHEN %1.MODLIC = 'PP01' THEN '05' WHEN %1.MODLIC = 'PE01' THEN '06' "
                          "WHEN %1.MODLIC = 'LEIL' THEN '07' ELSE '00' END")
        .arg(a);
}

Escritor licitacao()
{
    Escritor e;
    e.tipo = QStringLiteral("LICITACAO");
    // Rows by unit and process number, then by execution regime (a process shows once per
    // execution kind of its items), acquisition kind and the portal columns.
    e.consulta = [](const Periodo &p) {
        return consultaDoPeriodo(
            QStringLiteral("SELECT DISTINCT ") + sql::unidadeDoProcesso(QStringLiteral("A"))
                + QStringLiteral(" AS UNIDADE, A.PROCLIC, A.EMPRESA, ") + sql::tipoAquisicao(QStringLiteral("A"))
                + QStringLiteral(" AS TIPOLIC, ") + modalidade(QStringLiteral("A"))
                + QStringLiteral(" AS MODALIDADE, "
                                 "CASE WHEN A.MODLIC = 'CS01' THEN '' WHEN UPPER(A.DISCR7) LIKE '%MENOR PRECO%' THEN '1' "
                                 "WHEN UPPER(A.DISCR7) LIKE '%MAIOR PRECO%' THEN '4' WHEN UPPER(A.DISCR7) LIKE '%MELHOR "
                                 "TECNICA%' THEN '2' "
                                 "WHEN UPPER(A.DISCR7) LIKE '%TECNICA E PRECO%' THEN '3' ELSE '8' END AS TIPOLICITA, "
                                 "LPAD(A.ESPECIETCE, 2, '0') AS NATUREZA_OBJETO, "
                                 "CASE WHEN A.REGISTROPRECO = 'S' THEN '2' "
                                 "WHEN A.REGISTROPRECO <> 'S' AND A.CHAMADAPUB <> 'S' THEN '1' "
                                 "WHEN A.REGISTROPRECO <> 'S' AND A.CHAMADAPUB = 'S' THEN '3' ELSE '1' END AS NATUREZA, "
                                 "A.DISCR AS OBJETO, "
                                 "CASE WHEN UPPER(B.TIPOEXECUCAO) LIKE '%EMPREITADA POR PREÇO GLOBAL%' THEN '1' "
                                 "WHEN UPPER(B.TIPOEXECUCAO) LIKE '%EMPREITADA POR PREÇO UNITÁRIO%' THEN '2' "
                                 "WHEN UPPER(B.TIPOEXECUCAO) LIKE '%EMPREITADA INTEGRAL%' THEN '3' "
                                 "WHEN UPPER(B.TIPOEXECUCAO) LIKE '%TAREFA%' THEN '4' "
                                 "WHEN UPPER(B.TIPOEXECUCAO) LIKE '%EXECUÇÃO DIRETA%' THEN '5' ELSE NULL END AS REGEXEC, "
                                 "A.VALOR, P.SITUACAO AS SITUACAOPNCP, P.SEQUENCIAL AS SEQUENCIAPNCP, T.CGC AS CNPJ, "
                                 "EXTRACT(YEAR FROM A.DATAE) AS ANOPNCP "
                                 "FROM CADLIC A "
                                 "INNER JOIN CADPROLIC B ON B.NUMLIC = A.NUMLIC "
                                 "LEFT JOIN CADLIC_PNCP P ON P.FK_CADLIC = A.PK_CADLIC "
                                 "LEFT JOIN TABEMPRESA T ON T.EMPRESA = A.EMPRESA "
                                 "WHERE ")
                + competitivo(QStringLiteral("A")) + QStringLiteral(" AND ") + sql::mesAno(QStringLiteral("A.DATAE"))
                + QStringLiteral(" ORDER BY 1, 2, 10, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 3"),
            p);
    };
    e.verificacoes = {
        // a contest has no object nature (the edit below), so never this finding
        {[](const TdmGerarBase &g) {
             return !concurso(g) && texto(g, "NATUREZA_OBJETO").trimmed() == QStringLiteral("01") && vazia(g, "REGEXEC");
         },
         problema(u"REGIME DE EXECUÇÃO VAZIO"),
         remedio(u"INFORMAR EM ROREZ >> LICITAÇÕES >> FASES DA LICITAÇÃO >> ITENS >> CAMPO \"TIPO DE EXECUÇÃO\". "
                 u"PROCESSO NRO: ",
                 "PROCLIC")},
        {[](const TdmGerarBase &g) { return vazia(g, "OBJETO"); }, problema(u"OBJETO DA LICITAÇÃO VAZIO"),
         remedio(kRemedioObjeto, "PROCLIC")},
    };
    e.edita = limpaConcurso;
    e.campos = {
        campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")),
        campo("numProcessoLicitatorio", "S", 21, col("PROCLIC")),
        campo("codModalidadeLicitacao", "N", 2, col("MODALIDADE")),
        campo("codTipoLicitacao", "N", 1, col("TIPOLICITA")),
        campo("codNaturezaObjeto", "S", 2, col("NATUREZA_OBJETO")),
        campo("codNaturezaProcedimento", "N", 1, col("NATUREZA")),
        campo("desObjetoLicitacao", "C", 300, semEnter(QStringLiteral("OBJETO"))),
        campo("codRegimeObra", "S", 1, col("REGEXEC")),
        campo("vlTotalPrevisto", "V", 16, col("VALOR")),
        campo("tpItemLote", "S", 1, col("TIPOLIC")),
        campo("competencia", "N", 6, competencia()),
        campo("idContratacaoPNCP", "S", 30,
              [id = idContratacaoPNCP(QStringLiteral("CNPJ"))](const TdmGerarBase &g) { return id(g).trimmed(); }),
    };
    return e;
}

// ---- ITEMLICITACAO

const QString kEdital = QStringLiteral("Z.EDITAL = 'S'");

QString statusCompetitivo()
{
    return QStringLiteral("CASE WHEN B.COMP IN ('4', '5', '6', '7') THEN '5' WHEN B.COMP = '3' THEN ")
           + sql::statusDoItem(QStringLiteral("A"), QStringLiteral("S.SESSAO"),
                               QStringLiteral("CASE WHEN %1 = 'D' THEN '2' WHEN %1 = 'F' THEN '3' ELSE '1' END"), true)
           + QStringLiteral(" ELSE '7' END");
}

bool homologado(const TdmGerarBase &g) { return texto(g, "STATUSITEM").trimmed() == u'1'; }

// A homologation date of the row, written only for a homologated item.
Fonte dataDeHomologado(const char *nome)
{
    return [d = data(QString::fromLatin1(nome))](const TdmGerarBase &g) { return homologado(g) ? d(g) : QString(); };
}

Escritor itemLicitacao()
{
    Escritor e;
    e.tipo = QStringLiteral("ITEMLICITACAO");
    // Rows by process number, item sequence and group of items, then by product.
    e.consulta = [](const Periodo &p) {
        return consultaDoPeriodo(
            QStringLiteral(
                "SELECT DISTINCT B.EMPRESA, B.PROCLIC, B.NUMPRO, A.QUAN1 AS QTDE, A.LOTELIC, B.COMP AS MODALIDADE, "
                "B.DTHOM, ")
                + sql::primeiraPublicacao(sql::dataOuNula(QStringLiteral("Z.DTPUB")), QStringLiteral("B"),
                                          QStringLiteral("COALESCE(Z.EDITAL, '') <> 'S'"))
                + QStringLiteral(" AS DTPUB, ")
                + sql::primeiraPublicacao(QStringLiteral("Z.NROPUBL"), QStringLiteral("B"), kEdital)
                + QStringLiteral(" AS NROPUBLEDITAL, ")
                + sql::primeiraPublicacao(sql::dataOuNula(QStringLiteral("Z.DTPUB")), QStringLiteral("B"), kEdital)
                + QStringLiteral(" AS DTPUBEDITAL, ") + sql::sequenciaItem(QStringLiteral("A"))
                + QStringLiteral(" AS SEQITEM, ") + statusCompetitivo()
                + QStringLiteral(" AS STATUSITEM, A.CADPRO, C.UNID1 AS UNID, C.DISC1 AS NOME, A.VAMED1 AS VALOR "
                                 "FROM CADPROLIC A "
                                 "INNER JOIN CADLIC B ON B.NUMLIC = A.NUMLIC "
                                 "INNER JOIN CADEST C ON C.CADPRO = A.CADPRO "
                                 "LEFT JOIN PROLICS S ON S.NUMLIC = A.NUMLIC AND S.SESSAO = ")
                + sql::ultimaSessao(QStringLiteral("B.NUMLIC")) + QStringLiteral(" WHERE ")
                + competitivo(QStringLiteral("B")) + QStringLiteral(" AND ") + sql::mesAno(QStringLiteral("B.DATAE"))
                + QStringLiteral(" ORDER BY 2, 11, 5, 13, 3, 4, 16, 12, 14, 15, 6, 7, 8, 9, 10, 1"),
            p);
    };
    e.verificacoes = {
        {[](const TdmGerarBase &g) { return vazia(g, "UNID"); },
         problema(u"UNIDADE DE MEDIDA DO PRODUTO NÃO PODE SER VAZIO"),
         remedio(u"MÓDULO ROREZ - CADASTRO DE PRODUTOS - (PRODUTO N.º ", "CADPRO", u")")},
    };
    e.campos = {
        campo("numProcessoLicitatorio", "S", 21, col("PROCLIC")),
        campo("numEditalLicitacao", "C", 16, col("NROPUBLEDITAL")),
        campo("dtPublicacaoEdital", "D", 8, data(QStringLiteral("DTPUBEDITAL"))),
        campo("numSequencialItem", "N", 5, col("SEQITEM")),
        campo("desItemLicitacao", "C", 300, semEnter(QStringLiteral("NOME"))),
        campo("qtItemLicitado", "V", 16, col("QTDE")),
        campo("dtHomologacaoItem", "D", 8, dataDeHomologado("DTHOM")),
        campo("dtPublicacaoHomologacao", "D", 8, dataDeHomologado("DTPUB")),
        campo("unidadeMedida", "C", 30, col("UNID")),
        campo("status", "N", 2, col("STATUSITEM")),
        campo("codItemLote", "S", 10, col("LOTELIC")),
    };
    return e;
}

// ---- LICITACAOHISTORICO

const QString kDiarioOficial = QStringLiteral("UPPER(Z.TIPOPUBL) LIKE '%DIÁRIO OFICIAL%'");
const char16_t *const kRemedioPublicacoes = u"MÓDULO ROREZ - CADASTRO DE LICITAÇÕES - PUBLICAÇÕES (LICITAÇÃO N.º ";

Escritor licitacaoHistorico()
{
    Escritor e;
    e.tipo = QStringLiteral("LICITACAOHISTORICO");
    // Rows by unit and process number.
    e.consulta = [](const Periodo &p) {
        return consultaDoPeriodo(
            QStringLiteral("SELECT DISTINCT ") + sql::unidadeDoProcesso(QStringLiteral("A"))
                + QStringLiteral(" AS UNIDADE, A.PROCLIC, A.EMPRESA, ") + sql::dataOuNula(QStringLiteral("A.DTENV"))
                + QStringLiteral(" AS DTENV, ")
                + sql::primeiraPublicacao(QStringLiteral("Z.NROPUBL"), QStringLiteral("A"), kDiarioOficial)
                + QStringLiteral(" AS NRODIARIO, ")
                + sql::primeiraPublicacao(QStringLiteral("Z.NROPUBL"), QStringLiteral("A"), kEdital)
                + QStringLiteral(" AS NROEDITAL, ")
                + sql::primeiraPublicacao(sql::dataOuNula(QStringLiteral("Z.DTPUB")), QStringLiteral("A"), kEdital)
                + QStringLiteral(" AS DTEDITAL FROM CADLIC A WHERE ") + competitivo(QStringLiteral("A"))
                + QStringLiteral(" AND ") + sql::mesAno(QStringLiteral("A.DATAE"))
                + QStringLiteral(" ORDER BY 1, 2, 3, 4, 5, 6, 7"),
            p);
    };
    const Fonte r = remedio(kRemedioPublicacoes, "PROCLIC", u")");
    e.verificacoes = {
        {[](const TdmGerarBase &g) { return vazia(g, "NRODIARIO"); },
         problema(u"NÚMERO DE PUBLICAÇÃO DE DIÁRIO OFICIAL DA LICITAÇÃO NÃO PODE SER VAZIO"), r},
        {[](const TdmGerarBase &g) { return dataVazia(g, QStringLiteral("DTEDITAL")); },
         problema(u"DATA DE PUBLICAÇÃO DO TIPO EDITAL DA LICITAÇÃO NÃO PODE SER VAZIO"), r},
    };
    e.campos = {
        campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")),
        campo("numProcessoLicitatorio", "S", 21, col("PROCLIC")),
        campo("numEditalLicitacao", "N", 16, col("NROEDITAL")),
        campo("dtPublicacaoEdital", "D", 8, data(QStringLiteral("DTEDITAL"))),
        campo("numDiarioOficial", "N", 6, col("NRODIARIO")),
        campo("dtLimitePropostas", "D", 8, data(QStringLiteral("DTENV"))),
    };
    return e;
}

// ---- COTACAO

// The exact product of two decimal columns of the row, as the platform writes a decimal
// (comma, every digit kept): no binary float and no 64-bit overflow on the way.
Fonte produto(const char *a, const char *b)
{
    return [a, b](const TdmGerarBase &g) {
        const auto dec = [&g](const char *n) {
            return platform::db::valueAsDecimal(g.CDS.fieldByName(QString::fromLatin1(n)).value());
        };
        const platform::Decimal x = dec(a), y = dec(b);
        __int128 v = __int128(x.units()) * __int128(y.units());
        const int escala = x.scale() + y.scale();
        const bool negativo = v < 0;
        if (negativo)
            v = -v;
        QString digitos;
        do {
            digitos.prepend(QChar(u'0' + int(v % 10)));
            v /= 10;
        } while (v > 0);
        if (digitos.size() <= escala)
            digitos.prepend(QString(escala - digitos.size() + 1, u'0'));
        if (escala > 0)
            digitos.insert(digitos.size() - escala, u',');
        return negativo ? u'-' + digitos : digitos;
    };
}

Escritor cotacao()
{
    Escritor e;
    e.tipo = QStringLiteral("COTACAO");
    // Rows by process number, item sequence and group of items, then by bidder document.
    e.consulta = [](const Periodo &p) {
        return consultaDoPeriodo(
            QStringLiteral("SELECT DISTINCT ")
                + sql::primeiraPublicacao(QStringLiteral("Z.NROPUBL"), QStringLiteral("B"), kEdital)
                + QStringLiteral(" AS NROPUBLEDITAL, ")
                + sql::primeiraPublicacao(sql::dataOuNula(QStringLiteral("Z.DTPUB")), QStringLiteral("B"), kEdital)
                + QStringLiteral(" AS DTPUBEDITAL, 'E' AS TIPOVALOR, B.PROCLIC, H.INSMF AS DOC, A.LOTELIC, B.EMPRESA, ")
                + sql::tipoPessoaFornecedor(QStringLiteral("H")) + QStringLiteral(" AS TIPO_FORNEC, ")
                + sql::sequenciaItem(QStringLiteral("A"))
                + QStringLiteral(" AS SEQITEM, G.VLRUNI AS VALORCOTADO, E.QTD AS QTDE, "
                                 "CASE WHEN G.CODIF = G.GANHOU THEN 'V' ELSE 'P' END AS SITUPART "
                                 "FROM CADPROLIC A "
                                 "INNER JOIN CADLIC B ON B.NUMLIC = A.NUMLIC "
                                 "INNER JOIN CADEST C ON C.CADPRO = A.CADPRO "
                                 "INNER JOIN PROLICS S ON S.NUMLIC = A.NUMLIC AND S.SESSAO = ")
                + sql::ultimaSessao(QStringLiteral("B.NUMLIC"))
                + QStringLiteral(
                    " INNER JOIN ICADORC E ON E.ID_CADORC = A.ID_CADORC AND E.ITEM = A.ITEMORC AND E.CADPRO = A.CADPRO "
                    "INNER JOIN FCADORC F ON F.ID_CADORC = E.ID_CADORC "
                    "INNER JOIN VCADORC G ON G.ID_CADORC = E.ID_CADORC AND G.ITEM = E.ITEMORC "
                    "INNER JOIN DESFOR H ON H.CODIF = G.CODIF AND H.CODIF = S.CODIF "
                    "WHERE ")
                + comDisputa(QStringLiteral("B")) + QStringLiteral(" AND ") + competitivo(QStringLiteral("B"))
                + QStringLiteral(" AND ") + sql::mesAno(QStringLiteral("B.DATAE"))
                + QStringLiteral(" ORDER BY 4, 9, 6, 5, 12, 10, 11, 8, 1, 2, 7"),
            p);
    };
    e.verificacoes = {
        {[](const TdmGerarBase &g) { return dataVazia(g, QStringLiteral("DTPUBEDITAL")); },
         problema(u"DATA DE PUBLICAÇÃO DO EDITAL DE LICITAÇÃO NÃO PODE SER VAZIO"),
         remedio(u"INFORMAR EM ROREZ >> LICITAÇÕES >> FASES DA LICITAÇÃO >> PUBLICAÇÕES. PROCESSO NRO: ", "PROCLIC")},
    };
    e.campos = {
        campo("tpValor", "S", 1, col("TIPOVALOR")),
        campo("numProcessoLicitatorio", "S", 21, col("PROCLIC")),
        campo("numEditalLicitacao", "C", 16, col("NROPUBLEDITAL")),
        campo("dtPublicacaoEdital", "D", 8, data(QStringLiteral("DTPUBEDITAL"))),
        campo("tpPessoa", "N", 1, col("TIPO_FORNEC")),
        campo("cpfCnpjParticipante", "N", 14, col("DOC")),
        campo("numSequencialItem", "N", 5, col("SEQITEM")),
        campo("vlTotalCotadoItem", "V", 16, produto("VALORCOTADO", "QTDE")),
        campo("codVencedorPerdedor", "S", 1, col("SITUPART")),
        campo("qtItemCotado", "V", 16, col("QTDE")),
        campo("vlUnitarioCotadoItem", "V", 16, col("VALORCOTADO")),
        campo("codItemLote", "S", 10, col("LOTELIC")),
    };
    return e;
}

// ---- certificates (competitive processes and direct purchases)

// The registration certificates presented in the processes of `modalidades` (condition on
// A) with bidders in their latest session; tpProcesso `tipo`.
QString consultaCertidoes(const QString &modalidades, const char *tipo)
{
    return QStringLiteral("SELECT DISTINCT A.EMPRESA, A.PROCLIC, E.TIPOCERT_TCE, E.DOCNUMCRC, CRC.CODIF, ")
           + sql::dataOuNula(QStringLiteral("E.DATAEMICRC")) + QStringLiteral(" AS DATAEMICRC, ")
           + sql::dataOuNula(QStringLiteral("E.DATAFIM")) + QStringLiteral(" AS DATAFIM, D.CRCINSC, '")
           + QString::fromLatin1(tipo) + QStringLiteral("' AS TIPO_PROC, ") + sql::documentoFornecedor(QStringLiteral("D"))
           + QStringLiteral(" AS CNPJCREDOR, ") + sql::tipoPessoaFornecedor(QStringLiteral("D"))
           + QStringLiteral(" AS TIPO_FORNEC "
                            "FROM DESFORCRC_LIC CRC "
                            "INNER JOIN CADLIC A ON A.NUMLIC = CRC.NUMLIC "
                            "INNER JOIN PROLICS SE ON SE.NUMLIC = A.NUMLIC AND SE.SESSAO = ")
           + sql::ultimaSessao(QStringLiteral("A.NUMLIC"))
           + QStringLiteral(" INNER JOIN DESFOR D ON D.CODIF = CRC.CODIF "
                            "INNER JOIN DESFORCRC E ON E.CODCRC = CRC.CODCRC "
                            "WHERE ")
           + comDisputa(QStringLiteral("A")) + QStringLiteral(" AND ") + modalidades + QStringLiteral(" AND ")
           + sql::mesAno(QStringLiteral("A.DATAE")) + QStringLiteral(" ORDER BY 2, 10, 3, 4, 6, 7, 5, 8, 11, 9, 1");
}

std::vector<Verificacao> verificacoesCertidao(const Fonte &r)
{
    return {
        {[](const TdmGerarBase &g) { return vazia(g, "TIPOCERT_TCE"); }, problema(u"TIPO DE CERTIDÃO NÃO PODE SER VAZIO"),
         r},
        {[](const TdmGerarBase &g) { return vazia(g, "DOCNUMCRC"); }, problema(u"NÚMERO DA CERTIDÃO NÃO PODE SER VAZIO"), r},
        {[](const TdmGerarBase &g) { return dataVazia(g, QStringLiteral("DATAEMICRC")); },
         problema(u"DATA DE EMISSÃO DA CERTIDÃO NÃO PODE SER VAZIO"), r},
        {[](const TdmGerarBase &g) { return dataVazia(g, QStringLiteral("DATAFIM")); },
         problema(u"DATA DE VALIDADE DA CERTIDÃO NÃO PODE SER VAZIO"), r},
    };
}

std::vector<Campo> camposCertidao()
{
    return {
        campo("numProcessoLicitatorio", "S", 21, col("PROCLIC")),
        campo("tpProcesso", "N", 1, col("TIPO_PROC")),
        campo("cpfCnpjParticipante", "N", 14, col("CNPJCREDOR")),
        campo("tpCertidao", "N", 2, col("TIPOCERT_TCE")),
        campo("tpPessoa", "N", 1, col("TIPO_FORNEC")),
        campo("numCertidao", "C", 60, col("DOCNUMCRC")),
        campo("dtEmissaoCertidao", "D", 8, data(QStringLiteral("DATAEMICRC"))),
        campo("dtValidadeCertidao", "D", 8, data(QStringLiteral("DATAFIM"))),
    };
}

Escritor certidaoLicitacao()
{
    Escritor e;
    e.tipo = QStringLiteral("CERTIDAOLICITACAO");
    // Rows by process number and participant document, then certificate kind and number.
    e.consulta = [](const Periodo &p) {
        return consultaDoPeriodo(consultaCertidoes(competitivo(QStringLiteral("A")), "1"), p);
    };
    e.verificacoes = verificacoesCertidao([](const TdmGerarBase &g) {
        return QStringLiteral("INFORMAR EM RARAZ >> CADASTROS AUXILIARES >> FORNECEDORES >> CERTIDÃO DE REGISTRO CADASTRAL "
                              "DO FORNECEDOR >> CÓD. FORNECEDOR: ")
               + texto(g, "CODIF") + QStringLiteral(", DOCUMENTO: ") + texto(g, "DOCNUMCRC");
    });
    e.campos = camposCertidao();
    return e;
}

// ---- PARTICIPANTELICITACAO

Escritor participanteLicitacao()
{
    Escritor e;
    e.tipo = QStringLiteral("PARTICIPANTELICITACAO");
    // Rows by process number and participant document, then name.
    e.consulta = [](const Periodo &p) {
        return consultaDoPeriodo(
            QStringLiteral("SELECT DISTINCT A.EMPRESA, A.PROCLIC, C.NOME, '1' AS PARTICIPANTE, ")
                + sql::documentoFornecedor(QStringLiteral("C")) + QStringLiteral(" AS CNPJCREDOR, ")
                + sql::tipoPessoaFornecedor(QStringLiteral("C"))
                + QStringLiteral(" AS TIPO_FORNEC, CASE WHEN A.LICIT LIKE '%CONVITE%' THEN 'S' ELSE 'N' END AS CONVIDADO "
                                 "FROM CADLIC A "
                                 "INNER JOIN PROLICS E ON E.NUMLIC = A.NUMLIC AND E.SESSAO = ")
                + sql::ultimaSessao(QStringLiteral("E.NUMLIC"))
                + QStringLiteral(" INNER JOIN DESFOR C ON C.CODIF = E.CODIF WHERE ") + comDisputa(QStringLiteral("A"))
                + QStringLiteral(" AND ") + competitivo(QStringLiteral("A")) + QStringLiteral(" AND ")
                + sql::mesAno(QStringLiteral("A.DATAE")) + QStringLiteral(" ORDER BY 2, 5, 3, 6, 7, 4, 1"),
            p);
    };
    e.campos = {
        campo("numProcessoLicitatorio", "S", 21, col("PROCLIC")),
        campo("cpfCnpjParticipante", "N", 14, col("CNPJCREDOR")),
        campo("tpPessoa", "N", 1, col("TIPO_FORNEC")),
        campo("nomeParticipante", "C", 50, col("NOME")),
        campo("tpParticipacao", "N", 1, col("PARTICIPANTE")),
        campo("cnpjConsorcio", "N", 14, constante(QString())),
        campo("convidado", "C", 1, col("CONVIDADO")),
    };
    return e;
}

// ---- PUBLICACAO

Escritor publicacao()
{
    Escritor e;
    e.tipo = QStringLiteral("PUBLICACAO");
    // Rows by process number, publication date and vehicle.
    e.consulta = [](const Periodo &p) {
        return consultaDoPeriodo(
            QStringLiteral("SELECT DISTINCT A.PROCLIC, A.EMPRESA, ") + sql::dataOuNula(QStringLiteral("P.DTPUB"))
                + QStringLiteral(" AS DTPUB, SUBSTRING(P.NOMPUBL FROM 1 FOR 50) AS NOMPUBL "
                                 "FROM PUBLICLIC P "
                                 "INNER JOIN CADLIC A ON A.NUMLIC = P.NUMLIC WHERE ")
                + competitivo(QStringLiteral("A")) + QStringLiteral(" AND ") + sql::mesAno(QStringLiteral("A.DATAE"))
                + QStringLiteral(" ORDER BY 1, 3 NULLS LAST, 4, 2"),
            p);
    };
    e.verificacoes = {
        {[](const TdmGerarBase &g) { return dataVazia(g, QStringLiteral("DTPUB")); },
         problema(u"DATA DE PUBLICAÇÃO NÃO PODE SER VAZIO"),
         remedio(u"INFORMAR EM ROREZ >> LICITAÇÕES >> FASES DA LICITAÇÃO >> PUBLICAÇÕES. PROCESSO NRO: ", "PROCLIC")},
    };
    e.campos = {
        campo("numProcessoLicitatorio", "S", 21, col("PROCLIC")),
        campo("dtPublicacaoEdital", "D", 8, data(QStringLiteral("DTPUB"))),
        campo("nomeVeiculoComunicacao", "C", 50, col("NOMPUBL")),
    };
    return e;
}

// ---- commitments under a process (competitive processes and direct purchases)

// The commitments linked to the processes of `modalidades` (condition on B) opened in the
// month, whatever their own date; tpProcesso `tipo`. Rows by process number, commitment
// year and number, unit, then commitment key.
QString consultaEmpenhos(const QString &modalidades, const char *tipo)
{
    return QStringLiteral("SELECT B.PROCLIC, ") + sql::numeroEmpenho(QStringLiteral("D")) + QStringLiteral(" AS EMPENHO, ")
           + sql::unidadeOrcamentaria(QStringLiteral("E"))
           + QStringLiteral(" AS UNIDADE, EXTRACT(YEAR FROM D.DATAE) AS ANO_EMPENHO, B.EMPRESA, '")
           + QString::fromLatin1(tipo)
           + QStringLiteral("' AS TIPO_PROC "
                            "FROM CADLIC B "
                            "INNER JOIN CADLICITACAO A ON A.NUMLIC = B.NUMLIC "
                            "INNER JOIN DESPES D ON D.NUMLIC = A.NLICITACAO "
                            "INNER JOIN DESDIS E ON E.FICHA = D.FICHA "
                            "WHERE ")
           + modalidades + QStringLiteral(" AND ") + sql::mesAno(QStringLiteral("B.DATAE"))
           + QStringLiteral(" ORDER BY 1, 4, 2, 3, D.PKEMP");
}

std::vector<Campo> camposEmpenho(int larguraProcesso)
{
    return {
        campo("numProcessoLicitatorio", "S", larguraProcesso, col("PROCLIC")),
        campo("numEmpenho", "S", 10, col("EMPENHO")),
        campo("anoEmpenho", "N", 4, col("ANO_EMPENHO")),
        campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")),
        campo("tpProcesso", "N", 1, col("TIPO_PROC")),
    };
}

Escritor licitacaoEmpenho()
{
    Escritor e;
    e.tipo = QStringLiteral("LICITACAOEMPENHO");
    e.consulta = [](const Periodo &p) {
        return consultaDoPeriodo(consultaEmpenhos(competitivo(QStringLiteral("B")), "1"), p);
    };
    e.campos = camposEmpenho(21);
    return e;
}

// ---- LICITACAODISPENSA

Escritor licitacaoDispensa()
{
    Escritor e;
    e.tipo = QStringLiteral("LICITACAODISPENSA");
    // Rows by unit and process number, then the remaining columns (the portal's last).
    e.consulta = [](const Periodo &p) {
        return consultaDoPeriodo(
            QStringLiteral("SELECT DISTINCT 'CADLIC' AS TB, A.EMPRESA, ") + sql::unidadeDoProcesso(QStringLiteral("A"))
                + QStringLiteral(" AS UNIDADE, A.PROCLIC, A.DATAE AS DTABERTURA, ")
                + sql::primeiraPublicacao(sql::dataOuNula(QStringLiteral("Z.DTPUB")), QStringLiteral("A"), QString())
                + QStringLiteral(" AS DT_PUBL, ")
                + sql::primeiraPublicacao(QStringLiteral("Z.TIPOPUBL"), QStringLiteral("A"), QString())
                + QStringLiteral(" AS VEIC_PUBL, CASE WHEN A.MODLIC = 'DIS1' THEN '2' ELSE '3' END AS MODALIDADE, "
                                 "A.ESPECIETCE AS NATUREZA_OBJETO, A.DISCR AS OBJETO, A.VALOR, "
                                 "A.JUSTIF_CONTRATACAO_TCEMG AS JUSTIFICATIVA, A.JUSTIFCONTRATACAOTCE AS RAZAO, ")
                + sql::tipoAquisicao(QStringLiteral("A"))
                + QStringLiteral(" AS TIPOLIC, EXTRACT(YEAR FROM A.DATAE) || RIGHT('00' || EXTRACT(MONTH FROM A.DATAE), 2) "
                                 "AS ANOMES, P.SITUACAO AS SITUACAOPNCP, P.SEQUENCIAL AS SEQUENCIAPNCP, T.CGC AS CNPJ, "
                                 "EXTRACT(YEAR FROM A.DATAE) AS ANOPNCP "
                                 "FROM CADPRO B "
                                 "INNER JOIN CADLIC A ON A.NUMLIC = B.NUMLIC "
                                 "INNER JOIN DESFOR D ON D.CODIF = B.CODIF "
                                 "LEFT JOIN CADLIC_PNCP P ON P.FK_CADLIC = A.PK_CADLIC "
                                 "LEFT JOIN TABEMPRESA T ON T.EMPRESA = A.EMPRESA "
                                 "WHERE ")
                + direta(QStringLiteral("A")) + QStringLiteral(" AND A.DTADJ IS NOT NULL AND ")
                + sql::mesAno(QStringLiteral("A.DATAE"))
                + QStringLiteral(" ORDER BY 3, 4, 5, 6, 7, 8, 9, 11, 14, 15, 16, 17, 18, 19, 2, 1"),
            p);
    };
    const Fonte tribunal =
        remedio(u"MÓDULO ROREZ - CADASTRO DE LICITAÇÕES - TRIBUNAL DE CONTAS - (LICITAÇÃO N.º ", "PROCLIC", u")");
    e.verificacoes = {
        // the first publication's date; the empty date counts as none
        {[](const TdmGerarBase &g) { return dataVazia(g, QStringLiteral("DT_PUBL")); },
         problema(u"DATA DE PUBLICAÇÃO DA LICITAÇÃO NÃO PODE SER VAZIO"), remedio(kRemedioPublicacoes, "PROCLIC", u")")},
        {[](const TdmGerarBase &g) { return vazia(g, "JUSTIFICATIVA"); }, problema(u"JUSTIFICATIVA"), tribunal},
        {[](const TdmGerarBase &g) { return vazia(g, "RAZAO"); }, problema(u"RAZÃO"), tribunal},
        {[](const TdmGerarBase &g) { return vazia(g, "OBJETO"); }, problema(u"OBJETO"), remedio(kRemedioObjeto, "PROCLIC")},
    };
    e.campos = {
        campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")),
        campo("numProcessoLicitatorio", "S", 21, col("PROCLIC")),
        campo("dtAberturaProcesso", "D", 8, data(QStringLiteral("DTABERTURA"))),
        campo("tpProcedimento", "N", 1, col("MODALIDADE")),
        campo("tpNaturezaObjeto", "S", 1, col("NATUREZA_OBJETO")),
        campo("objeto", "C", 300, semEnter(QStringLiteral("OBJETO"))),
        campo("justificativa", "C", 250, semEnter(QStringLiteral("JUSTIFICATIVA"))),
        campo("razao", "C", 250, semEnter(QStringLiteral("RAZAO"))),
        campo("dtPublicacao", "D", 8, data(QStringLiteral("DT_PUBL"))),
        campo("veiculoPublicacao", "C", 50, col("VEIC_PUBL")),
        campo("vlTotalDespesa", "V", 16, col("VALOR")),
        campo("tpAquisicao", "S", 1, col("TIPOLIC")),
        campo("competencia", "N", 6, col("ANOMES")),
        campo("idContratacaoPNCP", "S", 30,
              [id = idContratacaoPNCP(QStringLiteral("CNPJ"))](const TdmGerarBase &g) { return id(g).trimmed(); }),
    };
    return e;
}

// ---- ITEMLICITACAODISPENSA

// Status of a direct purchase's item: its own status row of the latest session, else its
// group's; without either, by purchase kind.
QString statusDireta()
{
    return QStringLiteral("COALESCE(")
           + sql::statusDoItem(QStringLiteral("A"), QStringLiteral("S.SESSAO"),
                               QStringLiteral("CASE WHEN %1 = 'D' THEN '4' WHEN %1 IN ('F', 'N') THEN '3' ELSE '1' END"),
                               false)
           + QStringLiteral(", CASE WHEN B.COMP IN ('5', '6') THEN '2' WHEN B.COMP = '4' THEN '3' "
                            "WHEN B.COMP = '7' THEN '4' ELSE '1' END)");
}

Escritor itemLicitacaoDispensa()
{
    Escritor e;
    e.tipo = QStringLiteral("ITEMLICITACAODISPENSA");
    // Rows by process number, item sequence and group of items, then supplier document,
    // item number, product and supplier.
    e.consulta = [](const Periodo &p) {
        return consultaDoPeriodo(
            QStringLiteral("SELECT ") + sql::tipoPessoaFornecedor(QStringLiteral("D"))
                + QStringLiteral(" AS TIPO_FORNEC, D.NOME, D.INSMF AS DOC, B.EMPRESA, B.PROCLIC, B.NUMPRO, A.QUAN1 AS QTDE, "
                                 "A.LOTELIC, B.COMP AS MODALIDADE, ")
                + sql::sequenciaItem(QStringLiteral("A")) + QStringLiteral(" AS SEQITEM, ") + statusDireta()
                + QStringLiteral(" AS STATUSITEM, A.CADPRO, C.UNID1 AS UNID, C.DISC1 AS PRODUTO, A.VAMED1 AS VALOR "
                                 "FROM CADPROLIC A "
                                 "INNER JOIN CADLIC B ON B.NUMLIC = A.NUMLIC "
                                 "INNER JOIN CADEST C ON C.CADPRO = A.CADPRO "
                                 "LEFT JOIN PROLICS S ON S.NUMLIC = A.NUMLIC AND S.SESSAO = ")
                + sql::ultimaSessao(QStringLiteral("B.NUMLIC"))
                + QStringLiteral(" LEFT JOIN DESFOR D ON D.CODIF = S.CODIF WHERE ") + direta(QStringLiteral("B"))
                + QStringLiteral(" AND ") + sql::mesAno(QStringLiteral("B.DATAE"))
                + QStringLiteral(" ORDER BY 5, 10, 8, 3, A.ITEM, A.CADPRO, S.CODIF"),
            p);
    };
    const Fonte produto = remedio(u"MÓDULO ROREZ - CADASTRO DE PRODUTOS - (PRODUTO N.º ", "CADPRO", u")");
    e.verificacoes = {
        {[](const TdmGerarBase &g) { return vazia(g, "UNID"); },
         problema(u"UNIDADE DE MEDIDA DO PRODUTO NÃO PODE SER VAZIO"), produto},
        {[](const TdmGerarBase &g) { return vazia(g, "PRODUTO"); }, problema(u"DESCRIÇÃO DO PRODUTO NÃO PODE SER VAZIO"),
         produto},
        {[](const TdmGerarBase &g) { return vazia(g, "DOC"); },
         problema(u"DOCUMENTO (CNPJ / CPF) DO FORNECEDOR NÃO PODE SER VAZIO"),
         remedio(u"VERIFIQUE SE FOI INFORMADO UM FORNECEDOR PARA A DISPENSA ", "PROCLIC",
                 u" NO MÓDULO ROREZ - LICITAÇÕES - FASES DA LICITAÇÃO - PROPONENTES/CREDENCIAMENTO")},
    };
    e.campos = {
        campo("numProcessoDispensa", "S", 21, col("PROCLIC")),
        campo("tpPessoa", "N", 1, col("TIPO_FORNEC")),
        campo("cpfCnpj", "N", 14, col("DOC")),
        campo("nomeFornecedor", "C", 50, col("NOME")),
        campo("descricaoItem", "C", 300, semEnter(QStringLiteral("PRODUTO"))),
        campo("qtItemLicitado", "V", 16, col("QTDE")),
        campo("codItemLote", "S", 10, col("LOTELIC")),
        campo("unidadeMedida", "C", 30, col("UNID")),
        campo("vlUnitario", "V", 16, col("VALOR")),
        campo("status", "N", 2, col("STATUSITEM")),
    };
    return e;
}

// ---- CERTIDAODISPENSA

Escritor certidaoDispensa()
{
    Escritor e;
    e.tipo = QStringLiteral("CERTIDAODISPENSA");
    // Rows by process number and supplier document, then certificate kind and number.
    e.consulta = [](const Periodo &p) { return consultaDoPeriodo(consultaCertidoes(direta(QStringLiteral("A")), "2"), p); };
    e.verificacoes = verificacoesCertidao(remedio(
        u"INFORMAR EM RARAZ >> CADASTROS AUXILIARES >> FORNECEDORES >> CERTIDÃO DE REGISTRO CADASTRAL DO FORNECEDOR >> "
        u"Nº INSCRIÇÃO: ",
        "CRCINSC", u" "));
    e.campos = camposCertidao();
    return e;
}

// ---- DISPENSAEMPENHO

Escritor dispensaEmpenho()
{
    Escritor e;
    e.tipo = QStringLiteral("DISPENSAEMPENHO");
    e.consulta = [](const Periodo &p) { return consultaDoPeriodo(consultaEmpenhos(direta(QStringLiteral("B")), "2"), p); };
    e.campos = camposEmpenho(18);
    return e;
}

// ---- adhesions to price-registration records

// The processes of the month that are adhesions (CARONA) or that other entities joined; the
// joining-entity rows of `adesao` multiply the rows of the writers that do not group them.
QString adesao(const QString &carona, const QString &processo)
{
    return QStringLiteral("(%1.NUMLIC IS NOT NULL OR %2.CARONA = 'S')").arg(carona, processo);
}

Escritor itemAdesaoAta()
{
    Escritor e;
    e.tipo = QStringLiteral("ITEMADESAOATA");
    // Rows by process number, item sequence and group of items, then item number, product
    // and joining entity.
    e.consulta = [](const Periodo &p) {
        return consultaDoPeriodo(
            QStringLiteral("SELECT ENT.CODLO_TCE AS UNIDADE, B.PROCLIC, B.NUMPRO, A.QUAN1 AS QTDE, A.LOTELIC, ")
                + sql::sequenciaItem(QStringLiteral("A"))
                + QStringLiteral(" AS SEQITEM, A.CADPRO, B.EMPRESA, C.UNID1 AS UNID, C.DISC1 AS NOME, A.VAMED1 AS VALOR "
                                 "FROM CADPROLIC A "
                                 "INNER JOIN CADLIC B ON B.NUMLIC = A.NUMLIC "
                                 "INNER JOIN CADEST C ON C.CADPRO = A.CADPRO "
                                 "LEFT JOIN TABEMPRESA ENT ON ENT.EMPRESA = B.EMPRESA "
                                 "LEFT JOIN CADLIC_CARONA_ENTIDADE D ON D.NUMLIC = B.NUMLIC "
                                 "WHERE ")
                + sql::mesAno(QStringLiteral("B.DATAE")) + QStringLiteral(" AND ")
                + adesao(QStringLiteral("D"), QStringLiteral("B"))
                + QStringLiteral(" ORDER BY 2, 6, 5, A.ITEM, 7, D.EMPRESA"),
            p);
    };
    e.verificacoes = {
        {[](const TdmGerarBase &g) { return vazia(g, "UNID"); },
         problema(u"UNIDADE DE MEDIDA DO PRODUTO NÃO PODE SER VAZIO"),
         remedio(u"MÓDULO ROREZ - CADASTRO DE PRODUTOS - (PRODUTO N.º ", "CADPRO", u")")},
    };
    e.campos = {
        campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")),
        campo("numProcessoCompra", "S", 21, col("PROCLIC")),
        campo("numAta", "S", 18, col("NUMPRO")),
        campo("quantidade", "V", 16, col("QTDE")),
        campo("sequencial", "N", 5, col("SEQITEM")),
        campo("valor", "V", 16, col("VALOR")),
        campo("unidade", "C", 30, col("UNID")),
        campo("descricao", "C", 300, semEnter(QStringLiteral("NOME"))),
        campo("codItemLote", "S", 10, col("LOTELIC")),
        campo("cpfCnpjVencedor", "S", 14, constante(QString())),
    };
    return e;
}

Escritor adesaoAtaLicitacao()
{
    Escritor e;
    e.tipo = QStringLiteral("ADESAOATALICITACAO");
    // Rows by unit and process number, then the remaining columns.
    e.consulta = [](const Periodo &p) {
        return consultaDoPeriodo(
            QStringLiteral("SELECT DISTINCT A.PROCLIC, A.EMPRESA, ENT.CODLO_TCE AS UNIDADE, A.NUMPRO, "
                           "CASE WHEN A.CARONA = 'S' THEN '2' WHEN C.NUMLIC IS NOT NULL THEN '1' END AS TIPOADESAO, ")
                + sql::dataOuNula(QStringLiteral("A.DTREAL")) + QStringLiteral(" AS DTADESAO, ")
                + sql::dataOuNula(QStringLiteral("A.DTENC"))
                + QStringLiteral(
                    " AS DTVALIDADE, REPLACE(REPLACE(REPLACE(ENT.CGC,'.',''),'-',''),'/','') AS CNPJ_GERENCIADOR, ")
                + sql::primeiraPublicacao(QStringLiteral("Z.NROPUBL"), QStringLiteral("A"), kDiarioOficial)
                + QStringLiteral(" AS NROPUBL, ")
                + sql::primeiraPublicacao(sql::dataOuNula(QStringLiteral("Z.DTPUB")), QStringLiteral("A"), kDiarioOficial)
                + QStringLiteral(" AS DTPUB, P.SITUACAO AS SITUACAOPNCP, P.SEQUENCIAL AS SEQUENCIAPNCP, "
                                 "EXTRACT(YEAR FROM A.DATAE) AS ANOPNCP "
                                 "FROM CADLIC A "
                                 "LEFT JOIN TABEMPRESA ENT ON ENT.EMPRESA = A.EMPRESA "
                                 "LEFT JOIN CADLIC_CARONA_ENTIDADE C ON C.NUMLIC = A.NUMLIC "
                                 "LEFT JOIN CADLIC_PNCP P ON P.FK_CADLIC = A.PK_CADLIC "
                                 "WHERE ")
                + sql::mesAno(QStringLiteral("A.DATAE")) + QStringLiteral(" AND ")
                + adesao(QStringLiteral("C"), QStringLiteral("A"))
                + QStringLiteral(" ORDER BY 3, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 2"),
            p);
    };
    const Fonte publicacoes = remedio(kRemedioPublicacoes, "PROCLIC", u")");
    const Fonte cadastro = remedio(u"MÓDULO ROREZ - CADASTRO DE LICITAÇÕES (LICITAÇÃO N.º ", "PROCLIC", u")");
    e.verificacoes = {
        {[](const TdmGerarBase &g) { return dataVazia(g, QStringLiteral("DTPUB")); },
         problema(u"DATA DE PUBLICAÇÃO DA LICITAÇÃO NÃO PODE SER VAZIO"), publicacoes},
        {[](const TdmGerarBase &g) { return dataVazia(g, QStringLiteral("DTVALIDADE")); },
         problema(u"DATA DE ENCERRAMENTO DA LICITAÇÃO NÃO PODE SER VAZIO"), cadastro},
        {[](const TdmGerarBase &g) { return vazia(g, "NROPUBL"); },
         problema(u"NÚMERO DE PUBLICAÇÃO DA LICITAÇÃO NÃO PODE SER VAZIO"), publicacoes},
        {[](const TdmGerarBase &g) { return dataVazia(g, QStringLiteral("DTADESAO")); },
         problema(u"DATA DE REALIZAÇÃO DA LICITAÇÃO NÃO PODE SER VAZIO"), cadastro},
    };
    e.campos = {
        campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")),
        campo("numProcessoCompra", "S", 21, col("PROCLIC")),
        campo("numAta", "S", 18, col("NUMPRO")),
        campo("numProcessoLicitatorio", "S", 21, col("PROCLIC")),
        campo("dtPublicacao", "D", 8, data(QStringLiteral("DTPUB"))),
        campo("dtValidadeAta", "D", 8, data(QStringLiteral("DTVALIDADE"))),
        campo("numDiarioOficial", "N", 6, col("NROPUBL")),
        campo("dtAdesao", "D", 8, data(QStringLiteral("DTADESAO"))),
        campo("codTipoAdesaoAta", "N", 2, col("TIPOADESAO")),
        campo("cnpjGerenciadorRP", "N", 14, col("CNPJ_GERENCIADOR")),
        campo("codEsferaGerenciadorRP", "N", 1, constante(QStringLiteral("3"))),
        campo("ufGerenciadorRP", "S", 2, constante(QStringLiteral("AM"))),
        campo("competencia", "N", 6, competencia()),
        campo(
            "idContratacaoPNCP", "S", 30,
            [id = idContratacaoPNCP(QStringLiteral("CNPJ_GERENCIADOR"))](const TdmGerarBase &g) { return id(g).trimmed(); }),
    };
    return e;
}

Escritor adesaoAtaEmpenho()
{
    Escritor e;
    e.tipo = QStringLiteral("ADESAOATAEMPENHO");
    // Rows by process number, commitment year and number, unit, then commitment key and
    // joining entity.
    e.consulta = [](const Periodo &p) {
        return consultaDoPeriodo(QStringLiteral("SELECT B.PROCLIC, B.NUMPRO, ") + sql::numeroEmpenho(QStringLiteral("D"))
                                     + QStringLiteral(" AS EMPENHO, ") + sql::unidadeOrcamentaria(QStringLiteral("E"))
                                     + QStringLiteral(" AS UNIDADE, EXTRACT(YEAR FROM D.DATAE) AS ANO_EMPENHO, B.EMPRESA "
                                                      "FROM CADLIC B "
                                                      "INNER JOIN CADLICITACAO A ON A.NUMLIC = B.NUMLIC "
                                                      "INNER JOIN DESPES D ON D.NUMLIC = A.NLICITACAO "
                                                      "INNER JOIN DESDIS E ON E.FICHA = D.FICHA "
                                                      "LEFT JOIN CADLIC_CARONA_ENTIDADE C ON C.NUMLIC = B.NUMLIC "
                                                      "WHERE ")
                                     + sql::mesAno(QStringLiteral("B.DATAE")) + QStringLiteral(" AND ")
                                     + adesao(QStringLiteral("C"), QStringLiteral("B"))
                                     + QStringLiteral(" ORDER BY 1, 5, 3, 4, D.PKEMP, C.EMPRESA"),
                                 p);
    };
    e.campos = {
        campo("numProcessoCompra", "S", 21, col("PROCLIC")),
        campo("numAdesaoAta", "S", 18, col("NUMPRO")),
        campo("numEmpenho", "S", 10, col("EMPENHO")),
        campo("anoEmpenho", "N", 4, col("ANO_EMPENHO")),
        campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")),
    };
    return e;
}

} // namespace

void limpaConcurso(TdmGerarBase &g)
{
    if (!concurso(g))
        return;
    g.CDS.edit();
    g.CDS.fieldByName(QStringLiteral("TIPOLICITA")).setAsString(QString());
    g.CDS.fieldByName(QStringLiteral("NATUREZA_OBJETO")).setAsString(QString());
    g.CDS.post();
}

const Escritor &escritorLICITACAO()
{
    static const Escritor e = licitacao();
    return e;
}

const Escritor &escritorITEMLICITACAO()
{
    static const Escritor e = itemLicitacao();
    return e;
}

const Escritor &escritorLICITACAOHISTORICO()
{
    static const Escritor e = licitacaoHistorico();
    return e;
}

const Escritor &escritorCOTACAO()
{
    static const Escritor e = cotacao();
    return e;
}

const Escritor &escritorCERTIDAOLICITACAO()
{
    static const Escritor e = certidaoLicitacao();
    return e;
}

const Escritor &escritorPARTICIPANTELICITACAO()
{
    static const Escritor e = participanteLicitacao();
    return e;
}

const Escritor &escritorPUBLICACAO()
{
    static const Escritor e = publicacao();
    return e;
}

const Escritor &escritorLICITACAOEMPENHO()
{
    static const Escritor e = licitacaoEmpenho();
    return e;
}

const Escritor &escritorLICITACAODISPENSA()
{
    static const Escritor e = licitacaoDispensa();
    return e;
}

const Escritor &escritorITEMLICITACAODISPENSA()
{
    static const Escritor e = itemLicitacaoDispensa();
    return e;
}

const Escritor &escritorCERTIDAODISPENSA()
{
    static const Escritor e = certidaoDispensa();
    return e;
}

const Escritor &escritorDISPENSAEMPENHO()
{
    static const Escritor e = dispensaEmpenho();
    return e;
}

const Escritor &escritorITEMADESAOATA()
{
    static const Escritor e = itemAdesaoAta();
    return e;
}

const Escritor &escritorADESAOATALICITACAO()
{
    static const Escritor e = adesaoAtaLicitacao();
    return e;
}

const Escritor &escritorADESAOATAEMPENHO()
{
    static const Escritor e = adesaoAtaEmpenho();
    return e;
}

} // namespace generator::escritores

namespace generator {
void LICITACAO(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorLICITACAO()); }
void ITEMLICITACAO(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorITEMLICITACAO()); }
void LICITACAOHISTORICO(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorLICITACAOHISTORICO()); }
void COTACAO(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorCOTACAO()); }
void CERTIDAOLICITACAO(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorCERTIDAOLICITACAO()); }
void PARTICIPANTELICITACAO(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorPARTICIPANTELICITACAO()); }
void PUBLICACAO(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorPUBLICACAO()); }
void LICITACAOEMPENHO(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorLICITACAOEMPENHO()); }
void LICITACAODISPENSA(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorLICITACAODISPENSA()); }
void ITEMLICITACAODISPENSA(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorITEMLICITACAODISPENSA()); }
void CERTIDAODISPENSA(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorCERTIDAODISPENSA()); }
void DISPENSAEMPENHO(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorDISPENSAEMPENHO()); }
void ITEMADESAOATA(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorITEMADESAOATA()); }
void ADESAOATALICITACAO(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorADESAOATALICITACAO()); }
void ADESAOATAEMPENHO(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorADESAOATAEMPENHO()); }
} // namespace generator
