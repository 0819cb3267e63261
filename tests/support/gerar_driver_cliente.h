#pragma once
// The tests' side of gerar_driver: one run of the driver (the test program defines GERAR_DRIVER
// as its path), the lines it printed, the facts read off them and the findings the run saved.
#include "generator/edicao_gerar.h"
#include "generator/itens_gerar.h"
#include "generator/log_erros.h"
#include "platform/db/clientdataset.h"
#include "support/fixture_db.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <tuple>
#include <vector>

namespace testdriver {

struct Execucao {
    int codigo = -1;
    QStringList linhas;
};

// gerar_driver PROGRAM_FOLDER ENTITY MONTH TARGET_FOLDER; a run that does not end in ten
// minutes is killed and gives code -1.
inline Execucao roda(const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QString::fromUtf8(GERAR_DRIVER), args);
    Execucao e;
    if (!p.waitForFinished(600000)) {
        p.kill();
        p.waitForFinished();
        return e;
    }
    e.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    e.linhas = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    return e;
}

inline QByteArray le(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// The message boxes of a run ("mensagem: ..." lines).
inline QStringList mensagens(const Execucao &e)
{
    return e.linhas.filter(QRegularExpression(QStringLiteral("^mensagem: ")));
}

// The files the window listed, in the order it listed them.
inline QStringList listados(const Execucao &e)
{
    QStringList r;
    for (const QString &l : e.linhas.filter(QRegularExpression(QStringLiteral("^arquivo: "))))
        r << l.mid(9).section(u' ', 0, 0);
    return r;
}

// The files the window lists after a whole run of an edition's plan in the exercise `ano`, in
// run order: each entry whose year gate opens that year, but those whose type no list of the
// window holds (never ticked: the work-plan events) and the pending writers (no file).
// `extensao`: the edition's, as its files end (".json", ".rem").
inline QStringList arquivosDoPlano(const generator::PlanoGeracao &plano, const QString &extensao, int ano)
{
    QStringList r;
    for (const generator::GrupoPlano &g : plano)
        for (const generator::EntradaPlano &e : g.escritores) {
            const generator::ItemGerar *item = generator::itemGerar(e.escritor.tipo);
            if (e.porta.abre(ano) && item && item->naJanela && !e.escritor.pendente)
                r << e.escritor.tipo.toLower() + extensao;
        }
    return r;
}

// The names of the files of a folder of hand-checked files under tests/fixtures, sorted.
inline QStringList arquivosEsperados(const QString &pasta)
{
    return QDir(testsupport::fixture(pasta)).entryList(QDir::Files, QDir::Name);
}

// file, row, problem
using Achado = std::tuple<QString, int, QString>;

// The findings of the last run, as LOG_ERROS.XML in the program folder holds them.
inline std::vector<Achado> achadosSalvos(const QString &pastaPrograma)
{
    platform::db::ClientDataSet log(QStringLiteral("log"));
    generator::carregaLog(log, pastaPrograma + QStringLiteral("LOG_ERROS.XML"));
    std::vector<Achado> r;
    for (log.first(); !log.eof(); log.next())
        r.emplace_back(log.fieldByName(QStringLiteral("ARQUIVO")).asString().trimmed(),
                       int(log.fieldByName(QStringLiteral("REGISTRO")).asInteger()),
                       log.fieldByName(QStringLiteral("DESCRICAO")).asString().trimmed());
    return r;
}

} // namespace testdriver
