#include "writers2025/writers_transferencias.h"

#include "app/Funcoes.h"
#include "generator/uDm_GerarBase.h"
#include "generator/writers_comum.h"

namespace generator::escritores {

namespace {

const Fonte kVazio = constante(QString());

// Agreement kinds that are reported.
const QString kTiposConvenio = QStringLiteral("('1', '2', '3', '8','9','10')");

// Transfer kind of an agreement (CADCONV alias) from its kind TIPO; comCertidao adds the kinds
// that only the certificates' mapping knows.
QString tipoTransferencia(const QString &convenio, bool comCertidao = false)
{
    return QStringLiteral("CASE WHEN %1.TIPO IN ('1', '2', '3') THEN '3' WHEN %1.TIPO = '8' THEN '8' "
                          "WHEN %1.TIPO = '9' THEN '2' WHEN %1.TIPO = '10' THEN '1' ")
               .arg(convenio)
           + (comCertidao
                  ? QStringLiteral("WHEN %1.TIPO IN ('4', '5', '6') THEN '5' WHEN %1.TIPO = '7' THEN '8' ").arg(convenio)
                  : QString())
           + QStringLiteral("ELSE '8' END");
}

// Closing date of an amendment (alias A); the empty date 30.12.1899 counts as none, as it
// does where the date is written.
QString encerramentoAditivo() { return sql::dataOuNula(QStringLiteral("A.DATAENCERRAMENTO")); }

// Transfer kind of an amendment (alias A): with a value and no closing date '9', closed with
// value 0 '10', anything else '11'.
QString tipoTransferenciaAditivo()
{
    return QStringLiteral("CASE WHEN (%1 IS NULL) AND A.VALOR <> 0 THEN '9' "
                          "WHEN (%1 IS NOT NULL) AND A.VALOR = 0 THEN '10' ELSE '11' END")
        .arg(encerramentoAditivo());
}

// ---- TRANSFERENCIAVOLUNTARIA

// A value of the responsible person of role `papel` of the agreement (alias `convenio`): the
// first row of the role in supplier-code order that has a supplier record, so that two rows
// never abort the run and every column of a role comes from the same person.
QString responsavel(const QString &convenio, const char *papel, const QString &expressao)
{
    return QStringLiteral("(SELECT FIRST 1 %1 FROM CADCONV_RESPONSAVEL Z INNER JOIN DESFOR F ON F.CODIF = Z.CODIF "
                          "WHERE Z.CONVENIO = %2.CONVENIO AND Z.CAD = 'C' AND Z.TIPO = '%3' ORDER BY Z.CODIF)")
        .arg(expressao, convenio, QLatin1String(papel));
}

// The responsible persons' columns of the agreement (alias `convenio`), each followed by ", ".
QString colunasResponsaveis(const QString &convenio)
{
    struct Coluna {
        const char *papel;
        const char *nome;
        const char16_t *expressao;
    };
    // street, number and complement; a missing complement leaves the parts that exist
    const char16_t *endereco = u"F.ENDER || ', ' || 'Nº' || F.NUMERO || "
                               u"CASE WHEN TRIM(COALESCE(F.COMPL, '')) = '' THEN '' ELSE ', ' || F.COMPL END";
    const Coluna colunas[] = {
        {"FC", "FISCAL_NOME", u"F.NOME"},       {"FC", "FISCAL_CPF", u"F.INSMF"},
        {"FC", "FISCAL_EMAIL", u"F.EMAIL"},     {"FC", "FISCAL_CARGO", u"F.CARGO"},
        {"EF", "EXEC_NOME", u"F.NOME"},         {"EF", "EXEC_CPF", u"F.INSMF"},
        {"EF", "EXEC_EMAIL", u"F.EMAIL"},       {"EF", "EXEC_CARGO", u"F.CARGO"},
        {"AC", "ASSINA_NOME_CONC", u"F.NOME"},  {"AC", "ASSINA_CPF_CONC", u"F.INSMF"},
        {"AC", "ASSINA_FONE_CONC", u"F.TELEF"}, {"AC", "ASSINA_EMAIL_CONC", u"F.EMAIL"},
        {"AC", "ASSINA_ENDER_CONC", endereco},  {"AC", "ASSINA_CIDADE_CONC", u"F.CEPCI"},
        {"AC", "ASSINA_CEP_CONC", u"F.CEP"},    {"AC", "ASSINA_UF_CONC", u"F.UF"},
        {"AF", "ASSINA_NOME_FAVO", u"F.NOME"},  {"AF", "ASSINA_CPF_FAVO", u"F.INSMF"},
    };
    QString r;
    for (const Coluna &c : colunas)
        r += responsavel(convenio, c.papel, L(c.expressao)) + QStringLiteral(" AS ") + QLatin1String(c.nome)
             + QStringLiteral(", ");
    // The grantor signatory's supplier code for the remedies: the same row as its other
    // columns; a row without supplier record only when there is no other.
    r += QStringLiteral("(SELECT FIRST 1 Z.CODIF FROM CADCONV_RESPONSAVEL Z LEFT JOIN DESFOR F ON F.CODIF = Z.CODIF "
                        "WHERE Z.CONVENIO = %1.CONVENIO AND Z.CAD = 'C' AND Z.TIPO = 'AC' "
                        "ORDER BY CASE WHEN F.CODIF IS NULL THEN 1 ELSE 0 END, Z.CODIF) AS ASSINA_CODIF_CONC, ")
             .arg(convenio);
    return r;
}

// Agreements signed in the month, then the distinct amendments registered in the month. The
// empty date 30.12.1899 comes back as NULL in DATA, DTVENC and DTPUB.
QString consultaTransferencias()
{
    const QString convenios =
        QStringLiteral("SELECT 1 AS ORDEM, ") + tipoTransferencia(QStringLiteral("A"))
        + QStringLiteral(" AS TIPO_TRANSF, A.EMPRESA, A.NUMCONV AS CONVENIO, '' AS CONVENIO_SUPERIOR, A.ANO, A.NUMCONV, "
                         "ENT.CODLO_TCE AS UNIDADE, ")
        + sql::dataOuNula(QStringLiteral("A.DATA")) + QStringLiteral(" AS DATA, ")
        + sql::dataOuNula(QStringLiteral("A.DTVENC")) + QStringLiteral(" AS DTVENC, ")
        + sql::dataOuNula(QStringLiteral("A.DTPUB")) + QStringLiteral(" AS DTPUB, A.ESPECIF, B.BANCO, B.AGENCIA, B.CONTA, ")
        + sql::documentoFornecedor(QStringLiteral("FAV")) + QStringLiteral(" AS CNPJ_CONVENENTE, A.TIPO_ATIVIDADE, ")
        + colunasResponsaveis(QStringLiteral("A"))
        + QStringLiteral(
            "A.VALOR, '4' AS TIPO_CONTRAPARTIDA, A.VALORCONTRAPARTIDA, EXTRACT(YEAR FROM A.DATA) AS ANO_TRANSF, "
            "'99' AS TIPO_HIST "
            "FROM CADCONV A INNER JOIN TABEMPRESA ENT ON ENT.EMPRESA = A.EMPRESA "
            "INNER JOIN DESFOR FAV ON FAV.CODIF = A.CODIF INNER JOIN DESFOR CONC ON CONC.CODIF = A.CODIF_CONC "
            "LEFT JOIN DESCON B ON B.CONTA = A.CONTA WHERE A.TIPO IN ")
        + kTiposConvenio + QStringLiteral(" AND ") + sql::mesAno(QStringLiteral("A.DATA"));

    const QString aditamentos =
        QStringLiteral("SELECT DISTINCT 2, ") + tipoTransferenciaAditivo()
        + QStringLiteral(", D.EMPRESA, A.TERMO, D.NUMCONV, D.ANO, D.NUMCONV, ENT.CODLO_TCE, ")
        + sql::dataOuNula(QStringLiteral("A.DTLAN")) + QStringLiteral(", ") + encerramentoAditivo() + QStringLiteral(", ")
        + sql::dataOuNula(QStringLiteral("A.DTPUBL"))
        + QStringLiteral(", CAST(SUBSTRING(A.DESCRICAO FROM 1 FOR 300) AS VARCHAR(300)), B.BANCO, B.AGENCIA, B.CONTA, ")
        + sql::documentoFornecedor(QStringLiteral("C")) + QStringLiteral(", D.TIPO_ATIVIDADE, ")
        + colunasResponsaveis(QStringLiteral("D"))
        + QStringLiteral("A.VALOR, '4', CAST(0 AS NUMERIC(18,2)), EXTRACT(YEAR FROM A.DTLAN), "
                         "CASE WHEN A.VALOR IS NULL AND %1 IS NOT NULL THEN '10' WHEN A.VALOR <> 0 THEN '09' ELSE '99' END "
                         "FROM CADCONVADITAMENTO A INNER JOIN CADCONV D ON D.CONVENIO = A.CONVENIO "
                         "INNER JOIN TABEMPRESA ENT ON ENT.EMPRESA = D.EMPRESA INNER JOIN DESFOR C ON C.CODIF = D.CODIF "
                         "INNER JOIN DESFOR CONC ON CONC.CODIF = D.CODIF_CONC LEFT JOIN DESCON B ON B.CONTA = D.CONTA "
                         "WHERE D.TIPO IN ")
              .arg(encerramentoAditivo())
        + kTiposConvenio + QStringLiteral(" AND ") + sql::mesAno(QStringLiteral("A.DTLAN"));

    // Agreements by year and number; then amendments by their agreement's year and number,
    // term and date.
    return QStringLiteral("SELECT * FROM (") + convenios + QStringLiteral(" UNION ALL ") + aditamentos
           + QStringLiteral(") T ORDER BY T.ORDEM, T.ANO, T.NUMCONV, T.CONVENIO, T.DATA, T.EMPRESA, T.TIPO_TRANSF, "
                            "T.TIPO_HIST, T.VALOR, T.DTVENC, T.DTPUB");
}

Fonte remedioConvenio(const char16_t *inicio)
{
    return [inicio](const TdmGerarBase &g) { return L(inicio) + col("NUMCONV")(g) + u')'; };
}

#define R_CONVENIO u"MÓDULO RARAZ - CADASTRO DE AUXILIARES - CONVÊNIOS/TERMOS(AUXÍLIOS, SUBVENÇÕES E CONTRIBUIÇÕES) - "

Escritor transferenciaVoluntaria()
{
    Escritor e;
    e.tipo = QStringLiteral("TRANSFERENCIAVOLUNTARIA");
    e.consulta = [](const Periodo &p) { return consultaDoPeriodo(consultaTransferencias(), p); };
    const Fonte r1 = remedioConvenio(R_CONVENIO u"(CONVÊNIO N.º ");
    const Fonte r2 = remedioConvenio(u"VERIFICAR EM: " R_CONVENIO u"(CONVÊNIO N.º ");
    const Fonte r3 = remedioConvenio(R_CONVENIO u"RESPONSÁVEIS - (CONVÊNIO N.º ");
    const Fonte r4 = [](const TdmGerarBase &g) {
        return L(u"MÓDULO RARAZ - CADASTRO DE FORNECEDORES - (FORNECEDOR N.º ") + col("ASSINA_CODIF_CONC")(g) + u')';
    };
    const auto seVazia = [](const char *nome, const char16_t *problema, const Fonte &remedio) {
        return Verificacao{[nome](const TdmGerarBase &g) { return vazia(g, nome); }, constante(L(problema)), remedio};
    };
    const Verificacao mesmoCpf{
        [](const TdmGerarBase &g) {
            if (vazia(g, "ASSINA_CPF_CONC") || vazia(g, "ASSINA_CPF_FAVO"))
                return false;
            return pegaNumero(col("ASSINA_CPF_CONC")(g)).trimmed() == pegaNumero(col("ASSINA_CPF_FAVO")(g)).trimmed();
        },
        constante(L(u"CPF DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO CONCESSOR E FAVORECIDO NÃO PODEM SER IGUAIS")), r3};
    e.verificacoes = {
        seVazia("DTPUB", u"DATA DE PUBLICAÇÃO NÃO PODE SER VAZIO", r1),
        seVazia("BANCO", u"BANCO VAZIO OU NÃO HÁ CONTA BANCÁRIA VINCULADA AO CONVÊNIO", r2),
        seVazia("AGENCIA", u"AGÊNCIA VAZIA OU NÃO HÁ CONTA BANCÁRIA VINCULADA AO CONVÊNIO", r2),
        seVazia("CONTA", u"CONTA VAZIA OU NÃO VINCULADA AO CONVÊNIO", r2),
        seVazia("FISCAL_NOME", u"NOME DO FISCAL DO ÓRGÃO CONCESSOR NÃO PODE SER VAZIO", r1),
        seVazia("FISCAL_CPF", u"CPF DO FISCAL DO ÓRGÃO CONCESSOR NÃO PODE SER VAZIO", r1),
        seVazia("FISCAL_EMAIL", u"E-MAIL DO FISCAL DO ÓRGÃO CONCESSOR NÃO PODE SER VAZIO", r1),
        seVazia("FISCAL_CARGO", u"CARGO DO FISCAL DO ÓRGÃO CONCESSOR NÃO PODE SER VAZIO", r1),
        seVazia("EXEC_NOME", u"NOME DO RESPONSÁVEL PELA EXECUÇÃO NO ÓRGÃO FAVORECIDO NÃO PODE SER VAZIO", r1),
        seVazia("EXEC_CPF", u"CPF DO RESPONSÁVEL PELA EXECUÇÃO NO ÓRGÃO FAVORECIDO NÃO PODE SER VAZIO", r1),
        seVazia("EXEC_EMAIL", u"E-MAIL DO RESPONSÁVEL PELA EXECUÇÃO NO ÓRGÃO FAVORECIDO NÃO PODE SER VAZIO", r1),
        seVazia("EXEC_CARGO", u"CARGO DO RESPONSÁVEL PELA EXECUÇÃO NO ÓRGÃO FAVORECIDO NÃO PODE SER VAZIO", r1),
        seVazia("ASSINA_NOME_CONC", u"NOME DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO CONCESSOR NÃO PODE SER VAZIO", r3),
        seVazia("ASSINA_CPF_CONC", u"CPF DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO CONCESSOR NÃO PODE SER VAZIO", r3),
        seVazia("ASSINA_NOME_FAVO", u"NOME DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO FAVORECIDO NÃO PODE SER VAZIO", r3),
        seVazia("ASSINA_CPF_FAVO", u"CPF DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO FAVORECIDO NÃO PODE SER VAZIO", r3),
        seVazia("TIPO_ATIVIDADE", u"TIPO DE ATIVIDADE PRINCIPAL NÃO PODE SER VAZIO", r1),
        mesmoCpf,
        seVazia("ASSINA_CEP_CONC", u"CEP DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO CONCESSOR NÃO PODE ESTAR VAZIO", r4),
        seVazia("ASSINA_FONE_CONC", u"TELEFONE DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO CONCESSOR NÃO PODE ESTAR VAZIO", r4),
        seVazia("ASSINA_ENDER_CONC", u"ENDEREÇO DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO CONCESSOR NÃO PODE ESTAR VAZIO", r4),
        seVazia("ASSINA_CIDADE_CONC", u"CIDADE DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO CONCESSOR NÃO PODE ESTAR VAZIO", r4),
        seVazia("ASSINA_UF_CONC", u"ESTADO DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO CONCESSOR NÃO PODE ESTAR VAZIO", r4),
        seVazia("ASSINA_EMAIL_CONC", u"EMAIL DO RESPONSÁVEL PELA ASSINATURA DO ÓRGÃO CONCESSOR NÃO PODE ESTAR VAZIO", r4),
    };
    const Fonte objeto = [](const TdmGerarBase &g) { return TiraEnter(col("ESPECIF")(g).trimmed()); };
    e.campos = {
        campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")),
        campo("cnpjConvenente", "N", 14, col("CNPJ_CONVENENTE")),
        campo("numTransferenciaVoluntaria", "S", 20, col("CONVENIO")),
        campo("tpTransferencia", "N", 3, col("TIPO_TRANSF")),
        campo("tpAditivo", "N", 1, col("TIPO_HIST")),
        campo("numTransferenciaVoluntariaSuperior", "S", 20, col("CONVENIO_SUPERIOR")),
        campo("anoTransferencia", "N", 4, col("ANO")),
        campo("dtCelebracao", "D", 8, col("DATA")),
        campo("dtInicioVigencia", "D", 8, col("DATA")),
        campo("dtfimVigencia", "D", 8, col("DTVENC")),
        campo("dtPublicacao", "D", 8, col("DTPUB")),
        campo("atividadePrincipal", "N", 3, col("TIPO_ATIVIDADE")),
        campo("objeto", "C", 300, objeto),
        campo("banco", "N", 3, col("BANCO")),
        campo("codAgenciaBancaria", "N", 7, col("AGENCIA")),
        campo("numContaBancaria", "C", 14, col("CONTA")),
        campo("vlRepasse", "V", 18, col("VALOR")),
        campo("tpContrapartida", "N", 1, col("TIPO_CONTRAPARTIDA")),
        campo("contrapartida", "C", 300, kVazio),
        campo("vlContrapartidaFinanceira", "V", 18, col("VALORCONTRAPARTIDA")),
        campo("vlContrapartidaEconomica", "V", 18, col("VALORCONTRAPARTIDA")),
        campo("nomeFiscalizadorGestor", "C", 50, col("FISCAL_NOME")),
        campo("emailFiscalizadorGestor", "C", 60, col("FISCAL_EMAIL")),
        campo("cpfResponsavelFiscalizacaoGestor", "N", 11, col("FISCAL_CPF")),
        campo("cargoFuncaoResponsavelFiscalizacaoGestor", "C", 50, col("FISCAL_CARGO")),
        campo("nomeResponsavelExecucaoDirigente", "C", 50, col("EXEC_NOME")),
        campo("emailResponsavelExecucaoDirigente", "C", 60, col("EXEC_EMAIL")),
        campo("cpfResponsavelExecucaoDirigente", "N", 11, col("EXEC_CPF")),
        campo("cargoFuncaoResponsavelExecucaoDirigente", "C", 50, col("EXEC_CARGO")),
        campo("nomeResponsavelAssinaturaRepassador", "C", 50, col("ASSINA_NOME_CONC")),
        campo("cpfResponsavelAssinaturaRepassador", "N", 11, col("ASSINA_CPF_CONC")),
        campo("nomeResponsavelAssinaturaConvenente", "C", 50, col("ASSINA_NOME_FAVO")),
        campo("cpfResponsavelAssinaturaConvenente", "N", 11, col("ASSINA_CPF_FAVO")),
        campo("competencia", "N", 6, competencia()),
        campo("dtAnoTransferenciaSuperior", "N", 4, col("ANO_TRANSF")),
        campo("cnpjConcedente", "C", 14, kVazio),
        campo("enderecoConcedente", "C", 50, kVazio),
        campo("cidadeConcedente", "C", 50, kVazio),
        campo("cepResponsavelAssinaturaConcenente", "C", 9, col("ASSINA_CEP_CONC")),
        campo("numeroPlanoTrabalho", "C", 6, kVazio),
        campo("justificativa", "C", 300, kVazio),
        campo("telefoneResponsavelExecucao", "C", 14, kVazio),
        campo("enderecoResponsavelExecucao", "C", 50, kVazio),
        campo("cidadeResponsavelExecucao", "C", 50, kVazio),
        campo("estadoResponsavelExecucao", "C", 20, kVazio),
        campo("cepResponsavelExecucao", "C", 9, kVazio),
        campo("telefoneResponsavelAssinaturaConvenente", "C", 14, col("ASSINA_FONE_CONC")),
        campo("emailResponsavelAssinaturaConvenente", "C", 100, col("ASSINA_EMAIL_CONC")),
        campo("enderecoResponsavelAssinaturaConvenente", "C", 50, col("ASSINA_ENDER_CONC")),
        campo("cidadeResponsavelAssinaturaConvenente", "C", 50, col("ASSINA_CIDADE_CONC")),
        campo("estadoResponsavelAssinaturaConvenente", "C", 20, col("ASSINA_UF_CONC")),
        campo("cepResponsavelAssinaturaConvenente", "C", 9, col("ASSINA_CEP_CONC")),
        campo("emendaParlamentar", "C", 1, kVazio),
    };
    return e;
}

// ---- CONVENENTETV

Escritor convenenteTV()
{
    Escritor e;
    e.tipo = QStringLiteral("CONVENENTETV");
    // The favoured bodies of agreements signed in the month or amended in the month, one per
    // activity; by document, activity, start date, name, sphere and entity. The start date is
    // the agreement's date without its time of day.
    e.consulta = [](const Periodo &p) {
        return consultaDoPeriodo(
            QStringLiteral("SELECT DISTINCT A.EMPRESA, B.NOME, C.CODATIV AS CNAE, ")
                + sql::dataOuNula(QStringLiteral("A.DATA"))
                + QStringLiteral(" AS DTINICIO, CASE WHEN A.LEGISLACAOTIPO IN ('1', '4') THEN '1' "
                                 "WHEN A.LEGISLACAOTIPO IN ('2', '5') THEN '2' WHEN A.LEGISLACAOTIPO IN ('3', '6') THEN '3' "
                                 "ELSE '5' END AS ESFERA, ")
                + sql::documentoFornecedor(QStringLiteral("B"))
                + QStringLiteral(" AS CNPJ_CONVENENTE FROM CADCONV A INNER JOIN DESFOR B ON B.CODIF = A.CODIF "
                                 "INNER JOIN TABEMPRESA ENT ON ENT.EMPRESA = A.EMPRESA "
                                 "LEFT JOIN DESFOR_ATIVIDADES C ON C.CODIF = B.CODIF "
                                 "LEFT JOIN DESFOR_ATIV D ON D.CODATIV = C.CODATIV AND D.TABELA_CNAE = 'S' "
                                 "WHERE A.TIPO IN ")
                + kTiposConvenio + QStringLiteral(" AND ((") + sql::mesAno(QStringLiteral("A.DATA"))
                + QStringLiteral(") OR A.CONVENIO IN (SELECT Z.CONVENIO FROM CADCONVADITAMENTO Z "
                                 "WHERE Z.CONVENIO = A.CONVENIO AND ")
                + sql::mesAno(QStringLiteral("Z.DTLAN")) + QStringLiteral(")) ORDER BY 6, 3, 4, 2, 5, 1"),
            p);
    };
    e.campos = {
        campo("cnpjConvenente", "N", 14, col("CNPJ_CONVENENTE")),
        campo("razaoSocial", "S", 50, col("NOME")),
        campo("nomeFantasia", "S", 50, col("NOME")),
        campo("dtInicioAtividade", "D", 8, col("DTINICIO")),
        campo("codCnae", "N", 7, col("CNAE")),
        campo("esfera", "N", 1, col("ESFERA")),
    };
    return e;
}

// ---- CERTIDAOTV

Escritor certidaoTV()
{
    Escritor e;
    e.tipo = QStringLiteral("CERTIDAOTV");
    // Certificates of the favoured bodies of agreements signed in the month, then of
    // amendments registered in the month; by year, number, document and certificate.
    e.consulta = [](const Periodo &p) {
        const QString certidao =
            QStringLiteral("D.TIPOCERT_TCE, D.DOCNUMCRC, NULLIF(D.DATAEMICRC, '30.12.1899') AS DATAEMICRC, "
                           "NULLIF(D.DATAFIM, '30.12.1899') AS DATAFIM ");
        const QString convenios =
            QStringLiteral("SELECT 1 AS ORDEM, ") + tipoTransferencia(QStringLiteral("A"), true)
            + QStringLiteral(" AS TIPO_TRANSF, A.EMPRESA, A.NUMCONV AS CONVENIO, A.ANO, ")
            + sql::documentoFornecedor(QStringLiteral("C")) + QStringLiteral(" AS CNPJ_CONVENENTE, ") + certidao
            + QStringLiteral("FROM CADCONV A INNER JOIN TABEMPRESA ENT ON ENT.EMPRESA = A.EMPRESA "
                             "INNER JOIN DESFOR C ON C.CODIF = A.CODIF LEFT JOIN DESFORCRC D ON D.CODIF = C.CODIF "
                             "WHERE A.TIPO IN ")
            + kTiposConvenio + QStringLiteral(" AND ") + sql::mesAno(QStringLiteral("A.DATA"));
        const QString aditamentos =
            QStringLiteral("SELECT DISTINCT 2, ") + tipoTransferenciaAditivo()
            + QStringLiteral(", B.EMPRESA, A.TERMO, B.ANO, ") + sql::documentoFornecedor(QStringLiteral("C"))
            + QStringLiteral(", ") + certidao
            + QStringLiteral("FROM CADCONVADITAMENTO A INNER JOIN CADCONV B ON B.CONVENIO = A.CONVENIO "
                             "INNER JOIN TABEMPRESA ENT ON ENT.EMPRESA = B.EMPRESA INNER JOIN DESFOR C ON C.CODIF = B.CODIF "
                             "LEFT JOIN DESFORCRC D ON D.CODIF = C.CODIF WHERE B.TIPO IN ")
            + kTiposConvenio + QStringLiteral(" AND ") + sql::mesAno(QStringLiteral("A.DTLAN"));
        return consultaDoPeriodo(QStringLiteral("SELECT * FROM (") + convenios + QStringLiteral(" UNION ALL ") + aditamentos
                                     + QStringLiteral(") T ORDER BY T.ORDEM, T.ANO, T.CONVENIO, T.CNPJ_CONVENENTE, "
                                                      "T.TIPOCERT_TCE, T.DOCNUMCRC, T.DATAEMICRC, T.DATAFIM, "
                                                      "T.TIPO_TRANSF, T.EMPRESA"),
                                 p);
    };
    const auto seVazia = [](const char *nome, const char16_t *problema, const char16_t *rotulo) {
        return Verificacao{[nome](const TdmGerarBase &g) { return vazia(g, nome); }, constante(L(problema)),
                           [rotulo](const TdmGerarBase &g) {
                               return L(u"INFORMAR EM MÓDULO RARAZ - CADASTRO DE AUXILIARES - FORNECEDORES - CERTIDÃO DE "
                                        u"REGISTRO CADASTRAL DO FORNECEDOR - INFORMAR CAMPO \"")
                                      + L(rotulo) + L(u"\" PARA O ÓRGÃO FAVORECIDO (CONVÊNIO N.º ") + col("CONVENIO")(g)
                                      + u')';
                           }};
    };
    e.verificacoes = {
        seVazia("TIPOCERT_TCE", u"TIPO DA CERTIDÃO NÃO PODE SER VAZIO", u"TIPO CRC TCE"),
        seVazia("DOCNUMCRC", u"NÚMERO DA CERTIDÃO NÃO PODE SER VAZIO", u"Nº DOCUMENTO"),
        seVazia("DATAEMICRC", u"DATA DA CERTIDÃO NÃO PODE SER VAZIO", u"DT. EMISSÃO DOC."),
        seVazia("DATAFIM", u"DATA DE VALIDADE DA CERTIDÃO NÃO PODE SER VAZIO", u"DT. VALIDADE DOC."),
    };
    e.campos = {
        campo("cnpjConvenente", "N", 14, col("CNPJ_CONVENENTE")),
        campo("tpTransferencia", "N", 3, col("TIPO_TRANSF")),
        campo("numeroTransferenciaVoluntaria", "S", 20, col("CONVENIO")),
        campo("dtAnoTransferencia", "N", 4, col("ANO")),
        campo("codTipoCertidao", "N", 3, col("TIPOCERT_TCE")),
        campo("numCertidao", "S", 30, col("DOCNUMCRC")),
        campo("dtCertidao", "D", 8, col("DATAEMICRC")),
        campo("dtValidade", "D", 8, col("DATAFIM")),
    };
    return e;
}

// ---- TRANSFERENCIAVOLUNTARIAEMPENHO

Escritor transferenciaVoluntariaEmpenho()
{
    Escritor e;
    e.tipo = QStringLiteral("TRANSFERENCIAVOLUNTARIAEMPENHO");
    // Every commitment row of the month charged to a reported agreement, cancellations
    // included; by agreement, its year, commitment year and number, unit, then date and key.
    // The kind is compared as text, so that a kind that is not a number never aborts the run.
    e.consulta = [](const Periodo &p) {
        return consultaDoPeriodo(
            QStringLiteral("SELECT C.EMPRESA, B.NUMCONV AS CONVENIO, EXTRACT(YEAR FROM A.DATAE) AS ANOEMPENHO, ")
                + sql::numeroEmpenho(QStringLiteral("A")) + QStringLiteral(" AS NEMPG, ")
                + sql::unidadeOrcamentaria(QStringLiteral("C"))
                + QStringLiteral(
                    " AS UNIDADE, CASE WHEN B.TIPO IN ('4', '5', '6', '7', '8') THEN '2' ELSE '1' END AS TIPO, ")
                + tipoTransferencia(QStringLiteral("B"))
                + QStringLiteral(" AS TIPO_TRANSF, B.ANO AS ANO_CONV, CAST(NULL AS VARCHAR(14)) AS CNPJ_CONCEDENTE, "
                                 "A.DATAE, A.PKEMP FROM DESPES A INNER JOIN CADCONV B ON B.CONVENIO = A.CONVENIO "
                                 "INNER JOIN DESDIS C ON C.FICHA = A.FICHA INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA "
                                 "WHERE B.TIPO IN ")
                + kTiposConvenio + QStringLiteral(" AND ") + sql::mesAno(QStringLiteral("A.DATAE"))
                + QStringLiteral(" ORDER BY 2, 8, 3, 4, 5, 10, 11"),
            p);
    };
    e.campos = {
        campo("numtransferenciaVoluntaria", "S", 20, col("CONVENIO")),
        campo("numEmpenho", "S", 10, col("NEMPG")),
        campo("anoEmpenho", "N", 4, col("ANOEMPENHO")),
        campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")),
        campo("tpParticipacaoVoluntaria", "N", 1, col("TIPO")),
        campo("tpInstrumentoTransferencia", "N", 3, col("TIPO_TRANSF")),
        campo("anoTransferencia", "N", 4, col("ANO_CONV")),
        campo("cnpjConcedente", "N", 14, col("CNPJ_CONCEDENTE")),
    };
    return e;
}

// A file created and closed at once: empty when its type is among the group's files.
void arquivoVazio(TdmGerarBase &g, const QString &tipo)
{
    g.ArqJSON = tipo + g.edicao().extensao();
    if (g.Cria_Arquivo())
        g.Fechar_Arquivo();
}

} // namespace

const Escritor &escritorTRANSFERENCIAVOLUNTARIA()
{
    static const Escritor e = transferenciaVoluntaria();
    return e;
}

const Escritor &escritorCONVENENTETV()
{
    static const Escritor e = convenenteTV();
    return e;
}

const Escritor &escritorCERTIDAOTV()
{
    static const Escritor e = certidaoTV();
    return e;
}

const Escritor &escritorTRANSFERENCIAVOLUNTARIAEMPENHO()
{
    static const Escritor e = transferenciaVoluntariaEmpenho();
    return e;
}

} // namespace generator::escritores

namespace generator {
void TRANSFERENCIAVOLUNTARIA(TdmGerarBase &g)
{
    escritores::executaEscritor(g, escritores::escritorTRANSFERENCIAVOLUNTARIA());
}
// The schedule is not reported: the file exists and holds nothing, not even "[]".
void CRONOGRAMATRANSFERENCIAVOLUNTARIA(TdmGerarBase &g)
{
    escritores::arquivoVazio(g, QStringLiteral("CRONOGRAMATRANSFERENCIAVOLUNTARIA"));
}
// Not among the group's files, so nothing is written.
void EVENTOSPLANOTRABALHO(TdmGerarBase &g) { escritores::arquivoVazio(g, QStringLiteral("EVENTOSPLANOTRABALHO")); }
void CONVENENTETV(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorCONVENENTETV()); }
void CERTIDAOTV(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorCERTIDAOTV()); }
void TRANSFERENCIAVOLUNTARIAEMPENHO(TdmGerarBase &g)
{
    escritores::executaEscritor(g, escritores::escritorTRANSFERENCIAVOLUNTARIAEMPENHO());
}
} // namespace generator
