/*
 * Keeps the grid of budgetary revenues with their court codes (COD_TCE of RECTAB) and the actions
 * the window runs on it. The constructor makes COD_TCE the only column written, found by CODRE
 * alone, and blocks adding or removing rows; iniciaForm loads the court revenue table into
 * cdsARQUIVO before it opens the grid. botaoAutomatico, botaoImportar, apagaCodigo and
 * defineCodigo only edit rows in memory, and botaoConfirmar gathers the modified rows by revenue
 * code and saves them through salvaAlteracoes, checking each code against the database inside the
 * save. m_codigosGravados is the state shared between saves: per revenue code, the court code last
 * stored or found changed, which codigoLido prefers over a row's original value.
 */
#include "screens/uDm_ConfigREC.h"

#include "app/BaseDados.h"
#include "app/Funcoes.h"
#include "app/TrataErros.h"
#include "platform/db/fieldconv.h"
#include "screens/manutencao.h"

#include <algorithm>
#include <optional>
#include <vector>

using platform::db::ClientDataSet;
using platform::db::FieldDef;
using platform::db::FieldType;
using platform::db::RowId;
using platform::db::Value;
using platform::db::valueAsString;
using platform::ui::DlgType;

namespace {

// Budgetary revenue items outside group 95; the description comes with its code (NOMRE of the
// same RECTAB row).
const QString kSqlConfigRec = QStringLiteral(
    "SELECT DISTINCT B.FICHA, A.CODRE, A.COD_TCE, A.NOMRE FROM RECTAB A INNER JOIN RECDIS B ON B.CODRE = A.CODRE "
    "WHERE B.extra = 'N' AND SUBSTRING(A.CODRE FROM 1 FOR 2) NOT IN ('95')");

// The correlation between current and previous revenue codes, bound by state (UF) and exercise
// (ANO); botaoAutomatico binds UF to "AM".
const QString kSqlCorrelacao =
    QStringLiteral("SELECT A.CODRE_ATUAL, A.CODRE_ANT FROM CORRELACAO_RECEITA A WHERE A.UF = :UF AND A.ANO = :ANO");

// Set as beforeInsert and beforeDelete: throwing EAbort stops the insert or delete before it
// happens.
[[noreturn]] void abortaSilencioso(platform::db::DataSet &) { throw platform::db::EAbort(); }

std::optional<QString> texto(const Value &v)
{
    // NULL gives nullopt and stays apart from an empty text, so that a read NULL and a read ''
    // compare as different codes.
    if (v.isNull())
        return std::nullopt;
    return valueAsString(v);
}

} // namespace

TdmConfigREC::TdmConfigREC(QObject *owner)
    : TdmBase(owner), CdsConfigRec(QStringLiteral("CdsConfigRec")), cdsARQUIVO(QStringLiteral("cdsARQUIVO"))
{
    CdsConfigRec.setCommandText(kSqlConfigRec);
    // Only COD_TCE is written, to RECTAB, found by CODRE alone: the last writer wins.
    CdsConfigRec.setUpdateMode(platform::db::UpdateMode::WhereKeyOnly);
    CdsConfigRec.setUpdateTableName(QStringLiteral("RECTAB"));
    // A revenue is listed once per budget item, and after a save its other rows still show the
    // code as read: a row set back to that code is a change too, and is written.
    CdsConfigRec.setWriteUnchanged(true);
    // CODRE is the only key and the only WHERE column, and COD_TCE the only updated one; FICHA and
    // NOMRE are never written.
    CdsConfigRec.onFieldDefs = [](platform::db::DataSet &, QList<FieldDef> &defs) {
        for (FieldDef &d : defs) {
            const QString n = d.name.toUpper();
            d.inKey = n == QLatin1String("CODRE");
            d.inWhere = d.inKey;
            d.inUpdate = n == QLatin1String("COD_TCE");
        }
    };
    // the list neither grows nor shrinks
    CdsConfigRec.beforeInsert = abortaSilencioso;
    CdsConfigRec.beforeDelete = abortaSilencioso;
    registraQuery(CdsConfigRec);
}

QString TdmConfigREC::arquivoReceitasTCE()
{
    return ArquivoLocal(CaminhoDB(QStringLiteral("TD")), QStringLiteral("AM_RECEITAS_2015.xml"));
}

