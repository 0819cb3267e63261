// generation_bench [N] [EXERCICIO]: builds a synthetic accounting database of N rows per large
// table (100,000 by default) dated in the exercise (2025 by default, 2024, or any exercise before
// 2000) on a local installation and runs every writer of that exercise's plan through its
// edition's engine (a window without widgets, entity 1, January, so that the January writers have
// rows too): TdmGerar25, TdmGerar24, or for an exercise before 2000 the fixed-width TdmGerar with
// its records (Windows-1252, CR LF). A writer the edition's window never ticks is not run.
//
// Per writer it prints its rows per second and time beside the bare client-API fetch of every
// statement the writer ran (same texts, same bound values; a writer with a statement per
// account or per row is the sum of them), and beside the bare fetch of the layout's own query
// as the layout writes it ("literal": the same as the bare one unless the writer runs a query
// of its own, tests/writers2025/consultas_literais.h and tests/writers2024/movcondetalhe_literal.h);
// the records written (JSON objects or fixed-width lines); the memory the writer took beside the
// raw size of its result, the peak memory. On stderr, as each writer ends, also the CPU time of
// both sides in the thread that runs them (steadier than their times on a loaded machine).
//
// Then the whole month: the sum of the writers' times, of the bare fetches and of the literal
// ones; the line "generation/bare: R", R the worst ratio among the writers whose statements
// have rows; and last "month/literal: R", the month through the engine over the month of the
// layouts' queries.
//
// Before the synthetic rows, the fixed cost of a writer: every writer on the suite's schema
// and seed (December, so nearly every query is empty), the slowest of those whose file came
// out empty.
//
// The synthetic database: the suite's schema and seed, then tests/fixtures/sintetica/*.sql.in
// filled for N and the exercise (see their comments), with the indexes a real installation
// carries on the join columns; below 2025 (2024 and the fixed-width exercises, which share the
// 2024 schema) the tables and columns only 2025 has are dropped after.
// With GENERATION_BENCH_BASE=PATH it only builds the database and leaves a copy at PATH; with
// GENERATION_BENCH_PASSADAS=1 each side runs once instead of the better of two; with
// GENERATION_BENCH_ESCRITORES=A,B only those writers run; with GENERATION_BENCH_LITERAL_CONTAS=K
// the literal side of the current-account detail file runs the detail statements of K accounts
// only and scales its time (see movconDetalheLiteral); with GENERATION_BENCH_SQL=1 the statements
// each writer ran go to stderr (to look at their plans in isql-fb); with GENERATION_BENCH_CONTADORES=1
// the bare side's page fetches and reads, records read, bytes written (the sort space) and CPU
// seconds go to stderr too: figures that, unlike the times, a loaded machine does not move.
#include "bench_isql.h"
#include "bench_memoria.h"
#include "app/BaseDados.h"
#include "app/encerra_programa.h"
#include "support/instalacao_teste.h"
#include "support/fake_tela.h"
#include "generator/itens_gerar.h"
#include "main/programa.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/fieldconv.h"
#include "platform/db/sqlparams.h"
#include "platform/text/exceptions.h"
#include "platform/ui/messages.h"
#include "support/fixture_db.h"
#include "writers2024/movcondetalhe_literal.h"
#include "writers2024/uDm_Gerar24.h"
#include "writers2024/writers_contacorrente.h"
#include "writers2025/consultas_literais.h"

#include <firebird/Interface.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

using namespace platform::db;
using generator::Periodo;
using generator::escritores::Consulta;

