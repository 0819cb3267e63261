#pragma once
// The fill of the court's "Anexo XV" workbook (Art. 167-A of the Federal Constitution): the
// sheet of a reference bimester receives the realised current revenues and expenses of the
// last twelve months, read from ANEXO_RREO_21, and the comparison of its row 28.
#include "screens/workbook.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace platform::db {
class Connection;
}

namespace anexo15 {

// The month text of each bimester in the sheet name (index 1 to 6).
extern const std::array<QString, 7> MRef;

// "Relação DC-RC" + month text + exercise: "Relação DC-RC Ab 2024" for bimester 2 of 2024.
QString NomeAba(int bimestre, const QString &exercicio);
// The sheets of the second half of the year have every line three rows higher.
int Deslocamento(int bimestre);
// The months summed into B1 to B6: B6 is the bimester itself, B1 to B5 the five before it,
// oldest first, wrapping around the year.
std::array<std::pair<int, int>, 6> MesesDosPeriodos(int bimestre);
// The source query; the bimester goes in as the parameter BIMESTRE.
QString SqlFonte(int bimestre);

// One row of the source query.
struct LinhaFonte {
    int LINHA = 0;
    std::array<double, 6> B{};
    double TOTAL = 0, RP_TOTAL = 0, RP_CANC = 0, SALDO = 0;
};
// Runs the source query on the accounting connection; a database error raises.
std::vector<LinhaFonte> LeFonte(platform::db::Connection &conexao, int bimestre);

struct Celula {
    int linha, coluna;
    double valor;
    bool operator==(const Celula &) const = default;
};
// Where a source row goes: row LINHA minus the offset, B1..B6 and TOTAL in C to I, and for
// LINHA 19 and 20 also RP_TOTAL, RP_CANC and SALDO in J to L. LINHA 12 and 18 (the sheet's
// totals) are never written.
std::vector<Celula> CelulasDaLinha(const LinhaFonte &linha, int deslocamento);

// Sheet names match when equal, the letters a to z compared without case and every other
// character (accented letters included) exactly.
bool MesmoNomeAba(const QString &a, const QString &b);
// The first matching sheet, or -1.
int ProcuraAba(const QStringList &nomes, const QString &nome);

// The value as its shortest general decimal text of 15 significant digits, read back.
double Arredonda15(double valor);
// The Art. 167-A comparison: x = 100 x the ratio of row 24, y the limit of row 28; what goes
// into D, E and F of row 28 when x exceeds y, none otherwise.
std::optional<double> Excesso(double razao, double limite);

// What the fill needs from its surroundings; tests replace each part.
struct Ambiente {
    // The exercise: MEXER of the entity row.
    std::function<QString()> exercicio;
    // The rows of the bimester (the query on DM's connection in the program).
    std::function<std::vector<LinhaFonte>(int bimestre)> fonte;
    // Hands the saved workbook to the desktop's program for it; `naoAbriu` is called where no
    // program opened it, at once or later from the event loop (a busy desktop takes its time to
    // answer), after the fill has returned.
    std::function<void(const QString &caminho, std::function<void()> naoAbriu)> abre;
};

// Whether the user may replace the workbook, judged from its mode bits, owner and group as
// the system judges a user who is not the superuser; a file without any write bit is
// protected from everyone. The saved copy keeps the group: a user outside it cannot.
struct DonoArquivo {
    unsigned modo = 0, uid = 0, gid = 0;
};
struct Usuario {
    unsigned uid = 0;
    std::vector<unsigned> grupos; // the effective group and the supplementary ones
};
enum class Gravacao { Permitida, Protegida, OutroGrupo };
Gravacao PodeSubstituir(const DonoArquivo &arquivo, const Usuario &usuario);

// The office's lock of a workbook, beside it: ".~lock.<name>#".
QString ArquivoDeTrava(const QString &caminho);

// The largest workbook the fill reads: the court's is well under 1 MiB; a file far larger is
// not the workbook, and is never copied for the office.
constexpr qint64 kTamanhoMaximo = qint64(64) << 20;

// How a fill ended.
enum class Resultado {
    CaminhoInvalido, // path empty, no file, or not a regular file: nothing opened
    Recusada,        // protected, in a folder that does not let the user replace it, open in an office, of a
                     // group not the user's, named by another user's link, or far larger than the workbook:
                     // nothing opened
    Preenchida,      // rows written, saved, opened
    SemDados,        // no row for the bimester: saved unchanged, opened
    SemAba,          // no sheet of the computed name: saved unchanged, opened
    Erro,            // nothing replaced, nothing opened
};

// "&Gerar": fills the workbook at the path for the bimester (1 to 6), saves it in place (the
// office reads a copy and writes inside a private folder of the user's temporary folder, never
// holding the workbook itself open; the checked save puts the bytes in the workbook's place with
// its owner, group and mode, one rename) and opens it for the user. Every message goes through
// the message service.
Resultado Preenche(const QString &caminho, int bimestre, const Ambiente &ambiente);

// The messages of the fill.
extern const QString kMsgCaminho, kMsgSemDados, kMsgSucesso, kMsgErro, kCaptionAtencao, kMsgProtegida, kMsgAberta,
    kMsgOutroGrupo, kMsgLinkAlheio, kMotivoNaoExcel97;
// The error message with the reason below it.
QString MsgErro(const QString &motivo);
QString MsgSemAba(const QString &nomeAba);
// The workbook is open in an office: kMsgAberta, then why (the lock file and who holds it).
QString MsgAberta(const QString &motivo);
// The folder does not let the user replace the workbook (no write access, or a sticky folder
// where neither the folder nor the workbook is the user's); the reason is the checked save's.
QString MsgPastaRecusa(const QString &motivo);
// After the save, when the desktop has no program that opened the workbook: where it is.
QString MsgNaoAberta(const QString &caminho, bool preenchida);
// The path names something that is not a regular file (a named pipe, a device, a socket); `modo`
// is its st_mode.
QString MsgNaoComum(const QString &caminho, unsigned modo);
// The file is larger than kTamanhoMaximo; `bytes` is its size.
QString MsgGrande(const QString &caminho, qint64 bytes);

} // namespace anexo15