QList<FieldDef> TdmConfigREC::camposArquivoRelacionamento()
{
    QList<FieldDef> campos;
    // Four text fields with their widths; botaoExportar puts CODRE in CODIGO_VOVERER and the
    // budget item in FICHA, and botaoImportar reads them back by these names.
    for (const auto &[nome, largura] : {std::pair{"CODIGO_TCE", 30}, std::pair{"CODIGO_VOVERER", 30},
                                        std::pair{"DESCRICAO", 150}, std::pair{"FICHA", 10}}) {
        FieldDef d;
        d.name = QString::fromLatin1(nome);
        d.type = FieldType::String;
        d.size = largura;
        campos.append(d);
    }
    return campos;
}

void TdmConfigREC::carregaTabelaTCE()
{
    const QString caminho = arquivoReceitasTCE();
    // Closed and unindexed first, so a reload starts from the file alone; the index on RECEITA is
    // set only once the field is known to be there.
    cdsARQUIVO.close();
    cdsARQUIVO.setIndexFieldNames(QString());
    cdsARQUIVO.loadFromFile(caminho);
    // A file without RECEITA leaves cdsARQUIVO closed, so botaoAutomatico, which checks active(),
    // tries to load it again.
    if (!cdsARQUIVO.findField(QStringLiteral("RECEITA"))) {
        cdsARQUIVO.close();
        throw platform::Exception(
            QStringLiteral("A tabela de receitas do TCE \"%1\" não tem o campo RECEITA.").arg(caminho));
    }
    cdsARQUIVO.setIndexFieldNames(QStringLiteral("RECEITA"));
}

void TdmConfigREC::iniciaForm()
{
    // The grid is read again, so the codes it shows are once more the stored ones and nothing
    // recorded before still applies.
    m_codigosGravados.clear();
    CdsConfigRec.close();
    // The court table is loaded before the grid opens; when loading throws, the grid stays closed.
    carregaTabelaTCE();
    CdsConfigRec.open();
}

std::optional<QString> TdmConfigREC::codigoLido(platform::db::RowId linha) const
{
    const auto &s = *CdsConfigRec.store();
    const QString codre = valueAsString(s.value(linha, s.fieldIndex(QStringLiteral("CODRE"))));
    // A code stored or found changed wins over the row's original value. E.g. revenue 1112 listed
    // under items 10 and 11: after item 10's code '123' is saved, item 11 still holds the old
    // original, but this answers '123'.
    if (const auto it = m_codigosGravados.find(codre); it != m_codigosGravados.end())
        return it->second;
    return texto(s.value(linha, s.fieldIndex(QStringLiteral("COD_TCE")), platform::db::RowVersion::Original));
}