namespace {

// ---------------------------------------------------------------- memory

// Samples the resident size every few milliseconds and keeps the highest since reset().
class Amostrador {
public:
    Amostrador()
        : m_thread([this] {
              while (!m_fim.load()) {
                  const long r = rssKb();
                  long m = m_max.load();
                  while (r > m && !m_max.compare_exchange_weak(m, r)) {}
                  std::this_thread::sleep_for(std::chrono::milliseconds(2));
              }
          })
    {}
    ~Amostrador()
    {
        m_fim = true;
        m_thread.join();
    }
    void reset() { m_max = rssKb(); }
    long maximo() const { return std::max(m_max.load(), rssKb()); }

private:
    std::atomic<bool> m_fim{false};
    std::atomic<long> m_max{0};
    std::thread m_thread;
};

// CPU seconds of the calling thread, user and system: on a loaded machine the two sides' times
// swing with the load, their CPU much less (the statements run in the calling thread).
double cpuThread()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// ---------------------------------------------------------------- synthetic database

struct Escala {
    qint64 n = 0;
    int ano = 2025;
};

// A part of the synthetic database with its placeholders filled, as CMake fills them for the
// tests' small copies (tests/CMakeLists.txt).
QString parteSintetica(const char *nome, const Escala &e)
{
    QFile f(QStringLiteral(VAZERAV_FIXTURES_DIR "/sintetica/") + QString::fromLatin1(nome) + u".sql.in"_s);
    if (!f.open(QIODevice::ReadOnly))
        throw platform::Exception(u"Sem o arquivo "_s + f.fileName());
    QString t = QString::fromUtf8(f.readAll());
    const std::pair<const char *, qint64> valores[] = {
        {"@N@", e.n},
        {"@D@", std::max<qint64>(10, e.n / 10)},
        {"@P@", std::clamp<qint64>(e.n / 100, 10, 9999)},
        {"@POUCOS@", std::max<qint64>(10, e.n / 100)},
        {"@ANO_3@", e.ano - 3},
        {"@ANO_2@", e.ano - 2},
        {"@ANO_1@", e.ano - 1},
        {"@ANO@", e.ano},
        {"@ANO1@", e.ano + 1},
        {"@ANO2@", e.ano + 2},
    };
    for (const auto &[marca, valor] : valores)
        t.replace(QLatin1String(marca), QString::number(valor));
    return t;
}

void constroiBase(const QString &base, const Escala &e)
{
    QElapsedTimer t;
    t.start();
    testsupport::runCreateDb(base, testsupport::accountingSql());
    Connection conn;
    conn.params().database = base;
    conn.params().user = QString::fromLatin1(testsupport::kDbUser);
    conn.params().password = QString::fromLatin1(testsupport::kDbPassword);
    conn.setParamCheck(false);
    std::fprintf(stderr, "  schema: %.1f s\n", t.nsecsElapsed() / 1e9);
    for (const char *parte : {"1_orcamento", "2_execucao", "3_licitacao", "4_indices"}) {
        for (const QString &c : comandos(parteSintetica(parte, e)))
            conn.execute(c);
        std::fprintf(stderr, "  %s: %.1f s\n", parte, t.nsecsElapsed() / 1e9);
    }
    conn.close();
    if (e.ano < 2025) {
        QFile f(testsupport::fixture(u"accounting/ex2024/sem_2025.sql"_s));
        if (!f.open(QIODevice::ReadOnly))
            throw platform::Exception(u"Sem o arquivo "_s + f.fileName());
        const QString saida = testsupport::isql(base, QString::fromUtf8(f.readAll()));
        if (saida.contains(u"Statement failed"_s) || saida.contains(u"SQLSTATE"_s))
            throw platform::Exception(saida);
    }
}

// A program folder whose exercise database is a copy of `base`, in the exercise's folder.
class Pasta {
public:
    Pasta(const QString &base, int ano) : m_inst(true, base), m_ano(ano)
    {
        if (ano == 2025)
            return;
        QDir().mkpath(m_inst.base() + u"ARQ%1"_s.arg(ano));
        QFile::remove(m_inst.exercicio());
        testsupport::copyDatabase(base, exercicio());
        m_inst.set(u"Ano"_s, QString::number(ano));
    }
    QString exercicio() const
    {
        return m_ano == 2025 ? m_inst.exercicio() : m_inst.base() + u"ARQ%1/VOVERER%1.FDB"_s.arg(m_ano);
    }

private:
    testapp::Instalacao m_inst;
    int m_ano;
};

// ---------------------------------------------------------------- the bare client API

// What the bare side cost Firebird, in figures that do not move with the machine's load (the
// seconds do, by a fifth and more on a shared machine): the attachment's page fetches and reads
// from the database file, the records it read (in table order and through indexes), and the bytes
// the process wrote meanwhile, which are Firebird's sort space once the sort outgrows memory.
// Two runs of the same statements whose figures match did the same work, whatever their times.
struct Contadores {
    qint64 fetches = 0, leituras = 0, registrosSeq = 0, registrosIdx = 0, escritos = 0;
    double cpu = 0; // user and system time of the process
};

// The process's bytes written (wchar of /proc/self/io: files, the sort space among them) and its
// CPU seconds so far.
qint64 bytesEscritos()
{
    QFile f(u"/proc/self/io"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &linha : f.readAll().split('\n'))
        if (linha.startsWith("wchar:"))
            return linha.mid(6).trimmed().toLongLong();
    return 0;
}
double cpuProcesso()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Bare {
    double seconds = 0;
    double cpu = 0; // of the calling thread
    qint64 rows = 0;
    qint64 rawBytes = 0; // text lengths, the width of every other value, blob lengths
    Contadores contadores;
    Bare &operator+=(const Bare &o)
    {
        seconds += o.seconds;
        cpu += o.cpu;
        rows += o.rows;
        rawBytes += o.rawBytes;
        return *this;
    }
};

// One attachment; each statement prepared once, then run with its named values bound as text
// (the server converts them) in a read-only transaction of its own, every row fetched into
// the message buffer and nothing kept.
class BareSessao {
public:
    explicit BareSessao(const QString &path) : m_master(Firebird::fb_get_master_interface()), m_st(m_master->getStatus())
    {
        using namespace Firebird;
        try {
            IXpbBuilder *dpb = m_master->getUtilInterface()->getXpbBuilder(&m_st, IXpbBuilder::DPB, nullptr, 0);
            dpb->insertString(&m_st, isc_dpb_user_name, testsupport::kDbUser);
            dpb->insertString(&m_st, isc_dpb_password, testsupport::kDbPassword);
            dpb->insertString(&m_st, isc_dpb_lc_ctype, "WIN1252");
            m_prov = m_master->getDispatcher();
            const QByteArray p = path.toLocal8Bit();
            m_att = m_prov->attachDatabase(&m_st, p.constData(), dpb->getBufferLength(&m_st), dpb->getBuffer(&m_st));
            dpb->dispose();
        } catch (const FbException &e) {
            falha(e);
        }
    }
    ~BareSessao()
    {
        try {
            for (auto &[texto, p] : m_preparados) {
                if (p.inMeta)
                    p.inMeta->release();
                p.stmt->free(&m_st);
            }
            m_att->detach(&m_st);
            m_prov->release();
        } catch (const Firebird::FbException &) {}
        m_st.dispose();
    }
    BareSessao(const BareSessao &) = delete;
    BareSessao &operator=(const BareSessao &) = delete;

