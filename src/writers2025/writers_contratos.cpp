#include "writers2025/writers_contratos.h"

#include "generator/uDm_GerarBase.h"
#include "generator/writers_comum.h"

namespace generator::escritores {

namespace {

const Fonte kVazio = constante(QString());

// ---- CONTRATO

// Contracts signed in the month and amendments registered in the month. Both branches give
// the same 30 columns; the empty date 30.12.1899 comes back as NULL in every date column.
QString consultaContratos()
{
    const QString unidade = sql::unidadeDoContrato(QStringLiteral("A"), QStringLiteral("ENT"));
    const QString tipoLicita = QStringLiteral("CASE WHEN A.ATAREGPRECO = 'S' THEN '4' "
                                              "WHEN (A.FLEGAL LIKE '%DISPENSA%' OR A.FLEGAL LIKE '%INEXIGIBILI%') "
                                              "AND (A.MODALI NOT LIKE '%OUTRO%' AND A.MODALI NOT LIKE '%ART. 24%') THEN '3' "
                                              "WHEN A.FLEGAL LIKE '%LICITA%' THEN '2' ELSE '1' END");
    const QString comuns1 = QStringLiteral("A.PROCLIC, A.ANO AS ANO_NPROLI, '001' AS MOEDA, ");
    const QString comuns2 =
        QStringLiteral("%1 AS TIPO_FORNEC, %2 AS TIPO_LICITA, "
                       "CASE WHEN A.ATAREGPRECO = 'S' THEN A.NPROLI ELSE '' END AS NUMERO_ATA, "
                       "CASE WHEN A.TIPOCO = '01' THEN '01' WHEN A.TIPOCO IN ('02', '03') THEN '02' "
                       "WHEN A.TIPOCO = '04' THEN '03' WHEN A.TIPOCO = '06' THEN '04' WHEN A.TIPOCO = '08' THEN '05' "
                       "ELSE '' END AS TIPOCO, "
                       "B.INSMF AS DOC, B.NOME, ")
            .arg(sql::tipoPessoaFornecedor(QStringLiteral("B")), tipoLicita);
    const QString diario = QStringLiteral("SUBSTRING(A.CODIGO FROM 1 FOR 4) AS DIARIO, ");
    const QString fim = QStringLiteral("'N' AS RECEBE, CASE WHEN A.CONSORCIO > 0 THEN 'S' ELSE 'N' END AS CONSORCIO, ");
    const QString pncp = QStringLiteral("ENT.CGC AS CNPJ, EXTRACT(YEAR FROM A.DTASSI) AS ANOPNCP, A.ID_PNCP ");

    const QString contratos =
        QStringLiteral("SELECT '1' AS TIPOCONTRATO, A.EMPRESA, A.CODIGO, '' AS CONTRATO_SUP, "
                       "COALESCE(A.VALCON,0) AS VALCON, '' AS TipoAditivo, ")
        + unidade + QStringLiteral(" AS UNIDADE, ") + sql::dataOuNula(QStringLiteral("A.DTASSI"))
        + QStringLiteral(" AS DTASSI, A.OBJETI, ") + comuns1 + QStringLiteral("'0' AS SEQ_TERMO, '' AS TIPO_HIST, ")
        + comuns2 + sql::dataOuNula(QStringLiteral("A.VIGENF")) + QStringLiteral(" AS VIGENF, ") + diario
        + sql::dataOuNula(QStringLiteral("A.DTPUBL")) + QStringLiteral(" AS DTPUBL, ") + fim
        + QStringLiteral("CAST(NULL AS VARCHAR(2)) AS SITUACAOPNCP, CAST(NULL AS INTEGER) AS SEQUENCIAPNCP, ") + pncp
        + QStringLiteral("FROM CONTRATOS A INNER JOIN DESFOR B ON B.CODIF = A.CODIF "
                         "LEFT JOIN TABEMPRESA ENT ON ENT.EMPRESA = A.EMPRESA WHERE ")
        + sql::mesAno(QStringLiteral("A.DTASSI"));

    // an amendment closing date of 30.12.1899 counts as no closing date for its history kind
    const QString encerramento = sql::dataOuNula(QStringLiteral("AD.DATAENCERRAMENTO"));
    const QString tipoHist = QStringLiteral("CASE WHEN AD.VALOR IS NULL AND %1 IS NOT NULL THEN '1' "
                                            "WHEN AD.VALOR <> 0 AND %1 IS NULL THEN '2' "
                                            "WHEN AD.VALOR <> 0 AND %1 IS NOT NULL THEN '3' ELSE '4' END")
                                 .arg(encerramento);
    const QString aditamentos =
        QStringLiteral("SELECT '2', A.EMPRESA, AD.TERMO, AD.CONTRATO, "
                       "CASE WHEN AD.VALOR < 0 THEN COALESCE(AD.VALOR,0) * -1 ELSE COALESCE(AD.VALOR,0) END, "
                       "CASE WHEN AD.VALOR > 0 THEN '1' WHEN AD.VALOR < 0 THEN '2' ELSE '3' END, ")
        + unidade + QStringLiteral(", ") + sql::dataOuNula(QStringLiteral("AD.DTLAN"))
        + QStringLiteral(", CAST(SUBSTRING(AD.DESCRICAO FROM 1 FOR 60) AS VARCHAR(60)), ") + comuns1
        + QStringLiteral("AD.SEQ_TERMO, ") + tipoHist + QStringLiteral(", ") + comuns2 + encerramento + QStringLiteral(", ")
        + diario + sql::dataOuNula(QStringLiteral("AD.DTPUBLICACAO")) + QStringLiteral(", ") + fim
        + QStringLiteral("P.SITUACAO, P.SEQUENCIAL, ") + pncp
        + QStringLiteral("FROM CONTRATOS A "
                         "INNER JOIN CONTRATOSADITAMENTO AD ON AD.CONTRATO = A.CODIGO "
                         "INNER JOIN DESFOR B ON B.CODIF = A.CODIF "
                         "LEFT JOIN TABEMPRESA ENT ON ENT.EMPRESA = A.EMPRESA "
                         "LEFT JOIN CONTRATOS_PNCP P ON P.FK_CONTRATOS = A.PK_CONTRATOS "
                         "AND P.FK_CONTRATOSADITAMENTO = AD.PK_CONTRATOSADITAMENTO "
                         "WHERE (COALESCE(AD.DESCRICAO, '') <> 'ANULADO' AND COALESCE(AD.TERMO, '') <> '00000/00') AND ")
        + sql::mesAno(QStringLiteral("AD.DTLAN"));

    // Each contract followed by its amendments in sequence order, then term.
    return QStringLiteral("SELECT * FROM (") + contratos + QStringLiteral(" UNION ALL ") + aditamentos
           + QStringLiteral(") T ORDER BY CASE WHEN T.TIPOCONTRATO = '1' THEN T.CODIGO ELSE T.CONTRATO_SUP END, "
                            "T.TIPOCONTRATO, CAST(T.SEQ_TERMO AS INTEGER), T.CODIGO");
}

bool linhaDeContrato(const TdmGerarBase &g) { return coluna(QStringLiteral("TIPOCONTRATO"))(g).trimmed() == u'1'; }

// The national-portal identifier: the contract's own when it has one, else the one composed
// from the amendment's published portal record, else empty.
QString idContratoPNCP(const TdmGerarBase &g)
{
    const QString id = col("ID_PNCP")(g).trimmed();
    if (!id.isEmpty())
        return id;
    if (col("SITUACAOPNCP")(g).trimmed() == u'1')
        return g.Ret(u"N", col("CNPJ")(g), 14) + QStringLiteral("-2-") + g.Ret(u"N", col("SEQUENCIAPNCP")(g), 6) + u'/'
               + g.Ret(u"N", col("ANOPNCP")(g), 4);
    return QString();
}

// Remedy naming the contract, or for an amendment the contract it belongs to.
Fonte remedioCadastro(const char *codigo)
{
    return [f = col(codigo)](const TdmGerarBase &g) {
        return L(u"MÓDULO RARAZ - MENU CADASTROS AUXILIARES > CONTRATOS - (CONTRATO N.º ") + f(g) + u')';
    };
}

Fonte remedioInformar(const char *codigo)
{
    return [f = col(codigo)](const TdmGerarBase &g) {
        return L(u"INFORMAR EM MÓDULO RARAZ >> CADASTROS AUXILIARES >> CONTRATOS. CONTRATO NRO: ") + f(g);
    };
}

bool semProcesso(const TdmGerarBase &g) { return col("TIPO_LICITA")(g).trimmed() != u'1' && vazia(g, "PROCLIC"); }

Verificacao verificacaoUnidade()
{
    return {[](const TdmGerarBase &g) { return vazia(g, "UNIDADE"); },
            constante(L(u"UNIDADE ORÇAMENTÁRIA DO CONTRATO NÃO PODE SER VAZIO. INFORME A UNIDADE PADRÃO PARA A ENTIDADE.")),
            constante(L(u"MÓDULO RIVAR AM - MENU CONFIGURAÇÕES > BOTÃO ENTIDADES"))};
}

// A check of contract rows (contrato) or amendment rows (!contrato).
Verificacao doTipo(bool contrato, std::function<bool(const TdmGerarBase &)> falha, Fonte problema, Fonte remedio)
{
    return {
        [contrato, falha = std::move(falha)](const TdmGerarBase &g) { return linhaDeContrato(g) == contrato && falha(g); },
        std::move(problema), std::move(remedio)};
}

std::function<bool(const TdmGerarBase &)> vaziaF(const char *nome)
{
    return [nome](const TdmGerarBase &g) { return vazia(g, nome); };
}

// "<início> <termo> NÃO PODE SER VAZIO" of an amendment.
Fonte problemaAditivo(const char16_t *inicio)
{
    return [inicio](const TdmGerarBase &g) { return L(inicio) + col("CODIGO")(g) + QStringLiteral(" NÃO PODE SER VAZIO"); };
}

Escritor contrato()
{
    Escritor e;
    e.tipo = QStringLiteral("CONTRATO");
    e.consulta = [](const Periodo &p) { return consultaDoPeriodo(consultaContratos(), p); };
    const Fonte processo = constante(L(u"NÚMERO DO PROCESSO LICITATÓRIO"));
    e.verificacoes = {
        verificacaoUnidade(),
        doTipo(true, vaziaF("DTASSI"), constante(L(u"DATA DE ASSINATURA DO CONTRATO NÃO PODE SER VAZIO")),
               remedioCadastro("CODIGO")),
        doTipo(true, vaziaF("DTPUBL"), constante(L(u"DATA DE PUBLICAÇÃO DO CONTRATO NÃO PODE SER VAZIO")),
               remedioInformar("CODIGO")),
        doTipo(true, vaziaF("OBJETI"), constante(L(u"OBJETIVO DO CONTRATO NÃO PODE SER VAZIO")), remedioCadastro("CODIGO")),
        doTipo(true, vaziaF("VIGENF"), constante(L(u"DATA DO ENCERRAMENTO DO CONTRATO NÃO PODE SER VAZIO")),
               remedioCadastro("CODIGO")),
        doTipo(true, semProcesso, processo, remedioInformar("CODIGO")),
        doTipo(false, vaziaF("DTASSI"), problemaAditivo(u"DATA DE ASSINATURA DO ADITIVO "), remedioCadastro("CONTRATO_SUP")),
        doTipo(false, vaziaF("DTPUBL"), problemaAditivo(u"DATA DE PUBLICAÇÃO DO ADITIVO "), remedioCadastro("CONTRATO_SUP")),
        doTipo(false, vaziaF("OBJETI"), problemaAditivo(u"DESCRIÇÃO DO ADITIVO "), remedioCadastro("CONTRATO_SUP")),
        doTipo(false, vaziaF("VIGENF"), problemaAditivo(u"DATA DO ENCERRAMENTO DO ADITIVO "),
               remedioCadastro("CONTRATO_SUP")),
        doTipo(false, semProcesso, processo, remedioInformar("CONTRATO_SUP")),
    };
    e.campos = {
        campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")),
        campo("numContrato", "C", 16, col("CODIGO")),
        campo("vlContrato", "V", 16, col("VALCON")),
        campo("dtAssinaturaContrato", "D", 8, col("DTASSI")),
        campo("desObjetivoContrato", "C", 300, semEnter(QStringLiteral("OBJETI"))),
        campo("numProcessoCompra", "C", 21, col("PROCLIC")),
        campo("anoProcessoCompra", "C", 4, col("ANO_NPROLI")),
        campo("codMoeda", "N", 3, col("MOEDA")),
        campo("tpPessoaContratado", "N", 1, col("TIPO_FORNEC")),
        campo("cpfCnpjContratado", "N", 14, col("DOC")),
        campo("nomeContratado", "C", 50, col("NOME")),
        campo("dtVencimentoContrato", "D", 8, col("VIGENF")),
        campo("numDiarioOficial", "N", 6, col("DIARIO")),
        campo("dtPublicacao", "D", 8, col("DTPUBL")),
        campo("stRecebeValor", "C", 1, col("RECEBE")),
    };
    // the certificates are not reported: empty numbers, dates "00000000"
    for (const char *certidao : {"INSS", "FGTS", "FazendaEstadual", "FazendaMunicipal", "FazendaFederal", "CNDT"}) {
        const QByteArray nome(certidao);
        e.campos.push_back(campo(("numCertidao" + nome).constData(), "C", 60, kVazio));
        e.campos.push_back(campo(("dtCertidao" + nome).constData(), "D", 8, kVazio));
        e.campos.push_back(campo(("dtValidade" + nome).constData(), "D", 8, kVazio));
    }
    e.campos.push_back(campo("numCertidaoOutras", "C", 60, kVazio));
    e.campos.push_back(campo("dtCertidaoOutras", "D", 8, kVazio));
    e.campos.push_back(campo("dtValidadeCertidaoOutras", "D", 8, kVazio));
    for (Campo c : {
             campo("tpContrato", "N", 2, col("TIPOCONTRATO")),
             campo("numContratoSuperior", "C", 16, col("CONTRATO_SUP")),
             campo("numSequencialAditivo", "N", 2, col("SEQ_TERMO")),
             campo("tpAditivo", "N", 1, col("TIPO_HIST")),
             campo("tpAditivoValor", "C", 1, col("TIPOADITIVO")),
             campo("cnpjContratoSuperior", "N", 14, constante(QStringLiteral("0"))),
             campo("codContratoDecorLicitacao", "N", 1, col("TIPO_LICITA")),
             campo("codNaturezaObjeto", "N", 2, col("TIPOCO")),
             campo("numAta", "C", 18, col("NUMERO_ATA")),
             campo("competencia", "N", 6, competencia()),
             campo("consorcio", "C", 1, col("CONSORCIO")),
             campo("idContratoPNCP", "S", 30, idContratoPNCP),
         })
        e.campos.push_back(std::move(c));
    return e;
}

// ---- RESPONSAVELCONTRATO

Escritor responsavelContrato()
{
    Escritor e;
    e.tipo = QStringLiteral("RESPONSAVELCONTRATO");
    // Every inspector and manager of the entity's contracts, whatever the month; by contract,
    // kind of responsibility, document and registration.
    e.consulta = [](const Periodo &) {
        return Consulta{QStringLiteral("SELECT '1' AS TIPOCONTRATO, ")
                            + sql::unidadeDoContrato(QStringLiteral("B"), QStringLiteral("ENT"))
                            + QStringLiteral(" AS UNIDADE, B.EMPRESA, B.CODIGO, C.INSMF AS CPF, A.MATRICULA, C.NOME, "
                                             "CASE WHEN A.TIPO = 'F' THEN 'FI' WHEN A.TIPO = 'G' THEN 'GE' END "
                                             "AS TIPORESPONSAVEL "
                                             "FROM CONTRATOS_RESPONSAVEL A "
                                             "INNER JOIN CONTRATOS B ON B.PK_CONTRATOS = A.FK_CONTRATOS "
                                             "INNER JOIN DESFOR C ON C.PK_DESFOR = A.FK_DESFOR "
                                             "LEFT JOIN TABEMPRESA ENT ON ENT.EMPRESA = B.EMPRESA "
                                             "WHERE A.TIPO IN ('F', 'G') "
                                             "ORDER BY 4, 8, 5, 6, 7, 3, 2"),
                        {}};
    };
    const Verificacao unidade = verificacaoUnidade();
    e.verificacoes = {{[u = unidade.falha](const TdmGerarBase &g) { return linhaDeContrato(g) && u(g); }, unidade.problema,
                       unidade.remedio}};
    e.campos = {
        campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")), campo("numContrato", "C", 16, col("CODIGO")),
        campo("tpContrato", "NDIR", 2, col("TIPOCONTRATO")),     campo("cpf", "NDIR", 11, col("CPF")),
        campo("matricula", "C", 15, col("MATRICULA")),           campo("nome", "C", 120, col("NOME")),
        campo("tpResponsavel", "C", 2, col("TIPORESPONSAVEL")),
    };
    return e;
}

// ---- CONTRATOEMPENHO

Escritor contratoEmpenho()
{
    Escritor e;
    e.tipo = QStringLiteral("CONTRATOEMPENHO");
    // By contract, unit, year and commitment number.
    e.consulta = [](const Periodo &p) {
        return consultaDoPeriodo(QStringLiteral("SELECT DISTINCT A.CONTRATO, ")
                                     + sql::unidadeOrcamentaria(QStringLiteral("B"))
                                     + QStringLiteral(" AS UNIDADE, B.EMPRESA, EXTRACT(YEAR FROM A.DATAE) AS ANO_EMPENHO, ")
                                     + sql::numeroEmpenho(QStringLiteral("A"))
                                     + QStringLiteral(" AS NEMPG FROM DESPES A "
                                                      "INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                                                      "INNER JOIN CONTRATOS E ON E.CODIGO = A.CONTRATO "
                                                      "WHERE B.EXTRA = 'N' AND A.VADEM > 0 AND ")
                                     + sql::mesAno(QStringLiteral("A.DATAE")) + QStringLiteral(" ORDER BY 1, 2, 4, 5"),
                                 p);
    };
    e.campos = {
        campo("numContrato", "C", 16, col("CONTRATO")),  campo("numEmpenho", "S", 10, col("NEMPG")),
        campo("anoEmpenho", "N", 4, col("ANO_EMPENHO")), campo("codUnidadeOrcamentaria", "S", 6, col("UNIDADE")),
        campo("cnpjContratoOriginal", "S", 14, kVazio),
    };
    return e;
}

// ---- the works

// Works of the entity contracted in the month, one row per linked contract (an empty contract
// when none is linked).
const char *const kObrasDoMes = "FROM CADOBRA A INNER JOIN TABEMPRESA ENT ON ENT.EMPRESA = A.EMPRESA "
                                "LEFT JOIN CONTRATOS_OBRA CO ON CO.CODOBRA = A.SEQUENCIAL "
                                "LEFT JOIN CONTRATOS CT ON CT.CODIGO = CO.CONTRATO WHERE ";

// A check of a works writer: the column empty gives problem + " OBRA NÚMERO: " + the work.
Verificacao verificacaoObra(const char *nome, const char16_t *problema, Fonte remedio)
{
    return {vaziaF(nome),
            [problema](const TdmGerarBase &g) { return L(problema) + QStringLiteral(" OBRA NÚMERO: ") + col("OBRA")(g); },
            std::move(remedio)};
}

Fonte telaObras(const char16_t *onde)
{
    return constante(L(u"INFORMAR EM: RARAZ >> CADASTROS AUXILIARES >> CADASTRO DE OBRAS >> CADASTRO DE OBRAS >> ")
                     + L(onde));
}

Verificacao verificacaoContratoObra()
{
    return verificacaoObra(
        "CONTRATO", u"CONTRATO NÃO INFORMADO.",
        constante(
            L(u"VINCULAR A OBRA A UM CONTRATO EM: RARAZ >> CADASTROS AUXILIARES >> CONTRATOS >> CADASTRO >> ABA OBRAS")));
}

// The first supervisor of the work (lowest supervisor code) gives its column.
QString fiscalDaObra(const char *coluna)
{
    return QStringLiteral("(SELECT FIRST 1 Z.%1 FROM CADFISCAL Z INNER JOIN CADOBRAFISCAL X ON X.NUMFISCAL = Z.CODIGO "
                          "WHERE X.NUMOBRA = A.SEQUENCIAL ORDER BY X.NUMFISCAL)")
        .arg(QLatin1String(coluna));
}

Escritor obra()
{
    Escritor e;
    e.tipo = QStringLiteral("OBRA");
    // By work number, then contract. A contract of value 0 gives no percentage (NULL), not a
    // division by zero.
    e.consulta = [](const Periodo &p) {
        return consultaDoPeriodo(
            QStringLiteral(
                "SELECT DISTINCT A.EMPRESA, A.NUMERO AS OBRA, A.CODLO AS UNIDADE, CT.PROCLIC, CT.CODIGO AS CONTRATO, "
                "SUBSTRING(A.DESCRICAO FROM 1 FOR 120) AS DESCRICAO, "
                "(SELECT FIRST 1 Z.ART FROM CADOBRAFISCAL Z WHERE Z.NUMOBRA = A.SEQUENCIAL "
                "ORDER BY Z.NUMFISCAL, Z.ART) AS ART, ")
                + fiscalDaObra("NOME") + QStringLiteral(" AS NOME_F1, ") + fiscalDaObra("CREA")
                + QStringLiteral(" AS CREA_F1, SUBSTRING(A.SITUACAO FROM 1 FOR 2) AS SITUACAO, "
                                 "SUBSTRING(A.FONTE FROM 1 FOR 1) AS ORIGEMFONTE, SUBSTRING(A.TIPO FROM 1 FOR 2) AS TIPO, "
                                 "SUBSTRING(A.CATEGORIA FROM 1 FOR 2) AS CATEGORIA, "
                                 "((A.VALOR / NULLIF(CT.VALCON, 0)) * 100) AS PERC, A.VALOR ")
                + QLatin1String(kObrasDoMes) + sql::mesAno(QStringLiteral("A.DATACON"))
                + QStringLiteral(" ORDER BY 2, 5, 1, 3"),
            p);
    };
    const Fonte fiscais = telaObras(u"FISCAIS");
    e.verificacoes = {
        verificacaoContratoObra(),
        verificacaoObra("DESCRICAO", u"NOME DO BEM PÚBLICO NÃO INFORMADO.", telaObras(u"DESCRIÇÃO DA OBRA")),
        verificacaoObra("TIPO", u"TIPO DA OBRA NÃO INFORMADO.", telaObras(u"TIPO DA OBRA")),
        verificacaoObra("CATEGORIA", u"NATUREZA DA OBRA NÃO INFORMADO.", telaObras(u"CATEGORIA")),
        verificacaoObra("SITUACAO", u"SITUAÇÃO DA OBRA NÃO INFORMADO.", telaObras(u"SITUAÇÃO")),
        verificacaoObra("ART",
                        u"NÚMERO DA ART (ANOTAÇÃO DE RESPONSABILIDADE TÉCNICA) OU RRT (REGISTRO DE RESPONSABILIDADE "
                        u"TÉCNICA) NÃO INFORMADO.",
                        fiscais),
        verificacaoObra("NOME_F1", u"NOME DO RESPONSÁVEL TÉCNICO NÃO INFORMADO.", fiscais),
        verificacaoObra("CREA_F1", u"NÚMERO DE REGISTRO DO RESPONSÁVEL TÉCNICO (CREA OU CAU) NÃO INFORMADO.", fiscais),
        verificacaoObra("ORIGEMFONTE", u"ORIGEM DO RECURSO NÃO INFORMADO.", telaObras(u"FONTE DE RECURSO")),
    };
    e.campos = {
        campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")),
        campo("numeroProcessoCompra", "S", 18, col("PROCLIC")),
        campo("numeroContrato", "C", 16, col("CONTRATO")),
        campo("numeroSequencialObra", "N", 2, col("OBRA")),
        campo("nomeBemPublico", "C", 120, col("DESCRICAO")),
        campo("tpObra", "N", 2, col("TIPO")),
        campo("codNaturezaObra", "N", 2, col("CATEGORIA")),
        campo("codSituacaoObra", "C", 2, col("SITUACAO")),
        campo("numeroART_RRT", "C", 30, col("ART")),
        campo("codOrigemRecurso", "N", 1, col("ORIGEMFONTE")),
        campo("percentualCustoObra", "V", 3, col("PERC")),
        campo("vlEstimado", "V", 18, col("VALOR")),
        campo("numConvenio", "S", 20, kVazio),
        campo("anoConvenio", "S", 4, kVazio),
        campo("cnpjConcedente", "N", 14, kVazio),
        campo("competencia", "N", 6, competencia()),
        campo("anoProcessoCompra", "N", 4, kVazio),
        campo("tpProcessoCompra", "N", 1, kVazio),
    };
    return e;
}

Escritor obraMedicao()
{
    Escritor e;
    e.tipo = QStringLiteral("OBRAMEDICAO");
    // By work number, contract, measurement date, start and end of the measurement, invoice.
    e.consulta = [](const Periodo &p) {
        return consultaDoPeriodo(
            QStringLiteral("SELECT DISTINCT A.EMPRESA, A.NUMERO AS OBRA, A.CODLO AS UNIDADE, CT.CODIGO AS CONTRATO, "
                           "SUBSTRING(B.TIPOMED FROM 1 FOR 2) AS TIPOMED, SUBSTRING(A.SITUACAO FROM 1 FOR 2) AS SITUACAO, "
                           "SUBSTRING(B.OBS FROM 1 FOR 200) AS OBS, ")
                + sql::dataOuNula(QStringLiteral("B.DTINI")) + QStringLiteral(" AS DTINI, ")
                + sql::dataOuNula(QStringLiteral("B.DTFIM")) + QStringLiteral(" AS DTFIM, ")
                + sql::dataOuNula(QStringLiteral("B.DTMED")) + QStringLiteral(" AS DTMED, B.VALOR, B.NOTA, ")
                + sql::dataOuNula(QStringLiteral("B.DTNOTA")) + QStringLiteral(" AS DTNOTA, B.SERIE_NOTA, B.TIPO_NOTA, ")
                + sql::tipoPessoaFornecedor(QStringLiteral("F"))
                + QStringLiteral(" AS TIPODOC_EMITENTE, F.AUDESP_NUMERO AS NRODOC_EMITENTE "
                                 "FROM CADOBRA A INNER JOIN CADOBRAMEDICAO B ON B.NUMOBRA = A.NUMERO "
                                 "INNER JOIN TABEMPRESA ENT ON ENT.EMPRESA = A.EMPRESA "
                                 "LEFT JOIN CONTRATOS_OBRA CO ON CO.CODOBRA = A.SEQUENCIAL "
                                 "LEFT JOIN CONTRATOS CT ON CT.CODIGO = CO.CONTRATO "
                                 "LEFT JOIN DESFOR F ON F.CODIF = CT.CODIF WHERE ")
                + sql::mesAno(QStringLiteral("B.DTMED"))
                + QStringLiteral(" ORDER BY 2, 4, 10, 8, 9, 12, 13, 11, 1, 3, 5, 6"),
            p);
    };
    e.verificacoes = {
        verificacaoContratoObra(),
        verificacaoObra("TIPOMED", u"TIPO DE MEDIÇÃO NÃO INFORMADO.", telaObras(u"MEDIÇÃO >> TIPO DE MEDIÇÃO")),
        verificacaoObra("SITUACAO", u"SITUAÇÃO DA OBRA NÃO INFORMADO.", telaObras(u"SITUAÇÃO")),
        verificacaoObra("OBS", u"OBSERVAÇÃO DA MEDIÇÃO NÃO INFORMADO.", telaObras(u"MEDIÇÃO >> OBS")),
        verificacaoObra("DTINI", u"DATA INÍCIO DA MEDIÇÃO NÃO INFORMADO.", telaObras(u"MEDIÇÃO >> INÍCIO DA MEDIÇÃO")),
        verificacaoObra("DTFIM", u"DATA FINAL DA MEDIÇÃO NÃO INFORMADO.", telaObras(u"MEDIÇÃO >> FIM DA MEDIÇÃO")),
        verificacaoObra("DTMED", u"DATA DA MEDIÇÃO NÃO INFORMADO.", telaObras(u"MEDIÇÃO >> DATA DA MEDIÇÃO")),
        verificacaoObra("VALOR", u"VALOR DA MEDIÇÃO NÃO INFORMADO.", telaObras(u"MEDIÇÃO >> VALOR DA MEDIÇÃO")),
        verificacaoObra("NOTA", u"NÚMERO DA NOTA FISCAL NÃO INFORMADO.", telaObras(u"MEDIÇÃO >> NOTA FISCAL")),
        verificacaoObra("DTNOTA", u"DATA DE EMISSÃO DA NOTA FISCAL NÃO INFORMADO.",
                        telaObras(u"MEDIÇÃO >> DATA DE EMISSÃO DA NOTA")),
        verificacaoObra("TIPO_NOTA", u"TIPO DA NOTA FISCAL NÃO INFORMADO.", telaObras(u"MEDIÇÃO >> TIPO DA NOTA")),
    };
    e.campos = {
        campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")),
        campo("numContrato", "C", 16, col("CONTRATO")),
        campo("numeroSequencialObra", "N", 2, col("OBRA")),
        campo("tpMedicao", "N", 2, col("TIPOMED")),
        campo("tpSituacaoObra", "C", 2, col("SITUACAO")),
        campo("observacao", "S", 200, col("OBS")),
        campo("dtInicioMedicao", "D", 8, col("DTINI")),
        campo("dtFinalmedicao", "D", 8, col("DTFIM")),
        campo("dtMedicao", "D", 8, col("DTMED")),
        campo("vlMedicao", "V", 16, col("VALOR")),
        campo("numeroNF", "S", 20, col("NOTA")),
        campo("serieNF", "N", 8, col("SERIE_NOTA")),
        campo("dtEmissaoNF", "D", 8, col("DTNOTA")),
        campo("tpPessoa", "N", 1, col("TIPODOC_EMITENTE")),
        campo("documento", "N", 14, col("NRODOC_EMITENTE")),
        campo("tpNotaFiscalMercadoriaServico", "N", 3, col("TIPO_NOTA")),
        campo("competencia", "N", 6, competencia()),
    };
    return e;
}

Escritor obraLocalizacao()
{
    Escritor e;
    e.tipo = QStringLiteral("OBRALOCALIZACAO");
    // By work number, then contract.
    e.consulta = [](const Periodo &p) {
        return consultaDoPeriodo(
            QStringLiteral(
                "SELECT DISTINCT A.EMPRESA, A.NUMERO AS OBRA, A.CODLO AS UNIDADE, CT.CODIGO AS CONTRATO, "
                "SUBSTRING(A.LOCALIZACAO FROM 1 FOR 120) AS ENDERECO, SUBSTRING(A.BAIRRO FROM 1 FOR 30) AS BAIRRO, ")
                + sql::cidadeCadcli()
                + QStringLiteral(" AS CIDADE, A.LAT_INICIAL AS LATITUDE, A.LONG_INICIAL AS LONGITUDE, "
                                 "CAST('' AS VARCHAR(250)) AS DESCRICAO_GEOREFERENCIADO ")
                + QLatin1String(kObrasDoMes) + sql::mesAno(QStringLiteral("A.DATACON"))
                + QStringLiteral(" ORDER BY 2, 4, 1, 3"),
            p);
    };
    e.verificacoes = {
        verificacaoContratoObra(),
        verificacaoObra("ENDERECO", u"ENDEREÇO DA OBRA NÃO INFORMADO.", telaObras(u"LOCALIZAÇÃO DA OBRA")),
        verificacaoObra("BAIRRO", u"BAIRRO DA OBRA NÃO INFORMADO.", telaObras(u"BAIRRO")),
        verificacaoObra("LATITUDE", u"LATITUDE DA OBRA NÃO INFORMADO.", telaObras(u"DADOS ADICIONAIS >> LATITUDE INICIAL")),
        verificacaoObra("LONGITUDE", u"LONGITUDE DA OBRA NÃO INFORMADO.",
                        telaObras(u"DADOS ADICIONAIS >> LONGITUDE INICIAL")),
    };
    e.campos = {
        campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")),
        campo("numContrato", "C", 16, col("CONTRATO")),
        campo("numeroSequencialObra", "N", 2, col("OBRA")),
        campo("endereco", "S", 120, col("ENDERECO")),
        campo("bairro", "S", 30, col("BAIRRO")),
        campo("municipio", "S", 30, col("CIDADE")),
        campo("latitude", "S", 15, col("LATITUDE")),
        campo("longitude", "S", 15, col("LONGITUDE")),
        campo("georeferencia", "S", 250, col("DESCRICAO_GEOREFERENCIADO")),
        campo("competencia", "N", 6, competencia()),
    };
    return e;
}

Escritor unidade()
{
    Escritor e;
    e.tipo = QStringLiteral("UNIDADE");
    // The units of health (1), education (2) and public safety (3), whatever the month, by
    // unit. A unit of several of these functions takes the lowest type.
    e.consulta = [](const Periodo &) {
        const QStringList partes{
            QStringLiteral("WITH RECURSIVE TAB AS (SELECT DISTINCT B.EMPRESA, C.CODLO_TCE AS UNIDADE_ORCAMENTARIA, "
                           "A.CODLO AS UNIDADE, CASE WHEN B.FUNCAO = '10' THEN 1 WHEN B.FUNCAO = '12' THEN 2 "
                           "WHEN B.FUNCAO = '06' THEN 3 END AS TIPO_UNIDADE"),
            QStringLiteral("FROM TABUNIDADE A"),
            QStringLiteral("INNER JOIN DESDIS B ON B.CODLO = A.CODLO"),
            QStringLiteral("INNER JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA"),
            QStringLiteral("WHERE B.EXTRA = 'N')"),
            QStringLiteral("SELECT DISTINCT T.EMPRESA, T.UNIDADE_ORCAMENTARIA, T.UNIDADE,"),
            QStringLiteral(
                "(SELECT FIRST 1 X.TIPO_UNIDADE FROM TAB X WHERE X.EMPRESA = T.EMPRESA "
                "AND X.UNIDADE_ORCAMENTARIA IS NOT DISTINCT FROM T.UNIDADE_ORCAMENTARIA "
                "AND X.UNIDADE = T.UNIDADE AND X.TIPO_UNIDADE IS NOT NULL ORDER BY X.TIPO_UNIDADE) AS TIPO_UNIDADE"),
            QStringLiteral("FROM TAB T WHERE T.TIPO_UNIDADE IS NOT NULL"),
            QStringLiteral("ORDER BY 3, 1"),
        };
        return Consulta{partes.join(u'\t'), {}};
    };
    e.campos = {
        campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE_ORCAMENTARIA")),
        campo("codUnidade", "S", 10, col("UNIDADE")),
        campo("tpUnidade", "N", 1, col("TIPO_UNIDADE")),
        campo("nomeUnidade", "S", 120, kVazio),
        {L(u"endereço"), QStringLiteral("S"), 120, kVazio},
        campo("bairro", "S", 30, kVazio),
        {L(u"município"), QStringLiteral("S"), 30, kVazio},
        campo("latitude", "S", 15, kVazio),
        campo("longitude", "S", 15, kVazio),
        campo("telefone", "N", 11, kVazio),
        campo("email", "S", 60, kVazio),
    };
    return e;
}

} // namespace

const Escritor &escritorCONTRATO()
{
    static const Escritor e = contrato();
    return e;
}

const Escritor &escritorRESPONSAVELCONTRATO()
{
    static const Escritor e = responsavelContrato();
    return e;
}

const Escritor &escritorCONTRATOEMPENHO()
{
    static const Escritor e = contratoEmpenho();
    return e;
}

const Escritor &escritorOBRA()
{
    static const Escritor e = obra();
    return e;
}

const Escritor &escritorOBRAMEDICAO()
{
    static const Escritor e = obraMedicao();
    return e;
}

const Escritor &escritorOBRALOCALIZACAO()
{
    static const Escritor e = obraLocalizacao();
    return e;
}

const Escritor &escritorUNIDADE()
{
    static const Escritor e = unidade();
    return e;
}

} // namespace generator::escritores

namespace generator {
void CONTRATO(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorCONTRATO()); }
void RESPONSAVELCONTRATO(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorRESPONSAVELCONTRATO()); }
void CONTRATOEMPENHO(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorCONTRATOEMPENHO()); }
void OBRA(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorOBRA()); }
void OBRAMEDICAO(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorOBRAMEDICAO()); }
void OBRALOCALIZACAO(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorOBRALOCALIZACAO()); }
void UNIDADE(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorUNIDADE()); }

// The works' responsible persons are not reported: the file is always an empty list.
void OBRARESPONSAVEL(TdmGerarBase &g)
{
    g.ArqJSON = QStringLiteral("OBRARESPONSAVEL") + g.edicao().extensao();
    if (!g.Cria_Arquivo())
        return;
    g.GravaLinha(QStringLiteral("[]"));
    g.Fechar_Arquivo();
}
} // namespace generator
