#pragma once
// The 2024 engine on a program folder of the 2024 exercise, for the tests of the 2024 writers:
// the main data module and TdmGerar24 opened as the program opens them, the writer run one at a
// time into a temporary folder, its file, the expected one and the findings read back.
#include "writers2024/uDm_Gerar24.h"

#include "support/escritores_teste.h"
#include "writers2024/exercicio2024.h"

#include <QFile>

namespace test2024 {

using Achado = testgen::AchadoCompleto;

class Motor2024Test : public testgen::MotorTest<TdmGerar24, Instalacao2024> {
protected:
    explicit Motor2024Test(const QStringList &sql = sqlDemo2024()) : MotorTest(sql) {}

    // The writer for the entity, month and exercise, in the group `grupo`; the types ticked
    // are the window's (tela).
    void executa(const generator::escritores::Escritor &e, qint64 empresa, int mes, int ano, const QString &grupo)
    {
        rodaNoPeriodo(e, {empresa, mes, ano}, grupo);
    }
    QByteArray arquivo(const QString &tipo) const { return conteudo(tipo.toLower() + QStringLiteral(".json")); }
    static QByteArray esperado(const QString &nome) { return esperadoEm(QStringLiteral("expected_2024/"), nome); }
};

} // namespace test2024