bool TdmConfigREC::botaoConfirmar()
{
    // Ends any edit in progress, so the row's state is settled before the rows are walked.
    if (CdsConfigRec.active())
        CdsConfigRec.checkBrowseMode();

    // Each revenue code changed, with the court code it had when read (or when this window last
    // saved it) and the one it gets: that of its last changed row, the rows being written in order.
    struct Alteracao {
        QString codre;
        std::optional<QString> lido, novo;
        platform::db::RowId linha;
    };
    std::vector<Alteracao> alteracoes;
    if (CdsConfigRec.active()) {
        const auto &s = *CdsConfigRec.store();
        const int fCod = s.fieldIndex(QStringLiteral("COD_TCE"));
        const int fCodre = s.fieldIndex(QStringLiteral("CODRE"));
        for (RowId r = 0; r < s.rowCount(); ++r) {
            // Only Modified rows count; the constructor blocks inserted and deleted ones.
            if (s.rowState(r) != platform::db::RowState::Modified)
                continue;
            const QString codre = valueAsString(s.value(r, fCodre));
            // The first modified row of a code fixes lido and linha; later rows only replace novo.
            // E.g. rows 3 and 7 of CODRE 1112 set to '10' and '20' give novo '20', the value the
            // writes leave stored.
            auto it =
                std::find_if(alteracoes.begin(), alteracoes.end(), [&](const Alteracao &a) { return a.codre == codre; });
            if (it == alteracoes.end())
                alteracoes.push_back({codre, codigoLido(r), texto(s.value(r, fCod)), r});
            else
                it->novo = texto(s.value(r, fCod));
        }
    }

    // The writes find their row by the revenue code alone; before them, each code is read
    // again and locked in the same transaction, and one that somebody else changed since it
    // was read is not overwritten unseen. That user's code becomes the one read, so that a
    // second "Confirmar" stores this window's code knowingly.
    auto verifica = [this, &alteracoes](platform::db::Connection &c) {
        QStringList recusas;
        for (const Alteracao &a : alteracoes) {
            platform::db::Params p;
            p.set(QStringLiteral("CODRE"), Value(a.codre));
            // WITH LOCK holds the row until the save's transaction ends, so the code cannot change
            // between this check and the write.
            const auto linhas = c.select(QStringLiteral("SELECT COD_TCE FROM RECTAB WHERE CODRE = :CODRE WITH LOCK"), p);
            // A revenue code no longer in RECTAB is reported as a changed record, against the
            // first modified row of that code.
            if (linhas->rowCount() == 0) {
                recusas << screens::mensagemLinha(
                    {a.linha, platform::db::UpdateKind::Update, platform::db::msg::recordChanged()});
                continue;
            }
            const std::optional<QString> atual = texto(linhas->value(0, 0));
            // Read and current codes equal, NULL against NULL included, let the write go ahead.
            if (atual == a.lido)
                continue;
            // Taking the other user's code as the one read makes the next Confirmar find them
            // equal and write this window's code.
            m_codigosGravados[a.codre] = atual;
            // A NULL or blank code counts as erased.
            if (atual.value_or(QString()).trimmed().isEmpty())
                recusas << QStringLiteral("O código do TCE da receita %1 foi apagado por outro usuário depois de lido. "
                                          "Confirme novamente para gravar o seu.")
                               .arg(a.codre);
            else
                recusas << QStringLiteral("O código do TCE da receita %1 foi alterado por outro usuário para \"%2\" "
                                          "depois de lido. Confirme novamente para gravar o seu.")
                               .arg(a.codre, *atual);
        }
        return recusas;
    };

    const screens::ResultadoGravacao r = screens::salvaAlteracoes(CdsConfigRec, verifica);
    // Erros takes the save's error count.
    Erros = r.erros;
    if (!r.ok()) {
        uniMENSAGEM(QStringLiteral("Erro ao Gravar o Registro!"), DlgType::Error, platform::ui::Ok);
        return false;
    }
    // every changed row was written, in this order: the code stored is that of the last one
    for (const Alteracao &a : alteracoes)
        m_codigosGravados[a.codre] = a.novo;
    uniMENSAGEM(QStringLiteral("Salvo com sucesso!"), DlgType::Information, platform::ui::Ok);
    return true;
}

