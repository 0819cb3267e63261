// generation_bench [N]: builds a synthetic accounting database of N rows per large table
// (100,000 by default) on a local installation, runs every writer of the 2025 plan through
// the engine (a window without widgets, entity 1, January 2025, so that the January
// writers have rows too) and prints, per writer, its rows per second and time beside the time
// of fetching the same query (same text, same bound values) through the bare client API, the
// memory the writer took beside the raw size of its result, the peak memory, and last the
// line "generation/bare: R", R being the worst ratio among the writers whose query has rows.
//
// The synthetic database: the suite's schema plus the indexes a real installation carries on
// the join columns. Large tables (N rows each): DESDIS, DESORC, DESALD, CONDIA_TCE, RECORC,
// RECEIT; RECORC_DEDUCOES N/2; the code tables N/10 (actions, decrees, revenue items and
// revenue allocations, accounts) and N/100 (programmes). Entity 2 holds a tenth of the rows.
// Budget execution: N commitment movements in DESPES (commitments, reinforcements,
// cancellations, unpaid commitments of earlier years and their cancellations), 0.8 N
// liquidations, 0.8 N payment parcels with their orders and distribution rows, 0.6 N invoices,
// 0.5 N retentions and 0.1 N advances; suppliers N/10; bank accounts N/100; agreements N/100
// (four responsible persons and an amendment each).
// Procurement and contracts: N/100 processes (ten items each, sessions, bidders, quotations,
// certificates, publications), N/100 contracts (two amendments each) and N/200 works.
#include "bench_memoria.h"
#include "app/BaseDados.h"
#include "app/encerra_programa.h"
#include "app/instalacao_teste.h"
#include "generator/fake_tela.h"
#include "main/programa.h"
#include "platform/db/dataset.h"
#include "platform/db/fieldconv.h"
#include "platform/db/sqlparams.h"
#include "platform/text/exceptions.h"
#include "platform/ui/messages.h"
#include "support/fixture_db.h"

#include <firebird/Interface.h>

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

using namespace platform::db;

namespace {

// The exercise of the synthetic database; its edition's engine runs the writers.
constexpr int kExercicio = 2025;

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

// ---------------------------------------------------------------- synthetic database

const char *kIndices[] = {
    "CREATE INDEX BX_DESDIS_PROG ON DESDIS (PROGRAMA, PROJATIV)",
    "CREATE INDEX BX_DESDIS_PK ON DESDIS (PK_DESDIS)",
    "CREATE INDEX BX_DESORC_PROG ON DESORC (PROGRAMA, PROJATIV)",
    "CREATE INDEX BX_DESALD_FICHA ON DESALD (FICHA)",
    "CREATE INDEX BX_DESALD_FK ON DESALD (FK_DESDIS)",
    "CREATE INDEX BX_CADDECRETO_DEC ON CADDECRETO (DECRETO)",
    "CREATE INDEX BX_TABPROGRAMA ON TABPROGRAMA (PROGRAMA)",
    "CREATE INDEX BX_RECORC_FICHA ON RECORC (FICHA)",
    "CREATE INDEX BX_RECORC_DED ON RECORC_DEDUCOES (FICHA)",
    "CREATE INDEX BX_RECEIT_FICHA ON RECEIT (FICHA)",
    "CREATE INDEX BX_CONDIA_DATA ON CONDIA_TCE (DATAE)",
    "CREATE INDEX BX_DESPES_FICHA ON DESPES (FICHA)",
    "CREATE INDEX BX_DESPES_PKEMPA ON DESPES (PKEMPA)",
    "CREATE INDEX BX_DESPES_CONTRATO ON DESPES (CONTRATO)",
    "CREATE INDEX BX_VIEWLIQ_EMP ON VIEWLIQ (PKEMP, NUMSUB)",
    "CREATE INDEX BX_VIEWLIQ_ANULADA ON VIEWLIQ (PKEMP, NUMSUBA)",
    "CREATE INDEX BX_NOTA_EMP ON NOTA (PKEMP, NUMSUB)",
    "CREATE INDEX BX_DESCSUB_EMP ON DESCSUB (PKEMP, NUMSUB)",
    "CREATE INDEX BX_SUBORD_EMP ON SUBORD (PKEMP, NUMSUB)",
    "CREATE INDEX BX_ORDPAG_ORDPG ON ORDPAG (ORDPG)",
    "CREATE INDEX BX_RATEIO_ORDPG ON RATEIO_PAGAMENTO (ORDPG)",
    "CREATE INDEX BX_RATEIO_EMP ON RATEIO_PAGAMENTO (PKEMP, NUMSUB)",
    "CREATE INDEX BX_RECEIT_EMP ON RECEIT (PKEMP, NUMSUB)",
    "CREATE INDEX BX_ADIANTAMENTO_EMP ON ADIANTAMENTO (PKEMP, NUMSUB)",
    "CREATE INDEX BX_DESPES_NUMLIC ON DESPES (NUMLIC)",
    "CREATE INDEX BX_DESDIS_CODLO ON DESDIS (CODLO)",
    "CREATE INDEX BX_DESFOR_PK ON DESFOR (PK_DESFOR)",
    "CREATE INDEX BX_CADLICITACAO_NUMLIC ON CADLICITACAO (NUMLIC)",
    "CREATE INDEX BX_CADLIC_SESSAO ON CADLIC_SESSAO (NUMLIC, SESSAO)",
    "CREATE INDEX BX_PROLICS ON PROLICS (NUMLIC, SESSAO)",
    "CREATE INDEX BX_CADPRO_STATUS ON CADPRO_STATUS (NUMLIC, SESSAO)",
    "CREATE INDEX BX_PUBLICLIC ON PUBLICLIC (NUMLIC)",
    "CREATE INDEX BX_FCADORC ON FCADORC (ID_CADORC)",
    "CREATE INDEX BX_ICADORC ON ICADORC (ID_CADORC, ITEM)",
    "CREATE INDEX BX_VCADORC ON VCADORC (ID_CADORC, ITEM)",
    "CREATE INDEX BX_DESFORCRC_LIC ON DESFORCRC_LIC (NUMLIC)",
    "CREATE INDEX BX_CADPRO_NUMLIC ON CADPRO (NUMLIC)",
    "CREATE INDEX BX_CADLIC_PNCP ON CADLIC_PNCP (FK_CADLIC)",
    "CREATE INDEX BX_CADLIC_CARONA ON CADLIC_CARONA_ENTIDADE (NUMLIC)",
    "CREATE INDEX BX_CONTRATOS_CODIGO ON CONTRATOS (CODIGO)",
    "CREATE INDEX BX_CONTRATOS_DOTACAO ON CONTRATOS_DOTACAO (CONTRATO)",
    "CREATE INDEX BX_CONTRATOSADITAMENTO ON CONTRATOSADITAMENTO (CONTRATO)",
    "CREATE INDEX BX_CONTRATOS_PNCP ON CONTRATOS_PNCP (FK_CONTRATOS, FK_CONTRATOSADITAMENTO)",
    "CREATE INDEX BX_CONTRATOS_RESP ON CONTRATOS_RESPONSAVEL (FK_CONTRATOS)",
    "CREATE INDEX BX_CONTRATOS_OBRA ON CONTRATOS_OBRA (CODOBRA)",
    "CREATE INDEX BX_CADOBRA_NUMERO ON CADOBRA (NUMERO)",
    "CREATE INDEX BX_CADOBRAFISCAL ON CADOBRAFISCAL (NUMOBRA)",
    "CREATE INDEX BX_CADOBRAMEDICAO ON CADOBRAMEDICAO (NUMOBRA)",
    "CREATE INDEX BX_DESPES_CONVENIO ON DESPES (CONVENIO)",
    "CREATE INDEX BX_CADCONV_RESP ON CADCONV_RESPONSAVEL (CONVENIO)",
    "CREATE INDEX BX_CADCONVADITAMENTO ON CADCONVADITAMENTO (CONVENIO)",
    "CREATE INDEX BX_DESFOR_ATIVIDADES ON DESFOR_ATIVIDADES (CODIF)",
    "CREATE INDEX BX_DESFORCRC_CODIF ON DESFORCRC (CODIF)",
};

// %1 N, %2 N/10, %3 N/100 (programmes, at most 9999)
const char *kPreenche = R"(
EXECUTE BLOCK AS
  DECLARE N INTEGER = %1;
  DECLARE D INTEGER = %2;
  DECLARE P INTEGER = %3;
  DECLARE I INTEGER;
  DECLARE E INTEGER;
  DECLARE DIA DATE;
BEGIN
  DELETE FROM PPA_CADASTRO;
  INSERT INTO PPA_CADASTRO (MODULO, ANOINI, ANOFIM) VALUES ('PPA', '2022', '2025');

