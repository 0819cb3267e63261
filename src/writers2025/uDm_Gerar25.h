#pragma once
// TdmGerar25: the generation engine with the 2025 edition: JSON files, the JSON field
// formatter and the run plan of five groups. A writer of the plan writes through the
// function registered under its type; an entry without one writes nothing.
#include "generator/uDm_GerarBase.h"

#include <QString>
#include <functional>

class TdmGerar25 : public TdmGerarBase {
public:
    explicit TdmGerar25(QObject *owner = nullptr);

    using Escritor = std::function<void(TdmGerarBase &)>;
    // The writer of a remittance type ("EMPENHO"); an empty function takes it out again.
    static void registraEscritor(const QString &tipo, Escritor escritor);
    static Escritor escritor(const QString &tipo);
    static void limpaEscritores();
    // Registers every writer of the 2025 layout that exists (the program does it at start).
    static void registraEscritoresPadrao();

    // Groups and writers of the 2025 run, in order, with their year gates.
    static generator::PlanoGeracao Plano();

    void iniciaForm();
    void leINI();
    void gravaIni();
    void PreencheEscolheArq();
    // True when the run reached its end.
    bool botaoGerar();
    QString TravaDiario(const QString &Mes, const QString &COD);
};
