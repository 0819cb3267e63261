#pragma once
// Funcoes: small routines shared by every part of the program (text cleaning and filling
// for the writers' fields, last day of a month, version text, message boxes).
#include "platform/ui/messages.h"

#include <QString>

QString OnlyDigit(const QString &text);
QString pegaNumero(const QString &text);
// True when the whole (non-empty) text occurs inside "0123456789".
bool IsDigit(const QString &text);
QString TiraEnter(const QString &text);
// True when every character is a blank (code 32); the empty text too.
bool Empty(const QString &text);
QString Vazio(const QString &text, int length);
QString ZeroEsquerda(const QString &text, int n);
QString StrZero(const QString &text, int n);
QString Replic(int count, QChar c);
QString Right(const QString &text, int n);
// Only "a" to "z" become capitals; accented letters stay as they are.
QString Upper(const QString &text);
QString IifStr(bool flag, const QString &text1, const QString &text2);

// Last day of the month ("01" to "12"); empty for any other month text. The year is
// converted only for "02" and raises EConvertError when it is not a number.
QString PegaDia(const QString &month, const QString &year);
bool AnoBiSexto(int year);
// The program's version, four numbers joined by points, compiled in by the build.
QString GetBuildInfo();

namespace platform::db {
class Connection;
class DataSet;
class DataSetModel;
class Params;
} // namespace platform::db

// Runs one statement on the connection (opened first when closed) with its values as bound
// parameters (":NAME"). True on success, false on any error; nothing is shown.
bool ExecutaSQL(platform::db::Connection &conexao, const QString &sql);
bool ExecutaSQL(platform::db::Connection &conexao, const QString &sql, const platform::db::Params &params);

// Deletes the ordinary files of a folder that match a mask ("folder/*.JSON"), without
// regard to letter case; hidden files and folders are left alone, as is a file that cannot
// be deleted. Never raises.
void ApagaArquivos(const QString &pathMask);

// Title click on a grid column: sorts the client dataset by the column's field, ascending on
// the first click and toggling on the next ones (index definitions "idx<field>Asc" and
// "idx<field>Dec"), then moves to the first record. Ties keep their order. Does nothing for
// a dataset that is missing, closed or not a client dataset.
void ORDENA_GRID(platform::db::DataSet *dataSet, const QString &fieldName);
// The same for a title click on a grid: the data source is the grid's model, the column its
// clicked column. The first argument is not used.
void ORDENA_GRID(platform::db::DataSet *cds, platform::db::DataSetModel *dataSource, int column);

// The message dialog of the maintenance windows and generators; the answer is not returned.
void uniMENSAGEM(const QString &text, platform::ui::DlgType type, platform::ui::Buttons buttons);
void uniShowMessage(const QString &text, platform::ui::DlgType type);