    // The attachment's page and record figures so far (the monitoring tables, read in a
    // transaction of their own after the statements).
    Contadores contadores()
    {
        using namespace Firebird;
        Contadores c;
        try {
            static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_wait};
            ITransaction *tra = m_att->startTransaction(&m_st, sizeof tpb, tpb);
            const char *sql = "SELECT CAST(I.MON$PAGE_FETCHES AS BIGINT), CAST(I.MON$PAGE_READS AS BIGINT), "
                              "CAST(R.MON$RECORD_SEQ_READS AS BIGINT), CAST(R.MON$RECORD_IDX_READS AS BIGINT) "
                              "FROM MON$ATTACHMENTS A JOIN MON$IO_STATS I ON I.MON$STAT_ID = A.MON$STAT_ID "
                              "JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = A.MON$STAT_ID "
                              "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION";
            IStatement *stmt = m_att->prepare(&m_st, tra, 0, sql, 3, IStatement::PREPARE_PREFETCH_METADATA);
            IMessageMetadata *meta = stmt->getOutputMetadata(&m_st);
            std::vector<unsigned char> buf(meta->getMessageLength(&m_st));
            IResultSet *rs = stmt->openCursor(&m_st, tra, nullptr, nullptr, meta, 0);
            if (rs->fetchNext(&m_st, buf.data()) == IStatus::RESULT_OK) {
                qint64 *campos[] = {&c.fetches, &c.leituras, &c.registrosSeq, &c.registrosIdx};
                for (unsigned i = 0; i < 4; ++i)
                    std::memcpy(campos[i], buf.data() + meta->getOffset(&m_st, i), sizeof(qint64));
            }
            rs->close(&m_st);
            meta->release();
            stmt->free(&m_st);
            tra->commit(&m_st);
        } catch (const FbException &e) {
            falha(e);
        }
        return c;
    }

    Bare fetch(const QString &sql, const Params &params)
    {
        using namespace Firebird;
        Bare r;
        try {
            QElapsedTimer t;
            t.start();
            static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                                isc_tpb_wait};
            ITransaction *tra = m_att->startTransaction(&m_st, sizeof tpb, tpb);
            Preparado &p = prepara(sql, tra);
            std::vector<unsigned char> inBuf;
            if (p.inMeta) {
                inBuf.assign(p.inMeta->getMessageLength(&m_st), 0);
                for (unsigned i = 0; i < unsigned(p.nomes.size()); ++i) {
                    const Value v = params.value(p.nomes.at(int(i)));
                    short nulo = v.isNull() ? -1 : 0;
                    std::memcpy(inBuf.data() + p.inMeta->getNullOffset(&m_st, i), &nulo, 2);
                    if (v.isNull())
                        continue;
                    const QByteArray texto =
                        (v.holds<QDate>() ? v.get<QDate>().toString(Qt::ISODate) : valueAsString(v)).toLatin1().left(64);
                    const unsigned short l = static_cast<unsigned short>(texto.size());
                    unsigned char *dst = inBuf.data() + p.inMeta->getOffset(&m_st, i);
                    std::memcpy(dst, &l, 2);
                    std::memcpy(dst + 2, texto.constData(), l);
                }
            }
            std::vector<unsigned char> buf(p.outMeta->getMessageLength(&m_st));
            IResultSet *rs = p.stmt->openCursor(&m_st, tra, p.inMeta, p.inMeta ? inBuf.data() : nullptr, p.outMeta, 0);
            std::vector<char> segmento(32768);
            while (rs->fetchNext(&m_st, buf.data()) == IStatus::RESULT_OK) {
                ++r.rows;
                for (size_t i = 0; i < p.tipo.size(); ++i) {
                    short isNull;
                    std::memcpy(&isNull, buf.data() + p.nullOff[i], 2);
                    if (isNull)
                        continue;
                    if (p.tipo[i] == SQL_VARYING) {
                        unsigned short l;
                        std::memcpy(&l, buf.data() + p.off[i], 2);
                        r.rawBytes += l;
                    } else if (p.tipo[i] == SQL_BLOB) {
                        ISC_QUAD id;
                        std::memcpy(&id, buf.data() + p.off[i], sizeof id);
                        IBlob *blob = m_att->openBlob(&m_st, tra, &id, 0, nullptr);
                        unsigned lido = 0;
                        for (;;) {
                            const int s = blob->getSegment(&m_st, unsigned(segmento.size()), segmento.data(), &lido);
                            if (s != IStatus::RESULT_OK && s != IStatus::RESULT_SEGMENT)
                                break;
                            r.rawBytes += lido;
                        }
                        blob->close(&m_st);
                    } else {
                        r.rawBytes += p.len[i];
                    }
                }
            }
            rs->close(&m_st);
            tra->commit(&m_st);
            r.seconds = t.nsecsElapsed() / 1e9;
        } catch (const FbException &e) {
            falha(e);
        }
        return r;
    }

