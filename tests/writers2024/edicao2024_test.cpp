// The 2024 edition on a 2024 exercise database (Ano=2024): the program routes each exercise to
// the engine of its edition and 2024 to TFrmGerar with TdmGerar24. (A clean run that locks and
// a cancel that never does are rows of every edition's window in tests/main/edicoes_test.cpp;
// each entry of the plan alone on the demo month, tests/main/mes_demo_test.cpp.)
#include "writers2024/uDm_Gerar24.h"
#include "writers_earliest/uDm_Gerar.h"

#include "app/BaseDados.h"
#include "app/TrataErros.h"
#include "app/encerra_programa.h"
#include "generator_janela/UGerar25.h"
#include "support/fake_tela.h"
#include "generator/log_erros.h"
#include "main/programa.h"
#include "platform/db/dataset.h"
#include "platform/ui/messages.h"
#include "support/janela_gerar.h"
#include "support/qt_print.h"
#include "writers2024/exercicio2024.h"
#include "writers2025/uDm_Gerar25.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <set>

using namespace Qt::StringLiterals;

using namespace testgen;

namespace {

class Edicao2024Test : public ::testing::Test {
protected:
    Edicao2024Test() : inst(test2024::sqlBase2024()) {}
    void SetUp() override
    {
        ui.inicia();
        ui.abrePrograma();
        ASSERT_EQ(DM->QRCliente.fieldByName(u"MEXER"_s).asString(), u"2024"_s);
    }
    void TearDown() override { ui.encerra(); }

    test2024::Instalacao2024 inst;
    testsupport::TempDir saida;
    testsupport::JanelaGerar ui;
};

} // namespace

TEST(Edicoes2024, EachExerciseGetsTheEngineOfItsEdition)
{
    // below 2000 the fixed-width edition
    for (const auto &[ano, edicao] : std::vector<std::pair<int, int>>{
             {0, 1999}, {1995, 1999}, {1999, 1999}, {2000, 2024}, {2014, 2024}, {2024, 2024}, {2025, 2025}, {2031, 2025}}) {
        SCOPED_TRACE(ano);
        const std::unique_ptr<TdmGerarBase> m = programa::motorDaEdicao(ano, nullptr);
        ASSERT_TRUE(m);
        EXPECT_EQ(dynamic_cast<TdmGerar *>(m.get()) != nullptr, edicao == 1999);
        EXPECT_EQ(dynamic_cast<TdmGerar24 *>(m.get()) != nullptr, edicao == 2024);
        EXPECT_EQ(dynamic_cast<TdmGerar25 *>(m.get()) != nullptr, edicao == 2025);
        EXPECT_EQ(m->edicao().extensao(), edicao == 1999 ? u".REM"_s : u".JSON"_s);
    }
}

TEST_F(Edicao2024Test, The2024ExerciseOpensTFrmGerarWithTheTdmGerar24Engine)
{
    ui.abreJanela(2024);
    TFrmGerar25 *janela = ui.janela.get();
    EXPECT_EQ(janela->objectName(), u"FrmGerar"_s);
    EXPECT_NE(qobject_cast<TFrmGerar *>(janela), nullptr);
    EXPECT_EQ(janela->MEXER, 2024);
    EXPECT_NE(dynamic_cast<TdmGerar24 *>(janela->motor()), nullptr);
    // the parameter file goes to the 2024 exercise folder
    ui.gera(20, 1, saida.path() + u'/');
    EXPECT_TRUE(QFileInfo::exists(inst.pastaExercicio() + u"DIDAVIVOZIZU.INI"_s));
}