  I = 0;
  WHILE (I < D) DO BEGIN
    INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO)
      VALUES (LPAD(:I, 7, '0'), 'ACAO DE GOVERNO NUMERO ' || :I || ' DA SECRETARIA MUNICIPAL', MOD(:I, 4) + 1);
    INSERT INTO CADDECRETO (PK_CADDECRETO, DECRETO, DTLAN)
      VALUES (:I + 1, '' || (:I + 1), DATEADD(MOD(:I, 28) DAY TO DATE '2025-01-01'));
    INSERT INTO RECTAB (CODRE, COD_TCE, NOMRE)
      VALUES ('B.' || LPAD(:I, 10, '0'), CASE WHEN MOD(:I, 3) = 0 THEN NULL ELSE LPAD(MOD(:I * 13, 99999999), 8, '1') END,
              'RECEITA ' || :I);
    INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, BALCO_TCE)
      VALUES (1000 + :I, CASE WHEN MOD(:I, 10) = 9 THEN 2 ELSE 1 END, 'B.' || LPAD(:I, 10, '0'),
              CASE WHEN MOD(:I, 50) = 7 THEN 'S' ELSE 'N' END,
              CASE WHEN MOD(:I, 50) = 7 THEN '21881' || LPAD(MOD(:I, 9999), 4, '0') ELSE NULL END);
    INSERT INTO CONPLA_TCE (BALCO, TITCO, IDENTIFICADOR_SUP_FINAN)
      VALUES ('7' || LPAD(:I, 8, '0'), 'CONTA ' || :I, CASE MOD(:I, 3) WHEN 0 THEN 'F' WHEN 1 THEN 'P' ELSE NULL END);
    I = I + 1;
  END

  I = 0;
  WHILE (I < P) DO BEGIN
    INSERT INTO TABPROGRAMA (PROGRAMA, NOME, OBJETIVO)
      VALUES (LPAD(:I, 4, '0'), 'PROGRAMA ' || :I, 'OBJETIVO DO PROGRAMA ' || :I || ' PARA A POPULACAO DO MUNICIPIO');
    I = I + 1;
  END

  I = 0;
  WHILE (I < N) DO BEGIN
    E = CASE WHEN MOD(:I, 10) = 9 THEN 2 ELSE 1 END;
    DIA = DATEADD(MOD(:I, 28) DAY TO DATE '2025-01-01');
    INSERT INTO DESDIS (FICHA, PK_DESDIS, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV,
                        CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, FONINDUSO, FONGRUPO, FONCODIGO, EXTRA, DOTAC, CREDITO,
                        BALCO, RPROC)
      VALUES (:I + 1, :I + 1, :E, '02', LPAD(MOD(:I, 20), 2, '0'), LPAD(MOD(:I / 20, 30), 2, '0'),
              '02' || LPAD(MOD(:I, 20), 2, '0') || LPAD(MOD(:I / 20, 30), 2, '0'),
              LPAD(MOD(:I, 28) + 1, 2, '0'), LPAD(MOD(:I, 300) + 1, 3, '0'), LPAD(MOD(:I, :P), 4, '0'),
              LPAD(MOD(:I, :D), 7, '0'), CASE WHEN MOD(:I, 3) = 0 THEN '4' ELSE '3' END, MOD(:I, 4) + 1, '90',
              LPAD(MOD(:I, 50) + 1, 2, '0'), '1', LPAD(500 + MOD(:I, 9), 3, '0'), '1000',
              CASE WHEN MOD(:I, 50) = 3 THEN 'S' ELSE 'N' END, MOD(:I * 37, 100000) + 0.55, 'OR',
              CASE WHEN MOD(:I, 50) <> 3 THEN NULL WHEN MOD(:I, 100) = 3 THEN '321110000' ELSE '218810000' END,
              CASE WHEN MOD(:I, 50) <> 3 THEN NULL WHEN MOD(:I / 50, 3) = 0 THEN 'N' ELSE 'S' END);
    INSERT INTO DESORC (EMPRESA, PODER, ORGAO, UNIDADE, PROGRAMA, PROJATIV, FUNCAO, DOTAC)
      VALUES (:E, '02', LPAD(MOD(:I, 20), 2, '0'), LPAD(MOD(:I / 7, 30), 2, '0'), LPAD(MOD(:I * 3, :P), 4, '0'),
              LPAD(MOD(:I * 7, :D), 7, '0'), LPAD(MOD(:I, 28) + 1, 2, '0'), MOD(:I * 41, 90000) + 0.25);
    INSERT INTO DESALD (NLANC, FICHA, FK_DESDIS, FK_DECRETO, DECRETO, DTLAN, VALOR, IE)
      VALUES (:I + 1, MOD(:I * 7, :N) + 1, MOD(:I * 7, :N) + 1, MOD(:I, :D) + 1, '' || (MOD(:I, :D) + 1),
              DATEADD(MOD(MOD(:I, :D), 28) DAY TO DATE '2025-01-01'),
              CASE WHEN MOD(:I, 3) = 0 THEN -1 ELSE 1 END * (MOD(:I * 29, 50000) + 0.10), MOD(:I, 4) + 1);
    INSERT INTO CONDIA_TCE (UG, CODLO, BALCO, ISF, IE, DATAE, DEBIT, CREDI)
      VALUES (:E, CASE WHEN MOD(:I, 100) = 5 THEN NULL ELSE '02' || LPAD(MOD(:I / :D, 20), 2, '0') || '01' END,
              '7' || LPAD(MOD(:I, :D), 8, '0'), CASE WHEN MOD(:I, 4) = 0 THEN 'F' ELSE NULL END, MOD(:I, 40), :DIA,
              MOD(:I * 31, 100000) + 0.37, MOD(:I * 17, 70000) + 0.05);
    INSERT INTO RECORC (FICHA, EMPRESA, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, TOTOR)
      VALUES (:I + 1, :E, 'B.' || LPAD(MOD(:I, :D), 10, '0'), '1', LPAD(500 + MOD(:I / :D, 90), 3, '0'), '1000',
              MOD(:I * 43, 800000) + 0.75);
    IF (MOD(:I, 2) = 0) THEN
      INSERT INTO RECORC_DEDUCOES (FICHA, VALOR) VALUES (:I + 1, MOD(:I * 11, 9000) + 0.15);
    INSERT INTO RECEIT (FICHA, FICHADEDUZ, DTLAN, VAREC)
      VALUES (1000 + MOD(:I, :D), CASE WHEN MOD(:I, 5) = 0 THEN 1000 + MOD(:I * 3, :D) ELSE NULL END, :DIA,
              CASE WHEN MOD(:I, 8) = 0 THEN -1 ELSE 1 END * (MOD(:I * 19, 60000) + 0.45));
    I = I + 1;
  END
END
)";

// Budget execution, %1 N, %2 N/10 (suppliers), %3 N/100 (bank accounts, agreements, procurement
// processes, contracts, works; 10 at least). Commitments come in groups of ten (K = I / 10): the
// group's first commitment (R = 0) is liquidated in two parts and one liquidation annulled, paid
// in two orders and one payment annulled, with two invoices, a cancelled invoice and retentions;
// R = 1 reinforces it and R = 2 cancels part of it; R = 3 is an unpaid commitment of 2023 or 2024
// on an extra-budgetary allocation and R = 4 cancels part of it this month; R = 5 to 9 are
// ordinary commitments liquidated and paid once (R = 5 from two accounts, R = 6 with a discount
// row, R = 5 to 7 with an invoice, R = 9 an advance). Every tenth group falls in February and
// every tenth is entity 2's.
const char *kExecucao = R"(
EXECUTE BLOCK AS
  DECLARE N INTEGER = %1;
  DECLARE D INTEGER = %2;
  DECLARE P INTEGER = %3;
  DECLARE I INTEGER;
  DECLARE K INTEGER;
  DECLARE R INTEGER;
  DECLARE PK INTEGER;
  DECLARE F INTEGER;
  DECLARE FB INTEGER;
  DECLARE FX INTEGER;
  DECLARE FR INTEGER;
  DECLARE E INTEGER;
  DECLARE CF INTEGER;
  DECLARE V INTEGER = 0;
  DECLARE O INTEGER = 0;
  DECLARE RID INTEGER = 0;
  DECLARE V1 INTEGER;
  DECLARE DIA DATE;
  DECLARE VC NUMERIC(18,2);
  DECLARE CT VARCHAR(20);
  DECLARE NE VARCHAR(10);
  DECLARE NF VARCHAR(20);
