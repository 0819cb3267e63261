#pragma once
// The generation window as the user drives it, for the tests of every edition: the program's
// main data module on a program folder, the window shown offscreen (the one the main window's
// side bar opens for an exercise, or one on an engine factory of the test's), entity, month
// and folder picked, types ticked or not, "&Gerar Arquivos"; then the boxes shown, the file
// list, the saved log and the journal lock read back.
#include "app/BaseDados.h"
#include "app/TrataErros.h"
#include "app/encerra_programa.h"
#include "support/instalacao_teste.h"
#include "generator_janela/UGerar25.h"
#include "generator/log_erros.h"
#include "main/programa.h"
#include "platform/db/dataset.h"
#include "platform/ui/messages.h"
#include "support/escritores_teste.h"
#include "support/fixture_db.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <memory>
#include <vector>

namespace testsupport {

// A program folder whose settings name the exercise `ano` and whose database of that
// exercise (ARQ<ano>/VOVERER<ano>.FDB) is a copy of `banco`; 2025's is the folder's own.
class InstalacaoDoAno {
public:
    InstalacaoDoAno(int ano, const QString &banco) : m_ano(ano), inst(true, banco)
    {
        if (exercicio() != inst.exercicio()) {
            QDir().mkpath(inst.base() + QStringLiteral("ARQ%1").arg(ano));
            testsupport::copyDatabase(banco, exercicio());
            inst.set(QStringLiteral("Ano"), QString::number(ano));
        }
    }
    QString exercicio() const { return inst.base() + QStringLiteral("ARQ%1/VOVERER%1.FDB").arg(m_ano); }
    // The program folder itself (PastaPrograma()).
    QString programa() const { return QDir(inst.base() + QStringLiteral("..")).absolutePath() + u'/'; }

private:
    int m_ano;

public:
    testapp::Instalacao inst;
};

// What the user sees of the window and of the run; the fixture's SetUp calls inicia(), its
// TearDown encerra().
class JanelaGerar {
public:
    void inicia()
    {
        setEncerraPrograma([](int) {});
        TDM::setVerificaBibliotecaCliente(nullptr);
        // nobody answers a folder dialog: it is cancelled
        TFrmGerar25::setEscolhePasta([this](QWidget *, const QString &) {
            ++dialogosPasta;
            return QString();
        });
    }
    void encerra()
    {
        janela.reset();
        dm.reset();
        TFrmGerar25::setEscolhePasta(nullptr);
        setEncerraPrograma(nullptr);
    }
    // The program's main data module, opened without a message.
    void abrePrograma()
    {
        dm = std::make_unique<TDM>();
        ASSERT_TRUE(rec.shown().empty()) << mensagens().join(u'|').toStdString();
    }
    // The window shown offscreen, as the user finds it.
    void mostra(TFrmGerar25 *j)
    {
        janela.reset(j);
        ASSERT_TRUE(janela);
        janela->setAttribute(Qt::WA_DontShowOnScreen);
        janela->show();
    }
    // The window the main window's side bar opens for the exercise, with the program's editions.
    void abreJanela(int exercicio)
    {
        mostra(qobject_cast<TFrmGerar25 *>(programa::janelas().geracao(exercicio)));
        ASSERT_TRUE(rec.shown().empty()) << mensagens().join(u'|').toStdString();
    }
    // Every type of the lists ticked but `desmarcados`.
    void marcaTodosMenos(const QStringList &desmarcados)
    {
        QListWidget *l = janela->CheckREM;
        for (int i = 0; i < l->count(); ++i)
            l->item(i)->setCheckState(desmarcados.contains(l->item(i)->text()) ? Qt::Unchecked : Qt::Checked);
    }
    // The entity (by its number), the month and the folder picked, then "&Gerar Arquivos".
    void gera(qint64 entidade, int mes, const QString &pasta)
    {
        const int i = janela->Cbent->findData(entidade);
        ASSERT_GE(i, 0) << entidade;
        janela->Cbent->setCurrentIndex(i);
        janela->CbMes->setCurrentIndex(mes - 1);
        janela->EdPasta->setText(pasta);
        rec.clear();
        janela->BtnOk->click();
    }

    QStringList mensagens() const
    {
        QStringList r;
        for (const auto &m : rec.shown())
            r << m.text;
        return r;
    }
    // The files of the window's list, in its order.
    QStringList listaArquivos() const
    {
        QStringList r;
        for (int i = 0; i < janela->LstArqs->topLevelItemCount(); ++i)
            r << janela->LstArqs->topLevelItem(i)->text(0);
        return r;
    }
    // TRAVADIARIO of an entity, read through the program's own connection ("<nulo>": none).
    static QString travaDiario(qint64 empresa)
    {
        platform::db::Query q(QStringLiteral("q"), &DM->Conexao);
        q.setSQL(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = :E"));
        q.params().set(QStringLiteral("E"), empresa);
        q.open();
        const QString r = q.fieldByName(QStringLiteral("TRAVADIARIO")).isNull()
                              ? QStringLiteral("<nulo>")
                              : q.fieldByName(QStringLiteral("TRAVADIARIO")).asDate().toString(Qt::ISODate);
        q.close();
        return r;
    }
    // The findings of the saved LOG_ERROS.XML (file, row, problem, remedy), with the group of each.
    static std::vector<testgen::AchadoCompleto> achadosSalvos(QStringList *grupos = nullptr)
    {
        platform::db::ClientDataSet log(QStringLiteral("log"));
        generator::carregaLog(log, PastaPrograma() + QStringLiteral("LOG_ERROS.XML"));
        std::vector<testgen::AchadoCompleto> r;
        for (log.first(); !log.eof(); log.next()) {
            const auto campo = [&](const char *n) { return log.fieldByName(QString::fromLatin1(n)).asString().trimmed(); };
            r.emplace_back(campo("ARQUIVO"), int(log.fieldByName(QStringLiteral("REGISTRO")).asInteger()),
                           campo("DESCRICAO"), campo("RESOLVER"));
            if (grupos)
                *grupos << campo("TIPOARQUIVO");
        }
        return r;
    }

    platform::ui::RecordingMessageService rec;
    platform::ui::ScopedMessageService guarda{rec};
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TFrmGerar25> janela;
    int dialogosPasta = 0;
};

} // namespace testsupport