private:
    struct Preparado {
        Firebird::IStatement *stmt = nullptr;
        Firebird::IMessageMetadata *inMeta = nullptr; // one VARCHAR(64) per "?"
        Firebird::IMessageMetadata *outMeta = nullptr;
        QStringList nomes;
        std::vector<unsigned> tipo, off, nullOff, len;
    };

    Preparado &prepara(const QString &sql, Firebird::ITransaction *tra)
    {
        using namespace Firebird;
        auto it = m_preparados.find(sql);
        if (it != m_preparados.end())
            return it->second;
        const ParsedSql parsed = parseSqlParams(sql);
        Preparado p;
        p.nomes = parsed.names;
        const QByteArray texto = parsed.text.toUtf8();
        p.stmt = m_att->prepare(&m_st, tra, 0, texto.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
        p.outMeta = p.stmt->getOutputMetadata(&m_st);
        const unsigned n = p.outMeta->getCount(&m_st);
        for (unsigned i = 0; i < n; ++i) {
            p.tipo.push_back(p.outMeta->getType(&m_st, i) & ~1u);
            p.off.push_back(p.outMeta->getOffset(&m_st, i));
            p.nullOff.push_back(p.outMeta->getNullOffset(&m_st, i));
            p.len.push_back(p.outMeta->getLength(&m_st, i));
        }
        if (const unsigned nIn = unsigned(p.nomes.size()); nIn > 0) {
            IMetadataBuilder *b = m_master->getMetadataBuilder(&m_st, nIn);
            for (unsigned i = 0; i < nIn; ++i) {
                b->setType(&m_st, i, SQL_VARYING + 1);
                b->setLength(&m_st, i, 64);
                b->setCharSet(&m_st, i, 53); // WIN1252
            }
            p.inMeta = b->getMetadata(&m_st);
            b->release();
        }
        return m_preparados.emplace(sql, std::move(p)).first->second;
    }

    [[noreturn]] void falha(const Firebird::FbException &e)
    {
        char text[2048];
        m_master->getUtilInterface()->formatStatus(text, sizeof text, e.getStatus());
        std::fprintf(stderr, "bare fetch failed: %s\n", text);
        std::exit(1);
    }

    Firebird::IMaster *m_master;
    Firebird::ThrowStatusWrapper m_st;
    Firebird::IProvider *m_prov = nullptr;
    Firebird::IAttachment *m_att = nullptr;
    std::map<QString, Preparado> m_preparados;
};

// Runs of each side: the better of two (the first warms the page cache), or one with
// GENERATION_BENCH_PASSADAS=1 (a quicker look at a large N).
int passadas() { return qEnvironmentVariableIntValue("GENERATION_BENCH_PASSADAS") == 1 ? 1 : 2; }

// The statements in one session, the better of the passes.
Bare bareFetch(const QString &path, const std::vector<Consulta> &consultas, int vezes = passadas())
{
    Bare melhor;
    melhor.seconds = 1e30;
    for (int passada = 0; passada < vezes; ++passada) {
        BareSessao s(path);
        Bare total;
        const qint64 escritosAntes = bytesEscritos();
        const double cpuAntes = cpuProcesso();
        const double c0 = cpuThread();
        for (const Consulta &c : consultas)
            total += s.fetch(c.sql, c.params);
        total.cpu = cpuThread() - c0;
        total.contadores = s.contadores();
        total.contadores.escritos = bytesEscritos() - escritosAntes;
        total.contadores.cpu = cpuProcesso() - cpuAntes;
        if (total.seconds < melhor.seconds)
            melhor = total;
    }
    return melhor;
}

// ---------------------------------------------------------------- the layouts' own queries

// The statements of the layout's form of a writer that runs a query of its own, for the period;
// `conn` on the same database runs what the statements depend on (untimed). None: the writer
// runs the layout's form itself.
using FormaLiteral = std::function<std::vector<Consulta>(const Periodo &, Connection &)>;

