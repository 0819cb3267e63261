// fetch_bench [ROWS]: fetches a result shaped like a writer's query (20 columns of text, dates
// and amounts; 1,000,000 rows by default) into a dataset, and the same result with the bare
// client API, and prints rows per second and memory. The last line is "layer/bare: R".
#include "bench_memoria.h"
#include "platform/db/dataset.h"

#include <firebird/Interface.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

using namespace platform::db;

namespace {

// Both sides attach with these credentials, so the dataset and the bare fetch read the same
// database as the same user.
const char *kUser = "REVIZEDIVU8";
const char *kPassword = "lurn";

// Written to schema.sql and passed to create_db.sh; its twenty columns are, in order, the select
// list of kQuery.
const char *kSchema = R"(
CREATE TABLE EMPENHOS (
  ID INTEGER NOT NULL,
  EMPRESA INTEGER,
  NEMPG VARCHAR(20),
  ANO CHAR(4),
  CPF_CNPJ VARCHAR(18),
  FORNECEDOR VARCHAR(80),
  HISTORICO VARCHAR(200),
  UNIDADE VARCHAR(10),
  FUNCAO CHAR(2),
  PROGRAMA VARCHAR(10),
  ELEMENTO VARCHAR(20),
  FONTE VARCHAR(10),
  DTEMP DATE,
  DTLIQ DATE,
  DTPAG DATE,
  VALOR NUMERIC(18,2),
  VLANULADO NUMERIC(18,2),
  VLLIQUIDADO NUMERIC(18,2),
  VLPAGO NUMERIC(18,2),
  VLRETIDO NUMERIC(18,2)
);
)";

// Rows made by the engine itself, so that filling is quick.
const char *kFill = R"(
EXECUTE BLOCK AS
  DECLARE N INTEGER = %1;
  DECLARE I INTEGER = 0;
BEGIN
  WHILE (I < N) DO
  BEGIN
    INSERT INTO EMPENHOS VALUES (
      :I, MOD(:I, 3) + 1, 'EMP' || LPAD(:I, 10, '0'), '2025',
      LPAD(MOD(:I * 7919, 99999999999), 11, '0'),
      'FORNECEDOR AÇÃO Nº ' || :I || ' LTDA',
      'PAGAMENTO REFERENTE À AQUISIÇÃO DE MATERIAL DE CONSUMO PARA A SECRETARIA MUNICIPAL, EMPENHO ' || :I,
      '02.01', '04', '0004', '3.3.90.30.00', '1.500.0000',
      DATEADD(MOD(:I, 365) DAY TO DATE '2025-01-01'), DATEADD(MOD(:I, 365) + 3 DAY TO DATE '2025-01-01'),
      CASE WHEN MOD(:I, 5) = 0 THEN NULL ELSE DATEADD(MOD(:I, 365) + 9 DAY TO DATE '2025-01-01') END,
      (MOD(:I * 31, 1000000) + 0.37), 0, (MOD(:I * 31, 1000000) + 0.37), MOD(:I * 17, 50000) + 0.05,
      MOD(:I, 97) + 0.99);
    I = I + 1;
  END
END
)";

// No WHERE clause, so both sides read every row that kFill inserted; main compares their row
// counts before printing any timing.
const char *kQuery = "SELECT ID, EMPRESA, NEMPG, ANO, CPF_CNPJ, FORNECEDOR, HISTORICO, UNIDADE, FUNCAO, PROGRAMA, "
                     "ELEMENTO, FONTE, DTEMP, DTLIQ, DTPAG, VALOR, VLANULADO, VLLIQUIDADO, VLPAGO, VLRETIDO "
                     "FROM EMPENHOS";

// What one bare fetch measured.
struct BareResult {
    double seconds = 0;
    qint64 rows = 0;
    qint64 rawBytes = 0; // bytes of the values: text lengths, 4 per integer or date, 8 per amount
};