BEGIN
  I = 0;
  WHILE (I < D) DO BEGIN
    INSERT INTO DESFOR (CODIF, PK_DESFOR, CODTIP, NOME, INSMF, INEST, INSCIM, CEPCI, UF, AUDESP_NUMERO, EMAIL, CARGO,
                        TELEF, ENDER, NUMERO, COMPL, CEP)
      VALUES (:I + 1, :I + 1, CASE MOD(:I, 5) WHEN 0 THEN '01' WHEN 4 THEN '03' ELSE '02' END,
              CASE WHEN MOD(:I, 5) = 0 THEN 'PESSOA FISICA ' || :I || ' DA SILVA'
                   ELSE 'FORNECEDOR ' || :I || ' COMERCIO E SERVICOS LTDA' END,
              CASE WHEN MOD(:I, 5) = 0 THEN LPAD(:I, 11, '0') ELSE LPAD(:I, 8, '0') || '000199' END,
              CASE WHEN MOD(:I, 3) = 0 THEN NULL ELSE LPAD(:I, 9, '0') END,
              CASE WHEN MOD(:I, 4) = 0 THEN NULL ELSE LPAD(:I, 7, '0') END,
              CASE MOD(:I, 3) WHEN 0 THEN 'MANAUS' WHEN 1 THEN 'PARINTINS' ELSE 'ITACOATIARA' END, 'AM',
              CASE WHEN MOD(:I, 5) = 0 THEN LPAD(:I, 11, '0') ELSE LPAD(:I, 8, '0') || '000199' END,
              'contato' || :I || '@fornecedor.com.br', CASE WHEN MOD(:I, 5) = 0 THEN 'SECRETARIO MUNICIPAL' END,
              '(92) 3' || LPAD(MOD(:I, 9999999), 7, '0'), 'RUA ' || MOD(:I, 500), '' || MOD(:I * 7, 3000),
              CASE WHEN MOD(:I, 4) = 0 THEN 'SALA ' || MOD(:I, 30) END, '69' || LPAD(MOD(:I, 999999), 6, '0'));
    IF (I < 1000) THEN
      INSERT INTO TABCATEC (CATEC, NOME)
        VALUES ('3.3.90.' || LPAD(MOD(:I, 50) + 1, 2, '0') || '.' || LPAD(:I / 50 + 1, 2, '0'),
                'SUBELEMENTO ' || (:I / 50 + 1) || ' DO ELEMENTO ' || (MOD(:I, 50) + 1));
    I = I + 1;
  END

  I = 0;
  WHILE (I < P) DO BEGIN
    INSERT INTO DESCON (CONTA, BANCO, AGENCIA, EMPRESA)
      VALUES (LPAD(:I + 1, 6, '0'), CASE MOD(:I, 4) WHEN 0 THEN '001' WHEN 1 THEN '104' WHEN 2 THEN '237' ELSE '341' END,
              CASE WHEN MOD(:I, 17) = 5 THEN NULL ELSE LPAD(MOD(:I * 7, 9999), 4, '0') || '-' || MOD(:I, 10) END,
              CASE WHEN MOD(:I, 10) = 9 THEN 2 ELSE 1 END);
    -- an agreement signed in the month (every eleventh in February) with its responsible
    -- persons, the activity of its beneficiary and an amendment
    INSERT INTO CADCONV (CONVENIO, EMPRESA, NUMCONV, ANO, TIPO, DATA, DTVENC, DTPUB, ESPECIF, CONTA, CODIF, CODIF_CONC,
                         TIPO_ATIVIDADE, VALOR, VALORCONTRAPARTIDA, LEGISLACAOTIPO)
      VALUES (:I + 1, CASE WHEN MOD(:I, 10) = 9 THEN 2 ELSE 1 END, (:I + 1) || '/2025', 2025,
              CASE MOD(:I, 5) WHEN 1 THEN '2' WHEN 2 THEN '3' WHEN 3 THEN '8' WHEN 4 THEN '5' ELSE '1' END,
              DATEADD(MOD(:I, 28) DAY TO CASE WHEN MOD(:I, 11) = 10 THEN DATE '2025-02-01' ELSE DATE '2025-01-01' END),
              DATE '2026-12-31', DATEADD(MOD(:I, 28) DAY TO DATE '2025-01-02'),
              'CONVENIO PARA EXECUCAO DE PROGRAMA DE TRABALHO NA AREA DE SAUDE E EDUCACAO DO MUNICIPIO ' || :I,
              LPAD(:I + 1, 6, '0'), MOD(:I * 3, :D) + 1, MOD(:I * 3 + 1, :D) + 1, LPAD(MOD(:I, 9) + 1, 3, '0'),
              10000 + MOD(:I * 71, 900000) + 0.60, MOD(:I * 7, 5000) + 0.40, '1');
    INSERT INTO CADCONV_RESPONSAVEL (CONVENIO, CAD, TIPO, CODIF) VALUES (:I + 1, 'C', 'FC', MOD(:I * 3 + 2, :D) + 1);
    INSERT INTO CADCONV_RESPONSAVEL (CONVENIO, CAD, TIPO, CODIF) VALUES (:I + 1, 'C', 'EF', MOD(:I * 3 + 3, :D) + 1);
    INSERT INTO CADCONV_RESPONSAVEL (CONVENIO, CAD, TIPO, CODIF) VALUES (:I + 1, 'C', 'AC', MOD(:I * 3 + 4, :D) + 1);
    INSERT INTO CADCONV_RESPONSAVEL (CONVENIO, CAD, TIPO, CODIF) VALUES (:I + 1, 'C', 'AF', MOD(:I * 3 + 5, :D) + 1);
    INSERT INTO DESFOR_ATIVIDADES (CODIF, CODATIV) VALUES (MOD(:I * 3, :D) + 1, LPAD(MOD(:I, 50) * 1000 + 101, 7, '0'));
    IF (I < 50) THEN
      INSERT INTO DESFOR_ATIV (CODATIV, TABELA_CNAE) VALUES (LPAD(:I * 1000 + 101, 7, '0'), 'S');
    INSERT INTO CADCONVADITAMENTO (CONVENIO, TERMO, DTLAN, DATAENCERRAMENTO, DTPUBL, DESCRICAO, VALOR)
      VALUES (:I + 1, '' || (:I + 1) || '/2025-1', DATEADD(MOD(:I, 20) + 5 DAY TO DATE '2025-01-01'),
              CASE WHEN MOD(:I, 3) = 0 THEN DATE '2027-06-30' END, DATEADD(MOD(:I, 20) + 6 DAY TO DATE '2025-01-01'),
              'TERMO ADITIVO DE PRAZO E VALOR DO CONVENIO ' || (:I + 1), CASE WHEN MOD(:I, 3) = 0 THEN NULL ELSE 500 + :I END);
    I = I + 1;
  END

  I = 0;
  WHILE (I < N) DO BEGIN
    K = I / 10;
    R = MOD(I, 10);
    PK = I + 1;
    DIA = DATEADD(MOD(K, 14) DAY TO CASE WHEN MOD(K, 10) = 9 THEN DATE '2025-02-01' ELSE DATE '2025-01-01' END);
    FB = 10 * MOD(K * 7, N / 10) + CASE WHEN MOD(K, 10) = 7 THEN 9 ELSE MOD(K, 9) END + 1;
    F = CASE WHEN R < 3 THEN FB
             ELSE 10 * MOD(K * 7 + R * 3, N / 10) + CASE WHEN MOD(K, 10) = 7 THEN 9 ELSE MOD(K + R, 9) END + 1 END;
    FX = 50 * MOD(K, N / 50) + 4;
    FR = 1000 + 50 * MOD(K, MAXVALUE(D / 50, 1)) + 7;
    E = CASE WHEN MOD(F - 1, 10) = 9 THEN 2 ELSE 1 END;
    CF = MOD(I * 7, D) + 1;
    VC = MOD(I * 37, 90000) + 100.55;
    CT = LPAD(MOD(K, P) + 1, 6, '0');
    NE = CASE WHEN MOD(I, 4) = 1 THEN '25NE' || LPAD(:PK, 6, '0') ELSE LPAD(:PK, 10, '0') END;
    NF = CASE WHEN MOD(I, 97) = 0 THEN '000000000000' ELSE '' || (100000 + I) END;

    IF (R = 1) THEN
      INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, DATAE, VADEM, TPEM, REFORCO, FICHA, CODIF)
        VALUES (:PK, :PK - 1, LPAD(:PK, 10, '0'), DATEADD(3 DAY TO :DIA), MOD(:I * 23, 5000) + 0.40, 'OR', 'S', :FB, :CF);
    ELSE IF (R = 2) THEN
      INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, DATAE, VADEM, TPEM, FICHA, CODIF, PRODU)
        VALUES (:PK, :PK - 2, LPAD(:PK, 10, '0'), DATEADD(10 DAY TO :DIA), -(MOD(:I * 11, 3000) + 0.30),
                CASE WHEN MOD(:K, 2) = 0 THEN 'AN' ELSE 'DA' END, :FB, :CF,
                'ANULACAO PARCIAL DO EMPENHO ' || (:PK - 2) || ' POR SALDO NAO UTILIZADO');
    ELSE IF (R = 3) THEN
      INSERT INTO DESPES (PKEMP, NEMPG, NEMPG_XML, DATAE, VADEM, VAORIGINAL, TPEM, FICHA, CODIF, CODLO_ANT, ANO_RESTO)
        VALUES (:PK, LPAD(:PK, 10, '0'), CASE WHEN MOD(:K, 4) = 1 THEN LPAD(:K, 5, '0') || '/2024' END,
                DATEADD(MOD(:K, 300) DAY TO CASE WHEN MOD(:K, 3) = 0 THEN DATE '2023-01-02' ELSE DATE '2024-01-02' END),
                :VC, :VC + MOD(:I, 500), 'OR', :FX, :CF,
                CASE WHEN MOD(:K, 5) = 0 THEN '0201' || LPAD(MOD(:K, 30), 2, '0') END,
                CASE WHEN MOD(:K, 3) = 0 THEN 2023 ELSE 2024 END);
    ELSE IF (R = 4) THEN
      INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, DATAE, VADEM, TPEM, FICHA, CODIF, ANO_RESTO, PRODU)
        VALUES (:PK, :PK - 1, LPAD(:PK - 1, 10, '0'), DATEADD(5 DAY TO :DIA), -(MOD(:I * 13, 90) + 0.20),
                CASE WHEN MOD(:K, 2) = 0 THEN 'AN' ELSE 'DA' END, :FX, :CF, CASE WHEN MOD(:K, 3) = 0 THEN 2023 ELSE 2024 END,
                'CANCELAMENTO DE RESTOS A PAGAR POR PRESCRICAO');
    ELSE BEGIN
      INSERT INTO DESPES (PKEMP, NEMPG, NEMPG_XML, DATAE, VADEM, TPEM, REFORCO, FICHA, CODIF, CONVENIO, TRANSFENTIDADE,
                          NUMLIC, LICIT, CONTRATO, CODOBRA, PROCLIC, PRODU, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO,
                          DESDOBRO, CATEC, FOLHA_CTRL_ID)
        VALUES (:PK, LPAD(:PK, 10, '0'), CASE WHEN MOD(:I, 4) = 1 THEN :NE END, :DIA, :VC,
                CASE WHEN :R = 9 THEN 'AD' WHEN MOD(:K, 4) = 1 THEN 'ES' WHEN MOD(:K, 4) = 2 THEN 'GL' ELSE 'OR' END,
                CASE WHEN MOD(:I, 3) = 0 THEN NULL ELSE 'N' END, :F, :CF,
                CASE WHEN MOD(:I, 40) = 5 THEN MOD(:K, :P) + 1 END, CASE WHEN MOD(:I, 40) = 6 THEN 3 END,
                CASE WHEN MOD(:I, 7) = 0 THEN MOD(:K, :P) + 1 END,
                CASE MOD(:I, 7) WHEN 0 THEN CASE WHEN MOD(:K, 3) = 0 THEN 'DISPENSA DE LICITACAO' ELSE 'PREGAO ELETRONICO' END
                                WHEN 1 THEN 'INEXIGIBILIDADE' END,
                CASE WHEN MOD(:I, 5) = 0 THEN LPAD(MOD(:K, :P) + 1, 5, '0') || '/2025' END,
                CASE WHEN MOD(:I, 60) = 0 THEN MOD(:K, :P) + 1 END,
                CASE WHEN MOD(:I, 7) = 0 THEN LPAD(MOD(:K, :P) + 1, 5, '0') || '/2025' END,
                'EMPENHO ' || :PK || ' PARA AQUISICAO DE MATERIAL E CONTRATACAO DE SERVICOS DA SECRETARIA MUNICIPAL, '
                || 'CONFORME PROCESSO ADMINISTRATIVO ' || :K || '/2025',
                '3', '3', '90', LPAD(MOD(:I, 50) + 1, 2, '0'), LPAD(MOD(:I / 50, 20) + 1, 2, '0'),
                '3.3.90.' || LPAD(MOD(:I, 50) + 1, 2, '0') || '.' || LPAD(MOD(:I / 50, 20) + 1, 2, '0'),
                CASE WHEN MOD(:I, 25) = 5 THEN :I END);

      -- liquidations
      V = V + 1;
      V1 = V;
      IF (R = 0) THEN BEGIN
        INSERT INTO VIEWLIQ (PK_VIEWLIQ, FK_DESPES, PKEMP, NUMSUB, NUMSUB_TCE, NUMSUBA, DATAE, VADEM, PRODU)
          VALUES (:V, :PK, :PK, 1, CASE WHEN MOD(:K, 8) = 3 THEN '' || (:K + 1) END, 3, DATEADD(7 DAY TO :DIA),
                  :VC * 0.6, 'LIQUIDACAO PARCIAL DO EMPENHO ' || :PK);
        V = V + 1;
        INSERT INTO VIEWLIQ (PK_VIEWLIQ, FK_DESPES, PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM)
          VALUES (:V, :PK, :PK, 2, NULL, DATEADD(8 DAY TO :DIA), :VC * 0.3);
        V = V + 1;
        INSERT INTO VIEWLIQ (PK_VIEWLIQ, FK_DESPES, PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, PRODU)
          VALUES (:V, :PK, :PK, 3, NULL, DATEADD(9 DAY TO :DIA), -(:VC * 0.1), 'DEVOLUCAO DE MERCADORIA COM DEFEITO');
      END ELSE
        INSERT INTO VIEWLIQ (PK_VIEWLIQ, FK_DESPES, PKEMP, NUMSUB, NUMSUB_TCE, DATAE, VADEM)
          VALUES (:V, :PK, :PK, 1, CASE WHEN MOD(:I, 8) = 3 THEN '' || (:K + 1) END, DATEADD(7 DAY TO :DIA), :VC);

      -- invoices
      IF (R = 0) THEN BEGIN
        INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE, DTLAN, CHAVE_NOTA, NFE_CHAVE_ACESSO, VALOR, VLR_DESCONTO, VLR_BRUTO)
          VALUES (:PK, 1, :NF, '1', DATEADD(6 DAY TO :DIA), NULL,
                  CASE WHEN MOD(:K, 3) = 0 THEN '1325' || LPAD(:I, 40, '0') END, :VC * 0.4, 0, :VC * 0.4);
        INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE, DTLAN, CHAVE_NOTA, VALOR, VLR_DESCONTO, VLR_BRUTO)
          VALUES (:PK, 1, '' || (200000 + :I), 'A,1', DATEADD(6 DAY TO :DIA),
                  CASE WHEN MOD(:K, 3) = 1 THEN 'NFSE' || LPAD(:I, 12, '0') END, :VC * 0.2, 1.50, :VC * 0.2 + 1.50);
        INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE, DTLAN, NFE_CHAVE_ACESSO, VALOR, VLR_DESCONTO, VLR_BRUTO)
          VALUES (:PK, 3, :NF, '1', DATEADD(6 DAY TO :DIA), CASE WHEN MOD(:K, 3) = 0 THEN '1325' || LPAD(:I, 40, '0') END,
                  -(:VC * 0.1), 0, -(:VC * 0.1));
      END ELSE IF (R IN (5, 6, 7)) THEN
        INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE, DTLAN, CHAVE_NOTA, NFE_CHAVE_ACESSO, VALOR, VLR_DESCONTO, VLR_BRUTO)
          VALUES (:PK, 1, :NF, CASE WHEN :R = 7 THEN 'U' ELSE '1' END, DATEADD(6 DAY TO :DIA),
                  CASE WHEN :R = 6 THEN 'NFSE' || LPAD(:I, 12, '0') END,
                  CASE WHEN :R = 5 THEN '1325' || LPAD(:I, 40, '0') END, :VC, 0, :VC);

      -- payments: parcel, its order, the distribution over the paying accounts, retentions
      O = O + 1;
      INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, NUMSUBA, FK_VIEWLIQ, DTPAG, DATAFIMGASTOS, DT_PREST_AD)
        VALUES (:PK, 1, 1, NULL, :V1, DATEADD(12 DAY TO :DIA), CASE WHEN :R = 9 THEN DATEADD(60 DAY TO :DIA) END,
                CASE WHEN :R = 9 THEN DATEADD(75 DAY TO :DIA) END);
      INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (:PK, 1, :O);
      INSERT INTO ORDPAG (ORDPG, EMPRESA, DTPAG) VALUES (:O, :E, DATEADD(12 DAY TO :DIA));
      RID = RID + 1;
      INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, NUMSUB, NEMPG, ORDPG, CONTA, DTLAN, VALOR, ITEM, CHEQN)
        VALUES (:RID, :E, :PK, 1, :NE, :O, :CT, DATEADD(12 DAY TO :DIA),
                CASE WHEN :R = 0 THEN :VC * 0.6 WHEN :R = 5 THEN :VC * 0.7 ELSE :VC END, 1, LPAD(:O, 6, '0'));
      IF (R = 5) THEN BEGIN
        RID = RID + 1;
        INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, NUMSUB, NEMPG, ORDPG, CONTA, DTLAN, VALOR, ITEM, CHEQN)
          VALUES (:RID, :E, :PK, 1, :NE, :O, LPAD(MOD(:K + 1, :P) + 1, 6, '0'), DATEADD(12 DAY TO :DIA),
                  :VC - :VC * 0.7, 2, LPAD(:O, 6, '0'));
      END
      IF (R = 6) THEN BEGIN
        RID = RID + 1;
        INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, NUMSUB, NEMPG, ORDPG, CONTA, DTLAN, VALOR, ITEM, CHEQN)
          VALUES (:RID, :E, :PK, 1, :NE, :O, :CT, DATEADD(12 DAY TO :DIA), 10.00, 0, 'DESCONTO');
      END
      IF (R IN (0, 5, 6)) THEN
        INSERT INTO DESCSUB (PKEMP, NUMSUB, FICHA, CONTA, VALOR) VALUES (:PK, 1, :FR, :CT, :VC * 0.011);
      IF (R = 0) THEN BEGIN
        INSERT INTO DESCSUB (PKEMP, NUMSUB, FICHA, CONTA, VALOR) VALUES (:PK, 1, 1000 + MOD(:I, :D), :CT, :VC * 0.02);
        -- the second liquidation's payment
        O = O + 1;
        INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, FK_VIEWLIQ, DTPAG) VALUES (:PK, 2, 2, :V1 + 1, DATEADD(13 DAY TO :DIA));
        INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (:PK, 2, :O);
        INSERT INTO ORDPAG (ORDPG, EMPRESA, DTPAG) VALUES (:O, :E, DATEADD(13 DAY TO :DIA));
        RID = RID + 1;
        INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, NUMSUB, NEMPG, ORDPG, CONTA, DTLAN, VALOR, ITEM, CHEQN)
          VALUES (:RID, :E, :PK, 2, :NE, :O, :CT, DATEADD(13 DAY TO :DIA), :VC * 0.3, 1, LPAD(:O, 6, '0'));
        -- the annulment of part of the first payment, with its retention
        O = O + 1;
        INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, NUMSUBA, FK_VIEWLIQ, DTPAG)
          VALUES (:PK, 3, 1, 1, :V1, DATEADD(14 DAY TO :DIA));
        INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (:PK, 3, :O);
        INSERT INTO ORDPAG (ORDPG, EMPRESA, DTPAG) VALUES (:O, :E, DATEADD(14 DAY TO :DIA));
        RID = RID + 1;
        INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, NUMSUB, NEMPG, ORDPG, CONTA, DTLAN, VALOR, ITEM, CHEQN)
          VALUES (:RID, :E, :PK, 3, :NE, :O, :CT, DATEADD(14 DAY TO :DIA), -(:VC * 0.1), 1, LPAD(:O, 6, '0'));
        INSERT INTO DESCSUB (PKEMP, NUMSUB, FICHA, CONTA, VALOR) VALUES (:PK, 3, :FR, :CT, -(:VC * 0.001));
      END
      IF (R = 9) THEN
        INSERT INTO ADIANTAMENTO (PKEMP, NUMSUB, DATAADIANT, VALOR_ADIANT, VALOR_DEVOL)
          VALUES (:PK, 1, DATEADD(12 DAY TO :DIA), :VC,
                  CASE MOD(:K, 3) WHEN 0 THEN NULL WHEN 1 THEN :VC * 0.1 ELSE 0 END);
    END
    I = I + 1;
  END