// The payments of the month, then the item query of each row of the entity with QTDITENS
// above 0, as the layout's writer runs it.
std::vector<Consulta> pagamentoComItens(const Consulta &pagamentos, const QString &item, const Periodo &p, Connection &conn)
{
    std::vector<Consulta> r{pagamentos};
    const auto linhas = conn.select(pagamentos.sql, pagamentos.params);
    const auto valor = [&linhas](RowId linha, const QString &nome) {
        return linhas->value(linha, linhas->fieldIndex(nome));
    };
    for (RowId linha = 0; linha < linhas->rowCount(); ++linha) {
        if (valueAsInteger(valor(linha, u"EMPRESA"_s)) != p.empresa || valueAsInteger(valor(linha, u"QTDITENS"_s)) <= 0)
            continue;
        Consulta c{item, {}};
        for (const QString &nome : {u"NEMPG"_s, u"ORDPG"_s, u"CONTA"_s, u"AGENCIA"_s, u"BANCO"_s})
            c.params.set(nome, valueAsString(valor(linha, nome)));
        r.push_back(std::move(c));
    }
    return r;
}

// What the literal side of a writer was estimated from: the time of the statements run times
// this factor (1: every statement ran).
double escalaLiteral = 1;

// The current-account detail accounts of the month, then each account's detail statement of
// the chosen entity, as the layout's writer runs them (the plan's lists of the account's kind;
// none for an account whose kind has no lists). Each of those reads the month's whole journal,
// so at a large N they take long: GENERATION_BENCH_LITERAL_CONTAS=K runs K of them, spread
// over the accounts, and scales the time to all of them.
std::vector<Consulta> movconDetalheLiteral(const Periodo &p, Connection &conn)
{
    const Consulta contas = literal::contasMovconDetalhe(p);
    std::vector<Consulta> r{contas};
    const pcasp::IPCASPPtr plano = writers2024::PCASP_OBJ;
    if (!plano)
        return r;
    const auto linhas = conn.select(contas.sql, contas.params);
    const auto valor = [&linhas](RowId linha, const QString &nome) {
        return valueAsString(linhas->value(linha, linhas->fieldIndex(nome)));
    };
    for (RowId linha = 0; linha < linhas->rowCount(); ++linha) {
        const QString cc = valor(linha, u"CC"_s);
        const int tipo = writers2024::contacorrente::tipoDaEspecificacao(cc);
        if (valor(linha, u"EMPRESA"_s).toLongLong() != p.empresa || tipo < 0)
            continue;
        const pcasp::CamposValue s = plano->GetCampos_ContaCorrente(tipo, u"S"_s);
        const pcasp::CamposValue g = plano->GetCampos_ContaCorrente(tipo, u"G"_s);
        if (!s.isText() || !g.isText() || s.text().trimmed().isEmpty() || g.text().trimmed().isEmpty())
            continue;
        r.push_back(literal::detalheMovconDetalhe(s.text(), g.text(), p, cc, valor(linha, u"BALCO"_s), p.empresa));
    }
    const qsizetype nContas = qsizetype(r.size()) - 1;
    const qsizetype amostra = qEnvironmentVariableIntValue("GENERATION_BENCH_LITERAL_CONTAS");
    if (amostra > 0 && amostra < nContas) {
        std::vector<Consulta> parte{r.front()};
        for (qsizetype i = 0; i < amostra; ++i)
            parte.push_back(r[std::size_t(1 + i * nContas / amostra)]);
        escalaLiteral = double(nContas) / double(amostra);
        std::fprintf(stderr, "  MOVCONDETALHE literal: %lld of %lld accounts' statements, time scaled by %.2f\n",
                     qlonglong(amostra), qlonglong(nContas), escalaLiteral);
        return parte;
    }
    return r;
}

std::optional<FormaLiteral> formaLiteral(const QString &tipo, int ano)
{
    const auto uma = [](Consulta c) { return std::vector<Consulta>{std::move(c)}; };
    // every edition takes these from the 2025 writers
    if (tipo == u"PROGRAMATRABALHO")
        return [=](const Periodo &p, Connection &) { return uma(literal::programaTrabalho(p)); };
    if (tipo == u"NOTAFISCAL")
        return [=](const Periodo &p, Connection &) { return uma(literal::notaFiscal(p)); };
    if (tipo == u"ACAOGOVERNO")
        return [=](const Periodo &p, Connection &) { return uma(literal::acoes(p)); };
    // the fixed-width edition runs the rest of its layouts' queries as written (its own monthly
    // changes of appropriations, payments without an item query, no programme indicators)
    if (ano < 2000)
        return std::nullopt;
    const generator::escritores::OpcoesConsulta fonte{.colunasPortal = ano >= 2025, .fonteStn = ano < 2025};
    if (tipo == u"MOVDOTMENSAL")
        return [=](const Periodo &p, Connection &) { return uma(literal::movDotMensal(p, fonte)); };
    if (tipo == u"INDICADORPROGRAMA")
        return [=](const Periodo &p, Connection &) { return uma(literal::programas(p)); };
    if (tipo == u"MOVCONDETALHE")
        return [](const Periodo &p, Connection &conn) { return movconDetalheLiteral(p, conn); };
    if (tipo == u"PAGAMENTOMENSAL")
        return [ano](const Periodo &p, Connection &conn) {
            return pagamentoComItens(literal::pagamentoMensal(p, ano >= 2025),
                                     ano >= 2025 ? literal::itemPagamento2025() : literal::itemPagamento2024(), p, conn);
        };
    // the 2024 form selects its own retentions
    if (tipo == u"RETENCAOEMPENHO" && ano >= 2025)
        return [=](const Periodo &p, Connection &) { return uma(literal::retencaoEmpenho(p)); };
    return std::nullopt;
}