// The same fetch through the client API alone: rows into the message buffer, nothing kept.
BareResult bareFetch(const QString &path)
{
    using namespace Firebird;
    IMaster *master = fb_get_master_interface();
    // ThrowStatusWrapper turns any error status into an FbException, caught below, where the
    // message is printed and the process exits; a failed fetch therefore never returns a partial
    // result.
    ThrowStatusWrapper st(master->getStatus());
    BareResult r;
    try {
        IXpbBuilder *dpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, kUser);
        dpb->insertString(&st, isc_dpb_password, kPassword);
        dpb->insertString(&st, isc_dpb_lc_ctype, "WIN1252");
        IProvider *prov = master->getDispatcher();
        const QByteArray p = path.toUtf8();
        IAttachment *att = prov->attachDatabase(&st, p.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        dpb->dispose();
        // The timer starts after the attachment, so attach time is left out and only transaction
        // start, prepare, fetch and commit are timed.
        QElapsedTimer t;
        t.start();
        static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                            isc_tpb_wait};
        ITransaction *tra = att->startTransaction(&st, sizeof tpb, tpb);
        IStatement *stmt = att->prepare(&st, tra, 0, kQuery, 3, IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata *meta = stmt->getOutputMetadata(&st);
        std::vector<unsigned char> buf(meta->getMessageLength(&st));
        const unsigned n = meta->getCount(&st);
        std::vector<unsigned> type(n), off(n), nullOff(n), len(n);
        for (unsigned i = 0; i < n; ++i) {
            // Clearing the low bit, which marks a nullable column, lets SQL_VARYING and SQL_TEXT
            // compare equal whether or not the column allows NULL.
            type[i] = meta->getType(&st, i) & ~1u;
            off[i] = meta->getOffset(&st, i);
            nullOff[i] = meta->getNullOffset(&st, i);
            len[i] = meta->getLength(&st, i);
        }
        IResultSet *rs = stmt->openCursor(&st, tra, nullptr, nullptr, meta, 0);
        while (rs->fetchNext(&st, buf.data()) == IStatus::RESULT_OK) {
            ++r.rows;
            for (unsigned i = 0; i < n; ++i) {
                short isNull;
                // A nonzero 2-byte indicator means NULL, which adds nothing to rawBytes; with the
                // fill, DTPAG is NULL on every fifth row.
                std::memcpy(&isNull, buf.data() + nullOff[i], 2);
                if (isNull)
                    continue;
                // A VARCHAR's first two bytes hold its actual length, so NEMPG 'EMP0000000001'
                // counts 13 bytes, not its declared 20.
                if (type[i] == SQL_VARYING) {
                    unsigned short l;
                    std::memcpy(&l, buf.data() + off[i], 2);
                    r.rawBytes += l;
                } else if (type[i] == SQL_TEXT) {
                    r.rawBytes += len[i];
                } else {
                    // Fixed-size values count their message width: 4 for INTEGER and DATE, 8 for
                    // NUMERIC(18,2).
                    r.rawBytes += len[i];
                }
            }
        }
        // The cursor is closed and the metadata and statement released before the commit; the time
        // is taken after the commit, so the commit is included.
        rs->close(&st);
        meta->release();
        stmt->release();
        tra->commit(&st);
        r.seconds = t.nsecsElapsed() / 1e9;
        att->detach(&st);
        prov->release();
    } catch (const FbException &e) {
        char text[2048];
        master->getUtilInterface()->formatStatus(text, sizeof text, e.getStatus());
        std::fprintf(stderr, "bare fetch failed: %s\n", text);
        std::exit(1);
    }
    st.dispose();
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A non-numeric argument gives 0 from atoll and is rejected just below, as is a negative
    // count.
    const qint64 rows = argc > 1 ? std::atoll(argv[1]) : 1000000;
    if (rows <= 0) {
        std::fprintf(stderr, "uso: fetch_bench [LINHAS]\n");
        return 2;
    }
    // The temporary directory, the database inside it included, is removed when dir goes out of
    // scope at the end of main.
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/vazerav-bench-XXXXXX"));
    if (!dir.isValid())
        return 1;
    // Set before the first attachment, so that the lock and temporary files of the engine this
    // process uses go under the benchmark's own directory.
    setenv("FIREBIRD_LOCK", dir.path().toLocal8Bit().constData(), 1);
    setenv("FIREBIRD_TMP", dir.path().toLocal8Bit().constData(), 1);

    // database
    const QString db = dir.filePath(QStringLiteral("BENCH.FDB"));
    const QString schema = dir.filePath(QStringLiteral("schema.sql"));
    {
        QFile f(schema);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(kSchema);
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), {QStringLiteral(VAZERAV_SOURCE_DIR "/scripts/create_db.sh"), db, schema});
    // Waits up to 120 s; a timeout or a nonzero exit code ends with the script's merged output on
    // stderr.
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        std::fprintf(stderr, "create_db.sh failed: %s\n", p.readAll().constData());
        return 1;
    }
    Connection conn;
    conn.params().database = db;
    conn.params().user = QString::fromLatin1(kUser);
    conn.params().password = QString::fromLatin1(kPassword);
    conn.params().trimChar = true;
    try {
        QElapsedTimer t;
        t.start();
        // Parameter checking is off only for the fill block, which refers to its local variable as
        // :I, and is back on before the measured query.
        conn.setParamCheck(false);
        // %1 becomes the row count, e.g. N = 1000000 for the default.
        conn.execute(QString::fromUtf8(kFill).arg(rows));
        conn.setParamCheck(true);
        std::printf("rows: %lld (filled in %.1f s)\n", rows, t.nsecsElapsed() / 1e9);

        // warm the page cache, then take the better of two runs of each
        bareFetch(db);
        BareResult bare = bareFetch(db);
        // A large starting value, so the first run's time always becomes the minimum.
        double layerSeconds = 1e30;
        long layerKb = 0;
        qint64 layerRows = 0;
        std::size_t storeBytes = 0;
        for (int run = 0; run < 2; ++run) {
            // Taken before the Query exists, so the growth measured after open() covers the rows
            // the dataset holds.
            const long before = rssKb();
            Query q(QStringLiteral("SQL1"), &conn);
            q.setSQL(QString::fromLatin1(kQuery));
            QElapsedTimer lt;
            lt.start();
            q.open();
            // Only open() is timed; the row-count check below holds only if open() has fetched
            // every row by the time it returns.
            layerSeconds = std::min(layerSeconds, lt.nsecsElapsed() / 1e9);
            layerRows = q.recordCount();
            layerKb = std::max(layerKb, rssKb() - before);
            // Read before close(); the printed dataset size is that of the second run.
            storeBytes = q.store()->memoryUsed();
            q.close();
            // The bare runs alternate with the layer runs, so bare.seconds is the best of three
            // timed fetches: the one before the loop and one per pass.
            const BareResult again = bareFetch(db);
            if (again.seconds < bare.seconds)
                bare.seconds = again.seconds;
        }
        if (layerRows != bare.rows) {
            std::fprintf(stderr, "row counts differ: layer %lld, bare %lld\n", layerRows, bare.rows);
            return 1;
        }
        // rawBytes counts only the values' own bytes, as measured in bareFetch; e.g. a dataset of
        // 300 MB over 150 MB of raw data prints "2.00 x raw".
        const double rawMb = bare.rawBytes / 1048576.0;
        std::printf("bare:  %.3f s, %.0f rows/s\n", bare.seconds, bare.rows / bare.seconds);
        std::printf("layer: %.3f s, %.0f rows/s\n", layerSeconds, layerRows / layerSeconds);
        std::printf("memory: raw data %.1f MB; dataset %.1f MB (%.2f x raw); resident growth %.1f MB; "
                    "peak resident %.1f MB\n",
                    rawMb, storeBytes / 1048576.0, storeBytes / double(bare.rawBytes), layerKb / 1024.0, peakKb() / 1024.0);
        // Above 1 when the dataset is slower: 1.5 s against 1.0 s prints "layer/bare: 1.50".
        std::printf("layer/bare: %.2f\n", layerSeconds / bare.seconds);
    } catch (const platform::Exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