void TdmConfigREC::botaoAutomatico()
{
    // The grid is opened if needed and any edit ended before its rows are walked.
    if (!CdsConfigRec.active())
        CdsConfigRec.open();
    CdsConfigRec.checkBrowseMode();
    const int exercicio = screens::exercicioCliente();

    // The correlation rows of the exercise, read once (the exercise and the state are bound).
    struct Correlacao {
        std::optional<QString> atual, anterior;
    };
    std::vector<Correlacao> correlacao;
    auto &pc = DM->CdsPCasp;
    // DM->CdsPCasp is borrowed for this query: its filter and parameters are cleared first, and it
    // is closed with its parameters cleared on the normal and the error path alike, so nothing of
    // this query stays in it.
    pc.close();
    pc.setFiltered(false);
    pc.setFilter(QString());
    pc.params().clear();
    pc.setCommandText(kSqlCorrelacao);
    pc.params().set(QStringLiteral("UF"), Value(QStringLiteral("AM")));
    pc.params().set(QStringLiteral("ANO"), Value(qint64(exercicio)));
    try {
        pc.open();
        for (pc.first(); !pc.eof(); pc.next())
            correlacao.push_back({texto(pc.fieldByName(QStringLiteral("CODRE_ATUAL")).value()),
                                  texto(pc.fieldByName(QStringLiteral("CODRE_ANT")).value())});
    } catch (...) {
        pc.close();
        pc.params().clear();
        throw;
    }
    pc.close();
    pc.params().clear();

    // (code compared with the key, code taken) of every candidate of the exercise's source
    std::vector<std::pair<std::optional<QString>, std::optional<QString>>> candidatos;
    // From 2019 the current code is both compared and taken; in 2018 the current code is compared
    // but the previous one taken; earlier exercises use the court table's RECEITA for both.
    if (exercicio >= 2019) {
        for (const Correlacao &c : correlacao)
            candidatos.emplace_back(c.atual, c.atual);
    } else if (exercicio == 2018) {
        for (const Correlacao &c : correlacao)
            candidatos.emplace_back(c.atual, c.anterior);
    } else {
        // The court table is loaded here when iniciaForm did not leave it open.
        if (!cdsARQUIVO.active())
            carregaTabelaTCE();
        const int f = cdsARQUIVO.fieldByName(QStringLiteral("RECEITA")).index();
        const auto &s = *cdsARQUIVO.store();
        for (RowId r : cdsARQUIVO.view()) {
            const auto receita = texto(s.value(r, f));
            candidatos.emplace_back(receita, receita);
        }
    }

    // The rows are the ones listed now, in the grid's order: setting a code may move a row
    // when the grid is sorted by it, and a walk by position would then skip or repeat rows.
    const std::vector<RowId> linhas = CdsConfigRec.view();
    const auto &s = *CdsConfigRec.store();
    const int fCod = CdsConfigRec.fieldByName(QStringLiteral("COD_TCE")).index();
    const int fCodre = CdsConfigRec.fieldByName(QStringLiteral("CODRE")).index();
    bool incompleto = false;
    for (RowId r : linhas) {
        const Value cod = s.value(r, fCod);
        // Only a NULL or exactly empty COD_TCE is filled; a code made of blanks counts as set and
        // is kept.
        if (!cod.isNull() && !valueAsString(cod).isEmpty())
            continue;
        // the first eight characters of the code without points, compared as a plain prefix
        const QString chave = valueAsString(s.value(r, fCodre)).remove(u'.').left(8);
        int achados = 0;
        std::optional<QString> codigo;
        // Every candidate whose compared code begins with the key counts; a NULL compared code
        // never matches.
        for (const auto &[comparado, tomado] : candidatos)
            if (comparado && comparado->startsWith(chave)) {
                ++achados;
                codigo = tomado;
            }
        // No match, or more than one, leaves the row empty and marks the run incomplete. E.g.
        // candidates '11120101' and '111201019' both match the key '11120101', giving 2.
        if (achados != 1) {
            incompleto = true;
            continue;
        }
        // A row gotoRow cannot reach is skipped without counting as incomplete.
        if (!CdsConfigRec.gotoRow(r))
            continue;
        CdsConfigRec.edit();
        // A NULL taken code writes an empty text.
        CdsConfigRec.fieldByName(QStringLiteral("COD_TCE")).setAsString(OnlyDigit(codigo.value_or(QString())));
        CdsConfigRec.post();
    }
    // The cursor is left on the last row filled; it goes back to the first.
    CdsConfigRec.first();

    if (incompleto)
        uniMENSAGEM(QStringLiteral("Finalizado. \nPorem nem todas as Contas foram parametrizadas por conter vários "
                                   "registros a definir.\nLocalize-as e defina manualmente!"),
                    DlgType::Warning, platform::ui::Ok);
    else
        uniMENSAGEM(QStringLiteral("Todas as Contas foram Parametrizadas com Sucesso!"), DlgType::Information,
                    platform::ui::Ok);
}

void TdmConfigREC::botaoExportar(const QString &caminho)
{
    // The empty file is written first, so a closed or empty grid still yields a file with the
    // mapping's fields.
    ClientDataSet arquivo(QStringLiteral("cdsRelacionamento"));
    arquivo.setFieldDefs(camposArquivoRelacionamento());
    arquivo.createDataSet();
    arquivo.saveToFile(caminho);

    if (CdsConfigRec.active() && !CdsConfigRec.isEmpty()) {
        CdsConfigRec.checkBrowseMode();
        const auto &s = *CdsConfigRec.store();
        const int fCod = CdsConfigRec.fieldByName(QStringLiteral("COD_TCE")).index();
        const int fCodre = CdsConfigRec.fieldByName(QStringLiteral("CODRE")).index();
        const int fNome = CdsConfigRec.fieldByName(QStringLiteral("NOMRE")).index();
        const int fFicha = CdsConfigRec.fieldByName(QStringLiteral("FICHA")).index();
        for (RowId r : CdsConfigRec.view()) {
            const QString cod = valueAsString(s.value(r, fCod));
            // Rows with a blank court code are left out of the file.
            if (cod.trimmed().isEmpty())
                continue;
            arquivo.append();
            arquivo.fieldByName(QStringLiteral("CODIGO_TCE")).setAsString(OnlyDigit(cod));
            arquivo.fieldByName(QStringLiteral("CODIGO_VOVERER")).setAsString(valueAsString(s.value(r, fCodre)));
            arquivo.fieldByName(QStringLiteral("DESCRICAO")).setAsString(valueAsString(s.value(r, fNome)));
            arquivo.fieldByName(QStringLiteral("FICHA")).setAsString(valueAsString(s.value(r, fFicha)));
            arquivo.post();
        }
        arquivo.saveToFile(caminho);
    }
    uniMENSAGEM(QStringLiteral("Arquivo: \"") + caminho + QStringLiteral("\" foi Salvo com Sucesso!"), DlgType::Information,
                platform::ui::Ok);
    if (CdsConfigRec.active())
        CdsConfigRec.first();
}