// ---------------------------------------------------------------- the engine's side

// The window without widgets; the memo keeps nothing.
class TelaBench : public testgen::FakeTela {
public:
    void adicionaLinhaMemo(const QString &) override {}
};

// The size of the file and its records: the objects of its one JSON array, or its lines (the
// fixed-width edition: one record per line, CR LF after each, no bytes without rows).
struct Arquivo {
    qint64 bytes = 0;
    qint64 registros = 0;
};
Arquivo arquivo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // read in pieces, not whole: a file of hundreds of megabytes read at once would count as the
    // writer's memory (the sampler's peak is taken after this)
    Arquivo r;
    QByteArray inicio, cauda, trecho;
    qint64 objetos = 0, linhas = 0;
    for (;;) {
        trecho = f.read(1 << 20);
        if (trecho.isEmpty())
            break;
        r.bytes += trecho.size();
        if (inicio.size() < 2)
            inicio += trecho.left(2 - inicio.size());
        // the bytes before the piece, one fewer than the separator has, so that a separator split
        // between pieces counts once
        const QByteArray juntos = cauda + trecho;
        objetos += juntos.count("},{");
        linhas += juntos.sliced(std::max<qsizetype>(0, cauda.size() - 1)).count("\r\n");
        cauda = juntos.right(2);
    }
    if (r.bytes == 0 || inicio.startsWith("[]"))
        return r;
    r.registros = inicio.startsWith('[') ? objetos + 1 : linhas;
    return r;
}

struct Medida {
    QString tipo;
    double geracao = 0;
    double cpuGeracao = 0; // of the better run
    Bare bare;
    double literal = 0;
    bool temLiteral = false;
    qint64 escritas = 0; // rows of the chosen entity, written to the file
    long memoriaKb = 0;  // resident growth while the writer ran
    long memoriaBareKb = 0;
};

// Whether the window can tick the writer's type: a list of its table of items offers it.
bool marcavel(const QString &tipo)
{
    const generator::ItemGerar *item = generator::itemGerar(tipo);
    return item && item->naJanela;
}

// The engine of the exercise on a program folder, the plan's writers run one at a time.
class Motor {
public:
    Motor(const Pasta &pasta, int ano, int mes) : m_pasta(pasta)
    {
        if (!m_mensagens.shown().empty())
            throw platform::Exception(m_mensagens.shown().front().text);
        m_engine = programa::motorDaEdicao(ano, nullptr);
        TdmGerarBase &motor = *m_engine;
        m_tela.pastaAtual = m_saida.path() + u'/';
        for (const auto &grupo : motor.edicao().plano())
            for (const auto &e : grupo.escritores)
                if (marcavel(e.escritor.tipo))
                    m_tela.tipos({e.escritor.tipo});
        motor.tela = &m_tela;
        motor.aoErro = [this](std::exception_ptr p) {
            try {
                std::rethrow_exception(p);
            } catch (const std::exception &e) {
                m_falha = QString::fromUtf8(e.what());
            }
        };
        motor.definePeriodo({1, mes, ano});
        motor.reiniciaLog();
        motor.cdsPPA.open();
    }

    TdmGerarBase &motor() { return *m_engine; }
    double ultimaCpu() const { return m_cpu; } // of the last run, in the calling thread
    Periodo periodo() const { return m_engine->periodo(); }

    // The writer once: its time, the statements it ran and its file.
    double roda(const generator::GrupoPlano &grupo, const generator::escritores::Escritor &e,
                std::vector<Consulta> *consultas, Arquivo *saida)
    {
        TdmGerarBase &motor = *m_engine;
        motor.TipoREM = grupo.TipoREM;
        motor.CDS.close();
        if (consultas) {
            consultas->clear();
            setSelectObserver([consultas](const QString &sql, const Params &params) {
                consultas->push_back({sql, params});
            });
        }
        QElapsedTimer g;
        g.start();
        const double c0 = cpuThread();
        const bool ok = motor.executaGeracao([&] { generator::escritores::executaEscritor(motor, e); });
        const double s = g.nsecsElapsed() / 1e9;
        m_cpu = cpuThread() - c0;
        setSelectObserver(nullptr);
        if (!ok || !m_falha.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(e.tipo), qPrintable(m_falha));
            std::exit(1);
        }
        if (saida)
            *saida = arquivo(m_tela.pastaAtual + e.tipo.toLower() + motor.edicao().extensao().toLower());
        motor.reiniciaLog(); // findings do not pile up between runs
        motor.CDS.close();
        return s;
    }

private:
    const Pasta &m_pasta;
    platform::ui::RecordingMessageService m_mensagens;
    platform::ui::ScopedMessageService m_guarda{m_mensagens};
    TDM m_dm;
    std::unique_ptr<TdmGerarBase> m_engine;
    TelaBench m_tela;
    testsupport::TempDir m_saida;
    QString m_falha;
    double m_cpu = 0;
};