END
)";

// Procurement, contracts and works, %1 N, %2 N/10 (suppliers), %3 N/100 (processes, contracts;
// 10 at least). Process J (number J + 1, the commitments' NUMLIC above) has ten items, one or
// two bidding sessions of three bidders, publications, certificates of the last session's
// bidders and, in an auction or invitation, quotations of those bidders; its modality follows
// J mod 10 (five in ten competitive with dispute, one without, three direct purchases, one
// contest), every twentieth is an adhesion and every twentieth is joined by two bodies.
// Contract J (the commitments' CONTRATO above) has two amendments, an inspector and a manager,
// and allocation units; works (one per two contracts) have three measurements and a
// supervisor. Every eleventh falls in February, every tenth is entity 2's. UTF-8 text.
const char *kLicitacao = R"(
EXECUTE BLOCK AS
  DECLARE N INTEGER = %1;
  DECLARE D INTEGER = %2;
  DECLARE P INTEGER = %3;
  DECLARE J INTEGER;
  DECLARE T INTEGER;
  DECLARE S INTEGER;
  DECLARE NS INTEGER;
  DECLARE E INTEGER;
  DECLARE M INTEGER;
  DECLARE DIA DATE;
  DECLARE MOD_LIC VARCHAR(4);
  DECLARE COMP VARCHAR(1);
  DECLARE CODIGO VARCHAR(16);
