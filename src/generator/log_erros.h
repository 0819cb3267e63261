#pragma once
// The error log of a generation run (CdsLog): one row per finding, saved in the program
// folder as LOG_ERROS.XML in the client-dataset XML format, read back by the main window's
// error-log preview. The same for the three editions.
#include "platform/db/clientdataset.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

namespace generator {

inline constexpr char16_t kLogErrosXml[] = u"LOG_ERROS.XML";

// STATUS (11), TIPOARQUIVO (50), ARQUIVO (50), REGISTRO, DESCRICAO (5000), RESOLVER (5000),
// DATA, HORA, in this order.
QList<platform::db::FieldDef> camposLog();

// One finding as the engine records it.
struct Achado {
    QString STATUS;
    QString TIPOARQUIVO;
    QString ARQUIVO;
    int REGISTRO = 0;
    QString DESCRICAO;
    QString RESOLVER;
    QDate DATA;
    QTime HORA;
};

// Whose run the log is: the entity and the month generated. Kept with the rows in the saved
// file (as packet parameters), so that a log read back names the same run.
struct IdentificacaoLog {
    qint64 empresa = 0;
    QString entidade; // the entity's name
    int mes = 0;      // 1 to 12; 0: not known
    int ano = 0;
    bool conhecida() const { return mes >= 1 && mes <= 12 && ano > 0; }
};

// Local date and time, to the second, of a finding recorded now.
struct MomentoDoAchado {
    QDate data;
    QTime hora;
};
MomentoDoAchado momentoDoAchado();

// Closes the log, gives it the eight fields again and opens it empty.
void recriaLog(platform::db::ClientDataSet &log);
// Start of a run: deletes the file, saves the empty log over it and leaves the log empty.
void reiniciaLog(platform::db::ClientDataSet &log, const QString &arquivo);
// Appends and posts one finding; texts longer than their field are cut to its width, and a
// character the log file cannot carry (a control character) stands as "?".
void adicionaAchado(platform::db::ClientDataSet &log, const Achado &achado);
// Saves the whole log (fields and rows). A failed save raises and leaves an older file alone.
void salvaLog(platform::db::ClientDataSet &log, const QString &arquivo, const IdentificacaoLog &id = {});
// Loads a saved log and answers whose run it is (not known for a file saved without it). A
// file that cannot be read, or that is not a log of these eight fields, raises with a message
// naming the file, and the log keeps what it held.
IdentificacaoLog carregaLog(platform::db::ClientDataSet &log, const QString &arquivo);

} // namespace generator