void TdmConfigREC::botaoImportar(const QString &caminho)
{
    ClientDataSet arquivo(QStringLiteral("cdsRelacionamento"));
    arquivo.loadFromFile(caminho);
    // Only CODIGO_TCE, CODIGO_VOVERER and FICHA are required; DESCRICAO is never read.
    for (const char *campo : {"CODIGO_TCE", "CODIGO_VOVERER", "FICHA"})
        if (!arquivo.findField(QString::fromLatin1(campo)))
            throw platform::Exception(QStringLiteral("O arquivo \"%1\" não é um arquivo de relacionamento de receitas: "
                                                     "falta o campo %2.")
                                          .arg(caminho, QString::fromLatin1(campo)));
    if (!CdsConfigRec.active() || CdsConfigRec.isEmpty() || arquivo.isEmpty())
        return;
    CdsConfigRec.checkBrowseMode();

    const auto &s = *CdsConfigRec.store();
    const int fCodre = CdsConfigRec.fieldByName(QStringLiteral("CODRE")).index();
    const int fFicha = CdsConfigRec.fieldByName(QStringLiteral("FICHA")).index();
    for (arquivo.first(); !arquivo.eof(); arquivo.next()) {
        const QString codre = arquivo.fieldByName(QStringLiteral("CODIGO_VOVERER")).asString();
        bool fichaOk = false;
        // Blanks around FICHA are ignored; an entry whose FICHA is not a whole number is skipped,
        // e.g. ' 12 ' reads as 12 and '12a' is skipped.
        const qint64 ficha = arquivo.fieldByName(QStringLiteral("FICHA")).asString().trimmed().toLongLong(&fichaOk);
        if (!fichaOk)
            continue;
        // The listed rows are taken again for each entry, since an edit may move rows when the
        // grid is sorted by COD_TCE.
        const std::vector<RowId> linhas = CdsConfigRec.view();
        for (RowId r : linhas) {
            const Value f = s.value(r, fFicha);
            // A row matches when its CODRE equals the file's text exactly and its non-NULL FICHA
            // equals the number.
            if (valueAsString(s.value(r, fCodre)) != codre || f.isNull() || platform::db::valueAsInteger(f) != ficha)
                continue;
            if (CdsConfigRec.gotoRow(r)) {
                CdsConfigRec.edit();
                CdsConfigRec.fieldByName(QStringLiteral("COD_TCE"))
                    .setAsString(OnlyDigit(arquivo.fieldByName(QStringLiteral("CODIGO_TCE")).asString()));
                CdsConfigRec.post();
            }
            // Only the first matching row is changed; the search stops there even when gotoRow
            // does not reach it.
            break;
        }
    }
    uniMENSAGEM(QStringLiteral("Operação Concluída com Sucesso!"), DlgType::Information, platform::ui::Ok);
    CdsConfigRec.first();
}

void TdmConfigREC::apagaCodigo()
{
    if (!CdsConfigRec.active() || !CdsConfigRec.hasCurrentRow())
        return;
    platform::db::Field &cod = CdsConfigRec.fieldByName(QStringLiteral("COD_TCE"));
    // A blank code is left as it is, so the row is not marked modified for nothing.
    if (cod.asString().trimmed().isEmpty())
        return;
    CdsConfigRec.edit();
    cod.setAsString(QString());
    CdsConfigRec.post();
}

void TdmConfigREC::defineCodigo(const QString &receita)
{
    if (!CdsConfigRec.active() || !CdsConfigRec.hasCurrentRow())
        return;
    CdsConfigRec.edit();
    CdsConfigRec.fieldByName(QStringLiteral("COD_TCE")).setAsString(OnlyDigit(receita));
    CdsConfigRec.post();
}