BEGIN
  INSERT INTO PARAMCOPRAS (ID, AGRUPACAO) VALUES (1, '1');
  J = 0;
  WHILE (J < 20) DO BEGIN
    INSERT INTO CENTROCUSTO (CODCCUSTO, PODER, ORGAO, UNIDADE)
      VALUES (:J + 1, '02', LPAD(:J, 2, '0'), CASE WHEN MOD(:J, 7) = 3 THEN NULL ELSE LPAD(MOD(:J, 30), 2, '0') END);
    T = 0;
    WHILE (T < 30) DO BEGIN
      INSERT INTO TABUNIDADE (CODLO, CODTCE) VALUES ('02' || LPAD(:J, 2, '0') || LPAD(:T, 2, '0'), '' || (:J * 100 + :T));
      T = T + 1;
    END
    J = J + 1;
  END
  J = 0;
  WHILE (J < 50) DO BEGIN
    INSERT INTO CADFISCAL (CODIGO, NOME, CREA) VALUES (:J + 1, 'ENGENHEIRO FISCAL ' || :J, 'CREA-AM ' || (10000 + :J));
    J = J + 1;
  END
  J = 0;
  WHILE (J < D) DO BEGIN
    INSERT INTO DESFORCRC (CODCRC, CODIF, TIPOCERT_TCE, DOCNUMCRC, DATAEMICRC, DATAFIM)
      VALUES (:J + 1, :J + 1, CASE WHEN MOD(:J, 9) = 4 THEN NULL ELSE '' || (MOD(:J, 12) + 1) END, 'CRC-' || :J || '/2025',
              DATEADD(MOD(:J, 300) DAY TO DATE '2024-03-01'), DATEADD(MOD(:J, 300) DAY TO DATE '2025-03-01'));
    UPDATE DESFOR SET CRCINSC = 'INS-' || :J WHERE CODIF = :J + 1;
    IF (J < 2 * P) THEN
      INSERT INTO CADEST (CADPRO, UNID1, DISC1)
        VALUES ('P' || LPAD(:J, 6, '0'), CASE MOD(:J, 4) WHEN 0 THEN 'UN' WHEN 1 THEN 'KG' WHEN 2 THEN 'CX' ELSE 'SERV' END,
                'PRODUTO ' || :J || ' PARA USO DAS SECRETARIAS MUNICIPAIS, CONFORME ESPECIFICAÇÃO DO TERMO DE REFERÊNCIA');
    J = J + 1;
  END

  J = 0;
  WHILE (J < P) DO BEGIN
    E = CASE WHEN MOD(J, 10) = 9 THEN 2 ELSE 1 END;
    M = MOD(J, 10);
    DIA = DATEADD(MOD(J, 28) DAY TO CASE WHEN MOD(J, 11) = 10 THEN DATE '2025-02-01' ELSE DATE '2025-01-01' END);
    MOD_LIC = CASE M WHEN 2 THEN 'PP01' WHEN 3 THEN 'CCO2' WHEN 4 THEN 'TOM3' WHEN 5 THEN 'DIS1' WHEN 6 THEN 'DIS8'
                     WHEN 7 THEN 'INE9' WHEN 9 THEN 'CON4' ELSE 'PE01' END;
    COMP = CASE M WHEN 4 THEN '5' WHEN 6 THEN '6' WHEN 3 THEN '1' WHEN 9 THEN '2' ELSE '3' END;
    CODIGO = LPAD(:J + 1, 5, '0') || '/2025';
    INSERT INTO CADLIC (NUMLIC, PK_CADLIC, EMPRESA, PROCLIC, NUMPRO, MODLIC, DISCR7, ESPECIETCE, REGISTROPRECO, CHAMADAPUB,
                        DISCR, VALOR, DATAE, COMP, DTHOM, DTENV, LICIT, CARONA, DTREAL, DTENC, DTADJ,
                        JUSTIFCONTRATACAOTCE)
      VALUES (:J + 1, :J + 1, :E, :CODIGO, CASE WHEN MOD(:J, 3) = 0 THEN 'ARP-' || :CODIGO END, :MOD_LIC,
              CASE MOD(:J, 4) WHEN 0 THEN 'MENOR PRECO POR ITEM' WHEN 1 THEN 'MENOR PRECO GLOBAL'
                              WHEN 2 THEN 'TECNICA E PRECO' ELSE 'MAIOR PRECO' END,
              '' || (MOD(:J, 3) + 1), CASE WHEN MOD(:J, 3) = 0 THEN 'S' ELSE 'N' END, 'N',
              'AQUISIÇÃO DE MATERIAIS E CONTRATAÇÃO DE SERVIÇOS PARA AS SECRETARIAS MUNICIPAIS, PROCESSO ' || :CODIGO,
              50000 + MOD(:J * 37, 900000) + 0.50, :DIA, :COMP,
              DATEADD(15 DAY TO :DIA), DATEADD(10 DAY TO :DIA),
              CASE :M WHEN 3 THEN 'CONVITE ' || :CODIGO WHEN 2 THEN 'PREGAO PRESENCIAL' WHEN 4 THEN 'TOMADA DE PRECOS'
                      WHEN 5 THEN 'DISPENSA DE LICITACAO' WHEN 6 THEN 'DISPENSA DE LICITACAO' WHEN 7 THEN 'INEXIGIBILIDADE'
                      WHEN 9 THEN 'CONCURSO' ELSE 'PREGAO ELETRONICO' END,
              CASE WHEN MOD(:J, 20) = 2 THEN 'S' ELSE 'N' END, DATEADD(1 DAY TO :DIA), DATEADD(365 DAY TO :DIA),
              CASE WHEN :M IN (5, 7) OR MOD(:J, 20) = 6 THEN DATEADD(12 DAY TO :DIA) END,
              CASE WHEN :M IN (5, 6, 7) THEN 'MENOR PREÇO ENTRE TRÊS ORÇAMENTOS' END);
    INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC, EMPRESA, PROCLIC, MODLIC) VALUES (:J + 1, :J + 1, :E, :CODIGO, :MOD_LIC);
    IF (MOD(J, 2) = 0) THEN
      INSERT INTO CADLIC_PNCP (FK_CADLIC, SITUACAO, SEQUENCIAL) VALUES (:J + 1, CASE WHEN MOD(:J, 4) = 0 THEN '1' ELSE '2' END, :J + 1);
    IF (MOD(J, 20) = 0) THEN BEGIN
      INSERT INTO CADLIC_CARONA_ENTIDADE (NUMLIC, EMPRESA) VALUES (:J + 1, 3);
      INSERT INTO CADLIC_CARONA_ENTIDADE (NUMLIC, EMPRESA) VALUES (:J + 1, 4);
    END

    -- items, each with its quotation survey line
    IF (M IN (0, 1, 2, 3, 8)) THEN
      INSERT INTO FCADORC (ID_CADORC) VALUES (:J + 1);
    T = 1;
    WHILE (T <= 10) DO BEGIN
      INSERT INTO CADPROLIC (NUMLIC, ITEM, ITEM_AG, LOTELIC, CADPRO, QUAN1, VAMED1, CODCCUSTO, TIPOEXECUCAO, ID_CADORC, ITEMORC)
        VALUES (:J + 1, :T, :T, CASE WHEN MOD(:J, 3) = 1 THEN NULL ELSE 'L' || ((:T - 1) / 4 + 1) END,
                'P' || LPAD(MOD(:J * 7 + :T, 2 * :P), 6, '0'), MOD(:J + :T * 13, 500) + 1,
                MOD(:J * 31 + :T * 17, 5000) + 0.2575, MOD(:J + :T, 20) + 1,
                CASE MOD(:J, 4) WHEN 0 THEN 'EMPREITADA POR PREÇO GLOBAL' WHEN 1 THEN 'EMPREITADA POR PREÇO UNITÁRIO'
                                WHEN 2 THEN 'TAREFA' ELSE NULL END,
                CASE WHEN :M IN (0, 1, 2, 3, 8) THEN :J + 1 END, CASE WHEN :M IN (0, 1, 2, 3, 8) THEN :T END);
      IF (M IN (0, 1, 2, 3, 8)) THEN
        INSERT INTO ICADORC (ID_CADORC, ITEM, ITEMORC, CADPRO, QTD)
          VALUES (:J + 1, :T, :T, 'P' || LPAD(MOD(:J * 7 + :T, 2 * :P), 6, '0'), MOD(:J + :T * 13, 500) + 1);
      T = T + 1;
    END

    -- sessions and bidders; the last session's bidders quote every item and show certificates
    NS = CASE WHEN MOD(J, 4) = 0 THEN 2 ELSE 1 END;
    S = 1;
    WHILE (S <= NS) DO BEGIN
      INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (:J + 1, :S);
      T = 0;
      WHILE (T < CASE WHEN :M IN (5, 6, 7) THEN 1 ELSE 3 END) DO BEGIN
        INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF) VALUES (:J + 1, :S, MOD(:J * 13 + :S * 3 + :T, :D) + 1);
        IF (S = NS) THEN BEGIN
          INSERT INTO DESFORCRC_LIC (NUMLIC, CODIF, CODCRC)
            VALUES (:J + 1, MOD(:J * 13 + :S * 3 + :T, :D) + 1, MOD(:J * 13 + :S * 3 + :T, :D) + 1);
          IF (M IN (5, 6, 7)) THEN
            INSERT INTO CADPRO (NUMLIC, CODIF) VALUES (:J + 1, MOD(:J * 13 + :S * 3 + :T, :D) + 1);
          IF (M IN (0, 1, 2, 3, 8)) THEN
            INSERT INTO VCADORC (ID_CADORC, ITEM, CODIF, VLRUNI, GANHOU)
              SELECT :J + 1, ITEM, MOD(:J * 13 + :S * 3 + :T, :D) + 1, VAMED1 + :T, MOD(:J * 13 + :S * 3, :D) + 1
              FROM CADPROLIC WHERE NUMLIC = :J + 1;
        END
        T = T + 1;
      END
      S = S + 1;
    END
    IF (COMP = '3') THEN
      INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEM, LOTELIC, ACEITO)
        SELECT :J + 1, :NS, ITEM, NULL, CASE MOD(ITEM, 5) WHEN 0 THEN 'D' WHEN 1 THEN 'F' ELSE 'S' END
        FROM CADPROLIC WHERE NUMLIC = :J + 1;

    -- publications: the notice in the official gazette and a newspaper, the result later
    IF (M NOT IN (6)) THEN BEGIN
      INSERT INTO PUBLICLIC (NUMLIC, DTPUB, EDITAL, NROPUBL, TIPOPUBL, NOMPUBL)
        VALUES (:J + 1, DATEADD(2 DAY TO :DIA), 'S', '' || (1000 + :J) || '/2025', 'DIÁRIO OFICIAL DO MUNICÍPIO',
                'Diário Oficial dos Municípios do Estado do Amazonas');
      INSERT INTO PUBLICLIC (NUMLIC, DTPUB, EDITAL, NROPUBL, TIPOPUBL, NOMPUBL)
        VALUES (:J + 1, DATEADD(3 DAY TO :DIA), 'S', '' || (5000 + :J) || '/2025', 'JORNAL', 'Jornal A Crítica');
      INSERT INTO PUBLICLIC (NUMLIC, DTPUB, EDITAL, NROPUBL, TIPOPUBL, NOMPUBL)
        VALUES (:J + 1, DATEADD(16 DAY TO :DIA), 'N', '' || (2000 + :J) || '/2025', 'DIÁRIO OFICIAL DO ESTADO', 'DOE/AM');
    END

    -- the contract of the process, its amendments, responsible persons and units
    INSERT INTO CONTRATOS (PK_CONTRATOS, CODIGO, EMPRESA, CODIF, VALCON, DTASSI, OBJETI, PROCLIC, ANO, ATAREGPRECO, FLEGAL,
                           MODALI, NPROLI, TIPOCO, VIGENF, DTPUBL, CONSORCIO, ID_PNCP)
      VALUES (:J + 1, :CODIGO, :E, MOD(:J * 11, :D) + 1, CASE WHEN MOD(:J, 50) = 7 THEN 0 ELSE 20000 + MOD(:J * 53, 800000) + 0.90 END,
              DATEADD(MOD(:J, 28) DAY TO CASE WHEN MOD(:J, 11) = 10 THEN DATE '2025-02-01' ELSE DATE '2025-01-01' END),
              'CONTRATAÇÃO DE EMPRESA PARA FORNECIMENTO DE MATERIAIS E SERVIÇOS, CONFORME PROCESSO ' || :CODIGO,
              :CODIGO, '2025', CASE WHEN MOD(:J, 3) = 0 THEN 'S' ELSE 'N' END,
              CASE WHEN :M IN (5, 6) THEN 'DISPENSA - LEI 14.133/2021' WHEN :M = 7 THEN 'INEXIGIBILIDADE - LEI 14.133/2021'
                   ELSE 'LICITACAO - LEI 14.133/2021' END,
              CASE WHEN :M IN (5, 6, 7) THEN 'ART. 75' ELSE 'PREGAO' END, 'ARP-' || :CODIGO, LPAD(MOD(:J, 8) + 1, 2, '0'),
              DATE '2025-12-31', DATEADD(MOD(:J, 28) + 2 DAY TO DATE '2025-01-01'), CASE WHEN MOD(:J, 30) = 4 THEN 1 ELSE 0 END,
              CASE WHEN MOD(:J, 5) = 0 THEN '04312401000130-2-' || LPAD(:J + 1, 6, '0') || '/2025' END);
    IF (MOD(J, 3) <> 0) THEN
      INSERT INTO CONTRATOS_DOTACAO (CONTRATO, CODLO) VALUES (:CODIGO, '02' || LPAD(MOD(:J, 20), 2, '0') || LPAD(MOD(:J, 30), 2, '0'));
    IF (MOD(J, 3) = 2) THEN
      INSERT INTO CONTRATOS_DOTACAO (CONTRATO, CODLO) VALUES (:CODIGO, '0201' || LPAD(MOD(:J * 7, 30), 2, '0'));
    T = 1;
    WHILE (T <= 2) DO BEGIN
      INSERT INTO CONTRATOSADITAMENTO (PK_CONTRATOSADITAMENTO, CONTRATO, TERMO, VALOR, DTLAN, DESCRICAO, SEQ_TERMO,
                                       DATAENCERRAMENTO, DTPUBLICACAO)
        VALUES (1000 + 2 * :J + :T, :CODIGO, LPAD(:T, 3, '0') || '/' || LPAD(:J + 1, 5, '0'),
                CASE WHEN :T = 1 THEN 1000 + MOD(:J * 7, 9000) + 0.10 WHEN MOD(:J, 3) = 0 THEN NULL ELSE -(100 + MOD(:J, 500)) END,
                DATEADD(MOD(:J, 12) + 2 * :T DAY TO CASE WHEN MOD(:J, 11) = 10 THEN DATE '2025-02-01' ELSE DATE '2025-01-01' END),
                CASE WHEN :T = 1 THEN 'ACRÉSCIMO DE QUANTITATIVOS' ELSE 'PRORROGAÇÃO DE PRAZO E SUPRESSÃO' END, :T,
                CASE WHEN :T = 2 AND MOD(:J, 3) = 0 THEN DATE '2026-06-30' END,
                DATEADD(MOD(:J, 12) + 2 * :T + 1 DAY TO DATE '2025-01-01'));
      IF (MOD(J, 2) = 0) THEN
        INSERT INTO CONTRATOS_PNCP (FK_CONTRATOS, FK_CONTRATOSADITAMENTO, SITUACAO, SEQUENCIAL)
          VALUES (:J + 1, 1000 + 2 * :J + :T, '1', :T);
      T = T + 1;
    END
    INSERT INTO CONTRATOS_RESPONSAVEL (FK_CONTRATOS, FK_DESFOR, CODIGO, MATRICULA, TIPO)
      VALUES (:J + 1, MOD(:J * 5, :D) + 1, :CODIGO, LPAD(MOD(:J * 5, 99999), 6, '0'), 'F');
    INSERT INTO CONTRATOS_RESPONSAVEL (FK_CONTRATOS, FK_DESFOR, CODIGO, MATRICULA, TIPO)
      VALUES (:J + 1, MOD(:J * 5 + 1, :D) + 1, :CODIGO, LPAD(MOD(:J * 5 + 1, 99999), 6, '0'), 'G');

    -- a works of every other contract
    IF (MOD(J, 2) = 0) THEN BEGIN
      INSERT INTO CADOBRA (SEQUENCIAL, NUMERO, EMPRESA, CODLO, DESCRICAO, SITUACAO, FONTE, TIPO, CATEGORIA, VALOR, DATACON,
                           LOCALIZACAO, BAIRRO, LAT_INICIAL, LONG_INICIAL)
        VALUES (:J + 1, 500000 + :J, :E, '02' || LPAD(MOD(:J, 20), 2, '0') || LPAD(MOD(:J, 30), 2, '0'),
                'CONSTRUÇÃO E REFORMA DE PRÉDIO PÚBLICO MUNICIPAL NÚMERO ' || :J, '01 - EM ANDAMENTO', '1 - PRÓPRIO',
                '0' || (MOD(:J, 4) + 1) || ' - CONSTRUÇÃO', '0' || (MOD(:J, 3) + 1) || ' - EDIFICAÇÃO',
                10000 + MOD(:J * 29, 500000) + 0.33,
                DATEADD(MOD(:J, 28) DAY TO CASE WHEN MOD(:J, 11) = 10 THEN DATE '2025-02-01' ELSE DATE '2025-01-01' END),
                'RUA ' || MOD(:J, 300) || ', NÚMERO ' || MOD(:J * 7, 2000), 'BAIRRO ' || MOD(:J, 40),
                '-3.' || LPAD(MOD(:J * 13, 999999), 6, '0'), '-60.' || LPAD(MOD(:J * 17, 999999), 6, '0'));
      INSERT INTO CADOBRAFISCAL (NUMOBRA, NUMFISCAL, ART) VALUES (:J + 1, MOD(:J, 50) + 1, 'ART-' || (700000 + :J));
      INSERT INTO CONTRATOS_OBRA (CODOBRA, CONTRATO) VALUES (:J + 1, :CODIGO);
      T = 1;
      WHILE (T <= 3) DO BEGIN
        INSERT INTO CADOBRAMEDICAO (NUMOBRA, TIPOMED, OBS, DTINI, DTFIM, DTMED, VALOR, NOTA, DTNOTA, SERIE_NOTA, TIPO_NOTA)
          VALUES (500000 + :J, '0' || :T || ' - MEDIÇÃO PARCIAL', 'MEDIÇÃO ' || :T || ' DOS SERVIÇOS EXECUTADOS NA OBRA',
                  DATEADD(3 * :T DAY TO :DIA), DATEADD(3 * :T + 2 DAY TO :DIA),
                  DATEADD(MOD(:J + :T * 9, 28) DAY TO DATE '2025-01-01'), 1000 + MOD(:J * 7 + :T, 9000) + 0.45,
                  '' || (900000 + :J * 3 + :T), DATEADD(MOD(:J + :T * 9, 28) DAY TO DATE '2025-01-01'), '1', '1');
        T = T + 1;
      END
    END
    J = J + 1;
  END