// The fixed cost of a writer: each writer of the plan twice on the suite's schema and seed in
// December, the better of the two; among those whose file came out empty, the slowest and the
// median.
void custoFixo(int ano)
{
    testsupport::TempDir pasta;
    const QString base = pasta.file(u"VAZIA.FDB"_s);
    testsupport::runCreateDb(base, testsupport::accountingSql());
    if (ano < 2025) {
        QFile f(testsupport::fixture(u"accounting/ex2024/sem_2025.sql"_s));
        f.open(QIODevice::ReadOnly);
        testsupport::isql(base, QString::fromUtf8(f.readAll()) + u"\nUPDATE CADCLI SET MEXER = '%1';\nCOMMIT;\n"_s.arg(ano));
    }
    Pasta pastaVazia(base, ano);
    Motor m(pastaVazia, ano, 12);
    std::vector<std::pair<double, QString>> vazios;
    for (const auto &grupo : m.motor().edicao().plano()) {
        for (const auto &e : grupo.escritores) {
            if (!marcavel(e.escritor.tipo))
                continue;
            double melhor = 1e30;
            Arquivo a;
            for (int rodada = 0; rodada < 2; ++rodada)
                melhor = std::min(melhor, m.roda(grupo, e.escritor, nullptr, &a));
            if (a.registros == 0)
                vazios.emplace_back(melhor, e.escritor.tipo);
        }
    }
    if (vazios.empty())
        return;
    std::sort(vazios.begin(), vazios.end());
    std::printf("empty result, fixed cost of a writer: slowest %.1f ms (%s), median %.1f ms, of %zu writers\n",
                vazios.back().first * 1000, qPrintable(vazios.back().second), vazios[vazios.size() / 2].first * 1000,
                vazios.size());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const qint64 n = argc > 1 ? std::atoll(argv[1]) : 100000;
    const int ano = argc > 2 ? std::atoi(argv[2]) : 2025;
    if (n < 100 || n > 5000000 || (ano != 2024 && ano != 2025 && (ano < 1901 || ano > 1999))) {
        std::fprintf(stderr, "uso: generation_bench [N] [EXERCICIO]   (N de 100 a 5000000, 100000 se omitido; "
                             "exercício 2025, 2024 ou anterior a 2000 (leiaute de largura fixa), 2025 se omitido)\n");
        return 2;
    }
    setEncerraPrograma([](int codigo) { std::exit(codigo); });
    TDM::setVerificaBibliotecaCliente(nullptr);

    try {
        // GENERATION_BENCH_USA=PATH: a database built before (GENERATION_BENCH_BASE) for the same N
        // and exercise, copied into the program folder instead of built again; no fixed cost
        const QString pronta = qEnvironmentVariable("GENERATION_BENCH_USA");
        if (qEnvironmentVariableIsEmpty("GENERATION_BENCH_BASE") && pronta.isEmpty())
            custoFixo(ano);

        testsupport::TempDir modelo;
        const QString base = pronta.isEmpty() ? modelo.file(u"SINTETICA.FDB"_s) : pronta;
        QElapsedTimer t;
        t.start();
        if (pronta.isEmpty())
            constroiBase(base, {n, ano});
        std::printf("N: %lld rows per large table, exercise %d (database %s in %.1f s)\n", n, ano,
                    pronta.isEmpty() ? "built" : "given", t.nsecsElapsed() / 1e9);
        // a copy of the synthetic database for a look of one's own, and nothing else run
        if (const QString copia = qEnvironmentVariable("GENERATION_BENCH_BASE"); !copia.isEmpty()) {
            testsupport::copyDatabase(base, copia);
            return 0;
        }

        Pasta pasta(base, ano);
        Motor m(pasta, ano, 1);
        Connection conn;
        conn.params().database = pasta.exercicio();
        conn.params().user = QString::fromLatin1(testsupport::kDbUser);
        conn.params().password = QString::fromLatin1(testsupport::kDbPassword);

        Amostrador amostras;
        std::vector<Medida> medidas;
        // GENERATION_BENCH_ESCRITORES=A,B: only those writers (the month lines then sum just them)
        const QStringList so = qEnvironmentVariable("GENERATION_BENCH_ESCRITORES").split(u',', Qt::SkipEmptyParts);
        for (const auto &grupo : m.motor().edicao().plano()) {
            for (const auto &e : grupo.escritores) {
                if (!marcavel(e.escritor.tipo) || (!so.isEmpty() && !so.contains(e.escritor.tipo)))
                    continue;
                Medida md;
                md.tipo = e.escritor.tipo;
                md.geracao = 1e30;
                std::vector<Consulta> consultas;
                // the better of the runs of each side; the sides take turns, so that a spell of
                // a slower machine does not fall on one side only
                md.bare.seconds = 1e30;
                for (int rodada = 0; rodada < passadas(); ++rodada) {
                    const long antes = rssKb();
                    amostras.reset();
                    Arquivo a;
                    const double s = m.roda(grupo, e.escritor, &consultas, &a);
                    if (s < md.geracao) {
                        md.geracao = s;
                        md.cpuGeracao = m.ultimaCpu();
                    }
                    md.memoriaKb = std::max(md.memoriaKb, amostras.maximo() - antes);
                    md.escritas = a.registros;
                    const long antesBare = rssKb();
                    amostras.reset();
                    const Bare b = bareFetch(pasta.exercicio(), consultas, 1);
                    md.memoriaBareKb = std::max(md.memoriaBareKb, amostras.maximo() - antesBare);
                    if (b.seconds < md.bare.seconds)
                        md.bare = b;
                }
                if (qEnvironmentVariableIsSet("GENERATION_BENCH_SQL"))
                    for (const Consulta &c : consultas)
                        std::fprintf(stderr, "%s\n", qPrintable(c.sql));
                md.literal = md.bare.seconds;
                // GENERATION_BENCH_SEM_LITERAL=1: the engine and the bare side only (the layouts'
                // own forms of some writers take minutes at a large N)
                const auto forma = qEnvironmentVariableIntValue("GENERATION_BENCH_SEM_LITERAL") == 1
                                       ? std::nullopt
                                       : formaLiteral(md.tipo, ano);
                if (forma) {
                    md.temLiteral = true;
                    escalaLiteral = 1;
                    md.literal = bareFetch(pasta.exercicio(), (*forma)(m.periodo(), conn)).seconds * escalaLiteral;
                }
                std::fprintf(stderr, "  %s: %lld rows, %.2f s (bare %.2f s, literal %.2f s); cpu %.2f s (bare %.2f s)\n",
                             qPrintable(md.tipo), md.bare.rows, md.geracao, md.bare.seconds, md.literal, md.cpuGeracao,
                             md.bare.cpu);
                if (qEnvironmentVariableIsSet("GENERATION_BENCH_CONTADORES")) {
                    const Contadores &c = md.bare.contadores;
                    std::fprintf(stderr,
                                 "  %s bare: %lld page fetches, %lld page reads, %lld + %lld records (table order + "
                                 "index), %.1f MB written, %.2f s CPU\n",
                                 qPrintable(md.tipo), c.fetches, c.leituras, c.registrosSeq, c.registrosIdx,
                                 c.escritos / 1048576.0, c.cpu);
                }
                medidas.push_back(md);
            }
        }
        conn.close();

        std::printf("%-26s %9s %9s %10s %12s %10s %12s %7s %10s %9s %9s %9s\n", "writer", "rows", "written", "gen s",
                    "gen rows/s", "bare s", "bare rows/s", "ratio", "literal s", "raw MB", "gen MB", "bare MB");
        double pior = 0, somaGeracao = 0, somaBare = 0, somaLiteral = 0;
        const Medida *maior = nullptr;
        long maiorMem = 0;
        QStringList semLinhas;
        for (const Medida &md : medidas) {
            somaGeracao += md.geracao;
            somaBare += md.bare.seconds;
            somaLiteral += md.literal;
            maiorMem = std::max(maiorMem, md.memoriaKb);
            if (md.bare.rows == 0) {
                semLinhas << md.tipo;
                continue;
            }
            const double r = md.geracao / md.bare.seconds;
            pior = std::max(pior, r);
            if (!maior || md.bare.rawBytes > maior->bare.rawBytes)
                maior = &md;
            std::printf("%-26s %9lld %9lld %10.3f %12.0f %10.3f %12.0f %7.2f %9.3f%s %9.2f %9.1f %9.1f\n",
                        qPrintable(md.tipo), md.bare.rows, md.escritas, md.geracao, md.bare.rows / md.geracao,
                        md.bare.seconds, md.bare.rows / md.bare.seconds, r, md.literal, md.temLiteral ? "*" : " ",
                        md.bare.rawBytes / 1048576.0, md.memoriaKb / 1024.0, md.memoriaBareKb / 1024.0);
        }
        std::printf("(* the layout's own query, which the writer replaces by an equivalent one)\n");
        if (!semLinhas.isEmpty()) {
            std::printf("no rows in the synthetic database (left out of the ratio): %s\n",
                        qPrintable(semLinhas.join(u", "_s)));
        }
        if (maior) {
            std::printf("memory: largest raw result %.2f MB (%s); largest growth during a writer %.1f MB (%.2f x that "
                        "result); peak resident %.1f MB\n",
                        maior->bare.rawBytes / 1048576.0, qPrintable(maior->tipo), maiorMem / 1024.0,
                        maiorMem * 1024.0 / double(std::max<qint64>(1, maior->bare.rawBytes)), peakKb() / 1024.0);
        }
        std::printf("month: generation %.2f s, bare fetch of the statements run %.2f s, bare fetch of the layouts' "
                    "queries %.2f s\n",
                    somaGeracao, somaBare, somaLiteral);
        std::printf("generation/bare: %.2f\n", pior);
        std::printf("month/literal: %.2f\n", somaGeracao / somaLiteral);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
