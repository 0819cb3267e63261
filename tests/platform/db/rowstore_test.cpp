// The records' arena and the process-wide supply of its chunks: records intact over many chunks
// and over chunks that held an earlier store's records, the chunks given back kept for the next
// stores up to the largest result, made ready ahead of a growing store, and given back to the
// system when asked or when idle; stores filled on several threads at once.
#include "platform/db/rowstore.h"
#include "platform/db/fieldconv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace platform::db;
using namespace std::chrono_literals;

namespace {

constexpr std::size_t kChunk = RecordArena::kChunkSize;

std::unique_ptr<RowStore> novaLoja()
{
    QList<FieldDef> defs(3);
    defs[0].name = QStringLiteral("ID");
    defs[0].type = FieldType::Integer;
    defs[1].name = QStringLiteral("TEXTO");
    defs[1].type = FieldType::String;
    defs[1].size = 1 << 20;
    defs[2].name = QStringLiteral("VALOR");
    defs[2].type = FieldType::Decimal;
    defs[2].precision = 18;
    defs[2].scale = 2;
    return std::make_unique<RowStore>(defs);
}

// A text of a length and content that depend on the row and on the fill, so that a record
// overwritten or read from another store's chunk shows.
std::string textoDa(int linha, int semente)
{
    const std::size_t tamanho = std::size_t((linha * 37 + semente) % 300);
    std::string t(tamanho, char('A' + (linha + semente) % 26));
    if (!t.empty())
        t.back() = char('0' + linha % 10);
    return t;
}

// Fills a store (from its row count on) with rows over about `bytes` of records; every `grande`-th row (0: none) with a text
// larger than a quarter of a chunk, which takes a block of its own.
int enche(RowStore &loja, std::size_t bytes, int semente, int grande = 0)
{
    RecordBuilder b(loja);
    int n = int(loja.rowCount());
    while (loja.arena().bytesReserved() < bytes) {
        b.clear();
        b.setInt(0, n);
        const std::string t =
            grande > 0 && n % grande == grande - 1 ? std::string(kChunk / 3 + std::size_t(n), 'G') : textoDa(n, semente);
        b.setLatin(1, t.data(), t.size());
        if (n % 7 != 0)
            b.setDecimalUnits(2, std::int64_t(n) * 1000 + semente);
        loja.appendRecord(b.finish(loja.arena()), RowState::Unmodified);
        ++n;
    }
    return n;
}

// The first row that does not read back as written, or -1.
int primeiraErrada(const RowStore &loja, int semente, int grande = 0)
{
    for (RowId r = 0; r < loja.rowCount(); ++r) {
        const int n = int(r);
        const std::string t =
            grande > 0 && n % grande == grande - 1 ? std::string(kChunk / 3 + std::size_t(n), 'G') : textoDa(n, semente);
        QByteArrayView bytes;
        if (loja.value(r, 0).get<qint64>() != n || !loja.recordWin1252(loja.record(r), 1, bytes)
            || bytes != QByteArrayView(t.data(), qsizetype(t.size())) || loja.isNull(r, 2) != (n % 7 == 0)
            || (n % 7 != 0 && valueAsDecimal(loja.value(r, 2)).units() != std::int64_t(n) * 1000 + semente))
            return n;
    }
    return -1;
}

template<class Cond>
bool aguarda(Cond cond)
{
    for (int i = 0; i < 500; ++i) {
        if (cond())
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return cond();
}

class ChunkSupplyTest : public testing::Test {
protected:
    void SetUp() override
    {
        RecordArena::releasePool();
        RecordArena::setPoolIdleTime(60s);
    }
    void TearDown() override
    {
        RecordArena::setPoolIdleTime(10s);
        RecordArena::releasePool();
    }
};

} // namespace

TEST_F(ChunkSupplyTest, RecordsReadBackOverManyChunksAndOverReusedOnes)
{
    // large records among the small ones, so that own blocks and chunks alternate
    auto primeira = novaLoja();
    enche(*primeira, 40 * kChunk, 1, 500);
    EXPECT_EQ(primeiraErrada(*primeira, 1, 500), -1);
    primeira.reset();
    ASSERT_GE(RecordArena::poolState().readyChunks, 16u);

    // the next store writes over chunks that hold the first one's records
    auto segunda = novaLoja();
    enche(*segunda, 40 * kChunk, 2);
    EXPECT_EQ(primeiraErrada(*segunda, 2), -1);
    segunda->clearRows();
    EXPECT_EQ(segunda->arena().bytesReserved(), 0u);
    enche(*segunda, 3 * kChunk, 3);
    EXPECT_EQ(primeiraErrada(*segunda, 3), -1);
}

TEST_F(ChunkSupplyTest, KeepsWhatStoresGiveBackUpToTheLargestResult)
{
    // a store of one chunk: no growth, so nothing made ahead; its chunk is kept and reused
    auto pequena = novaLoja();
    enche(*pequena, 1, 1);
    EXPECT_EQ(pequena->arena().bytesReserved(), kChunk);
    EXPECT_EQ(RecordArena::poolState().readyChunks, 0u);
    pequena.reset();
    EXPECT_EQ(RecordArena::poolState().readyChunks, 1u);
    EXPECT_EQ(RecordArena::poolState().capChunks, 1u);

    // two small stores at once: the second chunk goes past the cap of one
    auto a = novaLoja(), b = novaLoja();
    enche(*a, 1, 1);
    EXPECT_EQ(RecordArena::poolState().readyChunks, 0u);
    enche(*b, 1, 1);
    a.reset();
    b.reset();
    EXPECT_EQ(RecordArena::poolState().readyChunks, 1u);

    // a large result raises the cap to its size; all of its chunks are kept
    auto grande = novaLoja();
    enche(*grande, 40 * kChunk, 4);
    const std::size_t usados = grande->arena().bytesReserved() / kChunk;
    grande.reset();
    EXPECT_EQ(RecordArena::poolState().capChunks, usados);
    EXPECT_EQ(RecordArena::poolState().readyChunks, usados);

    // the next store takes from them instead of mapping fresh memory
    auto seguinte = novaLoja();
    enche(*seguinte, 10 * kChunk, 5);
    const std::size_t restantes = usados - seguinte->arena().bytesReserved() / kChunk;
    // (a chunk the helper was making ready for the large store may have joined them since)
    EXPECT_GE(RecordArena::poolState().readyChunks, restantes);
    EXPECT_LE(RecordArena::poolState().readyChunks, restantes + 1);
    EXPECT_EQ(primeiraErrada(*seguinte, 5), -1);
}

TEST_F(ChunkSupplyTest, MakesChunksReadyAheadOfAGrowingStore)
{
    auto loja = novaLoja();
    enche(*loja, 1, 1);
    EXPECT_FALSE(RecordArena::poolState().helperRunning); // a store of one chunk asks for nothing ahead
    enche(*loja, 2 * kChunk, 1);
    EXPECT_TRUE(RecordArena::poolState().helperRunning);
    ASSERT_TRUE(aguarda([] { return RecordArena::poolState().readyChunks >= 8; }));
    const std::size_t prontos = RecordArena::poolState().readyChunks;
    // the store's next chunks come from those made ready, and the helper makes more
    enche(*loja, 6 * kChunk, 1);
    ASSERT_TRUE(aguarda([&] { return RecordArena::poolState().readyChunks >= prontos; }));
    EXPECT_EQ(primeiraErrada(*loja, 1), -1);
}

TEST_F(ChunkSupplyTest, GivesEverythingBackWhenAskedOrWhenIdle)
{
    {
        auto loja = novaLoja();
        enche(*loja, 8 * kChunk, 1);
    }
    EXPECT_GE(RecordArena::poolState().readyChunks, 8u);
    RecordArena::releasePool();
    RecordArena::PoolState s = RecordArena::poolState();
    EXPECT_EQ(s.readyChunks, 0u);
    EXPECT_FALSE(s.helperRunning);
    EXPECT_EQ(s.capChunks, 0u);

    // used again after the release; then idle: the helper gives the chunks back and ends
    {
        auto loja = novaLoja();
        enche(*loja, 8 * kChunk, 2);
        EXPECT_EQ(primeiraErrada(*loja, 2), -1);
    }
    EXPECT_GE(RecordArena::poolState().readyChunks, 8u);
    RecordArena::setPoolIdleTime(50ms);
    ASSERT_TRUE(aguarda([] { return !RecordArena::poolState().helperRunning; }));
    EXPECT_EQ(RecordArena::poolState().readyChunks, 0u);

    // and starts again with the next store
    auto loja = novaLoja();
    enche(*loja, 3 * kChunk, 3);
    EXPECT_EQ(primeiraErrada(*loja, 3), -1);
}

TEST_F(ChunkSupplyTest, StoresFilledOnSeveralThreadsAtOnceKeepTheirRecords)
{
    constexpr int kThreads = 4;
    std::vector<int> erradas(kThreads, -2);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &erradas] {
            int pior = -1;
            for (int volta = 0; volta < 6 && pior < 0; ++volta) {
                auto loja = novaLoja();
                const int semente = t * 100 + volta;
                enche(*loja, std::size_t(2 + (t + volta) % 5) * kChunk, semente);
                pior = primeiraErrada(*loja, semente);
                if (volta % 2 == 1)
                    RecordArena::releasePool(); // a release while the others take and give back
            }
            erradas[std::size_t(t)] = pior;
        });
    for (std::thread &th : threads)
        th.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(erradas[std::size_t(t)], -1) << "thread " << t;
}