END
)";

// ---------------------------------------------------------------- the bare client API

struct Bare {
    double seconds = 0;
    qint64 rows = 0;
    qint64 rawBytes = 0; // text lengths, the width of every other value, blob lengths
};

// The query with its named values bound as text (the server converts them), every row
// fetched into the message buffer and nothing kept.
Bare bareFetch(const QString &path, const QString &sql, const Params &params)
{
    using namespace Firebird;
    IMaster *master = fb_get_master_interface();
    ThrowStatusWrapper st(master->getStatus());
    Bare r;
    try {
        const ParsedSql parsed = parseSqlParams(sql);
        IXpbBuilder *dpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, testsupport::kDbUser);
        dpb->insertString(&st, isc_dpb_password, testsupport::kDbPassword);
        dpb->insertString(&st, isc_dpb_lc_ctype, "WIN1252");
        IProvider *prov = master->getDispatcher();
        const QByteArray p = path.toLocal8Bit();
        IAttachment *att = prov->attachDatabase(&st, p.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        dpb->dispose();

        // input message: one VARCHAR(64) per "?"
        const unsigned nIn = unsigned(parsed.names.size());
        IMessageMetadata *inMeta = nullptr;
        std::vector<unsigned char> inBuf;
        if (nIn > 0) {
            IMetadataBuilder *b = master->getMetadataBuilder(&st, nIn);
            for (unsigned i = 0; i < nIn; ++i) {
                b->setType(&st, i, SQL_VARYING + 1);
                b->setLength(&st, i, 64);
                b->setCharSet(&st, i, 53); // WIN1252
            }
            inMeta = b->getMetadata(&st);
            b->release();
            inBuf.assign(inMeta->getMessageLength(&st), 0);
            for (unsigned i = 0; i < nIn; ++i) {
                const Value v = params.value(parsed.names.at(int(i)));
                short nulo = v.isNull() ? -1 : 0;
                std::memcpy(inBuf.data() + inMeta->getNullOffset(&st, i), &nulo, 2);
                if (v.isNull())
                    continue;
                const QByteArray texto =
                    (v.holds<QDate>() ? v.get<QDate>().toString(Qt::ISODate) : valueAsString(v)).toLatin1().left(64);
                const unsigned short l = static_cast<unsigned short>(texto.size());
                unsigned char *dst = inBuf.data() + inMeta->getOffset(&st, i);
                std::memcpy(dst, &l, 2);
                std::memcpy(dst + 2, texto.constData(), l);
            }
        }

        QElapsedTimer t;
        t.start();
        static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                            isc_tpb_wait};
        ITransaction *tra = att->startTransaction(&st, sizeof tpb, tpb);
        const QByteArray texto = parsed.text.toUtf8();
        IStatement *stmt = att->prepare(&st, tra, 0, texto.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata *meta = stmt->getOutputMetadata(&st);
        std::vector<unsigned char> buf(meta->getMessageLength(&st));
        const unsigned n = meta->getCount(&st);
        std::vector<unsigned> type(n), off(n), nullOff(n), len(n);
        for (unsigned i = 0; i < n; ++i) {
            type[i] = meta->getType(&st, i) & ~1u;
            off[i] = meta->getOffset(&st, i);
            nullOff[i] = meta->getNullOffset(&st, i);
            len[i] = meta->getLength(&st, i);
        }
        IResultSet *rs = stmt->openCursor(&st, tra, inMeta, inMeta ? inBuf.data() : nullptr, meta, 0);
        std::vector<char> segmento(32768);
        while (rs->fetchNext(&st, buf.data()) == IStatus::RESULT_OK) {
            ++r.rows;
            for (unsigned i = 0; i < n; ++i) {
                short isNull;
                std::memcpy(&isNull, buf.data() + nullOff[i], 2);
                if (isNull)
                    continue;
                if (type[i] == SQL_VARYING) {
                    unsigned short l;
                    std::memcpy(&l, buf.data() + off[i], 2);
                    r.rawBytes += l;
                } else if (type[i] == SQL_BLOB) {
                    ISC_QUAD id;
                    std::memcpy(&id, buf.data() + off[i], sizeof id);
                    IBlob *blob = att->openBlob(&st, tra, &id, 0, nullptr);
                    unsigned lido = 0;
                    for (;;) {
                        const int s = blob->getSegment(&st, unsigned(segmento.size()), segmento.data(), &lido);
                        if (s != IStatus::RESULT_OK && s != IStatus::RESULT_SEGMENT)
                            break;
                        r.rawBytes += lido;
                    }
                    blob->close(&st);
                } else {
                    r.rawBytes += len[i];
                }
            }
        }
        rs->close(&st);
        meta->release();
        stmt->free(&st);
        tra->commit(&st);
        r.seconds = t.nsecsElapsed() / 1e9;
        if (inMeta)
            inMeta->release();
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

// ---------------------------------------------------------------- the engine's side

// The window without widgets; it also keeps the text and the bound values of the writer's
// query, which the engine hands to the window's SQL pane while the values are bound.
class TelaBench : public testgen::FakeTela {
public:
    TdmGerarBase *motor = nullptr;
    QString sql;
    Params params;
    void adicionaLinhaMemo(const QString &linha) override
    {
        if (motor && !linha.trimmed().isEmpty() && !linha.startsWith(u"--**********"_s)) {
            sql = linha;
            params = motor->CDS.params();
        }
    }
};

// Objects of the file's one JSON array.
qint64 objetos(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray a = f.readAll();
    return a.startsWith("[]") || a.isEmpty() ? 0 : a.count("},{") + 1;
}

struct Medida {
    QString tipo;
    double geracao = 0;
    double bare = 0;
    qint64 linhas = 0;   // rows of the query (every entity)
    qint64 escritas = 0; // rows of the chosen entity, written to the file
    qint64 raw = 0;
    long memoriaKb = 0;     // resident growth while the writer ran
    long memoriaBareKb = 0; // the same during the bare fetch (the embedded engine's share)
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const qint64 n = argc > 1 ? std::atoll(argv[1]) : 100000;
    if (n < 100 || n > 5000000) {
        std::fprintf(stderr, "uso: generation_bench [N]   (N de 100 a 5000000; 100000 se omitido)\n");
        return 2;
    }
    setEncerraPrograma([](int codigo) { std::exit(codigo); });
    TDM::setVerificaBibliotecaCliente(nullptr);
    platform::ui::RecordingMessageService mensagens;
    platform::ui::ScopedMessageService guarda{mensagens};

    try {
        // the database: the suite's schema and seed, indexes, then the synthetic rows
        testsupport::TempDir modelo;
        const QString base = modelo.file(u"SINTETICA.FDB"_s);
        QElapsedTimer t;
        t.start();
        testsupport::runCreateDb(base, testsupport::accountingSql(), true);
        {
            Connection conn;
            conn.params().database = base;
            conn.params().user = QString::fromLatin1(testsupport::kDbUser);
            conn.params().password = QString::fromLatin1(testsupport::kDbPassword);
            conn.setParamCheck(false);
            const qint64 d = std::max<qint64>(10, n / 10);
            const qint64 p = std::clamp<qint64>(n / 100, 10, 9999);
            const auto fase = [&t](const char *nome) {
                std::fprintf(stderr, "  %s: %.1f s\n", nome, t.nsecsElapsed() / 1e9);
            };
            fase("schema");
            conn.execute(QString::fromLatin1(kPreenche).arg(n).arg(d).arg(p));
            fase("budget");
            const qint64 poucos = std::max<qint64>(10, n / 100);
            conn.execute(QString::fromLatin1(kExecucao).arg(n).arg(d).arg(poucos));
            fase("execution");
            // the item index first: the procurement block reads each process's items back
            // (without it every process scans all items); its statistics are recomputed after
            conn.execute(u"CREATE INDEX BX_CADPROLIC_NUMLIC ON CADPROLIC (NUMLIC, ITEM)"_s);
            conn.execute(QString::fromUtf8(kLicitacao).arg(n).arg(d).arg(poucos));
            conn.execute(u"SET STATISTICS INDEX BX_CADPROLIC_NUMLIC"_s);
            fase("procurement");
            // after the rows, so that the indexes carry their statistics
            for (const char *indice : kIndices)
                conn.execute(QString::fromLatin1(indice));
            fase("indexes");
        }
        std::printf("N: %lld rows per large table (database built in %.1f s)\n", n, t.nsecsElapsed() / 1e9);

        testapp::Instalacao inst(true, base);
        testsupport::TempDir saida;
        TDM dm;
        if (!mensagens.shown().empty()) {
            std::fprintf(stderr, "%s\n", mensagens.shown().front().text.toUtf8().constData());
            return 1;
        }
        // the engine of the database's exercise, as the program's generation window gets it
        const std::unique_ptr<TdmGerarBase> engine = programa::motorDaEdicao(kExercicio, nullptr);
        TdmGerarBase &motor = *engine;
        const generator::PlanoGeracao &plano = motor.edicao().plano();

        TelaBench tela;
        tela.pastaAtual = saida.path() + u'/';
        for (const auto &grupo : plano)
            for (const auto &e : grupo.escritores)
                tela.tipos({e.escritor.tipo});
        motor.tela = &tela;
        tela.motor = &motor;
        QString falha;
        motor.aoErro = [&falha](std::exception_ptr p) {
            try {
                std::rethrow_exception(p);
            } catch (const std::exception &e) {
                falha = QString::fromUtf8(e.what());
            }
        };
        motor.definePeriodo({1, 1, kExercicio});
        motor.reiniciaLog();
        motor.cdsPPA.open();

        Amostrador amostras;
        std::vector<Medida> medidas;
        QStringList semLinhas;
        for (const auto &grupo : plano) {
            for (const auto &e : grupo.escritores) {
                const QString tipo = e.escritor.tipo;
                Medida m;
                m.tipo = tipo;
                m.geracao = 1e30;
                motor.TipoREM = grupo.TipoREM;
                // the better of two runs of each side, the first one warming the page cache
                for (int rodada = 0; rodada < 2; ++rodada) {
                    motor.CDS.close();
                    tela.sql.clear();
                    const long antes = rssKb();
                    amostras.reset();
                    QElapsedTimer g;
                    g.start();
                    const bool ok = motor.executaGeracao([&] { generator::escritores::executaEscritor(motor, e.escritor); });
                    const double s = g.nsecsElapsed() / 1e9;
                    if (!ok || !falha.isEmpty()) {
                        std::fprintf(stderr, "%s: %s\n", qPrintable(tipo), qPrintable(falha));
                        return 1;
                    }
                    m.geracao = std::min(m.geracao, s);
                    m.memoriaKb = std::max(m.memoriaKb, amostras.maximo() - antes);
                    m.escritas = objetos(tela.pastaAtual + tipo.toLower() + motor.edicao().extensao().toLower());
                    motor.reiniciaLog(); // findings do not pile up between runs
                }
                if (tela.sql.isEmpty()) {
                    semLinhas << tipo + u" (no query)"_s;
                    continue;
                }
                motor.CDS.close();
                Bare b = bareFetch(inst.exercicio(), tela.sql, tela.params);
                const long antesBare = rssKb();
                amostras.reset();
                const Bare b2 = bareFetch(inst.exercicio(), tela.sql, tela.params);
                m.memoriaBareKb = amostras.maximo() - antesBare;
                b.seconds = std::min(b.seconds, b2.seconds);
                m.bare = b.seconds;
                m.linhas = b.rows;
                m.raw = b.rawBytes;
                std::fprintf(stderr, "  %s: %lld rows, %.2f s (bare %.2f s)\n", qPrintable(tipo), m.linhas, m.geracao,
                             m.bare);
                if (m.linhas == 0)
                    semLinhas << tipo;
                else
                    medidas.push_back(m);
            }
        }

        std::printf("%-22s %9s %9s %10s %12s %10s %12s %7s %9s %9s %9s\n", "writer", "rows", "written", "gen s",
                    "gen rows/s", "bare s", "bare rows/s", "ratio", "raw MB", "gen MB", "bare MB");
        double pior = 0;
        const Medida *maior = nullptr;
        for (const Medida &m : medidas) {
            const double r = m.geracao / m.bare;
            pior = std::max(pior, r);
            if (!maior || m.raw > maior->raw)
                maior = &m;
            std::printf("%-22s %9lld %9lld %10.3f %12.0f %10.3f %12.0f %7.2f %9.2f %9.1f %9.1f\n", qPrintable(m.tipo),
                        m.linhas, m.escritas, m.geracao, m.linhas / m.geracao, m.bare, m.linhas / m.bare, r,
                        m.raw / 1048576.0, m.memoriaKb / 1024.0, m.memoriaBareKb / 1024.0);
        }
        if (!semLinhas.isEmpty()) {
            std::printf("no rows in the synthetic database (left out of the ratio): %s\n",
                        qPrintable(semLinhas.join(u", "_s)));
        }
        if (maior) {
            long maiorMem = 0;
            for (const Medida &m : medidas)
                maiorMem = std::max(maiorMem, m.memoriaKb);
            std::printf("memory: largest raw result %.2f MB (%s); largest growth during a writer %.1f MB (%.2f x that "
                        "result); peak resident %.1f MB\n",
                        maior->raw / 1048576.0, qPrintable(maior->tipo), maiorMem / 1024.0,
                        maiorMem * 1024.0 / double(std::max<qint64>(1, maior->raw)), peakKb() / 1024.0);
        }
        std::printf("generation/bare: %.2f\n", pior);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
